#pragma once

// The content of an object group as a stream: each member that offers a
// value writer (reader) and that the persistency policy admits is written
// (read) as a nested object under its member name, holding what the
// member's own value writer writes.

#include "Wicker/DataModel/IDataModelPersistencyPolicy.h"
#include "Wicker/DataModel/IObjectsGroup.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::DataModel {

/// Groups nested in groups deeper than this (a group reaching itself again)
/// are neither written nor read.
inline constexpr int kMaxObjectsGroupDepth = 32;

/// Writes the members' values. True when every member written succeeded.
/// group and policy are not owned and may be null (no policy admits every
/// member; no group writes nothing and fails).
class CObjectsGroupContentSerializer : public virtual Serialization::ISerialize {
public:
  CObjectsGroupContentSerializer(const IConstObjectsGroup* group, const IDataModelPersistencyPolicy* policy)
      : mGroup(group), mPolicy(policy) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override;

private:
  const IConstObjectsGroup* mGroup;
  const IDataModelPersistencyPolicy* mPolicy;
};

/// Reads the members' values back, matched by name. A member missing from
/// the stream is read from an empty stream of the same partial flag and
/// context (so it takes its default unless the stream is partial); one whose
/// entry is not a nested object is refused and left unchanged. True when
/// every member read succeeded. Records that it ran (HasReadContent).
class CObjectsGroupContentDeSerializer : public virtual Serialization::IDeSerialize {
public:
  CObjectsGroupContentDeSerializer(IObjectsGroup* group, const IDataModelPersistencyPolicy* policy)
      : mGroup(group), mPolicy(policy) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override;
  bool HasReadContent() const { return mContentRead; }

private:
  bool mContentRead = false;
  IObjectsGroup* mGroup;
  const IDataModelPersistencyPolicy* mPolicy;
};

} // namespace Wicker::DataModel
