#pragma once

// The stored form of attribute maps and of named items, used by the parser
// state snapshot (definitions, templates, variables) and by anything else
// that keeps an attribute map in a named-value stream.

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

/// Writes the map's pairs, in its iteration order, as one object
/// "namedValues" holding a list of items "item" (each "name" and "value").
class CNamedAttributesSerializer : public virtual ISerialize {
public:
  explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes& attributes) : mAttributes(attributes) {}
  bool Serialize(IWriteDataStream* stream) const override;

private:
  const Containers::IConstNamedAttributes& mAttributes;
};

/// Reads "namedValues" into the map, which is emptied first. On a partial
/// stream the map's current pairs are kept, read pairs winning; a missing
/// list then still answers true.
class CNamedAttributesDeSerializer : public virtual IDeSerialize {
public:
  CNamedAttributesDeSerializer(Containers::INamedAttributes& attributes, const Containers::IConstNamedAttributes& current)
      : mAttributes(attributes), mCurrent(current) {}
  bool DeSerialize(IReadDataStream* stream) override;

private:
  Containers::INamedAttributes& mAttributes;
  const Containers::IConstNamedAttributes& mCurrent;
};

/// Both over one map (not owned).
template <class TMap> class TSerializableNamedAttributes : public virtual ISerializable {
public:
  explicit TSerializableNamedAttributes(TMap& attributes) : mAttributes(attributes) {}
  bool Serialize(IWriteDataStream* stream) const override { return CNamedAttributesSerializer(mAttributes).Serialize(stream); }
  bool DeSerialize(IReadDataStream* stream) override {
    return CNamedAttributesDeSerializer(mAttributes, mAttributes).DeSerialize(stream);
  }

private:
  TMap& mAttributes;
};

/// A name ("name") and another serialisable object ("value", not owned).
/// Reading answers the stream's partial flag when one of the two is missing.
class TSerializableNamedPointer : public virtual ISerializable {
public:
  TSerializableNamedPointer(const char* itemName, ISerializable* item) : name(itemName), value(item) {}
  bool Serialize(IWriteDataStream* stream) const override;
  bool DeSerialize(IReadDataStream* stream) override;

  Core::CCharString name;
  ISerializable* value;
};

} // namespace Wicker::Serialization
