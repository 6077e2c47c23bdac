// Viewer configurations of data-bound widgets and the common attributes of
// 3-D objects, with the adjustable values published.
#include <string>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/DataModel/Controls/CParamViewerConfig.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/OpenGL/I3DObject.h"

namespace Wicker::AppEngine {

namespace {

// A null prefix counts as empty: "x_" and "zoom" give "x_zoom", null and "zoom" give "zoom".
std::string Prefixed(const char* prefix, const char* name) {
  return std::string(prefix != nullptr ? prefix : "") + name;
}

// A missing id and an empty one are treated alike, so callers need a single null test before they
// publish.
const char* NonEmptyId(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && *id != 0 ? id : nullptr;
}

} // namespace

// Applies the attributes in any case, but publishes adjustable values only for an element with an
// id. The published callbacks hold a bare pointer to config, so config must outlive them. They do
// not hold prefix, which may point into a caller's temporary string.
bool CSkinUIElementsHandler::ReadParamViewerConfig(DataModel::Controls::IParamViewerConfig& config,
                                                   const TAttributes& attributes, const char* prefix) {
  auto name = [prefix](const char* word) { return Prefixed(prefix, word); };
  // -1 marks an absent attribute, so the configuration then keeps its own count. The settings
  // below are different: they are written even when absent, with the default given here.
  if (const int count = GetIntAttribute(attributes, name("positions_count").c_str(), -1); count != -1)
    config.SetPositionsCount(count);
  config.SetResponseCurve(DataModel::Objects::ParseResponseCurve(attributes.GetValue(name("response_curve").c_str())));
  bool result = mModelFactory.ExposeReverse(config, attributes, prefix);
  config.SetZoom(GetFloatAttribute(attributes, name("zoom").c_str(), 1.0f));
  config.SetOffset(GetFloatAttribute(attributes, name("offset").c_str(), 0.0f));
  config.SetPositionsZoom(AttributeEquals(attributes, name("enable_positions_zoom").c_str(), "true"));
  config.SetPositionsZoomBaseFactor(GetIntAttribute(attributes, name("positions_zoom_base_factor").c_str(), 1));
  config.SetMaxPositionsZoom(GetIntAttribute(attributes, name("max_positions_zoom").c_str(), -1));
  config.SetLogScale(AttributeEquals(attributes, name("scale").c_str(), "log"));
  // On unless the skin says "false", unlike the position zoom and the log scale, which must be
  // asked for.
  config.SetUseParameterCurve(!AttributeEquals(attributes, name("use_parameter_curve").c_str(), "false"));
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return result;
  // With the id "pad" and the prefix "x_" the names become "pad.x_positions_count", "pad.x_zoom"
  // and "pad.x_offset". In each step PublishValue stands left of the &&, so one failure is
  // remembered without skipping the values after it.
  const std::string base = std::string(id) + "." + (prefix != nullptr ? prefix : "");
  DataModel::Controls::IParamViewerConfig* c = &config;
  // The count's range reaches the largest count a configuration holds, so
  // that the default (the current count) lies inside it.
  result =
      PublishValue(
          base + "positions_count", "viewer_config", "positions_count", [c] { return double(c->GetPositionsCount()); },
          [c](double v) {
            // A value that does not convert to an int leaves the count alone, and a negative one
            // is stored as 0.
            if (int n = 0; DataModel::ParamToInt(v, n))
              c->SetPositionsCount(std::max(n, 0));
          },
          0, 2147483647.0) &&
      result;
  // max_zoom only sets the upper end of the published range. The zoom attribute was applied above
  // without being held to it.
  const double maxZoom = GetFloatAttribute(attributes, name("max_zoom").c_str(), 10.0f);
  result = PublishValue(
               base + "zoom", "viewer_config", "zoom", [c] { return double(c->GetZoom()); },
               [c](double v) { c->SetZoom(float(v)); }, 1, maxZoom, nullptr, std::numeric_limits<double>::quiet_NaN(),
               c->GetZoomChangedEvent()) &&
           result;
  // Zoom and offset hand over their change events; the count above is published without one.
  result = PublishValue(
               base + "offset", "viewer_config", "offset", [c] { return double(c->GetOffset()); },
               [c](double v) { c->SetOffset(float(v)); }, 0, 1, nullptr, std::numeric_limits<double>::quiet_NaN(),
               c->GetOffsetChangedEvent()) &&
           result;
  return result;
}

// Reads the configuration, the fine ratio and the value in turn, and joins the results only at the
// end, so a failure in the first still leaves the value published. A control without the capture
// interface is simply not added as a child capture.
bool CSkinUIElementsHandler::ReadParamControlAttributes(DataModel::Controls::IParamControl& control,
                                                        const TAttributes& attributes, const char* prefix) {
  const bool config = ReadParamViewerConfig(control.GetViewerConfig(), attributes, prefix);
  control.SetFineRatio(GetIntAttribute(attributes, Prefixed(prefix, "fine_ratio").c_str(), 10));
  const bool value = ExposeControlValue(control, attributes, prefix);
  // A drag or an edit on the widget is a gesture of the skin.
  if (auto* capture = dynamic_cast<Core::IConstCapture*>(&control))
    AddChildCapture(*capture);
  return config && value;
}

// Having no id is not a failure: there is nothing to publish, and true is returned. The control
// must outlive the callbacks, which keep its address.
bool CSkinUIElementsHandler::ExposeControlValue(DataModel::Controls::IParamControl& control,
                                                const TAttributes& attributes, const char* prefix) {
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return true;
  DataModel::Controls::IParamControl* c = &control;
  // The id "gain" without a prefix gives "gain.value", and with the prefix "x_" it gives
  // "gain.x_value". The setter passes the number on unchanged; 0 and 1 are only handed to
  // PublishValue as the range.
  return PublishValue(
      std::string(id) + "." + Prefixed(prefix, "value"), "param_control", "value", [c] { return c->GetControlValue(); },
      [c](double v) { c->SetControlValue(v); }, 0, 1, nullptr, std::numeric_limits<double>::quiet_NaN(),
      c->GetControlValueChangedEvent());
}

bool CSkinUIElementsHandler::ReadParamViewerAttributes(DataModel::Controls::IParamViewer& viewer,
                                                       const TAttributes& attributes) {
  bool result = ReadParamViewerConfig(viewer.GetViewerConfig(), attributes, nullptr);
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return result;
  DataModel::Controls::IParamViewer* v = &viewer;
  // The null in the setter's place is what sets a viewer apart from a control: its value can be
  // read under this name, but no way to write it is supplied.
  return PublishValue(
             std::string(id) + ".value", "param_viewer", "value", [v] { return v->GetViewedValue(); }, nullptr, 0, 1,
             nullptr, std::numeric_limits<double>::quiet_NaN(), v->GetViewedValueChangedEvent()) &&
         result;
}

// The axis is appended to the caller's prefix, so "a_" leads to attributes such as "a_x_zoom" and
// "a_y_zoom". The joined string is a temporary that lives until the call returns, which is long
// enough because the prefix is not kept.
bool CSkinUIElementsHandler::ReadXYViewerConfigs(DataModel::Controls::IXYViewer& viewer, const TAttributes& attributes,
                                                 const char* prefix) {
  bool result = ReadParamViewerConfig(viewer.GetXConfig(), attributes, Prefixed(prefix, "x_").c_str());
  // The call comes before result in the &&, so the y axis is read even if x failed.
  result = ReadParamViewerConfig(viewer.GetYConfig(), attributes, Prefixed(prefix, "y_").c_str()) && result;
  viewer.SetVertical(AttributeEquals(attributes, "orientation", "vertical"));
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return result;
  DataModel::Controls::IXYViewer* v = &viewer;
  // The orientation travels as a number: 1 for vertical, 0 otherwise.
  return PublishValue(
             std::string(id) + "." + Prefixed(prefix, "orientation"), "curve_viewer", "orientation",
             [v] { return v->IsVertical() ? 1.0 : 0.0; },
             [v](double on) { v->SetVertical(DataModel::ParamToBool(on)); }, 0, 1) &&
         result;
}

// Publishes nothing itself; each axis publishes its own values through ReadParamViewerConfig. The
// order of kAxes must match the index that GetConfig takes.
bool CSkinUIElementsHandler::ReadXYZViewerConfigs(DataModel::Controls::IXYZViewer& viewer,
                                                  const TAttributes& attributes, const char* prefix) {
  static constexpr const char* kAxes[] = {"x_", "y_", "z_"};
  bool result = true;
  for (int axis = 0; axis < 3; ++axis)
    result = ReadParamViewerConfig(viewer.GetConfig(axis), attributes, Prefixed(prefix, kAxes[axis]).c_str()) && result;
  return result;
}

bool CSkinUIElementsHandler::Read3DObjectAttributes(GUI::OpenGL::I3DObject& object, const TAttributes& attributes) {
  // As the skin gives it: a 3-D object's opacity is not clamped.
  object.SetOpacity(GetFloatAttribute(attributes, "opacity", 1.0f));
  object.SetVisible(!AttributeEquals(attributes, "visible", "false"));
  // Coordinates not given are 0. The position is applied once here and, unlike opacity and
  // visibility, is not published.
  object.SetPosition({GetFloatAttribute(attributes, "x_position", 0.0f),
                      GetFloatAttribute(attributes, "y_position", 0.0f),
                      GetFloatAttribute(attributes, "z_position", 0.0f)});
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return true;
  GUI::OpenGL::I3DObject* o = &object;
  // The two results are kept apart so that visibility is published even when opacity fails. Both
  // callbacks keep the object's address, so it must outlive them.
  const bool opacity = PublishValue(
      std::string(id) + ".opacity", "object_3d", "opacity", [o] { return double(o->GetOpacity()); },
      [o](double v) { o->SetOpacity(float(v)); }, 0, 1);
  const bool visible = PublishValue(
      std::string(id) + ".visible", "object_3d", "visible", [o] { return o->IsVisible() ? 1.0 : 0.0; },
      [o](double v) { o->SetVisible(DataModel::ParamToBool(v)); }, 0, 1);
  return opacity && visible;
}

} // namespace Wicker::AppEngine
