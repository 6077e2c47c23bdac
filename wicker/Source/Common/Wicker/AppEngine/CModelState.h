#pragma once

#include <list>

#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/DataModel/Objects/ICustomPropertyInit.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Math/IFunction.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/Serialization/TSerializableNamedTypedPointer.h"
#include "Wicker/Serialization/TSerializableNamedValue.h"

namespace Wicker::AppEngine {

/// The persisted state of a data model: for every named model object its
/// value (parameters, curves, surfaces, strings, custom properties), the
/// count of every collection and, recursively, the states of object groups
/// and of the metadata of objects (named by the object's id and ".meta").
/// Captured from a dictionary of live objects, written and read as named
/// values, applied back to a dictionary. Which objects take part is the
/// default persistency policy's choice from each object's description and
/// the state's context attributes.
///
/// Stored form: "version" 5, then the non-empty lists "params" (prefix p),
/// "curves" (c), "surfaces" (s), "strings" (s), "collectionCounts" (c),
/// "properties" (p), "groups" (g), "meta" (m). Reading gates the later lists
/// by version (2, 3, 4, 5) unless the stream is partial.
///
/// Stored data is outside input: collection-count restarts are bounded,
/// names without their ".count" suffix are skipped, nesting of groups is
/// limited to kMaxDepth and metadata describing metadata to
/// kMaxMetadataDepth levels. Copies share the objects of curves, surfaces and
/// properties. One thread at a time (the model's thread); no lock.
class CModelState : public virtual Serialization::ISerializable {
public:
  static constexpr int kVersion = 5;
  static constexpr int kMaxDepth = 64;
  static constexpr int kMaxMetadataDepth = 8;

  using CParam = Serialization::TSerializableNamedValue<double>;
  using CString = Serialization::TSerializableNamedValue<Core::CCharString>;
  using CCount = Serialization::TSerializableNamedValue<int>;
  using CNested = Serialization::TSerializableNamedValue<CModelState>;
  using CCurve = Serialization::TSerializableNamedTypedPointer<Math::IFunction>;
  using CSurface = Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction>;
  using CProperty = Serialization::TSerializableNamedTypedPointer<DataModel::Objects::IDynamicPropertyValue>;

  /// initFactory (not owned, may be null) makes the initialisers that
  /// prepare custom property values read or applied by this state.
  explicit CModelState(DataModel::Objects::ICustomPropertyInitFactory* initFactory = nullptr)
      : mInitFactory(initFactory) {}
  CModelState(const CModelState& other) = default;
  CModelState& operator=(const CModelState& other) = default;
  ~CModelState() override { Clear(); }

  void Clear();
  /// Replaces the content from the live objects (context may be null).
  /// Returns whether the state has an init factory (the initialised flag).
  bool Capture(const Runtime::IConstDynamicObjectsDictionary& objects,
               const Containers::IConstNamedAttributes* context, bool partial);
  /// Writes the stored values into the live objects; on a state that is not
  /// partial, restorable objects it does not name return to their defaults.
  /// The first apply with an init factory (after a read, a factory change or
  /// a reset) prepares each stored property value with a fresh initialiser
  /// connected to the live property; later ones do not. Returns whether the
  /// state has an init factory.
  bool Apply(Runtime::IConstDynamicObjectsDictionary& objects) const;
  /// Every list by name, unsigned byte order, stable.
  void Sort();

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  /// Gives every property entry, here and in nested states, a new
  /// initialiser of factory; returns the previous factory.
  DataModel::Objects::ICustomPropertyInitFactory*
  SetCustomPropertyInitFactory(DataModel::Objects::ICustomPropertyInitFactory* factory);
  /// New initialisers for every property entry (nested states too); the next
  /// apply prepares the stored values again.
  void ResetCustomPropertyInitializers();
  DataModel::Objects::ICustomPropertyInitFactory* GetCustomPropertyInitFactory() const { return mInitFactory; }
  bool IsInitialised() const { return mInitialised; }

  bool IsPartial() const { return mPartial; }
  const Containers::CNamedAttributes& GetContext() const { return mContext; }
  /// A copy of context (null: empty) for this state and every nested one.
  void SetContext(const Containers::IConstNamedAttributes* context);

  std::list<CParam> params;
  std::list<CCurve> curves;
  std::list<CSurface> surfaces;
  std::list<CString> strings;
  std::list<CProperty> properties;
  std::list<CCount> collectionCounts;
  std::list<CNested> groups;
  std::list<CNested> meta;

private:
  bool CaptureAt(const Runtime::IConstDynamicObjectsDictionary& objects, int depth, int metadataDepth);
  void ApplyAt(Runtime::IConstDynamicObjectsDictionary& objects, int depth, int metadataDepth) const;
  void CaptureMetadata(const char* id, const DataModel::IConstObjectInfo* info, int depth, int metadataDepth);
  void ApplyMetadata(Runtime::IConstDynamicObjectsDictionary& objects, int depth, int metadataDepth) const;
  void ApplyCounts(Runtime::IConstDynamicObjectsDictionary& objects) const;
  void ApplyDefaults(Runtime::IConstDynamicObjectsDictionary& objects) const;
  bool DeSerializeAt(Serialization::IReadDataStream& stream);

  void GiveInitializers();

  DataModel::Objects::ICustomPropertyInitFactory* mInitFactory = nullptr;
  // Set by a capture or an apply made with an init factory; an apply is
  // const to its callers, the flag is bookkeeping of the stored values.
  mutable bool mInitialised = false;
  Containers::CNamedAttributes mContext;
  bool mPartial = false;
};

} // namespace Wicker::AppEngine
