/*
 * Makes the objects that the test metadata stands for, chosen by name and requested interface
 * together. The result travels as an untyped pointer, so each branch first converts to exactly the
 * interface asked for. Level events of a metadata and its clones lead to one shared provider, and
 * the nesting objects are given the metadata that made them.
 */
#include "SkinModelTestObjects.h"

#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::AppEngine::Testing {

namespace {

// Compares the characters, not the pointers, so equal ids stored in different places still match.
template <class T> bool Is(const char* typeId) {
  return std::strcmp(typeId, Runtime::TTypeInfo<T>::GetId()) == 0;
}

class CNamesIterator : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNamesIterator(std::vector<std::string> names) : mNames(std::move(names)) {}
  bool IsEnd() const override { return mAt >= mNames.size(); }
  void SetEnd() override { mAt = mNames.size(); }
  void First() override { mAt = 0; }
  void Next() override {
    // Stops at the end, so further calls leave the position at the number of names.
    if (mAt < mNames.size())
      ++mAt;
  }
  // The text belongs to the iterator and is gone with it; at the end there is null instead.
  const char* GetValue() const override { return IsEnd() ? nullptr : mNames[mAt].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mAt = 0;
};

// Reports success without writing or reading anything.
class CLevelValue : public Serialization::IValueSerializable {
public:
  bool Serialize(Serialization::IWriteDataStream*) override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
};

class CLevelEvent : public Core::IValueChangedEventProvider {
public:
  // The provider is borrowed from the metadata's shared state, so some copy of that metadata must
  // live as long as the event is used.
  explicit CLevelEvent(Core::IEventProvider* shared) : mShared(shared) {}
  Core::IEventProvider* GetValueChangedEvent() override { return mShared; }

private:
  Core::IEventProvider* mShared;
};

} // namespace

void* CTestMetadata::CreateObject(const char* name, const char* typeId, System::IThreadInvoker*) const {
  const std::string n = name;
  if (n == "range" && Is<DataModel::ICaptureParam>(typeId)) {
    auto* p = new DataModel::Objects::CCaptureParam;
    p->GetEditableInfo().SetName("Range");
    // The cast must come before the conversion to void*: the interface part may lie at another
    // address than the object itself.
    return static_cast<DataModel::ICaptureParam*>(p);
  }
  if (n == "label" && Is<DataModel::ICaptureString>(typeId))
    return static_cast<DataModel::ICaptureString*>(new DataModel::Objects::CCaptureString);
  if (n == "level" && Is<Serialization::IValueSerializable>(typeId))
    return static_cast<Serialization::IValueSerializable*>(new CLevelValue);
  if (n == "level" && Is<Core::IValueChangedEventProvider>(typeId))
    return static_cast<Core::IValueChangedEventProvider*>(new CLevelEvent(&mShared->levelChanged));
  if (n == "nesting" && Is<DataModel::ICaptureParam>(typeId)) {
    auto* p = new DataModel::Objects::CCaptureParam;
    p->GetEditableInfo().SetMetadata(this);
    return static_cast<DataModel::ICaptureParam*>(p);
  }
  if (n == "nesting" && Is<Serialization::IValueSerializable>(typeId))
    return static_cast<Serialization::IValueSerializable*>(new CLevelValue);
  if (n == "nesting" && Is<DataModel::IConstObjectInfo>(typeId)) {
    auto* info = new DataModel::Objects::CParamInfo;
    info->SetMetadata(this);
    return static_cast<DataModel::IConstObjectInfo*>(info);
  }
  // A known name asked for as another kind ends here too, for example "label" as a parameter.
  return nullptr;
}

Containers::IConstValueIterator<const char*>* CTestMetadata::CreateNamesIterator() const {
  // The names are those given to the constructor, not checked against CreateObject, so a listed
  // name may yield no object.
  return new CNamesIterator(mNames);
}

} // namespace Wicker::AppEngine::Testing
