// The about box: its texts and layout, the links and the system-tool commands.
#include "platform/core/SettingsStore.h"
#include "shared/MRegistry.h"
#include "shared/frnAbout.h"

#include "platform/ui/TextFit.h"
#include "platform/ui/testing/UiTest.h"

#include <QFile>
#include <QLabel>

using namespace platform::ui;

// No state of its own: the tests share the global frnAbout form and rely on UiTest for the script,
// the start log and the temporary folder.
class AboutTest : public test::UiTest {};

// Checks the default box first, then the taller one with the fourth line, each time confirming
// that no control lies outside the window.
TEST_F(AboutTest, ShowsItsTextsAtTheirPlaces) {
  frnAbout->Show();
  EXPECT_EQ(frnAbout->Caption(), "About...");
  EXPECT_EQ(frnAbout->ScaleWidth(), 6060);
  EXPECT_EQ(frnAbout->ScaleHeight(), 3270);
  EXPECT_FALSE(frnAbout->ShowInTaskbar());
  EXPECT_EQ(frnAbout->BorderStyle(), vbFixedToolWindow);
  EXPECT_EQ(frnAbout->Label5.Caption(), "Quorvel PRO v2018.1");
  EXPECT_EQ(frnAbout->Label1.Caption(), "Nolvaric");
  EXPECT_EQ(frnAbout->Label3.Caption(), "https://www.example.com/");
  EXPECT_TRUE(frnAbout->Label5.FontBold());
  EXPECT_TRUE(frnAbout->Label3.FontUnderline());
  EXPECT_EQ(frnAbout->Label3.ForeColor(), vbBlue);
  EXPECT_EQ(frnAbout->Label3.Alignment(), vbCenter);
  struct Place {
    Control* c;
    int l, t, w, h;
  };
  // Every label inside the box, the picture over all of it; the fourth line only where a program
  // gives it a use.
  for (auto p : {Place{&frnAbout->Label5, 960, 0, 4455, 255}, Place{&frnAbout->Label1, 840, 2520, 4455, 255},
                 Place{&frnAbout->Label2, 840, 2760, 4455, 255}, Place{&frnAbout->Label3, 840, 3000, 4455, 255},
                 Place{&frnAbout->Image1, 0, 0, 6060, 3270}}) {
    // The control's name is added to the message, because the loop would otherwise not tell which
    // of the five places failed.
    EXPECT_EQ(p.c->Left(), p.l) << p.c->Name().toStdString();
    EXPECT_EQ(p.c->Top(), p.t) << p.c->Name().toStdString();
    EXPECT_EQ(p.c->Width(), p.w) << p.c->Name().toStdString();
    EXPECT_EQ(p.c->Height(), p.h) << p.c->Name().toStdString();
  }
  EXPECT_FALSE(frnAbout->Label4.Visible());
  EXPECT_EQ(frnAbout->Image1.ToolTipText(), "Click for navigation to Nolvaric...");
  EXPECT_TRUE(frnAbout->Image1.HasPicture());
  EXPECT_EQ(controlsOutside(frnAbout->window()), QStringList());

  // The texts reach the labels in Design, so the form is unloaded before it gets new ones and is
  // laid out again by the next Show.
  frnAbout->Unload();
  AboutTexts texts = AboutTexts::load("Kalveth");
  texts.fourthLine = true;
  frnAbout->setTexts(texts);
  frnAbout->Show();
  EXPECT_EQ(frnAbout->ScaleHeight(), 3600);
  EXPECT_TRUE(frnAbout->Label4.Visible());
  EXPECT_EQ(frnAbout->Label4.Top(), 3240);
  EXPECT_EQ(controlsOutside(frnAbout->window()), QStringList());
}

// A successful start unloads the form, so each link needs its own Show. Three links must leave
// exactly three log entries, all with the same address.
TEST_F(AboutTest, LinksOpenTheMakersSiteAndClose) {
  for (Control* link : {static_cast<Control*>(&frnAbout->Image1), static_cast<Control*>(&frnAbout->Label1),
                        static_cast<Control*>(&frnAbout->Label3)}) {
    frnAbout->Show();
    link->Click();
    EXPECT_FALSE(frnAbout->Loaded()) << link->Name().toStdString();
  }
  ASSERT_EQ(StartLog::entries().size(), 3u);
  for (const auto& e : StartLog::entries()) EXPECT_EQ(e.address, "https://www.example.com/");

  // The slogan and the product line have no click handler: clicking them must neither close the
  // box nor add a fourth entry.
  frnAbout->Show();
  frnAbout->Label2.Click();
  frnAbout->Label5.Click();
  EXPECT_TRUE(frnAbout->Loaded());
  EXPECT_EQ(StartLog::entries().size(), 3u);
}

// Overrides saved in the store must reach both the caption and the address that is opened.
TEST_F(AboutTest, AddressesComeFromSettings) {
  MRegistry::SaveRegString("AudioSuite", "About", "MakerAddress", "https://maker.example.org/start");
  MRegistry::SaveRegString("AudioSuite", "About", "Maker", "<b>Placeholder</b>");
  // The form reads its settings when constructed, so the old instance is dropped after the values
  // are saved; the next use makes a new one.
  frnAbout.reset();
  frnAbout->Show();
  EXPECT_EQ(frnAbout->Label1.Caption(), "<b>Placeholder</b>");
  // A configured text with tags must appear literally, so the label underneath has to be in plain
  // text mode and not detect rich text.
  EXPECT_EQ(static_cast<QLabel*>(frnAbout->Label1.widget())->textFormat(), Qt::PlainText);
  frnAbout->Label3.Click();
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(StartLog::entries()[0].address, "https://maker.example.org/start");
}

// Three kinds of address must be refused: a script scheme, a file address and a bare file name.
TEST_F(AboutTest, BadAddressLeavesTheBoxOpen) {
  const QString script = tempPath("run.sh");
  // Opening for writing creates the file, so the file address names something that exists and the
  // refusal cannot come from a missing file.
  QFile(script).open(QIODevice::WriteOnly);
  for (const QString& bad : {QString("javascript:void(0)"), "file://" + script, QString("run.sh")}) {
    MRegistry::SaveRegString("AudioSuite", "About", "MakerAddress", bad);
    frnAbout.reset();
    frnAbout->Show();
    frnAbout->Label1.Click();
    EXPECT_TRUE(frnAbout->Loaded()) << bad.toStdString();
  }
  EXPECT_TRUE(StartLog::entries().empty());
}

TEST_F(AboutTest, SystemInformationStartsATool) {
  QString tool = tempPath("sysinfo-tool");
  QFile f(tool);
  f.open(QIODevice::WriteOnly);
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  setDesktopToolCandidates(DesktopTool::SystemInformation, {{tool}});
  frnAbout->ShowSysInfoAndClose();
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(StartLog::entries()[0].program, tool);
  EXPECT_FALSE(frnAbout->Loaded());
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(AboutTest, SystemInformationUnavailableSaysSo) {
  setDesktopToolCandidates(DesktopTool::SystemInformation, {{"no-such-info-tool"}});
  // The answer is queued before the call, because MsgBox takes it from the script while
  // StartSysInfo is running.
  script().answerMsgBox(vbOK);
  frnAbout->StartSysInfo();
  EXPECT_EQ(script().last().text, "System Information Is Unavailable At This Time");
  EXPECT_EQ(script().last().buttons, vbOKOnly);
  EXPECT_TRUE(StartLog::entries().empty());
}

TEST_F(AboutTest, TaskManagerFailureKeepsTheBoxOpenSilently) {
  QByteArray saved = qgetenv("SUITE_PROGRAM_DIR");
  // Points the program folder at the temporary one, which holds no task manager, so the first
  // start fails and the monitor candidate, which does not exist either, is tried.
  qputenv("SUITE_PROGRAM_DIR", tempDir().toLocal8Bit());
  setDesktopToolCandidates(DesktopTool::SystemMonitor, {{"no-such-monitor"}});
  frnAbout->Show();
  frnAbout->RunTaskManager();
  EXPECT_TRUE(frnAbout->Loaded());
  EXPECT_TRUE(script().shown().empty());
  // The variable belongs to the whole process, so it is put back for the tests that follow.
  qputenv("SUITE_PROGRAM_DIR", saved);
}

TEST_F(AboutTest, GetKeyValueReadsStringsAndNumbers) {
  auto& store = platform::SettingsStore::instance();
  store.setValue("SOFTWARE\\Test", "Name", {platform::SettingsStore::String, "abc"});
  store.setValue("SOFTWARE\\Test", "Num", {platform::SettingsStore::Dword, QString::number(0x01020A0B)});
  QString v = "x";
  EXPECT_TRUE(frnAbout->GetKeyValue(0, "SOFTWARE\\Test", "Name", v));
  EXPECT_EQ(v, "abc");
  EXPECT_TRUE(frnAbout->GetKeyValue(0, "SOFTWARE\\Test", "Num", v));
  // The bytes 01, 02, 0A and 0B appear without leading zeros.
  EXPECT_EQ(v, "&h12ab");
  EXPECT_FALSE(frnAbout->GetKeyValue(0, "SOFTWARE\\Test", "Missing", v));
  // A failed read must clear the result; v still held "&h12ab" from the call before.
  EXPECT_EQ(v, "");
}
