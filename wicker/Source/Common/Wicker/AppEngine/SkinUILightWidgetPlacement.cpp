// Light widgets of a skin put in place: their group cells, a native host
// where the element needs one (a system widget, an OpenGL widget outside a
// GL host, a widget with no light parent), the parent and position levels
// their children go into, their pushed state, and the application's own
// widget elements.
#include <algorithm>
#include <memory>
#include <string>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/BlendModes.h"
#include "Wicker/AppEngine/CCustomWidgetWrapper.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ICustomWidgetFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinUICustomWidgetParser.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/CCursor.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/GUI/OpenGL/CGLLightWidgetAdapter.h"
#include "Wicker/Layout/CLayoutOptions.h"

namespace Wicker::AppEngine {

namespace {
bool HasText(const char* value) {
  return value != nullptr && *value != 0;
}
} // namespace

bool CSkinUIElementsHandler::IsLightWidget(const void* object) const {
  return object != nullptr && (object == mRootLightWidget || mLightWidgets.count(object) != 0);
}

bool CSkinUIElementsHandler::WantsBufferedLightWidget(const TAttributes& attributes) {
  const char* deciding = attributes.GetValue("buffered");
  if (deciding == nullptr)
    deciding = attributes.GetValue("anti_flicker");
  return deciding != nullptr && std::string(deciding) == "true";
}

void CSkinUIElementsHandler::ReadLightDrawingAttributes(GUI::CLightWidget& widget, const TAttributes& attributes) {
  // Buffered: the widget keeps its composed subtree off screen. Nothing
  // here switches it off.
  if (WantsBufferedLightWidget(attributes))
    widget.SetHelperObjectEnabled(true);
  if (const char* mode = attributes.GetValue("blend_mode"))
    widget.SetBlendMode(static_cast<int>(BlendModeFromName(mode)));
}

bool CSkinUIElementsHandler::ReadLightWidgetAttributes(GUI::CLightWidget& widget, const TAttributes& attributes) {
  ReadLightDrawingAttributes(widget, attributes);
  // A native panel over the widget carries its drag and drop and its
  // published focus and opacity (PlaceGraphicsWidget).
  if (mCommonOnPanel) {
    ReadWidgetStateAttributes(widget.GetWidgetBase(), attributes);
    return true;
  }
  // A drag of the widget shows its own graphics.
  return ReadWidgetAttributes(widget.GetWidgetBase(), attributes, widget.GetGraphics());
}

namespace {
/// A share of a native host and its light tree, held by every cell that
/// places one of them; a base ahead of the cell's, so the host goes after
/// the cell stopped listening to its widget, whichever cell goes last.
struct SHeldHost {
  std::shared_ptr<GUI::CWidget> host;
};

class CHostLayoutCell : private SHeldHost, public GUI::CWidgetLayoutCell {
public:
  CHostLayoutCell(std::shared_ptr<GUI::CWidget> host, int hMargin, int vMargin, int spacing, Layout::ELayoutType type)
      : SHeldHost{host}, CWidgetLayoutCell(static_cast<GUI::IWidget*>(host.get()), hMargin, vMargin, spacing, type) {}
};

class CHeldLightLayoutCell : private SHeldHost, public GUI::CLightWidgetLayoutCell {
public:
  CHeldLightLayoutCell(std::shared_ptr<GUI::CWidget> host, GUI::CLightWidget* widget, int hMargin, int vMargin,
                       int spacing, Layout::ELayoutType type)
      : SHeldHost{std::move(host)}, CLightWidgetLayoutCell(widget, hMargin, vMargin, spacing, type) {}
};

Layout::ELayoutType ReadLayoutType(const Containers::IConstNamedAttributes& attributes) {
  if (AttributeEquals(attributes, "layout_type", "row"))
    return Layout::kLayoutRow;
  if (AttributeEquals(attributes, "layout_type", "layer_stack"))
    return Layout::kLayoutStack;
  return Layout::kLayoutColumn;
}

/// The margins and spacing of a widget's group cell.
struct SCellSpacing {
  int hMargin;
  int vMargin;
  int spacing;
};
SCellSpacing ReadCellSpacing(const Containers::IConstNamedAttributes& attributes) {
  using H = CSkinUIElementsHandler;
  const int margin = H::GetExtentAttribute(attributes, "margin", 0);
  return {H::GetExtentAttribute(attributes, "h_margin", margin), H::GetExtentAttribute(attributes, "v_margin", margin),
          H::GetExtentAttribute(attributes, "spacing", 0)};
}
} // namespace

template <class TCell> static Layout::CGroupLayoutCell*
FinishWidgetCell(CSkinUIElementsHandler& handler, TCell* cell, const Containers::IConstNamedAttributes& attributes,
                 int width, int height, bool autoWidth, bool autoHeight, bool applySize, bool& ok) {
  cell->SetAutoWidth(autoWidth);
  cell->SetAutoHeight(autoHeight);
  if ((!autoWidth || !autoHeight) && applySize)
    cell->SetPresetSize(Core::C2DSize(std::clamp(width, 0, CSkinUIElementsHandler::kMaxExtent),
                                      std::clamp(height, 0, CSkinUIElementsHandler::kMaxExtent)));
  ok = handler.ReadGroupCellAttributes(*cell, attributes);
  Layout::CLayoutOptions options;
  CSkinUIElementsHandler::ReadLayoutOptions(options, attributes);
  // Every placed element publishes its options, as the group cells do.
  ok = handler.PublishLayoutOptions(handler.OpenLayoutLevel(cell, options), attributes) && ok;
  return cell;
}

Layout::CGroupLayoutCell* CSkinUIElementsHandler::CreateLightGroupCell(GUI::CLightWidget* widget,
                                                                       const TAttributes& attributes, int width,
                                                                       int height, bool autoWidth, bool autoHeight,
                                                                       bool applySize) {
  const SCellSpacing s = ReadCellSpacing(attributes);
  // The cell keeps the widget's host (and so the widget) while it lives:
  // a skin's cells and widgets may go in any order.
  const auto held = mLightWidgets.find(widget);
  auto* cell = new CHeldLightLayoutCell(held != mLightWidgets.end() ? held->second : nullptr, widget, s.hMargin,
                                        s.vMargin, s.spacing, ReadLayoutType(attributes));
  bool ok = true;
  FinishWidgetCell(*this, cell, attributes, width, height, autoWidth, autoHeight, applySize, ok);
  mSkinUI->RegisterElementCell(attributes.GetValue("id"), cell);
  const char* id = attributes.GetValue("id");
  if (ok && HasText(id)) {
    GUI::CLightWidgetLayoutCell* c = cell;
    ok = PublishValue(
        std::string(id) + ".visible", "widget_cell", "visible", [c] { return c->GetShown() ? 1.0 : 0.0; },
        [c](double v) { c->SetShown(DataModel::ParamToBool(v)); }, 0, 1);
  }
  return ok ? cell : nullptr;
}

Layout::CGroupLayoutCell* CSkinUIElementsHandler::CreateNativeGroupCell(GUI::IWidget* widget,
                                                                        const TAttributes& attributes, int width,
                                                                        int height, bool autoWidth, bool autoHeight,
                                                                        bool applySize,
                                                                        std::shared_ptr<GUI::CWidget> owned) {
  const SCellSpacing s = ReadCellSpacing(attributes);
  const Layout::ELayoutType type = ReadLayoutType(attributes);
  GUI::CWidgetLayoutCell* cell = owned != nullptr
                                     ? new CHostLayoutCell(std::move(owned), s.hMargin, s.vMargin, s.spacing, type)
                                     : new GUI::CWidgetLayoutCell(widget, s.hMargin, s.vMargin, s.spacing, type);
  bool ok = true;
  FinishWidgetCell(*this, cell, attributes, width, height, autoWidth, autoHeight, applySize, ok);
  mSkinUI->RegisterElementCell(attributes.GetValue("id"), cell);
  const char* id = attributes.GetValue("id");
  if (ok && HasText(id)) {
    GUI::CWidgetLayoutCell* c = cell;
    ok = PublishValue(
        std::string(id) + ".visible", "widget_cell", "visible", [c] { return c->GetShown() ? 1.0 : 0.0; },
        [c](double v) { c->SetShown(DataModel::ParamToBool(v)); }, 0, 1);
  }
  return ok ? cell : nullptr;
}

bool CSkinUIElementsHandler::PlaceLightWidgetHost(GUI::CWidget* host, GUI::CLightWidget* root,
                                                  const TAttributes& attributes, int width, int height, bool autoWidth,
                                                  bool autoHeight, bool applySize) {
  const SWidgetLevel parent = GetCurrentParent();
  std::shared_ptr<GUI::CWidget> held(host);
  mLightWidgets[root] = held;
  Layout::CGroupLayoutCell* cell =
      CreateNativeGroupCell(host, attributes, width, height, autoWidth, autoHeight, applySize, held);
  if (!host->HasHandle())
    QueueWidgetOpen(host, GetCurrentLayout());
  const SWidgetLevel position = GetCurrentPosition();
  SWidgetLevel level;
  level.window = parent.window;
  level.native = static_cast<GUI::IWidget*>(host);
  level.light = root;
  level.glHost = AttributeEquals(attributes, "opengl", "true") || parent.glHost;
  CurrentPositionEntry().native = level.native;
  mParents.push_back(level);
  SWidgetLevel children;
  children.window = position.window;
  children.glHost = position.glHost;
  // The native widgets of the tree (panels, controls) open beside the host
  // under the same window: above it, or the host would cover them.
  children.native = level.native;
  mPositions.push_back(children);
  return cell != nullptr;
}

bool CSkinUIElementsHandler::AddLightWidget(GUI::CLightWidget* widget, const TAttributes& attributes,
                                            bool forceSensitive, int width, int height, bool autoWidth, bool autoHeight,
                                            bool applySize, bool registerWidget) {
  WarnOfClampedSize(attributes);
  const SWidgetLevel parent = GetCurrentParent();
  auto* lightParent = IsLightWidget(parent.light) ? static_cast<GUI::CLightWidget*>(parent.light) : nullptr;
  const bool opengl = AttributeEquals(attributes, "opengl", "true");
  // An OpenGL widget outside a GL host needs a GL window of its own.
  const bool system = AttributeEquals(attributes, "system_widget", "true") || (opengl && !parent.glHost);
  forceSensitive = forceSensitive || attributes.GetValue("drag_source_ids") != nullptr;
  widget->SetMouseSensitive(forceSensitive ? !AttributeEquals(attributes, "mouse_sensitive", "false")
                                           : AttributeEquals(attributes, "mouse_sensitive", "true"));
  if (lightParent != nullptr && mLightHosting && !system) {
    const bool attributesRead = ReadLightWidgetAttributes(*widget, attributes);
    // The widget lives as long as its parent's host.
    const std::shared_ptr<GUI::CWidget> host = mLightWidgets[lightParent];
    mLightWidgets[widget] = host;
    Layout::CGroupLayoutCell* cell =
        CreateLightGroupCell(widget, attributes, width, height, autoWidth, autoHeight, applySize);
    SWidgetLevel& position = CurrentPositionEntry();
    // The sibling must be a light child of this parent; a window's level
    // without a content widget records its cell.
    auto* sibling = IsLightWidget(position.light) ? static_cast<GUI::CLightWidget*>(position.light) : nullptr;
    if (sibling != nullptr && sibling->GetParent() != lightParent)
      sibling = nullptr;
    lightParent->AddChild(widget, true, sibling);
    if (registerWidget)
      mSkinUI->RegisterElementLightWidget(attributes.GetValue("id"), widget);
    SWidgetLevel level = parent;
    level.light = widget;
    level.glHost = false;
    const SWidgetLevel before = position;
    position.light = widget;
    mParents.push_back(level);
    SWidgetLevel children;
    children.window = before.window;
    children.native = before.native;
    mPositions.push_back(children);
    return attributesRead && cell != nullptr;
  }
  GUI::CWidget* host = nullptr;
  if (opengl)
    host = new GUI::OpenGL::CGLLightWidgetAdapter(widget, true);
  else
    host = new GUI::CLightWidgetAdapter(widget, true);
  if (registerWidget)
    mSkinUI->RegisterElementWidget(attributes.GetValue("id"), host);
  // The host takes the attributes of a native widget (focus, enable, drag
  // and drop and their publications; the cursor it hands to the widget it
  // wraps); the wrapped widget draws as asked and shows the same
  // visibility and opacity.
  ReadLightDrawingAttributes(*widget, attributes);
  widget->SetVisible(!AttributeEquals(attributes, "visible", "false"));
  if (HasText(attributes.GetValue("opacity")))
    widget->SetOpacity(float(ReadOpacity(attributes, widget->GetOpacity())));
  const bool result = ReadNativeWidgetAttributes(*host, attributes);
  // An OpenGL host keeps its cursor: the widget takes a copy, read once.
  if (opengl && host->GetCursor() != nullptr)
    widget->SetCursor(host->GetCursor());
  return PlaceLightWidgetHost(host, widget, attributes, width, height, autoWidth, autoHeight, applySize) && result;
}

bool CSkinUIElementsHandler::ExposePushedState(DataModel::GUIWidgets::CPushableWidgetState& state,
                                               const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (!HasText(id))
    return true;
  DataModel::GUIWidgets::CPushableWidgetState* s = &state;
  return PublishValue(
      std::string(id) + ".pushed", "pushable", "pushed", [s] { return s->IsPushed() ? 1.0 : 0.0; },
      [s](double v) { s->SetPushed(DataModel::ParamToBool(v)); }, 0, 1, "Pushed", state.IsPushed() ? 1.0 : 0.0,
      state.GetPushedChangedEvent());
}

// --- The application's widget elements ---------------------------------------

CSkinUIElementsHandler::CCustomWidgetParser::CCustomWidgetParser(CSkinUIElementsHandler& handler, std::string name,
                                                                 ICustomWidgetFactory* factory, bool owned)
    : mHandler(handler), mName(std::move(name)), mFactory(factory), mOwned(owned) {}

CSkinUIElementsHandler::CCustomWidgetParser::~CCustomWidgetParser() {
  if (mOwned)
    delete mFactory;
}

bool CSkinUIElementsHandler::CCustomWidgetParser::PreParse(const TAttributes& attributes) {
  mHandler.PreParseDragDropIds(attributes);
  return mFactory->PreParse(mHandler, attributes);
}

bool CSkinUIElementsHandler::CCustomWidgetParser::Build(const TAttributes& attributes) {
  // The widget end pops a style scope and a widget level: both open even
  // when no widget comes.
  const bool result = mHandler.StartElementScope(attributes);
  GUI::CLightWidget* widget = mFactory->CreateWidget(mHandler, attributes);
  if (widget == nullptr) {
    mHandler.mLayouts.push_back(nullptr);
    mHandler.mParents.push_back(mHandler.GetCurrentParent());
    mHandler.mPositions.push_back(SWidgetLevel());
    return false;
  }
  int width = GetExtentAttribute(attributes, "width", -1);
  int height = GetExtentAttribute(attributes, "height", -1);
  bool sensitive = false;
  // An object's widget: the object's preferred size where the element
  // gives none, mouse sensitive by default when the object takes the mouse.
  if (auto* wrapper = dynamic_cast<CCustomWidgetWrapper*>(widget)) {
    ICustomWidget* object = wrapper->GetCustomWidget();
    ICustomWidgetGraphics* graphics = object->GetGraphics();
    if (width == -1)
      width = graphics != nullptr ? graphics->GetWidth() : 0;
    if (height == -1)
      height = graphics != nullptr ? graphics->GetHeight() : 0;
    sensitive = object->GetMouseTarget() != nullptr;
  }
  return mHandler.AddLightWidget(widget, attributes, sensitive, width, height, width < 0, height < 0, true, true) &&
         result;
}

bool CSkinUIElementsHandler::AddCustomWidgetElement(const char* name, ICustomWidgetFactory* factory, bool owned) {
  // Taken into the next pass's registration, as every pass registers anew.
  mCustomWidgets.push_back(std::make_unique<CCustomWidgetParser>(*this, name, factory, owned));
  return true;
}

void CSkinUIElementsHandler::RegisterCustomWidgetHandlers(bool build) {
  // Registered last, so a name of a built-in element takes its place.
  for (const auto& parser : mCustomWidgets) {
    if (build) {
      mParser->RegisterStartHandler(parser->GetName().c_str(), parser.get(), &CCustomWidgetParser::Build);
      mParser->RegisterEndHandler(parser->GetName().c_str(), this, &CSkinUIElementsHandler::EndWidget);
    } else {
      mParser->RegisterStartHandler(parser->GetName().c_str(), parser.get(), &CCustomWidgetParser::PreParse);
    }
  }
}

} // namespace Wicker::AppEngine
