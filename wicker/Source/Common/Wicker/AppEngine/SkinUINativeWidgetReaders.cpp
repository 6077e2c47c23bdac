// Native widgets of a skin: the attributes every widget shares, those of
// widgets with a native window of their own, their placement in the layout
// and the window stacks, and the font tooltips start from.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CRecursiveWidgetGraphics.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/CCursor.h"
#include "Wicker/GUI/CWidget.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CTooltip.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CFontDescription.h"
#include "Wicker/Layout/CGroupLayoutCell.h"
#include "Wicker/Layout/CLayoutOptions.h"

namespace Wicker::AppEngine {

namespace {
const char* NonEmpty(const char* text) {
  return text != nullptr && *text != 0 ? text : nullptr;
}
} // namespace

void CSkinUIElementsHandler::ReadWidgetStateAttributes(GUI::IWidgetBase& widget, const TAttributes& attributes) {
  // The widget keeps a copy of the cursor.
  if (std::unique_ptr<GUI::ICursor> cursor{ReadCursor(attributes)})
    widget.SetCursor(cursor.get());
  widget.SetVisible(!AttributeEquals(attributes, "visible", "false"));
  if (const char* autoFocus = attributes.GetValue("auto_focus"))
    widget.SetAutoFocus(std::string(autoFocus) != "false");
  // Its result does not count: "<id>.enabled" is published where referred.
  mModelFactory.ExposeEnabled(widget, attributes, "");
  if (NonEmpty(attributes.GetValue("opacity")) != nullptr)
    widget.SetOpacity(float(ReadOpacity(attributes, widget.GetOpacity())));
}

bool CSkinUIElementsHandler::ReadWidgetAttributes(GUI::IWidgetBase& widget, const TAttributes& attributes,
                                                  Graphics::I2DGraphics* dragImage) {
  ReadWidgetStateAttributes(widget, attributes);
  if (!ReadDragDropAttributes(widget, attributes, dragImage))
    return false;
  const char* id = NonEmpty(attributes.GetValue("id"));
  if (id == nullptr)
    return true;
  const std::string base = std::string(id) + ".";
  GUI::IWidgetBase* w = &widget;
  if (!PublishMouseOver(widget, attributes))
    return false;
  const std::string focus = base + "focus";
  if (!PublishValue(
          focus, "object", "focus", [w] { return w->HasFocus() ? 1.0 : 0.0; },
          [w](double v) { w->SetFocus(DataModel::ParamToBool(v)); }, 0, 1, focus.c_str(), 0.0,
          widget.GetFocusChangedEvent()))
    return false;
  const std::string opacity = base + "opacity";
  return PublishValue(
      opacity, "object", "opacity", [w] { return double(w->GetOpacity()); },
      [w](double v) { w->SetOpacity(float(std::isnan(v) ? w->GetOpacity() : std::clamp(v, 0.0, 1.0))); }, 0, 1,
      opacity.c_str(), std::numeric_limits<double>::quiet_NaN(), widget.GetOpacityChangedEvent());
}

bool CSkinUIElementsHandler::PublishMouseOver(GUI::IWidgetBase& widget, const TAttributes& attributes) {
  const char* id = NonEmpty(attributes.GetValue("id"));
  if (id == nullptr)
    return true;
  GUI::IWidgetBase* w = &widget;
  const std::string mouseOver = std::string(id) + ".mouse_over";
  return PublishValue(
      mouseOver, "widget", "mouse_over", [w] { return w->IsMouseOver() ? 1.0 : 0.0; }, nullptr, 0, 1, mouseOver.c_str(),
      0.0, widget.GetMouseOverChangedEvent());
}

bool CSkinUIElementsHandler::ReadNativeWidgetAttributes(GUI::IWidget& widget, const TAttributes& attributes) {
  using EBuffer = GUI::IWidget::EDoubleBuffer;
  EBuffer mode = AttributeEquals(attributes, "offscreen_type", "card")   ? EBuffer::kOn
                 : AttributeEquals(attributes, "offscreen_type", "none") ? EBuffer::kOff
                                                                         : EBuffer::kSystem;
  // Either switch with any text but "true" turns buffering off, whatever
  // "offscreen_type" said.
  for (const char* name : {"anti_flicker", "buffered"})
    if (const char* value = attributes.GetValue(name); value != nullptr && std::string(value) != "true")
      mode = EBuffer::kOff;
  widget.SetDoubleBuffered(mode);
  // A skin inside another is drawn with its host: it updates on its own.
  if (mSkinUI != nullptr && mSkinUI->GetLevel() > 1)
    widget.SetAutoUpdate(true);
  // A drag of this widget shows the widget itself; the skin model keeps
  // the graphics as long as the captures that show them.
  CRecursiveWidgetGraphics* dragImage = nullptr;
  if (attributes.GetValue("drag_source_ids") != nullptr) {
    dragImage = new CRecursiveWidgetGraphics(widget);
    AddOwnedObject(mModelFactory.GetTargetModel(), dragImage);
  }
  return ReadWidgetAttributes(widget, attributes, dragImage);
}

bool CSkinUIElementsHandler::PlaceNativeWidget(GUI::CWidget* widget, const TAttributes& attributes, int width,
                                               int height, bool autoWidth, bool autoHeight, bool applySize,
                                               bool createNow) {
  WarnOfClampedSize(attributes);
  // A size below 0 would reach the layout's sums as a negative extent.
  width = std::clamp(width, 0, kMaxExtent);
  height = std::clamp(height, 0, kMaxExtent);
  auto* cell = new Layout::CGroupLayoutCell(width, height, 0, 0, 0, Layout::kLayoutColumn);
  cell->SetAutoWidth(autoWidth);
  cell->SetAutoHeight(autoHeight);
  if (applySize && widget != nullptr)
    widget->SetSize(Core::C2DSize(width, height));
  Layout::CLayoutOptions options;
  ReadLayoutOptions(options, attributes);
  const bool published = PublishLayoutOptions(OpenLayoutLevel(cell, options), attributes);
  if (createNow && widget != nullptr && !widget->HasHandle()) {
    // Queued before its level opens: it goes above the enclosing level's
    // last native widget.
    QueueWidgetOpen(widget, cell);
    mSkinUI->RegisterElementWidget(attributes.GetValue("id"), widget);
  }
  const SWidgetLevel parent = GetCurrentParent();
  const SWidgetLevel position = GetCurrentPosition();
  SWidgetLevel level;
  level.window = parent.window;
  level.native = static_cast<GUI::IWidget*>(widget);
  mParents.push_back(level);
  SWidgetLevel children;
  children.window = position.window;
  children.glHost = position.glHost;
  mPositions.push_back(children);
  return published;
}

const Graphics::IFont& CSkinUIElementsHandler::GetTooltipFont() {
  if (mTooltipFont)
    return *mTooltipFont;
  Graphics::CFontManager& fonts = Graphics::CFontManager::GetInstance();
  // The font a tip draws with is known once a tip exists: one is made over
  // a disabled window of its own and goes again at once. Declared so that
  // the tip goes first, then the widget it follows, then the window.
  GUI::CGenericWindow window;
  window.SetEnabled(false);
  if (window.Create(GUI::kNoWindow) && window.HasHandle()) {
    GUI::Widgets::CPanelWidget host;
    GUI::Widgets::CTooltip tooltip;
    platform::gui::Window* parent = GUI::FindWindow(window.GetHandle());
    if (parent != nullptr && host.CreateChildWindow(parent, false, false) && tooltip.CreateNativeWindow(&host))
      if (const Graphics::IFont* font = tooltip.GetFont())
        mTooltipFont = std::make_unique<Graphics::CSharedFont>(fonts, *font->GetDescription());
  }
  if (window.HasHandle())
    window.DestroyWindow();
  // Without a window the default GUI font stands for the tip's.
  if (!mTooltipFont)
    mTooltipFont = std::make_unique<Graphics::CSharedFont>(fonts, Graphics::GetDefaultFontDescription());
  return *mTooltipFont;
}

} // namespace Wicker::AppEngine
