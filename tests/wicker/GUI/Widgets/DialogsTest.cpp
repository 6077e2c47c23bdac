// The drop-down dialog in its modal loop, driven by commands queued to its
// window's thread, and the folder chooser over a scripted dialog service.

#include "NativeControlsTestScene.h"

#include "Wicker/GUI/Dialogs/CDropDownDialog.h"
#include "Wicker/GUI/Dialogs/CFolderSelectDialog.h"
#include "Wicker/GUI/NativeWindow.h"

#include <platform/gui/dialogs/DialogService.h>

#include <gtest/gtest.h>

#include <memory>

namespace Wicker::Testing {
namespace {

using GUI::Dialogs::CDropDownDialog;
using GUI::Dialogs::CFolderSelectDialog;

// Runs the drop-down dialog without a user. The fixture fills it and creates it over the scene's
// root window; a test then queues a command with During and calls RunModal, whose loop runs the
// command that closes the dialog. Queueing has to come first, because RunModal returns only after
// the dialog has ended. The folder chooser tests open no window: a scripted service gives the
// answer and records what it was asked.
class CDropDownDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The entries go in before Create, so "Reverb" has index 0 and is selected on opening, and
    // "Chorus" has index 2.
    for (const char* name : {"Reverb", "Delay", "Chorus"})
      dialog.AddEntry(name);
    dialog.SetMessage("Choose a plug-in");
    ASSERT_TRUE(dialog.Create(scene.root->handle()));
    scene.Pump();
  }
  /// Runs body on the dialog's thread once its modal loop runs.
  void During(std::function<void()> body) {
    ASSERT_TRUE(dialog.GetThreadInvoker()->AsyncExecute(new CCountingCommand(&runs, nullptr, std::move(body)), true));
  }

  CControlsScene scene{platform::gui::Rect::ofSize(100, 100, 600, 400)};
  CDropDownDialog dialog;
  // Counted up by the queued command. A 1 after RunModal shows that the body, with the
  // expectations inside it, really ran.
  int runs = 0;
};

TEST_F(CDropDownDialogTest, OpensWithTheFirstEntrySelectedAndOkAnswersTrueAndZero) {
  EXPECT_EQ(dialog.GetList().GetCount(), 3);
  EXPECT_EQ(dialog.GetList().GetSelection(), 0);
  EXPECT_TRUE(dialog.GetList().HasFocus());
  EXPECT_EQ(dialog.GetDefaultButtonManager()->GetDefaultButton(), &dialog.GetOkButton());
  EXPECT_EQ(dialog.GetOkButton().GetButton()->text(), "Ok");
  EXPECT_EQ(dialog.GetCancelButton().GetButton()->text(), "Cancel");
  EXPECT_STREQ(dialog.GetPrompt().GetText(), "Choose a plug-in");
  During([this] {
    EXPECT_FALSE(scene.root->isEnabled()); // the owner is disabled meanwhile
    dialog.GetOkButton().Click();
  });
  // 7 is none of the answers expected in these tests (0, 2 and -1), so a changed value proves that
  // RunModal wrote it.
  int selected = 7;
  EXPECT_TRUE(dialog.RunModal(&selected));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(scene.root->isEnabled());
  EXPECT_FALSE(dialog.HasHandle());
}

TEST_F(CDropDownDialogTest, CancelAnswersFalseAndTheCurrentSelection) {
  During([this] {
    dialog.GetList().SetSelection(2);
    dialog.GetCancelButton().Click();
  });
  int selected = 7;
  EXPECT_FALSE(dialog.RunModal(&selected));
  // The index is filled in even on Cancel, so only the returned bool tells whether the choice was
  // accepted.
  EXPECT_EQ(selected, 2);
}

TEST_F(CDropDownDialogTest, ClosingOtherwiseAnswersFalseAndMinusOne) {
  During([this] { dialog.DestroyWindow(); });
  int selected = 7;
  EXPECT_FALSE(dialog.RunModal(&selected));
  // Closed without either button, the dialog reports -1, which sets this case apart from Cancel.
  EXPECT_EQ(selected, -1);
}

TEST_F(CDropDownDialogTest, TheWindowIsCentredOverItsOwner) {
  const platform::gui::Rect owner = scene.root->bounds();
  const platform::gui::Rect window = GUI::FindWindow(dialog.GetHandle())->bounds();
  // The tolerance of 1 absorbs the integer halving, where an odd width such as 301 gives 150.
  EXPECT_NEAR(window.left + window.width() / 2, owner.left + owner.width() / 2, 1);
  EXPECT_NEAR(window.top + window.height() / 2, owner.top + owner.height() / 2, 1);
}

TEST(CDropDownDialogEdgeTest, NoEntriesAndNullEntriesAreDefined) {
  CControlsScene scene;
  CDropDownDialog dialog;
  dialog.AddEntry(nullptr);
  ASSERT_TRUE(dialog.Create(scene.root->handle()));
  EXPECT_EQ(dialog.GetList().GetCount(), 1);
  // A null name is not skipped: it becomes an entry with empty text and counts as one.
  EXPECT_EQ(dialog.GetList().GetDropList()->itemText(0), "");
  CDropDownDialog empty;
  ASSERT_TRUE(empty.Create(scene.root->handle()));
  EXPECT_EQ(empty.GetList().GetSelection(), -1);
}

TEST(CFolderSelectDialogTest, TheInitialFolderIsNormalisedAndPreselected) {
  struct Case {
    const char* given;
    const char* stored;
    const char* requested;
  };
  // The stored form uses backslashes, drops the trailing separator and resolves dots:
  // "/home/./user/../other" loses "." and "user/..", leaving "\home\other". The service gets the
  // same folder with forward slashes. Null and empty both mean no initial folder.
  const Case cases[] = {{"/home/user/Presets/", "\\home\\user\\Presets", "/home/user/Presets"},
                        {"/home/./user/../other", "\\home\\other", "/home/other"},
                        {nullptr, "", ""},
                        {"", "", ""}};
  for (const Case& c : cases) {
    // A new service for each row keeps the record count at 1.
    platform::gui::dialogs::ScriptedDialogService service;
    service.answerFolder(std::string("/home/user/Chosen"));
    CFolderSelectDialog dialog(&service);
    dialog.SetInitialFolder(c.given);
    EXPECT_STREQ(dialog.GetInitialFolder(), c.stored);
    char* chosen = nullptr;
    EXPECT_TRUE(dialog.Run(nullptr, &chosen));
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen, "/home/user/Chosen");
    // Run hands over an array that the caller owns and has to free with delete[].
    delete[] chosen;
    ASSERT_EQ(service.records().size(), 1u);
    EXPECT_EQ(service.records()[0].folder.initialFolder, c.requested);
  }
}

TEST(CFolderSelectDialogTest, CancellingAnswersFalseWithNoPath) {
  platform::gui::dialogs::ScriptedDialogService service;
  service.answerFolder(std::nullopt);
  CFolderSelectDialog dialog(&service);
  dialog.SetInitialFolder("/gone/away");
  // A non-null start value, never dereferenced, shows that cancelling really sets the pointer to
  // null.
  char* chosen = reinterpret_cast<char*>(1);
  EXPECT_FALSE(dialog.Run(nullptr, &chosen));
  EXPECT_EQ(chosen, nullptr);
  // The caller may also pass no place for the path at all.
  EXPECT_FALSE(dialog.Run(nullptr, nullptr));
}

} // namespace
} // namespace Wicker::Testing
