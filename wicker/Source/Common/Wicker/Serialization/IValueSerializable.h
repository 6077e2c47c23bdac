#pragma once

#include "Wicker/Runtime/TTypeInfo.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Serialization {

/// The value of an object written to a stream (an object's state, not its
/// class); true on success.
class IValueSerialize {
public:
  virtual bool Serialize(IWriteDataStream* stream) = 0;
  virtual ~IValueSerialize() = default;
};

/// The value read back; true on success.
class IValueDeSerialize {
public:
  virtual bool DeSerialize(IReadDataStream* stream) = 0;
  virtual ~IValueDeSerialize() = default;
};

class IValueSerializable : public virtual IValueDeSerialize, public virtual IValueSerialize {};

} // namespace Wicker::Serialization

WICKER_DECLARE_TYPE_INFO(Wicker::Serialization::IValueDeSerialize, "IValueDeSerialize",
                         "{D1F0A0F3-3AD5-4A22-8010-78E0372FD076}")
WICKER_DECLARE_TYPE_INFO(Wicker::Serialization::IValueSerialize, "IValueSerialize",
                         "{953AB8FA-6848-432F-8E73-D4F694BF659F}")
WICKER_DECLARE_TYPE_INFO(Wicker::Serialization::IValueSerializable, "IValueSerializable",
                         "{4D6801CB-A793-4C49-ABD4-A1DC158287FA}")
