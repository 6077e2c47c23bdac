/*
 * Exercises the pieces that join toolkit widgets to native windows: adapters made on demand for
 * windows without a widget, targets that hand input back to a window procedure, Control-key
 * accelerators and the record of window classes. The adapter tests run on a window scene and read
 * a static adapter count, so adapters have to be dropped after each test. The input target tests
 * need no window: they build native events by hand and wrap them in key or mouse events. The class
 * manager and the class registry outlive a single test, so classes registered there must be taken
 * out again.
 */
#include "WidgetTestScene.h"

#include "Wicker/GUI/CNativeInputTargets.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWidgetIterator.h"
#include "Wicker/GUI/CWin32AcceleratorRegistry.h"
#include "Wicker/GUI/CWin32TypedEvents.h"
#include "Wicker/GUI/CWin32WindowClassManager.h"

#include <gtest/gtest.h>

#include <platform/gui/Keys.h>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;
using platform::gui::Window;
namespace msg = platform::gui::msg;
namespace vk = platform::gui::vk;

namespace {

class CWidgetAdapterTest : public ::testing::Test {
protected:
  // The adapter count is static and would carry over into the next test. gtest runs TearDown
  // before it destroys the fixture's members, so the scene still exists while the adapters detach.
  void TearDown() override { CWidgetAdapter::DetachAll(); }

  /// A window of the toolkit's procedure that nothing bound yet.
  Window* Unbound(Window* parent = nullptr) {
    // createParam stays unset, so the widget procedure runs without a bound widget and
    // FindOrCreate has to make an adapter.
    platform::gui::CreateParams p;
    p.className = Testing::CWidgetScene::kClass;
    p.parent = parent;
    p.bounds = Rect::ofSize(0, 0, 40, 40);
    p.style = parent != nullptr ? platform::gui::ws::kChild : 0u;
    p.proc = &CWidgetBase::WidgetProc;
    return Window::create(*scene.ui, p);
  }

  Testing::CWidgetScene scene;
};

TEST_F(CWidgetAdapterTest, FindOrCreateGivesOneAdapterPerWindow) {
  Window* window = Unbound();
  ASSERT_NE(window, nullptr);
  IWidget* first = CWidgetAdapter::FindOrCreate(window->handle());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CWidgetAdapter::FindOrCreate(window->handle()), first);
  EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 1u);
  EXPECT_EQ(first->GetSize(), Core::C2DSize(40, 40));
  EXPECT_EQ(CWidgetAdapter::FindOrCreate(kNoWindow), nullptr);
  // Copied first, so that the stale handle can still be looked up once the window is gone.
  const HWND old = window->handle();
  window->destroy();
  EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 0u); // deleted itself after NcDestroy
  EXPECT_EQ(CWidgetAdapter::FindOrCreate(old), nullptr);
  // The count is what shows that a new window gets its own adapter. Comparing the two pointers
  // would prove nothing, as a freed address can be handed out again.
  Window* next = Unbound();
  IWidget* second = CWidgetAdapter::FindOrCreate(next->handle());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 1u);
}

// Destroying the window from inside a handler must not free the adapter that is still dispatching:
// the count is 1 within the handler and drops to 0 only when the outer send() has unwound.
TEST_F(CWidgetAdapterTest, DeletedOnlyAfterTheOutermostHandler) {
  Window* window = Unbound();
  IWidget* adapter = CWidgetAdapter::FindOrCreate(window->handle());
  ASSERT_NE(adapter, nullptr);
  std::size_t countInside = 0;
  struct CListener : Core::TIArgCommand<IEvent&> {
    Window* window;
    std::size_t* countInside;
    void Execute(IEvent& e) override {
      // Other messages, such as those the destruction itself sends, must not call destroy() a
      // second time.
      if (e.GetNativeEvent()->GetMessageId() != msg::kUser)
        return;
      window->destroy();                                // NcDestroy nests inside this handler
      *countInside = CWidgetAdapter::GetAdapterCount(); // still there
    }
  } listener;
  listener.window = window;
  listener.countInside = &countInside;
  // No RemoveListener is needed, because the adapter goes away during send() while the listener is
  // still in scope.
  adapter->GetEventProvider()->AddListener(&listener);
  window->send(msg::kUser);
  EXPECT_EQ(countInside, 1u);
  EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 0u);
}

TEST_F(CWidgetAdapterTest, ForeignWindowsArePassiveAndUnloadKeepsThem) {
  std::vector<std::uint32_t> seen;
  // Records each message id and then falls back to default handling, so the test can tell whether
  // the host's procedure is still the one that answers.
  Window* host = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 300, 200), [&](Window& w, const platform::gui::Msg& m) {
    seen.push_back(m.id);
    return w.defaultProc(m);
  });
  ASSERT_NE(host, nullptr);
  Testing::CRecordingWidget editor;
  Window* child = scene.Create(editor, host, Rect::ofSize(10, 10, 100, 50));
  ASSERT_NE(child, nullptr);
  IWidget* parent = editor.GetParentWidget(); // the host has no widget: adapted
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->GetHandle(), host->handle());
  EXPECT_EQ(parent->GetSize(), Core::C2DSize(300, 200));
  // Drops what creating the host and its child produced, leaving only the message sent next.
  seen.clear();
  host->send(msg::kUser);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{msg::kUser})); // its own procedure still answers
  CWidgetAdapter::DetachAll();                               // module unload
  EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 0u);
  EXPECT_TRUE(host->isAlive());
  // Detaching also removes the binding, while the window itself lives on.
  EXPECT_EQ(WidgetOf(*host), nullptr);
  // The host's procedure captures seen by reference and the scene outlives this test body, so the
  // window has to go before seen does.
  host->destroy();
}

// Children are made in the order foreign, ours, foreign, each above the one before. That puts a
// foreign window at both ends, where First() and the end check would go wrong if skipping worked
// only in the middle.
TEST_F(CWidgetAdapterTest, IteratorWithForeignChildrenGivesAdapters) {
  Testing::CRecordingWidget parent;
  Window* root = scene.Create(parent, nullptr, Rect::ofSize(0, 0, 200, 200));
  Window* foreign = scene.CreatePlain(root, Rect::ofSize(0, 0, 10, 10));
  Testing::CRecordingWidget ours;
  ASSERT_NE(scene.Create(ours, root, Rect::ofSize(20, 0, 10, 10)), nullptr);
  Window* foreignTop = scene.CreatePlain(root, Rect::ofSize(40, 0, 10, 10));
  const auto walk = [&](bool includeForeign) {
    // The caller owns the iterator that CreateChildIterator returns.
    std::unique_ptr<Containers::IIterator<IWidget>> it(parent.CreateChildIterator(includeForeign));
    std::vector<HWND> handles;
    for (it->First(); !it->IsEnd(); it->Next())
      handles.push_back(it->GetValue()->GetHandle());
    return handles;
  };
  EXPECT_EQ(walk(false), (std::vector<HWND>{ours.GetHandle()})); // foreign ones at bottom and top skipped
  EXPECT_EQ(walk(true), (std::vector<HWND>{foreign->handle(), ours.GetHandle(), foreignTop->handle()}));
  // The same children walked from the top with SeekTopmost and StepDown must come out in exactly
  // the reverse order.
  CWidgetIterator down(&parent, true);
  std::vector<HWND> topDown;
  for (down.SeekTopmost(); !down.IsEnd(); down.StepDown())
    topDown.push_back(down.GetValue()->GetHandle());
  EXPECT_EQ(topDown, (std::vector<HWND>{foreignTop->handle(), ours.GetHandle(), foreign->handle()}));
  Testing::CRecordingWidget empty;
  ASSERT_NE(scene.Create(empty, nullptr, Rect::ofSize(0, 0, 5, 5)), nullptr);
  // Without any children the iterator is at its end from the start, even before First() is called.
  std::unique_ptr<Containers::IIterator<IWidget>> none(empty.CreateChildIterator(true));
  EXPECT_TRUE(none->IsEnd());
  CWidgetAdapter::DetachAll();
  foreign->destroy();
  foreignTop->destroy();
}

/// Answers WM_GETDLGCODE with fixed flags.
class CDlgCodeOwner : public IWindowProc {
public:
  explicit CDlgCodeOwner(std::uint32_t code) : code(code) {}
  // Only the dialog code query gets an answer. Any other message is recorded, which shows what a
  // target passes back to its owner.
  void HandleWindowMessage(INativeEvent& event) override {
    if (event.GetMessageId() == CNativeKeyboardTarget::kGetDlgCode)
      event.SetResult(code);
    else
      forwarded.push_back(event.GetMessageId());
  }
  std::uint32_t code;
  std::vector<std::uint32_t> forwarded;
};

// The key travels in the argument after the message: a character for kChar, a virtual key code for
// kKeyDown.
bool Accepts(CNativeKeyboardTarget& target, std::uint32_t message, std::uint64_t key) {
  CWin32NativeEvent native(1, message, key, 0);
  CWin32KeyEvent event(native);
  return target.AcceptsKey(event);
}

TEST(CNativeKeyboardTargetTest, EditAndPushButtonTables) {
  CDlgCodeOwner edit(CNativeKeyboardTarget::kHasSetSel | CNativeKeyboardTarget::kWantChars |
                     CNativeKeyboardTarget::kWantArrows);
  CDlgCodeOwner button(CNativeKeyboardTarget::kUndefPushButton);
  CNativeKeyboardTarget onEdit(&edit);
  CNativeKeyboardTarget onButton(&button);
  // Expected answers for each owner. The edit flags claim characters and arrows but leave Return,
  // Escape and Tab to the dialog; the push button claims nothing but Space.
  struct {
    std::uint32_t message;
    std::uint64_t key;
    bool edit;
    bool button;
  } const cases[] = {
      {msg::kChar, 'a', true, false},
      {msg::kKeyDown, 'A', true, false},
      {msg::kKeyDown, vk::kLeft, true, false},
      {msg::kKeyDown, vk::kDelete, true, false},
      {msg::kKeyDown, vk::kReturn, false, false},
      {msg::kKeyDown, vk::kEscape, false, false},
      {msg::kKeyDown, vk::kSpace, true, true},
      {msg::kKeyDown, vk::kTab, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Accepts(onEdit, c.message, c.key), c.edit) << c.key;
    EXPECT_EQ(Accepts(onButton, c.message, c.key), c.button) << c.key;
  }
  // kWantAllKeys turns Escape, refused by both owners above, into an accepted key.
  CDlgCodeOwner all(CNativeKeyboardTarget::kWantAllKeys);
  CNativeKeyboardTarget onAll(&all);
  EXPECT_TRUE(Accepts(onAll, msg::kKeyDown, vk::kEscape));
  // The events themselves go back to the owner's procedure.
  CWin32NativeEvent down(1, msg::kKeyDown, 'A', 0);
  CWin32KeyEvent key(down);
  onEdit.OnKeyDown(key);
  // The queries made by the Accepts calls are absent because the owner answers them without
  // recording, so exactly one entry remains.
  EXPECT_EQ(edit.forwarded, (std::vector<std::uint32_t>{msg::kKeyDown}));
}

// The same button-down event goes into each call. If a click or an enter were forwarded as well,
// the owner would get kLButtonDown more than once.
TEST(CNativeMouseTargetTest, ClicksAndEnterAreNotForwarded) {
  CDlgCodeOwner owner(0);
  CNativeMouseTarget target(&owner);
  CWin32NativeEvent down(1, msg::kLButtonDown, 1, 0);
  CWin32MouseEvent event(down);
  target.OnLeftButtonDown(event);
  target.OnLeftClick(event);
  target.OnMouseEnter(event);
  EXPECT_FALSE(target.OnMouseDrag(event));
  EXPECT_EQ(owner.forwarded, (std::vector<std::uint32_t>{msg::kLButtonDown}));
}

TEST(CWin32AcceleratorRegistryTest, ControlKeysWithIdsFrom16200) {
  // GetInstance() does not create a registry; it gives null until one has been constructed.
  EXPECT_EQ(CWin32AcceleratorRegistry::GetInstance(), nullptr);
  CWin32AcceleratorRegistry registry;
  Testing::CCountingListener undo;
  Testing::CCountingListener redo;
  EXPECT_EQ(registry.AddAccelerator('z', &undo), 16200);
  // The letter's case selects Shift: 'z' becomes Control+Z with flags 1 + 8 = 9, and 'Z' adds the
  // Shift flag 4 for 13. The stored key is the upper-case virtual key code in the first entry too.
  EXPECT_EQ(registry.AddAccelerator('Z', &redo), 16201);
  ASSERT_EQ(registry.GetEntries().size(), 2u);
  EXPECT_EQ(registry.GetEntries()[0].fVirt, 9);
  EXPECT_EQ(registry.GetEntries()[0].key, 'Z');
  EXPECT_EQ(registry.GetEntries()[1].fVirt, 13);
  EXPECT_TRUE(registry.ExecuteCommand(16201));
  EXPECT_EQ(redo.count, 1);
  // One past the last id and one before the first: both are refused.
  EXPECT_FALSE(registry.ExecuteCommand(16202));
  EXPECT_FALSE(registry.ExecuteCommand(16199));
  // Removal takes a zero-based index, not a command id. Index 9 has no entry and is ignored.
  registry.RemoveAccelerator(0);
  registry.RemoveAccelerator(9);
  EXPECT_FALSE(registry.ExecuteCommand(16200));
  EXPECT_TRUE(registry.ExecuteCommand(16201)); // ids stay where they were
}

TEST(CWin32WindowClassManagerTest, RegistersOnceAndUnregistersWhatItRecorded) {
  auto& manager = CWin32WindowClassManager::GetInstance();
  EXPECT_TRUE(manager.RegisterClass({"WickerManagedClass", 0, std::nullopt}));
  EXPECT_FALSE(manager.RegisterClass({"WickerManagedClass", 0, std::nullopt})); // quietly refused
  // Registered behind the manager's back: the manager then refuses the name and does not record
  // it, so UnregisterAll leaves this class alone.
  platform::gui::ClassRegistry::add({"WickerOtherClass", 0, std::nullopt});
  EXPECT_FALSE(manager.RegisterClass({"WickerOtherClass", 0, std::nullopt}));
  EXPECT_FALSE(manager.IsRecorded("WickerOtherClass"));
  manager.UnregisterAll();
  EXPECT_FALSE(platform::gui::ClassRegistry::find("WickerManagedClass").has_value());
  EXPECT_TRUE(platform::gui::ClassRegistry::find("WickerOtherClass").has_value());
  // The registry is static, so the class would otherwise still be there for later tests.
  platform::gui::ClassRegistry::remove("WickerOtherClass");
}

} // namespace
