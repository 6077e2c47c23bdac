#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "TestMetadata.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::DataModel::Objects {
namespace {

using Runtime::TTypeInfo;

// Reads an item through the metadata's own factory interface, as the
// persistence policy does.
template <class I> auto ReadItem(const Runtime::INamedObjectsFactory& metadata, const char* name) {
  void* object = metadata.CreateObject(name, TTypeInfo<I>::GetId(), 0);
  EXPECT_NE(object, nullptr) << name;
  auto* item = static_cast<I*>(object);
  auto value = item->GetValue();
  EXPECT_TRUE(metadata.DestroyObject(object, TTypeInfo<I>::GetId()));
  return value;
}

std::set<std::string> Names(const Runtime::INamedObjectsFactory& metadata) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(metadata.CreateNamesIterator());
  std::set<std::string> names;
  for (it->First(); !it->IsEnd(); it->Next())
    names.insert(it->GetValue());
  return names;
}

TEST(CMTSharedMetadata, EmptyMetadataCreatesNothing) {
  CMTSharedMetadata metadata;
  EXPECT_EQ(metadata.CreateObject("locked", TTypeInfo<IConstCaptureParam>::GetId(), 0), nullptr);
  EXPECT_TRUE(Names(metadata).empty());
}

TEST(CMTSharedMetadata, StandardItems) {
  CMTSharedMetadata metadata;
  EXPECT_TRUE(metadata.AddLocked(false));
  EXPECT_TRUE(metadata.AddLockContext("Preset;Gui"));
  EXPECT_TRUE(metadata.AddPersistenceContext("Gui"));
  EXPECT_EQ(ReadItem<IConstCaptureParam>(metadata, "locked"), 0);
  EXPECT_STREQ(ReadItem<IConstCaptureString>(metadata, "lock_context"), "Preset;Gui");
  EXPECT_STREQ(ReadItem<IConstCaptureString>(metadata, "persistence_context"), "Gui");
  EXPECT_EQ(metadata.CreateObject("persistence_context", TTypeInfo<ICaptureString>::GetId(), 0), nullptr)
      << "the persistence context is read-only";
  auto* locked = static_cast<IConstCaptureParam*>(
      metadata.CreateObject("locked", TTypeInfo<IConstCaptureParam>::GetId(), 0));
  ASSERT_NE(locked, nullptr);
  EXPECT_STREQ(locked->GetInfo()->GetName(), "Locked");
  EXPECT_STREQ(locked->GetInfo()->GetComment(), "If true, item is Locked when loading presets");
  EXPECT_EQ(locked->GetInfo()->GetType(), kParamTypeBoolean);
  metadata.DestroyObject(locked, TTypeInfo<IConstCaptureParam>::GetId());
  EXPECT_EQ(Names(metadata), (std::set<std::string>{"locked", "lock_context", "persistence_context"}));
}

TEST(CMTSharedMetadata, FirstItemOfANameWins) {
  CMTSharedMetadata metadata;
  EXPECT_TRUE(metadata.AddAlwaysLocked());
  EXPECT_FALSE(metadata.AddLocked(false));
  EXPECT_EQ(metadata.GetItemCount(), 1);
  EXPECT_EQ(ReadItem<IConstCaptureParam>(metadata, "locked"), 1);
  EXPECT_EQ(metadata.CreateObject("locked", TTypeInfo<ICaptureParam>::GetId(), 0), nullptr)
      << "always locked cannot be changed through the metadata";
}

TEST(CMTSharedMetadata, CloneKeepsPresentValuesAndIsIndependent) {
  CMTSharedMetadata metadata;
  metadata.AddLocked(true);
  metadata.AddPersistenceContext("Preset");
  auto* locked = static_cast<ICaptureParam*>(metadata.CreateObject("locked", TTypeInfo<ICaptureParam>::GetId(), 0));
  ASSERT_NE(locked, nullptr);
  locked->SetValue(0);
  metadata.DestroyObject(locked, TTypeInfo<ICaptureParam>::GetId());
  std::unique_ptr<Runtime::IClonableNamedObjectsFactory> clone(metadata.Clone());
  EXPECT_EQ(ReadItem<IConstCaptureParam>(*clone, "locked"), 0);
  EXPECT_STREQ(ReadItem<IConstCaptureString>(*clone, "persistence_context"), "Preset");
  EXPECT_EQ(clone->CreateObject("persistence_context", TTypeInfo<ICaptureString>::GetId(), 0), nullptr)
      << "read-only stays read-only";
  auto* cloneLocked =
      static_cast<ICaptureParam*>(clone->CreateObject("locked", TTypeInfo<ICaptureParam>::GetId(), 0));
  ASSERT_NE(cloneLocked, nullptr);
  cloneLocked->SetValue(1);
  clone->DestroyObject(cloneLocked, TTypeInfo<ICaptureParam>::GetId());
  EXPECT_EQ(ReadItem<IConstCaptureParam>(metadata, "locked"), 0);
}

TEST(CMTSharedMetadata, FactoriesAreAskedFirstAndInOrder) {
  CMTSharedMetadata metadata;
  Testing::CTestMetadata factory("loader");
  const int before = Testing::CTestMetadata::sAlive;
  metadata.AddFactory(&factory);
  metadata.AddFactory(&factory);
  EXPECT_EQ(Testing::CTestMetadata::sAlive, before + 2) << "two clones";
  metadata.AddLocked(true);
  EXPECT_EQ(ReadItem<IConstCaptureParam>(metadata, "locked"), 1) << "factories that create nothing fall through";
  std::unique_ptr<Runtime::IClonableNamedObjectsFactory> clone(metadata.Clone());
  EXPECT_EQ(Testing::CTestMetadata::sAlive, before + 4);
}

// The persistence policy reads the standard items through the proxies.
// A model state saves an item through its value writer, restores it through
// its reader and hears it change through its event; each comes from the
// metadata as a proxy of its own.
TEST(CMTSharedMetadata, ItemsAnswerTheirSerialisationDescriptionAndEvent) {
  CMTSharedMetadata metadata;
  metadata.AddLocked(false);
  metadata.AddPersistenceContext("preset");
  struct SCounter : Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
  } changed;
  const char* eventId = TTypeInfo<Core::IValueChangedEventProvider>::GetId();
  auto* event = static_cast<Core::IValueChangedEventProvider*>(metadata.CreateObject("locked", eventId, 0));
  ASSERT_NE(event, nullptr);
  event->GetValueChangedEvent()->AddListener(&changed);

  const char* infoId = TTypeInfo<IConstObjectInfo>::GetId();
  auto* info = static_cast<IConstObjectInfo*>(metadata.CreateObject("locked", infoId, 0));
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->GetName(), "Locked");
  EXPECT_TRUE(metadata.DestroyObject(info, infoId));

  // Written as the writable item, read back into it: the value and the
  // event travel.
  const char* serialId = TTypeInfo<Serialization::IValueSerializable>::GetId();
  auto* value = static_cast<Serialization::IValueSerializable*>(metadata.CreateObject("locked", serialId, 0));
  ASSERT_NE(value, nullptr);
  Serialization::CMemDataObject one;
  auto* param = static_cast<ICaptureParam*>(metadata.CreateObject("locked", TTypeInfo<ICaptureParam>::GetId(), 0));
  ASSERT_NE(param, nullptr);
  param->SetValue(1);
  EXPECT_EQ(changed.count, 1);
  ASSERT_TRUE(value->Serialize(&one));
  param->SetValue(0);
  ASSERT_TRUE(value->DeSerialize(&one));
  EXPECT_EQ(ReadItem<IConstCaptureParam>(metadata, "locked"), 1.0);
  EXPECT_EQ(changed.count, 3);
  EXPECT_TRUE(metadata.DestroyObject(param, TTypeInfo<ICaptureParam>::GetId()));
  EXPECT_TRUE(metadata.DestroyObject(value, serialId));

  // The read-only item can be written out but offers no reader.
  const char* readerId = TTypeInfo<Serialization::IValueDeSerialize>::GetId();
  EXPECT_EQ(metadata.CreateObject("persistence_context", readerId, 0), nullptr);
  const char* writerId = TTypeInfo<Serialization::IValueSerialize>::GetId();
  void* writer = metadata.CreateObject("persistence_context", writerId, 0);
  EXPECT_NE(writer, nullptr);
  EXPECT_TRUE(metadata.DestroyObject(writer, writerId));

  event->GetValueChangedEvent()->RemoveListener(&changed);
  EXPECT_TRUE(metadata.DestroyObject(event, eventId));
}

TEST(CMTSharedMetadata, PolicyHonoursStandardItems) {
  struct CContext : Containers::IConstNamedAttributes {
    const char* name;
    const char* GetValue(const char* key) const override {
      return std::string(key) == "ApplicativeContext" ? name : nullptr;
    }
  };
  struct Case {
    const char* what;
    bool alwaysLocked;
    const char* lockContext;
    const char* persistenceContext;
    const char* context;
    bool saved, restored;
  };
  const Case cases[] = {
      {"always locked", true, nullptr, nullptr, "Preset", true, false},
      {"always locked, other context", true, nullptr, nullptr, "Gui", true, true},
      {"own lock context", true, "Gui", nullptr, "Gui", true, false},
      {"not in persistence context", false, nullptr, "Gui", "Preset", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMTSharedMetadata metadata;
    if (c.alwaysLocked)
      metadata.AddAlwaysLocked();
    if (c.lockContext != nullptr)
      metadata.AddLockContext(c.lockContext);
    if (c.persistenceContext != nullptr)
      metadata.AddPersistenceContext(c.persistenceContext);
    CParamInfo info;
    info.SetMetadata(&metadata);
    CContext context;
    context.name = c.context;
    const IDataModelPersistencyPolicy* policy = CDataModelPersistencyPolicy::GetDefault();
    EXPECT_EQ(policy->IsSaved(&context, &info), c.saved);
    EXPECT_EQ(policy->IsRestored(&context, &info), c.restored);
  }
}

TEST(CMTSharedMetadata, PolicyReadsLockedThroughDescription) {
  CMTSharedMetadata metadata;
  metadata.AddLocked(true);
  CParamInfo info;
  info.SetMetadata(&metadata);
  EXPECT_NE(info.GetMetadata(), nullptr);
  EXPECT_EQ(ReadItem<IConstCaptureParam>(*info.GetMetadata(), "locked"), 1);
}

} // namespace
} // namespace Wicker::DataModel::Objects

#include <vector>

#include "Wicker/Containers/TConstValueIteratorStdMux.h"

namespace Wicker::Containers {
namespace {

// Iterates a fixed list of texts.
class CTexts : public IConstValueIterator<const char*> {
public:
  explicit CTexts(std::vector<const char*> texts) : mTexts(std::move(texts)) {}
  bool IsEnd() const override { return mAt >= mTexts.size(); }
  void SetEnd() override { mAt = mTexts.size(); }
  void First() override { mAt = 0; }
  void Next() override { ++mAt; }
  const char* GetValue() const override { return mTexts[mAt]; }

private:
  std::vector<const char*> mTexts;
  std::size_t mAt = 0;
};

std::string Walk(IConstValueIterator<const char*>& it) {
  std::string out;
  for (it.First(); !it.IsEnd(); it.Next())
    out += it.GetValue();
  return out;
}

TEST(TConstValueIteratorStdMux, ChainsAndSkipsLaterEmptyIterators) {
  struct Case {
    std::vector<std::vector<const char*>> lists;
    std::string expected;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"a", "b"}, {}, {"c"}}, "abc"},
      {{{}, {"a"}}, ""}, // First does not skip an empty first iterator
      {{{"a"}, {}, {}}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TConstValueIteratorStdMux<const char*> mux;
    for (const auto& list : c.lists)
      mux.Add(new CTexts(list));
    EXPECT_EQ(Walk(mux), c.expected);
    mux.SetEnd();
    EXPECT_TRUE(mux.IsEnd());
  }
}

} // namespace
} // namespace Wicker::Containers
