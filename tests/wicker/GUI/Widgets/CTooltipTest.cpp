// The native tooltips: the typed calls they make of the tip, recorded, for
// creation, setters, relayed mouse messages and text changes.

#include "NativeControlsTestScene.h"

#include "Wicker/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringTooltip.h"
#include "Wicker/GUI/CWin32TypedEvents.h"
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"
#include "Wicker/GUI/Widgets/CTooltip.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CFontDescription.h"

#include <platform/gui/Fonts.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace Wicker::Testing {
namespace {

using GUI::Widgets::CTooltip;
using GUI::Widgets::CTooltipBase;
using GUI::Widgets::ITipControl;
using platform::gui::controls::TipDelay;

// Checks the tooltips by the calls they make of their tip. The fixture installs a factory that
// gives them a recording tip, which turns a call into one line of a shared log; styles, colours
// and message ids appear there in upper-case hex without prefix or padding, so 0x200 reads "200".
// Tests create a tooltip on the scene's parent widget, may clear the log to drop the lines of
// creation, act, and then compare or search the log. The two platform tests at the end leave the
// factory out and look at the tip that is really drawn.
std::string Hex(std::uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", v);
  return buffer;
}

class CRecordingTip : public ITipControl {
public:
  // The log is borrowed, not owned, and must outlive the tip. In the initialiser the outer name is
  // the member and the inner one the parameter.
  explicit CRecordingTip(std::vector<std::string>* log) : log(log) {}
  void AddWindowTool(platform::gui::Window&, const std::string& text) override { log->push_back("add " + text); }
  void UpdateText(platform::gui::Window&, const std::string& text) override { log->push_back("text " + text); }
  void SetMaxWidth(std::int32_t px) override { log->push_back("width " + std::to_string(px)); }
  void SetColors(std::uint32_t background, std::uint32_t text) override {
    log->push_back("colors " + Hex(background) + " " + Hex(text));
  }
  void SetDelay(TipDelay which, std::uint32_t ms) override {
    // The kind of delay is logged as its number, so "delay 3 4464" means kind 3 set to 4464 ms.
    log->push_back("delay " + std::to_string(static_cast<int>(which)) + " " + std::to_string(ms));
  }
  void Activate(bool active) override { log->push_back(active ? "activate" : "deactivate"); }
  void SetFont(const platform::gui::Font& font) override { log->push_back("font " + font.description().face); }
  void RelayEvent(platform::gui::Window&, const platform::gui::Msg& m) override {
    log->push_back("relay " + Hex(m.id));
  }
  std::vector<std::string>* log;
};

class CTooltipTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The factory is shared by all tooltips, not held by one, so it has to be in place before a
    // test creates its tip.
    CTooltipBase::SetTipControlFactory([this](platform::gui::UiThread&, std::uint32_t style) {
      log.push_back("create " + Hex(style));
      return std::make_unique<CRecordingTip>(&log);
    });
  }
  // The factory captures this fixture. Left installed, it would write to a destroyed log and would
  // also hand the recording tip to the platform tests, which need the real one.
  void TearDown() override { CTooltipBase::SetTipControlFactory({}); }
  void Mouse(platform::gui::InputKind kind, int x = 50, int y = 50) {
    platform::gui::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = 1;
    scene.Inject(e);
  }
  // Compares whole lines: "relay 200" is found, "relay" alone is not.
  bool Contains(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  CControlsScene scene;
  std::vector<std::string> log;
};

TEST_F(CTooltipTest, CreationRegistersTheWholeWindowWithTheCurrentTextAndWhatWasSet) {
  struct Case {
    int tipStyle;
    const char* style;
  };
  // Only tip style 1 changes the window style, adding 0x40 to the common 3; style 2 is created
  // just like 0.
  for (const Case& c : {Case{0, "3"}, Case{1, "43"}, Case{2, "3"}}) {
    log.clear();
    CTooltip tip(c.tipStyle);
    tip.SetText("");
    tip.SetBackgroundColor(0x102030);
    // Delays keep only their low 16 bits: 70000 - 65536 = 4464, and the -1 below becomes 65535.
    // The initial delay is sent for two kinds, 3 and 1, the show time for kind 2 alone.
    tip.SetInitialDelay(70000);
    tip.SetShowTime(-1);
    ASSERT_TRUE(tip.CreateNativeWindow(&scene.parentWidget));
    // The order is part of the check. The window is registered with the placeholder "No text"
    // first and the real text follows, even when it is empty. What was set before creation is held
    // back and sent last; the text colour, never set, goes along as opaque black.
    EXPECT_EQ(log,
              (std::vector<std::string>{std::string("create ") + c.style, "add No text", "text ", "width 4096",
                                        "colors FF102030 FF000000", "delay 3 4464", "delay 1 4464", "delay 2 65535"}))
        << c.tipStyle;
  }
}

TEST_F(CTooltipTest, SettersAfterCreationReachTheTipAtOnce) {
  CTooltip tip;
  ASSERT_TRUE(tip.CreateNativeWindow(&scene.parentWidget));
  log.clear();
  tip.SetInitialDelay(-1);
  // Both colours travel in one call, so setting the text colour also sends the background, here
  // its default 0xFFFFE1.
  tip.SetTextColor(0xFF0000);
  tip.SetText("Gain");
  EXPECT_EQ(log, (std::vector<std::string>{"delay 3 65535", "delay 1 65535", "colors FFFFFFE1 FFFF0000", "text Gain"}));
}

TEST_F(CTooltipTest, MouseMessagesAreRelayedAndPressesHideUntilRelease) {
  CTooltip tip;
  ASSERT_TRUE(tip.CreateNativeWindow(&scene.parentWidget));
  log.clear();
  Mouse(platform::gui::InputKind::PointerMove);
  Mouse(platform::gui::InputKind::ButtonDown);
  Mouse(platform::gui::InputKind::ButtonUp);
  EXPECT_TRUE(Contains("relay 200"));
  const auto down = std::find(log.begin(), log.end(), "deactivate");
  ASSERT_NE(down, log.end());
  // The search starts at the "deactivate" just found, so it passes only if the tip is activated
  // again after it was hidden.
  EXPECT_NE(std::find(down, log.end(), "activate"), log.end());
  log.clear();
  tip.SetShowOnClick(true);
  Mouse(platform::gui::InputKind::ButtonDown);
  const auto shown = std::find(log.begin(), log.end(), "activate");
  ASSERT_NE(shown, log.end());
  // With show on click, a press activates the tip, and the next line is a relayed mouse move
  // (0x200), not a button message.
  EXPECT_EQ(*(shown + 1), "relay 200");
  EXPECT_FALSE(Contains("deactivate"));
}

TEST_F(CTooltipTest, LeavingTheWidgetHidesAndRearmsTheTip) {
  CTooltip tip;
  ASSERT_TRUE(tip.CreateNativeWindow(&scene.parentWidget));
  // Gives the widget the mouse first, so that there is something to leave; the clear then drops
  // what the move logged.
  Mouse(platform::gui::InputKind::PointerMove);
  log.clear();
  Mouse(platform::gui::InputKind::PointerLeave);
  // Deactivating hides the tip, and activating at once lets a later move show it again.
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(CTooltipTest, TheParameterAndStringTooltipsFollowTheirObjects) {
  auto param = MakeParam(0, 10, 2.5);
  DataModel::GUIWidgets::CGUISysParamTooltip paramTip(param.get());
  DataModel::Objects::CCaptureString string("first");
  DataModel::GUIWidgets::CGUISysStringTooltip stringTip(&string);
  // A tooltip that follows no string must still be created, and must add nothing to the log when
  // the other two objects change.
  DataModel::GUIWidgets::CGUISysStringTooltip loose(nullptr);
  ASSERT_TRUE(paramTip.CreateNativeWindow(&scene.parentWidget));
  ASSERT_TRUE(stringTip.CreateNativeWindow(&scene.parentWidget));
  ASSERT_TRUE(loose.CreateNativeWindow(&scene.parentWidget));
  EXPECT_TRUE(Contains("text 2.50"));
  EXPECT_TRUE(Contains("text first"));
  log.clear();
  param->SetValue(7);
  string.SetText("second");
  // Exactly two lines: a change reaches only the tip that follows the changed object, and the
  // number comes formatted, 7 as "7.00".
  EXPECT_EQ(log, (std::vector<std::string>{"text 7.00", "text second"}));
}

TEST_F(CTooltipTest, UnderALightWidgetLeavingItHidesTheTipThoughTheHostKeepsTheMouse) {
  GUI::LightWidgets::CTextLightWidget label(true);
  label.AttachToHost(&scene.parentWidget, nullptr);
  CTooltip tip;
  ASSERT_TRUE(tip.CreateInParentObject(&label));
  EXPECT_TRUE(label.IsMouseSensitive());
  EXPECT_TRUE(Contains("add No text"));
  // The event is built by hand and passed straight to the label's handlers. No message reaches the
  // host window, so the tip can only be hidden by the label's own leave.
  GUI::CWin32NativeEvent native(scene.root->handle(), platform::gui::msg::kMouseMove, 0, 0);
  GUI::CWin32MouseEvent mouse(native);
  const auto enterAndLeave = [&] {
    label.GetMouseTarget()->OnMouseEnter(mouse);
    label.GetMouseTarget()->OnMouseLeave(mouse);
  };
  log.clear();
  label.GetMouseTarget()->OnMouseEnter(mouse);
  EXPECT_TRUE(log.empty());
  label.GetMouseTarget()->OnMouseLeave(mouse);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
  // The null host makes no new tip, but the tie to the label must be cut all the same: entering
  // and leaving it then logs nothing.
  tip.CreateNativeWindow(nullptr); // a new creation lets go of the light widget
  log.clear();
  enterAndLeave();
  EXPECT_TRUE(log.empty());
  // The host widget belongs to the scene and outlives this local label, so the label is detached
  // before it goes.
  label.AttachToHost(nullptr, nullptr);
}

TEST_F(CTooltipTest, AFontSetBeforeCreationIsGivenFirstAndAgainWhenChanged) {
  Graphics::CFontDescription description;
  description.SetFaceName("DejaVu Sans Mono");
  const Graphics::CFont font(description);
  CTooltip tip;
  ASSERT_NE(tip.GetFont(), nullptr);
  // Before a font is set, the tooltip answers with the default one, not with null.
  EXPECT_STREQ(tip.GetFont()->GetDescription()->GetFaceName(),
               Graphics::GetDefaultFont().GetDescription()->GetFaceName());
  tip.SetFont(font);
  ASSERT_TRUE(tip.CreateNativeWindow(&scene.parentWidget));
  EXPECT_EQ(log.at(1), "font DejaVu Sans Mono");
  description.SetFaceName("DejaVu Serif");
  // The font passed in is a temporary that is gone after this statement, yet GetFont below still
  // names it: the tooltip cannot rely on the caller's object.
  tip.SetFont(Graphics::CFont(description));
  EXPECT_EQ(log.back(), "font DejaVu Serif");
  EXPECT_STREQ(tip.GetFont()->GetDescription()->GetFaceName(), "DejaVu Serif");
}

TEST_F(CTooltipTest, WithoutAHostNothingIsMade) {
  CTooltip tip;
  EXPECT_FALSE(tip.CreateNativeWindow(nullptr));
  EXPECT_FALSE(tip.CreateInParentObject(nullptr));
  EXPECT_EQ(tip.GetTip(), nullptr);
  tip.SetText("later");
  // An empty log also means that the factory was never asked, since it logs "create" itself. The
  // text set without a tip raises no call.
  EXPECT_TRUE(log.empty());
}

TEST(CTooltipPlatformTest, ThePlatformsTipShowsTheTextAfterTheDelay) {
  CControlsScene scene;
  CTooltip tip;
  tip.SetText("Cutoff");
  tip.SetInitialDelay(100);
  ASSERT_TRUE(tip.CreateNativeWindow(&scene.parentWidget));
  platform::gui::InputEvent e;
  e.kind = platform::gui::InputKind::PointerMove;
  e.x = 40;
  e.y = 40;
  scene.Inject(e);
  platform::gui::controls::Tooltip* drawn = tip.GetTip()->GetPlatformTip();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->delay(TipDelay::Initial), 100u);
  // Time is handed in, so nothing waits: 50 ms after the move is short of the delay of 100, and
  // 150 ms is past it.
  drawn->tick(scene.time + 50);
  EXPECT_FALSE(drawn->isShown());
  drawn->tick(scene.time + 150);
  ASSERT_TRUE(drawn->isShown());
  EXPECT_EQ(drawn->shownLines(), (std::vector<std::string>{"Cutoff"}));
  tip.SetText("Resonance");
  // A new text replaces the lines of a tip that is already showing, without another delay.
  EXPECT_EQ(drawn->shownLines(), (std::vector<std::string>{"Resonance"}));
}

TEST(CTooltipPlatformTest, GetFontTellsTheFontTheTipDrawsWith) {
  CControlsScene scene;
  CTooltip tip;
  // No font given: only the default is held and the tip keeps its own.
  ASSERT_TRUE(tip.CreateNativeWindow(&scene.parentWidget));
  platform::gui::controls::Tooltip* drawn = tip.GetTip()->GetPlatformTip();
  ASSERT_NE(drawn, nullptr);
  const Graphics::IFont* first = tip.GetFont();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetHandle()->description(), drawn->font().description());
  // Callers may compare or keep the pointer while the font stays the same, so asking again must
  // not make a new object.
  EXPECT_EQ(tip.GetFont(), first) << "nothing changed: the same object";
  // The tip's font changed behind the tooltip's back: a font of its own.
  platform::gui::FontDescription serif;
  serif.face = "DejaVu Serif";
  serif.height = -15;
  // Goes past the tooltip, which is not told. GetFont therefore has to look at the font the tip
  // has now and not only at the one it holds.
  drawn->setFont(platform::gui::Fonts::instance().resolve(serif));
  const Graphics::IFont* mine = tip.GetFont();
  EXPECT_STREQ(mine->GetDescription()->GetFaceName(), "DejaVu Serif");
  // The object made for the foreign font is kept as well, and the second call returns the same
  // one.
  EXPECT_EQ(tip.GetFont(), mine);
  // One set through the tooltip is what the tip draws with.
  Graphics::CFontDescription mono;
  mono.SetFaceName("DejaVu Sans Mono");
  tip.SetFont(Graphics::CFont(mono));
  EXPECT_EQ(drawn->font().description().face, "DejaVu Sans Mono");
  EXPECT_STREQ(tip.GetFont()->GetDescription()->GetFaceName(), "DejaVu Sans Mono");
}

} // namespace
} // namespace Wicker::Testing
