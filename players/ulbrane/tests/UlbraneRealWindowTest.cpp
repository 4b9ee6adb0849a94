// The real Ulbrane on its own X server: songs added through the file dialog, played in turn by
// the continuous play, the list saved, a row removed and the list loaded back, the window closed by its close button.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <QFileInfo>
#include <QRegularExpression>

using namespace suite::test;

namespace {

class UlbraneRealWindow : public RealWindowTest {
protected:
  QString song(const QString& name, double seconds) {
    const QString path = tempPath("music/" + name);
    EXPECT_TRUE(writeWav(path, sine(440, seconds)));
    return path;
  }
  static QStringList titles(const ProbedControl& list) {
    QStringList out;
    for (const QString& row : list.items) out << row.section('\t', 2);
    return out;
  }
};

TEST_F(UlbraneRealWindow, SongsAddedPlayInTurnAndTheListIsSaved) {
  const QString first = song("first.wav", 1.0), second = song("second.wav", 1.0);
  RealApp& app = start("Ulbrane");
  const QString main = app.waitForWindow("^Ulbrane$");
  ASSERT_FALSE(main.isEmpty());
  auto list = [&] { return app.control("ListView1").value_or(ProbedControl{}); };
  auto selectedRow = [&] { return list().value.value_or(-1); };

  // Each song goes in at the selected row's place.
  ASSERT_TRUE(app.click("CommandAddSong1"));
  ASSERT_TRUE(app.answerFileDialog("^Open$", first));
  ASSERT_TRUE(app.waitFor([&] { return titles(list()) == QStringList{"first"}; })) << titles(list()).join('|').toStdString();
  ASSERT_TRUE(app.click("CommandAddSong1"));
  ASSERT_TRUE(app.answerFileDialog("^Open$", second));
  ASSERT_TRUE(app.waitFor([&] { return titles(list()) == QStringList({"second", "first"}); }))
      << titles(list()).join('|').toStdString();
  EXPECT_TRUE(becomes(selectedRow, 0));
  EXPECT_TRUE(becomes([&] { return list().items.value(0).section(QLatin1Char(0x09), 1, 1); }, QString("00:01")));

  // Play runs the position label; the end of the first song plays the next and selects its row.
  ASSERT_TRUE(app.click("CommandPlay1"));
  EXPECT_TRUE(app.waitFor([&] {
    const auto label = app.control("LabelPosition1");
    return label && label->text.endsWith('%') && label->text != "0%";
  }));
  EXPECT_TRUE(app.waitFor([&] { return selectedRow() == 1; }, 20000)) << selectedRow();
  ASSERT_TRUE(app.click("CommandStop1"));

  const QString saved = tempPath("lists/both.m3u");
  QDir().mkpath(QFileInfo(saved).absolutePath());
  ASSERT_TRUE(app.click("CommandSave1"));
  ASSERT_TRUE(app.answerFileDialog("^Save As$", saved));
  ASSERT_TRUE(app.waitForFile(saved));
  QStringList entries;
  for (const QString& line : QString::fromUtf8(fileBytes(saved)).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts))
    if (!line.startsWith('#')) entries << QFileInfo(line).fileName();
  EXPECT_EQ(entries, QStringList({"second.wav", "first.wav"}));

  // Remove takes the selected row out; the saved list loads back in its place.
  ASSERT_TRUE(app.click("CommandRemove1"));
  ASSERT_TRUE(app.waitFor([&] { return titles(list()) == QStringList{"second"}; })) << titles(list()).join('|').toStdString();
  ASSERT_TRUE(app.click("CommandLoad1"));
  ASSERT_TRUE(app.answerFileDialog("^Open$", saved));
  EXPECT_TRUE(app.waitFor([&] { return titles(list()) == QStringList({"second", "first"}); }))
      << titles(list()).join('|').toStdString();

  ASSERT_TRUE(app.closeWindow(main));
  EXPECT_EQ(app.finish(), 0);
  EXPECT_FALSE(app.errors().contains("ERROR: AddressSanitizer")) << app.errors().toStdString();
}

TEST_F(UlbraneRealWindow, ALargeListFillsInWhileTheWindowAnswers) {
  // 3000 entries over a few dozen files of known lengths and titles, some tagged, some missing.
  QStringList files, titlesOf, durations;
  for (int k = 0; k < 30; ++k) {
    const QString path = tempPath(QString("music/w%1.wav").arg(k));
    ASSERT_TRUE(writeWav(path, sine(440, k % 4 + 1.5)));
    files << path;
    titlesOf << QString("w%1").arg(k);
    durations << QString("00:0%1").arg(k % 4 + 1);
  }
  for (int k = 0; k < 4; ++k) {
    const QString path = tempPath(QString("music/m%1.mp3").arg(k));
    ASSERT_TRUE(encodeWithFfmpeg(sine(440, k + 1.5), path, {"-metadata", QString("title=Tagged %1").arg(k)}));
    files << path;
    titlesOf << QString("Tagged %1").arg(k);
    durations << QString("00:0%1").arg(k + 1);
  }
  files << tempPath("music/gone.mp3");
  titlesOf << "gone";
  durations << "";
  QByteArray text;
  QStringList expected;
  for (int i = 0; i < 3000; ++i) {
    const int k = i % int(files.size());
    text += files[k].toUtf8() + "\n";
    expected << QString("%1\t%2\t%3").arg(i + 1).arg(durations[k], titlesOf[k]);
  }
  const QString list = tempPath("lists/large.m3u");
  QDir().mkpath(QFileInfo(list).absolutePath());
  QFile f(list);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  f.close();

  RealApp& app = start("Ulbrane");
  const QString main = app.waitForWindow("^Ulbrane$");
  ASSERT_FALSE(main.isEmpty());
  ASSERT_TRUE(app.click("CommandLoad1"));
  ASSERT_TRUE(app.answerFileDialog("^Open$", list));
  // Read the rows again and again while they fill in: the window answers every time.
  int reads = 0, partial = 0;
  QStringList rows;
  const bool filled = app.waitFor([&] {
    const auto view = app.control("ListView1");
    ++reads;
    EXPECT_TRUE(view.has_value()) << "read " << reads << " got no answer";
    if (!view) return false;
    rows = view->items;
    partial += rows.size() == expected.size() && rows != expected;
    return rows == expected;
  }, 180000);
  EXPECT_TRUE(filled) << reads << " reads; first difference at row "
                      << std::distance(rows.begin(), std::mismatch(rows.begin(), rows.end(), expected.begin(), expected.end()).first);
  std::printf("%d reads of the window while the list filled in, %d of them before every row was filled\n", reads, partial);

  ASSERT_TRUE(app.closeWindow(main));
  EXPECT_EQ(app.finish(), 0);
}

// The save dialog keeps the name as typed when the user picks another file type afterwards; a
// name typed bare takes the chosen type's extension.
TEST_F(UlbraneRealWindow, SaveListKeepsTheTypedNameWhenTheTypeChanges) {
  const QString a = song("a.wav", 1.0);
  const QString folder = tempPath("lists");
  QDir().mkpath(folder);
  RealApp& app = start("Ulbrane");
  const QString main = app.waitForWindow("^Ulbrane$");
  ASSERT_FALSE(main.isEmpty());
  ASSERT_TRUE(app.click("CommandAddSong1"));
  ASSERT_TRUE(app.answerFileDialog("^Open$", a));
  ASSERT_TRUE(app.waitFor([&] { return titles(app.control("ListView1").value_or(ProbedControl{})).size() == 1; }));

  auto saveAs = [&](const QString& typed) {
    app.activate(main);
    EXPECT_TRUE(app.click("CommandSave1"));
    EXPECT_FALSE(app.waitForWindow("^Save As$").isEmpty());
    EXPECT_TRUE(app.waitFor([&] { return app.focusName() == "fileNameEdit"; }, 5000));
    app.key("ctrl+a");
    app.type(folder + "/" + typed);
    // The type list: PLS, the second entry.
    EXPECT_TRUE(app.click("fileTypeCombo"));
    app.key("Down");
    app.key("Return");
    EXPECT_TRUE(app.waitFor([&] {
      const auto c = app.control("fileTypeCombo");
      return c && c->value == 1;
    }));
    EXPECT_EQ(app.control("fileNameEdit").value_or(ProbedControl{}).text, folder + "/" + typed);
    app.screenshot("type-changed-" + typed);
    app.key("Return");
    EXPECT_TRUE(app.waitWindowGone("^Save As$"));
  };
  saveAs("keep.m3u");
  ASSERT_TRUE(app.waitForFile(folder + "/keep.m3u"));
  saveAs("bare");
  ASSERT_TRUE(app.waitForFile(folder + "/bare.pls"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"bare.pls", "keep.m3u"}));
  QFile pls(folder + "/bare.pls");
  ASSERT_TRUE(pls.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pls.readAll().startsWith("[playlist]"));
}

}  // namespace
