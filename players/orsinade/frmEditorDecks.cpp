// The decks: loading, transport, the player's events, the position timer and the deck sliders.
#include "players/orsinade/Declares.h"
#include "players/orsinade/frmEditor.h"

#include <QLocale>
#include <cmath>

namespace orsinade {

namespace {
// Maps a player number to a deck index. Player 2, which holds the master playlist, gives -1, and
// the event handlers below return or do nothing on a negative index.
int16_t deckOf(short player) { return player == 0 || player == 1 ? player : -1; }
}  // namespace

// Loads the selected playlist line into deck d. The list's line number serves directly as the item
// number in player 2's playlist, because line i shows item i.
void frmEditorForm::LoadInDeck(int d) {
  const int index = PlayList1.ListIndex();
  if (index < 0) {
    MsgBox(QStringLiteral("You must select a file from the playlist!"), vbOKOnly, kProgramTitle);
    return;
  }
  Deck k = deck(d);
  const QString path = DJC.PlayListGetItemString(2, int16_t(index), 0);
  // The deck is stopped before the load, so if LoadSound fails it stays stopped and keeps its
  // earlier title and path.
  DJC.StopSound(k.player);
  const int32_t r = DJC.LoadSound(k.player, path);
  if (r < 0) {
    ShowPlayerError(int16_t(r));
    return;
  }
  // Recorded only after a successful load, since check_tags later exports the tag picture from
  // this path.
  deckPath_[size_t(d)] = path;
  k.title.setCaption(DJC.PlayListGetItemString(2, int16_t(index), 10));
}

// Status 2 (paused) resumes and status 3 starts the sound. Any other status, such as 1 (playing),
// is left alone, so a second press does not restart the song.
void frmEditorForm::Play(int d) {
  const int16_t p = deck(d).player;
  switch (DJC.GetPlayerStatus(p)) {
    case 2: DJC.ResumeSound(p); break;
    case 3: DJC.PlaySound(p); break;
    default: break;
  }
}

// Works as a toggle: a playing deck pauses, a paused one resumes.
void frmEditorForm::Pause(int d) {
  const int16_t p = deck(d).player;
  switch (DJC.GetPlayerStatus(p)) {
    case 1: DJC.PauseSound(p); break;
    case 2: DJC.ResumeSound(p); break;
    default: break;
  }
}

void frmEditorForm::Stop(int d) {
  Deck k = deck(d);
  const int32_t r = DJC.StopSound(k.player);
  if (r < 0) {
    ShowPlayerError(int16_t(r));
    return;
  }
  k.display.Refresh();
  DoEvents();
  // Setting the bar from code is not reported as a user move, so this causes no seek.
  k.bar.setValue(0);
  k.play.setEnabled(true);
}

void frmEditorForm::Step(int d, bool forward) {
  const int16_t p = deck(d).player;
  const int32_t r = forward ? DJC.Forward(p) : DJC.Rewind(p);
  if (r < 0) ShowPlayerError(int16_t(r));
}

// ---------------------------------------------------------------------------------------------
// The player's events

void frmEditorForm::DJC_SoundLoaded(short Player, int Index) {
  // For player 2 only the list selection follows the event: the old selection is cleared first,
  // and an Index outside the list selects nothing new.
  if (Player == 2) {
    for (int i = 0; i < PlayList1.ListCount(); ++i) PlayList1.setSelected(i, false);
    if (Index >= 0 && Index < PlayList1.ListCount()) PlayList1.setListIndex(Index);
    return;
  }
  const int d = deckOf(Player);
  if (d < 0) return;
  Deck k = deck(d);
  k.percent.setCaption(QStringLiteral("0%"));
  k.length.setCaption(QLatin1Char('[') + DJC.GetDurationFormatted(Player) + QLatin1Char(']'));
  k.effects.setEnabled(true);
  DoEvents();
  // Runs on each load, but createBands does its work only until the deck's created flag is set.
  createBands(d);
}

void frmEditorForm::DJC_DurationAvailable(short Player, int Seconds) {
  const int d = deckOf(Player);
  if (d < 0) return;
  // FormatTime is given milliseconds, so 215 seconds go in as 215000.
  deck(d).length.setCaption(QLatin1Char('[') + DJC.FormatTime(Player, Seconds * 1000, 0, 1) + QLatin1Char(']'));
}

void frmEditorForm::DJC_BpmAvailable(short Player, float Bpm) {
  const int d = deckOf(Player);
  if (d < 0) return;
  QLocale locale;
  // Without group separators and with up to seven significant digits, 128.0 shows as "128". A
  // tempo of 0 means that none was found.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  deck(d).bpm.setCaption(Bpm == 0.0f ? QStringLiteral("BPM: Not available")
                                     : QStringLiteral("BPM: ") + locale.toString(double(Bpm), 'g', 7));
}

void frmEditorForm::DJC_SoundPlaying(short Player) {
  int16_t p = Player;
  // The tags are read when a deck starts playing, not when it is loaded, so the panel describes
  // the deck that started last.
  if (deckOf(Player) >= 0) check_tags(p);
}

void frmEditorForm::DJC_SoundStopped(short Player) {
  const int d = deckOf(Player);
  if (d >= 0) deck(d).percent.setCaption(QStringLiteral("0%"));
}

void frmEditorForm::DJC_SoundDone(short Player) {
  const int d = deckOf(Player);
  if (d < 0) return;
  deck(d).percent.setCaption(QStringLiteral("0%"));
  if (!wants_auto) return;
  // The next line of the master playlist goes into the deck that finished, from the top again
  // after the last; with the playlist emptied meanwhile there is nothing to load.
  const int count = PlayList1.ListCount();
  if (count <= 0) return;
  // Advanced before use, because where_am_i holds the line loaded last. With three lines, 1
  // becomes 2, and then 2 becomes 3 and wraps to 0.
  ++where_am_i;
  if (where_am_i >= count) where_am_i = 0;
  // The line must be selected first, since LoadInDeck takes its file from the selection.
  PlayList1.setListIndex(where_am_i);
  LoadInDeck(d);
}

void frmEditorForm::DJC_VolumeChanging(short Player, float Volume) {
  const int d = deckOf(Player);
  // The slider follows the player here without sending the volume back, as it reports only the
  // user's moves.
  if (d >= 0) deck(d).volume.setValue(int(std::nearbyint(Volume)));
}

void frmEditorForm::DJC_VolumeSettled(short Player) {
  const int d = deckOf(Player);
  if (d >= 0) deck(d).volume.setValue(DJC.GetVolume(Player));
}

void frmEditorForm::TimerMasterVolume_Timer() {
  const int16_t statusA = DJC.GetPlayerStatus(0);
  // The unit belongs to the player control, not to one deck, so it is switched to percent for the
  // reads below and put back to milliseconds at the end.
  DJC.setPositionUnit(player::Amp3dj::UnitPercent);
  auto show = [this](int d) {
    Deck k = deck(d);
    int16_t p = int16_t(DJC.GetPosition(k.player));
    // A negative position is shown as 0%.
    if (p < 0) p = 0;
    k.percent.setCaption(QString::number(p) + QLatin1Char('%'));
    k.bar.setValue(p);
  };
  if (statusA == 1 || statusA == 2) show(0);
  const int16_t statusB = DJC.GetPlayerStatus(1);
  if (statusB == 1 || statusB == 2) show(1);
  DJC.setPositionUnit(player::Amp3dj::UnitMilliseconds);
}

// ---------------------------------------------------------------------------------------------
// Deck sliders

void frmEditorForm::Rate_ValueChanging(int d, int value) {
  Deck k = deck(d);
  // The player gets the slider's own value while the label gets the argument, so the slider must
  // already hold the new value when this is called.
  DJC.SetPitch(k.player, k.rate.Value());
  k.rateLabel.setCaption(QStringLiteral("Pitch rate: %1%").arg(value));
}

void frmEditorForm::Tempo_ValueChanging(int d) {
  Deck k = deck(d);
  const int t = k.tempo.Value();
  const int32_t r = DJC.SetTempo(k.player, double(float(t)));
  if (r < 0) {
    // When the tempo is refused, the label keeps the last accepted rate.
    ShowPlayerError(int16_t(r));
    return;
  }
  k.tempoLabel.setCaption(QStringLiteral("Tempo Rate: %1%").arg(t));
}

// Takes a player and a slider instead of a deck index, so it also fits a player that has no Deck.
void frmEditorForm::Volume_ValueChanging(int16_t player, NCTSliderB2& slider) {
  const int32_t r = DJC.SetVolume(player, int16_t(slider.Value()));
  if (r < 0) ShowPlayerError(int16_t(r));
}

void frmEditorForm::Bar_ValueCommitted(int d) {
  Deck k = deck(d);
  DJC.setPositionUnit(player::Amp3dj::UnitPercent);
  // The bar runs in percent, as the position timer fills it, so the unit has to be percent before
  // this seek.
  DJC.SeekSound(k.player, k.bar.Value());
  DoEvents();
}

// The labels put their slider back at 0. The slider reports only the user's moves, so the change
// is passed on here: the player and the label follow the slider as after a move to 0.
void frmEditorForm::resetSlider(int d, bool tempo) {
  Deck k = deck(d);
  NCTSliderB2& slider = tempo ? k.tempo : k.rate;
  if (slider.Value() == 0) return;
  slider.setValue(0);
  if (tempo)
    Tempo_ValueChanging(d);
  else
    Rate_ValueChanging(d, 0);
}

}  // namespace orsinade
