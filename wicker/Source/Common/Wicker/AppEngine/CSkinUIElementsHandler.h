#pragma once

// The GUI side of a skin's passes: the element handler registers the
// pre-parse and build handlers of every GUI element, keeps the stacks that
// tell the next element where it goes (layout, table, parent, position,
// font, escapement, text colour, menu, window, 3-D container), and runs the
// post-open stage when the skin ends.
//
// The layout elements build group and table cells; WIDGET and the
// elements not yet made widgets of their own build a light widget over
// empty graphics with its cell; SKIN builds the skin's root widget over its
// background; WINDOW and SKARN_WINDOW build a window with the cell it takes
// its size from and their content (a coloured widget or the cell itself, a
// nested skin); COLLECTION and FOREACH hand their recorded content to the
// model factory's collections. Every end pops exactly what its start
// pushed.

#include <deque>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Wicker/AppEngine/CImagePathCache.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Core/TReturnCommand.h"
#include "Wicker/Graphics/CFontDescription.h"
#include "Wicker/Layout/CLayoutOptions.h"

namespace Wicker::Core {
class IConstCapture;
}

namespace Wicker::Layout {
class ILayoutCell;
class IGroupLayoutCell;
class CGroupLayoutCell;
class CTableLayoutCell;
struct CTableRowOptions;
} // namespace Wicker::Layout

namespace Wicker::GUI {
class CGenericWindow;
class CLightWidget;
class CWidget;
class IObject;
class CPopupMenu;
class IWindow;
class IMenu;
class ICursor;
class IWidget;
class IWidgetBase;
namespace Widgets {
class CTextEditBoxBase;
class CTooltipBase;
} // namespace Widgets
namespace OpenGL {
class I3DObject;
}
} // namespace Wicker::GUI

namespace Wicker::Graphics {
class I2DGraphics;
class C2DGraphicsBase;
class ISharedBitmap;
class IFont;
class IGraphicResourcesManager;
class CTextDrawer;
struct CByteColor;
} // namespace Wicker::Graphics

namespace Wicker::DataModel::GUIWidgets {
class CPushableWidgetState;
class CGridGraphics;
class CGUIRulerGraphics;
} // namespace Wicker::DataModel::GUIWidgets

namespace Wicker::DataModel::Controls {
class IParamViewerConfig;
class IXYViewer;
class IXYZViewer;
class IParamViewer;
class IParamControl;
class CParamControl;
class IStateImageList;
class CActionControl;
class CStringControl;
class CParamViewer;
class CCurveViewer;
} // namespace Wicker::DataModel::Controls

// The parameter widget elements' types.
namespace Wicker::Graphics {
class CDynamicImageCatalog;
}
namespace Wicker::DataModel::Controls {
class CParamTextViewer;
}
namespace Wicker::DataModel::Objects {
class CParamDataToText;
}
namespace Wicker::DataModel::GUIWidgets {
class CButtonUserControl;
class CParamKnobGraphics;
class CParamScratchPad;
template <int StateCount> class TGUISkinParamLinearMeterGraphics;
} // namespace Wicker::DataModel::GUIWidgets

namespace Wicker::AppEngine {

class ISkinUI;
class ISkinWidget;
class ISkinWidgetOpenList;
class CSkinGesture;
class CWindowController;
class ICustomWidgetFactory;
class ICustomWidgetObjectFactory;
class CDirectoryMenuBuilder;
class CGUISubSkinLightWidget;

class CSkinUIElementsHandler {
public:
  using TAttributes = Containers::IConstNamedAttributes;
  using TCommand = Core::TIReturnCommand<bool>;

  /// One level of the parent or position stack: the window of the level,
  /// the native parent, the light parent, and whether it is inside an
  /// OpenGL host. Read as a position entry, the first three are the last
  /// children placed at each level.
  struct SWidgetLevel {
    void* window = nullptr;
    void* native = nullptr;
    void* light = nullptr;
    bool glHost = false;
    friend bool operator==(const SWidgetLevel&, const SWidgetLevel&) = default;
  };

  /// A menu item or separator appended when the model links.
  class CMenuItemConnect;

  /// The tops of every stack at one moment, also the defaults the empty
  /// stacks stand for (the base state). Copied by value.
  struct CHandlerState {
    CHandlerState();
    Layout::IGroupLayoutCell* layout = nullptr;
    /// Where the layout inserts its next cell (null: at the front).
    Layout::ILayoutCell* layoutInsert = nullptr;
    Layout::CTableLayoutCell* table = nullptr;
    SWidgetLevel parent;
    SWidgetLevel position;
    void* container3D = nullptr;
    void* last3D = nullptr;
    ISkinWidgetOpenList* openList = nullptr;
    Graphics::FontDescriptionValue font;
    double escapement = 0.0;
    /// Red in bits 0..7, green 8..15, blue 16..23.
    unsigned textColor = 0;
    /// Light widgets go into a light parent where there is one (else each
    /// gets a native host of its own).
    bool lightHosting = true;
  };

  /// The stack depths, in a fixed order (layout, table, 3-D, parent,
  /// position, font, escapement, text colour, menu, window).
  using TDepths = std::vector<std::size_t>;

  /// parent: the skin this one is built inside (a collection item), or
  /// null. resources: the graphic resources (an IGraphicResourcesManager)
  /// or null. Registers the build handlers on the parser.
  CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI, void* resources,
                         ISkinUI* parent);
  ~CSkinUIElementsHandler();
  CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
  CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;

  void RegisterPreParseHandlers();
  void RegisterBuildHandlers();
  /// The post-open stage: BuildModel, the post-open commands, the layout
  /// of the top-level cells, the window handed to the skin UI.
  bool ExecutePostOpenCommands();
  void SetLayOutOnOpen(bool on) { mLayOutOnOpen = on; }
  void AddPostOpenCommand(TCommand* command) { mPostOpenCommands.push_back(command); }

  /// Installs a base state; the position stack starts at its entry.
  void SetRootContext(const CHandlerState& state);
  /// The light widget at the root of the skin's tree (a skin widget's root
  /// or a nested skin's widget; not owned, null for none): light widgets
  /// placed with it as light parent go into it.
  void SetRootLightWidget(GUI::CLightWidget* root) { mRootLightWidget = root; }
  /// Empties every stack but the 3-D and window stacks, destroys the
  /// post-open commands never run and forgets the top-level cells.
  void ResetContext();
  CHandlerState MakeContextSnapshot() const;
  /// From a saved snapshot: only the position entry and the last 3-D
  /// object come from the live stacks.
  CHandlerState MakeContextSnapshot(const CHandlerState& saved) const;
  TDepths GetStackDepths() const;

  // Top accessors: the top, or the base state's value.
  Layout::IGroupLayoutCell* GetCurrentLayout() const;
  Layout::CTableLayoutCell* GetCurrentTable() const;
  void* GetCurrent3DContainer() const;
  SWidgetLevel GetCurrentParent() const;
  SWidgetLevel GetCurrentPosition() const;
  const Graphics::FontDescriptionValue& GetCurrentFont() const;
  double GetCurrentEscapement() const;
  unsigned GetCurrentTextColor() const;
  void* GetCurrentMenuItem() const;
  /// The open POPUP_MENU's menu (null outside one).
  GUI::IMenu* GetCurrentPopupMenu() const { return mPopupMenu; }
  ISkinWidgetOpenList* GetCurrentOpenList() const;
  double GetCurrentScale() const { return mScale; }
  /// The current scale times the skin UI's.
  double GetPixelScale() const;

  // Context operations of the end handlers; each pop is skipped on an
  // empty stack.
  void PopContext3D();
  void PopStyleScope();
  void PopWidgetContext();

  /// Puts a cell into the current layout (or, when none is open, scales it
  /// by the pixel scale and hands it to the skin UI as a top-level cell)
  /// and makes it the current layout. The cell is owned by its parent or
  /// the skin UI from then on.
  Layout::ILayoutOptions* OpenLayoutLevel(Layout::IGroupLayoutCell* cell, const Layout::CLayoutOptions& options);
  /// Pushes a parent level whose light parent is object and records object
  /// as the enclosing level's last light child.
  void OpenWidgetLevel(void* object);

  // Attribute readers.
  /// "h_align", "v_align", "h_position", "v_position", relative "width"
  /// and "height", "flex".
  static void ReadLayoutOptions(Layout::ILayoutOptions& options, const TAttributes& attributes);
  /// "<id>.h_align", "<id>.v_align", "<id>.flex" of placed options.
  bool PublishLayoutOptions(Layout::ILayoutOptions* options, const TAttributes& attributes);
  /// Internal alignment, "display", offsets, "scaling", size limits; false
  /// for an invalid "scaling" (the cell keeps 1.0).
  bool ReadLayoutCellAttributes(Layout::IGroupLayoutCell& cell, const TAttributes& attributes);
  bool ReadGroupCellAttributes(Layout::CGroupLayoutCell& cell, const TAttributes& attributes);
  /// A copy of the attributes for a window's content: "<id>.content",
  /// without the window's own attributes, mouse sensitive.
  static void MakeWindowContentAttributes(Containers::CNamedAttributes& out, const TAttributes& attributes);
  /// Sizes, margins, spacings, positions and offsets a skin gives are kept
  /// within +-kMaxExtent and scalings within kMaxScaling, so that the
  /// layout's sums stay inside its integers.
  static constexpr int kMaxExtent = 16384;
  static constexpr double kMaxScaling = 1000.0;
  /// The leading integer of the attribute (the default without one),
  /// clamped into +-kMaxExtent.
  static int GetExtentAttribute(const TAttributes& attributes, const char* name, int defaultValue);
  /// Warns (level 1) of a window's or widget's "width" or "height" that
  /// GetExtentAttribute will clamp, naming the element and the value.
  void WarnOfClampedSize(const TAttributes& attributes);
  /// A published value written back to a cell: truncated toward zero, clamped into
  /// +-kMaxExtent, 0 for NaN.
  static int ClampExtent(double value);
  /// 20 significant digits, general format, C locale.
  static std::string FormatNumber(double value);

  // Readers of the widgets' look and data.

  /// A font with the size mode in force for it: the enclosing font's mode,
  /// copied back after every read.
  struct SFontHolder {
    Graphics::FontDescriptionValue font;
    int sizeMode = 0;
  };
  /// "cursor": a system cursor after "system::" or a cursor file; null (a
  /// warning logged for an unknown name or an unreadable file) keeps the
  /// widget's default. Owned by the caller.
  GUI::ICursor* ReadCursor(const TAttributes& attributes);
  /// The image of the attribute named by parts with its mask and mouse mask,
  /// at the pixel scale times "image_scaling"; both results owned by the
  /// caller (null when not loaded). Returns 1 when the image carries
  /// transparency, else 0.
  int LoadImageAndMasks(const TAttributes& attributes, const std::vector<const char*>& parts,
                        Graphics::ISharedBitmap*& image, Graphics::ISharedBitmap*& mouseMask);
  /// Loads the image of parts and installs it at index of the list; false
  /// (the list as it was) when no image loads.
  bool SetWidgetImage(DataModel::Controls::IStateImageList& list, int index, const TAttributes& attributes,
                      const std::vector<const char*>& parts);
  /// "image" and its "_disabled", "_hover", "_focus", "_pushed" states at
  /// indexes 1, 0, 3, 2, 4; then the list updates. True.
  bool ReadStateImages(DataModel::Controls::IStateImageList& list, const TAttributes& attributes);
  /// Face, size (absolute, percentage or relative), size mode, weight,
  /// decoration, style and quality.
  void ReadFontAttributes(SFontHolder& holder, const TAttributes& attributes);
  /// Fitting, line breaking and alignment with the current font, text colour
  /// and escapement. True.
  bool ReadTextAttributes(Graphics::CTextDrawer& drawer, const TAttributes& attributes);
  /// Colours, edges, the current font and change-on-type of an edit box,
  /// its native-widget attributes, and its placement at "width" (default
  /// 100) by "height" (default 20), created now; false when the attributes
  /// or the placement failed.
  bool ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const TAttributes& attributes);
  /// Colours (the system tooltip colours by default), delays, show on click
  /// and the font: the tooltip font changed by the element's font
  /// attributes under the size mode in force.
  void ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const TAttributes& attributes);
  /// What native and light widgets share: "cursor" (a copy kept), "visible"
  /// (shown unless "false"), "auto_focus" (when present: not "false"),
  /// "<id>.enabled", a non-empty "opacity", drag and drop (dragImage: what a
  /// drag shows, may be null), then "<id>.mouse_over", "<id>.focus" and
  /// "<id>.opacity" where referred, each only while the earlier ones were
  /// taken. False when drag and drop or a publication failed.
  bool ReadWidgetAttributes(GUI::IWidgetBase& widget, const TAttributes& attributes, Graphics::I2DGraphics* dragImage);
  /// The first steps of ReadWidgetAttributes: cursor, visibility,
  /// "auto_focus", "enabled" (and "<id>.enabled") and opacity.
  void ReadWidgetStateAttributes(GUI::IWidgetBase& widget, const TAttributes& attributes);
  /// A widget with a native window: double buffering ("offscreen_type"
  /// "card" on, "none" off, else the system's; "anti_flicker" or "buffered"
  /// with any text but "true" off), automatic update inside another skin,
  /// then ReadWidgetAttributes, a drag showing the widget itself (graphics
  /// owned by the skin model) when "drag_source_ids" is present.
  bool ReadNativeWidgetAttributes(GUI::IWidget& widget, const TAttributes& attributes);
  /// Puts a native widget in place: a cell of width by height (held to
  /// 0..kMaxExtent; automatic on an axis when asked; the widget given that
  /// size with applySize) opened as the current layout with the element's
  /// layout options; with createNow and no native window yet, its opening
  /// queued in the innermost window and the widget registered under "id";
  /// then the widget's parent level (its window, this widget) and an empty
  /// position level. The widget is not owned. True when the cell was made.
  bool PlaceNativeWidget(GUI::CWidget* widget, const TAttributes& attributes, int width, int height, bool autoWidth,
                         bool autoHeight, bool applySize, bool createNow);
  /// Whether a light widget draws through an off-screen surface: "buffered"
  /// decides when present, else "anti_flicker"; only "true" switches it on.
  static bool WantsBufferedLightWidget(const TAttributes& attributes);
  /// How a light widget draws: buffered drawing switched on where
  /// WantsBufferedLightWidget says, "blend_mode" by BlendModeFromName.
  static void ReadLightDrawingAttributes(GUI::CLightWidget& widget, const TAttributes& attributes);
  /// A light widget inside a light parent: its drawing attributes, then
  /// ReadWidgetAttributes on the widget itself, a drag showing its own
  /// graphics; that reader's result.
  bool ReadLightWidgetAttributes(GUI::CLightWidget& widget, const TAttributes& attributes);
  /// The group cell of a placed widget: "layout_type" (row, layer_stack,
  /// else column), "margin", "h_margin", "v_margin", "spacing", automatic
  /// width and height (the size given to the cell where one is off and
  /// applySize is set), the group cell attributes, the cell opened as the
  /// current layout, "<id>.visible" published where referred. Null when a
  /// step failed; the cell stays made and on the layout stack either way.
  Layout::CGroupLayoutCell* CreateLightGroupCell(GUI::CLightWidget* widget, const TAttributes& attributes, int width,
                                                 int height, bool autoWidth, bool autoHeight, bool applySize);
  /// owned: a share of a host widget the cell keeps alive until after
  /// itself (null: none).
  Layout::CGroupLayoutCell* CreateNativeGroupCell(GUI::IWidget* widget, const TAttributes& attributes, int width,
                                                  int height, bool autoWidth, bool autoHeight, bool applySize,
                                                  std::shared_ptr<GUI::CWidget> owned = nullptr);
  /// A native widget hosting light widgets (root its root light widget),
  /// kept from then on by the cells of its tree: the cell, its opening queued in
  /// its window, then its parent
  /// level (the host, root, inside a GL host when "opengl" is "true" or the
  /// level was) and an empty position level. True when the cell was made.
  bool PlaceLightWidgetHost(GUI::CWidget* host, GUI::CLightWidget* root, const TAttributes& attributes, int width,
                            int height, bool autoWidth, bool autoHeight, bool applySize);
  /// Places a light widget: inside the current light parent after its last
  /// light child (owned by the parent) unless there is none, hosting is off
  /// or the element asks for a system widget ("system_widget" "true", or
  /// "opengl" "true" outside a GL host); then it gets a native host of its
  /// own (a GL adapter for "opengl", kept by the cells of its tree) placed by
  /// PlaceLightWidgetHost. Mouse sensitive: with forceSensitive (also for
  /// drag sources) unless "mouse_sensitive" is "false", else only when it
  /// is "true". The widget is owned from then on. registerWidget: the skin
  /// UI told of the widget (and of its host). False when a step failed;
  /// the levels are pushed either way.
  bool AddLightWidget(GUI::CLightWidget* widget, const TAttributes& attributes, bool forceSensitive, int width,
                      int height, bool autoWidth, bool autoHeight, bool applySize, bool registerWidget);
  /// Binds a control to the model object the attribute names (prefix +
  /// name; for "action_id", prefix + "action" wins when present) when the
  /// model links; an absent attribute still binds, failing there with the
  /// lookup's message. The skin model disconnects the control, which must
  /// outlive it.
  void BindControl(const char* name, DataModel::Controls::CParamControl& control, const TAttributes& attributes,
                   const char* prefix);
  void BindControl(const char* name, DataModel::Controls::CStringControl& control, const TAttributes& attributes,
                   const char* prefix);
  void BindControl(const char* name, DataModel::Controls::CActionControl& control, const TAttributes& attributes,
                   const char* prefix);
  void BindControl(const char* name, DataModel::Controls::CParamViewer& viewer, const TAttributes& attributes,
                   const char* prefix);
  /// The attribute BindControl reads: prefix + name, or prefix + "action"
  /// in place of "action_id" when the element has it.
  static std::string BindingAttributeName(const char* name, const TAttributes& attributes, const char* prefix);
  /// Whether object is a light widget this handler placed or hosts (a
  /// window's level without a content widget carries its cell).
  bool IsLightWidget(const void* object) const;
  /// "<id>.pushed" where referred: a writable boolean over the state, "up"
  /// and "down". True when unwanted, else the model's answer.
  bool ExposePushedState(DataModel::GUIWidgets::CPushableWidgetState& state, const TAttributes& attributes);
  /// A skin element made by the application: the factory's widget placed
  /// as a light widget, registered for both passes after the built-in
  /// elements (so it replaces one of the same name). owned: the handler
  /// destroys the factory. True.
  bool AddCustomWidgetElement(const char* name, ICustomWidgetFactory* factory, bool owned);
  /// A skin element whose widget is an object of the application: each
  /// element's object from factory, wrapped (CCustomWidgetWrapper) and
  /// connected when the model links, with "wickerUI.current_widget" naming
  /// its host during the call; the pre-parse connects a throw-away object
  /// so that the ids it asks for are exposed. owned: the handler destroys
  /// the factory. True.
  bool RegisterCustomWidgetType(const char* name, ICustomWidgetObjectFactory* factory, bool owned);
  /// The font native tooltips draw with, found once by a tip made over a
  /// disabled window of its own (the default font when no window can be
  /// made); kept as long as the handler.
  const Graphics::IFont& GetTooltipFont();
  /// One viewer configuration under the attribute prefix (may be null), its
  /// reversal, positions count, zoom and offset published with an "id".
  bool ReadParamViewerConfig(DataModel::Controls::IParamViewerConfig& config, const TAttributes& attributes,
                             const char* prefix);
  /// The configuration under prefix, prefix + "fine_ratio" (default 10)
  /// and "<id>.<prefix>value".
  bool ReadParamControlAttributes(DataModel::Controls::IParamControl& control, const TAttributes& attributes,
                                  const char* prefix);
  /// "<id>.<prefix>value" of a control, writable, 0 to 1, integer type.
  bool ExposeControlValue(DataModel::Controls::IParamControl& control, const TAttributes& attributes,
                          const char* prefix);
  /// The configuration and the read-only "<id>.value".
  bool ReadParamViewerAttributes(DataModel::Controls::IParamViewer& viewer, const TAttributes& attributes);
  /// prefix + "x_" and prefix + "y_", the unprefixed "orientation" published
  /// as "<id>.<prefix>orientation".
  bool ReadXYViewerConfigs(DataModel::Controls::IXYViewer& viewer, const TAttributes& attributes, const char* prefix);
  /// prefix + "x_", "y_", "z_".
  bool ReadXYZViewerConfigs(DataModel::Controls::IXYZViewer& viewer, const TAttributes& attributes, const char* prefix);
  /// Opacity (not clamped), visibility, position; "<id>.opacity" and
  /// "<id>.visible" published.
  bool Read3DObjectAttributes(GUI::OpenGL::I3DObject& object, const TAttributes& attributes);
  /// "opacity": a "%" value times 0.01, else the number, clamped to 0..1;
  /// no number gives 1, NaN keeps current, absent keeps current.
  static double ReadOpacity(const TAttributes& attributes, double current);
  /// The frame flags of a skin window from its "enable_..." attributes,
  /// "borderless" and "floating". True.
  static bool ReadWindowStyle(GUI::CGenericWindow& window, const TAttributes& attributes);
  /// Visibility, modality, enabling, opacity, title, position and centring
  /// of a window, its controller (owned by the skin model; content: the
  /// cell the window takes its size from) with its open step queued on the
  /// current open list and its own list pushed on the window stack (not in
  /// a dry build), and the window's values published under its "id"
  /// ("<id>.focus", ".opacity", ".visible", ".modal", ".title",
  /// ".h_position", ".v_position").
  /// result: false when a publication was refused.
  CWindowController* ReadWindowAttributes(GUI::IWindow& window, const TAttributes& attributes,
                                          Layout::ILayoutCell* content, bool& result);
  /// "<id>.title" (name) when the skin refers to it: a writable string of
  /// the model over the window's title, named after itself, its default the title
  /// now. True when unwanted, else the model's answer.
  bool PublishWindowTitle(GUI::IWindow& window, const std::string& name);
  /// The model the queued open commands are bound to (they go when it
  /// disconnects): the skin UI's own, whose cells they refer to.
  ISkinModel& OpenCommandsModel() const;
  /// Queues the creation of the window on the current open list, owned by
  /// the innermost window (nothing in a dry build or without a list).
  void QueueWindowOpen(GUI::CGenericWindow* window);
  /// Queues the creation of a widget's native window in the innermost
  /// window, at its cell (may be null), above the level's last native
  /// widget; nothing in a dry build, without a list or outside a window.
  void QueueWidgetOpen(GUI::CWidget* widget, Layout::ILayoutCell* cell);
  /// "opacity" set on the widget, "<id>.focus" and "<id>.opacity" published;
  /// false when a publication was refused (a refused focus publishes no
  /// opacity).
  bool ReadWidgetObjectAttributes(GUI::IObject& object, const TAttributes& attributes);
  /// "<id>.mouse_over" of the widget where the skin refers to it (read-only,
  /// following the widget's mouse-over event); true without an id.
  bool PublishMouseOver(GUI::IWidgetBase& widget, const TAttributes& attributes);
  /// The drag source ("drag_source_ids" not empty) and drop target
  /// ("drop_target_ids" present) of a widget: captures owned by the skin
  /// model, connected to their objects when the model links, with
  /// "<id>.dragging", "<id>.drag_operation", "<id>.dropping" and
  /// "<id>.drop_operation" published. dragImage: what a drag shows (may be
  /// null). False when a publication fails.
  bool ReadDragDropAttributes(GUI::IWidgetBase& widget, const TAttributes& attributes,
                              Graphics::I2DGraphics* dragImage);
  /// "drag_operations": ";" tokens, lower-cased; copy 1, move 2, link 4.
  static std::uint32_t ParseDragOperations(const char* text);
  /// The graphic resources the handler was made with (null: none).
  Graphics::IGraphicResourcesManager* GetGraphicResources() const {
    return static_cast<Graphics::IGraphicResourcesManager*>(mResources);
  }
  /// The current scale times the current layout's scale (the skin UI's
  /// without a layout).
  double GetImagePixelScale() const;
  /// The current font with its mode, as the next element inherits it.
  SFontHolder MakeFontHolder() const;

  // The pre-parse handlers.
  bool PreParseDragDropIds(const TAttributes& attributes);
  bool PreParseSubSkin(const TAttributes& attributes);
  bool PreParseSkinWindow(const TAttributes& attributes);

  /// The common element start: "scaling" (a finite value above 0 becomes
  /// the current scale), then the font, escapement and text colour levels.
  /// With resetFont (a window's own scope) the font starts from the
  /// platform's default font at the pixel scale instead of the enclosing one.
  bool StartElementScope(const TAttributes& attributes, bool resetFont = false);

  CSkinModelFactory& GetModelFactory() { return mModelFactory; }
  ISkinUI* GetSkinUI() const { return mSkinUI; }
  ISkinUI* GetParentSkinUI() const { return mParentSkinUI; }
  const CHandlerState& GetBaseState() const { return mBaseState; }
  Core::IMessageLog* GetMessageLog() const { return mLog; }
  const std::list<Layout::ILayoutCell*>& GetTopLevelCells() const { return mTopLevelCells; }
  /// The cells placed straight into the base state's layout (a collection
  /// item's own), in order.
  const std::vector<Layout::ILayoutCell*>& GetBaseLevelCells() const { return mBaseLevelCells; }

private:
  template <class T> using TStack = std::deque<T>;
  using TStart = bool (CSkinUIElementsHandler::*)(const TAttributes&);
  using TEnd = bool (CSkinUIElementsHandler::*)();
  struct SRow {
    const char* name;
    TStart start;
    TEnd end;
  };
  static const std::vector<SRow>& BuildRows();
  /// A cell or option value as "<name>" when the skin refers to it: a
  /// parameter over get and set (read-only without set), described by the
  /// row of group and word (or by fallback), its default the value now.
  /// Read when asked: the cells may go before the model's objects do.
  /// FILE_SELECT_MENU's link commands: "file_path_string_id",
  /// "file_name_string_id" and "root_path_index_param_id", each when given.
  void QueueFileMenuConnections(CDirectoryMenuBuilder& builder, const TAttributes& attributes);
  /// "<id>.selected_file_index" when wanted: an integer parameter "Selection"
  /// from -1 to -1 (the builder widens it at every scan), at -1, connected
  /// to the builder. False when the model refuses the name.
  bool PublishFileMenuSelection(CDirectoryMenuBuilder& builder, const char* id);
  /// "<id>.item_selected" when wanted: the menu's item-chosen event.
  bool PublishItemSelected(const TAttributes& attributes, GUI::IMenu& menu);
  bool PublishValue(const std::string& name, const char* group, const char* word, std::function<double()> get,
                    std::function<void(double)> set, double min, double max, const char* displayName = nullptr,
                    double defaultValue = std::numeric_limits<double>::quiet_NaN(),
                    Core::IEventProvider* changed = nullptr);
  bool PublishCellGeometry(Layout::IGroupLayoutCell& cell, const TAttributes& attributes);
  SWidgetLevel& CurrentPositionEntry();

  // Pre-parse handlers by row.
  bool PreWidget(const TAttributes& attributes) { return PreParseDragDropIds(attributes); }
  bool PreRequires(const TAttributes& attributes);
  bool PreRequiresOnly(const TAttributes& attributes);
  bool PreStringId(const TAttributes& attributes);
  bool PreParamId(const TAttributes& attributes);
  bool PreXYZParamIds(const TAttributes& attributes);
  bool PreZoomSelect(const TAttributes& attributes);
  bool PreParamInfoId(const TAttributes& attributes);
  bool PreXYZParamInfoIds(const TAttributes& attributes);
  bool PreCurveId(const TAttributes& attributes);
  bool PreXYCurveIds(const TAttributes& attributes);
  bool PreSurfaceId(const TAttributes& attributes);
  bool PreActionIds(const TAttributes& attributes);
  bool PreMenuItem(const TAttributes& attributes);
  bool PreFileSelectMenu(const TAttributes& attributes);
  bool PreView3D(const TAttributes& attributes);
  void RequirePrefixed(const TAttributes& attributes, const char* name, std::initializer_list<const char*> prefixes);

  // Build starts.
  bool OnColumn(const TAttributes& attributes);
  bool OnRow(const TAttributes& attributes);
  bool OnCell(const TAttributes& attributes);
  bool OnLayerStack(const TAttributes& attributes);
  bool OpenGroupCell(const TAttributes& attributes, int type);
  bool OnTable(const TAttributes& attributes);
  bool OnTableRow(const TAttributes& attributes);

public:
  /// A TABLE_ROW's "height": "<number>%" a relative height (0 to 100 %),
  /// else whole pixels (a negative or unparsable text: none); "flex" 0 or
  /// above.
  static Layout::CTableRowOptions ReadTableRow(const TAttributes& attributes);

private:
  bool OnWidget(const TAttributes& attributes);
  /// SKARN_WIDGET: a nested skin in a light widget of its own when this
  /// skin runs in a skin widget (a plain widget otherwise).
  bool OnSubSkinWidget(const TAttributes& attributes);
  bool PublishSubSkinSource(CGUISubSkinLightWidget& widget, const std::string& name, int index, const char* id);
  /// "<id>.persistent_data" of a persistent nested skin (always made, the
  /// element's custom-property attributes configuring it).
  bool PublishSubSkinPersistentData(CGUISubSkinLightWidget& widget, const std::string& name,
                                    const TAttributes& attributes);
  /// The native check box and drop-down list bound to "param_id": the
  /// element's cell as any widget's, the control read from the parameter
  /// control attributes, connected when the model links, opened in the
  /// current window with the skin.
  bool OnSystemParamCheckBox(const TAttributes& attributes);
  bool OnSystemParamDropDownList(const TAttributes& attributes);
  bool AddSystemParamControl(const TAttributes& attributes, GUI::CWidget* widget,
                             DataModel::Controls::CParamControl& control, double width, double height,
                             Core::C2DSize keepPixels = Core::C2DSize(-1, -1));
  /// Places a native control: its cell at "width" and "height", else
  /// (width, height) in units; a host panel there opens its window when the
  /// skin shows. The model owns both. The cell's result.
  /// keepPixels: a size the control keeps in its panel on each axis not
  /// -1, whatever the panel's pixels (else it fills the panel).
  bool AddSystemControl(const TAttributes& attributes, GUI::CWidget* widget, double width, double height,
                        Core::C2DSize keepPixels = Core::C2DSize(-1, -1));
  /// SYSTEM_ACTION_BUTTON: a native push button bound to an action, one of
  /// its window's default-button candidates.
  bool StartSystemActionButton(const TAttributes& attributes);
  /// WINDOW: the window's levels, then its content: a widget filled with
  /// "background_color" when given, else an empty one.
  bool OnWindow(const TAttributes& attributes);
  /// SKARN_WINDOW: the window's levels, then a nested skin as its content.
  bool OnSkarnWindow(const TAttributes& attributes);
  /// The window (queued to open with the skin, owned by the skin model)
  /// and the cell it takes its size from; content: the content widget's
  /// attributes (MakeWindowContentAttributes).
  bool OpenWindowLevels(const TAttributes& attributes, Containers::CNamedAttributes& content);
  /// WIDGET over a fill of "background_color" (black when unparsable),
  /// hit-testable when "mouse_sensitive" is "true".
  bool OnColorWidget(const TAttributes& attributes);
  /// A light widget over graphics (owned by it) with its cell: the common
  /// widget attributes, "width" and "height" (both given: the graphics
  /// sized to them in pixels), a native panel where drag and drop or a
  /// referred focus or opacity needs one.
  bool PlaceGraphicsWidget(const TAttributes& attributes, Graphics::C2DGraphicsBase* graphics);
  bool OnSvg(const TAttributes& attributes);
  bool OnTooltip(const TAttributes& attributes);
  /// False, logged, inside another POPUP_MENU (whose menu its items then
  /// fill).
  bool OnPopupMenu(const TAttributes& attributes);
  /// MENU_ITEM and MENU_SEPARATOR: false, logged, outside any menu.
  bool OnMenuItem(const TAttributes& attributes);
  bool OnMenuSeparator(const TAttributes& attributes);
  bool OnFileSelectMenu(const TAttributes& attributes);
  bool OnLoadFont(const TAttributes& attributes);
  // Content elements (SkinUIContentElements.cpp).
  /// TEXT: a fixed text ("value") or one following the string "string_id",
  /// in the current font and colour, sized to the text where "width" or
  /// "height" is not given.
  bool OnText(const TAttributes& attributes);
  /// IMAGE: the "image" at the pixel scale, tiled with "repeat", stretched
  /// with "stretch" (which wins); its natural size in skin units where
  /// "width" or "height" is not given. A missing image draws nothing.
  bool OnImage(const TAttributes& attributes);
  /// CANVAS: "render_script" compiled in the model's script engine and run
  /// at every draw; without an engine an error and true, nothing built.
  bool OnCanvas(const TAttributes& attributes);
  /// The levels EndWidget closes, for an element that places no widget.
  void OpenEmptyWidgetLevels();
  /// The folder relative paths of the element start at: the folder of the
  /// skin file being read, else the parser's root folder.
  std::string GetElementFolder() const;
  /// "<id>.Popup" (when referred): an action named by "name" showing the
  /// menu over the innermost window.
  bool PublishPopupAction(const TAttributes& attributes, GUI::CPopupMenu* menu);
  /// The item or separator under the open item or popup menu (null: none).
  CMenuItemConnect* QueueMenuItem(const TAttributes& attributes, bool separator);
  // The 3-D elements (SkinUI3DElements.cpp). Every start pushes one entry
  // on the 3-D container stack (a null marker when it refused the element)
  // and VIEW_3D also its widget levels, so that each end pops only what
  // its own start pushed.
  static void Add3DRows(std::vector<SRow>& rows);
  bool StartView3D(const TAttributes& attributes);
  bool StartColorSurface3D(const TAttributes& attributes);
  bool StartGrid3D(const TAttributes& attributes);
  bool StartXYCurves3D(const TAttributes& attributes);
  bool StartGLObject3D(const TAttributes& attributes);
  /// The current 3-D container, or null after logging the refusal and
  /// pushing a null marker.
  GUI::OpenGL::I3DObject* Begin3DObject();
  /// Puts object into container before the previous sibling (the siblings
  /// end up in the reverse of their order in the file) and makes it the
  /// container of the elements inside.
  void Place3DObject(GUI::OpenGL::I3DObject& container, GUI::OpenGL::I3DObject* object);
  /// Pops one 3-D entry; a null marker leaves the previous sibling as it was.
  void Pop3DEntry();
  /// "<id>.<word>" as a parameter over get and set when wanted: type 0
  /// boolean, 1 integer, 2 real; texts numbered from firstText.
  bool Publish3DValue(const std::string& name, int type, double min, double max, const char* texts, int firstText,
                      std::function<double()> get, std::function<void(double)> set,
                      Core::IEventProvider* changed = nullptr, Core::ICapture* capture = nullptr);

  // The parameter widget elements: film strips, image sets, invisible hit
  // areas, pads, the joystick, the zoom selector and the value texts. Each
  // opens a style scope and places its widget (EndWidget closes both).
  bool StartImageParamKnob(const TAttributes& attributes);
  bool StartImageParamButton(const TAttributes& attributes);
  bool StartImageParamToggleSwitch(const TAttributes& attributes);
  bool StartImageParamMenuButton(const TAttributes& attributes);
  bool StartImageParamMeter(const TAttributes& attributes);
  bool StartImageParamLinearMeter(const TAttributes& attributes);
  bool StartImageParamSlider(const TAttributes& attributes);
  bool StartInvisibleParamButton(const TAttributes& attributes);
  bool StartInvisibleParamMenuButton(const TAttributes& attributes);
  bool StartInvisibleParamToggleSwitch(const TAttributes& attributes);
  bool StartXYZImageParamJoystick(const TAttributes& attributes);
  bool StartXYParamPad(const TAttributes& attributes);
  bool StartXYZParamScratchPad(const TAttributes& attributes);
  bool StartXYZoomSelectPad(const TAttributes& attributes);
  bool StartParamText(const TAttributes& attributes);
  bool StartParamTextControl(const TAttributes& attributes);

  // The action buttons: state images or a hit area that run an action of
  // the skin model. Each opens a style scope and places its widget.
  bool StartImageActionButton(const TAttributes& attributes);
  bool StartInvisibleActionButton(const TAttributes& attributes);
  /// TEXT_FIELD: a model string shown as text and edited in place.
  bool StartTextField(const TAttributes& attributes);
  /// TEXT_EDIT_BOX: the native edit box of a model string.
  bool StartTextEditBox(const TAttributes& attributes);

  // The parameter edit box and the tooltips (SkinUIParamEditElements.cpp).
  static void AddEditAndTooltipRows(std::vector<SRow>& rows);
  /// PARAM_TEXT_EDIT_BOX: the native edit box of a parameter's text, in
  /// the element's value format where it gives one.
  bool StartParamTextEditBox(const TAttributes& attributes);
  /// TOOLTIP: the text of "string_id" (which wins), else the fixed "text",
  /// over the element that holds it; "tip_style" "balloon" a balloon.
  bool StartTooltip(const TAttributes& attributes);
  /// PARAM_TOOLTIP: the value text of "param_id" in the element's format.
  bool StartParamTooltip(const TAttributes& attributes);
  /// The tooltip's attributes, the model's ownership (the tooltip lets go
  /// of its widget as the model disconnects) and its opening over the
  /// current light widget, else the current native widget, once the
  /// enclosing open list runs. A tooltip with neither is attached to
  /// nothing. True.
  bool AttachChildToOwner(GUI::Widgets::CTooltipBase* tooltip, const TAttributes& attributes);
  /// A native control (an edit box) placed as PlaceNativeWidget places a
  /// widget, created in a host panel that opens at the cell's place in the
  /// current window when the skin shows (a control needs a widget to live
  /// in); the widget registered under "id". The panel is the target model's;
  /// the control is not owned. True when the cell was made.
  bool PlaceNativeControl(GUI::CWidget* control, const TAttributes& attributes, int width, int height);
  /// IMAGE_GROUP_BOX: a frame of nine images ("image" with the suffixes
  /// "_top_left" to "_bottom_right", or the files named after "image" with
  /// them), tiled or, with "stretch", stretched; sized as a WIDGET. A missing
  /// image leaves its piece empty and is no failure.
  bool StartImageGroupBox(const TAttributes& attributes);

public:
  /// The capture's gestures count as the skin's until the skin's model
  /// disconnects (the capture must live until then).
  void AddChildCapture(Core::IConstCapture& capture);

  /// Installs each image (index, image, mouse mask, transparency 1 for an
  /// image with alpha), keeping shares of its own: the reader deletes its
  /// copies after.
  using TImageSink = std::function<void(int, Graphics::ISharedBitmap*, Graphics::ISharedBitmap*, int)>;
  /// "reset_modifier_key": 3 (Ctrl) for exactly "ctrl", else 0 (Alt).
  static int ReadResetModifierKey(const TAttributes& attributes);
  /// The images of base and its "_disabled", "_hover", "_focus", "_pushed"
  /// forms (the first states of that order) at indexes 1, 0, 3, 2, 4; a
  /// state whose lookup finds only the normal image (or whose image does
  /// not load) shows the normal image. True when one loaded.
  bool ReadStateImageSet(const TImageSink& sink, const TAttributes& attributes, const char* base, int states);

private:
  bool ReadFilmStrips(DataModel::GUIWidgets::CParamKnobGraphics& graphics, const TAttributes& attributes, int states);
  template <int N> void ReadLinearImages(DataModel::GUIWidgets::TGUISkinParamLinearMeterGraphics<N>& graphics,
                                         const TAttributes& attributes);
  /// The natural size, or the given "width" and "height" in units (the
  /// natural one in units where not given), in pixels; the result.
  Core::C2DSize SizeLinearWidget(GUI::CLightWidget& widget, Core::C2DSize natural, const TAttributes& attributes);
  /// Placed at its frame in units, no automatic size.
  bool AddImageParamWidget(GUI::CLightWidget* widget, const TAttributes& attributes, bool sensitive,
                           Core::C2DSize frame);
  /// Placed at ("width", "height") held to 0 or more, automatic where -1;
  /// sizeWidget: the widget also takes that size in pixels.
  bool AddSizedParamWidget(GUI::CLightWidget* widget, const TAttributes& attributes, bool sizeWidget);
  /// Binds each control whose prefix + "param_id" is present; their count.
  int BindPresentAxes(DataModel::Controls::CParamControl* const* controls, const TAttributes& attributes,
                      const char* const* prefixes, int count);
  /// The element name and ", not connected to any parameter (<axes>)".
  void WarnOfNoAxis(const char* axes);
  /// "<id>.loop" and "<id>.<x_|y_|z_>pixel_range" where referred.
  bool PublishLoop(DataModel::GUIWidgets::CButtonUserControl& control, const TAttributes& attributes);
  bool PublishPixelRange(DataModel::GUIWidgets::CParamScratchPad& pad, const TAttributes& attributes, int axis);
  void BindTextViewer(DataModel::Controls::CParamTextViewer& viewer, const TAttributes& attributes);
  /// Runs close when the model disconnects its objects, before any of its
  /// parameters goes: a fine-edit dialog a widget keeps open edits one.
  void CloseOnDisconnect(std::function<void()> close);
  /// The value format group onto a text viewer's converter: any of its
  /// attributes makes the text the number alone ("{value}") in that format.
  bool ReadTextViewerFormat(DataModel::Objects::CParamDataToText& converter, const TAttributes& attributes);
  /// The text size in units for a value text (wrapping only with a "width").
  Core::C2DSize ReadValueTextSize(Graphics::CTextDrawer& drawer, int width, int height);

  // The graph elements (SkinUIGraphElements.cpp).
  static void AddGraphRows(std::vector<SRow>& rows);
  bool StartRuler(const TAttributes& attributes);
  bool StartColorScale(const TAttributes& attributes);
  bool StartGrid(const TAttributes& attributes);
  bool StartCurveGraph(const TAttributes& attributes);
  bool StartXYCurvesGraph(const TAttributes& attributes);
  bool StartCurveGrid(const TAttributes& attributes);
  bool StartCurveXScale(const TAttributes& attributes);
  bool StartCurveYScale(const TAttributes& attributes);
  bool StartSurfaceColormap2DPlot(const TAttributes& attributes);
  bool StartCurveOverTimeColorMap(const TAttributes& attributes);
  Graphics::CByteColor ReadGraphColor(const TAttributes& attributes, const char* name,
                                      Graphics::CByteColor fallback) const;
  Graphics::CByteColor CurrentTextByteColor() const;
  void ConnectCurveViewer(DataModel::Controls::CCurveViewer& viewer, const TAttributes& attributes, const char* name);
  void WarnOfCappedSamples(const TAttributes& attributes, const char* name, double samples);
  bool PublishExtraPixels(const TAttributes& attributes, std::function<double()> x, std::function<double()> y,
                          Core::IEventProvider* changed);
  bool PlaceGraphWidget(GUI::CLightWidget* widget, const TAttributes& attributes, bool result);
  bool ReadGridPens(DataModel::GUIWidgets::CGridGraphics& g, const TAttributes& attributes, bool widths);
  bool ReadCurveScale(DataModel::GUIWidgets::CGUIRulerGraphics& g, DataModel::Controls::CCurveViewer& viewer,
                      const TAttributes& attributes, bool vertical);

  // End handlers.
  bool EndLayout();
  bool EndTable();
  bool EndTableRow();
  bool EndWidget();
  bool EndWindow();
  bool EndView3D();
  bool End3DObject();
  bool EndPopupMenu();
  bool EndMenuItem();
  bool EndTrue() { return true; }
  bool EndSvg();
  bool OnCollection(const TAttributes& attributes);
  bool OnForEach(const TAttributes& attributes);
  bool EndCollection();

public:
  /// The SKIN start: a style scope, the skin's description, log flags and
  /// refresh priority on its widget, the right-click action
  /// ("right_click_action": absent, the default command; empty, nothing; an
  /// action id, that action once the model links), the root widget with
  /// its cell over the background ("background_image", tiled with "repeat",
  /// stretched with "stretch", else "background_color", else black for a
  /// skin of its own and nothing for a nested one), "window.opacity" (a
  /// number, or a percentage with "%", held to 0..1) and, in a skin of its
  /// own, "window.opacity" and "window.loaded" where referred.
  bool OpenRootLevel(const TAttributes& attributes, ISkinWidget& widget);
  /// "window.opacity": absent or empty 1; "%" a percentage (unparsable:
  /// 100 %), else a number (unparsable: 1); held to 0..1, NaN gives 1.
  static double ReadWindowOpacity(const TAttributes& attributes);
  /// The SKIN end: parent close, the factory's extra levels, style-scope
  /// close, then the post-open stage.
  bool EndSkin(bool extraLevel, bool hostWidget);

private:
  double mScale = 1.0;
  CSkinParser* mParser;
  TStack<Layout::IGroupLayoutCell*> mLayouts;
  TStack<Layout::CTableLayoutCell*> mTables;
  TStack<void*> m3DContainers;
  TStack<SWidgetLevel> mParents;
  TStack<SWidgetLevel> mPositions;
  TStack<Graphics::FontDescriptionValue> mFonts;
  TStack<double> mEscapements;
  TStack<unsigned> mTextColors;
  TStack<void*> mMenuItems;
  TStack<ISkinWidgetOpenList*> mWindows;
  /// Per open WINDOW or SKARN_WINDOW: whether it got its content widget (a
  /// window that could not be set up gets none, and its end pops none).
  std::vector<bool> mWindowContents;
  void* mLast3D = nullptr;
  // The open POPUP_MENU's menu; a POPUP_MENU inside it is refused, and the
  // count of those still open keeps their ends from closing it.
  GUI::IMenu* mPopupMenu = nullptr;
  int mRefusedPopupMenus = 0;
  bool mLightHosting = false;
  /// Set while a graphics widget whose drag and drop or published focus and
  /// opacity a native panel carries is placed: its light widget takes only
  /// the first steps of the common widget attributes.
  bool mCommonOnPanel = false;
  Core::IMessageLog* mLog;
  void* mResources;
  CSkinModelFactory mModelFactory;
  ISkinUI* mSkinUI;
  ISkinUI* mParentSkinUI;
  bool mLayOutOnOpen = true;
  CHandlerState mBaseState;
  const void* mRootLightWidget = nullptr;
  std::list<TCommand*> mPostOpenCommands;
  std::list<Layout::ILayoutCell*> mTopLevelCells;
  std::vector<Layout::ILayoutCell*> mBaseLevelCells;
  Containers::CNamedAttributes mSvgAttributes;
  // The gesture every drag and drop capture of this skin shares.
  std::shared_ptr<CSkinGesture> mGesture;
  // The image readers' file lookups, kept for one parse.
  CImagePathCache mImagePaths;
  std::unique_ptr<Graphics::IFont> mTooltipFont;
  // The light widgets placed or hosted during this build with the native
  // host of their tree, so that a level whose light parent is a window's
  // cell is never taken for one, and every cell placing one of them keeps
  // the host alive.
  std::unordered_map<const void*, std::shared_ptr<GUI::CWidget>> mLightWidgets;
  class CCustomWidgetParser;
  class CWindowObjectsCommand;
  std::vector<std::unique_ptr<CCustomWidgetParser>> mCustomWidgets;
  void RegisterCustomWidgetHandlers(bool build);
};

} // namespace Wicker::AppEngine
