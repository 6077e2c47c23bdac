/*
 * Implements the objects a host hands to a plug-in. HostApplication::createInstance makes messages
 * and attribute lists on request, and a message builds its own list on first use. A list keeps one
 * typed value per id, and a getter succeeds just for the type stored last.
 */
#include <algorithm>
#include <cstring>

#include "platform/vst3/HostApplication.h"
#include "platform/vst3/HostMessage.h"
#include "platform/vst3/Utf16.h"

namespace platform::vst3 {

// An entry already stored under id is replaced even if it held another type; getFloat on it then
// answers kResultFalse.
tresult HostAttributeList::setInt(AttrID id, int64_t value) {
  if (!id) {
    return kInvalidArgument;
  }
  mValues.insert_or_assign(id, Value(value));
  return kResultOk;
}

tresult HostAttributeList::getInt(AttrID id, int64_t& value) {
  // A string_view must not be built from a null pointer, so a null id goes straight to end(). The
  // return below tells the cases apart, and value stays untouched in both.
  auto it = id ? mValues.find(std::string_view(id)) : mValues.end();
  if (it == mValues.end() || !std::holds_alternative<int64_t>(it->second)) {
    return id ? kResultFalse : kInvalidArgument;
  }
  value = std::get<int64_t>(it->second);
  return kResultOk;
}

tresult HostAttributeList::setFloat(AttrID id, double value) {
  if (!id) {
    return kInvalidArgument;
  }
  mValues.insert_or_assign(id, Value(value));
  return kResultOk;
}

tresult HostAttributeList::getFloat(AttrID id, double& value) {
  auto it = id ? mValues.find(std::string_view(id)) : mValues.end();
  if (it == mValues.end() || !std::holds_alternative<double>(it->second)) {
    return id ? kResultFalse : kInvalidArgument;
  }
  value = std::get<double>(it->second);
  return kResultOk;
}

tresult HostAttributeList::setString(AttrID id, const TChar* string) {
  if (!id || !string) {
    return kInvalidArgument;
  }
  mValues.insert_or_assign(id, Value(std::u16string(string)));
  return kResultOk;
}

tresult HostAttributeList::getString(AttrID id, TChar* string, uint32_t sizeInBytes) {
  if (!id || !string || sizeInBytes < sizeof(TChar)) {
    return kInvalidArgument;
  }
  auto it = mValues.find(std::string_view(id));
  if (it == mValues.end() || !std::holds_alternative<std::u16string>(it->second)) {
    return kResultFalse;
  }
  // The size counts bytes but copyUtf16 counts units: 9 bytes give 4 units, so 3 and the
  // terminator. A longer string is cut and still answers kResultOk.
  copyUtf16(std::get<std::u16string>(it->second), string, sizeInBytes / sizeof(TChar));
  return kResultOk;
}

tresult HostAttributeList::setBinary(AttrID id, const void* data, uint32_t sizeInBytes) {
  // Null data is accepted with size 0 and stores an empty value.
  if (!id || (!data && sizeInBytes)) {
    return kInvalidArgument;
  }
  const auto* bytes = static_cast<const uint8_t*>(data);
  mValues.insert_or_assign(id, Value(std::vector<uint8_t>(bytes, bytes + sizeInBytes)));
  return kResultOk;
}

tresult HostAttributeList::getBinary(AttrID id, const void*& data, uint32_t& sizeInBytes) {
  auto it = id ? mValues.find(std::string_view(id)) : mValues.end();
  if (it == mValues.end() || !std::holds_alternative<std::vector<uint8_t>>(it->second)) {
    return id ? kResultFalse : kInvalidArgument;
  }
  const auto& bytes = std::get<std::vector<uint8_t>>(it->second);
  // Points into the list's own storage, so it must not be used after this id is set again or the
  // list is gone.
  data = bytes.data();
  sizeInBytes = static_cast<uint32_t>(bytes.size());
  return kResultOk;
}

void HostMessage::setMessageID(FIDString id) {
  // Keeps a null id apart from an empty one, since mId is empty for both.
  mHasId = id != nullptr;
  mId = id ? id : "";
}

IAttributeList* HostMessage::getAttributes() {
  if (!mAttributes) {
    mAttributes = Ptr<HostAttributeList>::adopt(HostAttributeList::create());
  }
  return mAttributes.get();
}

tresult HostApplication::getName(String128 name) {
  if (!name) {
    return kInvalidArgument;
  }
  toString128(kHostName, name);
  return kResultOk;
}

tresult HostApplication::createInstance(TUID cid, TUID iid, void** obj) {
  if (!obj) {
    return kInvalidArgument;
  }
  *obj = nullptr;
  // Both ids must name the same interface. The cast to it comes before the pointer becomes void*,
  // because the caller can only cast back to that type.
  if (IMessage::iid.matches(cid) && IMessage::iid.matches(iid)) {
    *obj = static_cast<IMessage*>(HostMessage::create());
    return kResultOk;
  }
  if (IAttributeList::iid.matches(cid) && IAttributeList::iid.matches(iid)) {
    *obj = static_cast<IAttributeList*>(HostAttributeList::create());
    return kResultOk;
  }
  return kResultFalse;
}

} // namespace platform::vst3
