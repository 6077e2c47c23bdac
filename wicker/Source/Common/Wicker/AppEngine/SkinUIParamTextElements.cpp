// The elements that show a parameter's value as text: PARAM_TEXT (display
// only) and PARAM_TEXT_CONTROL (operated like a knob, its text colour per
// state). Both format the value through the element's value format, draw
// it with the element's text style and take the measured text as their
// default size; a text without a "width" never wraps.

#include <string>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamTextControl.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamTextWidget.h"

namespace Wicker::AppEngine {

namespace GW = DataModel::GUIWidgets;

namespace {

bool IsAbsentOrEmpty(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* text = attributes.GetValue(name);
  return text == nullptr || *text == 0;
}

Graphics::CByteColor ColourOf(const CRGBColor& c) {
  return {c.red, c.green, c.blue};
}

} // namespace

void CSkinUIElementsHandler::BindTextViewer(DataModel::Controls::CParamTextViewer& viewer,
                                            const TAttributes& attributes) {
  using TConnect = TConnectCommand<DataModel::Controls::CParamTextViewer, DataModel::IConstCaptureParam>;
  mModelFactory.QueueLinkCommand(new TConnect(mModelFactory.GetFinder(), &viewer,
                                              &DataModel::Controls::CParamTextViewer::Connect,
                                              attributes.GetValue("param_id")));
  mModelFactory.GetTargetModel().AddDisconnectable(&viewer, false);
}

bool CSkinUIElementsHandler::ReadTextViewerFormat(DataModel::Objects::CParamDataToText& converter,
                                                  const TAttributes& attributes) {
  // The viewer shows the parameter's own text ("{text_value} {unit}")
  // until the skin formats the number itself: then the text is the number
  // alone, in the skin's format and template ("content" around "{value}").
  bool given = false;
  for (const char* name : {"value_format", "content", "value_suffix", "drop_trailing_zeros", "significant_digits",
                           "add_space_after_value"})
    given = given || attributes.GetValue(name) != nullptr;
  if (!given)
    return true;
  const bool result = mModelFactory.ReadValueFormat(converter.GetNumberSettings(), attributes);
  converter.SetTemplate("{value}");
  return result;
}

Core::C2DSize CSkinUIElementsHandler::ReadValueTextSize(Graphics::CTextDrawer& drawer, int width, int height) {
  const double scale = GetImagePixelScale();
  // A text of automatic width never wraps.
  if (width == -1) {
    Graphics::CTextOptions options = drawer.GetTextOptions();
    options.flags = static_cast<std::uint8_t>(options.flags & ~2u);
    drawer.SetTextOptions(options);
  }
  const Core::C2DSize measured = drawer.Measure(width == -1 ? 0 : UnitsToPixels(width, scale), nullptr);
  return Core::C2DSize(width != -1 ? width : PixelsToUnits(measured.GetWidth(), scale),
                       height != -1 ? height : PixelsToUnits(measured.GetHeight(), scale));
}

bool CSkinUIElementsHandler::StartParamText(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* text = new GW::CGUIParamTextWidget;
  BindTextViewer(text->GetTextViewer(), attributes);
  Graphics::CTextDrawer& drawer = text->GetTextDrawer();
  result = ReadTextAttributes(drawer, attributes) && result;
  result = ReadTextViewerFormat(text->GetTextViewer().GetViewer().GetTextConverter(), attributes) && result;
  const int width = GetExtentAttribute(attributes, "width", -1);
  const int height = GetExtentAttribute(attributes, "height", -1);
  const Core::C2DSize size = ReadValueTextSize(drawer, width, height);
  drawer.SetAutoSize(IsAbsentOrEmpty(attributes, "width"), IsAbsentOrEmpty(attributes, "height"));
  return AddLightWidget(text, attributes, false, size.GetWidth(), size.GetHeight(), false, false, width != -1, true) &&
         result;
}

bool CSkinUIElementsHandler::StartParamTextControl(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* control = new GW::CGUIParamTextControl(nullptr, true);
  BindControl("param_id", control->GetControl(), attributes, nullptr);
  BindTextViewer(control->GetTextViewer(), attributes);
  CloseOnDisconnect([control] {
    control->GetMouseControl().CloseFineEdit();
    control->GetKeyboardControl().CloseFineEdit();
  });
  GW::CTextControlGraphics& graphics = control->GetTextGraphics();
  Graphics::CTextDrawer& drawer = graphics.GetTextDrawer();
  result = ReadTextAttributes(drawer, attributes) && result;
  result = ReadTextViewerFormat(control->GetTextViewer().GetViewer().GetTextConverter(), attributes) && result;
  const int width = GetExtentAttribute(attributes, "width", -1);
  const int height = GetExtentAttribute(attributes, "height", -1);
  const Core::C2DSize size = ReadValueTextSize(drawer, width, height);
  drawer.SetAutoSize(width == -1, height == -1);
  control->SetResetModifierKey(ReadResetModifierKey(attributes));
  // Each state's colour falls back on the one before it in this order.
  const unsigned scope = GetCurrentTextColor();
  const CRGBColor normal{static_cast<unsigned char>(scope & 0xff), static_cast<unsigned char>((scope >> 8) & 0xff),
                         static_cast<unsigned char>((scope >> 16) & 0xff)};
  const CRGBColor disabled = GetColorAttribute(attributes, "text_color_disabled", normal);
  const CRGBColor hover = GetColorAttribute(attributes, "text_color_hover", normal);
  const CRGBColor focus = GetColorAttribute(attributes, "text_color_focus", hover);
  const CRGBColor pushed = GetColorAttribute(attributes, "text_color_pushed", focus);
  graphics.SetStateTextColor(GW::PushableWidget::kNormal, ColourOf(normal));
  graphics.SetStateTextColor(GW::PushableWidget::kDisabled, ColourOf(disabled));
  graphics.SetStateTextColor(GW::PushableWidget::kHover, ColourOf(hover));
  graphics.SetStateTextColor(GW::PushableWidget::kFocused, ColourOf(focus));
  graphics.SetStateTextColor(GW::PushableWidget::kPushed, ColourOf(pushed));
  if (const int range = GetIntAttribute(attributes, "pixel_range", -1); range != -1)
    control->SetPixelRange(UnitsToPixels(range, GetImagePixelScale()));
  control->SetHorizontal(AttributeEquals(attributes, "orientation", "horizontal"));
  result = ReadParamControlAttributes(control->GetControl(), attributes, nullptr) && result;
  return AddLightWidget(control, attributes, true, size.GetWidth(), size.GetHeight(), false, false, width != -1,
                        true) &&
         result;
}

} // namespace Wicker::AppEngine
