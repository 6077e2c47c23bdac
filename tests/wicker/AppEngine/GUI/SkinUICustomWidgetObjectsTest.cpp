// Custom widget types whose widgets are objects of the application, on the
// memory back end: the pre-parse declares the ids an object asks for, the
// link connects it with its host named "wickerUI.current_widget" for the
// call only, its preferred size places it, its graphics draw, size and hit
// through the wrapper, and unloading the model disconnects it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../GUI/SkinWidgets/SkinWidgetsTestSupport.h"
#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CCustomWidgetWrapper.h"
#include "Wicker/AppEngine/ICustomWidget.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Layout/CBaseGroupLayoutCell.h"

namespace Wicker::AppEngine::Testing {
namespace {

/// What the objects of one factory saw.
struct SSeen {
  // Counts constructions. A CreateWidget that refuses returns before it constructs, so it leaves
  // this at its old value.
  int made = 0;
  int connects = 0;
  int disconnects = 0;
  // The three vectors below grow by one entry per Connect, so index 0 is the pre-parse's call and
  // index 1 the link's when a skin is loaded.
  std::vector<bool> hostDuringConnect;   // "wickerUI.current_widget" found, per Connect
  std::vector<bool> logDuringConnect;    // a message log set, per Connect
  std::vector<bool> notifierIsTheWidget; // GetWidget is the wrapper, per Connect
  std::set<std::string> found;           // ids found during the link's Connect
  // One (width, height) pair per resize: SetWidth opens the pair and SetHeight completes it.
  std::vector<std::pair<int, int>> sides;
};

/// An object from the attributes "wants" (ids, ";"-separated), "pw" and
/// "ph" (its preferred size; "none": no graphics) and "mouse".
class CFakeWidget : public ICustomWidget, public ICustomWidgetGraphics {
public:
  // Every attribute may be absent: then the object wants no ids, prefers 10 by 10, has graphics
  // and offers no mouse target.
  CFakeWidget(SSeen& seen, const Containers::IConstNamedAttributes& attributes) : mSeen(seen) {
    ++seen.made;
    const char* wants = attributes.GetValue("wants");
    std::string all = wants != nullptr ? wants : "";
    // For "gain;level" the first round takes 0 to 4 and restarts at 5, the second takes 5 to 10
    // and restarts at 11, which ends the loop. The min matters for the last id: find returns npos
    // there, and npos + 1 would wrap to 0 and start over without end. A doubled separator yields
    // an empty id, a trailing one yields nothing.
    for (std::size_t start = 0; start < all.size();) {
      const std::size_t end = std::min(all.find(';', start), all.size());
      mWants.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    const char* pw = attributes.GetValue("pw");
    // Settled before the width is parsed, because std::stoi throws on "none".
    mHasGraphics = pw == nullptr || std::string(pw) != "none";
    mWidth = pw != nullptr && mHasGraphics ? std::stoi(pw) : 10;
    mHeight = attributes.GetValue("ph") != nullptr ? std::stoi(attributes.GetValue("ph")) : 10;
    // Presence alone counts; the attribute's value is not looked at.
    mMouse = attributes.GetValue("mouse") != nullptr;
  }
  // Hands back the log that was set before, so a caller can restore it.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = mLog;
    mLog = log;
    return previous;
  }
  // Records what the connection offers at this moment and answers true even when a wanted id is
  // not found, so a missing id never fails a load through this object.
  bool Connect(IAppGuiConnect& connection) override {
    ++mSeen.connects;
    mSeen.hostDuringConnect.push_back(connection.FindObject("wickerUI.current_widget") != nullptr);
    mSeen.logDuringConnect.push_back(mLog != nullptr);
    mSeen.notifierIsTheWidget.push_back(dynamic_cast<CCustomWidgetWrapper*>(connection.GetWidget()) != nullptr);
    // The lookup itself is what makes an id known to the pre-parse; only ids that resolve to an
    // object end up in the found set.
    for (const std::string& id : mWants)
      if (connection.FindObject(id.c_str()) != nullptr)
        mSeen.found.insert(id);
    return true;
  }
  void Disconnect() override { ++mSeen.disconnects; }
  // The object is its own graphics, so the pointer is valid exactly as long as the object. Null is
  // the answer for "pw" of "none".
  ICustomWidgetGraphics* GetGraphics() override { return mHasGraphics ? this : nullptr; }
  // Decided at each call from a public flag, which lets a test give or take away the target while
  // the wrapper is in use.
  ICustomWidgetMouseTarget* GetMouseTarget() override { return mMouse ? &mouse : nullptr; }
  ICustomWidgetKeyboardTarget* GetKeyboardTarget() override { return mKeyboard ? &keys : nullptr; }

  int GetWidth() override { return mWidth; }
  int GetHeight() override { return mHeight; }
  // The -100 holds the place of the height until SetHeight overwrites it; a pair that still shows
  // it means the height was never passed on.
  void SetWidth(int width) override { mSeen.sides.emplace_back(width, -100); }
  // Relies on SetWidth having been called first: back() on an empty vector is undefined.
  void SetHeight(int height) override { mSeen.sides.back().second = height; }
  /// Its left 4 pixels, opaque green.
  void Draw(Graphics::IDrawSurface& surface) override {
    surface.GetSource()->SetRGB(0, 1, 0);
    // Clears the path first, so that FillPath fills this rectangle and nothing left over from
    // earlier drawing.
    surface.GetPath()->Clear();
    surface.GetPath()->Rectangle(0, 0, 4, 100);
    surface.FillPath();
  }
  bool IsTransparent() override { return false; }
  // Agrees with the drawn strip: x = 3 hits, x = 4 misses. The height plays no part.
  bool HitTest(int x, int) override { return x < 4; }

  /// Counts left presses and drags; answers "handled" as told.
  struct SMouse : ICustomWidgetMouseTarget {
    // Counted before the answer, so a press the object leaves unhandled is counted too.
    bool OnLeftButtonDown(GUI::IMouseEvent&) override {
      ++presses;
      return handles;
    }
    bool OnLeftButtonUp(GUI::IMouseEvent&) override { return handles; }
    bool OnLeftClick(GUI::IMouseEvent&) override { return handles; }
    bool OnLeftButtonDoubleClick(GUI::IMouseEvent&) override { return handles; }
    bool OnRightButtonDown(GUI::IMouseEvent&) override { return handles; }
    bool OnRightButtonUp(GUI::IMouseEvent&) override { return handles; }
    bool OnRightClick(GUI::IMouseEvent&) override { return handles; }
    bool OnRightButtonDoubleClick(GUI::IMouseEvent&) override { return handles; }
    bool OnMouseEnter(GUI::IMouseEvent&) override { return handles; }
    bool OnMouseMove(GUI::IMouseEvent&) override { return handles; }
    bool OnMouseHover(GUI::IMouseEvent&) override { return handles; }
    bool OnMouseLeave(GUI::IMouseEvent&) override { return handles; }
    bool OnMouseDrag(GUI::IMouseEvent&) override {
      ++drags;
      return handles;
    }
    bool OnMouseWheel(GUI::IMouseWheelEvent&) override { return handles; }
    int presses = 0;
    int drags = 0;
    bool handles = true;
  } mouse;
  /// Records the calls it gets; accepts and handles as told.
  struct SKeys : ICustomWidgetKeyboardTarget {
    // Not recorded in the calls, which hold only key and focus events.
    bool AcceptsKey(GUI::IKeyEvent&) override { return accepts; }
    bool OnKeyDown(GUI::IKeyEvent&) override {
      calls.push_back("down");
      return handles;
    }
    bool OnKeyUp(GUI::IKeyEvent&) override {
      calls.push_back("up");
      return handles;
    }
    // Focus calls return nothing, so the object has no way to say that it handled them; the tests
    // expect the default target to get them as well.
    void OnSetFocus(GUI::IEvent&) override { calls.push_back("focus"); }
    void OnKillFocus(GUI::IEvent&) override { calls.push_back("blur"); }
    std::vector<std::string> calls;
    bool accepts = true;
    bool handles = true;
  } keys;
  // No attribute sets this one; a test switches it on directly.
  bool mKeyboard = false;
  bool mMouse = false;

  // Changes only what GetWidth and GetHeight answer. The wrapper takes it over when its
  // SizeChanged is called.
  void SetPreferred(int width, int height) {
    mWidth = width;
    mHeight = height;
  }

private:
  // Shared by reference, so one record covers all objects of a factory, including the pre-parse's
  // throw-away that a test never gets hold of.
  SSeen& mSeen;
  std::vector<std::string> mWants;
  Core::IMessageLog* mLog = nullptr;
  bool mHasGraphics = true;
  int mWidth = 10;
  int mHeight = 10;
};

class CFakeFactory : public ICustomWidgetObjectFactory {
public:
  explicit CFakeFactory(SSeen& seen) : mSeen(seen) {}
  ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes& attributes) override {
    // Refuses on the attribute's presence, with null as the answer that stands for "no object".
    if (attributes.GetValue("refuse") != nullptr)
      return nullptr;
    return new CFakeWidget(mSeen, attributes);
  }

private:
  SSeen& mSeen;
};

struct SObjectsFixture : SSkinFixture {
  SSeen seen;
  // Registered in the constructor, so the element name is known before the first Load.
  SObjectsFixture() { Handler().RegisterCustomWidgetType("GAUGE", new CFakeFactory(seen), true); }
  bool Load(const std::string& body) {
    return factory->ParseSkinFile(Write("skin.xml", "<SKIN>" + body + "</SKIN>").c_str(), nullptr);
  }
  // Null both for an unknown id and for a light widget that is not a wrapper.
  CCustomWidgetWrapper* Wrapper(const char* id) {
    auto found = ui.lightWidgets.find(id);
    return found != ui.lightWidgets.end() ? dynamic_cast<CCustomWidgetWrapper*>(found->second) : nullptr;
  }
};

TEST(SkinUICustomWidgetObjects, ThePreParseDeclaresTheIdsAndTheLinkNamesTheHostDuringConnectOnly) {
  SObjectsFixture f;
  // The model has "gain" but no "level", so the one wanted id can be found and the other can only
  // be declared.
  ASSERT_TRUE(f.Load("<MODEL><PARAM id='gain'/></MODEL><GAUGE id='g' wants='gain;level'/>")) << f.log.Lines(0);
  // One throw-away object for the pre-parse, one for the widget.
  EXPECT_EQ(f.seen.made, 2);
  ASSERT_EQ(f.seen.connects, 2);
  // Only the throw-away has been disconnected so far; the widget's object stays connected while
  // the model is loaded.
  EXPECT_EQ(f.seen.disconnects, 1);
  const std::string required = f.RequiredIds();
  // The newline is part of the match, so a longer id that merely begins with "gain" would not
  // pass.
  EXPECT_NE(required.find("gain\n"), std::string::npos) << required;
  EXPECT_NE(required.find("level\n"), std::string::npos) << required;
  // The pre-parse: no log, no host; the link: the factory's log and the
  // host, which is gone again once the call returned.
  EXPECT_EQ(f.seen.logDuringConnect, (std::vector<bool>{false, true}));
  EXPECT_EQ(f.seen.hostDuringConnect, (std::vector<bool>{false, true}));
  // In both passes the connection's widget is a wrapper, so the throw-away object is wrapped as
  // well.
  EXPECT_EQ(f.seen.notifierIsTheWidget, (std::vector<bool>{true, true}));
  EXPECT_EQ(f.ui.model.GetObjects().FindObject("wickerUI.current_widget"), nullptr);
  // Asking for "level" made it a required id but did not create an object under that name.
  EXPECT_EQ(f.seen.found, (std::set<std::string>{"gain"}));
  ASSERT_NE(f.Wrapper("g"), nullptr);
  // Unloading the model disconnects the object.
  f.ui.model.Clear();
  EXPECT_EQ(f.seen.disconnects, 2);
}

TEST(SkinUICustomWidgetObjects, APreferredSizePlacesTheWidgetWhereTheElementGivesNone) {
  const struct {
    const char* element;
    // Each side is settled by itself: width='50' against a preferred 120 by 40 gives 50 by 40. A
    // side of 0 is an automatic one.
    Core::C2DSize preset;
  } cases[] = {
      {"<GAUGE id='g' pw='120' ph='40'/>", {120, 40}},
      // No preferred height: automatic height, the width applied.
      {"<GAUGE id='g' pw='120' ph='-1'/>", {120, 0}},
      {"<GAUGE id='g' pw='120' ph='40' width='50'/>", {50, 40}},
      {"<GAUGE id='g' pw='none'/>", {0, 0}},
  };
  for (const auto& c : cases) {
    // A new fixture per case, since all of them use the id "g".
    SObjectsFixture f;
    ASSERT_TRUE(f.Load(c.element)) << c.element << f.log.Lines(0);
    auto* cell = dynamic_cast<Layout::CBaseGroupLayoutCell*>(f.ui.Cell("g"));
    ASSERT_NE(cell, nullptr) << c.element;
    EXPECT_EQ(cell->GetPresetSize(), c.preset) << c.element;
  }
}

TEST(SkinUICustomWidgetObjects, AFactoryWithoutObjectFailsBothPasses) {
  SObjectsFixture f;
  // Compared again after the failed load: an element that fails must leave nothing behind on the
  // handler's stacks.
  const CSkinUIElementsHandler::TDepths before = f.Handler().GetStackDepths();
  EXPECT_FALSE(f.Load("<GAUGE id='g' refuse='1'/>"));
  EXPECT_EQ(f.seen.made, 0);
  EXPECT_EQ(f.Handler().GetStackDepths(), before);
}

TEST(SkinUICustomWidgetObjects, TheWrapperSizesDrawsAndHitsThroughTheObject) {
  // Declared before the wrapper and so destroyed after it, because the object behind the wrapper
  // writes here.
  SSeen seen;
  // The raw pointer is kept to steer the object after the wrapper has taken it. Without attributes
  // it prefers 10 by 10.
  auto* object = new CFakeWidget(seen, Containers::CNamedAttributes());
  CCustomWidgetWrapper wrapper(object);
  Graphics::C2DGraphicsBase& graphics = *wrapper.GetGraphics();
  // Sides not positive reach the object, and are stored, as 0.
  graphics.SetSize(Core::C2DSize(-5, 40));
  // One SetSize must give one pair; the check also guards the index below.
  ASSERT_EQ(seen.sides.size(), 1u);
  EXPECT_EQ(seen.sides[0], std::make_pair(0, 40));
  EXPECT_EQ(graphics.GetSize(), Core::C2DSize(0, 40));
  // A new preferred width, none for the height: the height stays.
  object->SetPreferred(120, -1);
  // SetPreferred alone tells the wrapper nothing. This call asks the object again: 120 replaces
  // the stored 0, while -1 leaves the 40 as it was.
  wrapper.SizeChanged();
  EXPECT_EQ(graphics.GetSize(), Core::C2DSize(120, 40));
  EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(3, 5)));
  EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(4, 5)));
  EXPECT_FALSE(graphics.IsTransparent());
  // Smaller than both the graphics' 120 by 40 and the 100 high rectangle, so only the part that
  // fits can show.
  Graphics::CDIBBitmap bitmap(Core::C2DSize(8, 2), 32);
  bitmap.Clear();
  {
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    graphics.Draw(*surface);
  }
  const std::uint8_t* pixels = bitmap.GetData();
  // Four bytes per pixel with alpha at offset 3: x = 3 reads byte 15, the last opaque one, and x =
  // 4 reads byte 19, still clear.
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(pixels[x * 4 + 3], x < 4 ? 255 : 0) << x;
  wrapper.Disconnect();
  EXPECT_EQ(seen.disconnects, 1);
}

/// The light widget's own targets: count what reaches them.
struct SOwnMouse : GUI::IMouseTarget {
  void OnLeftButtonDown(GUI::IMouseEvent&) override { ++presses; }
  void OnLeftButtonUp(GUI::IMouseEvent&) override {}
  void OnLeftClick(GUI::IMouseEvent&) override {}
  void OnLeftButtonDoubleClick(GUI::IMouseEvent&) override {}
  void OnRightButtonDown(GUI::IMouseEvent&) override {}
  void OnRightButtonUp(GUI::IMouseEvent&) override {}
  void OnRightClick(GUI::IMouseEvent&) override {}
  void OnRightButtonDoubleClick(GUI::IMouseEvent&) override {}
  void OnMouseEnter(GUI::IMouseEvent&) override {}
  void OnMouseMove(GUI::IMouseEvent&) override {}
  void OnMouseHover(GUI::IMouseEvent&) override {}
  void OnMouseLeave(GUI::IMouseEvent&) override {}
  // The one mouse call here with an answer, which a test sets to tell the default's word from the
  // object's.
  bool OnMouseDrag(GUI::IMouseEvent&) override { return drags; }
  void OnMouseWheel(GUI::IMouseWheelEvent&) override { ++wheels; }
  int presses = 0;
  int wheels = 0;
  bool drags = true;
};
// The "own" prefix keeps these entries apart from the ones the object's key target records.
struct SOwnKeys : GUI::IKeyboardTarget {
  void OnKeyDown(GUI::IKeyEvent&) override { calls.push_back("own down"); }
  void OnKeyUp(GUI::IKeyEvent&) override { calls.push_back("own up"); }
  void OnHotKey(GUI::IHotKeyEvent&) override { calls.push_back("own hot"); }
  // Takes every key, so a refusal seen through the wrapper can only come from the object.
  bool AcceptsKey(GUI::IKeyEvent&) override { return true; }
  void OnSetFocus(GUI::IEvent&) override { calls.push_back("own focus"); }
  void OnKillFocus(GUI::IEvent&) override { calls.push_back("own blur"); }
  std::vector<std::string> calls;
};

TEST(SkinUICustomWidgetObjects, TheObjectsTargetsTakeTheEventsWhileItHasThem) {
  SSeen seen;
  auto* object = new CFakeWidget(seen, Containers::CNamedAttributes());
  CCustomWidgetWrapper wrapper(object);
  SOwnMouse own;
  wrapper.SetMouseEventsTarget(&own);
  // Without targets of its own the light widget's go on.
  EXPECT_EQ(wrapper.GetMouseEventsTarget(), &own);
  EXPECT_EQ(wrapper.GetKeyboardEventsTarget(), nullptr);
  // Flipped after the wrapper was made and its targets were asked for, so a target cached earlier
  // would show up as a failure.
  object->mMouse = true;
  Wicker::Testing::CInput event(2, 2);
  wrapper.GetMouseEventsTarget()->OnLeftButtonDown(event);
  EXPECT_EQ(object->mouse.presses, 1);
  EXPECT_EQ(own.presses, 0); // handled: the press stops there
  // Asked afresh: dropping the target gives the events back.
  object->mMouse = false;
  EXPECT_EQ(wrapper.GetMouseEventsTarget(), &own);
}

TEST(SkinUICustomWidgetObjects, WhatTheObjectLeavesGoesToTheLightWidgetsOwnTargets) {
  SSeen seen;
  auto* object = new CFakeWidget(seen, Containers::CNamedAttributes());
  CCustomWidgetWrapper wrapper(object);
  SOwnMouse mouse;
  SOwnKeys keys;
  wrapper.SetMouseEventsTarget(&mouse);
  wrapper.SetKeyboardEventsTarget(&keys);
  object->mMouse = true;
  object->mKeyboard = true;
  object->mouse.handles = false;
  object->keys.handles = false;
  object->keys.accepts = false;
  // One event object serves the mouse, wheel, key and focus calls below.
  Wicker::Testing::CInput event(2, 2);
  // Fetched once while the object has its target. The "handles" switches flipped later still
  // count, as they are read at each call.
  GUI::IMouseTarget& m = *wrapper.GetMouseEventsTarget();
  m.OnLeftButtonDown(event);
  m.OnMouseWheel(event);
  EXPECT_EQ(object->mouse.presses, 1);
  EXPECT_EQ(mouse.presses, 1); // not handled: the default behaviour follows
  EXPECT_EQ(mouse.wheels, 1);
  // A drag starts on the object's word, else on the default's.
  mouse.drags = false;
  // Both refuse here: the object does not handle the drag and the default answers false.
  EXPECT_FALSE(m.OnMouseDrag(event));
  object->mouse.handles = true;
  // The default still says false, so this true is the object's.
  EXPECT_TRUE(m.OnMouseDrag(event));
  // The object was asked both times, also when the default had the last word.
  EXPECT_EQ(object->mouse.drags, 2);

  GUI::IKeyboardTarget& k = *wrapper.GetKeyboardEventsTarget();
  // Unlike the events, acceptance does not fall back: the object's false is final.
  EXPECT_FALSE(k.AcceptsKey(event)); // the object refuses what the default takes
  k.OnKeyDown(event);
  // From here the object handles keys, so the release stops there and "own up" is missing below,
  // while both focus calls reach both targets.
  object->keys.handles = true;
  k.OnKeyUp(event);
  k.OnSetFocus(event);
  k.OnKillFocus(event);
  EXPECT_EQ(object->keys.calls, (std::vector<std::string>{"down", "up", "focus", "blur"}));
  EXPECT_EQ(keys.calls, (std::vector<std::string>{"own down", "own focus", "own blur"}));
}

TEST(SkinUICustomWidgetObjects, AnObjectWithAMouseTargetMakesTheElementMouseSensitive) {
  const struct {
    const char* element;
    // The object's mouse target only sets the default; an explicit mouse_sensitive='false'
    // overrides it.
    bool sensitive;
  } cases[] = {{"<GAUGE id='g'/>", false},
               {"<GAUGE id='g' mouse='1'/>", true},
               {"<GAUGE id='g' mouse='1' mouse_sensitive='false'/>", false}};
  for (const auto& c : cases) {
    SObjectsFixture f;
    ASSERT_TRUE(f.Load(c.element)) << c.element << f.log.Lines(0);
    ASSERT_NE(f.Wrapper("g"), nullptr) << c.element;
    EXPECT_EQ(f.Wrapper("g")->IsMouseSensitive(), c.sensitive) << c.element;
  }
}

TEST(SkinUICustomWidgetObjects, AnObjectWithoutGraphicsDrawsNothingAndIsNeverHit) {
  SSeen seen;
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("pw", "none");
  CCustomWidgetWrapper wrapper(new CFakeWidget(seen, attributes));
  Graphics::C2DGraphicsBase& graphics = *wrapper.GetGraphics();
  graphics.SetSize(Core::C2DSize(8, 2));
  // The point lies inside the size and inside the strip that an object with graphics would report
  // as hit.
  EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(1, 1)));
  EXPECT_TRUE(graphics.IsTransparent());
  // Without graphics there is no preferred size to ask for, so the 8 by 2 set above must survive.
  wrapper.SizeChanged();
  EXPECT_EQ(graphics.GetSize(), Core::C2DSize(8, 2));
  Graphics::CDIBBitmap bitmap(Core::C2DSize(8, 2), 32);
  bitmap.Clear();
  {
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    graphics.Draw(*surface);
  }
  // All 16 pixels, 8 by 2, must keep the alpha of 0 that Clear gave them.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(bitmap.GetData()[i * 4 + 3], 0) << i;
}

} // namespace
} // namespace Wicker::AppEngine::Testing
