// Fading (the fade time, Fade Now, automatic fading), the deck equalisers, the effects dialog and
// the tag panel.
#include "components/soundeditor/tags/Tags.h"
#include "platform/core/Paths.h"
#include "players/orsinade/Declares.h"
#include "players/orsinade/frmEditor.h"

#include <QFile>
#include <cmath>

namespace orsinade {

namespace {
// Button5's caption doubles as the switch's state: Button5_Click starts the mode only when it
// equals kAutoOff, so both must keep the same text.
const QString kAutoOff = QStringLiteral("<<<- Auto Fade Mode ->>>");
const QString kAutoOn = QStringLiteral("<<- Stop Auto Fade Mode ->>");
const QString kAutoFailed = QStringLiteral("<< Auto Fade Mode >>");
// Indexed by band number, in the same order as the arrays in stored(). A change in one needs the
// same change in the other.
constexpr int32_t kBandHz[7] = {300, 800, 1500, 2500, 5000, 8000, 12000};

QString scratchPicture() { return platform::paths::scratchFile(QStringLiteral("mine.bmp")); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Fading

void frmEditorForm::setFadeTimes() {
  // Turns the slider value into thousandths, so 2.5 becomes 2500. The int16_t result holds at most
  // 32767, which limits the slider to about 32.7.
  const auto t = int16_t(std::nearbyint(GSlider17.Value() * 1000.0));
  DJC.Fader().setFadeTime1(t);
  DJC.Fader().setFadeTime3(t);
  DJC.Fader().setFadeTime2(t);
}

void frmEditorForm::BtnStartFading_Click() {
  const int32_t r = DJC.Fader().FadeNow();
  if (r < 0) ShowPlayerError(int16_t(r));
}

void frmEditorForm::Button5_Click() {
  // Any caption other than kAutoOff, including the one left by a failed start, goes to
  // stopAutoFading, which restores kAutoOff.
  if (Button5.Caption() == kAutoOff)
    startAutoFading();
  else
    stopAutoFading();
}

// A step that cannot run (no line 0, or no line 1) ends the switch: the mode stays off.
void frmEditorForm::startAutoFading() {
  // Returning through this leaves the manual controls as they were, because lockManualControls
  // runs only at the end of a full start.
  auto failed = [this] {
    wants_auto = false;
    Button5.setCaption(kAutoFailed);
  };
  Button5.setCaption(kAutoOn);
  where_am_i = 0;
  wants_auto = true;
  if (PlayList1.ListCount() < 1) return failed();
  PlayList1.setListIndex(0);
  LoadInDeck(0);
  Label10.setCaption(DJC.PlayListGetItemString(2, 0, 10));
  if (PlayList1.Visible()) PlayList1.SetFocus();
  // With a single line, deck A has already been loaded by now and stays loaded, though the mode is
  // switched off.
  if (PlayList1.ListCount() < 2) return failed();
  PlayList1.setListIndex(1);
  LoadInDeck(1);
  // Both decks are loaded before the fade is asked for, so there is a song on either side of it.
  const int32_t r = DJC.Fader().FadeNow();
  where_am_i = 1;
  if (r < 0) ShowPlayerError(int16_t(r));
  lockManualControls(true);
}

void frmEditorForm::stopAutoFading() {
  Button5.setCaption(kAutoOff);
  lockManualControls(false);
  Stop(0);
  Stop(1);
  wants_auto = false;
}

// While automatic fading runs, the load buttons give way to rewind and forward, and play, stop and
// BtnEnh1, which empties the playlist, are disabled. Pause is not touched.
void frmEditorForm::lockManualControls(bool locked) {
  for (Control* c : std::initializer_list<Control*>{&BtnLoadDeckA, &BtnLoadDeckB, &Command1, &Command2})
    c->setVisible(!locked);
  for (Control* c : std::initializer_list<Control*>{&BtnRew1, &BtnForw1, &BtnRew2, &BtnForw2}) c->setVisible(locked);
  for (Control* c : std::initializer_list<Control*>{&BtnPlay1, &BtnStop1, &BtnPlay2, &BtnStop2, &BtnEnh1})
    c->setEnabled(!locked);
}

// ---------------------------------------------------------------------------------------------
// Equalisers: the stored values (hidden arrays, element = deck) decide what the player gets.

ControlArray<Slider>& frmEditorForm::stored(int band) {
  ControlArray<Slider>* arrays[7] = {&Slider300Hz, &Slider800Hz, &Slider1500Hz, &Slider2500Hz,
                                     &Slider5000Hz, &Slider8000Hz, &Slider12000Hz};
  return *arrays[band];
}

void frmEditorForm::storeBand(int d, int band) {
  const double v = deck(d).bands[size_t(band)]->Value();
  // The stored value is a whole number: 3.6 on the visible slider is kept as 4.
  stored(band)[d].setValue(int(std::nearbyint(v)));
}

void frmEditorForm::applyBand(int band, int index) {
  // The gain is the stored value with its sign turned, so a stored -6 gives +6. createBands uses
  // the same rule, and the two must agree.
  DJC.EqualizerBandSetGain(int16_t(index), int16_t(band), -stored(band)[index].Value());
}

// Creates a deck's seven bands once, at its first load. Gains are set from the stored values after
// the bands exist, so settings made before any song was loaded still reach the player.
void frmEditorForm::createBands(int d) {
  bool& created = d == 0 ? bEqualizer1Created : bEqualizer2Created;
  if (created) return;
  const auto p = int16_t(d);
  for (int b = 0; b < 7; ++b) DJC.EqualizerBandCreate(p, int16_t(b), kBandHz[b], 12, 1);
  for (int b = 0; b < 7; ++b) DJC.EqualizerBandSetGain(p, int16_t(b), -stored(b)[d].Value());
  created = true;
}

// Resets the visible sliders and the stored values together, because applyBand and createBands
// read only the stored ones.
void frmEditorForm::resetBands(int d) {
  Deck k = deck(d);
  if (d == 0) {
    for (int b = 0; b < 7; ++b) {
      k.bands[size_t(b)]->setValue(0);
      stored(b)[0].setValue(0);
    }
    return;
  }
  for (GSlider* s : k.bands) s->setValue(0);
  for (int b = 0; b < 7; ++b) stored(b)[1].setValue(0);
}

// ---------------------------------------------------------------------------------------------
// Effects

void frmEditorForm::BtnEffects_Click(int d) {
  // The dialog is shared by both decks, so the player control and deck number are set before it is
  // refilled or shown.
  FormEffects2.DJC = &DJC;
  FormEffects2.m_nCurrentPlayer = int16_t(d);
  // Already open for the other deck: its boxes show this deck's effects from now on.
  if (FormEffects2.Loaded()) FormEffects2.refill();
  FormEffects2.Show();
}

// ---------------------------------------------------------------------------------------------
// Tag panel

void frmEditorForm::check_tags(int16_t& Player) {
  const QString fallback = platform::paths::programFile(QStringLiteral("none.jpg"));
  auto showFallback = [this, &fallback] {
    // If the fallback file cannot be loaded, the image is emptied.
    if (!Image8.LoadPicture(fallback)) Image8.ClearPicture();
  };
  player::TagReaderObject& reader = DJC.TagReader();
  const int16_t flags = reader.ReadTags(Player);
  if (flags == 0) {
    for (Label* l : {&lblTag1, &lblTag2, &lblTag4, &lblTag3}) l->setCaption(QStringLiteral("NA"));
    showFallback();
    return;
  }
  showFallback();
  lblTag1.setCaption(reader.GetTagField(0));
  lblTag2.setCaption(reader.GetTagField(1));
  lblTag4.setCaption(reader.GetTagField(7));
  lblTag3.setCaption(reader.GetTagField(3));

  const QString picture = scratchPicture();
  // The scratch file has one fixed name for every song. Removing it first means a failed export
  // cannot bring back the previous cover.
  QFile::remove(picture);
  using soundeditor::Tags;
  // Ties a tag flag to the way its pictures are counted and exported. A null count marks ID3v2,
  // whose pictures are counted as APIC frames instead.
  struct Kind {
    int16_t bit;
    int16_t (player::TagReaderObject::*count)();
    int32_t (Tags::*exportTo)(int16_t, const QString&, int32_t, int32_t);
  };
  const Kind kinds[] = {
      {soundeditor::TagKindId3v2, nullptr, &Tags::ID3V2_PictureFrameExport},
      {soundeditor::TagKindWma, &player::TagReaderObject::GetWmaPictureCount, &Tags::WMA_PictureExport},
      {soundeditor::TagKindMp4, &player::TagReaderObject::GetMp4PictureCount, &Tags::MP4_PictureExport},
      {soundeditor::TagKindFlac, &player::TagReaderObject::GetFlacPictureCount, &Tags::FLAC_PictureExport}};
  const Kind* kind = nullptr;
  // The first match in table order wins: a file with both ID3v2 and FLAC tags uses ID3v2, and the
  // FLAC pictures are not tried even if ID3v2 has none.
  for (const Kind& k : kinds)
    if (flags & k.bit) {
      kind = &k;
      break;
    }
  if (!kind) return;
  if (kind->count) showFallback();
  const int16_t pictures = kind->count ? (reader.*kind->count)() : reader.GetFrameCount(QStringLiteral("APIC"));
  if (pictures <= 0) return;
  // The sound editor reads the deck's own file, so the picture is that song's.
  Tags& tags = ActiveSoundEditor1.Tags();
  // This relies on LoadInDeck having recorded the path. Players 0 and 1 map straight to elements 0
  // and 1.
  tags.LoadFromFile(deckPath_[size_t(Player & 1)]);
  (tags.*kind->exportTo)(0, picture, soundeditor::PictureFileBmp, 100);
  DoEvents();
  Image8.LoadPicture(picture);
  DoEvents();
}

}  // namespace orsinade
