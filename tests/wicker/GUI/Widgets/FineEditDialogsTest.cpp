// The fine-edit popups over a parameter control and over a string: one
// gesture for the window's life, the text selected, Enter and the loss of
// focus closing, and posted closes that never reach a deleted dialog. The
// parameter box's gesture ends a while after the value typed, never with
// it, unless something ends or continues it first.

#include "NativeControlsTestScene.h"

#include "Wicker/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringFineEditDialog.h"
#include "Wicker/GUI/NativeWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUISysParamFineEditDialog;
using DataModel::GUIWidgets::CGUISysStringFineEditDialog;
namespace vk = platform::gui::vk;

class CParamFineEditTest : public ::testing::Test {
protected:
  void SetUp() override {
    param->GetEditableInfo().SetName("Cutoff");
    control.Connect(param.get());
  }
  /// Keys go to the focused window of the dialog's root.
  void Key(CGUISysParamFineEditDialog& dialog, std::uint32_t key, char32_t character) {
    platform::gui::Window* root = GUI::FindWindow(dialog.GetHandle());
    ASSERT_NE(root, nullptr);
    platform::gui::InputEvent e;
    e.kind = platform::gui::InputKind::KeyDown;
    e.vk = key;
    e.character = character;
    scene.time += 600;
    e.time = scene.time;
    scene.backend_->inject(root->handle(), e, scene.time);
    scene.Pump();
  }
  void Type(CGUISysParamFineEditDialog& dialog, const std::string& text) {
    for (char c : text)
      Key(dialog, static_cast<unsigned char>(c), static_cast<unsigned char>(c));
  }
  /// Runs the UI thread's loop until the parameter's gesture ended (10 s at most).
  void WaitForTheEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (param->IsCapturing() && std::chrono::steady_clock::now() < deadline)
      scene.ui->iterate(std::chrono::milliseconds(10));
    scene.Pump();
  }

  CControlsScene scene;
  std::unique_ptr<DataModel::Objects::CCaptureParam> param = MakeParam(0, 10, 2);
  CParamRecorder recorder{*param};
  DataModel::Controls::CParamControl control;
};

TEST_F(CParamFineEditTest, OpensWithTheTextSelectedAndEnterWritesClampedAndCloses) {
  CGUISysParamFineEditDialog dialog(control);
  ASSERT_TRUE(dialog.Create(scene.root->handle()));
  scene.Pump();
  platform::gui::controls::Edit* edit = dialog.GetEditBox().GetEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "2.00");
  EXPECT_EQ(edit->selection(), std::make_pair(std::size_t{0}, std::size_t{4}));
  EXPECT_TRUE(dialog.GetEditBox().HasFocus());
  EXPECT_EQ(dialog.GetEditBox().GetSize().GetWidth(), 110);
  EXPECT_EQ(GUI::FindWindow(dialog.GetHandle())->title(), "Cutoff");
  EXPECT_TRUE(param->IsCapturing());
  Type(dialog, "3.5");
  Key(dialog, vk::kReturn, U'\r');
  EXPECT_DOUBLE_EQ(param->GetValue(), 3.5);
  EXPECT_FALSE(dialog.HasHandle());
  WaitForTheEnd(); // a while after the value (below)
  EXPECT_FALSE(param->IsCapturing());
  // One gesture: the dialog closing on Enter opens no second, empty one.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "value 3.500000 in gesture", "end"}));
}

TEST_F(CParamFineEditTest, TheGestureEndsAWhileAfterTheTypedValueUnlessEndedOrContinuedFirst) {
  using Clock = std::chrono::steady_clock;
  using DataModel::Controls::CParamControl;
  struct Case {
    const char* name;
    /// What follows Enter, at once; null: nothing.
    std::function<void(std::unique_ptr<CParamControl>&)> after;
    bool endsAtOnce;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"nothing: the end follows the value by the box's time",
       nullptr,
       false,
       {"begin", "value 3.500000 in gesture", "end"}},
      {"a drag of the same control goes on with the gesture",
       [](std::unique_ptr<CParamControl>& c) {
         c->BeginCapture();
         c->SetPosition(0.5);
         c->EndCapture();
       },
       true,
       {"begin", "value 3.500000 in gesture", "value 5.000000 in gesture", "end"}},
      {"the control goes: the end comes with it",
       [](std::unique_ptr<CParamControl>& c) { c.reset(); },
       true,
       {"begin", "value 3.500000 in gesture", "end"}},
      {"another parameter: the end comes at once",
       [](std::unique_ptr<CParamControl>& c) { c->Connect(nullptr); },
       true,
       {"begin", "value 3.500000 in gesture", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.log.clear();
    auto own = std::make_unique<CParamControl>(param.get());
    auto dialog = std::make_unique<CGUISysParamFineEditDialog>(*own);
    ASSERT_TRUE(dialog->Create(scene.root->handle()));
    scene.Pump();
    Type(*dialog, "3.5");
    Key(*dialog, vk::kReturn, U'\r');
    const Clock::time_point entered = Clock::now();
    EXPECT_FALSE(dialog->HasHandle());
    dialog.reset();
    EXPECT_TRUE(param->IsCapturing()) << "the end came with the value";
    if (c.after)
      c.after(own);
    EXPECT_EQ(param->IsCapturing(), !c.endsAtOnce);
    WaitForTheEnd();
    if (!c.endsAtOnce) {
      EXPECT_GE(Clock::now() - entered, CGUISysParamFineEditDialog::kEndAfterValue);
    }
    // Nothing more comes later.
    scene.ui->iterate(CGUISysParamFineEditDialog::kEndAfterValue * 2);
    scene.Pump();
    EXPECT_EQ(recorder.log, c.log);
    EXPECT_FALSE(param->IsCapturing());
    param->SetValue(2);
  }
}

TEST_F(CParamFineEditTest, AnUnreadableTextAndAClickElsewhereCloseWithoutAChange) {
  CGUISysParamFineEditDialog dialog(control);
  ASSERT_TRUE(dialog.Create(scene.root->handle()));
  scene.Pump();
  Type(dialog, "abc");
  scene.parentWidget.SetFocus(true);
  scene.Pump();
  EXPECT_FALSE(dialog.HasHandle());
  EXPECT_DOUBLE_EQ(param->GetValue(), 2);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(CParamFineEditTest, AControlWithoutATargetStillMakesItsGesture) {
  DataModel::Controls::CParamControl loose;
  CGUISysParamFineEditDialog dialog(loose);
  ASSERT_TRUE(dialog.Create(scene.root->handle()));
  scene.Pump();
  EXPECT_EQ(dialog.GetEditBox().GetEdit()->text(), "");
  dialog.DestroyWindow();
  scene.Pump();
}

TEST_F(CParamFineEditTest, OpeningTwiceDeletesThePreviousDialogWhoseCloseIsQueued) {
  auto first = std::make_unique<CGUISysParamFineEditDialog>(control);
  ASSERT_TRUE(first->Create(scene.root->handle()));
  scene.Pump();
  first->CloseIfUnfocused(); // the box, not the window, has the focus: a close is posted
  ASSERT_TRUE(first->IsClosePending());
  // "E" again: the knob deletes the dialog it opened before and opens a new one.
  first.reset();
  auto second = std::make_unique<CGUISysParamFineEditDialog>(control);
  ASSERT_TRUE(second->Create(scene.root->handle()));
  scene.Pump();
  EXPECT_TRUE(second->HasHandle());
  EXPECT_TRUE(param->IsCapturing());
  second.reset();
  scene.Pump();
  EXPECT_FALSE(param->IsCapturing());
}

TEST_F(CParamFineEditTest, APostedCloseDestroysTheWindowLater) {
  CGUISysParamFineEditDialog dialog(control);
  ASSERT_TRUE(dialog.Create(scene.root->handle()));
  scene.Pump();
  dialog.CloseIfUnfocused();
  dialog.CloseIfUnfocused(); // one close at a time
  EXPECT_TRUE(dialog.IsClosePending());
  EXPECT_TRUE(dialog.HasHandle()); // not inside the notification
  scene.Pump();
  EXPECT_FALSE(dialog.HasHandle());
  EXPECT_FALSE(dialog.IsClosePending());
  EXPECT_FALSE(param->IsCapturing());
}

TEST(CStringFineEditTest, EveryKeystrokeWritesAndEnterClosesKeepingTheText) {
  CControlsScene scene;
  DataModel::Objects::CCaptureString string("old name");
  CGUISysStringFineEditDialog dialog(&string);
  dialog.SetWidth(120);
  ASSERT_TRUE(dialog.Create(scene.root->handle()));
  scene.Pump();
  EXPECT_EQ(dialog.GetEditBox().GetSize().GetWidth(), 120);
  EXPECT_TRUE(string.IsCapturing());
  platform::gui::Window* root = GUI::FindWindow(dialog.GetHandle());
  for (char c : std::string("Bus")) {
    platform::gui::InputEvent e;
    e.kind = platform::gui::InputKind::KeyDown;
    e.vk = static_cast<unsigned char>(c);
    e.character = static_cast<unsigned char>(c);
    scene.time += 600;
    scene.backend_->inject(root->handle(), e, scene.time);
    scene.Pump();
  }
  EXPECT_STREQ(string.GetValue(), "Bus");
  platform::gui::InputEvent enter;
  enter.kind = platform::gui::InputKind::KeyDown;
  enter.vk = vk::kReturn;
  enter.character = U'\r';
  scene.backend_->inject(root->handle(), enter, scene.time + 600);
  scene.Pump();
  EXPECT_FALSE(dialog.HasHandle());
  EXPECT_STREQ(string.GetValue(), "Bus");
  EXPECT_FALSE(string.IsCapturing());
}

} // namespace
} // namespace Wicker::Testing
