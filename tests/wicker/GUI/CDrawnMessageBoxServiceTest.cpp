/*
 * Checks that message boxes shown through the global service end up as platform dialog requests,
 * and that the answers come back as the box's own result numbers. The first test hands the drawn
 * service a scripted dialog service, queues five answers, shows five boxes and then reads the
 * recorded requests. The second runs a real drawn box on an in-memory window backend and closes it
 * with an injected Enter key. Both tests install their service through a scope guard, because the
 * service pointer is shared by the whole process.
 */
#include "WidgetTestScene.h"

#include "Wicker/GUI/CDrawnMessageBoxService.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <gtest/gtest.h>

#include <platform/gui/Keys.h>

#include <algorithm>

using namespace Wicker;
namespace pd = platform::gui::dialogs;

namespace {

// Installs a service for one test and puts the previous one back.
struct CInstalled {
  // The setter returns the service it replaces, so the destructor restores it even when a failed
  // ASSERT leaves the test early.
  explicit CInstalled(System::IMessageBoxService* s) : previous(System::SetMessageBoxService(s)) {}
  ~CInstalled() { System::SetMessageBoxService(previous); }
  System::IMessageBoxService* previous;
};

TEST(CDrawnMessageBoxServiceTest, BoxesBecomeRequestsAndAnswersComeBackAsTheBoxsResultIds) {
  pd::ScriptedDialogService scripted;
  System::CDrawnMessageBoxService drawn(&scripted);
  CInstalled installed(&drawn);
  // Answers are used up in the order queued, one for each box shown below, so the two sequences
  // must stay in step.
  scripted.answerMessage(25);                  // the third custom button
  scripted.answerMessage(pd::answer::kCancel); // Escape on custom buttons
  scripted.answerTimeout();                    // the auto-close
  scripted.answerMessage(pd::answer::kCancel); // Escape on an OK-only box
  scripted.answerMessage(pd::answer::kOk);

  GUI::CMessageBox four;
  four.message = "Which &one?";
  four.title = "Pick";
  four.labels[0] = "&First";
  four.labels[1] = "Second";
  four.labels[2] = "Third";
  four.labels[3] = "Fourth";
  four.buttonCount = 4;
  four.style = GUI::CMessageBox::kWarning;
  // Show gives the zero-based index of the pressed label, so answer 25 becomes 2, and an Escape
  // becomes -1.
  EXPECT_EQ(four.Show(), 2);
  EXPECT_EQ(four.Show(), -1);
  four.timeoutSeconds = 3;
  EXPECT_EQ(four.Show(), -1);
  EXPECT_EQ(GUI::ShowErrorMessage(GUI::kNoWindow, "It broke", "Error"), 1);
  EXPECT_EQ(GUI::ShowInfoMessage(GUI::kNoWindow, "Done", "Info"), 1);

  const auto records = scripted.records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].message.caption, "Pick");
  EXPECT_EQ(records[0].message.text, "Which &one?"); // the message keeps its "&"
  EXPECT_EQ(records[0].message.icon, pd::MessageIcon::Warning);
  EXPECT_EQ(records[0].message.customLabels, (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));
  EXPECT_EQ(records[0].message.timeout.count(), 0);
  EXPECT_EQ(records[2].message.timeout, std::chrono::milliseconds(3000));
  EXPECT_EQ(records[2].answer, pd::answer::kTimedOut);
  EXPECT_EQ(records[3].message.icon, pd::MessageIcon::Error);
  EXPECT_TRUE(records[3].message.customLabels.empty());
  EXPECT_EQ(records[3].message.buttons, pd::MessageButtons::Ok);
  EXPECT_EQ(records[4].message.icon, pd::MessageIcon::Information);
}

TEST(CDrawnMessageBoxServiceTest, TheDrawnBoxRunsModallyOnTheUiThreadAndEnterPressesTheFirstButton) {
  Testing::CWidgetScene scene;
  // Makes sure no global dialog service was left installed and that none is during this test.
  ASSERT_EQ(pd::setDialogService(nullptr), nullptr);
  System::CDrawnMessageBoxService drawn;
  CInstalled installed(&drawn);
  platform::gui::MemoryBackend& backend = *scene.backend_;
  // Runs inside the box's nested loop: Enter to the newest root (the box).
  scene.ui->post([&] {
    auto roots = backend.rootHandles();
    ASSERT_FALSE(roots.empty());
    const platform::gui::WindowHandle box = *std::max_element(roots.begin(), roots.end());
    platform::gui::InputEvent e;
    e.kind = platform::gui::InputKind::KeyDown;
    e.vk = platform::gui::vk::kReturn;
    e.character = '\r';
    backend.inject(box, e, 100);
  });
  GUI::CMessageBox box;
  box.message = "Keep the changes?";
  box.labels[0] = "Keep";
  box.labels[1] = "Discard";
  box.buttonCount = 2;
  // Show blocks until the box closes, so the key press had to be posted beforehand.
  EXPECT_EQ(box.Show(), 0);
  EXPECT_TRUE(backend.rootHandles().empty()); // the box is gone
}

} // namespace
