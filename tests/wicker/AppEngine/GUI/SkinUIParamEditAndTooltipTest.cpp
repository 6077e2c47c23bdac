// The parameter edit box and the tooltips of a skin on the memory back end:
// the box shows its parameter in the element's format and commits typed
// text once per Enter or focus loss inside one gesture; a tooltip shows a
// fixed text, a string's or a parameter's text over the element that holds
// it, or nowhere outside any widget. The controls' gestures are registered
// as the skin's until the model disconnects.

#include <memory>
#include <string>
#include <vector>

#include "../../GUI/Widgets/NativeControlsTestScene.h"
#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"

namespace Wicker::AppEngine::Testing {
namespace {

using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using GUI::Widgets::CTooltipBase;
namespace vk = platform::gui::vk;

/// A host window for the skin's windows and the skin's outermost open list,
/// opened by Show as a shown skin opens it.
struct SEditSkin {
  // Members are destroyed in reverse order, so the skin fixture goes first, while the open list,
  // the host window and the scene it refers to still exist. Keep the scene first and the fixture
  // after the others.
  Wicker::Testing::CWidgetScene scene;
  GUI::CGenericWindow host;
  CWidgetOpenList outer;
  SSkinFixture f;
  std::uint32_t time = 1000;

  // Prepares the surroundings before any skin is parsed: a visible 400 x 300 host without a
  // parent, and a root context that names it as parent window and the outer list as open list. The
  // list starts closed, so that loading and showing stay separate steps.
  SEditSkin() {
    host.SetSize({400, 300});
    EXPECT_TRUE(host.Create(GUI::kNoWindow));
    host.SetVisible(true);
    outer.SetOpened(false);
    CSkinUIElementsHandler::CHandlerState state;
    state.parent.window = static_cast<GUI::IWindow*>(&host);
    // The context receives the address of the list, not a copy, which is why Show can later act on
    // the same list.
    state.openList = &outer;
    f.Handler().SetRootContext(state);
  }
  ~SEditSkin() {
    // The skin's objects are released while the host window still exists; the host is destroyed
    // after them.
    f.ui.model.Clear();
    host.DestroyWindow();
  }
  // Wraps the pieces in a skin with a single window "w", the id that Key looks up. The scene is
  // pumped even after a failed parse, and the parse result is handed back for the caller to
  // assert.
  bool Load(const std::string& model, const std::string& window, const std::string& body) {
    const std::string skin =
        "<SKIN><MODEL>" + model + "</MODEL><WINDOW id='w' " + window + ">" + body + "</WINDOW></SKIN>";
    const bool loaded = f.factory->ParseSkinString(skin.c_str(), nullptr);
    scene.Pump();
    return loaded;
  }
  void Show() {
    outer.SetOpened(true);
    outer.Execute();
    scene.Pump();
  }
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject(id));
  }
  // Gives null both for an unknown id and for a widget of another type, so one null check in a
  // test covers both.
  template <class T> T* Widget(const char* id) {
    auto it = f.ui.widgets.find(id);
    return it == f.ui.widgets.end() ? nullptr : dynamic_cast<T*>(it->second);
  }
  /// Key presses into the skin's window "w".
  void Key(std::uint32_t code, char32_t character) {
    platform::gui::Window* window = GUI::FindWindow(f.ui.windows["w"]->GetHandle());
    // A fatal assertion leaves only this helper; the calling test carries on after it.
    ASSERT_NE(window, nullptr);
    platform::gui::InputEvent e;
    e.kind = platform::gui::InputKind::KeyDown;
    e.vk = code;
    e.character = character;
    // The first pass sends the key down with its character, then turns the same event into a key
    // up without one for the second pass. Time advances before each event: the first key goes down
    // at 1600 and up at 2200.
    for (int i = 0; i < 2; ++i) {
      time += 600;
      e.time = time;
      scene.backend_->inject(window->handle(), e, time);
      scene.Pump();
      e.kind = platform::gui::InputKind::KeyUp;
      e.character = 0;
    }
  }
  // Each byte serves as key code and as character, so the text has to be plain ASCII. The keys are
  // addressed to the window, so the tests focus the box beforehand.
  void Type(const std::string& text) {
    for (char c : text)
      Key(static_cast<unsigned char>(c), static_cast<unsigned char>(c));
  }
};

// The tests depend on these numbers: 2.5 is the text shown before any edit, and a typed 12 exceeds
// the maximum and ends up as 10.
const char* const kParam = "<PARAM id='p' min='0' max='10' default='2.5'/>";

TEST(SkinUIParamTextEditBox, ItShowsItsParameterInTheElementsFormatAtItsDefaultSize) {
  struct Case {
    const char* attributes;
    const char* shown;
    int width;
    int height;
  };
  const Case cases[] = {
      {"", "2.5", 100, 20}, // the parameter's own text, 100 x 20 units
      {"value_format='.3'", "2.500", 100, 20},
      {"value_format='.2' width='60' height='14'", "2.50", 60, 14},
      {"value_format='%.3f'", "2.5", 100, 20}, // not a skin format: a warning, the default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    SEditSkin s;
    ASSERT_TRUE(s.Load(kParam, "", std::string("<PARAM_TEXT_EDIT_BOX id='e' param_id='p' ") + c.attributes + "/>"))
        << s.f.log.Lines(0);
    // Compares two truth values: the warning must be logged for the case whose attributes contain
    // a percent sign, and must be absent for the others.
    EXPECT_EQ(s.f.log.Lines(1).find("Invalid value format") != std::string::npos,
              std::string(c.attributes).find('%') != std::string::npos)
        << s.f.log.Lines(1);
    auto* box = s.Widget<CGUISysParamTextEditBox>("e");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetParamTextControl().GetControl().GetTargetParam(), s.Param("p"));
    // The control holds its text as soon as the skin is loaded; the native edit is examined only
    // after Show.
    EXPECT_STREQ(box->GetParamTextControl().GetValue(), c.shown);
    s.Show();
    ASSERT_TRUE(box->HasHandle());
    ASSERT_NE(box->GetEdit(), nullptr);
    EXPECT_EQ(box->GetEdit()->text(), c.shown);
    EXPECT_EQ(box->GetSize(), Core::C2DSize(c.width, c.height));
  }
}

TEST(SkinUIParamTextEditBox, EnterAndFocusLossCommitOnceInsideOneGesture) {
  SEditSkin s;
  ASSERT_TRUE(s.Load(kParam + std::string("<STRING id='t'/>"), "",
                     "<PARAM_TEXT_EDIT_BOX id='e' param_id='p'/><TEXT_EDIT_BOX id='o' string_id='t'/>"))
      << s.f.log.Lines(0);
  auto* box = s.Widget<CGUISysParamTextEditBox>("e");
  auto* other = s.Widget<GUI::CWidget>("o");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(other, nullptr);
  // The recorder takes the concrete parameter class, while Param returns the interface.
  auto* param = dynamic_cast<DataModel::Objects::CCaptureParam*>(s.Param("p"));
  ASSERT_NE(param, nullptr);
  Wicker::Testing::CParamRecorder recorder(*param);
  s.Show();
  box->SetFocus(true);
  s.scene.Pump();
  // With the old text selected, typing replaces it; otherwise the new characters would join the
  // 2.5 already there.
  box->SelectAll();
  s.Type("3.5");
  s.Key(vk::kReturn, U'\r');
  // No value is logged for the partial texts "3" and "3.": only Enter writes. It also ends the
  // gesture, and a new one begins at once because the box is still being edited.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "value 3.500000 in gesture", "end", "begin"}));
  // Only the record is emptied; the gesture opened by Enter is still running, so the next expected
  // log has no "begin".
  recorder.log.clear();
  box->SelectAll();
  s.Type("12");
  other->SetFocus(true);
  s.scene.Pump();
  // Held to the range, in the gesture the Enter opened; one end.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"value 10.000000 in gesture", "end"}));
  EXPECT_FALSE(param->IsCapturing());
}

TEST(SkinUIChildCaptures, EachEditingControlIsTheSkinsGestureUntilTheModelDisconnects) {
  SEditSkin s;
  ASSERT_TRUE(s.Load(kParam + std::string("<STRING id='t'/>"), "",
                     "<PARAM_TEXT_EDIT_BOX id='e' param_id='p'/><TEXT_EDIT_BOX id='o' string_id='t'/>"
                     "<SYSTEM_PARAM_CHECKBOX id='c' param_id='p'/>"))
      << s.f.log.Lines(0);
  auto* box = s.Widget<CGUISysParamTextEditBox>("e");
  ASSERT_NE(box, nullptr);
  const std::vector<Core::IConstCapture*>& captures = s.f.ui.childCaptures;
  // One entry for each of the three controls, including the text box bound to a string rather than
  // a parameter.
  EXPECT_EQ(captures.size(), 3u);
  EXPECT_NE(std::find(captures.begin(), captures.end(), &box->GetParamTextControl()), captures.end());
  s.f.ui.model.Clear();
  // The fixture's destructor clears the model once more, so clearing has to work on a model that
  // is already empty.
  EXPECT_TRUE(s.f.ui.childCaptures.empty());
}

// Upper-case digits without a prefix, so 0x43 becomes "43". A 32-bit value needs at most eight
// digits, which fit the buffer with the terminator.
std::string Hex(std::uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", v);
  return buffer;
}

/// Records the tips made and the texts they are given.
class CRecordingTip : public GUI::Widgets::ITipControl {
public:
  explicit CRecordingTip(std::vector<std::string>* log) : log(log) {}
  // Text passed here is not recorded; the "text" entries in the logs come from UpdateText alone.
  void AddWindowTool(platform::gui::Window&, const std::string&) override {}
  void UpdateText(platform::gui::Window&, const std::string& text) override { log->push_back("text " + text); }
  void SetMaxWidth(std::int32_t) override {}
  void SetColors(std::uint32_t, std::uint32_t) override {}
  void SetDelay(platform::gui::controls::TipDelay, std::uint32_t) override {}
  void Activate(bool) override {}
  void SetFont(const platform::gui::Font&) override {}
  void RelayEvent(platform::gui::Window&, const platform::gui::Msg&) override {}
  std::vector<std::string>* log;
};

// The factory is shared by all tooltips and keeps a pointer to this object, as do the tips it
// makes. Tests therefore declare the recorder before the skin, so that it is destroyed after it,
// and the destructor puts an empty factory back.
struct STipRecorder {
  STipRecorder() {
    CTooltipBase::SetTipControlFactory([this](platform::gui::UiThread&, std::uint32_t style) {
      log.push_back("tip " + Hex(style));
      return std::make_unique<CRecordingTip>(&log);
    });
  }
  ~STipRecorder() { CTooltipBase::SetTipControlFactory({}); }
  std::vector<std::string> log;
};

TEST(SkinUITooltip, ItShowsItsTextOverTheElementThatHoldsIt) {
  struct Case {
    const char* window;
    const char* body;
    std::vector<std::string> log;
  };
  // Left open on purpose: the case's body and the closing tag are appended when the skin is
  // loaded.
  const char* const box = "<TEXT_EDIT_BOX string_id='s'>";
  // A string takes precedence over a fixed text, and with neither the tip is still made with an
  // empty text. The balloon style turns 3 into 43 in hexadecimal; "Balloon" with a capital does
  // not match and leaves 3.
  const Case cases[] = {
      {"", "<TOOLTIP text='Fixed'/>", {"tip 3", "text Fixed"}},
      {"", "<TOOLTIP string_id='s' text='ignored'/>", {"tip 3", "text abc"}},
      {"", "<TOOLTIP tip_style='balloon'/>", {"tip 43", "text "}},
      {"", "<TOOLTIP string_id='s' tip_style='balloon'/>", {"tip 43", "text abc"}},
      {"", "<TOOLTIP tip_style='Balloon' text='x'/>", {"tip 3", "text x"}},
      {"", "<PARAM_TOOLTIP param_id='p'/>", {"tip 3", "text 2.5"}},
      {"", "<PARAM_TOOLTIP param_id='p' value_format='.3' tip_style='balloon'/>", {"tip 43", "text 2.500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    STipRecorder tips;
    SEditSkin s;
    ASSERT_TRUE(s.Load(kParam + std::string("<STRING id='s' default='abc'/>"), c.window,
                       std::string(box) + c.body + "</TEXT_EDIT_BOX>"))
        << s.f.log.Lines(0);
    // The tip a first tooltip makes to learn the font goes at once.
    tips.log.clear();
    s.Show();
    EXPECT_EQ(tips.log, c.log);
  }
}

TEST(SkinUITooltip, ItFollowsALightWidgetAndItsString) {
  STipRecorder tips;
  SEditSkin s;
  ASSERT_TRUE(s.Load("<STRING id='s' default='abc'/>", "background_color='#808080'",
                     "<WIDGET width='20' height='20'><TOOLTIP string_id='s'/></WIDGET>"))
      << s.f.log.Lines(0);
  tips.log.clear();
  s.Show();
  EXPECT_EQ(tips.log, (std::vector<std::string>{"tip 3", "text abc"}));
  auto* string = Runtime::GetInterface<DataModel::ICaptureString>(s.f.ui.model.GetObjects().FindObject("s"));
  ASSERT_NE(string, nullptr);
  // No pump or second Show follows, so the tip has to receive the new text during the call itself.
  string->SetValue("def");
  EXPECT_EQ(tips.log.back(), "text def");
}

TEST(SkinUITooltip, DirectlyInAWindowItShowsOverTheWindowsContent) {
  // The window's content widget holds it, filled or not.
  for (const char* window : {"", "background_color='#808080'"}) {
    SCOPED_TRACE(window);
    STipRecorder tips;
    SEditSkin s;
    ASSERT_TRUE(s.Load("", window, "<TOOLTIP text='found'/>")) << s.f.log.Lines(0);
    tips.log.clear();
    s.Show();
    EXPECT_EQ(tips.log, (std::vector<std::string>{"tip 3", "text found"}));
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
