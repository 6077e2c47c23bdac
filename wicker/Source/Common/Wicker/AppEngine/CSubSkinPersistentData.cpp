/*
 * Moves a sub-skin's source and model state between its widget and the streams that store them.
 * The data class writes and reads three named values. The wrapper listens to the widget, marks its
 * cached state stale on a change and takes the state anew on the next read. A value set goes the
 * other way, into the widget's loader, with the listeners muted meanwhile. After Disconnect the
 * wrapper serves the data it last held.
 */
#include "Wicker/AppEngine/CSubSkinPersistentData.h"

#include <cstring>
#include <memory>

#include "Wicker/Runtime/TStaticFactory.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::AppEngine {

const void* CSubSkinPersistentData::GetInterface(const char* id) const {
  return const_cast<CSubSkinPersistentData*>(this)->GetInterface(id);
}

void* CSubSkinPersistentData::GetInterface(const char* id) {
  if (id == nullptr)
    return nullptr;
  // Both ids give the pointer as IDynamicPropertyValue, so a caller must cast the void pointer
  // back to that type and not to the class.
  if (std::strcmp(id, GetClassId()) == 0 ||
      std::strcmp(id, Runtime::GetInterfaceIdOf<DataModel::Objects::IDynamicPropertyValue>()) == 0)
    return static_cast<DataModel::Objects::IDynamicPropertyValue*>(this);
  return nullptr;
}

bool CSubSkinPersistentData::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr || (sourceType != 0 && sourceType != 1))
    return false;
  // The chain stops at the first write that fails, so a false result can leave part of the record
  // written.
  return stream->WriteString("srcType", sourceType == 0 ? "file" : "string") &&
         stream->WriteString("src", source.c_str()) && stream->WriteObject("state", state);
}

bool CSubSkinPersistentData::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  char* text = nullptr;
  const bool typed = stream->ReadString("srcType", text);
  // A missing or unknown type keeps the present sourceType and does not by itself fail the read.
  std::unique_ptr<char[]> typeText(text);
  if (typed && typeText) {
    if (std::strcmp(typeText.get(), "file") == 0)
      sourceType = 0;
    else if (std::strcmp(typeText.get(), "string") == 0)
      sourceType = 1;
  }
  text = nullptr;
  const bool sourced = stream->ReadString("src", text);
  std::unique_ptr<char[]> sourceText(text);
  if (sourced)
    source = sourceText ? sourceText.get() : "";
  const bool stated = stream->ReadObject("state", state);
  if (sourced && stated)
    return true;
  // A stream holding part of the values lets the missing ones be.
  return stream->IsPartial();
}

CSubSkinPersistentWrapper::CSubSkinPersistentWrapper(ISubSkinWidget* widget) : mWidget(widget) {
  if (mWidget != nullptr) {
    mWidget->GetModelChangedEvent()->AddListener(&mModelListener);
    mWidget->GetSourceChangedEvent()->AddListener(&mSourceListener);
  }
}

CSubSkinPersistentWrapper::~CSubSkinPersistentWrapper() {
  Disconnect();
}

void CSubSkinPersistentWrapper::Disconnect() {
  if (mWidget == nullptr)
    return;
  mWidget->GetModelChangedEvent()->RemoveListener(&mModelListener);
  mWidget->GetSourceChangedEvent()->RemoveListener(&mSourceListener);
  // Null marks the wrapper as cut off: the destructor's call after an explicit one returns early.
  mWidget = nullptr;
}

const DataModel::Objects::IDynamicPropertyValue& CSubSkinPersistentWrapper::GetValue() const {
  if (mWidget == nullptr)
    return mData;
  // Only the model state is cached; source and type are asked of the widget on each read.
  if (mRefreshNeeded) {
    mData.state.Clear();
    mWidget->StoreModelState(mData.state);
    mRefreshNeeded = false;
  }
  mData.source = mWidget->GetSource() != nullptr ? mWidget->GetSource() : "";
  mData.sourceType = mWidget->GetSourceType();
  return mData;
}

void CSubSkinPersistentWrapper::SetValue(const DataModel::Objects::IDynamicPropertyValue& value) {
  // Events the widget raises while LoadSource runs reach OnModelChanged, which drops them as long
  // as this is set.
  mApplying = true;
  if (const auto* data = dynamic_cast<const CSubSkinPersistentData*>(&value)) {
    mData = *data;
  } else {
    mData.source = mWidget != nullptr && mWidget->GetSource() != nullptr ? mWidget->GetSource() : "";
    mData.sourceType = 0;
    mData.state.Clear();
  }
  if (mWidget != nullptr)
    mWidget->LoadSource(mData.sourceType, mData.source.c_str(), mData.state);
  mApplying = false;
  // What the sub-skin holds now is what the next read reports. The value
  // came from outside: no change of the sub-skin's own is announced.
  mRefreshNeeded = true;
}

void CSubSkinPersistentWrapper::OnModelChanged() {
  if (mApplying)
    return;
  // Marked before the notification, so a listener that calls GetValue at once gets the new state.
  mRefreshNeeded = true;
  mValueChanged.Notify();
}

void CSubSkinPersistentWrapper::OnSourceChanged() {
  OnModelChanged();
}

} // namespace Wicker::AppEngine

namespace {
// Created by type through the registry (class id and the value interface),
// so that a stored state brings its sub-skin data back.
const bool kRegistered = Wicker::Runtime::TStaticFactory<Wicker::AppEngine::CSubSkinPersistentData,
                                                         Wicker::DataModel::Objects::IDynamicPropertyValue>::Register();
} // namespace

bool Wicker::AppEngine::IsSubSkinPersistentDataRegistered() {
  return kRegistered;
}
