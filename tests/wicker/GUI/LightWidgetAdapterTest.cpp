// The light-widget host on the memory back end: native input reaches the
// tree's widgets, the hit test is transparent where no widget lies, size and
// enabled state follow the root, and drags go to and come from light widgets
// through the system's drag sessions.
#include "WidgetTestScene.h"

#include "Wicker/GUI/CDragDropBases.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CLightWidgetAdapterDropTarget.h"
#include "Wicker/GUI/CWin32DragDropHelper.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "Wicker/System/IClipboard.h"

#include <gtest/gtest.h>

#include <platform/gui/Keys.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::makeLParam;
using platform::gui::Rect;
using platform::gui::Window;
namespace msg = platform::gui::msg;
namespace mk = platform::gui::mk;

std::string At(IMouseEvent& e) {
  auto* p = dynamic_cast<IPositionEvent*>(&e);
  return p != nullptr ? "@" + std::to_string(p->GetPosition().GetX()) + "," + std::to_string(p->GetPosition().GetY())
                      : "";
}

class CLog : public IMouseTarget {
public:
  CLog(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
  void OnLeftButtonDown(IMouseEvent& e) override { Add("down", e); }
  void OnLeftButtonUp(IMouseEvent& e) override { Add("up", e); }
  void OnLeftClick(IMouseEvent& e) override { Add("click", e); }
  void OnLeftButtonDoubleClick(IMouseEvent& e) override { Add("double", e); }
  void OnRightButtonDown(IMouseEvent& e) override { Add("rdown", e); }
  void OnRightButtonUp(IMouseEvent& e) override { Add("rup", e); }
  void OnRightClick(IMouseEvent& e) override { Add("rclick", e); }
  void OnRightButtonDoubleClick(IMouseEvent& e) override { Add("rdouble", e); }
  void OnMouseEnter(IMouseEvent& e) override { Add("enter", e); }
  void OnMouseMove(IMouseEvent& e) override { Add("move", e); }
  void OnMouseHover(IMouseEvent& e) override { Add("hover", e); }
  void OnMouseLeave(IMouseEvent& e) override { Add("leave", e); }
  bool OnMouseDrag(IMouseEvent& e) override {
    Add("drag", e);
    return true;
  }
  void OnMouseWheel(IMouseWheelEvent&) override { mLog->push_back(mName + ".wheel"); }

private:
  void Add(const char* what, IMouseEvent& e) { mLog->push_back(mName + "." + what + At(e)); }
  std::string mName;
  std::vector<std::string>* mLog;
};

class CBox : public CLightWidget {
public:
  CBox(int x, int y, int w, int h, Graphics::CByteColor colour = {0, 0, 0}) : mDrawer(colour, true) {
    mDrawer.SetSize(Core::C2DSize(w, h));
    SetPosition({x, y});
    ConnectGraphics();
  }
  ~CBox() override { DisconnectGraphics(); }
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }

private:
  Graphics::CColorDrawer mDrawer;
};

class CNames : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNames(std::vector<std::string> names) : mNames(std::move(names)) {}
  bool IsEnd() const override { return mIndex >= mNames.size(); }
  void SetEnd() override { mIndex = mNames.size(); }
  void First() override { mIndex = 0; }
  void Next() override { ++mIndex; }
  const char* GetValue() const override { return mNames[mIndex].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mIndex = 0;
};

std::vector<std::string> Names(Containers::IConstValueIterator<const char*>* raw) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(raw);
  std::vector<std::string> names;
  for (it->First(); !it->IsEnd(); it->Next())
    names.emplace_back(it->GetValue());
  return names;
}

std::string Read(System::IClipboard& data, const char* format) {
  std::unique_ptr<Core::IConstBuffer> buffer(data.GetData(format));
  return buffer ? std::string(static_cast<const char*>(buffer->GetData()), std::size_t(buffer->GetSize())) : "<none>";
}

class CProvider : public IClipboardDataProvider {
public:
  explicit CProvider(std::string text) : text(std::move(text)) {}
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames({"lmx/text"}); }
  bool GetData(System::IClipboard& clipboard, const char* format) override {
    return clipboard.SetData(text.data(), std::uint32_t(text.size()), format);
  }
  std::string text;
};

class CReceiver : public IClipboardDataReceiver {
public:
  explicit CReceiver(std::string format = "lmx/text") : format(std::move(format)) {}
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames({format}); }
  bool CanReceive(System::IClipboard& data) override { return Read(data, format.c_str()) != "<none>"; }
  bool Receive(System::IClipboard& data) override {
    got.push_back(Read(data, format.c_str()));
    return true;
  }
  std::string format;
  std::vector<std::string> got;
};

// A drop target that logs the calls it gets with the positions it saw.
class CLoggingTarget : public CDragDropTargetBase {
public:
  CLoggingTarget(std::string name, std::vector<std::string>* log, const char* format = "lmx/text")
      : receiver(format), mName(std::move(name)), mLog(log) {
    AddDataReceiver(&receiver, kDragCopy | kDragMove);
  }
  std::uint32_t DragEnter(System::IClipboard& d, IMouseEvent& e, std::uint32_t a) override {
    mLog->push_back(mName + ".enter" + At(e));
    return CDragDropTargetBase::DragEnter(d, e, a);
  }
  std::uint32_t DragOver(System::IClipboard& d, IMouseEvent& e, std::uint32_t a) override {
    mLog->push_back(mName + ".over" + At(e));
    return CDragDropTargetBase::DragOver(d, e, a);
  }
  void DragLeave() override {
    mLog->push_back(mName + ".leave");
    CDragDropTargetBase::DragLeave();
  }
  std::uint32_t Drop(System::IClipboard& d, IMouseEvent& e, std::uint32_t a) override {
    mLog->push_back(mName + ".drop" + At(e));
    return CDragDropTargetBase::Drop(d, e, a);
  }
  CReceiver receiver;

private:
  std::string mName;
  std::vector<std::string>* mLog;
};

class CSource : public CDragDropSourceBase {
public:
  explicit CSource(std::string text) : provider(std::move(text)) { AddDataProvider(&provider); }
  std::uint32_t BeginDrag(IMouseEvent& e) override {
    begun.push_back(At(e));
    return CDragDropSourceBase::BeginDrag(e);
  }
  void EndDrag(std::uint32_t operation) override {
    ended.push_back(operation);
    CDragDropSourceBase::EndDrag(operation);
  }
  CProvider provider;
  std::vector<std::string> begun;
  std::vector<std::uint32_t> ended;
};

// A root window at (0, 0) with an adapter at (10, 20) hosting a 120x80 root
// that has box A at (10, 10, 30x30) and box B at (60, 10, 30x30); the root
// itself is not mouse-sensitive, so only the boxes catch the mouse.
class LightWidgetAdapterTest : public ::testing::Test {
protected:
  void SetUp() override {
    top = scene.Create(editor, nullptr, Rect::ofSize(0, 0, 300, 200));
    ASSERT_NE(top, nullptr);
    auto* root = new CBox(0, 0, 120, 80, {255, 255, 255});
    root->SetMouseSensitive(false);
    a = new CBox(10, 10, 30, 30, {200, 0, 0});
    b = new CBox(60, 10, 30, 30, {0, 0, 200});
    root->AddChild(a, true);
    root->AddChild(b, true);
    a->SetMouseEventsTarget(&logA);
    b->SetMouseEventsTarget(&logB);
    adapter = std::make_unique<CLightWidgetAdapter>(root, true);
    adapter->SetPosition(Core::C2DPoint(10, 20));
    ASSERT_TRUE(adapter->CreateNativeWindow(&editor));
    host = FindWindow(adapter->GetHandle());
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override { CWin32DragDropHelper::SetDragLoop({}); }

  Testing::CWidgetScene scene;
  Testing::CRecordingWidget editor;
  Window* top = nullptr;
  // The boxes' event targets outlive the adapter: its window's end tells
  // them their modes are over.
  std::vector<std::string> log;
  CLog logA{"A", &log};
  CLog logB{"B", &log};
  std::unique_ptr<CLightWidgetAdapter> adapter;
  Window* host = nullptr;
  CBox* a = nullptr;
  CBox* b = nullptr;
};

TEST_F(LightWidgetAdapterTest, NativeClicksReachTheWidgetsInTheirOwnCoordinates) {
  host->send(msg::kLButtonDown, mk::kLButton, makeLParam(15, 12)); // on A
  host->send(msg::kLButtonUp, 0, makeLParam(65, 12));              // over B
  EXPECT_EQ(log, (std::vector<std::string>{"A.down@5,2", "A.up@55,2", "A.click@55,2"}));
  log.clear();
  host->send(msg::kLButtonDown, mk::kLButton, makeLParam(50, 12)); // between the boxes
  host->send(msg::kLButtonUp, 0, makeLParam(61, 11));
  EXPECT_EQ(log, (std::vector<std::string>{"B.up@1,1"})); // no click without the press
  log.clear();
  host->send(msg::kLButtonDblClk, mk::kLButton, makeLParam(89, 39)); // B's last pixel
  host->send(msg::kLButtonDblClk, mk::kLButton, makeLParam(90, 40)); // just outside B
  EXPECT_EQ(log, (std::vector<std::string>{"B.double@29,29"}));
}

TEST_F(LightWidgetAdapterTest, HitTestIsTransparentWhereNoSensitiveWidgetLies) {
  const Core::C2DPoint origin = adapter->GetScreenPosition();
  struct {
    int x, y;
    std::int64_t expected;
  } cases[] = {
      {10, 10, platform::gui::ht::kClient},      // A's top-left corner
      {39, 39, platform::gui::ht::kClient},      // A's last pixel
      {40, 10, platform::gui::ht::kTransparent}, // A's right edge
      {50, 50, platform::gui::ht::kTransparent}, // the insensitive root
  };
  for (const auto& c : cases)
    EXPECT_EQ(host->send(msg::kNcHitTest, 0, makeLParam(origin.GetX() + c.x, origin.GetY() + c.y)), c.expected)
        << c.x << "," << c.y;
  a->SetEnabled(false);
  EXPECT_EQ(host->send(msg::kNcHitTest, 0, makeLParam(origin.GetX() + 10, origin.GetY() + 10)),
            platform::gui::ht::kTransparent);
}

TEST_F(LightWidgetAdapterTest, SizeAndEnabledStateFollowTheRootBothWays) {
  CLightWidget* root = adapter->GetRootWidget();
  EXPECT_EQ(adapter->GetSize(), Core::C2DSize(120, 80));
  root->SetSize(Core::C2DSize(200, 90));
  EXPECT_EQ(adapter->GetSize(), Core::C2DSize(200, 90));
  EXPECT_EQ(host->bounds().width(), 200);
  adapter->SetSize(Core::C2DSize(150, 60));
  scene.Pump();
  EXPECT_EQ(root->GetSize(), Core::C2DSize(150, 60));
  root->SetEnabled(false);
  scene.Pump();
  EXPECT_FALSE(adapter->IsEnabled());
  adapter->SetEnabled(true);
  scene.Pump();
  EXPECT_TRUE(root->IsEnabled());
}

TEST_F(LightWidgetAdapterTest, PaintsTheTreeAndKeepsTheFocusedWidgetAcrossHostFocus) {
  scene.Pump();
  platform::gui::SharedImage screen = scene.backend_->readback(top->handle());
  EXPECT_EQ(screen.pixel(10 + 15, 20 + 15) & 0xFFFFFFu, 0xC80000u); // A
  EXPECT_EQ(screen.pixel(10 + 75, 20 + 15) & 0xFFFFFFu, 0x0000C8u); // B
  EXPECT_EQ(screen.pixel(10 + 50, 20 + 60) & 0xFFFFFFu, 0xFFFFFFu); // root
  EXPECT_EQ(adapter->GetBufferingMode(), CWidget::kBufferBitmap);

  adapter->GetInputManager().SetFocusedWidget(b);
  // The wheel (its point on the screen) turns the widget under the
  // pointer, not the focused one; away from every widget the focused one.
  const Core::C2DPoint origin = adapter->GetScreenPosition();
  host->send(msg::kMouseWheel, std::uint64_t(120) << 16, makeLParam(origin.GetX() + 15, origin.GetY() + 12)); // A
  host->send(msg::kMouseWheel, std::uint64_t(120) << 16, makeLParam(origin.GetX() + 50, origin.GetY() + 50));
  EXPECT_EQ(log, (std::vector<std::string>{"A.wheel", "B.wheel"}));
  host->send(msg::kKillFocus);
  EXPECT_EQ(adapter->GetInputManager().GetFocusedWidget(), nullptr);
  // Destroying the focused widget leaves nothing behind.
  adapter->GetInputManager().SetFocusedWidget(a);
  delete a;
  a = nullptr;
  EXPECT_EQ(adapter->GetInputManager().GetFocusedWidget(), nullptr);
}

// With a refresh time the tree's changes are paced by the window's own
// timer: a run of moves, each followed by a pass of the loop, ends with the
// last position on the screen.
TEST_F(LightWidgetAdapterTest, WithARefreshTimeTheLastOfARunOfChangesIsPainted) {
  scene.Pump();
  adapter->SetRefreshTime(50);
  EXPECT_EQ(adapter->GetRefreshTime(), 50);
  for (int y = 11; y <= 40; ++y) {
    a->SetPosition({10, y});
    scene.Pump();
  }
  // A's last bottom row (root y 69) and the row just above its last top.
  const auto at = [&](int x, int y) {
    scene.Pump();
    return scene.backend_->readback(top->handle()).pixel(x, y) & 0xFFFFFFu;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (at(10 + 25, 20 + 69) != 0xC80000u && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(at(10 + 25, 20 + 69), 0xC80000u);
  EXPECT_EQ(at(10 + 25, 20 + 39), 0xFFFFFFu);
  adapter->SetRefreshTime(0);
  a->SetPosition({10, 10});
  EXPECT_EQ(at(10 + 25, 20 + 10), 0xC80000u) << "without a refresh time at the next pass";
}

TEST_F(LightWidgetAdapterTest, DropFormatsAreCountedAndTheHostRegistersTheirUnion) {
  std::vector<std::string> drops;
  CLoggingTarget onA("tA", &drops, "lmx/text");
  CLoggingTarget onB("tB", &drops, "lmx/text");
  CLoggingTarget files("tF", &drops, "lmx/files");
  CWin32DragDropHelper& helper = adapter->GetDragDropHelper();
  EXPECT_EQ(helper.GetDropTargetCount(), 0u);
  a->AddDropTarget(&onA);
  b->AddDropTarget(&onB);
  b->AddDropTarget(&files);
  ASSERT_NE(adapter->GetInputManager().GetDropTarget(), nullptr);
  EXPECT_EQ(helper.GetDropTargetCount(), 1u);
  EXPECT_TRUE(helper.IsRegistered());
  CLightWidgetAdapterDropTarget* standIn = adapter->GetInputManager().GetDropTarget();
  EXPECT_EQ(Names(standIn->BuildSupportedTypesIterator()), (std::vector<std::string>{"lmx/files", "lmx/text"}));
  a->RemoveDropTarget(&onA); // B still takes the format
  EXPECT_EQ(Names(standIn->BuildSupportedTypesIterator()), (std::vector<std::string>{"lmx/files", "lmx/text"}));
  b->RemoveDropTarget(&files);
  EXPECT_EQ(Names(standIn->BuildSupportedTypesIterator()), (std::vector<std::string>{"lmx/text"}));
  // Moving B out of the tree takes its registration along.
  adapter->GetRootWidget()->RemoveChild(b);
  EXPECT_EQ(adapter->GetInputManager().GetDropTarget(), nullptr);
  EXPECT_EQ(helper.GetDropTargetCount(), 0u);
  EXPECT_FALSE(helper.IsRegistered());
  adapter->GetRootWidget()->AddChild(b, true);
  EXPECT_EQ(helper.GetDropTargetCount(), 1u);
  b->RemoveDropTarget(&onB);
  EXPECT_EQ(helper.GetDropTargetCount(), 0u);
}

TEST_F(LightWidgetAdapterTest, ADragMovingBetweenLightTargetsLeavesOneAndEntersTheOther) {
  Testing::CRecordingWidget other;
  ASSERT_NE(scene.Create(other, nullptr, Rect::ofSize(400, 0, 100, 100)), nullptr);
  CSource source("gain=3");
  other.AddDragSource(&source);
  std::vector<std::string> drops;
  CLoggingTarget onA("tA", &drops);
  CLoggingTarget onB("tB", &drops);
  a->AddDropTarget(&onA);
  b->AddDropTarget(&onB);
  const Core::C2DPoint o = adapter->GetScreenPosition();
  CWin32DragDropHelper::SetDragLoop([&](platform::gui::DragSession& session) {
    session.pointerMoved(o.GetX() + 15, o.GetY() + 15, platform::gui::mods::kLButton); // A
    session.pointerMoved(o.GetX() + 16, o.GetY() + 15, platform::gui::mods::kLButton); // A
    session.pointerMoved(o.GetX() + 70, o.GetY() + 12, platform::gui::mods::kLButton); // B
    session.released(o.GetX() + 71, o.GetY() + 12, 0);
    return true;
  });
  Window* w = FindWindow(other.GetHandle());
  w->send(msg::kLButtonDown, mk::kLButton, makeLParam(5, 5));
  w->send(msg::kMouseMove, mk::kLButton, makeLParam(9, 5));
  EXPECT_EQ(drops, (std::vector<std::string>{"tA.enter@5,5", "tA.over@6,5", "tA.leave", "tB.enter@10,2", "tB.over@11,2",
                                             "tB.drop@11,2"}));
  EXPECT_EQ(onB.receiver.got, (std::vector<std::string>{"gain=3"}));
  EXPECT_TRUE(onA.receiver.got.empty());
  EXPECT_EQ(source.ended, (std::vector<std::uint32_t>{kDragMove}));
}

TEST_F(LightWidgetAdapterTest, ADragStartsFromTheLightSourceUnderThePress) {
  Testing::CRecordingWidget other;
  ASSERT_NE(scene.Create(other, nullptr, Rect::ofSize(400, 0, 100, 100)), nullptr);
  std::vector<std::string> drops;
  CLoggingTarget target("t", &drops);
  other.AddDropTarget(&target);
  CSource fromB("from B");
  b->AddDragSource(&fromB);
  EXPECT_EQ(adapter->GetDragDropHelper().GetDragSourceCount(), 1u);
  int loops = 0;
  CWin32DragDropHelper::SetDragLoop([&](platform::gui::DragSession& session) {
    ++loops;
    session.pointerMoved(420, 20, platform::gui::mods::kLButton);
    session.released(420, 20, 0);
    return true;
  });
  host->send(msg::kLButtonDown, mk::kLButton, makeLParam(20, 12)); // on A: no source
  host->send(msg::kMouseMove, mk::kLButton, makeLParam(30, 12));
  host->send(msg::kLButtonUp, 0, makeLParam(30, 12));
  EXPECT_EQ(loops, 0);
  host->send(msg::kLButtonDown, mk::kLButton, makeLParam(62, 12)); // on B
  host->send(msg::kMouseMove, mk::kLButton, makeLParam(64, 12));   // 2 px
  EXPECT_EQ(loops, 0);
  host->send(msg::kMouseMove, mk::kLButton, makeLParam(65, 12)); // 3 px
  EXPECT_EQ(loops, 1);
  ASSERT_EQ(fromB.begun.size(), 1u);
  EXPECT_EQ(fromB.begun[0].substr(0, 1), "@");
  EXPECT_EQ(target.receiver.got, (std::vector<std::string>{"from B"}));
  EXPECT_EQ(fromB.ended, (std::vector<std::uint32_t>{kDragMove}));
  b->RemoveDragSource(&fromB);
  EXPECT_EQ(adapter->GetDragDropHelper().GetDragSourceCount(), 0u);
  EXPECT_EQ(adapter->GetInputManager().GetDragSource(), nullptr);
}

class CFocusLog : public IKeyboardTarget {
public:
  explicit CFocusLog(std::vector<std::string>* log) : mLog(log) {}
  void OnKeyDown(IKeyEvent&) override { mLog->push_back("key"); }
  void OnKeyUp(IKeyEvent&) override {}
  void OnHotKey(IHotKeyEvent&) override {}
  bool AcceptsKey(IKeyEvent&) override { return true; }
  void OnSetFocus(IEvent& e) override { mLog->push_back(e.GetNativeEvent() != nullptr ? "set(native)" : "set"); }
  void OnKillFocus(IEvent&) override { mLog->push_back("kill"); }

private:
  std::vector<std::string>* mLog;
};

TEST_F(LightWidgetAdapterTest, FocusingALightWidgetTakesTheWindowFocusAndLosingItGivesItUp) {
  CFocusLog keys(&log);
  b->SetKeyboardEventsTarget(&keys);
  EXPECT_FALSE(adapter->HasFocus());
  adapter->GetInputManager().SetFocusedWidget(b);
  scene.Pump();
  EXPECT_TRUE(adapter->HasFocus());
  EXPECT_EQ(log, (std::vector<std::string>{"set(native)"}));
  adapter->GetInputManager().SetFocusedWidget(b); // again: told again
  EXPECT_EQ(log, (std::vector<std::string>{"set(native)", "set"}));
  host->send(msg::kKeyDown, 'A', 0);
  EXPECT_EQ(log.back(), "key");
  log.clear();
  adapter->GetInputManager().SetFocusedWidget(nullptr);
  scene.Pump();
  EXPECT_FALSE(adapter->HasFocus());
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
  b->SetKeyboardEventsTarget(nullptr);
}

// A native widget made inside a light widget sits at that widget's place in
// the host's window.
class CNativeChild : public CWidget {
public:
  ~CNativeChild() override {
    if (Window* window = GetLiveWindow())
      window->destroy();
  }
  bool CreateNativeWindow(IWidget* parent) override {
    auto* base = dynamic_cast<CWidgetBase*>(parent);
    return CreateChildWindow(base != nullptr ? base->GetLiveWindow() : nullptr, false, false);
  }
};

TEST_F(LightWidgetAdapterTest, NativeWidgetsInsideALightWidgetArePlacedFromIt) {
  CNativeChild native;
  native.SetPosition(Core::C2DPoint(3, 4));
  native.SetSize(Core::C2DSize(10, 10));
  ASSERT_TRUE(native.CreateInParentObject(b));
  Window* window = FindWindow(native.GetHandle());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parent(), host);
  EXPECT_EQ(window->bounds().left, 60 + 3);
  EXPECT_EQ(window->bounds().top, 10 + 4);
  EXPECT_EQ(native.GetPosition(), Core::C2DPoint(3, 4));
  native.SetPosition(Core::C2DPoint(5, 5));
  EXPECT_EQ(window->bounds().left, 60 + 5);
}

// Trees change under a drag: a target's widget destroyed in its own
// handler, then the whole host destroyed while the drag is over it.
TEST_F(LightWidgetAdapterTest, WidgetsAndTheHostDestroyedDuringADragLeaveNothingBehind) {
  Testing::CRecordingWidget other;
  ASSERT_NE(scene.Create(other, nullptr, Rect::ofSize(400, 0, 100, 100)), nullptr);
  CSource source("gain=3");
  other.AddDragSource(&source);
  std::vector<std::string> drops;
  CLoggingTarget onA("tA", &drops);
  CLoggingTarget onB("tB", &drops);
  a->AddDropTarget(&onA);
  b->AddDropTarget(&onB);
  const Core::C2DPoint o = adapter->GetScreenPosition();
  CWin32DragDropHelper::SetDragLoop([&](platform::gui::DragSession& session) {
    session.pointerMoved(o.GetX() + 15, o.GetY() + 15, platform::gui::mods::kLButton); // A
    delete a;                                                                          // as its handler would
    a = nullptr;
    session.pointerMoved(o.GetX() + 16, o.GetY() + 15, platform::gui::mods::kLButton); // where A was
    session.pointerMoved(o.GetX() + 70, o.GetY() + 12, platform::gui::mods::kLButton); // B
    adapter.reset();
    session.pointerMoved(o.GetX() + 71, o.GetY() + 12, platform::gui::mods::kLButton);
    session.released(o.GetX() + 71, o.GetY() + 12, 0);
    return true;
  });
  Window* w = FindWindow(other.GetHandle());
  w->send(msg::kLButtonDown, mk::kLButton, makeLParam(5, 5));
  w->send(msg::kMouseMove, mk::kLButton, makeLParam(9, 5));
  EXPECT_EQ(drops, (std::vector<std::string>{"tA.enter@5,5", "tB.enter@10,2", "tB.leave"}));
  EXPECT_TRUE(onB.receiver.got.empty());
  EXPECT_EQ(source.ended, (std::vector<std::uint32_t>{kDragNone}));
}

class CFixedCursor : public ICursor {
public:
  explicit CFixedCursor(HCURSOR handle) : mHandle(handle) {}
  HCURSOR GetHandle() override { return mHandle; }
  HCURSOR GetHandle() const override { return mHandle; }
  ICursor* Clone() override { return new CFixedCursor(mHandle); }
  ICursor* Clone() const override { return new CFixedCursor(mHandle); }

private:
  HCURSOR mHandle;
};

TEST_F(LightWidgetAdapterTest, TheCursorFollowsTheLightWidgetUnderThePointer) {
  const NativeCursor hand{int(platform::gui::CursorKind::Hand), {}};
  const NativeCursor cross{int(platform::gui::CursorKind::Cross), {}};
  CFixedCursor handCursor(&hand), crossCursor(&cross);
  b->SetCursor(&handCursor);
  editor.SetCursor(&crossCursor);
  struct {
    const char* name;
    int x, y; // in the adapter
    int shown;
  } cases[] = {
      {"over B: its cursor", 70, 15, int(platform::gui::CursorKind::Hand)},
      {"over A without one: the parent window's", 20, 15, int(platform::gui::CursorKind::Cross)},
      {"over B again", 61, 11, int(platform::gui::CursorKind::Hand)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cursor is asked for before the move is handled (as on Win32):
    // the widget the pointer entered shows its cursor from the next move on.
    for (int step = 0; step < 2; ++step) {
      platform::gui::InputEvent move;
      move.kind = platform::gui::InputKind::PointerMove;
      move.x = 10 + c.x + step;
      move.y = 20 + c.y;
      ASSERT_TRUE(scene.backend_->inject(top->handle(), move, 1000));
      scene.Pump();
    }
    EXPECT_EQ(scene.backend_->rootCursor(top->handle()), std::optional<int>(c.shown));
  }
  adapter->SetCursor(&crossCursor); // the root's
  ASSERT_NE(adapter->GetRootWidget()->GetCursor(), nullptr);
  EXPECT_EQ(adapter->GetRootWidget()->GetCursor()->GetHandle(), &cross);
}

TEST_F(LightWidgetAdapterTest, WithoutItsOwnFlagTheHostIsSensitiveWhereTheTreeIs) {
  adapter->CWidget::SetMouseSensitive(false); // the window's flag alone
  struct {
    const char* name;
    bool aShown, aEnabled, bShown, bSensitive, expected;
  } cases[] = {
      {"a sensitive box", true, true, true, true, true},
      {"only a disabled and an insensitive box", true, false, true, false, false},
      {"only a hidden box", false, true, true, false, false},
      {"B alone", false, true, true, true, true},
  };
  for (const auto& c : cases) {
    a->SetVisible(c.aShown);
    a->SetEnabled(c.aEnabled);
    b->SetVisible(c.bShown);
    b->SetMouseSensitive(c.bSensitive);
    EXPECT_EQ(adapter->IsMouseSensitive(), c.expected) << c.name;
  }
  adapter->SetMouseSensitive(true); // the root's flag too
  EXPECT_TRUE(adapter->GetRootWidget()->IsMouseSensitive());
  EXPECT_TRUE(adapter->IsMouseSensitive());
}

} // namespace
