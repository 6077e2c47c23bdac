// Light widgets: the tree, the state value, invalidation and drawing, on
// 32-bit bitmaps read back exactly.
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/LightWidgets/CBitmapLightWidget.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"
#include "Wicker/GUI/Win32WindowFunctions.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Wicker;
using GUI::CLightWidget;

// A light widget filled with one colour.
class CColorWidget : public CLightWidget {
public:
  // The drawer gets its size before it is connected. Connecting has to wait for this constructor,
  // because during the base constructor a virtual GetGraphics call would not reach this class.
  CColorWidget(Graphics::CByteColor colour, int w, int h, bool* destroyed = nullptr)
      : mDrawer(colour, true), mDestroyed(destroyed) {
    mDrawer.SetSize(Core::C2DSize(w, h));
    ConnectGraphics();
  }
  ~CColorWidget() override {
    // Disconnects while the drawer still exists: members are destroyed before the base destructor
    // runs.
    DisconnectGraphics();
    if (mDestroyed != nullptr)
      *mDestroyed = true;
  }
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }
  Graphics::CColorDrawer& Drawer() { return mDrawer; }

private:
  Graphics::CColorDrawer mDrawer;
  bool* mDestroyed;
};

// A minimal input manager that holds the focus pointer and logs each widget it is told to forget.
// It owns no widgets, so logged pointers may outlive their objects and are fit only for
// comparison.
class CRecordingManager : public GUI::ILightInputManager {
public:
  void SetFocusedWidget(CLightWidget* widget) override {
    // The new focus is stored before either widget updates, so both the loser and the winner see
    // the final answer when they ask GetFocusedWidget.
    CLightWidget* old = focused;
    focused = widget;
    if (old != nullptr)
      old->UpdateState();
    if (widget != nullptr)
      widget->UpdateState();
  }
  CLightWidget* GetFocusedWidget() override { return focused; }
  void Forget(CLightWidget* widget) override {
    forgotten.push_back(widget);
    if (focused == widget)
      focused = nullptr;
  }
  CLightWidget* focused = nullptr;
  std::vector<CLightWidget*> forgotten;
};

// Keeps each reported rectangle in order of arrival, so a test can check both whether an
// invalidation got through and where it landed.
struct CRectCounter : Core::TIArgCommand<Core::C2DRectangle> {
  void Execute(Core::C2DRectangle r) override { rects.push_back(r); }
  std::vector<Core::C2DRectangle> rects;
};

TEST(LightWidgetTest, ChildListRules) {
  CColorWidget root({0, 0, 0}, 100, 100);
  auto* a = new CColorWidget({1, 0, 0}, 10, 10);
  auto* b = new CColorWidget({2, 0, 0}, 10, 10);
  auto* c = new CColorWidget({3, 0, 0}, 10, 10);
  root.AddChild(a, true);
  root.AddChild(b, true);
  // Index 0 is the rearmost child. Inserting c above a turns the order a, b into a, c, b.
  root.AddChild(c, true, a); // directly above a
  EXPECT_EQ(root.GetChild(1), c);
  EXPECT_TRUE(root.AddChild(c, false)) << "already a child: only the flag changes";
  EXPECT_EQ(root.GetChild(1), c);
  // Accepting this would close a loop in the tree, so the call returns false and changes nothing.
  EXPECT_FALSE(c->AddChild(&root, false)) << "a widget under its own descendant";
  EXPECT_FALSE(root.AddChild(&root, false));
  // The order is now c, b, a.
  a->BringToFront();
  EXPECT_EQ(root.GetChild(2), a);
  EXPECT_FALSE(root.RemoveChild(&root));
  // RemoveChild returns the owned flag rather than plain success: true means the child was owned
  // by the parent. It does not delete the child in either case, which is why the test deletes both
  // c and a. A widget that is not a child also gives false.
  EXPECT_FALSE(root.RemoveChild(c)) << "c was re-added without ownership";
  delete c;
  EXPECT_TRUE(root.RemoveChild(a)) << "BringToFront kept the owned flag";
  EXPECT_EQ(a->GetParent(), nullptr);
  delete a;
  EXPECT_EQ(root.GetChildCount(), 1u);
}

TEST(LightWidgetTest, RemovingAllChildrenDetachesSurvivorsAndDestructionForgets) {
  CRecordingManager manager;
  bool ownedGone = false;
  auto root = std::make_unique<CColorWidget>(Graphics::CByteColor{0, 0, 0}, 100, 100);
  // The manager is declared before the root so that it outlives it, as widgets call Forget on it
  // while they are being destroyed.
  root->AttachToHost(nullptr, &manager);
  auto* owned = new CColorWidget({1, 0, 0}, 10, 10, &ownedGone);
  CColorWidget kept({2, 0, 0}, 10, 10);
  root->AddChild(owned, true);
  root->AddChild(&kept, false);
  kept.SetFocus(true);
  EXPECT_TRUE(kept.HasFocus());
  // Owned children are deleted here, while the others are only detached from the parent and the
  // manager.
  root->RemoveAllChildren();
  EXPECT_TRUE(ownedGone);
  EXPECT_EQ(kept.GetParent(), nullptr);
  EXPECT_EQ(manager.focused, nullptr) << "the survivor left the manager";
  // A child destroyed while in the tree leaves it.
  auto* doomed = new CColorWidget({3, 0, 0}, 10, 10);
  root->AddChild(doomed, false);
  // The parent does not own this child, so deleting it directly is allowed; its destructor takes
  // it out of the child list.
  delete doomed;
  EXPECT_EQ(root->GetChildCount(), 0u);
  // Compares the address only; the widget itself is already gone.
  EXPECT_EQ(manager.forgotten.back(), doomed);
}

// Disabled (0) beats mouse-over (3), which beats focus (2), and 1 is the state when none applies.
// The last row sets all three conditions and still expects 0.
TEST(LightWidgetTest, StatePrecedence) {
  struct {
    bool enabled, over, focus;
    int state;
  } cases[] = {{true, false, false, 1},
               {true, false, true, 2},
               {true, true, false, 3},
               {true, true, true, 3},
               {false, true, true, 0}};
  for (auto& c : cases) {
    CRecordingManager manager;
    CColorWidget w({0, 0, 0}, 10, 10);
    w.AttachToHost(nullptr, &manager);
    // Focus lives in the manager, so the widget has to be attached before this call.
    w.SetFocus(c.focus);
    w.SetMouseOver(c.over);
    w.SetEnabled(c.enabled);
    EXPECT_EQ(w.GetState().GetValue(), c.state) << c.enabled << c.over << c.focus;
    w.AttachToHost(nullptr, nullptr);
  }
}

TEST(LightWidgetTest, HitTestTakesLeftAndTopEdgesOnly) {
  // A 10 by 5 widget covers x from 0 to 9 and y from 0 to 4, so (10, 0) and (0, 5) are just
  // outside.
  CColorWidget w({0, 0, 0}, 10, 5);
  EXPECT_TRUE(w.HitTest({0, 0}));
  EXPECT_TRUE(w.HitTest({9, 4}));
  EXPECT_FALSE(w.HitTest({10, 0}));
  EXPECT_FALSE(w.HitTest({0, 5}));
  EXPECT_FALSE(w.HitTest({-1, 2}));
}

TEST(LightWidgetTest, InvalidationUnderAnOpaqueSiblingStops) {
  struct {
    float opacity;
    bool reaches;
  } cases[] = {{1.0f, false}, {0.5f, true}};
  for (auto& c : cases) {
    CColorWidget root({0, 0, 0}, 100, 100);
    auto* below = new CColorWidget({1, 0, 0}, 20, 20);
    auto* cover = new CColorWidget({2, 0, 0}, 40, 40);
    // The lower widget spans 10 to 29 on both axes and lies wholly under the cover, which spans 0
    // to 39. Only a fully opaque cover may swallow the invalidation; at half opacity the change
    // shows through.
    below->SetPosition({10, 10});
    root.AddChild(below, true);
    root.AddChild(cover, true);
    cover->SetOpacity(c.opacity);
    CRectCounter counter;
    // Listening starts after the tree is built, so the invalidations caused by the setup are not
    // counted.
    root.GetInvalidatedRectEvent()->AddListener(&counter);
    below->InvalidateAll();
    EXPECT_EQ(!counter.rects.empty(), c.reaches) << c.opacity;
    if (c.reaches) {
      // The rectangle arrives in root coordinates as position and size: the child's own (0, 0) has
      // moved by its position to (10, 10).
      EXPECT_EQ(counter.rects.back(), Core::C2DRectangle(10, 10, 20, 20));
    }
    // The counter is destroyed before the root, so it must leave the event first.
    root.GetInvalidatedRectEvent()->RemoveListener(&counter);
  }
}

// A 32-bit bitmap with a drawing surface on top. The bitmap is declared first because the surface
// is created from it, and so it is also destroyed last.
struct CCanvas {
  CCanvas(int w, int h) : bitmap(Core::C2DSize(w, h), 32), surface(bitmap.CreateDrawSurface(nullptr)) {}
  std::uint32_t At(int x, int y) {
    // Finishes pending drawing so that the bytes read below are current.
    surface->Flush();
    std::uint32_t word;
    // Rows follow each other without gaps, four bytes a pixel: on a 20-pixel-wide canvas, (3, 2)
    // starts at byte (2 * 20 + 3) * 4 = 172. Copying the bytes avoids a cast to a differently
    // typed pointer.
    std::memcpy(&word, bitmap.GetData() + (std::ptrdiff_t(y) * bitmap.GetSize().GetWidth() + x) * 4, 4);
    return word;
  }
  Graphics::CDIBBitmap bitmap;
  std::unique_ptr<Graphics::IDrawSurface> surface;
};

TEST(LightWidgetTest, DrawsClippedChildrenAndTranslucentSubtrees) {
  struct {
    float opacity;
    std::uint32_t parent, child;
  } cases[] = {{1.0f, 0xFF0000FFu, 0xFF00FF00u}, {0.0f, 0u, 0u}, {0.5f, 0x80000080u, 0x80008000u}};
  // Colours read back multiplied by their alpha, so blue at half opacity is 0x80000080. The child
  // expects pure green at half strength with no blue in it, which holds only if the subtree is
  // composed first and the opacity applied once to the result.
  for (auto& c : cases) {
    CCanvas canvas(20, 20);
    CColorWidget root({0, 0, 255}, 10, 10);
    auto* child = new CColorWidget({0, 255, 0}, 8, 8);
    // The child spans 6 to 13 and its parent 0 to 9, so (8, 8) shows the child, while (12, 12)
    // lies inside the child but must stay empty.
    child->SetPosition({6, 6}); // sticks out of its parent
    root.AddChild(child, true);
    root.SetOpacity(c.opacity);
    root.DrawRecursive(*canvas.surface);
    // Compares the four bytes separately and allows a difference of 1 in each, so rounding 127.5
    // either way passes.
    auto near = [](std::uint32_t a, std::uint32_t b) {
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 1)
          return false;
      return true;
    };
    EXPECT_TRUE(near(canvas.At(2, 2), c.parent)) << c.opacity << std::hex << " " << canvas.At(2, 2);
    EXPECT_TRUE(near(canvas.At(8, 8), c.child)) << c.opacity << std::hex << " " << canvas.At(8, 8);
    EXPECT_EQ(canvas.At(12, 12), 0u) << "clipped to the parent";
  }
}

// The cached subtree reads back as the one composed on every draw, and is
// composed again only after something inside it changed.
TEST(LightWidgetTest, OffscreenCacheRecomposesOnlyAfterAnInvalidation) {
  CColorWidget root({255, 255, 255}, 20, 20);
  auto* group = new CColorWidget({0, 0, 255}, 12, 12);
  auto* inner = new CColorWidget({0, 255, 0}, 6, 6);
  inner->SetPosition({3, 3});
  group->AddChild(inner, true);
  group->SetPosition({4, 4});
  group->SetOpacity(0.5f);
  root.AddChild(group, true);
  auto* sibling = new CColorWidget({255, 0, 0}, 2, 2); // beside the group
  sibling->SetPosition({0, 18});
  root.AddChild(sibling, true);

  CCanvas plain(20, 20);
  // Drawn before the cache is switched on, this is the reference for the cached results.
  root.DrawRecursive(*plain.surface);
  group->SetHelperObjectEnabled(true);
  EXPECT_TRUE(group->IsHelperObjectEnabled());
  CCanvas first(20, 20), second(20, 20);
  root.DrawRecursive(*first.surface);
  root.DrawRecursive(*second.surface);
  // The first draw builds the cache and the second reuses it.
  EXPECT_EQ(group->GetCacheBuildCount(), 1);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(first.At(x, y), plain.At(x, y)) << x << "," << y;
      ASSERT_EQ(second.At(x, y), plain.At(x, y)) << x << "," << y;
    }
  // The sibling at (0, 18) does not touch the group, which spans 4 to 15, so its colour change
  // must leave the group's cache valid.
  sibling->Drawer().SetColor({0, 0, 0}); // outside the group: the cache holds
  CCanvas third(20, 20);
  root.DrawRecursive(*third.surface);
  EXPECT_EQ(group->GetCacheBuildCount(), 1);
  // The change comes from a child of the cached group, so the invalidation has to travel up to the
  // group and make its bitmap stale.
  inner->Drawer().SetColor({255, 0, 0}); // inside: composed again
  CCanvas fourth(20, 20);
  root.DrawRecursive(*fourth.surface);
  EXPECT_EQ(group->GetCacheBuildCount(), 2);
  EXPECT_GT((fourth.At(4 + 4, 4 + 4) >> 16) & 255, 100u); // the red shows
  group->SetSize(Core::C2DSize(14, 14));                  // a new size: a new bitmap
  CCanvas fifth(20, 20);
  root.DrawRecursive(*fifth.surface);
  EXPECT_EQ(group->GetCacheBuildCount(), 3);
  group->SetOpacity(0.0f); // nothing drawn, nothing composed
  root.DrawRecursive(*fifth.surface);
  EXPECT_EQ(group->GetCacheBuildCount(), 3);
}

// A drag source that accepts points with x up to maxX, whatever y is. The remaining methods are
// inert, since these tests only look sources up and never start a drag.
class CPointSource : public GUI::IDragDropSource {
public:
  explicit CPointSource(int maxX) : maxX(maxX) {}
  Containers::IConstValueIterator<const char*>* GetFormats() override { return nullptr; }
  bool GetData(System::IClipboard&, const char*) override { return false; }
  bool HitTest(Core::C2DPoint point) override { return point.GetX() <= maxX; }
  Graphics::I2DGraphics* GetDragImage() override { return nullptr; }
  Core::C2DPoint GetDragImagePosition() override { return {}; }
  bool HasFormat(const char*) override { return false; }
  std::uint32_t BeginDrag(GUI::IMouseEvent&) override { return 0; }
  bool UpdateEffect(std::uint32_t) override { return false; }
  void EndDrag(std::uint32_t) override {}
  int maxX;
};

// Keeps the balance of enable and disable calls. A missing withdrawal would leave it above 0, and
// a doubled one would push it below.
struct CCountingDragManager : CRecordingManager {
  void EnableDragSources(bool on) override { sources += on ? 1 : -1; }
  int sources = 0;
};

TEST(LightWidgetTest, DragSourcesAreFoundNewestFirstAndCountedPerWidget) {
  CColorWidget root({0, 0, 0}, 40, 40);
  auto* child = new CColorWidget({0, 0, 0}, 10, 10);
  child->SetPosition({20, 20});
  root.AddChild(child, true);
  // Both sources accept small x values, so their ranges overlap and the order of registration
  // decides.
  CPointSource wide(100), narrow(4);
  child->AddDragSource(&wide);
  child->AddDragSource(&narrow);
  // Both sources accept x = 2 and the later one wins. At x = 6 the narrow source, which ends at 4,
  // declines and the wide one answers.
  EXPECT_EQ(child->FindDragSource({2, 2}), &narrow);
  EXPECT_EQ(child->FindDragSource({6, 2}), &wide);
  // The wide source would accept x = 12, but the widget is only 10 wide, so its bounds are checked
  // as well.
  EXPECT_EQ(child->FindDragSource({12, 2}), nullptr); // outside the widget
  child->SetEnabled(false);
  // Root coordinates (22, 22) are (2, 2) inside the child, which would hit both sources if the
  // child were enabled.
  EXPECT_EQ(root.FindDragSourceAt({22, 22}).second, nullptr);
  child->SetEnabled(true);
  EXPECT_EQ(root.FindDragSourceAt({22, 22}),
            std::make_pair(static_cast<CLightWidget*>(child), static_cast<GUI::IDragDropSource*>(&narrow)));
  CCountingDragManager manager;
  root.AttachToHost(nullptr, &manager);
  EXPECT_EQ(manager.sources, 1); // one widget with sources
  child->RemoveDragSource(&wide);
  // The narrow source is still registered, so the widget goes on counting as one.
  EXPECT_EQ(manager.sources, 1);
  delete child; // withdraws what it registered
  EXPECT_EQ(manager.sources, 0);
  root.AttachToHost(nullptr, nullptr);
  // The child has already withdrawn, so detaching the root must not lower the balance again.
  EXPECT_EQ(manager.sources, 0);
}

TEST(LightWidgetTest, DeepTreesAreDestroyedAndBroadcast) {
  auto root = std::make_unique<CColorWidget>(Graphics::CByteColor{0, 0, 0}, 10, 10);
  CLightWidget* walk = root.get();
  // Builds a chain of 1000 nested widgets, each owned by the one above, so destroying the root has
  // to tear down the whole chain.
  for (int i = 0; i < 1000; ++i) {
    auto* next = new CColorWidget({0, 0, 0}, 10, 10);
    walk->AddChild(next, true);
    walk = next;
  }
  root->SetVisible(false);
  // GetVisible reports the widget's own flag, which hiding the root does not touch, while
  // IsVisible also takes the ancestors into account.
  EXPECT_TRUE(walk->GetVisible());
  EXPECT_FALSE(walk->IsVisible());
}

} // namespace

namespace {

TEST(LightWidgetLayoutCellTest, PlacesAndSizesItsWidgetAndFollowsItsOwnResizing) {
  // Declared before the row, so the widget outlives the layout that refers to it.
  CColorWidget widget({0, 0, 0}, 30, 10);
  Layout::CGroupLayoutCell row(0, 0, 4, 2, 0, Layout::kLayoutRow);
  auto* cell = new GUI::CLightWidgetLayoutCell(&widget, 0, 0, 0, Layout::kLayoutRow);
  row.AddCell(cell, Layout::CLayoutOptions(), 1);
  row.SetScaling(2.0);
  row.SetLayoutEnabled(true, true);
  // Layout units are pixels divided by the scaling of 2, so the 30 by 10 widget gives a 15 by 5
  // cell. The margins 4 and 2 become the pixel position (8, 4).
  EXPECT_EQ(cell->GetSize(), Core::C2DSize(15, 5));
  EXPECT_EQ(widget.GetPosition(), Core::C2DPoint(8, 4));
  EXPECT_EQ(widget.GetSize(), Core::C2DSize(30, 10));
  // The size also flows the other way: 50 pixels make the cell 25 wide, and the row grows to 25
  // plus a margin of 4 on each side.
  widget.SetSize(Core::C2DSize(50, 10)); // a widget resizing itself
  EXPECT_EQ(cell->GetSize(), Core::C2DSize(25, 5));
  EXPECT_EQ(row.GetSize(), Core::C2DSize(25 + 8, 5 + 4));
  cell->SetDisplay(false);
  // Hiding the cell clears the widget's own visible flag.
  EXPECT_FALSE(widget.GetVisible());
}

} // namespace

namespace {

// A colour drawer that reports its destruction.
class CNotedDrawer : public Graphics::CColorDrawer {
public:
  explicit CNotedDrawer(bool* gone) : CColorDrawer({0, 0, 0}, true), mGone(gone) {}
  ~CNotedDrawer() override { *mGone = true; }

private:
  bool* mGone;
};

TEST(LightWidgetsTest, GraphicsWidgetOwnsItsGraphicsOnlyWithFlagOne) {
  // The 2 shows that ownership is not a plain non-zero test: only the value 1 hands the drawer
  // over.
  for (int owned : {0, 1, 2}) {
    bool gone = false;
    auto* drawer = new CNotedDrawer(&gone);
    drawer->SetSize(Core::C2DSize(5, 5));
    {
      // The inner scope ends the widget's life before the flag is checked. The widget takes its
      // size from the drawer.
      GUI::LightWidgets::CGraphicsLightWidget widget(drawer, owned);
      EXPECT_EQ(widget.GetSize(), Core::C2DSize(5, 5));
    }
    EXPECT_EQ(gone, owned == 1) << owned;
    // Without this check an owned drawer would be deleted twice.
    if (!gone)
      delete drawer;
  }
}

TEST(LightWidgetsTest, NewTextWidgetPaintsTheWindowColourAndFollowsItsText) {
  CCanvas canvas(60, 30);
  GUI::LightWidgets::CTextLightWidget widget(false);
  GUI::Win32::CColor window = GUI::Win32::GetSystemColor(3);
  // Taken before any text is set, as the base for the width comparison below.
  Core::C2DSize empty = widget.GetSize();
  widget.DrawRecursive(*canvas.surface);
  // Builds the pixel as the bitmap stores it, with full alpha on top, then red, green and blue.
  std::uint32_t expected =
      0xFF000000u | (std::uint32_t(window.red) << 16) | (std::uint32_t(window.green) << 8) | std::uint32_t(window.blue);
  EXPECT_EQ(canvas.At(1, 1), expected);
  CRectCounter counter;
  // Attached after the first draw, so the rectangles counted come from the text change alone.
  widget.GetInvalidatedRectEvent()->AddListener(&counter);
  // Changing the text value is enough: the widget measures itself again and invalidates without a
  // further call.
  widget.GetText().SetValue("Input trim");
  EXPECT_GT(widget.GetSize().GetWidth(), empty.GetWidth());
  EXPECT_FALSE(counter.rects.empty());
  widget.GetInvalidatedRectEvent()->RemoveListener(&counter);
}

TEST(LightWidgetsTest, BitmapWidgetWithoutImageDrawsNothing) {
  CCanvas canvas(10, 10);
  GUI::LightWidgets::CBitmapLightWidget widget;
  widget.SetSize(Core::C2DSize(10, 10));
  widget.DrawRecursive(*canvas.surface);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(canvas.At(x, y), 0u);
}

} // namespace

namespace {

TEST(LightWidgetSearchTest, FrontMostSensitiveWidgetUnderThePoint) {
  CColorWidget root({0, 0, 0}, 100, 100);
  auto* back = new CColorWidget({1, 0, 0}, 40, 40);
  auto* front = new CColorWidget({2, 0, 0}, 20, 20);
  // On both axes the back widget spans 10 to 49 and the front one 20 to 39. They are siblings, so
  // where they overlap the one added later wins.
  back->SetPosition({10, 10});
  front->SetPosition({20, 20});
  root.AddChild(back, true);
  root.AddChild(front, true);
  struct {
    Core::C2DPoint point;
    CLightWidget* expected;
  } cases[] = {
      {{20, 20}, front}, {{39, 39}, front}, {{40, 40}, back}, {{10, 10}, back}, {{50, 50}, &root}, {{49, 10}, back},
  };
  for (auto& c : cases)
    EXPECT_EQ(root.FindMouseWidgetAt(c.point), c.expected) << c.point.GetX() << "," << c.point.GetY();
  // An insensitive widget lets the search pass through to whatever lies behind it.
  front->SetMouseSensitive(false);
  EXPECT_EQ(root.FindMouseWidgetAt({25, 25}), back);
  back->SetEnabled(false);
  EXPECT_EQ(root.FindMouseWidgetAt({25, 25}), &root) << "a disabled widget is not found";
  front->SetMouseSensitive(true);
  EXPECT_EQ(root.FindMouseWidgetAt({25, 25}), front) << "children of a disabled widget still are";
  root.SetVisible(false);
  // Hiding the root ends the search for its whole subtree, although the children's own flags are
  // still set.
  EXPECT_EQ(root.FindMouseWidgetAt({25, 25}), nullptr);
}

} // namespace
