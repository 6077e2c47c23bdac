/*
 * Turns a skin model into text that compares equal on any machine. ListModel copies the ids out of
 * the dictionary, sorts them and looks each object up again; KindWordOf then tries one interface
 * after another, and the first one offered names the object. The order of those tries is therefore
 * part of the result.
 */
#include "SkinModelListing.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "Wicker/AppEngine/CObjectFinder.h"
#include "Wicker/DataModel/Objects/IConstParamInfo.h"

namespace Wicker::AppEngine::Testing {

namespace {
template <class T> bool Offers(Runtime::IDynamicObject* object) {
  return Runtime::GetInterface<T>(object) != nullptr;
}

std::string Number(double value) {
  // std::to_chars never looks at a locale: "%.17g" in the C locale.
  char text[64];
  // 17 significant digits tell any two doubles apart: 0.5 stays "0.5", 0.1 becomes
  // "0.10000000000000001". The longest such text has 24 characters, so the buffer cannot run out
  // and the error code is not looked at.
  auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr;
  return std::string(text, end);
}
} // namespace

const char* KindWordOf(Runtime::IDynamicObject* object) {
  using namespace DataModel;
  // Each editable kind is tried before its read only form, because an object offering both would
  // otherwise be listed as read only.
  if (Offers<ICaptureParam>(object))
    return "parameter";
  if (Offers<IConstCaptureParam>(object))
    return "read only parameter";
  if (Offers<ICaptureCurve>(object))
    return "curve";
  if (Offers<IConstCaptureCurve>(object))
    return "read only curve";
  if (Offers<ICaptureSurface>(object))
    return "surface";
  if (Offers<IConstCaptureSurface>(object))
    return "read only surface";
  if (Offers<ICaptureString>(object))
    return "string";
  if (Offers<IConstCaptureString>(object))
    return "read only string";
  if (Offers<ICaptureCustomProperty>(object))
    return "custom property";
  if (Offers<IConstCaptureCustomProperty>(object))
    return "read only custom property";
  if (Offers<Objects::IConstAction>(object))
    return "action";
  if (Offers<IConstCollection>(object))
    return "read only collection";
  if (Offers<Core::IEventProvider>(object))
    return "event";
  // An object of none of the kinds above still gets a word; the empty one is left for a null
  // pointer.
  if (object != nullptr)
    return "object";
  return "";
}

std::string ListModel(const ISkinModel& model) {
  const Runtime::IConstDynamicObjectsDictionary& objects = model.GetObjects();
  std::vector<std::string> ids;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(objects.CreateIdIterator());
  for (; names && !names->IsEnd(); names->Next())
    ids.emplace_back(names->GetValue());
  std::sort(ids.begin(), ids.end()); // bytes, not the locale's collation
  std::string listing;
  for (const std::string& id : ids) {
    Runtime::IDynamicObject* object = objects.FindObject(id.c_str());
    const std::string word = KindWordOf(object);
    listing += id + "\t" + word;
    // Both words read the value through the read only interface, which editable parameters offer
    // as well.
    if (word == "parameter" || word == "read only parameter")
      listing += "\t" + Number(Runtime::GetInterface<DataModel::IConstCaptureParam>(object)->GetValue());
    listing += "\n";
  }
  return listing;
}

} // namespace Wicker::AppEngine::Testing
