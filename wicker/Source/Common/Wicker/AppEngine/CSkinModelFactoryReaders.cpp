// The attribute readers shared by the model elements: descriptions, value
// formats, the published switches, persistence flags and file loading.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/ConnectLinkEndpoints.h"
#include "Wicker/AppEngine/PublishedProperties.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/AppEngine/SkinModelSwitchParam.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/CoreUtilities/CCallbackHelper.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValueLoader.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/DataModel/Objects/CParamTextEnumValueBuilderString.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"
#include "platform/os/File.h"

namespace Wicker::AppEngine {

namespace {
// A null prefix counts as an empty one, so the same readers serve plain and prefixed attributes: a
// null prefix with "min" gives "min", the prefix "x_" gives "x_min".
std::string Prefixed(const char* prefix, const char* name) {
  return std::string(prefix != nullptr ? prefix : "") + name;
}
// An empty id is treated like a missing one, so callers need only a null test before they build a
// "<id>.<word>" name.
const char* NonEmptyId(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && id[0] != 0 ? id : nullptr;
}

/// Rebuilds a description's texts whenever its published value format
/// changes. Held in the model's disconnect list: the model disconnects
/// everything before it destroys its strings, and the listener must leave
/// the format's event first.
class CTextsRebuildOnFormat : public Core::IDisconnect {
public:
  CTextsRebuildOnFormat(Core::IEventProvider& formatChanged,
                        DataModel::Objects::CParamTextEnumValueBuilderString& texts)
      : mRebuild(&texts, &DataModel::Objects::CParamTextEnumValueBuilderString::Rebuild),
        mHelper(std::make_unique<CoreUtilities::CCallbackHelper>(formatChanged, &mRebuild)) {}
  // Dropping the helper ends the listening; a second call finds it already null and does nothing.
  void Disconnect() override { mHelper.reset(); }

private:
  // Declared before mHelper, which is built from its address; members are destroyed in reverse
  // order, so the helper goes before the command it calls.
  Core::TCommand<DataModel::Objects::CParamTextEnumValueBuilderString> mRebuild;
  std::unique_ptr<CoreUtilities::CCallbackHelper> mHelper;
};
} // namespace

// With the id "osc", no prefix and the word "enabled", the parameter is named "osc.enabled".
// Having no id, or a name nobody requires, counts as success; false comes only from the model
// refusing the parameter.
template <class T> bool CSkinModelFactory::PublishSwitch(const TAttributes& attributes, const char* prefix,
                                                         const char* word, std::function<T()> get,
                                                         std::function<void(T)> set, Core::IEventProvider* changed) {
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return true;
  const std::string name = std::string(id) + "." + Prefixed(prefix, word);
  // Tested before anything is allocated, so an unwanted switch costs only the building of its
  // name.
  if (!mRequiredIds->IsExposed(name.c_str()))
    return true;
  const SPublishedProperty* row = FindPublishedProperty("model", word);
  auto* param = new Detail::TSwitchParam<T>(std::move(get), std::move(set), changed);
  // The object's current value becomes the published default, so callers must apply the element's
  // attribute to the object before they come here. Without a row the parameter keeps the
  // description it was made with.
  if (row != nullptr)
    ApplyPublishedProperty(*row, name.c_str(), static_cast<double>(param->GetValue()), param->GetEditableInfo());
  return GetTargetModel().AddParam(name.c_str(), static_cast<DataModel::ICaptureParam*>(param), mRequiredIds, true);
}

// The name carries no id, and the parameter goes to mModel rather than to the target model: a
// model built inside a parent publishes its own enabled state and not the parent's.
bool CSkinModelFactory::PublishAlive() {
  // The lambdas capture this local pointer and not the factory, so the parameter depends on the
  // model alone.
  ISkinModel* model = mModel;
  auto* param =
      new Detail::TSwitchParam<bool>([model] { return model->IsEnabled(); },
                                     [model](bool on) { model->SetEnabled(on); }, model->GetEnabledChangedEvent());
  DataModel::Objects::CParamInfo& info = param->GetEditableInfo();
  ApplyPublishedProperty(*FindPublishedProperty("model", "alive"), "alive", 1.0, info);
  info.SetType(DataModel::Objects::kParamTypeBoolean);
  return mModel->AddParam("alive", static_cast<DataModel::ICaptureParam*>(param), mRequiredIds, true);
}

// The two flags are independent, and ids are only added here, never taken out. Persistent ids go
// into the factory's own list, exposed ones into the list that mExposedIds points to.
void CSkinModelFactory::ApplyPersistenceFlags(const char* id, const TAttributes& attributes) {
  if (AttributeEquals(attributes, "persistent", "true"))
    mPersistentIds.AddId(id);
  if (AttributeEquals(attributes, "exposed", "true"))
    mExposedIds->AddId(id);
}

// Returns false when a listed file type has no usable loader, but the name, the comment and
// whatever metadata could be read are still set. Callers can therefore go on with the description
// after a failure.
bool CSkinModelFactory::ReadObjectInfo(DataModel::IObjectInfo& info, const TAttributes& attributes,
                                       const char* prefix) {
  info.SetName(attributes.GetValue(Prefixed(prefix, "name").c_str()));
  info.SetComment(attributes.GetValue(Prefixed(prefix, "comment").c_str()));
  DataModel::Objects::CMTSharedMetadata metadata;
  bool given = false;
  bool result = true;
  if (const char* locked = attributes.GetValue(Prefixed(prefix, "locked").c_str())) {
    // "always": locked whenever presets load, whatever the setting says.
    if (std::strcmp(locked, "always") == 0)
      metadata.AddAlwaysLocked();
    // Reached for every value that is present: "true" records true, while "false" and "always"
    // record false. A present attribute thus always leads to metadata being set.
    metadata.AddLocked(std::strcmp(locked, "true") == 0);
    given = true;
  }
  if (const char* contexts = attributes.GetValue(Prefixed(prefix, "lock_context").c_str())) {
    metadata.AddLockContext(contexts);
    given = true;
  }
  if (const char* contexts = attributes.GetValue(Prefixed(prefix, "persistence_context").c_str())) {
    metadata.AddPersistenceContext(contexts);
    given = true;
  }
  const char* types = attributes.GetValue(Prefixed(prefix, "load_file_types").c_str());
  if (types != nullptr && types[0] != 0) {
    // Every piece is checked even after a failure.
    for (const std::string& piece : SplitIds(types)) {
      // "*.*" becomes "ANY", "*.wav" becomes "wav", and "wav" stays as it is. "*.*" must be tested
      // first, because it also starts with "*." and would otherwise be cut to "*".
      std::string type = piece == "*.*" ? "ANY" : piece.rfind("*.", 0) == 0 ? piece.substr(2) : piece;
      // Each type names a further attribute of the same element: with no prefix, "*.wav" asks for
      // "wav_file_loader", whose value is the loader's factory name.
      const std::string attribute = Prefixed(prefix, (type + "_file_loader").c_str());
      const char* loader = attributes.GetValue(attribute.c_str());
      if (loader == nullptr || loader[0] == 0) {
        Log(0, "missing " + attribute + " attribute");
        // The failure is only remembered, so one pass logs the problems of all the listed types.
        result = false;
      } else if (Runtime::IsFactoryRegistered(
                     loader, Runtime::GetInterfaceIdOf<DataModel::Objects::IDynamicPropertyValueLoader>())) {
        // Stored under the full attribute name, prefix included, and only after the name proved to
        // be registered for the loader interface.
        metadata.AddFileLoader(attribute.c_str(), loader);
        given = true;
      } else {
        Log(0, std::string(loader) + ": invalid file loader type");
        result = false;
      }
    }
  }
  // The description keeps a clone; nothing is set when no attribute asked.
  if (given)
    info.SetMetadata(&metadata);
  return result;
}

// Never fails: a refused format is logged and the converter keeps the one it had. The attribute
// names take no prefix, so descriptions read from one element with different prefixes share these
// settings.
bool CSkinModelFactory::ReadValueFormat(DataModel::Objects::CParamValueToText& converter,
                                        const TAttributes& attributes) {
  if (const char* format = attributes.GetValue("value_format")) {
    // Only the first character is tested. ".2" passes, while "%.2f" is refused because "%" is not
    // in the set; an empty format is handed on as it is.
    if (format[0] == 0 || std::strchr(".#+- 0123456789", format[0]) != nullptr)
      converter.SetValueFormat(format);
    else
      Log(1,
          std::string(mParser->GetCurrentElementName()) + ", '" + format + "' : Invalid value format. Using default.");
  }
  if (const char* content = attributes.GetValue("content"))
    converter.SetContent(content);
  // This setter and the ones below run even when their attribute is absent, so they overwrite
  // whatever the converter held before.
  converter.SetValueSuffix(AttributeEquals(attributes, "value_suffix", "true"));
  converter.SetDropTrailingZeros(AttributeEquals(attributes, "drop_trailing_zeros", "true"));
  converter.SetAddSpaceAfterValue(AttributeEquals(attributes, "add_space_after_value", "true"));
  converter.SetSignificantDigits(GetIntAttribute(attributes, "significant_digits", -1));
  return true;
}

// Settles the type first, then the range, then the descriptive texts, and last builds the objects
// that turn values into text. A failure along the way is kept in the result but stops nothing.
bool CSkinModelFactory::ReadParamInfo(DataModel::Objects::IParamInfo& info, const TAttributes& attributes,
                                      const char* prefix) {
  using namespace DataModel::Objects;
  const std::string typeName = Prefixed(prefix, "type");
  const char* type = attributes.GetValue(typeName.c_str());
  const bool enumeration = type != nullptr && std::strcmp(type, "enumeration") == 0;
  // A missing or unknown type means a real parameter. An enumeration is stored as an integer and
  // differs only by its list of texts.
  int code = kParamTypeReal;
  if (type != nullptr && std::strcmp(type, "boolean") == 0)
    code = kParamTypeBoolean;
  else if (type != nullptr && (enumeration || std::strcmp(type, "integer") == 0))
    code = kParamTypeInteger;
  info.SetType(code);
  // Set before the attributes are read, so that an explicit "min" or "max" still wins over 0 and
  // 1.
  if (code == kParamTypeBoolean) {
    info.SetMin(0);
    info.SetMax(1);
  }
  const std::string maxName = Prefixed(prefix, "max");
  // Remembered because info always has some maximum: only one written in the skin is worth
  // comparing with the length of the enumeration.
  const bool hasMax = attributes.GetValue(maxName.c_str()) != nullptr;
  // A missing attribute falls back to the value info already holds, here and for the minimum and
  // the default.
  info.SetMax(GetDoubleAttribute(attributes, maxName.c_str(), info.GetMax()));
  info.SetMin(GetDoubleAttribute(attributes, Prefixed(prefix, "min").c_str(), info.GetMin()));
  info.SetDefault(GetDoubleAttribute(attributes, Prefixed(prefix, "default").c_str(), info.GetDefault()));
  info.SetUnit(attributes.GetValue(Prefixed(prefix, "unit").c_str()));
  bool result = ReadObjectInfo(info, attributes, prefix);

  auto* converter = new CParamValueToText("%.1f", false, "{value}");
  ReadValueFormat(*converter, attributes);
  auto* texts = new CParamTextEnumValueBuilderString(&info, converter);
  texts->SetCaseSensitive(AttributeEquals(attributes, "case_sensitive", "true"));
  const char* values = attributes.GetValue(Prefixed(prefix, "enum_values").c_str());
  // The list is ignored unless the type is "enumeration"; a plain integer keeps its range.
  if (values != nullptr && enumeration) {
    // Counts separators, which is one less than the number of texts and so equals max minus min.
    // "Off;Low;High" gives 2: with a minimum of 0 the maximum becomes 2, and a written maximum of
    // 5 is logged and replaced.
    const int n = static_cast<int>(std::count(values, values + std::strlen(values), ';'));
    if (hasMax && info.GetMax() - info.GetMin() != n)
      Log(1, "the number of values in the enumeration list is different from specified min/max range");
    info.SetMax(info.GetMin() + n);
    texts->SetValue(values);
  }
  texts->GetEditableInfo().SetName("Enum Values");
  const char* id = NonEmptyId(attributes);
  const std::string textsName = id != nullptr ? std::string(id) + "." + Prefixed(prefix, "enum_values") : "";
  // The texts object has one owner in either case. Published, it belongs to the model as a string
  // and the disconnect list merely refers to it; otherwise the disconnect list owns it.
  if (id != nullptr && mRequiredIds->IsExposed(textsName.c_str())) {
    // The call stands before "&& result" so that the string is added even when an earlier step
    // failed.
    result = GetTargetModel().AddString(textsName.c_str(), static_cast<DataModel::ICaptureString*>(texts), mRequiredIds,
                                        true) &&
             result;
    // Disconnected (it forgets the description) before the model destroys
    // anything: the description's owner may go first.
    GetTargetModel().AddDisconnectable(texts, false);
  } else
    GetTargetModel().AddDisconnectable(texts, true);

  const std::string formatName = id != nullptr ? std::string(id) + "." + Prefixed(prefix, "value_format") : "";
  if (id != nullptr && mRequiredIds->IsExposed(formatName.c_str())) {
    using TFormat =
        DataModel::TCaptureValueWrapper<CParamValueToText, IConstStringInfo, CStringInfo, const char*, const char*>;
    // The string's changed event is the converter's own, so a format set in
    // code is seen as well as one written through the string.
    auto* format = new TFormat(converter, &CParamValueToText::GetValueFormat, &CParamValueToText::SetValueFormat,
                               converter->GetEventProvider(), nullptr);
    format->GetEditableInfo().SetName(formatName.c_str());
    // The converter has already read the element's attributes, so the default is the skin's own
    // format where a valid one was given.
    format->GetEditableInfo().SetDefaultValue(converter->GetNumberFormat());
    result = GetTargetModel().AddString(formatName.c_str(), static_cast<DataModel::ICaptureString*>(format),
                                        mRequiredIds, true) &&
             result;
    // Needed only when the format is published and can change later: the texts were built with the
    // old format and have to be made again.
    GetTargetModel().AddDisconnectable(new CTextsRebuildOnFormat(*converter->GetEventProvider(), *texts), true);
  }
  return result;
}

// An object is enabled unless the attribute says "false"; a missing attribute also switches it on,
// whatever its state was. The state is set first because PublishSwitch takes it as the default.
bool CSkinModelFactory::ExposeEnabled(Core::IEnable& object, const TAttributes& attributes, const char* prefix) {
  const std::string name = Prefixed(prefix, "enabled");
  object.SetEnabled(!AttributeEquals(attributes, name.c_str(), "false"));
  // The lambdas keep this plain pointer, so the object must exist for as long as the published
  // parameter can be used.
  Core::IEnable* target = &object;
  return PublishSwitch<bool>(
      attributes, prefix, "enabled", [target] { return target->IsEnabled(); },
      [target](bool on) { target->SetEnabled(on); }, object.GetEnabledChangedEvent());
}

// The opposite default to the enabled switch: only "true" reverses, and a missing attribute sets
// the object to not reversed.
bool CSkinModelFactory::ExposeReverse(DataModel::IReverse& object, const TAttributes& attributes, const char* prefix) {
  object.SetReverse(AttributeEquals(attributes, Prefixed(prefix, "reverse").c_str(), "true"));
  DataModel::IReverse* target = &object;
  return PublishSwitch<bool>(
      attributes, prefix, "reverse", [target] { return target->IsReverse(); },
      [target](bool on) { target->SetReverse(on); }, object.GetReverseChangedEvent());
}

// The word serves both as attribute name and as the end of the published name. For the id "meter",
// no name given and refresh_time_ms="50" on an object running at 100, the object gets 50 and
// "meter.refresh_time_ms" is published with the default 100.
bool CSkinModelFactory::ExposeRefreshTime(Core::IRefreshTime& object, const TAttributes& attributes, const char* name) {
  const char* word = name != nullptr ? name : "refresh_time_ms";
  const char* id = NonEmptyId(attributes);
  // The root elements' times went to the objects there when they started;
  // an object made by the skin has only its element's own time.
  const int old = object.GetRefreshTime();
  // Applied before the id is looked at, so an element without an id still gets its time.
  object.SetRefreshTime(GetIntAttribute(attributes, word, old));
  Core::IRefreshTime* target = &object;
  if (id == nullptr)
    return true;
  const std::string full = std::string(id) + "." + word;
  if (!mRequiredIds->IsExposed(full.c_str()))
    return true;
  // No changed event is handed over, unlike for the enabled and reverse switches.
  auto* param = new Detail::TSwitchParam<int>([target] { return target->GetRefreshTime(); },
                                              [target](int ms) { target->SetRefreshTime(ms); }, nullptr);
  // The default is the object's own time from before the attribute.
  ApplyPublishedProperty(*FindPublishedProperty("model", "refresh_time_ms"), full.c_str(), old,
                         param->GetEditableInfo());
  return GetTargetModel().AddParam(full.c_str(), static_cast<DataModel::ICaptureParam*>(param), mRequiredIds, true);
}

// True with a null out means the file was empty, so callers must check the pointer as well as the
// result. The length is not returned: a 0 inside the content looks like its end to string
// functions.
bool CSkinModelFactory::LoadFileContent(const char* path, char*& out) {
  // Cleared first, so that every early return leaves the caller a pointer that can be passed to
  // delete[].
  out = nullptr;
  // A std::string must not be built from a null pointer, and the messages below need some text for
  // that case.
  const std::string shown = path != nullptr ? path : "";
  // Only files the parser may read: inside its root and allowed folders.
  if (path == nullptr || !mParser->IsExistingFile(path)) {
    Log(0, "Failed to open file '" + shown + "'");
    return false;
  }
  // Opened without waiting: a pipe put in the file's place is refused.
  std::string content;
  const int error = platform::os::readRegularFile(path, SkinLimits::kMaxFileSize, content);
  if (error == platform::os::File::kNotRegularFile) {
    Log(0, "Failed to open file '" + shown + "': not a regular file");
    return false;
  }
  if (error != 0) {
    Log(0, "Failed to load file '" + shown + "'");
    return false;
  }
  if (content.empty())
    return true;
  // One byte more than the content for the closing 0: a file holding "ab" gives a block of 3.
  out = new char[content.size() + 1];
  std::memcpy(out, content.data(), content.size());
  out[content.size()] = 0;
  return true;
}

} // namespace Wicker::AppEngine
