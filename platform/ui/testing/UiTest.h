#pragma once
// Test fixture for forms: its own settings store and drives (SuiteTest), dialogs scripted (an
// unanswered one fails the test), the test clock installed, starts recorded, and at the end every
// form unloaded and every default instance reset. Answers left unused fail the test.
#include "platform/ui/Ui.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

namespace platform::ui::test {

class UiTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    auto& s = DialogScript::instance();
    s.activate();
    s.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    TestClock::install();
    StartLog::setRecording(true);
    StartLog::clear();
  }
  void TearDown() override {
    auto& s = DialogScript::instance();
    EXPECT_EQ(s.pending(), 0) << "dialog answers left unused";
    for (Form* f : Forms()) f->Unload();
    resetDefaultForms();
    DoEvents();
    s.deactivate();
    TestClock::uninstall();
    StartLog::setRecording(false);
    StartLog::clear();
    resetDesktopToolCandidates();
    SuiteTest::TearDown();
  }
  DialogScript& script() { return DialogScript::instance(); }
};

}  // namespace platform::ui::test
