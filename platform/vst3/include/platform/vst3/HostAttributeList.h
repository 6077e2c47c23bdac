// The host's IAttributeList: named integers, floats, texts and byte blocks
// that a message carries between a component and its controller.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Controller.h"

namespace platform::vst3 {

class HostAttributeList final : public Object<IAttributeList> {
public:
  /// A new list with one reference, owned by the caller.
  static HostAttributeList* create() { return new HostAttributeList(); }

  /// Each set replaces what the id held, whatever its kind. A null id is
  /// kInvalidArgument; a get of a missing id or of another kind kResultFalse.
  tresult setInt(AttrID id, int64_t value) override;
  tresult getInt(AttrID id, int64_t& value) override;
  tresult setFloat(AttrID id, double value) override;
  tresult getFloat(AttrID id, double& value) override;
  /// string is zero-terminated; a null string is kInvalidArgument.
  tresult setString(AttrID id, const TChar* string) override;
  /// Copies into sizeInBytes bytes, cut so the terminator fits (a buffer of
  /// fewer than two bytes is kInvalidArgument).
  tresult getString(AttrID id, TChar* string, uint32_t sizeInBytes) override;
  tresult setBinary(AttrID id, const void* data, uint32_t sizeInBytes) override;
  /// data points into the list, valid until the id is set again or the list
  /// goes.
  tresult getBinary(AttrID id, const void*& data, uint32_t& sizeInBytes) override;

private:
  HostAttributeList() = default;
  using Value = std::variant<int64_t, double, std::u16string, std::vector<uint8_t>>;
  std::map<std::string, Value, std::less<>> mValues;
};

} // namespace platform::vst3
