/*
 * Carries a filter's internal state between the live filter and a property value that holds it as
 * an XML document. BeginCapture writes the live state into the held value, and DoSetValue reads
 * the state back from a given value's document. Both transfer under the DSP state lock and release
 * it before calling the base class. In an outer stream the whole document is one string.
 */
#include "Wicker/Audio/Plugin/CDSPStateProperty.h"

#include "Wicker/Audio/DSP/IFilter.h"
#include "Wicker/Runtime/TStaticFactory.h"

#include <cstring>

namespace Wicker::Audio::Plugin {

CDSPStatePropertyValue::CDSPStatePropertyValue() : mDocument(std::make_unique<Serialization::CXmlDataObject>("Root", 0)) {}

CDSPStatePropertyValue::CDSPStatePropertyValue(const CDSPStatePropertyValue& other)
    : mDocument(std::make_unique<Serialization::CXmlDataObject>(*other.mDocument)) {}

const void* CDSPStatePropertyValue::GetInterface(const char* id) const {
  return const_cast<CDSPStatePropertyValue*>(this)->GetInterface(id);
}

void* CDSPStatePropertyValue::GetInterface(const char* id) {
  if (id == nullptr)
    return nullptr;
  // The result travels as void*, so the cast to the exact interface happens here, and the caller
  // must cast back to that same interface.
  if (std::strcmp(id, kReadStreamId) == 0)
    return static_cast<Serialization::IReadDataStream*>(mDocument.get());
  if (std::strcmp(id, kWriteStreamId) == 0)
    return static_cast<Serialization::IWriteDataStream*>(mDocument.get());
  return nullptr;
}

void CDSPStatePropertyValue::Clear() { mDocument = std::make_unique<Serialization::CXmlDataObject>("Root", 0); }

bool CDSPStatePropertyValue::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  char* text = nullptr;
  const bool saved = mDocument->ToText(text);
  const bool ok = stream->WriteString("data", saved && text != nullptr ? text : "");
  delete[] text;
  return ok;
}

bool CDSPStatePropertyValue::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  char* text = nullptr;
  const bool present = stream->ReadString("data", text);
  // Owns the text from here on, so each return below frees it.
  std::unique_ptr<char[]> hold(text);
  if (present) {
    // Parsed into a new document, so a text that fails halfway leaves none of its values behind.
    auto loaded = std::make_unique<Serialization::CXmlDataObject>("Root", 0);
    if (text != nullptr && loaded->Parse(text)) {
      mDocument = std::move(loaded);
      return true;
    }
    Clear(); // loading replaces the document, even when it fails
  } else if (!stream->IsPartial()) {
    // With no "data", a full read empties the document and returns false, while a partial read
    // keeps it and returns true.
    Clear();
  }
  return stream->IsPartial();
}

CDSPStateProperty::CDSPStateProperty(DSP::IFilter* filter, Core::ILock* dspStateLock)
    : mFilter(filter), mDSPStateLock(dspStateLock) {
  // Gives the property a value of this type from the start, so the first BeginCapture has a
  // document to write into.
  CDSPStatePropertyValue empty;
  Holder().SetValue(empty);
}

void CDSPStateProperty::BeginCapture() {
  {
    Core::CScopedLock hold(mDSPStateLock);
    Serialization::ISerializable* state = mFilter != nullptr ? mFilter->GetInternalState() : nullptr;
    // The held value is this property's own copy: the edit starts from the
    // live state.
    auto* value = const_cast<DataModel::Objects::IDynamicPropertyValue*>(&GetValue());
    auto* target = state != nullptr ? static_cast<Serialization::IWriteDataStream*>(
                                          value->GetInterface(CDSPStatePropertyValue::kWriteStreamId))
                                    : nullptr;
    if (target != nullptr) {
      if (auto* dsp = dynamic_cast<CDSPStatePropertyValue*>(value))
        dsp->Clear();
      // Clear replaces the document object, so the pointer fetched above now refers to a destroyed
      // one and must be fetched again.
      target = static_cast<Serialization::IWriteDataStream*>(value->GetInterface(CDSPStatePropertyValue::kWriteStreamId));
      state->Serialize(target);
    }
  }
  CCaptureCustomProperty::BeginCapture();
}

void CDSPStateProperty::DoSetValue(const DataModel::Objects::IDynamicPropertyValue& value) {
  {
    Core::CScopedLock hold(mDSPStateLock);
    Serialization::ISerializable* state = mFilter != nullptr ? mFilter->GetInternalState() : nullptr;
    const auto* source = static_cast<const Serialization::IReadDataStream*>(
        value.GetInterface(CDSPStatePropertyValue::kReadStreamId));
    // Without a filter state or a read stream only this step is skipped; the base class still
    // receives the value. Otherwise the filter already has the new state by then.
    if (state != nullptr && source != nullptr)
      state->DeSerialize(const_cast<Serialization::IReadDataStream*>(source));
  }
  CCaptureCustomProperty::DoSetValue(value);
}

} // namespace Wicker::Audio::Plugin

namespace {
// Created by type through the registry (class id and the value interface),
// from the library's load on.
const bool kRegistered =
    Wicker::Runtime::TStaticFactory<Wicker::Audio::Plugin::CDSPStatePropertyValue,
                                    Wicker::DataModel::Objects::IDynamicPropertyValue>::Register();
} // namespace

// Code that runs during another file's static initialization may still see false here.
bool Wicker::Audio::Plugin::IsDSPStateValueRegistered() { return kRegistered; }
