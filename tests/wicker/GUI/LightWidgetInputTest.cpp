// Mouse routing of a light-widget tree: presses, releases and clicks, double
// clicks, enter/leave/move sequences, captors, drags and the wheel.
#include "Wicker/GUI/CLightWidgetInputManager.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Wicker;
using GUI::CLightWidget;
using GUI::IMouseEvent;
using GUI::IMouseWheelEvent;

class CEvent : public IMouseEvent, public GUI::IPositionEvent, public IMouseWheelEvent {
public:
  CEvent(int x, int y, bool held = false) : mPoint(x, y), mHeld(held) {}
  GUI::INativeEvent* GetNativeEvent() override { return nullptr; }
  bool IsKeyDown(int) const override { return false; }
  bool IsButtonDown(int) const override { return mHeld; }
  bool IsAnyButtonDown() const override { return mHeld; }
  Core::C2DPoint GetPosition() const override { return mPoint; }
  int GetWheelSteps() const override { return 1; }

private:
  Core::C2DPoint mPoint;
  bool mHeld;
};

// Logs "<name>.<operation>@x,y" with the position the widget saw.
class CLog : public GUI::IMouseTarget {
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
  void Add(const char* what, IMouseEvent& e) {
    auto* p = dynamic_cast<GUI::IPositionEvent*>(&e);
    std::string at = p != nullptr
                         ? "@" + std::to_string(p->GetPosition().GetX()) + "," + std::to_string(p->GetPosition().GetY())
                         : "";
    mLog->push_back(mName + "." + what + at);
  }
  std::string mName;
  std::vector<std::string>* mLog;
};

class CBox : public CLightWidget {
public:
  CBox(int x, int y, int w, int h) : mDrawer({0, 0, 0}, true) {
    mDrawer.SetSize(Core::C2DSize(w, h));
    SetPosition({x, y});
    ConnectGraphics();
  }
  ~CBox() override { DisconnectGraphics(); }
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }

private:
  Graphics::CColorDrawer mDrawer;
};

// A ground that no pointer hits, with A at (10, 10) and B at (50, 10), 20 x 20.
struct CScene {
  CScene() : root(0, 0, 100, 50), manager(&root), logA("A", &log), logB("B", &log) {
    root.SetMouseSensitive(false);
    a = new CBox(10, 10, 20, 20);
    b = new CBox(50, 10, 20, 20);
    a->SetMouseEventsTarget(&logA);
    b->SetMouseEventsTarget(&logB);
    root.AddChild(a, true);
    root.AddChild(b, true);
    root.AttachToHost(nullptr, &manager);
  }
  ~CScene() { root.AttachToHost(nullptr, nullptr); }
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  CBox root;
  GUI::CLightWidgetInputManager manager;
  std::vector<std::string> log;
  CLog logA, logB;
  CBox* a;
  CBox* b;
};

using Strings = std::vector<std::string>;

TEST(LightWidgetInputTest, PressOnAReleaseOverBGivesAllToA) {
  CScene s;
  CEvent down(15, 15, true), up(55, 15);
  s.manager.OnLeftButtonDown(down);
  s.manager.OnLeftButtonUp(up);
  EXPECT_EQ(s.Take(), (Strings{"A.down@5,5", "A.up@45,5", "A.click@45,5"}));
  EXPECT_EQ(s.manager.GetCapturedWidget(), nullptr);
  EXPECT_TRUE(s.a->HasFocus()) << "a press focuses";
}

TEST(LightWidgetInputTest, DoubleClicksLeftUnderThePointerRightToTheCaptor) {
  CScene s;
  CEvent onA(15, 15, true), onB(55, 15, true);
  s.manager.OnLeftButtonDown(onA);
  s.Take();
  s.manager.OnLeftButtonDoubleClick(onB);
  s.manager.OnRightButtonDoubleClick(onB);
  EXPECT_EQ(s.Take(), (Strings{"B.double@5,5", "A.rdouble@45,5"}));
}

TEST(LightWidgetInputTest, WheelGoesToTheWidgetUnderThePointerElseTheFocusedOne) {
  CScene s;
  CEvent overB(55, 15), overGround(40, 40);
  s.manager.OnMouseWheel(overGround);
  EXPECT_TRUE(s.Take().empty());
  s.manager.OnMouseWheel(overB);
  EXPECT_EQ(s.Take(), (Strings{"B.wheel"})) << "without any focus";
  s.a->SetFocus(true);
  s.manager.OnMouseWheel(overB);
  EXPECT_EQ(s.Take(), (Strings{"B.wheel"})) << "with the focus on A";
  s.manager.OnMouseWheel(overGround);
  EXPECT_EQ(s.Take(), (Strings{"A.wheel"}));
}

TEST(LightWidgetInputTest, MovingFromAToBLeavesThenEnters) {
  CScene s;
  CEvent m1(15, 15), m2(16, 15), m3(55, 15), m4(90, 40);
  s.manager.OnMouseMove(m1);
  s.manager.OnMouseMove(m2);
  s.manager.OnMouseMove(m3);
  s.manager.OnMouseMove(m4);
  EXPECT_EQ(s.Take(), (Strings{"A.enter@5,5", "A.move@6,5", "A.leave@45,5", "B.enter@5,5", "B.leave@40,30"}));
  EXPECT_EQ(s.b->GetState().GetValue(), CLightWidget::kNormal);
}

TEST(LightWidgetInputTest, AutoFocusTakesTheFocusAsThePointerMovesOverTheWidget) {
  CScene s;
  s.a->SetAutoFocus(true);
  CEvent overA(15, 15), onA(16, 15), overB(55, 15), onB(56, 15);
  s.manager.OnMouseMove(overA);
  s.manager.OnMouseMove(onA);
  EXPECT_TRUE(s.a->HasFocus());
  // Without the flag a move leaves the focus where it is.
  s.manager.OnMouseMove(overB);
  s.manager.OnMouseMove(onB);
  EXPECT_TRUE(s.a->HasFocus());
  EXPECT_FALSE(s.b->HasFocus());
}

TEST(LightWidgetInputTest, CaptorLeftAndEnteredAgainAndDragsAfterMoves) {
  CScene s;
  CEvent enter(15, 15), down(15, 15, true), out(40, 40, true), back(20, 20, true);
  s.manager.OnMouseMove(enter);
  s.manager.OnLeftButtonDown(down);
  s.Take();
  s.manager.OnMouseMove(out);
  s.manager.OnMouseMove(out);
  s.manager.OnMouseMove(back);
  EXPECT_EQ(s.Take(), (Strings{"A.leave@30,30", "A.move@30,30", "A.move@30,30", "A.enter@10,10"}));
  s.manager.OnMouseMove(back);
  EXPECT_TRUE(s.manager.OnMouseDrag(back));
  EXPECT_EQ(s.Take(), (Strings{"A.move@10,10", "A.drag@10,10"}));
}

TEST(LightWidgetInputTest, WidgetDestroyedInItsHandlerIsForgotten) {
  CScene s;
  struct CSelfDestroy : GUI::IMouseTarget {
    CBox** victim;
    void OnLeftButtonDown(IMouseEvent&) override {}
    void OnLeftButtonUp(IMouseEvent&) override {
      delete *victim;
      *victim = nullptr;
    }
    void OnLeftClick(IMouseEvent&) override { ADD_FAILURE() << "click after destruction"; }
    void OnLeftButtonDoubleClick(IMouseEvent&) override {}
    void OnRightButtonDown(IMouseEvent&) override {}
    void OnRightButtonUp(IMouseEvent&) override {}
    void OnRightClick(IMouseEvent&) override {}
    void OnRightButtonDoubleClick(IMouseEvent&) override {}
    void OnMouseEnter(IMouseEvent&) override {}
    void OnMouseMove(IMouseEvent&) override {}
    void OnMouseHover(IMouseEvent&) override {}
    void OnMouseLeave(IMouseEvent&) override {}
    bool OnMouseDrag(IMouseEvent&) override { return false; }
    void OnMouseWheel(IMouseWheelEvent&) override {}
  } self;
  self.victim = &s.a;
  s.a->SetMouseEventsTarget(&self);
  CEvent down(15, 15, true), up(15, 15);
  s.manager.OnMouseMove(up);
  s.manager.OnLeftButtonDown(down);
  s.manager.OnLeftButtonUp(up);
  EXPECT_EQ(s.a, nullptr);
  EXPECT_EQ(s.manager.GetCapturedWidget(), nullptr);
  EXPECT_EQ(s.manager.GetMouseOverWidget(), nullptr);
  EXPECT_EQ(s.manager.GetFocusedWidget(), nullptr);
  EXPECT_EQ(s.root.GetChildCount(), 1u);
}

} // namespace

namespace {

class CFocusLog : public GUI::IKeyboardTarget {
public:
  CFocusLog(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
  void OnKeyDown(GUI::IKeyEvent&) override { mLog->push_back(mName + ".key"); }
  void OnKeyUp(GUI::IKeyEvent&) override {}
  void OnHotKey(GUI::IHotKeyEvent&) override {}
  bool AcceptsKey(GUI::IKeyEvent&) override { return true; }
  void OnSetFocus(GUI::IEvent&) override { mLog->push_back(mName + ".setfocus"); }
  void OnKillFocus(GUI::IEvent&) override { mLog->push_back(mName + ".killfocus"); }

private:
  std::string mName;
  std::vector<std::string>* mLog;
};

TEST(LightWidgetInputTest, FocusIsToldAgainAndMovesWithKillThenSet) {
  CScene s;
  CFocusLog fa("A", &s.log), fb("B", &s.log);
  s.a->SetKeyboardEventsTarget(&fa);
  s.b->SetKeyboardEventsTarget(&fb);
  s.manager.SetFocusedWidget(s.a);
  s.manager.SetFocusedWidget(s.a);
  s.manager.SetFocusedWidget(s.b);
  EXPECT_EQ(s.Take(), (Strings{"A.setfocus", "A.setfocus", "A.killfocus", "B.setfocus"}));
  EXPECT_EQ(s.b->GetState().GetValue(), CLightWidget::kFocused);
  EXPECT_EQ(s.a->GetState().GetValue(), CLightWidget::kNormal);
  struct : GUI::IEvent {
    GUI::INativeEvent* GetNativeEvent() override { return nullptr; }
  } lost;
  s.manager.OnKillFocus(lost);
  EXPECT_EQ(s.manager.GetFocusedWidget(), nullptr);
  EXPECT_EQ(s.Take(), (Strings{"B.killfocus"}));
}

} // namespace
