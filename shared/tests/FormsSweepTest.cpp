// Every form of every program, shown offscreen in the suite's font: each caption of a label,
// button, check box, option button and frame fits its control, and every control lies inside its
// window's client area (or its frame). Each program lists its forms below.
#include "batch/engine/frmACMCodecs.h"
#include "batch/engine/frmBalance.h"
#include "batch/engine/frmBassBoost.h"
#include "batch/engine/frmChooseBackgroundFile.h"
#include "batch/engine/frmDeClick.h"
#include "batch/engine/frmEqualizer.h"
#include "batch/engine/frmExport.h"
#include "batch/engine/frmFilters.h"
#include "batch/engine/frmHostVstEditor.h"
#include "batch/engine/frmOptions.h"
#include "batch/engine/frmRawCodecSettings.h"
#include "batch/engine/frmSilenceRemove.h"
#include "batch/engine/frmTempoRate.h"
#include "batch/engine/frmVocalRemoval.h"
#include "batch/engine/frmVolume.h"
#include "batch/engine/frmWaveformOptions.h"
#include "batch/engine/frmWavesReverb.h"
#include "batch/kalveth/frmMain.h"
#include "batch/tessomar/frmMain.h"
#include "editor/effects/frmComp_Effects.h"
#include "editor/effects/frmDelay_Effects.h"
#include "editor/effects/frmExpander_Effects.h"
#include "editor/effects/frmFadeIn.h"
#include "editor/effects/frmFadeOut.h"
#include "editor/effects/frmMix_Effects.h"
#include "editor/main/frmAGC.h"
#include "editor/main/frmConvert.h"
#include "editor/main/frmConvert_Just.h"
#include "editor/main/frmError.h"
#include "editor/main/frmHotKey.h"
#include "editor/main/frmMain.h"
#include "editor/main/frmPath.h"
#include "editor/main/frmRecord_Wizard.h"
#include "editor/main/frmSetup.h"
#include "editor/main/frmUVM.h"
#include "editor/main/frmVOX.h"
#include "editor/main/frmWMAFormat.h"
#include "editor/themes/frmScales.h"
#include "editor/themes/frmYourOwnTheme.h"
#include "editor/tools/joiner/frmJoiner.h"
#include "editor/tools/joiner/frmJoiner2.h"
#include "editor/tools/mail/frmSendMail.h"
#include "editor/tools/markers/frmMarkers.h"
#include "editor/tools/markers/frmMarkersJust.h"
#include "editor/tools/windows/frmIDMain.h"
#include "editor/tools/windows/frmRename.h"
#include "editor/tools/windows/frmT2A.h"
#include "editor/tools/windows/frmToolsMenu.h"
#include "editor/transport/frmEQ.h"
#include "generator/Form1.h"
#include "generator/frmPresets.h"
#include "overdub/DeckEffects.h"
#include "overdub/frmContolPanel.h"
#include "overdub/frmConvert.h"
#include "overdub/frmMain.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/testing/UiTest.h"
#include "players/festoran/Form1.h"
#include "players/orsinade/frmEditor.h"
#include "players/plenvic/frmMain3.h"
#include "players/ulbrane/Form1.h"
#include "recorders/haldrune/frmMain.h"
#include "recorders/session/FormACMCodecs.h"
#include "recorders/sorvanne/Form1.h"
#include "recorders/wembrick/Form1.h"
#include "recorders/wembrick/frnAbout.h"
#include "rip_convert/converter/frmMain.h"
#include "rip_convert/ripper/Form1.h"
#include "shared/effects/frmChorus_Effects.h"
#include "shared/effects/frmEcho_Effects.h"
#include "shared/effects/frmEffects.h"
#include "shared/effects/frmFlanger_Effects.h"
#include "shared/effects/frmVibrato_Effects.h"
#include "shared/frnAbout.h"
#include "tagging/trellic/Form1.h"
#include "tagging/trellic/FormCommentAdd.h"
#include "tagging/trellic/FormPictureAdd.h"
#include "tagging/zentova/frmMain.h"
#include "testsupport/CdImage.h"


#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace platform::ui;

// A program's forms: its main window is made as the program makes it, and `list` names every form
// the program shows (the owner keeps the forms it made alive until the check is done).
struct Program {
  // Becomes the last part of the test's name, so it must be unique and made of characters that
  // GoogleTest accepts there, without spaces.
  const char* name;
  // Makes the forms when called, not when the table is built. Forms owned by nobody else go into
  // keep; the returned pointers are valid only while keep holds them.
  std::function<std::vector<Form*>(std::vector<std::shared_ptr<void>>& keep)> list;
};

// Constructs a T, stores it in keep and returns a reference, so a lambda can pass a new main
// window on to the dialogs that need it.
template <class T, class... A>
T& make(std::vector<std::shared_ptr<void>>& keep, A&&... args) {
  // Arguments are forwarded, so a main window passed as an lvalue reaches the dialog's constructor
  // as a reference and is not copied on the way.
  auto p = std::make_shared<T>(std::forward<A>(args)...);
  // A shared_ptr<void> made from a shared_ptr<T> still destroys the object as a T, which lets one
  // vector own forms of unrelated types.
  keep.push_back(p);
  return *p;
}

// The dialogs that two of the programs have in common. The about box is already the last entry, so
// those programs add only their main window.
std::vector<Form*> batchDialogs() {
  return {&batch::frmACMCodecs.get(), &batch::frmBalance.get(), &batch::frmBassBoost.get(),
          &batch::frmChooseBackgroundFile.get(), &batch::frmDeClick.get(), &batch::frmDeHiss.get(),
          &batch::frmEqualizer.get(), &batch::frmExport.get(), &batch::frmMP3_Export.get(),
          &batch::frmFilters.get(), &batch::frmNormalize.get(), &batch::frmHostVstEditor.get(),
          &batch::frmOptions.get(), &batch::frmRawCodecSettings.get(), &batch::frmSilenceRemove.get(),
          &batch::frmSilence.get(), &batch::frmTempoRate.get(), &batch::frmPitch.get(),
          &batch::frmVocalRemoval.get(), &batch::frmVolume.get(), &batch::frmVolumeAutomation.get(),
          &batch::frmWaveformOptions.get(), &batch::frmWavesReverb.get(), &frnAbout.get()};
}

// The shared default instances of the effect windows. The program with two decks does not use this
// list, since it names effect windows from its own namespace.
std::vector<Form*> sharedEffects() {
  return {&editor::frmChorus_Effects.get(), &editor::frmEcho_Effects.get(), &editor::frmEffects.get(),
          &editor::frmFlanger_Effects.get(), &editor::frmVibrato_Effects.get()};
}

// The table is a function-local static, built on first use. Both the test body and the name
// generator call this, and the generator needs only the names, so the lambdas keep it from
// creating any window. The order matters only in that a test's parameter is an index into it.
const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {"Quorvel", [](auto&) {
         // The main window is fetched first because four of the dialogs in the list are reached
         // through it.
         quorvel::frmMainForm& w = quorvel::frmMain.get();
         std::vector<Form*> f = {&w, &w.frmFilter(), &w.frmWme(), &w.frmCrakleFilter(), &w.frmSpeed(),
                                 &editor::frmComp_Effects.get(), &editor::frmDelay_Effects.get(),
                                 &editor::frmExpander_Effects.get(), &editor::frmFadeIn.get(),
                                 &editor::frmFadeOut.get(), &editor::frmMix_Effects.get(),
                                 &quorvel::frmAGC.get(), &quorvel::frmConvert.get(), &quorvel::frmConvert_Just.get(),
                                 &quorvel::frmError.get(), &quorvel::frmHotKey.get(), &quorvel::frmPath.get(),
                                 &quorvel::frmRecord_Wizard.get(), &quorvel::frmSetup.get(), &quorvel::frmUVM.get(),
                                 &quorvel::frmVOX.get(), &quorvel::frmWMAFormat.get(), &themes::frmScales.get(),
                                 &themes::frmYourOwnTheme.get(), &quorvel::frmJoiner.get(), &quorvel::frmJoiner2.get(),
                                 &quorvel::frmSendMail.get(), &quorvel::frmMarkers.get(), &quorvel::frmMarkersJust.get(),
                                 &quorvel::frmIDMain.get(), &quorvel::frmRename.get(), &quorvel::frmT2A.get(),
                                 &quorvel::frmToolsMenu.get(), &quorvel::transport::frmEQ.get(), &frnAbout.get()};
         // Appended in a loop, so an effect window added to sharedEffects is swept here without
         // another change.
         for (Form* e : sharedEffects()) f.push_back(e);
         return f;
       }},
      {"Tessomar", [](auto&) {
         std::vector<Form*> f = {&tessomar::frmMain.get()};
         for (Form* d : batchDialogs()) f.push_back(d);
         return f;
       }},
      {"Kalveth", [](auto&) {
         std::vector<Form*> f = {&kalveth::frmMain.get()};
         for (Form* d : batchDialogs()) f.push_back(d);
         return f;
       }},
      {"Prundle", [](auto&) {
         // Lists the effect windows of both decks, frmEffects and frmEffects2, separately, because
         // each is a form of its own.
         std::vector<Form*> f = {&overdub::frmMain.get(), &overdub::frmConvert.get(), &overdub::frmContolPanel.get(),
                                 &overdub::frmEffects.get(), &overdub::frmEffects2.get(),
                                 &overdub::frmEcho_Effects.get(), &overdub::frmFlanger_Effects.get(),
                                 &overdub::frmVibrato_Effects.get(), &overdub::frmChorus_Effects.get(),
                                 &frnAbout.get()};
         return f;
       }},
      {"Orsinade", [](auto& keep) {
         // These main windows are not default instances: make constructs one for this test and
         // keep owns it. Initialize runs before the list is returned, so the sweep gets a window
         // that is already set up.
         auto& w = make<orsinade::frmEditorForm>(keep);
         w.Initialize();
         return std::vector<Form*>{&w, &w.FormEffects2, &frnAbout.get()};
       }},
      {"Plenvic", [](auto& keep) {
         auto& w = make<plenvic::frmMain3Form>(keep);
         w.Initialize();
         return std::vector<Form*>{&w};
       }},
      {"Ulbrane", [](auto& keep) { return std::vector<Form*>{&make<ulbrane::Form1Form>(keep)}; }},
      {"Festoran", [](auto& keep) {
         return std::vector<Form*>{&make<festoran::Form1Form>(keep)};
       }},
      {"Wembrick", [](auto& keep) {
         // The window is made before the list because the codec dialog's constructor takes it as
         // an argument. Both go into keep, so the window lives as long as the dialog is checked.
         auto& w = make<wembrick::Form1>(keep);
         return std::vector<Form*>{&w, &make<recorders::FormACMCodecsForm>(keep, w), &make<wembrick::frnAboutForm>(keep)};
       }},
      {"Sorvanne", [](auto& keep) {
         auto& w = make<sorvanne::Form1>(keep);
         return std::vector<Form*>{&w, &make<recorders::FormACMCodecsForm>(keep, w), &frnAbout.get()};
       }},
      {"Haldrune", [](auto&) { return std::vector<Form*>{&haldrune::frmMain.get(), &frnAbout.get()}; }},
      {"Zentova", [](auto&) { return std::vector<Form*>{&zentova::frmMain.get(), &frnAbout.get()}; }},
      {"Trellic", [](auto& keep) {
         // The picture dialog is given the main window's ActiveSoundEditor1, so the main window
         // has to exist first and stay alive in keep.
         auto& w = make<trellic::Form1>(keep);
         return std::vector<Form*>{&w, &make<trellic::FormPictureAdd>(keep, w.ActiveSoundEditor1),
                                   &make<trellic::FormCommentAdd>(keep), &frnAbout.get()};
       }},
      {"ripper", [](auto& keep) {
         return std::vector<Form*>{&make<ripper::Form1>(keep)};
       }},
      {"converter", [](auto& keep) { return std::vector<Form*>{&make<converter::frmMainForm>(keep)}; }},
      {"Morquel", [](auto& keep) {
         auto& w = make<morquel::Form1>(keep);
         // Shown here already, before presetsWindow is called; the test body's own Show then runs
         // on a window that is open.
         w.Show();
         return std::vector<Form*>{&w, &w.presetsWindow()};
       }},
  };
  return all;
}

// The parameter is an index into programs(), which gives each program its own test with its own
// SetUp and TearDown.
class FormsSweepTest : public platform::ui::test::UiTest, public ::testing::WithParamInterface<size_t> {
protected:
  // Prepares surroundings in which every program can open its windows without sound hardware or a
  // disc drive. This has to happen before the test body, because the lambdas create the main
  // windows there.
  void SetUp() override {
    // The base goes first: the script, the temporary paths and the settings used below are taken
    // from the test environment.
    UiTest::SetUp();
    // The programs' own messages at start-up (no presets file, no disc-information server) are
    // no concern of the sweep: they are closed as with Escape.
    script().setFailureHandler([](const QString& m) {
      // Only the complaint about an unanswered message box is let through. Anything else the
      // script reports still fails the test.
      if (!m.startsWith(QLatin1String("no answer queued for message box"))) ADD_FAILURE() << m.toStdString();
    });
    // Sound goes to a file on a clock the test does not move: no device is needed.
    for (auto [name, value] : {std::pair{"Output", "File"}, std::pair{"OutputClock", "Stepped"}})
      platform::SettingsStore::instance().setValue(QStringLiteral("SOFTWARE\\AudioSuite\\Audio"), name,
                                                   {platform::SettingsStore::String, QString(value)});
    // The sound file lies in the test's temporary folder, so programs tested one after another do
    // not write to a shared place.
    platform::SettingsStore::instance().setValue(QStringLiteral("SOFTWARE\\AudioSuite\\Audio"), "OutputFile",
                                                 {platform::SettingsStore::String, tempPath("heard.wav")});
    // A disc image as the only drive, for the programs that need a drive to open their window.
    suite::test::CdImage image;
    image.tracks = {suite::test::cdTrack(1.0, 440)};
    // An assertion and not an expectation: without the image, the programs that need a drive would
    // fail later with less telling messages.
    ASSERT_TRUE(suite::test::writeCdImage(tempPath("disc"), QStringLiteral("disc"), image));
    qputenv("SUITE_CD_HARDWARE", "0");
    // The variable names the image's cue file, whose path writeCdImage leaves in image, so it can
    // be set only after the write.
    qputenv("SUITE_CD_IMAGES", image.cue.toUtf8());
  }
  // Environment variables outlive the fixture, so both are removed. Otherwise later tests in the
  // same process would still see a disc image from this one.
  void TearDown() override {
    UiTest::TearDown();
    qunsetenv("SUITE_CD_HARDWARE");
    qunsetenv("SUITE_CD_IMAGES");
  }
};

// Shows the program's forms one after another and measures each while it is on screen. The checks
// are expectations, so one bad form does not hide problems in the forms behind it.
TEST_P(FormsSweepTest, EveryCaptionFitsAndEveryControlLiesInsideItsWindow) {
  const Program& program = programs()[GetParam()];
  // Declared before the list, because forms holds plain pointers, some of them to objects that
  // only keep owns.
  std::vector<std::shared_ptr<void>> keep;
  const std::vector<Form*> forms = program.list(keep);
  // With an empty list the loop would check nothing and the test would pass.
  ASSERT_FALSE(forms.empty());
  for (Form* f : forms) {
    // Adds the form's name to every failure in this round; the checks themselves report only texts
    // and controls.
    SCOPED_TRACE(f->Name().toStdString());
    f->Show();
    // Lets pending events run first, so the measurements see the window after its outstanding
    // layout and start-up work, and a form that closes itself has the chance to do so.
    DoEvents();
    if (!f->Loaded()) continue;  // a form that closes itself at once shows nothing
    QWidget* top = f->window();
    // Each helper returns the offenders as a list. Comparing with an empty list makes a failure
    // print which texts or controls are wrong, where a plain true or false would not.
    EXPECT_EQ(textsThatDoNotFit(top), QStringList());
    EXPECT_EQ(controlsOutside(top), QStringList());
    EXPECT_EQ(captionsRunningInto(top), QStringList());
  }
  // Unloads what is still open, which can include windows that the programs opened themselves. It
  // comes before keep.clear() so that forms are unloaded while their objects still exist.
  for (Form* f : Forms()) f->Unload();
  // From here on the pointers in forms that came from make no longer point to living objects.
  keep.clear();
}

// Range leaves out its end, so the indices are 0 to 15, one for each of the sixteen programs. The
// end must follow the table: a seventeenth program would not be tested with 16 here, and with
// fewer entries the last index would read past the vector.
INSTANTIATE_TEST_SUITE_P(AllPrograms, FormsSweepTest, ::testing::Range<size_t>(0, 16),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(programs()[i.param].name); });

}  // namespace
