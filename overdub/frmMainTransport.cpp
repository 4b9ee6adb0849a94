// frmMain: deck playback through the player control. To play, a deck's working file P is
// renamed P + ".wav" and loaded into the deck's player; stop and the end of sound give the player
// dummy.wav and P its own name back. The 80 ms position tick moves the deck's cursor along.
#include "overdub/frmMain.h"

#include "overdub/WorkFolders.h"
#include "shared/Guarded.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace overdub {

namespace {

// A selection reaching the last sample is pulled back twice by this much before it plays.
constexpr int64_t kPullBack = 1000;

bool renameOver(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

void frmMainForm::setButtons(Deck& d, bool on) {
  for (SMButton* b : d.buttonSet) guarded([&] { b->setEnabled(on); });
}

void frmMainForm::cursorToStart(Deck& d) {
  EditorPosition& p = d.editor().Position();
  if (p.TotalSamples() != 0) p.setCurrentPosition(0);
}

void frmMainForm::cursorToEnd(Deck& d) {
  EditorPosition& p = d.editor().Position();
  if (p.TotalSamples() != 0) p.setCurrentPosition(p.TotalSamples());
}

// Keeps the selection for the end of sound; one reaching the last sample ends 2000 samples early
// while it plays (never before its start).
static void saveSelection(Deck& d) {
  EditorPosition& p = d.editor().Position();
  if (!p.Selected()) return;
  d.savedStart = qlonglong(p.StartSelect());
  d.savedEnd = qlonglong(p.EndSelect());
  if (d.savedEnd.toLongLong() != p.TotalSamples()) return;
  p.setEndSelect(std::max<int64_t>(p.StartSelect(), d.savedEnd.toLongLong() - kPullBack));
  p.setEndSelect(std::max<int64_t>(p.StartSelect(), p.EndSelect() - kPullBack));
}

void frmMainForm::playDeck(Deck& d) {
  if (d.editor().Position().TotalSamples() == 0) return;
  saveSelection(d);
  save_temp(d);
}

int32_t frmMainForm::handOver(Deck& d) {
  guarded([&] { WorkFolders::purgeWav(d.folder); });
  QString p;
  guarded([&] { p = d.editor().TempDirectory(); });
  if (p.isEmpty()) return -1;
  TempFileName = p + ".wav";
  if (renameOver(p, TempFileName)) d.handedOver = p;
  return player_->LoadSound(d.player, TempFileName);
}

void frmMainForm::save_temp(Deck& d) {
  if (handOver(d) == 0) {
    play_temp(d);
    return;
  }
  MsgBox("can't do it?", vbOKOnly, "Prundle");
}

// From the cursor to the selection's end; to the end of the sound when the two meet.
static void playRange(Deck& d, int32_t& from, int32_t& to) {
  EditorPosition& p = d.editor().Position();
  from = int32_t(p.SamplesToSec(p.CurrentPosition()));
  to = int32_t(p.SamplesToSec(p.EndSelect()));
  if (from == to) to = int32_t(p.SamplesToSec(p.TotalSamples()));
}

void frmMainForm::play_temp(Deck& d) {
  d.position.setEnabled(true);
  disable_buttons(d);
  int32_t from = 0, to = 0;
  playRange(d, from, to);
  player_->setPositionUnit(player::Amp3dj::UnitMilliseconds);
  player_->PlaySoundRange(d.player, from, to);
}

void frmMainForm::positionTick(Deck& d) {
  player_->setPositionUnit(player::Amp3dj::UnitMilliseconds);
  int32_t ms = player_->GetPosition(d.player);
  if (ms < 0) return;
  d.time.SetTime(ms);
  ms = player_->GetPosition(d.player);
  if (ms < 0) return;
  if (d.number == 2) s2 = ms;
  EditorPosition& p = d.editor().Position();
  p.setCurrentPosition(p.SecToSamples(ms));
}

void frmMainForm::giveBack(Deck& d) {
  if (d.handedOver.isEmpty()) return;
  TempFileName = d.handedOver + ".wav";
  if (renameOver(TempFileName, d.handedOver) || !QFile::exists(TempFileName)) d.handedOver.clear();
}

void frmMainForm::stopDeck(Deck& d) {
  guarded([&] { d.editor().Stop(); });
  d.recordTimer.setEnabled(false);
  d.flgRecord = false;
  d.position.setEnabled(false);
  player_->StopSound(d.player);
  player_->LoadSound(d.player, dummyWav());
  giveBack(d);
  enable_buttons(d);
}

void frmMainForm::soundDone(Deck& d) {
  d.position.setEnabled(false);
  EditorPosition& p = d.editor().Position();
  if (!d.savedStart.toString().isEmpty() || !d.savedEnd.toString().isEmpty()) {
    p.setStartSelect(d.savedStart.toLongLong());
    p.setEndSelect(d.savedEnd.toLongLong());
    d.savedStart = QString();
    d.savedEnd = QString();
  }
  player_->LoadSound(d.player, dummyWav());
  giveBack(d);
  enable_buttons(d);
  if (!p.Selected()) cursorToStart(d);
}

QString frmMainForm::bpmText(float bpm) {
  if (!(bpm > 0)) return QStringLiteral("BPM: Not available");
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, bpm);  // the shortest single-precision form
  QString text = QString::fromLatin1(buf, int(r.ptr - buf));
  text.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return QStringLiteral("BPM: ") + text;
}

void frmMainForm::bpmAvailable(Deck& d, float bpm) { d.bpm.setCaption(bpmText(bpm)); }

// ---------------------------------------------------------------------------------------------
// Loops

void frmMainForm::loopDeck(Deck& d) {
  if (d.editor().Position().TotalSamples() == 0) return;
  saveSelection(d);
  play_temp_loop(d);
}

// A load that fails says so, as a plain play does, rather than showing a deck looping silently.
void frmMainForm::play_temp_loop(Deck& d) {
  if (handOver(d) != 0) {
    MsgBox("can't do it?", vbOKOnly, "Prundle");
    return;
  }
  d.position.setEnabled(true);
  disable_buttons(d);
  int32_t from = 0, to = 0;
  playRange(d, from, to);
  player_->setPositionUnit(player::Amp3dj::UnitMilliseconds);
  if (d.editor().Position().Selected())
    player_->PlaySoundRangeLoop(d.player, from, to, -1);
  else
    player_->PlaySoundLoop(d.player);
}

// ---------------------------------------------------------------------------------------------
// Both decks

void frmMainForm::Button19_Click() {
  playDeck(deck(1));
  playDeck(deck(2));
}

void frmMainForm::Button32_Click() {
  loopDeck(deck(1));
  loopDeck(deck(2));
}

void frmMainForm::Button33_Click() {
  stopDeck(deck(1));
  stopDeck(deck(2));
}

}  // namespace overdub
