// The native child widget and its drawers on the memory back end.
#include "NativeWidgetTestObjects.h"

#include "Wicker/GUI/CWidgetDrawer.h"
#include "Wicker/GUI/CWin32WindowClassManager.h"
#include "Wicker/Graphics/CAdaptedCairoSurface.h"
#include "Wicker/Graphics/CBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace Wicker;
using namespace Wicker::Testing;
using platform::gui::InputEvent;
using platform::gui::InputKind;
using platform::gui::Rect;
namespace msg = platform::gui::msg;

// The alpha sits in the top byte of these fill colours, while PixelAt answers are compared without
// it: a fill with 0xFFFF0000 is expected on the screen as 0xFF0000. kGrey has no alpha byte
// because it is compared straight with PixelAt.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGrey = 0x808080u; // the scene's class background

// Gives each test a fresh scene with one 200 by 150 root window, to which the tests add their own
// child widgets. The tests declare fill graphics before the widgets that point at them, so that
// the widgets are destroyed first.
class CWidgetTest : public ::testing::Test {
protected:
  // A failed assertion here keeps the test body from running, so tests may use root unchecked. The
  // pump lets the messages of the root's creation pass before a test counts anything.
  void SetUp() override {
    root = scene.Create(rootWidget, nullptr, Rect::ofSize(0, 0, 200, 150));
    ASSERT_NE(root, nullptr);
    scene.Pump();
  }
  // Pumping first lets pending paints reach the image, so the result shows the invalidations made
  // so far. Tests also call it just to get painting out of the way before they clear the log or
  // compare draw counts.
  platform::gui::SharedImage Screen() {
    scene.Pump();
    return scene.backend_->readback(root->handle());
  }
  // Takes the event by value in order to stamp it: the first gets time 1000, the second 2000, and
  // so on, so times rise within a test. Positions are in the root window, and the pump delivers
  // the resulting messages before the call returns.
  void Inject(InputEvent e) {
    e.time = ++clock * 1000;
    scene.backend_->inject(root->handle(), e, e.time);
    scene.Pump();
  }
  static int Count(const std::vector<std::uint32_t>& seen, std::uint32_t id) {
    return static_cast<int>(std::count(seen.begin(), seen.end(), id));
  }

  // Members are destroyed in reverse order, so rootWidget goes before the scene that created its
  // window.
  CWidgetScene scene;
  CRecordingWidget rootWidget;
  platform::gui::Window* root = nullptr;
  // Shared by the fill graphics of a test: each is given a name and this vector, and the order of
  // the names is then the order of drawing.
  std::vector<std::string> log;
  std::uint32_t clock = 0;
};

TEST_F(CWidgetTest, ChildWindowsAreOfTheModulesClassesAndCoexist) {
  const std::string plain = GUI::CWidget::ChildClassName(false);
  const std::string doubles = GUI::CWidget::ChildClassName(true);
  EXPECT_NE(plain.find("::_Wicker_GUI_ChildWindowClass64_"), std::string::npos);
  EXPECT_NE(doubles.find("::_Wicker_GUI_DoubleClickChildWindowClass64_"), std::string::npos);
  // The module part is the same for both and comes first.
  EXPECT_EQ(plain.substr(0, plain.find("::")), doubles.substr(0, doubles.find("::")));

  // The class is settled when the window is created, so doubleClicks must be set before Make.
  // Three widgets on two classes cover both the first use of a class and its reuse.
  CTestChildWidget a, b, c;
  c.doubleClicks = true;
  ASSERT_TRUE(a.Make(rootWidget, 0, 0, 10, 10));
  ASSERT_TRUE(b.Make(rootWidget, 10, 0, 10, 10)); // the class exists: creation goes on
  ASSERT_TRUE(c.Make(rootWidget, 20, 0, 10, 10));
  EXPECT_EQ(a.GetLiveWindow()->className(), plain);
  EXPECT_EQ(c.GetLiveWindow()->className(), doubles);
  EXPECT_NE(c.GetLiveWindow()->classStyle() & platform::gui::cs::kDblClks, 0u);
  EXPECT_EQ(a.GetLiveWindow()->classStyle() & platform::gui::cs::kDblClks, 0u);
  EXPECT_TRUE(GUI::CWin32WindowClassManager::GetInstance().IsRecorded(plain));
  EXPECT_NE(a.GetLiveWindow()->style() & platform::gui::ws::kChild, 0u);
}

TEST_F(CWidgetTest, ARefusedCreationMakesNoWindow) {
  struct CRefusing : GUI::IWidgetEventsTarget {
    bool OnCreate(GUI::IWindowCreateEvent&) override { return false; }
    void OnDestroy(GUI::IEvent&) override {}
    void OnSize(GUI::ISizeEvent&) override {}
    void OnMove(GUI::IPositionEvent&) override {}
    void OnEnable(GUI::IEnableEvent&) override {}
  } refusing;
  // A local class cannot use the function's automatic variables, so the address of refusing comes
  // in through the target member. It has to be set before Make, since the create event is answered
  // during that call.
  struct CWidgetRefusing : CTestChildWidget {
    GUI::IWidgetEventsTarget* target = nullptr;
    GUI::IWidgetEventsTarget* GetEventsTarget() override { return target; }
  } widget;
  widget.target = &refusing;
  // The false from OnCreate travels back through Make, and no half-made window stays attached to
  // the widget.
  EXPECT_FALSE(widget.Make(rootWidget, 0, 0, 10, 10));
  EXPECT_EQ(widget.GetLiveWindow(), nullptr);
}

TEST_F(CWidgetTest, GraphicsPaintTheWindow) {
  CFillGraphics red("red", kRed, &log);
  CTestChildWidget widget(&red);
  ASSERT_TRUE(widget.Make(rootWidget, 20, 10, 50, 40));
  const auto screen = Screen();
  // The widget covers x 20 to 69 and y 10 to 49. The first two pixels are its opposite corners,
  // and (70, 49) is in the first column to its right, where the root's background must remain.
  EXPECT_EQ(PixelAt(screen, 20, 10), 0xFF0000u);
  EXPECT_EQ(PixelAt(screen, 69, 49), 0xFF0000u);
  EXPECT_EQ(PixelAt(screen, 70, 49), kGrey);
  EXPECT_EQ(red.GetSize(), Core::C2DSize(50, 40)); // the graphics follow the window
}

TEST_F(CWidgetTest, BitmapBufferingRepaintsOnlyTheInvalidatedRectangle) {
  // The colour is changed between paints so that a pixel tells which paint it came from: red from
  // the first, blue from the second, green from the third.
  CFillGraphics red("red", kRed, &log);
  CTestChildWidget widget(&red);
  widget.SetDoubleBuffered(GUI::IWidget::EDoubleBuffer::kSystem);
  ASSERT_EQ(widget.GetBufferingMode(), GUI::CWidget::kBufferBitmap);
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 100, 80));
  Screen();
  ASSERT_EQ(red.draws, 1);
  EXPECT_EQ(widget.GetPendingUpdate(), nullptr);

  // Through the widget: pending, and only that rectangle is repainted.
  red.argb = kBlue;
  // The rectangle covers x 10 to 39 and y 20 to 34, so (39, 34) is the last pixel to turn blue and
  // (40, 34) must keep the red of the first paint.
  widget.InvalidateRect(Core::C2DRectangle(10, 20, 30, 15));
  auto screen = Screen();
  ASSERT_EQ(red.draws, 2);
  EXPECT_DOUBLE_EQ(red.lastClip.x, 10);
  EXPECT_DOUBLE_EQ(red.lastClip.y, 20);
  EXPECT_DOUBLE_EQ(red.lastClip.width, 30);
  EXPECT_DOUBLE_EQ(red.lastClip.height, 15);
  EXPECT_EQ(PixelAt(screen, 10, 20), 0x0000FFu);
  EXPECT_EQ(PixelAt(screen, 39, 34), 0x0000FFu);
  EXPECT_EQ(PixelAt(screen, 40, 34), 0xFF0000u);
  EXPECT_EQ(widget.GetPendingUpdate(), nullptr);

  // Uncovered without invalidation through the widget (the tree repaints
  // it): copied from the buffer, the graphics are not asked.
  red.argb = kGreen;
  // Goes to the window directly and so leaves no pending update in the widget. Green serves as a
  // marker: it would appear on the screen if the graphics were drawn for this.
  widget.GetLiveWindow()->invalidate();
  screen = Screen();
  EXPECT_EQ(red.draws, 2);
  EXPECT_EQ(PixelAt(screen, 5, 5), 0xFF0000u);
  EXPECT_EQ(PixelAt(screen, 15, 25), 0x0000FFu);

  // A new size repaints the whole buffer.
  widget.GetLiveWindow()->setBounds(Rect::ofSize(0, 0, 120, 90));
  screen = Screen();
  EXPECT_EQ(red.draws, 3);
  // The last pixel of the 120 by 90 window lies outside the old 100 by 80 buffer, so it can come
  // from no earlier paint.
  EXPECT_EQ(PixelAt(screen, 119, 89), 0x00FF00u);

  widget.SetDoubleBuffered(GUI::IWidget::EDoubleBuffer::kOff);
  // With buffering off there is no buffer to bring up to date, so InvalidateRect records no
  // pending rectangle.
  widget.InvalidateRect(Core::C2DRectangle(0, 0, 5, 5));
  EXPECT_EQ(widget.GetPendingUpdate(), nullptr);
}

TEST_F(CWidgetTest, TheBitmapBackBufferHoldsWhatWasPaintedWhenAskedFor) {
  CFillGraphics fill("fill", kRed, &log);
  CTestChildWidget widget(&fill);
  widget.SetDoubleBuffered(GUI::IWidget::EDoubleBuffer::kSystem);
  EXPECT_EQ(widget.GetBackBuffer(), nullptr);          // nothing painted yet
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 101, 80)); // an odd width: the row's last pixels one by one
  Screen();
  // Bytes blue, green, red of a pixel of the 24-bit buffer.
  auto bgr = [&](int x, int y) {
    const Graphics::CDIBBitmap* back = widget.GetBackBuffer();
    EXPECT_NE(back, nullptr);
    // EXPECT_NE records the failure but goes on, and ASSERT_NE cannot be used in a lambda that
    // returns a value, so the null is checked again before the dereference.
    if (back == nullptr)
      return 0u;
    // Each pixel takes three bytes, so x = 100 starts at byte 300 of its row. Moving red up by 16
    // bits and green by 8 gives the same form that PixelAt answers in, so one table serves both
    // checks.
    const std::uint8_t* p = back->GetHandle()->row(y) + x * 3;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  };
  EXPECT_EQ(bgr(0, 0), 0xFF0000u);
  EXPECT_EQ(bgr(100, 79), 0xFF0000u);
  // Two repaints in a row before anyone looks: both rectangles are there.
  fill.argb = kBlue;
  widget.InvalidateRect(Core::C2DRectangle(10, 20, 30, 15));
  Screen();
  fill.argb = kGreen;
  // Here x runs from 70 to 100 and so takes in the last column of the odd width. A buffer that
  // caught up with just the latest rectangle would still be red at (10, 20).
  widget.InvalidateRect(Core::C2DRectangle(70, 5, 31, 10));
  const auto screen = Screen();
  // The points lie on both sides of the rectangles' edges: (39, 34) is the last blue pixel with
  // (40, 34) beside it, and (100, 14) is the last green one with (100, 15) below it.
  const struct {
    int x, y;
    std::uint32_t rgb;
  } cases[] = {{10, 20, 0x0000FFu},  {39, 34, 0x0000FFu},  {40, 34, 0xFF0000u}, {70, 5, 0x00FF00u},
               {100, 14, 0x00FF00u}, {100, 15, 0xFF0000u}, {69, 5, 0xFF0000u},  {5, 70, 0xFF0000u}};
  for (const auto& c : cases) {
    EXPECT_EQ(bgr(c.x, c.y), c.rgb) << c.x << "," << c.y;
    EXPECT_EQ(PixelAt(screen, c.x, c.y), c.rgb) << c.x << "," << c.y;
  }
  // Other modes keep no 24-bit buffer.
  widget.SetDoubleBuffered(GUI::IWidget::EDoubleBuffer::kOn);
  Screen();
  EXPECT_EQ(widget.GetBackBuffer(), nullptr);
}

TEST_F(CWidgetTest, OffscreenBufferingCopiesTheWholeBuffer) {
  CFillGraphics red("red", kRed, &log);
  CTestChildWidget widget(&red);
  widget.SetDoubleBuffered(GUI::IWidget::EDoubleBuffer::kOn);
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 60, 60));
  auto screen = Screen();
  EXPECT_EQ(PixelAt(screen, 59, 59), 0xFF0000u);
  red.argb = kBlue;
  // Bypasses the widget, which therefore sees no reason to draw anew: the buffer filled with red
  // is copied again and the blue set above does not show.
  widget.GetLiveWindow()->invalidate();
  screen = Screen();
  EXPECT_EQ(red.draws, 1);
  EXPECT_EQ(PixelAt(screen, 30, 30), 0xFF0000u);
}

TEST_F(CWidgetTest, TransparentChildPaintsItsParentAndTheSiblingsBelowFirst) {
  CFillGraphics parentFill("parent", kRed, &log), belowFill("below", kGreen, &log), aboveFill("above", kBlue, &log);
  CTestChildWidget parent(&parentFill), below(&belowFill), transparent, above(&aboveFill);
  ASSERT_TRUE(parent.Make(rootWidget, 0, 0, 150, 100));
  ASSERT_TRUE(below.Make(parent, 10, 10, 40, 40));
  ASSERT_TRUE(transparent.Make(parent, 30, 30, 60, 60));
  ASSERT_TRUE(above.Make(parent, 100, 0, 20, 20)); // above in the z-order, not behind
  // An opacity below 1 is what makes this widget, which has no graphics, count as transparent.
  transparent.SetOpacity(0.5f);
  ASSERT_TRUE(transparent.IsTransparent());
  Screen();

  // Drops the names logged by the first full paint, so that the list compared below belongs to the
  // one repaint.
  log.clear();
  transparent.GetLiveWindow()->invalidate();
  const auto screen = Screen();
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "below"}));
  // The transparent widget spans 30 to 89 both ways and the sibling below spans 10 to 49, so (35,
  // 35) lies in both, while (80, 80) lies over the parent alone.
  EXPECT_EQ(PixelAt(screen, 35, 35), 0x00FF00u); // the sibling shows through
  EXPECT_EQ(PixelAt(screen, 80, 80), 0xFF0000u); // the parent shows through
  // A plain (opaque) child without graphics leaves its painting to the tree.
  CTestChildWidget plain;
  ASSERT_TRUE(plain.Make(parent, 0, 60, 20, 20));
  EXPECT_FALSE(plain.IsTransparent());
  Screen();
  log.clear();
  plain.GetLiveWindow()->invalidate();
  Screen();
  EXPECT_TRUE(log.empty());
}

TEST_F(CWidgetTest, TranslucentChildrenOverABufferedParentBlendOnceWhateverIsRepainted) {
  // A buffered parent under two translucent children, one of them over an
  // opaque sibling: the parent is drawn only for its own invalidations, the
  // children take its pixels from its buffer or from what it just put on the
  // screen, and every pixel is blended once, whichever of them repaints.
  CFillGraphics parentFill("parent", kRed, &log), belowFill("below", kGreen, &log);
  // At about half alpha, blending a second time over an already blended pixel gives another
  // colour, so a repeated blend cannot go unnoticed.
  CFillGraphics glassFill("glass", 0x800000FFu, &log), overFill("over", 0x800000FFu, &log);
  glassFill.transparent = overFill.transparent = true;
  CTestChildWidget parent(&parentFill), below(&belowFill), glass(&glassFill), over(&overFill);
  parent.SetDoubleBuffered(GUI::IWidget::EDoubleBuffer::kSystem);
  ASSERT_TRUE(parent.Make(rootWidget, 0, 0, 150, 100));
  ASSERT_TRUE(below.Make(parent, 100, 10, 40, 40));
  ASSERT_TRUE(glass.Make(parent, 10, 10, 40, 40));
  ASSERT_TRUE(over.Make(parent, 90, 0, 40, 40)); // half over the opaque sibling
  ASSERT_TRUE(glass.IsTransparent());
  const auto first = Screen();
  // The blended colours are taken from the first paint and not computed, and the later paints must
  // reproduce them exactly. At (110, 20) the child covers the green sibling; at (95, 20) it covers
  // the parent just left of that sibling, which starts at x 100.
  const std::uint32_t onRed = PixelAt(first, 20, 20), onGreen = PixelAt(first, 110, 20),
                      onRedBesideGreen = PixelAt(first, 95, 20);
  EXPECT_NE(onRed, 0xFF0000u);
  EXPECT_NE(onGreen, 0x00FF00u);
  EXPECT_EQ(onRedBesideGreen, onRed);
  // An invalidation through the parent widget makes its buffer out of date and costs one draw. The
  // other cases can be served from the buffer, hence the zeros.
  const struct {
    const char* what;
    std::function<void()> invalidate;
    int parentDraws; // how often the parent's graphics draw for it
  } cases[] = {
      {"the parent through the widget", [&] { parent.InvalidateRect(Core::C2DRectangle(0, 0, 150, 100)); }, 1},
      {"the parent's window alone", [&] { parent.GetLiveWindow()->invalidate(); }, 0},
      {"one child", [&] { glass.GetLiveWindow()->invalidate(); }, 0},
      {"the child over the sibling", [&] { over.GetLiveWindow()->invalidate(); }, 0},
      {"both children",
       [&] {
         glass.GetLiveWindow()->invalidate();
         over.GetLiveWindow()->invalidate();
       },
       0},
  };
  for (const auto& c : cases) {
    // The fill counts its draws over the whole test, so each case compares with the count at its
    // own start.
    const int before = parentFill.draws;
    c.invalidate();
    const auto screen = Screen();
    EXPECT_EQ(parentFill.draws - before, c.parentDraws) << c.what;
    EXPECT_EQ(PixelAt(screen, 20, 20), onRed) << c.what;
    EXPECT_EQ(PixelAt(screen, 95, 20), onRedBesideGreen) << c.what;
    EXPECT_EQ(PixelAt(screen, 110, 20), onGreen) << c.what;
    // No child covers (70, 70), so it stays the parent's unblended red.
    EXPECT_EQ(PixelAt(screen, 70, 70), 0xFF0000u) << c.what;
  }
}

TEST_F(CWidgetTest, HalfOpacityComposesWithAlpha128) {
  // 0.5 times 255 is 127.5, so the answer 128 shows that the product is rounded and not cut off.
  EXPECT_EQ(GUI::CWidgetDrawer::AlphaOf(0.5f), 128);
  EXPECT_EQ(GUI::CWidgetDrawer::AlphaOf(0.0f), 0);
  EXPECT_EQ(GUI::CWidgetDrawer::AlphaOf(0.2f), 51);
  EXPECT_EQ(GUI::CWidgetDrawer::AlphaOf(1.0f), 255);

  CFillGraphics white("white", kWhite, &log);
  CTestChildWidget widget(&white);
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 40, 40));
  widget.SetOpacity(0.5f);
  auto screen = Screen();
  // White at 128/255 over the grey (128) that the transparent paint put behind.
  const std::uint32_t expected = (255 * 128 + 128 * (255 - 128) + 127) / 255;
  // The sum above is 32640 + 16256 + 127 = 49023, and dividing by 255 gives 192; the 127 rounds to
  // the nearest value. White and grey have equal channels, so the lowest byte stands for all
  // three, and the tolerance of 1 allows for a different rounding.
  const std::uint32_t got = screen.pixel(20, 20) & 0xFF;
  EXPECT_NEAR(static_cast<int>(got), static_cast<int>(expected), 1);
  EXPECT_TRUE(widget.GetWidgetDrawer().HasCompositeBitmap());

  // Full opacity needs no intermediate bitmap: the one made for blending is dropped at once, and
  // the next paint makes no new one.
  widget.SetOpacity(1.0f);
  EXPECT_FALSE(widget.GetWidgetDrawer().HasCompositeBitmap());
  screen = Screen();
  EXPECT_EQ(PixelAt(screen, 20, 20), 0xFFFFFFu);
  EXPECT_FALSE(widget.GetWidgetDrawer().HasCompositeBitmap());
}

TEST_F(CWidgetTest, AClickWhereTheHitTestFailsFallsThrough) {
  CFillGraphics fill("fill", kRed, &log);
  fill.transparent = true;
  // The point is in the widget's own coordinates. With the widget at x 50, an event at x 80 asks
  // about 30 and misses, and one at x 55 asks about 5 and hits.
  fill.hitTest = [](const Core::C2DPoint& p) { return p.GetX() < 10; };
  CTestChildWidget widget(&fill);
  ASSERT_TRUE(widget.Make(rootWidget, 50, 50, 40, 40));
  Screen();
  // The drawer asks about the point it is given.
  EXPECT_TRUE(widget.GetWidgetDrawer().HitTest(Core::C2DPoint(5, 5)));
  EXPECT_FALSE(widget.GetWidgetDrawer().HitTest(Core::C2DPoint(30, 5)));

  Inject({InputKind::ButtonDown, 80, 60, 0, 0, 1});
  Inject({InputKind::ButtonUp, 80, 60, 0, 0, 1});
  EXPECT_EQ(Count(widget.handled, msg::kLButtonDown), 0);
  EXPECT_EQ(Count(rootWidget.handled, msg::kLButtonDown), 1);
  Inject({InputKind::ButtonDown, 55, 60, 0, 0, 1});
  Inject({InputKind::ButtonUp, 55, 60, 0, 0, 1});
  EXPECT_EQ(Count(widget.handled, msg::kLButtonDown), 1);
  EXPECT_EQ(Count(rootWidget.handled, msg::kLButtonDown), 1);

  // Being insensitive to the mouse outweighs the graphics' hit test: (5, 5) was a hit above and
  // now fails.
  widget.SetMouseSensitive(false);
  EXPECT_FALSE(widget.HitTest(Core::C2DPoint(5, 5)));
}

TEST_F(CWidgetTest, AnUnwantedLetterGoesToTheParentAndItsCharacterIsDropped) {
  CTestChildWidget widget;
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 40, 40));
  // Key events go to the window with the focus, so without this the injected key would not reach
  // the widget.
  widget.GetLiveWindow()->setFocus();
  // The event carries the key 'A' and the character 'a', so the widget gets a key-down and a
  // character message. The key-down passed on to the root must not bring a second character with
  // it.
  Inject({InputKind::KeyDown, 0, 0, 0, 0, 0, 0, 'A', U'a'});
  EXPECT_EQ(Count(widget.handled, msg::kKeyDown), 1);
  EXPECT_EQ(Count(widget.handled, msg::kChar), 1);
  EXPECT_EQ(Count(rootWidget.handled, msg::kKeyDown), 1); // posted on
  EXPECT_EQ(Count(rootWidget.handled, msg::kChar), 0);
  Inject({InputKind::KeyUp, 0, 0, 0, 0, 0, 0, 'A'});
  EXPECT_EQ(Count(rootWidget.handled, msg::kKeyUp), 1);
}

// Records the enter and the left-button calls. The move, leave and hover overrides are empty, so
// they neither add to the list nor run the base class's handling.
class CRecordingMouseTarget : public GUI::CNativeMouseTarget {
public:
  CRecordingMouseTarget() : CNativeMouseTarget(nullptr) {}
  void OnLeftButtonDown(GUI::IMouseEvent&) override { calls.push_back("down"); }
  void OnLeftButtonUp(GUI::IMouseEvent&) override { calls.push_back("up"); }
  void OnLeftClick(GUI::IMouseEvent&) override { calls.push_back("click"); }
  void OnMouseEnter(GUI::IMouseEvent&) override { calls.push_back("enter"); }
  void OnMouseMove(GUI::IMouseEvent&) override {}
  void OnMouseLeave(GUI::IMouseEvent&) override {}
  void OnMouseHover(GUI::IMouseEvent&) override {}
  std::vector<std::string> calls;
};

TEST_F(CWidgetTest, ButtonsHoldTheCaptureForAForeignMouseTarget) {
  CRecordingMouseTarget target;
  CTestChildWidget widget;
  widget.mouseTarget = &target;
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 40, 40));
  auto& tree = scene.ui->tree();
  // Puts the pointer into the widget before the press, which accounts for "enter" at the head of
  // the list.
  Inject({InputKind::PointerMove, 10, 10});
  Inject({InputKind::ButtonDown, 10, 10, 0, 0, 1});
  EXPECT_EQ(tree.capture(), widget.GetLiveWindow());
  Inject({InputKind::ButtonUp, 100, 100, 0, 0, 1}); // outside: the captor still gets it
  EXPECT_EQ(tree.capture(), nullptr);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"enter", "down", "up", "click"}));

  // The middle button takes and releases the capture and reaches no target call.
  target.calls.clear();
  Inject({InputKind::ButtonDown, 10, 10, 0, 0, 2});
  EXPECT_EQ(tree.capture(), widget.GetLiveWindow());
  Inject({InputKind::ButtonUp, 10, 10, 0, 0, 2});
  EXPECT_EQ(tree.capture(), nullptr);
  EXPECT_TRUE(target.calls.empty());
}

TEST_F(CWidgetTest, OwnMouseTargetTakesNoCapture) {
  CTestChildWidget widget;
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 40, 40));
  // No mouse target is set here, unlike in the test before, and the same press leaves the capture
  // free.
  Inject({InputKind::ButtonDown, 10, 10, 0, 0, 1});
  EXPECT_EQ(scene.ui->tree().capture(), nullptr);
  Inject({InputKind::ButtonUp, 10, 10, 0, 0, 1});
}

TEST_F(CWidgetTest, EraseDuringAPaintThroughItOnlyAnswers) {
  CFillGraphics red("red", kRed, &log);
  CTestChildWidget widget(&red);
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 40, 40));
  Screen();
  const int before = red.draws;
  widget.SetBoolOption(true); // paint on erase: the erase paints, then the paint
  widget.GetLiveWindow()->invalidate();
  Screen();
  EXPECT_EQ(red.draws, before + 2);
  // Erasing with the option cleared (as inside a paint through the erase) answers 1 and draws nothing.
  widget.SetBoolOption(false);
  const int now = red.draws;
  // The message carries no device context and is still answered with 1, which tells the sender
  // that the background counts as erased.
  EXPECT_EQ(widget.GetLiveWindow()->send(msg::kEraseBkgnd, 0, 0), 1);
  EXPECT_EQ(red.draws, now);
}

// --- drawers -------------------------------------------------------------------------

TEST_F(CWidgetTest, DrawIntoASurfaceWithoutAPaintContextDrawsNothing) {
  Graphics::CDIBBitmap bitmap(Core::C2DSize(20, 20), 32);
  std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  ASSERT_NE(surface, nullptr);
  rootWidget.DrawInto(*surface);
  // Brings any drawing still held by the surface into the bitmap's memory, so that the byte check
  // would notice it.
  surface->Flush();
  const std::uint8_t* bytes = bitmap.GetData();
  // Looks at all 1600 bytes, 20 by 20 pixels of 4 bytes each, and relies on a new bitmap starting
  // as zeros.
  EXPECT_TRUE(std::all_of(bytes, bytes + 20 * 20 * 4, [](std::uint8_t b) { return b == 0; }));
}

TEST_F(CWidgetTest, TheRecursiveDrawerDrawsTheTreeBottomUpAndSkipsHiddenChildren) {
  CFillGraphics a("a", kRed, &log), b("b", kGreen, &log), hiddenFill("hidden", kBlue, &log);
  CTestChildWidget first(&a), second(&b), hidden(&hiddenFill);
  ASSERT_TRUE(first.Make(rootWidget, 0, 0, 50, 50));
  ASSERT_TRUE(second.Make(rootWidget, 25, 25, 50, 50));
  ASSERT_TRUE(hidden.Make(rootWidget, 0, 0, 10, 10));
  // Hidden after its creation; the paint and the cleared log that follow ensure that a "hidden" in
  // the list could come just from the recursive drawer.
  hidden.SetVisible(false);
  Screen();
  log.clear();

  auto image = platform::gui::SharedImage::allocate(100, 100);
  // The zero offset and the clip of the whole image leave the drawing unshifted and uncut, so
  // image positions equal root positions.
  platform::gui::PaintContext dc(image, 0, 0, platform::gui::Region(Rect::ofSize(0, 0, 100, 100)));
  std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(Graphics::CreateAdaptedSurfaceForDC(&dc));
  ASSERT_NE(surface, nullptr);
  rootWidget.GetDrawer()->Draw(*surface);
  surface->Detach();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(PixelAt(image, 90, 90), kGrey); // the root printed its background
  // The first child covers 0 to 49 and the second 25 to 74, so (10, 10) is in the first alone,
  // (30, 30) in both and (60, 60) in the second alone.
  EXPECT_EQ(PixelAt(image, 10, 10), 0xFF0000u);
  EXPECT_EQ(PixelAt(image, 30, 30), 0x00FF00u); // the upper one over the lower
  EXPECT_EQ(PixelAt(image, 60, 60), 0x00FF00u);
  EXPECT_FALSE(rootWidget.GetDrawer()->SetOpacity(0.5));
}

TEST_F(CWidgetTest, AHiddenWidgetDrawsNothingThroughItsDrawer) {
  CFillGraphics red("red", kRed, &log);
  CTestChildWidget widget(&red);
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 20, 20));
  Screen();
  widget.SetVisible(false);
  Screen();
  const int before = red.draws;
  auto image = platform::gui::SharedImage::allocate(20, 20);
  platform::gui::PaintContext dc(image, 0, 0, platform::gui::Region(Rect::ofSize(0, 0, 20, 20)));
  // Calls the widget's drawer directly, so no tree walk gets a chance to pass over the hidden
  // window: the drawer has to check visibility itself.
  widget.GetWidgetDrawer().Draw(&dc);
  EXPECT_EQ(red.draws, before);
}

} // namespace
