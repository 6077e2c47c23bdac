#pragma once

// The value writer and reader of an object group, as its dynamic object
// offers them (IValueSerialize, IValueSerializable): the group's content as
// the nested object "value". Each keeps pointers to its group and to the
// model's persistency policy (may be null), which must outlive it. One
// thread (the model's).

#include "Wicker/DataModel/CObjectsGroupContentSerializer.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::DataModel {

class CObjectsGroupContentValueSerializer : public virtual Serialization::IValueSerialize {
public:
  CObjectsGroupContentValueSerializer(const IConstObjectsGroup* group, const IDataModelPersistencyPolicy* policy)
      : mGroup(group), mPolicy(policy) {}
  bool Serialize(Serialization::IWriteDataStream* stream) override;

protected:
  const IConstObjectsGroup* mGroup;
  const IDataModelPersistencyPolicy* mPolicy;
};

/// Also reads the content back. A missing "value" gives every admitted
/// member the treatment of a missing value (its default unless the stream
/// is partial) and answers whether the stream is partial; a "value" that is
/// not a nested object is refused and changes nothing; otherwise the answer
/// is the content reader's.
class CObjectsGroupContentValueDeSerializer : public CObjectsGroupContentValueSerializer,
                                              public virtual Serialization::IValueSerializable {
public:
  CObjectsGroupContentValueDeSerializer(IObjectsGroup* group, const IDataModelPersistencyPolicy* policy)
      : CObjectsGroupContentValueSerializer(group, policy), mTarget(group) {}
  bool Serialize(Serialization::IWriteDataStream* stream) override {
    return CObjectsGroupContentValueSerializer::Serialize(stream);
  }
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

private:
  IObjectsGroup* mTarget;
};

} // namespace Wicker::DataModel
