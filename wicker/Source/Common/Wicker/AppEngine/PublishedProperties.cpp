/*
 * Describes the named properties that objects publish and hands them to a publish target. A static
 * table gives type, range, labels and texts by group and word; a row found there is turned into a
 * parameter description just before the object is added. The companion functions derive further
 * entries from a published parameter, string or action, such as its name or bounds, by wrapping
 * getters of the object or its description. The target is asked whether it wants a name before
 * anything is added under it, and an unwanted name is a success, not a failure.
 */
#include "Wicker/AppEngine/PublishedProperties.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

#include "Wicker/AppEngine/CStringLength.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"

namespace Wicker::AppEngine {

namespace {

// The largest 32-bit signed integer. A double holds it exactly, so the limit is not rounded.
constexpr double kIntMax = 2147483647.0;

// The vocabulary skins and scripts rely on. Ranges read from element
// attributes hold the attributes' defaults here; the creator overrides them.
const SPublishedProperty kProperties[] = {
    // Layout cells and options.
    {"layout_cell", "h_margin", "H Margin", 1, -100, 100, nullptr, "%.0f", nullptr},
    {"layout_cell", "v_margin", "V Margin", 1, -100, 100, nullptr, "%.0f", nullptr},
    {"layout_cell", "internal_h_align", "Internal H-Align", 1, 0, 2, "left;center;right", nullptr, nullptr},
    {"layout_cell", "internal_v_align", "Internal V-Align", 1, 0, 2, "top;center;bottom", nullptr, nullptr},
    {"layout_cell", "display", "Display", 0, 0, 1, "false;true", nullptr, nullptr},
    {"layout_cell", "scaling", "Scaling", 2, 0, 100, nullptr, nullptr, nullptr},
    {"group_cell", "layout_type", "Layout", 1, 0, 2, "horizontal;vertical;stack", nullptr, nullptr},
    {"group_cell", "spacing", "Spacing", 1, -100, 100, nullptr, "%.0f", nullptr},
    {"group_cell", "reflow", "Reflow", 0, 0, 1, "Off;On", nullptr, nullptr},
    {"layout_options", "h_align", "H Align", 1, 0, 2, "left;center;right", nullptr, nullptr},
    {"layout_options", "v_align", "V Align", 1, 0, 2, "top;center;bottom", nullptr, nullptr},
    {"layout_options", "flex", "Flex", 2, 0, 100, nullptr, "%.0f", nullptr},
    {"widget_cell", "visible", nullptr, 0, 0, 1, "Hide;Show", nullptr, nullptr},
    // Widgets and windows.
    {"object", "focus", nullptr, 0, 0, 1, nullptr, nullptr, nullptr},
    {"object", "opacity", nullptr, 2, 0, 1, nullptr, nullptr, nullptr},
    {"widget", "mouse_over", nullptr, 0, 0, 1, nullptr, nullptr, nullptr},
    {"drag_source", "dragging", nullptr, 0, 0, 1, nullptr, nullptr, nullptr},
    {"drag_source", "drag_operation", nullptr, 1, 0, 4, nullptr, nullptr, nullptr},
    {"drop_target", "dropping", nullptr, 0, 0, 1, nullptr, nullptr, nullptr},
    {"drop_target", "drop_operation", nullptr, 1, 0, 4, nullptr, nullptr, nullptr},
    {"window", "visible", nullptr, 0, 0, 1, nullptr, nullptr, nullptr},
    {"window", "modal", nullptr, 0, 0, 1, nullptr, nullptr, nullptr},
    {"skin", "window.opacity", "Window Opacity", 2, 0, 1, nullptr, "%.2f", nullptr},
    {"skin", "window.loaded", "Window Loaded", 0, 0, 1, "Not loaded;Loaded", nullptr, nullptr},
    {"sub_skin", "loaded", "Loaded", 0, 0, 1, "Not loaded;Loaded", nullptr, nullptr},
    {"curve_viewer", "orientation", nullptr, 0, 0, 1, "horizontal;vertical", nullptr, nullptr},
    {"viewer_config", "positions_count", nullptr, 1, 0, 1, nullptr, nullptr, nullptr},
    {"viewer_config", "zoom", nullptr, 2, 1, 10, nullptr, nullptr, nullptr},
    {"viewer_config", "offset", nullptr, 2, 0, 1, nullptr, nullptr, nullptr},
    {"param_viewer", "value", nullptr, 2, 0, 1, nullptr, nullptr, nullptr},
    {"object_3d", "opacity", nullptr, 2, 0, 1, nullptr, nullptr, nullptr},
    {"object_3d", "visible", nullptr, 0, 0, 1, "false;true", nullptr, nullptr},
    {"param_control", "value", nullptr, 1, 0, 1, nullptr, nullptr, nullptr},
    {"pushable", "pushed", "Pushed", 0, 0, 1, "up;down", nullptr, nullptr},
    {"param_button", "loop", "Loop", 0, 0, 1, "false;true", nullptr, nullptr},
    {"graph", "anti_alias", nullptr, 0, 0, 1, "Off;On", nullptr, nullptr},
    {"graph", "x_extra_pixels", nullptr, 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"graph", "y_extra_pixels", nullptr, 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"xy_graph", "graph_style", nullptr, 1, 0, 1, "Dots;Curve", nullptr, nullptr},
    {"grid", "x_subdiv_count", nullptr, 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"grid", "y_subdiv_count", nullptr, 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"color_map", "paused", nullptr, 0, 0, 1, "running;paused", nullptr, nullptr},
    {"scratch_pad", "pixel_range", nullptr, 1, 0, kIntMax, nullptr, nullptr, nullptr},
    // Model objects.
    {"model", "enabled", nullptr, 0, 0, 1, "disabled;enabled", nullptr, nullptr},
    {"model", "alive", "alive", 0, 0, 1, "asleep;alive", nullptr, nullptr},
    {"model", "reverse", nullptr, 0, 0, 1, "normal;reverse", nullptr, nullptr},
    {"model", "refresh_time_ms", nullptr, 1, 0, 1000000, nullptr, nullptr, "ms"},
    {"model", "mode", nullptr, 0, 0, 1, "normal;diff", nullptr, nullptr},
    {"model", "paused", nullptr, 0, 0, 1, "running;paused", nullptr, nullptr},
    {"model", "count", nullptr, 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"model", "selected_index", nullptr, 1, -1, 0, nullptr, nullptr, nullptr},
    // Plug-in core and editor.
    {"editor", "gui.zoom", "Zoom", 2, 70, 200, nullptr, "%.0f", "%"},
    {"editor", "current_preset.modified", "Preset Modified", 0, 0, 0, nullptr, nullptr, nullptr},
    {"editor", "enabled", nullptr, 0, 0, 1, "disabled;enabled", nullptr, nullptr},
    {"plugin", "dsp.sample_rate", "Sample Rate", 2, 0, DBL_MAX, nullptr, nullptr, "Hz"},
    {"plugin", "dsp.max_block_size", "Max Block Size", 2, 0, DBL_MAX, nullptr, nullptr, "samples"},
    {"plugin", "dsp.connected_inputs_count", "Connected Audio Inputs", 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"plugin", "dsp.connected_outputs_count", "Connected Audio Outputs", 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"plugin", "dsp.input_busses_count", "Audio Input Busses", 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"plugin", "dsp.output_busses_count", "Audio Output Busses", 1, 0, kIntMax, nullptr, nullptr, nullptr},
    {"plugin", "midi.last_message.channel", "Channel", 1, 1, 16, nullptr, nullptr, nullptr},
    {"plugin", "midi.last_message.cc", "CC", 1, 0, 127, nullptr, nullptr, nullptr},
    {"midi_setting", "channel", nullptr, 1, 0, 16, nullptr, "%.0f", nullptr},
    {"midi_setting", "cc", nullptr, 1, 0, 127, nullptr, "%.0f", nullptr},
    {"midi_setting", "curve", nullptr, 1, 0, 12, nullptr, nullptr, nullptr},
    {"midi_setting", "enabled", nullptr, 0, 0, 1, "Off;On", nullptr, nullptr},
    {"proxy", "paused", nullptr, 0, 0, 1, nullptr, nullptr, nullptr},
};

// Companion descriptions.
const SPublishedProperty kCapturing = {"companion", "capturing", nullptr, 0, 0, 1, nullptr, nullptr, nullptr};
// The companion rows stand outside kProperties, so FindPublishedProperty does not find them. They
// carry no display name, which makes ApplyPublishedProperty use the label its caller passes.
const SPublishedProperty kRunning = {"companion", "running", nullptr, 0, 0, 1, nullptr, nullptr, nullptr};
const SPublishedProperty kLength = {"companion", "length", nullptr, 2, 0, 1e16, nullptr, nullptr, nullptr};

using namespace DataModel;
using Objects::CParamInfo;
using Objects::CStringInfo;
using Objects::IConstParamInfo;
using Objects::IConstStringInfo;

// An empty description name counts as missing, just like a null one. The fallback name must not be
// null, since a std::string is built from it.
std::string DisplayName(const char* infoName, const char* name) {
  return (infoName != nullptr && infoName[0] != 0) ? infoName : name;
}

// The string length companion owns what its wrapper reads.
struct SLengthHolder {
  explicit SLengthHolder(ICaptureString* text) : length(text) {}
  CStringLength length;
};
// The holder is a base class, listed first, because bases are built in order and before members:
// length must exist when its address goes to the wrapper's constructor. It is also destroyed after
// the wrapper, so the wrapper's pointer stays valid for its whole life.
class CStringLengthParam : private SLengthHolder,
                           public TConstCaptureValueWrapper<CStringLength, IConstParamInfo, CParamInfo, int> {
public:
  // The wrapper is given the text's own value event, since the length changes along with the text.
  // text must not be null.
  explicit CStringLengthParam(ICaptureString* text)
      : SLengthHolder(text), TConstCaptureValueWrapper(&length, &CStringLength::GetLength, text->GetValueChangedEvent(),
                                                       nullptr) {}
};

// Does not ask IsWanted itself; callers do so before they create the object, so nothing has to be
// deleted for an unwanted name.
bool AddWanted(IPublishTarget& target, const std::string& name, IConstCaptureParam* object, bool writable) {
  return target.AddParam(name.c_str(), object, writable);
}

} // namespace

// The count is computed from the array, so a new row needs no second edit. The rows are static and
// stay owned by this code.
const SPublishedProperty* GetPublishedProperties(int& count) {
  count = static_cast<int>(sizeof(kProperties) / sizeof(kProperties[0]));
  return kProperties;
}

// Both keys are needed because words repeat: "visible" occurs under "widget_cell", "window" and
// "object_3d" with different texts. The comparison is case-sensitive, the first match wins, and
// the pointer returned leads into the static table.
const SPublishedProperty* FindPublishedProperty(const char* group, const char* word) {
  if (group == nullptr || word == nullptr)
    return nullptr;
  for (const SPublishedProperty& row : kProperties)
    if (std::strcmp(row.group, group) == 0 && std::strcmp(row.word, word) == 0)
      return &row;
  return nullptr;
}

// Builds a complete description first and copies it over info at the end, so earlier settings of
// info are to be made after this call, not before. A row without a display name shows the name
// argument instead, and an empty text if that is null too.
void ApplyPublishedProperty(const SPublishedProperty& row, const char* name, double currentValue, CParamInfo& info) {
  CParamInfo built(row.type, row.min, row.max, currentValue,
                   row.displayName != nullptr ? row.displayName : (name != nullptr ? name : ""), row.unit);
  // Texts take precedence over a format. The row "layout_cell", "display" shows "false" or "true",
  // "h_margin" goes through "%.0f", and a row with neither, such as "object", "opacity", gets no
  // converter here.
  if (row.texts != nullptr)
    built.SetValueToText(new Objects::CEnumToText(row.texts, 0), true);
  else if (row.format != nullptr)
    built.SetValueToText(new Objects::CParamValueToText(row.format, false, "{value}"), true);
  info.CopyFrom(&built);
}

// The dot after the id is fixed, while a prefix must bring its own: "main", "window." and
// "visible" give "main.window.visible". A null part counts as empty, so a null id leaves a leading
// dot.
void MakePublishedName(const char* id, const char* prefix, const char* word, char* out, int outSize) {
  if (out == nullptr || outSize <= 0)
    return;
  // Cuts off a name that does not fit and still ends it with a zero, without reporting it: with
  // outSize 8, "main.visible" becomes "main.vi".
  std::snprintf(out, static_cast<size_t>(outSize), "%s.%s%s", id != nullptr ? id : "", prefix != nullptr ? prefix : "",
                word != nullptr ? word : "");
}

// Takes over the object: an unwanted one is deleted here, so the caller must not use it after the
// call, even though the answer is true. object must not be null, as its value is read.
bool PublishParam(IPublishTarget& target, const char* name, const SPublishedProperty& row, ICaptureParam* object,
                  CParamInfo& info, bool writable) {
  if (!target.IsWanted(name)) {
    delete object;
    return true;
  }
  // The description is completed before the object is added, so the target receives it with its
  // final range and label.
  ApplyPublishedProperty(row, name, object->GetValue(), info);
  return target.AddParam(name, object, writable);
}

// An object already published under the name stays, and the new one is deleted. That too counts as
// success, so the answer does not tell which of the two is in place.
bool PublishParamIfAbsent(IPublishTarget& target, const char* name, const SPublishedProperty& row, ICaptureParam* object,
                          CParamInfo& info, bool writable) {
  if (target.HasObject(name)) {
    delete object;
    return true;
  }
  return PublishParam(target, name, row, object, info, writable);
}

// Publishes default, min, max, unit, name and capturing under the parameter's name, so "osc.gain"
// gets "osc.gain.min" and so on. With editable set, the description entries write through to it;
// without it they are read-only views of the parameter's own description. capturing is read-only
// in both cases. The first refusal by the target ends the function with false, and entries added
// before it stay.
bool PublishParamCompanions(IPublishTarget& target, const char* name, ICaptureParam* param, CParamInfo* editable) {
  const IConstParamInfo* info = param->GetInfo();
  // Copied once, so the labels of the companions do not follow when the name is edited later.
  const std::string display = DisplayName(info->GetName(), name);
  const std::string base = name;
  // The description's event, not the parameter's value event, because the bounds, unit and name
  // change with the description.
  Core::IEventProvider* infoEvent = info->GetEventProvider();
  // One row drives both variants of a bound: get and set serve the editable description, constGet
  // the read-only one.
  struct SBound {
    const char* suffix;
    const char* label;
    double (CParamInfo::*get)() const;
    void (CParamInfo::*set)(double);
    double (IConstParamInfo::*constGet)() const;
  };
  // The labels begin with a space because they are appended to the display name: "Gain" and " Min"
  // make "Gain Min".
  const SBound bounds[] = {
      {".default", " Default", &CParamInfo::GetDefault, &CParamInfo::SetDefault, &IConstParamInfo::GetDefault},
      {".min", " Min", &CParamInfo::GetMin, &CParamInfo::SetMin, &IConstParamInfo::GetMin},
      {".max", " Max", &CParamInfo::GetMax, &CParamInfo::SetMax, &IConstParamInfo::GetMax},
  };
  for (const SBound& b : bounds) {
    const std::string companion = base + b.suffix;
    if (!target.IsWanted(companion.c_str()))
      continue;
    if (editable != nullptr) {
      auto* w = new TCaptureValueWrapper<CParamInfo, IConstParamInfo, CParamInfo, double, double>(editable, b.get, b.set,
                                                                                                  infoEvent, nullptr);
      // The copy has to come first, since it would overwrite the name and range set below.
      w->GetEditableInfo().CopyFrom(info);
      w->GetEditableInfo().SetName((display + b.label).c_str());
      // Opens the range to all finite doubles, so a bound can be moved beyond the parameter's
      // present range. The lower end is -DBL_MAX because DBL_MIN is the smallest positive normal
      // value, not the most negative one.
      w->GetEditableInfo().SetMin(-DBL_MAX);
      w->GetEditableInfo().SetMax(DBL_MAX);
      // For a range of -60 to 12 with default 0, the min entry gets the default -60 and the max
      // entry 12. The default entry is left out because it already holds 0 from the copy.
      if (b.get != &CParamInfo::GetDefault)
        w->GetEditableInfo().SetDefault((editable->*b.get)());
      if (!AddWanted(target, companion, w, true))
        return false;
    } else {
      // The wrapper takes a non-const pointer, but it is given just a const getter and no setter,
      // so the description is not changed through it.
      auto* w = new TConstCaptureValueWrapper<IConstParamInfo, IConstParamInfo, CParamInfo, double>(
          const_cast<IConstParamInfo*>(info), b.constGet, infoEvent, nullptr);
      CParamInfo& copy = w->GetEditableInfo();
      copy.CopyFrom(info);
      copy.SetName((display + b.label).c_str());
      // A bound that cannot be edited gets a range of that one value: for -60 to 12, the min entry
      // runs from -60 to -60 and the max entry from 12 to 12. The default entry keeps the full
      // range. These numbers are taken once, at publishing, while the value itself is read through
      // constGet.
      if (b.constGet == &IConstParamInfo::GetMin) {
        copy.SetMax(info->GetMin());
        copy.SetDefault(info->GetMin());
      } else if (b.constGet == &IConstParamInfo::GetMax) {
        copy.SetMin(info->GetMax());
        copy.SetDefault(info->GetMax());
      }
      if (!AddWanted(target, companion, w, false))
        return false;
    }
  }
  const std::string unit = base + ".unit";
  if (target.IsWanted(unit.c_str())) {
    // The two branches create unrelated wrapper types, so the pointer has the read interface they
    // share; whether the string is writable is told to the target separately.
    IConstCaptureString* w = nullptr;
    if (editable != nullptr) {
      auto* s = new TCaptureValueWrapper<CParamInfo, IConstStringInfo, CStringInfo, const char*, const char*>(
          editable, &CParamInfo::GetUnit, &CParamInfo::SetUnit, infoEvent, nullptr);
      s->GetEditableInfo().SetName((display + " Unit").c_str());
      w = s;
    } else {
      auto* s = new TConstCaptureValueWrapper<IConstParamInfo, IConstStringInfo, CStringInfo, const char*>(
          const_cast<IConstParamInfo*>(info), &IConstParamInfo::GetUnit, infoEvent, nullptr);
      s->GetEditableInfo().SetName((display + " Unit").c_str());
      w = s;
    }
    if (!target.AddString(unit.c_str(), w, editable != nullptr))
      return false;
  }
  const std::string nameCompanion = base + ".name";
  if (target.IsWanted(nameCompanion.c_str())) {
    IConstCaptureString* w = nullptr;
    if (editable != nullptr) {
      // The name belongs to the general object description, so the wrapper is typed on that base
      // class and not on the parameter description.
      auto* s = new TCaptureValueWrapper<CObjectInfo, IConstStringInfo, CStringInfo, const char*, const char*>(
          editable, &CObjectInfo::GetName, &CObjectInfo::SetName, infoEvent, nullptr);
      s->GetEditableInfo().SetName((display + " Name").c_str());
      w = s;
    } else {
      auto* s = new TConstCaptureValueWrapper<IConstObjectInfo, IConstStringInfo, CStringInfo, const char*>(
          const_cast<IConstParamInfo*>(info), &IConstObjectInfo::GetName, infoEvent, nullptr);
      s->GetEditableInfo().SetName((display + " Name").c_str());
      w = s;
    }
    if (!target.AddString(nameCompanion.c_str(), w, editable != nullptr))
      return false;
  }
  const std::string capturing = base + ".capturing";
  if (target.IsWanted(capturing.c_str())) {
    // Views the parameter through its capture interface. Neither an event nor a setter is passed
    // here, unlike the entries above, which get the description's event.
    auto* w = new TConstCaptureValueWrapper<Core::IConstCapture, IConstParamInfo, CParamInfo, bool>(
        param, &Core::IConstCapture::IsCapturing, nullptr, nullptr);
    // The second argument is the label and not the published name, because the row has no display
    // name of its own. The wrapper creates its own description, so the parameter's is not touched.
    ApplyPublishedProperty(kCapturing, (display + " Capturing").c_str(), 0.0, w->GetEditableInfo());
    if (!AddWanted(target, capturing, w, false))
      return false;
  }
  return true;
}

// Publishes name, capturing and length for a string, read-only throughout; there is no editable
// variant as for parameters. text and its description must not be null, since both are used before
// the first wanted check.
bool PublishStringCompanions(IPublishTarget& target, const char* name, ICaptureString* text) {
  const std::string display = DisplayName(text->GetInfo()->GetName(), name);
  const std::string base = name;
  const std::string nameCompanion = base + ".name";
  if (target.IsWanted(nameCompanion.c_str())) {
    // Follows the event of the text's description, as the name is stored there and not in the
    // text's value.
    auto* s = new TConstCaptureValueWrapper<IConstObjectInfo, IConstStringInfo, CStringInfo, const char*>(
        const_cast<IConstStringInfo*>(text->GetInfo()), &IConstObjectInfo::GetName, text->GetInfo()->GetEventProvider(), nullptr);
    s->GetEditableInfo().SetName((display + " Name").c_str());
    if (!target.AddString(nameCompanion.c_str(), s, false))
      return false;
  }
  const std::string capturing = base + ".capturing";
  if (target.IsWanted(capturing.c_str())) {
    auto* w = new TConstCaptureValueWrapper<Core::IConstCapture, IConstParamInfo, CParamInfo, bool>(
        text, &Core::IConstCapture::IsCapturing, nullptr, nullptr);
    ApplyPublishedProperty(kCapturing, (display + " Capturing").c_str(), 0.0, w->GetEditableInfo());
    if (!AddWanted(target, capturing, w, false))
      return false;
  }
  const std::string length = base + ".length";
  if (target.IsWanted(length.c_str())) {
    // Unlike the other companions, this one is not a plain getter of the text: the object also
    // contains the helper that computes the length.
    auto* w = new CStringLengthParam(text);
    ApplyPublishedProperty(kLength, (display + " Length").c_str(), 0.0, w->GetEditableInfo());
    if (!AddWanted(target, length, w, false))
      return false;
  }
  return true;
}

// Publishes name and running state of an action under its name, both read-only. As with the other
// companion functions, the first refusal returns false and leaves earlier entries in place.
bool PublishActionCompanions(IPublishTarget& target, const char* name, Objects::IConstAction* action) {
  const std::string display = DisplayName(action->GetInfo()->GetName(), name);
  const std::string base = name;
  const std::string nameCompanion = base + ".name";
  if (target.IsWanted(nameCompanion.c_str())) {
    auto* s = new TConstCaptureValueWrapper<IConstObjectInfo, IConstStringInfo, CStringInfo, const char*>(
        const_cast<Objects::IConstActionInfo*>(action->GetInfo()), &IConstObjectInfo::GetName, action->GetInfo()->GetEventProvider(), nullptr);
    s->GetEditableInfo().SetName((display + " Name").c_str());
    if (!target.AddString(nameCompanion.c_str(), s, false))
      return false;
  }
  const std::string running = base + ".running";
  if (target.IsWanted(running.c_str())) {
    // Gets the action's own running event, so this entry has a change source where the capturing
    // entries have none. The state is a bool, presented as a parameter from 0 to 1.
    auto* w = new TConstCaptureValueWrapper<Objects::IConstAction, IConstParamInfo, CParamInfo, bool>(
        action, &Objects::IConstAction::IsRunning, action->GetRunningChangedEvent(), nullptr);
    ApplyPublishedProperty(kRunning, (display + " Running").c_str(), 0.0, w->GetEditableInfo());
    if (!AddWanted(target, running, w, false))
      return false;
  }
  return true;
}

} // namespace Wicker::AppEngine
