#pragma once

#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <memory>

namespace Wicker::Audio::DSP {
class IFilter;
}

namespace Wicker::Audio::Plugin {

/// A filter's internal state as a custom-property value: an XML document
/// (root "Root", attribute form) the state writes itself into and reads
/// itself from. Stored as one string "data", the document's text.
class CDSPStatePropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
  static const char* GetClassId() { return "{05F50BE1-02C8-48A6-9340-CF3D48BBF570}"; }
  static constexpr const char* kReadStreamId = "{1DADCCFF-B8D2-4C7D-9AAD-952FAAA2269E}";
  static constexpr const char* kWriteStreamId = "{CD005E7F-EAE4-446C-9C58-0792258FEE3A}";

  CDSPStatePropertyValue();
  CDSPStatePropertyValue(const CDSPStatePropertyValue& other);
  CDSPStatePropertyValue& operator=(const CDSPStatePropertyValue&) = delete;

  /// The read-stream id gives the document as IReadDataStream, the
  /// write-stream id as IWriteDataStream; any other id null.
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Text that does not parse leaves an empty document; true then only on
  /// an incremental stream.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;
  /// An independent copy of the document.
  IDynamicPropertyValue* Clone() const override { return new CDSPStatePropertyValue(*this); }
  /// Never equal to another value: each one is a fresh take of the state.
  bool Equals(const IDynamicPropertyValue*) const override { return false; }

  Serialization::CXmlDataObject& GetDocument() { return *mDocument; }
  const Serialization::CXmlDataObject& GetDocument() const { return *mDocument; }
  /// All values removed.
  void Clear();

private:
  std::unique_ptr<Serialization::CXmlDataObject> mDocument;
};

/// The custom property over a filter's internal state: an edit starts from
/// the live state (BeginCapture writes it into the value), and a value set
/// from outside is read back into the state. The state is touched only
/// under the core's DSP state lock. Filter and lock are not owned.
class CDSPStateProperty : public DataModel::Objects::CCaptureCustomProperty {
public:
  CDSPStateProperty(DSP::IFilter* filter, Core::ILock* dspStateLock);
  void BeginCapture() override;

protected:
  void DoSetValue(const DataModel::Objects::IDynamicPropertyValue& value) override;

private:
  DSP::IFilter* mFilter;
  Core::ILock* mDSPStateLock;
};

/// True once the value class is in the objects registry (at load).
bool IsDSPStateValueRegistered();

} // namespace Wicker::Audio::Plugin
