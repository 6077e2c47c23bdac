// The build starts and ends of the GUI elements: group and table cells
// with their rows, light widgets with their cells (WIDGET's over empty
// graphics, a window's content over its colour), windows with their content,
// menus, collections; every end pops exactly what its start
// pushed.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinCollectionBase.h"
#include "Wicker/AppEngine/CSkinParserPublicState.h"
#include "Wicker/AppEngine/CSkinModelCollectionItemFactory.h"
#include "Wicker/AppEngine/CSkinUICollectionItemFactory.h"
#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/CSkinUIMenuItemConnect.h"
#include "Wicker/AppEngine/CWindowController.h"
#include "Wicker/AppEngine/CDirectoryMenuBuilder.h"
#include "Wicker/AppEngine/SkinFonts.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/ICursor.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/Graphics/C2DEmptyGraphics.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "Wicker/Graphics/CSVGGraphics.h"
#include "Wicker/AppEngine/CSkinParserToXmlString.h"
#include "Wicker/AppEngine/IParsedTemplate.h"
#include <cmath>
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/Layout/CGroupLayoutCell.h"
#include "Wicker/Layout/CTableLayoutCell.h"

#include <platform/os/ClassicLocale.h>

namespace Wicker::AppEngine {

const std::vector<CSkinUIElementsHandler::SRow>& CSkinUIElementsHandler::BuildRows() {
  using H = CSkinUIElementsHandler;
  static const std::vector<SRow> rows = [] {
    std::vector<SRow> r = {
        {"COLUMN", &H::OnColumn, &H::EndLayout},
        {"ROW", &H::OnRow, &H::EndLayout},
        {"CELL", &H::OnCell, &H::EndLayout},
        {"LAYER_STACK", &H::OnLayerStack, &H::EndLayout},
        {"TABLE", &H::OnTable, &H::EndTable},
        {"TABLE_ROW", &H::OnTableRow, &H::EndTableRow},
        {"IMAGE_GROUP_BOX", &H::OnWidget, &H::EndWidget},
        {"WINDOW", &H::OnWindow, &H::EndWindow},
        {"WIDGET", &H::OnWidget, &H::EndWidget},
        {"CANVAS", &H::OnWidget, &H::EndWidget},
        {"SKARN_WINDOW", &H::OnSkarnWindow, &H::EndWindow},
        {"SKARN_WIDGET", &H::OnSubSkinWidget, &H::EndWidget},
        {"svg", &H::OnSvg, &H::EndSvg},
    };
    for (const char* name : {"TEXT", "IMAGE", "PARAM_TEXT_EDIT_BOX"})
      r.push_back({name, &H::OnWidget, &H::EndWidget});
    r.push_back({"PARAM_TOOLTIP", &H::OnTooltip, &H::EndTrue});
    r.push_back({"TOOLTIP", &H::OnTooltip, &H::EndTrue});
    for (const char* name : {"RULER", "COLOR_SCALE", "GRID", "CURVE_GRAPH", "XY_CURVES_GRAPH", "CURVE_GRID",
                             "CURVE_XSCALE", "CURVE_YSCALE", "CURVE_OVER_TIME_COLOR_MAP", "SURFACE_COLORMAP_2DPLOT"})
      r.push_back({name, &H::OnWidget, &H::EndWidget});
    // The graph elements' own starts replace the placeholders above.
    AddGraphRows(r);
    r.push_back({"POPUP_MENU", &H::OnPopupMenu, &H::EndPopupMenu});
    r.push_back({"MENU_ITEM", &H::OnMenuItem, &H::EndMenuItem});
    r.push_back({"MENU_SEPARATOR", &H::OnMenuSeparator, nullptr});
    r.push_back({"FILE_SELECT_MENU", &H::OnFileSelectMenu, nullptr});
    r.push_back({"LOAD_FONT", &H::OnLoadFont, nullptr});
    // The 3-D view and its objects.
    Add3DRows(r);
    r.push_back({"COLLECTION", &H::OnCollection, &H::EndCollection});
    r.push_back({"FOREACH", &H::OnForEach, &H::EndCollection});
    r.push_back({"SYSTEM_PARAM_CHECKBOX", &H::OnSystemParamCheckBox, &H::EndWidget});
    r.push_back({"SYSTEM_PARAM_DROPDOWN_LIST", &H::OnSystemParamDropDownList, &H::EndWidget});
    // The parameter widgets.
    for (const SRow& row : std::initializer_list<SRow>{
             {"IMAGE_PARAM_KNOB", &H::StartImageParamKnob, &H::EndWidget},
             {"IMAGE_PARAM_BUTTON", &H::StartImageParamButton, &H::EndWidget},
             {"IMAGE_PARAM_TOGGLE_SWITCH", &H::StartImageParamToggleSwitch, &H::EndWidget},
             {"IMAGE_PARAM_MENU_BUTTON", &H::StartImageParamMenuButton, &H::EndWidget},
             {"IMAGE_PARAM_METER", &H::StartImageParamMeter, &H::EndWidget},
             {"IMAGE_PARAM_LINEAR_METER", &H::StartImageParamLinearMeter, &H::EndWidget},
             {"IMAGE_PARAM_SLIDER", &H::StartImageParamSlider, &H::EndWidget},
             {"INVISIBLE_PARAM_BUTTON", &H::StartInvisibleParamButton, &H::EndWidget},
             {"INVISIBLE_PARAM_MENU_BUTTON", &H::StartInvisibleParamMenuButton, &H::EndWidget},
             {"INVISIBLE_PARAM_TOGGLE_SWITCH", &H::StartInvisibleParamToggleSwitch, &H::EndWidget},
             {"XYZ_IMAGE_PARAM_JOYSTICK", &H::StartXYZImageParamJoystick, &H::EndWidget},
             {"XY_PARAM_PAD", &H::StartXYParamPad, &H::EndWidget},
             {"XYZ_PARAM_SCRATCH_PAD", &H::StartXYZParamScratchPad, &H::EndWidget},
             {"XY_ZOOM_SELECT_PAD", &H::StartXYZoomSelectPad, &H::EndWidget},
             {"PARAM_TEXT", &H::StartParamText, &H::EndWidget},
             {"PARAM_TEXT_CONTROL", &H::StartParamTextControl, &H::EndWidget}})
      r.push_back(row);
    // Content elements: rows of their own, taking the names over from the
    // plain widget rows above (a later registration replaces an earlier).
    r.push_back({"TEXT", &H::OnText, &H::EndWidget});
    r.push_back({"IMAGE", &H::OnImage, &H::EndWidget});
    r.push_back({"CANVAS", &H::OnCanvas, &H::EndWidget});
    // The action buttons.
    r.push_back({"IMAGE_ACTION_BUTTON", &H::StartImageActionButton, &H::EndWidget});
    r.push_back({"INVISIBLE_ACTION_BUTTON", &H::StartInvisibleActionButton, &H::EndWidget});
    r.push_back({"SYSTEM_ACTION_BUTTON", &H::StartSystemActionButton, &H::EndWidget});
    r.push_back({"TEXT_FIELD", &H::StartTextField, &H::EndWidget});
    r.push_back({"TEXT_EDIT_BOX", &H::StartTextEditBox, &H::EndWidget});
    // The parameter edit box and the tooltips replace their placeholders.
    AddEditAndTooltipRows(r);
    return r;
  }();
  return rows;
}

void CSkinUIElementsHandler::RegisterBuildHandlers() {
  // COLLECTION and FOREACH replace the model factory's: their items are
  // child skins, not models.
  mModelFactory.RegisterBuildHandlers();
  for (const SRow& row : BuildRows()) {
    mParser->RegisterStartHandler(row.name, this, row.start);
    if (row.end != nullptr)
      mParser->RegisterEndHandler(row.name, this, row.end);
  }
  RegisterCustomWidgetHandlers(true);
}

namespace {
constexpr const char* kMenuItemOutsideMenu = "Cannot instantiate a menu item outside of a menu";

bool HasText(const char* value) {
  return value != nullptr && *value != 0;
}

/// ";"-separated folders with the relative ones placed under base.
std::string ResolveFolders(const char* text, const std::string& base) {
  std::string out;
  const std::string all(text);
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t end = std::min(all.find(';', start), all.size());
    std::string piece = all.substr(start, end - start);
    if (!piece.empty() && piece[0] != '/' && !base.empty())
      piece = base + "/" + piece;
    if (!out.empty())
      out += ';';
    out += piece;
    start = end + 1;
  }
  return out;
}

/// Takes its row out of the table when it goes.
class CTableRowRelease {
public:
  explicit CTableRowRelease(Layout::ITableLayoutRow* row) : mRow(row) {}
  ~CTableRowRelease() { mRow->Remove(); }
  CTableRowRelease(const CTableRowRelease&) = delete;
  CTableRowRelease& operator=(const CTableRowRelease&) = delete;

private:
  Layout::ITableLayoutRow* mRow;
};

/// An absolute size in skin units; "50%" and the like are options, not
/// sizes, and give -1 (the content decides).
int AbsoluteSize(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* text = attributes.GetValue(name);
  if (text == nullptr || std::string(text).find('%') != std::string::npos)
    return -1;
  return CSkinUIElementsHandler::GetExtentAttribute(attributes, name, -1);
}

/// A size in skin units as pixels at scale, rounded half away from zero.
int ScaledExtent(int size, double scale) {
  const double pixels = std::clamp(size * scale, 0.0, double(CSkinUIElementsHandler::kMaxExtent) * 1000.0);
  return static_cast<int>(pixels + 0.5);
}

/// A cell given a size keeps it on that axis; the other follows the content.
template <class TCell> TCell* Sized(TCell* cell, int width, int height) {
  if (width >= 0)
    cell->SetAutoWidth(false);
  if (height >= 0)
    cell->SetAutoHeight(false);
  return cell;
}

Layout::CGroupLayoutCell* NewGroupCell(const Containers::IConstNamedAttributes& attributes, int hMargin, int vMargin,
                                       int spacing, int type) {
  const int width = AbsoluteSize(attributes, "width");
  const int height = AbsoluteSize(attributes, "height");
  return Sized(
      new Layout::CGroupLayoutCell(width, height, hMargin, vMargin, spacing, static_cast<Layout::ELayoutType>(type)),
      width, height);
}
} // namespace

bool CSkinUIElementsHandler::OpenGroupCell(const TAttributes& attributes, int type) {
  bool result = StartElementScope(attributes);
  const int margin = GetExtentAttribute(attributes, "margin", 0);
  auto* cell = NewGroupCell(attributes, GetExtentAttribute(attributes, "h_margin", margin),
                            GetExtentAttribute(attributes, "v_margin", margin),
                            GetExtentAttribute(attributes, "spacing", 0), type);
  result = ReadGroupCellAttributes(*cell, attributes) && result;
  Layout::CLayoutOptions options;
  ReadLayoutOptions(options, attributes);
  Layout::ILayoutOptions* placed = OpenLayoutLevel(cell, options);
  mSkinUI->RegisterElementCell(attributes.GetValue("id"), cell);
  return result && PublishLayoutOptions(placed, attributes);
}

bool CSkinUIElementsHandler::OnColumn(const TAttributes& a) {
  return OpenGroupCell(a, Layout::kLayoutColumn);
}
bool CSkinUIElementsHandler::OnRow(const TAttributes& a) {
  return OpenGroupCell(a, Layout::kLayoutRow);
}
bool CSkinUIElementsHandler::OnLayerStack(const TAttributes& a) {
  return OpenGroupCell(a, Layout::kLayoutStack);
}
bool CSkinUIElementsHandler::OnCell(const TAttributes& a) {
  const int type = AttributeEquals(a, "layout_type", "row")           ? Layout::kLayoutRow
                   : AttributeEquals(a, "layout_type", "layer_stack") ? Layout::kLayoutStack
                                                                      : Layout::kLayoutColumn;
  return OpenGroupCell(a, type);
}

bool CSkinUIElementsHandler::OnTable(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  const int margin = GetExtentAttribute(attributes, "margin", 0);
  const int spacing = GetExtentAttribute(attributes, "spacing", 0);
  const int width = AbsoluteSize(attributes, "width");
  const int height = AbsoluteSize(attributes, "height");
  // A spacing of -1, given or not, is the common "spacing".
  auto axisSpacing = [&](const char* name) {
    const int value = GetExtentAttribute(attributes, name, -1);
    return value == -1 ? spacing : value;
  };
  auto* table = Sized(new Layout::CTableLayoutCell(width, height, GetExtentAttribute(attributes, "h_margin", margin),
                                                   GetExtentAttribute(attributes, "v_margin", margin),
                                                   axisSpacing("h_spacing"), axisSpacing("v_spacing")),
                      width, height);
  result = ReadLayoutCellAttributes(*table, attributes) && result;
  Layout::CLayoutOptions options;
  ReadLayoutOptions(options, attributes);
  mTables.push_back(table);
  Layout::ILayoutOptions* placed = OpenLayoutLevel(table, options);
  mSkinUI->RegisterElementCell(attributes.GetValue("id"), table);
  return PublishLayoutOptions(placed, attributes) && result;
}

Layout::CTableRowOptions CSkinUIElementsHandler::ReadTableRow(const TAttributes& attributes) {
  Layout::CTableRowOptions row;
  const std::string text = attributes.GetValue("height") != nullptr ? attributes.GetValue("height") : "";
  if (!text.empty() && text.back() == '%') {
    // "<number>%": a share of the table's height, kept at float precision.
    char* end = nullptr;
    const double percent = platform::os::parseDoubleClassic(text.c_str(), &end);
    if (end != text.c_str() && std::isfinite(percent))
      row.relativeHeight = static_cast<float>(std::clamp(percent, 0.0, 100.0) * 0.01);
  } else if (attributes.GetValue("height") != nullptr) {
    row.height = GetExtentAttribute(attributes, "height", -1);
    // A negative pixel height is none.
    if (row.height < 0)
      row.height = -1;
  }
  const double flex = GetFloatAttribute(attributes, "flex", 0.0f);
  row.flex = std::isfinite(flex) && flex > 0.0 ? std::min(flex, double(kMaxExtent)) : 0.0;
  return row;
}

bool CSkinUIElementsHandler::OnTableRow(const TAttributes& attributes) {
  // The style scope opens even outside a table so that the end stays
  // balanced; a row outside a table places nothing.
  const bool result = StartElementScope(attributes);
  Layout::CTableLayoutCell* table = GetCurrentTable();
  if (table == nullptr) {
    mModelFactory.Log(Core::IMessageLog::kError, "Cannot TABLE_ROW element outside a TABLE element.");
    return false;
  }
  table->SetCurrentRow(table->AddRow(ReadTableRow(attributes)));
  // A row in a table of the skin this one is built inside (a collection
  // item's row in its parent's table) goes with this skin's objects: after
  // its cells, which the skin takes out of the table first.
  if (table == mBaseState.table && table->GetCurrentRow() != nullptr)
    AddOwnedObject(OpenCommandsModel(), new CTableRowRelease(table->GetCurrentRow()));
  return result;
}

bool CSkinUIElementsHandler::OnWidget(const TAttributes& attributes) {
  // A plain container: empty graphics that hit inside their bounds.
  return PlaceGraphicsWidget(attributes, new Graphics::C2DEmptyGraphics(true, true));
}

bool CSkinUIElementsHandler::OnColorWidget(const TAttributes& attributes) {
  // "background_color" filled (black when unparsable), hit only when the
  // widget takes the mouse.
  const CRGBColor color = GetColorAttribute(attributes, "background_color", CRGBColor{});
  return PlaceGraphicsWidget(attributes,
                             new Graphics::CColorDrawer(Graphics::CByteColor{color.red, color.green, color.blue},
                                                        AttributeEquals(attributes, "mouse_sensitive", "true")));
}

bool CSkinUIElementsHandler::PlaceGraphicsWidget(const TAttributes& attributes, Graphics::C2DGraphicsBase* graphics) {
  bool result = StartElementScope(attributes);
  auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, 1);
  const int width = AbsoluteSize(attributes, "width");
  const int height = AbsoluteSize(attributes, "height");
  // The cursor and the drag and drop steps of the common widget attributes:
  // an element that drags or takes drops needs a native widget of the
  // toolkit to carry them (and its cursor), and so does an element whose
  // focus or opacity the skin refers to.
  const std::string id = HasText(attributes.GetValue("id")) ? attributes.GetValue("id") : "";
  const bool dragDrop =
      attributes.GetValue("drop_target_ids") != nullptr || HasText(attributes.GetValue("drag_source_ids"));
  const bool referred = !id.empty() && (mModelFactory.IsWanted((id + ".focus").c_str()) ||
                                        mModelFactory.IsWanted((id + ".opacity").c_str()));
  const SWidgetLevel enclosing = GetCurrentParent();
  const double scale = GetPixelScale();
  mCommonOnPanel = dragDrop || referred;
  result =
      AddLightWidget(widget, attributes, false, width, height, width < 0, height < 0, true, dragDrop || referred) &&
      result;
  mCommonOnPanel = false;
  // Both sizes given: the graphics take them in pixels, rounded half away
  // from zero (the sizes are not negative).
  if (width >= 0 && height >= 0)
    widget->GetGraphics()->SetSize(Core::C2DSize(ScaledExtent(width, scale), ScaledExtent(height, scale)));
  Layout::IGroupLayoutCell* cell = GetCurrentLayout();
  // A hidden widget leaves its place to the others.
  if (AttributeEquals(attributes, "visible", "false"))
    cell->SetDisplay(false);
  // A widget that got a native host of its own has them there already.
  const bool hosted = GetCurrentParent().native != enclosing.native;
  if (!hosted && !mModelFactory.IsDryBuild() && (dragDrop || referred)) {
    auto* panel = new GUI::Widgets::CPanelWidget;
    AddOwnedObject(mModelFactory.GetTargetModel(), panel);
    if (std::unique_ptr<GUI::ICursor> cursor{ReadCursor(attributes)})
      panel->SetCursor(cursor.get());
    mSkinUI->RegisterElementWidget(attributes.GetValue("id"), panel);
    if (dragDrop)
      result = ReadDragDropAttributes(*panel, attributes, nullptr) && result;
    // The panel takes the mouse over the light widget it covers, so its own
    // enter and leave are the element's "<id>.mouse_over" (published first,
    // the focus and opacity only while it was taken).
    const bool over = PublishMouseOver(*panel, attributes);
    result = over && result;
    if (over)
      result = ReadWidgetObjectAttributes(*panel, attributes) && result;
    else
      panel->SetOpacity(float(ReadOpacity(attributes, panel->GetOpacity())));
    // It goes above the enclosing level's last native widget: queued from
    // that level, the widget's own level set aside meanwhile.
    SWidgetLevel inner = mPositions.back();
    mPositions.pop_back();
    QueueWidgetOpen(panel, cell);
    // The widget's own native children go above its panel, and the level
    // closing hands the panel on as the enclosing level's last one.
    inner.native = static_cast<GUI::IWidget*>(panel);
    mPositions.push_back(inner);
  }
  return result;
}

bool CSkinUIElementsHandler::OnWindow(const TAttributes& attributes) {
  // The content: a widget the window's children go into, named
  // "<id>.content" and taking the mouse; filled with "background_color"
  // when one is given, else empty, so the window's own background shows.
  Containers::CNamedAttributes content;
  // A window that could not be set up gets no content: the element fails.
  const bool opened = OpenWindowLevels(attributes, content);
  mWindowContents.push_back(opened);
  if (!opened)
    return false;
  if (attributes.GetValue("background_color") != nullptr)
    return OnColorWidget(content);
  return OnWidget(content);
}

bool CSkinUIElementsHandler::OnSkarnWindow(const TAttributes& attributes) {
  // The content is a nested skin, named after the content: "<id>.content".
  Containers::CNamedAttributes content;
  const bool opened = OpenWindowLevels(attributes, content);
  mWindowContents.push_back(opened);
  return opened && OnSubSkinWidget(content);
}

bool CSkinUIElementsHandler::OpenWindowLevels(const TAttributes& attributes, Containers::CNamedAttributes& content) {
  // A window opens two levels: the window itself, outside every layout,
  // and a cell of its own whose size the window takes, which holds the
  // content widget. The window's text starts from the default font.
  bool result = StartElementScope(attributes, true);
  WarnOfClampedSize(attributes);
  auto* window = new GUI::CGenericWindow;
  AddOwnedObject(mModelFactory.GetTargetModel(), window);
  ReadWindowStyle(*window, attributes);
  MakeWindowContentAttributes(content, attributes);
  // The content takes the sizes as clamped above (warned of once).
  for (const char* name : {"width", "height"})
    if (AbsoluteSize(attributes, name) != -1)
      content.SetAttribute(name, std::to_string(AbsoluteSize(attributes, name)).c_str());
  auto* cell = NewGroupCell(content, 0, 0, 0, Layout::kLayoutColumn);
  QueueWindowOpen(window);
  bool published = true;
  CWindowController* controller = ReadWindowAttributes(*window, attributes, cell, published);
  controller->GetCenterCommand().SetOwner(static_cast<GUI::IWindow*>(GetCurrentParent().window));
  mSkinUI->RegisterElementWindow(attributes.GetValue("id"), window);
  result = published && result;
  mLayouts.push_back(nullptr);
  SWidgetLevel level;
  level.window = static_cast<GUI::IWindow*>(window);
  CurrentPositionEntry().window = level.window;
  mParents.push_back(level);
  mPositions.push_back(SWidgetLevel());
  result = StartElementScope(content) && result;
  OpenLayoutLevel(cell, Layout::CLayoutOptions());
  OpenWidgetLevel(cell);
  mSkinUI->RegisterElementCell(nullptr, cell);
  return result;
}

bool CSkinUIElementsHandler::OnSvg(const TAttributes& attributes) {
  // The subtree is SVG, not skin: it is recorded, and the widget is placed
  // when the element ends.
  mSvgAttributes = attributes;
  mParser->BeginRecordingContent(&mSvgAttributes);
  return true;
}

bool CSkinUIElementsHandler::OnTooltip(const TAttributes&) {
  return true;
}

bool CSkinUIElementsHandler::OnPopupMenu(const TAttributes& attributes) {
  if (mPopupMenu != nullptr) {
    // Refused: the inner elements go on filling the outer menu, and this
    // element's end must leave it open.
    ++mRefusedPopupMenus;
    mModelFactory.Log(Core::IMessageLog::kError, "Cannot instantiate a popup menu within another");
    return false;
  }
  // The menu lives as long as the skin's model: its items bind to the
  // model's actions and parameters.
  auto* menu = new GUI::CPopupMenu;
  mSkinUI->GetSkinModel()->AddDisconnectable(new CPopupMenuHolder(menu), true);
  mPopupMenu = menu;
  PublishPopupAction(attributes, menu);
  PublishItemSelected(attributes, *menu);
  return true;
}

bool CSkinUIElementsHandler::PublishPopupAction(const TAttributes& attributes, GUI::CPopupMenu* menu) {
  const char* id = attributes.GetValue("id");
  if (!HasText(id))
    return true;
  const std::string name = std::string(id) + ".Popup";
  if (!mModelFactory.IsWanted(name.c_str()))
    return true;
  auto* action =
      new DataModel::Objects::CAction(new CPopupMenuCommand(menu, static_cast<GUI::IWindow*>(GetCurrentParent().window),
                                                            static_cast<GUI::IWidget*>(GetCurrentParent().native)),
                                      true);
  action->GetWritableInfo().SetName(attributes.GetValue("name"));
  return mModelFactory.GetTargetModel().AddAction(name.c_str(),
                                                  static_cast<DataModel::Objects::IConstActionWrapper*>(action),
                                                  &mModelFactory.GetRequiredIds(), true);
}

CSkinUIElementsHandler::CMenuItemConnect* CSkinUIElementsHandler::QueueMenuItem(const TAttributes& attributes,
                                                                                bool separator) {
  auto* parent = static_cast<CMenuItemConnect*>(GetCurrentMenuItem());
  GUI::IMenu* popup = GetCurrentPopupMenu();
  if (popup == nullptr && parent == nullptr)
    return nullptr;
  auto* item = new CMenuItemConnect(attributes.GetValue("name"), separator ? nullptr : attributes.GetValue("action_id"),
                                    separator ? nullptr : attributes.GetValue("checked_param_id"), separator,
                                    parent != nullptr ? nullptr : popup, parent, mModelFactory.GetFinder(),
                                    mSkinUI->GetSkinModel());
  if (parent != nullptr)
    parent->SetHasChildren();
  AddOwnedObject(*mSkinUI->GetSkinModel(), item);
  // Appended when the model links: in document order, a parent before its
  // children.
  mModelFactory.QueueLinkCommand(new Core::TReturnCommand<CMenuItemConnect, bool>(item, &CMenuItemConnect::Execute));
  return item;
}

bool CSkinUIElementsHandler::OnMenuItem(const TAttributes& attributes) {
  CMenuItemConnect* item = QueueMenuItem(attributes, false);
  if (item == nullptr) {
    // Nothing is pushed: outside a menu the item stack is empty, so this
    // element's end finds nothing to pop.
    mModelFactory.Log(Core::IMessageLog::kError, kMenuItemOutsideMenu);
    return false;
  }
  mMenuItems.push_back(item);
  return true;
}

bool CSkinUIElementsHandler::OnMenuSeparator(const TAttributes& attributes) {
  if (QueueMenuItem(attributes, true) == nullptr) {
    mModelFactory.Log(Core::IMessageLog::kError, kMenuItemOutsideMenu);
    return false;
  }
  return true;
}

bool CSkinUIElementsHandler::OnFileSelectMenu(const TAttributes& attributes) {
  GUI::CMenuBase* menu = nullptr;
  ISkinModel& model = mModelFactory.GetTargetModel();
  if (GetCurrentMenuItem() != nullptr || GetCurrentPopupMenu() != nullptr) {
    // Inside a menu: a sub-menu entry titled "name", filled with the files.
    Containers::CNamedAttributes entry(attributes);
    entry.Remove("action_id");
    CMenuItemConnect* item = QueueMenuItem(entry, false);
    if (item == nullptr)
      return true;
    item->SetHasChildren();
    menu = dynamic_cast<GUI::CMenuBase*>(item->GetSubMenu());
  } else {
    auto* popup = new GUI::CPopupMenu;
    model.AddDisconnectable(new CPopupMenuHolder(popup), true);
    PublishPopupAction(attributes, popup);
    menu = popup;
  }
  if (menu == nullptr)
    return true;
  auto* builder = new CDirectoryMenuBuilder(menu);
  model.AddDisconnectable(builder, true);
  const std::string base = GetElementFolder();
  Containers::CNamedAttributes configured(attributes);
  for (const char* name : {"directories", "root_path"})
    if (const char* value = attributes.GetValue(name))
      configured.SetAttribute(name, ResolveFolders(value, base).c_str());
  builder->Configure(configured);
  QueueFileMenuConnections(*builder, attributes);
  if (const char* id = attributes.GetValue("id"); HasText(id)) {
    const std::string refresh = std::string(id) + ".Refresh";
    if (mModelFactory.IsWanted(refresh.c_str())) {
      auto* action = new DataModel::Objects::CAction(
          new Core::TCommand<CDirectoryMenuBuilder>(builder, &CDirectoryMenuBuilder::Rebuild), true);
      action->GetWritableInfo().SetName("Refresh");
      model.AddAction(refresh.c_str(), static_cast<DataModel::Objects::IConstActionWrapper*>(action),
                      &mModelFactory.GetRequiredIds(), true);
    }
    // A name the model refuses is logged there; the element never fails.
    PublishFileMenuSelection(*builder, id);
    PublishItemSelected(attributes, *menu);
  }
  if (!AttributeEquals(attributes, "scan_on_load", "false"))
    builder->Rebuild();
  return true;
}

void CSkinUIElementsHandler::QueueFileMenuConnections(CDirectoryMenuBuilder& builder, const TAttributes& attributes) {
  using TStringConnect = TConnectCommand<CDirectoryMenuBuilder, DataModel::ICaptureString>;
  using TParamConnect = TConnectCommand<CDirectoryMenuBuilder, DataModel::ICaptureParam>;
  const CObjectFinder* finder = mModelFactory.GetFinder();
  // Each only when its attribute is there; a missing object fails the link.
  if (const char* id = attributes.GetValue("file_path_string_id"))
    mModelFactory.QueueLinkCommand(new TStringConnect(finder, &builder, &CDirectoryMenuBuilder::SetPathString, id));
  if (const char* id = attributes.GetValue("file_name_string_id"))
    mModelFactory.QueueLinkCommand(new TStringConnect(finder, &builder, &CDirectoryMenuBuilder::SetNameString, id));
  if (const char* id = attributes.GetValue("root_path_index_param_id"))
    mModelFactory.QueueLinkCommand(new TParamConnect(finder, &builder, &CDirectoryMenuBuilder::SetRootIndexParam, id));
}

bool CSkinUIElementsHandler::PublishFileMenuSelection(CDirectoryMenuBuilder& builder, const char* id) {
  const std::string name = std::string(id) + ".selected_file_index";
  if (!mModelFactory.IsWanted(name.c_str()))
    return true;
  auto* param = new DataModel::Objects::CCaptureParam;
  DataModel::Objects::CParamInfo& info = param->GetEditableInfo();
  info.SetName("Selection");
  info.SetType(1);
  // The maximum follows the entries from the first scan on.
  info.SetMin(-1);
  info.SetMax(-1);
  info.SetDefault(-1);
  param->SetValue(-1);
  if (!mModelFactory.GetTargetModel().AddParam(name.c_str(), param, &mModelFactory.GetRequiredIds(), true))
    return false;
  builder.SetIndexParam(param, &info);
  return true;
}

bool CSkinUIElementsHandler::PublishItemSelected(const TAttributes& attributes, GUI::IMenu& menu) {
  const char* id = attributes.GetValue("id");
  if (!HasText(id))
    return true;
  const std::string name = std::string(id) + ".item_selected";
  if (!mModelFactory.IsWanted(name.c_str()))
    return true;
  return mModelFactory.GetTargetModel().AddEventProvider(name.c_str(), menu.GetItemChosenEvent(),
                                                         &mModelFactory.GetRequiredIds(), false);
}

std::string CSkinUIElementsHandler::GetElementFolder() const {
  const std::string file = mParser->GetCurrentFile();
  return file.find('/') != std::string::npos ? file.substr(0, file.rfind('/')) : std::string(mParser->GetRootFolder());
}

bool CSkinUIElementsHandler::OnLoadFont(const TAttributes& attributes) {
  std::unique_ptr<char[]> path;
  if (HasText(attributes.GetValue("file"))) {
    path.reset(GetPathAttribute(attributes, "file", GetElementFolder().c_str()));
    // A copied skin's font may be its original's.
    if (path != nullptr && path[0] != 0) {
      const std::string located = mParser->LocateFile(path.get());
      path.reset(new char[located.size() + 1]);
      std::memcpy(path.get(), located.c_str(), located.size() + 1);
    }
  }
  if (path == nullptr || path[0] == 0) {
    mModelFactory.Log(Core::IMessageLog::kError, "Cannot load font. \"file\" attribute missing.");
    return false;
  }
  // The path is the skin's to remove when it unloads, added or not; the
  // skin's texts fall back to the default font when it was not.
  const bool added = AddSkinFont(path.get());
  mSkinUI->RegisterFont(path.get());
  if (!added)
    mModelFactory.Log(Core::IMessageLog::kError, std::string("Could not load font ") + path.get());
  return added;
}

bool CSkinUIElementsHandler::EndLayout() {
  PopStyleScope();
  return true;
}

bool CSkinUIElementsHandler::EndTable() {
  if (!mTables.empty())
    mTables.pop_back();
  PopStyleScope();
  return true;
}

bool CSkinUIElementsHandler::EndTableRow() {
  if (!mFonts.empty())
    mFonts.pop_back();
  if (!mEscapements.empty())
    mEscapements.pop_back();
  if (!mTextColors.empty())
    mTextColors.pop_back();
  return true;
}

bool CSkinUIElementsHandler::EndWidget() {
  PopWidgetContext();
  PopStyleScope();
  return true;
}

bool CSkinUIElementsHandler::EndWindow() {
  // The content's level, when the window got one.
  const bool content = mWindowContents.empty() || mWindowContents.back();
  if (!mWindowContents.empty())
    mWindowContents.pop_back();
  if (content)
    EndWidget();
  if (!mModelFactory.IsDryBuild() && !mWindows.empty())
    mWindows.pop_back();
  PopWidgetContext();
  PopStyleScope();
  PopWidgetContext();
  PopStyleScope();
  return true;
}

bool CSkinUIElementsHandler::EndPopupMenu() {
  if (mRefusedPopupMenus > 0) {
    --mRefusedPopupMenus;
    return true;
  }
  mPopupMenu = nullptr;
  mMenuItems.clear();
  return true;
}

bool CSkinUIElementsHandler::EndMenuItem() {
  if (!mMenuItems.empty())
    mMenuItems.pop_back();
  return true;
}

bool CSkinUIElementsHandler::EndSvg() {
  Containers::INamedAttributes* attributes = nullptr;
  std::unique_ptr<IParsedTemplate> content(mParser->TakeRecordedContent(attributes));
  bool result = content != nullptr;
  std::string xml;
  if (result) {
    // The subtree written back out as the SVG document's body.
    CSkinParserToXmlString writer(mLog);
    std::unique_ptr<IParsedTemplateInstance> instance(content->Instantiate(nullptr, &writer));
    if (instance != nullptr)
      instance->Play();
    xml = writer.GetXmlString().CStr();
    result = !xml.empty();
  }
  if (result) {
    const Containers::CNamedAttributes saved(mSvgAttributes);
    // The document takes the element's attributes but its size, which the
    // widget decides.
    Containers::CNamedAttributes document(saved);
    document.Remove("width");
    document.Remove("height");
    result = StartElementScope(saved);
    const double scale = GetPixelScale();
    auto* graphics = new Graphics::CSVGSourceGraphics;
    graphics->SetSource(xml.c_str(), document);
    graphics->SetScale(scale);
    // Margins from the skin held like every extent, so the sizes they add
    // up to stay integers.
    auto extent = [](double v) {
      return std::isfinite(v) ? std::clamp(v, double(-kMaxExtent), double(kMaxExtent)) : 0.0;
    };
    const double margin = extent(GetDoubleAttribute(saved, "margin", 0.0));
    graphics->SetMarginX(extent(GetDoubleAttribute(saved, "h_margin", margin)) * scale);
    graphics->SetMarginY(extent(GetDoubleAttribute(saved, "v_margin", margin)) * scale);
    graphics->UpdateNaturalSize();
    if (graphics->GetInner().GetImage() == nullptr)
      mModelFactory.Log(Core::IMessageLog::kError,
                        "svg: the picture cannot be drawn (it does not parse, or it is larger than 16384 x 16384 "
                        "pixels)");
    auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, 1);
    const int width = GetExtentAttribute(saved, "width", -1);
    const int height = GetExtentAttribute(saved, "height", -1);
    // In skin units: the picture's own size where the element gives none.
    auto unscaled = [scale](int pixels) { return scale > 0.0 ? int(std::lround(pixels / scale)) : 0; };
    const Core::C2DSize natural = graphics->GetSize();
    const int cellWidth = width != -1 ? width : unscaled(natural.GetWidth());
    const int cellHeight = height != -1 ? height : unscaled(natural.GetHeight());
    result = AddLightWidget(widget, saved, false, cellWidth, cellHeight, false, false, true, true) && result;
    if (width != -1 && height != -1)
      widget->SetSize(Core::C2DSize(int(std::lround(std::clamp(width, 0, kMaxExtent) * scale)),
                                    int(std::lround(std::clamp(height, 0, kMaxExtent) * scale))));
    PopWidgetContext();
    PopStyleScope();
  }
  mSvgAttributes.Clear();
  return result;
}

namespace {
/// The largest item count a COLLECTION may ask for: what may be alive
/// under one skin at all. Counts up to it are held to the per-collection
/// bound as the model does; a count beyond it is a fault of the skin.
constexpr long kMaxRequestedItems = CSkinModelCollectionItemFactory::kMaxLiveItems;

/// The first of "count" and "min_count" asking for more items than that
/// (null: none does).
const char* FindExcessiveCount(const Containers::IConstNamedAttributes& attributes, long& number) {
  for (const char* name : {"count", "min_count"}) {
    const char* text = attributes.GetValue(name);
    if (text == nullptr)
      continue;
    char* end = nullptr;
    number = platform::os::parseLongClassic(text, &end, 10);
    if (end != text && number > kMaxRequestedItems)
      return name;
  }
  return nullptr;
}
} // namespace

bool CSkinUIElementsHandler::OnCollection(const TAttributes& attributes) {
  long number = 0;
  if (const char* name = FindExcessiveCount(attributes, number)) {
    const char* id = attributes.GetValue("id");
    mModelFactory.Log(Core::IMessageLog::kError, ("COLLECTION \"" + std::string(id != nullptr ? id : "") +
                                                  "\": " + name + " " + std::to_string(number) + " above " +
                                                  std::to_string(kMaxRequestedItems) + ", collection not created.")
                                                     .c_str());
    mModelFactory.SkipCollectionStart(attributes);
    return false;
  }
  return mModelFactory.BuildCollectionStart(attributes);
}

bool CSkinUIElementsHandler::OnForEach(const TAttributes& attributes) {
  return mModelFactory.BuildForEachStart(attributes);
}

bool CSkinUIElementsHandler::EndCollection() {
  CSkinCollectionBase* pending = nullptr;
  std::unique_ptr<IParsedTemplate> content(mModelFactory.TakeCollectionContent(pending));
  if (!content)
    return true;
  if (pending == nullptr)
    return true; // the start refused the element: its content is dropped
  std::unique_ptr<CSkinParser::CPublicState> state(mParser->CreatePublicState(CSkinParser::CPublicState::kPaths));
  // Items of collections inside items hang off the same top-level skin.
  ISkinUI& parent = mParentSkinUI != nullptr ? *mParentSkinUI : *mSkinUI;
  pending->SetItemFactory(
      new CSkinUICollectionItemFactory(parent, content.release(), mResources, MakeContextSnapshot(), *state));
  return true;
}

bool CSkinUIElementsHandler::EndSkin(bool extraLevel, bool hostWidget) {
  PopWidgetContext();
  if (hostWidget)
    PopWidgetContext();
  if (extraLevel)
    PopStyleScope();
  PopStyleScope();
  return ExecutePostOpenCommands();
}

} // namespace Wicker::AppEngine
