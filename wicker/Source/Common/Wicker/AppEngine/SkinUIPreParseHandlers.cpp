// The pre-parse handlers of the GUI elements: each marks the ids its
// element names as required, so the build pass publishes only those.

#include <memory>
#include <string>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/AttributeVocabularies.h"
#include "Wicker/AppEngine/CSkinParserImportContext.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/AppEngine/SkinPaths.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::AppEngine {

namespace {
// The widget rows by what they mark before the drag and drop ids.
const char* const kDragDropOnly[] = {"IMAGE_GROUP_BOX", "WINDOW", "WIDGET", "svg", "IMAGE"};
// Each of these rows is given one handler in RegisterPreParseHandlers. A new element that names a
// string belongs in this one; otherwise its string_id is not marked, and the build pass publishes
// the string only if something else requires it.
const char* const kStringId[] = {"TEXT", "TEXT_FIELD", "TEXT_EDIT_BOX", "TOOLTIP"};
const char* const kParamId[] = {"IMAGE_PARAM_BUTTON",
                                "IMAGE_PARAM_TOGGLE_SWITCH",
                                "INVISIBLE_PARAM_TOGGLE_SWITCH",
                                "IMAGE_PARAM_SLIDER",
                                "IMAGE_PARAM_METER",
                                "IMAGE_PARAM_LINEAR_METER",
                                "IMAGE_PARAM_KNOB",
                                "IMAGE_PARAM_MENU_BUTTON",
                                "INVISIBLE_PARAM_MENU_BUTTON",
                                "PARAM_TEXT",
                                "PARAM_TEXT_EDIT_BOX",
                                "INVISIBLE_PARAM_BUTTON",
                                "PARAM_TEXT_CONTROL",
                                "PARAM_TOOLTIP",
                                "SYSTEM_PARAM_CHECKBOX",
                                "SYSTEM_PARAM_DROPDOWN_LIST"};
// XY_PARAM_PAD shares the handler that also looks for a z_param_id, although the build pass binds
// just its x and y.
const char* const kXYZParamIds[] = {"XYZ_PARAM_SCRATCH_PAD", "XYZ_IMAGE_PARAM_JOYSTICK", "XY_PARAM_PAD"};
const char* const kParamInfoId[] = {"COLOR_SCALE", "RULER"};
const char* const kXYZParamInfoIds[] = {"GRID", "GRID_3D"};
const char* const kCurveId[] = {"CURVE_GRAPH", "CURVE_GRID", "CURVE_XSCALE", "CURVE_YSCALE",
                                "CURVE_OVER_TIME_COLOR_MAP"};
const char* const kXYCurveIds[] = {"XY_CURVES_GRAPH", "XY_CURVES_3D"};
const char* const kSurfaceId[] = {"SURFACE_COLORMAP_2DPLOT", "COLOR_SURFACE_3D"};
const char* const kActionIds[] = {"IMAGE_ACTION_BUTTON", "INVISIBLE_ACTION_BUTTON", "SYSTEM_ACTION_BUTTON"};
} // namespace

// Sets up the parser for the pass before the build. The handlers registered here collect ids in
// the model factory and put no widget into a layout; even a sub-skin is read only into a temporary
// skin.
void CSkinUIElementsHandler::RegisterPreParseHandlers() {
  mModelFactory.RegisterPreParseHandlers();
  CSkinParser& p = *mParser;
  using H = CSkinUIElementsHandler;
  p.RegisterStartHandler("SKARN_WIDGET", this, &H::PreParseSubSkin);
  p.RegisterStartHandler("SKARN_WINDOW", this, &H::PreParseSkinWindow);
  // Generic because the rows differ in length and so in type. Taking the array by reference keeps
  // its length, which the range loop needs.
  auto all = [&](const auto& names, TStart start) {
    for (const char* name : names)
      p.RegisterStartHandler(name, this, start);
  };
  all(kDragDropOnly, &H::PreWidget);
  p.RegisterStartHandler("CANVAS", this, &H::PreRequires);
  all(kStringId, &H::PreStringId);
  all(kParamId, &H::PreParamId);
  all(kXYZParamIds, &H::PreXYZParamIds);
  p.RegisterStartHandler("XY_ZOOM_SELECT_PAD", this, &H::PreZoomSelect);
  all(kParamInfoId, &H::PreParamInfoId);
  all(kXYZParamInfoIds, &H::PreXYZParamInfoIds);
  all(kCurveId, &H::PreCurveId);
  all(kXYCurveIds, &H::PreXYCurveIds);
  all(kSurfaceId, &H::PreSurfaceId);
  all(kActionIds, &H::PreActionIds);
  p.RegisterStartHandler("MENU_ITEM", this, &H::PreMenuItem);
  p.RegisterStartHandler("FILE_SELECT_MENU", this, &H::PreFileSelectMenu);
  p.RegisterStartHandler("VIEW_3D", this, &H::PreView3D);
  // GL objects name the ids their script requires, as SCRIPT does.
  p.RegisterStartHandler("GL_OBJECT_3D", this, &H::PreRequiresOnly);
  RegisterCustomWidgetHandlers(false);
}

// The shared last step of the widget handlers. The ids for dropped file names and paths, and
// "alive", are required only when drop_target_ids is present, even if it is empty; without it
// those attributes are ignored. The result is always true, so handlers that return it never fail.
bool CSkinUIElementsHandler::PreParseDragDropIds(const TAttributes& attributes) {
  mModelFactory.AddRequiredIds(attributes.GetValue("drag_source_ids"));
  const char* drop = attributes.GetValue("drop_target_ids");
  mModelFactory.AddRequiredIds(drop);
  if (drop != nullptr) {
    mModelFactory.AddRequiredIds("alive");
    mModelFactory.AddRequiredIds(attributes.GetValue("dropped_file_name_string_ids"));
    mModelFactory.AddRequiredIds(attributes.GetValue("dropped_file_path_string_ids"));
  }
  return true;
}

// Joins each prefix with the name, so "param_id" with "x_" and "y_" requires the ids in x_param_id
// and y_param_id. The joined string is a temporary that is gone once the call has returned.
void CSkinUIElementsHandler::RequirePrefixed(const TAttributes& attributes, const char* name,
                                             std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes)
    mModelFactory.RequireAttributeId(attributes, (std::string(prefix) + name).c_str());
}

// Serves the GL objects directly, without the drag and drop ids; PreRequires adds those for the
// canvas.
bool CSkinUIElementsHandler::PreRequiresOnly(const TAttributes& attributes) {
  mModelFactory.AddRequiredIds(attributes.GetValue("requires"));
  return true;
}

bool CSkinUIElementsHandler::PreRequires(const TAttributes& attributes) {
  PreRequiresOnly(attributes);
  return PreParseDragDropIds(attributes);
}

bool CSkinUIElementsHandler::PreStringId(const TAttributes& attributes) {
  mModelFactory.RequireAttributeId(attributes, "string_id");
  return PreParseDragDropIds(attributes);
}

bool CSkinUIElementsHandler::PreParamId(const TAttributes& attributes) {
  mModelFactory.RequireAttributeId(attributes, "param_id");
  return PreParseDragDropIds(attributes);
}

bool CSkinUIElementsHandler::PreXYZParamIds(const TAttributes& attributes) {
  RequirePrefixed(attributes, "param_id", {"x_", "y_", "z_"});
  return PreParseDragDropIds(attributes);
}

// Marks the same six attributes that StartXYZoomSelectPad binds. The two lists have to stay in
// step, or a parameter named by this element alone would not be published for the build.
bool CSkinUIElementsHandler::PreZoomSelect(const TAttributes& attributes) {
  RequirePrefixed(attributes, "param_id", {"x_", "y_"});
  for (const char* name : {"x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id"})
    mModelFactory.RequireAttributeId(attributes, name);
  return PreParseDragDropIds(attributes);
}

bool CSkinUIElementsHandler::PreParamInfoId(const TAttributes& attributes) {
  mModelFactory.RequireAttributeId(attributes, "param_info_id");
  return PreParseDragDropIds(attributes);
}

bool CSkinUIElementsHandler::PreXYZParamInfoIds(const TAttributes& attributes) {
  RequirePrefixed(attributes, "param_info_id", {"x_", "y_", "z_"});
  return PreParseDragDropIds(attributes);
}

bool CSkinUIElementsHandler::PreCurveId(const TAttributes& attributes) {
  mModelFactory.RequireAttributeId(attributes, "curve_id");
  return PreParseDragDropIds(attributes);
}

bool CSkinUIElementsHandler::PreXYCurveIds(const TAttributes& attributes) {
  RequirePrefixed(attributes, "curve_id", {"x_", "y_"});
  return PreParseDragDropIds(attributes);
}

bool CSkinUIElementsHandler::PreSurfaceId(const TAttributes& attributes) {
  mModelFactory.RequireAttributeId(attributes, "surface_id");
  return PreParseDragDropIds(attributes);
}

// Both attributes are looked at, and neither takes precedence over the other here.
bool CSkinUIElementsHandler::PreActionIds(const TAttributes& attributes) {
  mModelFactory.RequireAttributeId(attributes, "action_id");
  mModelFactory.RequireAttributeId(attributes, "action");
  return PreParseDragDropIds(attributes);
}

// Needs a handler apart from the action buttons, since a menu item can also name the parameter
// that shows it as checked.
bool CSkinUIElementsHandler::PreMenuItem(const TAttributes& attributes) {
  mModelFactory.RequireAttributeId(attributes, "action_id");
  mModelFactory.RequireAttributeId(attributes, "action");
  PreParseDragDropIds(attributes);
  mModelFactory.RequireAttributeId(attributes, "checked_param_id");
  return true;
}

bool CSkinUIElementsHandler::PreFileSelectMenu(const TAttributes& attributes) {
  mModelFactory.RequireAttributeId(attributes, "file_path_string_id");
  mModelFactory.RequireAttributeId(attributes, "file_name_string_id");
  // The menu links these too: an object only it names must still be built.
  mModelFactory.RequireAttributeId(attributes, "root_path_index_param_id");
  mModelFactory.RequireAttributeId(attributes, "checked_param_id");
  return true;
}

// An id is needed as well as the flag, because the six required names are built from it: the id
// "view" requires "view.transform.tx" through "view.transform.rz". With either missing, only the
// drag and drop ids are marked.
bool CSkinUIElementsHandler::PreView3D(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (AttributeEquals(attributes, "persistent_viewpoint", "true") && id != nullptr && *id != 0) {
    for (const char* part :
         {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx", ".transform.ry", ".transform.rz"})
      mModelFactory.AddRequiredIds((std::string(id) + part).c_str());
  }
  return PreParseDragDropIds(attributes);
}

// A window is handled as a sub-skin: its attributes are first rewritten as those of its content.
// The rewritten set is local and lasts just for the call.
bool CSkinUIElementsHandler::PreParseSkinWindow(const TAttributes& attributes) {
  Containers::CNamedAttributes content;
  MakeWindowContentAttributes(content, attributes);
  return PreParseSubSkin(content);
}

namespace {

// Sub-skins being pre-parsed on this thread, one inside another: each has a
// parser and handler of its own, so the count cannot live in either.
thread_local int tSubSkinDepth = 0;

/// The child skin UI as the sub-skin's loader takes it.
class CSubSkinWidget : public ISkinWidget {
public:
  // Takes ownership of the child skin UI and deletes it when the widget goes, at the end of
  // PreParseSubSkin. GetSkinUI lends the pointer and does not give it away.
  explicit CSubSkinWidget(ISkinUI* ui) : mUI(ui) {}
  ISkinUI* GetSkinUI() override { return mUI.get(); }

private:
  std::unique_ptr<ISkinUI> mUI;
};

} // namespace

// Reads the nested skin with a parser and factory of its own and copies the ids it requires into
// this skin's model factory. A src that is not empty wins over innerSKARN; with neither there is
// nothing to read, and only the drag and drop ids count. Otherwise the result tells whether the
// nested skin was read.
bool CSkinUIElementsHandler::PreParseSubSkin(const TAttributes& attributes) {
  const bool result = PreParseDragDropIds(attributes);
  const char* src = attributes.GetValue("src");
  const char* inner = attributes.GetValue("innerSKARN");
  const bool fromFile = src != nullptr && *src != 0;
  if (!fromFile && (inner == nullptr || *inner == 0))
    return result;
  // Tested before the count goes up, so exactly that many levels are read. With a limit of 2, a
  // sub-skin and one inside it would pass, and a third inside that would be refused.
  if (tSubSkinDepth >= SkinLimits::kMaxSubSkinDepth) {
    // A skin reading itself as its own sub-skin ends here, not in a stack
    // overflow.
    // Appended to a named string: GCC's Release build saw an overlapping copy
    // (-Wrestrict) in the temporaries of "'" + std::string.
    std::string text = "'";
    // An inline sub-skin may have no src, and appending a null pointer to a string is undefined,
    // so an empty text takes its place.
    text.append(src != nullptr ? src : "").append("'").append(SkinLimits::kSubSkinsTooDeep);
    mParser->StopReading(text);
    return false;
  }
  // The sub-skin reads with this skin's state as its imports ask, through
  // the import context its widget is made with in the build.
  const std::shared_ptr<const CSkinParser::CImportContext> imports =
      mParser->CreateImportContext(ReadImportFlags(attributes));
  CSkinParser parser(mLog);
  // There may be no state to import, and then the parser starts without any. The import has to
  // come before the reading below, which is what uses it.
  if (std::unique_ptr<Serialization::CMemDataObject> state = imports->Subscribe())
    imports->Import(*state, parser);
  // A root_path is resolved against this element's folder. If it is missing or empty, the sub-skin
  // takes that folder itself as its root.
  const char* root = attributes.GetValue("root_path");
  const std::string folder =
      root != nullptr && *root != 0 ? SkinPaths::MakeAbsolute(root, GetElementFolder()) : GetElementFolder();
  parser.SetRootFolder(folder.c_str());
  // A temporary skin of its own: only the ids it refers to are kept.
  CSubSkinWidget widget(mSkinUI->CreateChild());
  bool read = false;
  {
    // The factory is given the addresses of the parser and the widget, so both are declared before
    // it and outlive it.
    CSkinUIFactory factory(mLog, &parser, &widget, mResources, nullptr);
    // Raised only around the read, where the handlers of the nested skin may come back into
    // PreParseSubSkin on this same thread.
    ++tSubSkinDepth;
    read = fromFile ? factory.PreParseSkinFile(src) : factory.PreParseSkinString(inner);
    --tSubSkinDepth;
    if (read) {
      // Ids under this model's name refer to this model's objects.
      const char* name = mSkinUI->GetSkinModel()->GetName();
      // Reached only after a successful read, so a sub-skin that failed passes on none of its ids.
      // An empty model name is handed over as null, the same as a missing one.
      factory.GetElementsHandler().GetModelFactory().GetRequiredIds().CopyTo(
          mModelFactory.GetRequiredIds(), name != nullptr && *name != 0 ? name : nullptr, nullptr);
    }
    // Runs after a failed read too, while the factory and its handler still exist.
    factory.GetElementsHandler().ResetContext();
  }
  // A stop inside (a limit crossed) stops this skin too; it was logged.
  if (parser.IsReadingStopped())
    mParser->StopReading("");
  // The result of the drag and drop step can be left out here because it is always true.
  return read;
}

} // namespace Wicker::AppEngine
