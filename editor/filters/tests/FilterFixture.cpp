/*
 * Gives each test two editors opened on the same generated file: the host's, which the windows
 * change, and a reference, which onReference edits directly for comparison. The samples taken at
 * opening stay in original, so toneChangeDb can measure a tone before and after. Preset helpers
 * write, read and copy files under the test's own drive C, and clickUpDown works the controls
 * through their arrow buttons.
 */
#include "editor/filters/tests/FilterFixture.h"

#include "editor/filters/FilterSelection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QToolButton>

using namespace suite::test;

namespace editor::filters::test {

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument, and not the free function.
void TestHost::select_it() { filters::select_it(editor); }

void FilterWindowTest::SetUp() {
  UiTest::SetUp();
  // This code is global and outlives a window, so it is cleared before and after each test to keep
  // one from affecting the next.
  editor::nEffectCode = 0;
  std::vector<Sound> parts;
  Sound low = sine(kLowHz, 1.0, kRate, 1, 0.25), high = sine(kHighHz, 1.0, kRate, 1, 0.25);
  // The high tone is added into low, so one document carries both and a filter's effect on each
  // can be measured apart.
  for (size_t i = 0; i < low.samples.size(); ++i) low.samples[i] += high.samples[i];
  openFixture(low);
}

void FilterWindowTest::TearDown() {
  UiTest::TearDown();
  editor::nEffectCode = 0;
}

// A failed assertion leaves only this function, not the caller, so original keeps its old contents
// in that case.
void FilterWindowTest::openFixture(const Sound& s) {
  fixture = s;
  const QString path = tempPath("fixture.wav");
  ASSERT_TRUE(writeWav(path, s));
  ASSERT_EQ(host.editor.Open(path), 0);
  ASSERT_EQ(reference.Open(path), 0);
  // Read back from the editor and not taken from s, so any rounding by the file format is already
  // in the baseline.
  original = samples(host.editor);
}

// A negative start means the whole sound, and end is then ignored.
void FilterWindowTest::onReference(const std::function<void(TransformActions&)>& edit, int64_t start, int64_t end) {
  if (start < 0) select(reference, 0, reference.Position().TotalSamples());
  else select(reference, start, end);
  edit(reference.Transform());
}

std::vector<float> FilterWindowTest::samples(AudioEditor2& ed, int64_t start, int64_t frames) {
  auto& doc = ed.document();
  if (frames < 0) frames = doc.frames() - start;
  // The size counts every channel: 100 frames of a stereo document give 200 floats.
  std::vector<float> v(size_t(frames * doc.channels()));
  doc.read(start, frames, v.data());
  return v;
}

void FilterWindowTest::select(AudioEditor2& ed, int64_t start, int64_t end) {
  ed.Position().setSelected(false);
  ed.Position().setStartSelect(start);
  ed.Position().setSelected(true);
  ed.Position().setEndSelect(end);
}

// Offsets into original are used as frames, which holds for a mono fixture. A tone cut to half its
// amplitude gives about -6 dB.
double FilterWindowTest::toneChangeDb(double hz, int64_t start, int64_t frames) {
  if (frames < 0) frames = int64_t(original.size()) - start;
  const std::vector<float> before(original.begin() + start, original.begin() + start + frames);
  const std::vector<float> after = samples(host.editor, start, frames);
  return toDb(toneAmplitude(after, kRate, hz) / toneAmplitude(before, kRate, hz));
}

// Creates the folder on each call, so even readPreset leaves it behind.
QString FilterWindowTest::presetDir(const QString& folder) {
  const QString dir = driveC() + "/Quorvel_PRO/Effects/" + folder;
  QDir().mkpath(dir);
  return dir;
}

void FilterWindowTest::writePreset(const QString& folder, const QString& name, const QByteArray& bytes) {
  QFile f(presetDir(folder) + "/" + name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray FilterWindowTest::readPreset(const QString& folder, const QString& name) {
  return suite::test::fileBytes(presetDir(folder) + "/" + name);
}

void FilterWindowTest::copyShippedPresets() {
  const QString from = QStringLiteral(SHIPPED_DATA_DIR) + "/Effects";
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString rel = QDir(from).relativeFilePath(file);
    const QString to = driveC() + "/Quorvel_PRO/Effects/" + rel;
    QDir().mkpath(QFileInfo(to).path());
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(file, to)) << rel.toStdString();
  }
}

// The sign picks the arrow and the size the number of clicks: -3 presses the down arrow three
// times.
void FilterWindowTest::clickUpDown(platform::ui::UpDown& ud, int times) {
  auto* arrow = ud.widget()->findChild<QToolButton*>(times >= 0 ? "up" : "down");
  ASSERT_NE(arrow, nullptr);
  for (int i = 0; i < std::abs(times); ++i) arrow->click();
}

QStringList FilterWindowTest::listItems(platform::ui::ListBox& list) {
  QStringList items;
  for (int i = 0; i < list.ListCount(); ++i) items << list.List(i);
  return items;
}

}  // namespace editor::filters::test
