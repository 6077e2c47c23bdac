// The file-loader factory of a custom property's metadata: one registry
// class under one name and the loader interface only.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValueLoader.h"
#include "Wicker/DataModel/Objects/TRuntimeObjectFactory.h"
#include "Wicker/Runtime/TObjectFactory.h"

using namespace Wicker;
using DataModel::Objects::IDynamicPropertyValue;
using DataModel::Objects::IDynamicPropertyValueLoader;

namespace {

constexpr const char* kLoaderId = "{B65A11D7-5588-436B-9418-4E0C965068B1}";
constexpr const char* kTestLoaderClass = "{5E7C1B0A-93D2-4F61-A0C8-2B1D6E9F4A37}";

/// Counts the live loaders, so a leak or a double delete shows.
int gLiveLoaders = 0;

class CTestLoader : public IDynamicPropertyValueLoader {
public:
  static const char* GetClassId() { return kTestLoaderClass; }
  CTestLoader() { ++gLiveLoaders; }
  ~CTestLoader() override { --gLiveLoaders; }
  IDynamicPropertyValue* Load(const char* path, Core::TIArgCommand<IDynamicPropertyValue*>* init) override {
    lastPath = path;
    auto* value = new DataModel::Objects::CEmptyDynamicPropertyValue;
    if (init != nullptr)
      init->Execute(value);
    return value;
  }
  std::string lastPath;
};

const bool gTestLoaderRegistered = Runtime::RegisterObjectFactory(
    kTestLoaderClass, kLoaderId, Runtime::TObjectFactory<CTestLoader, IDynamicPropertyValueLoader>::GetFactory());

using CLoaderFactory =
    DataModel::Objects::TRuntimeObjectFactory<IDynamicPropertyValueLoader, IDynamicPropertyValueLoader>;

TEST(TRuntimeObjectFactory, CreatesItsClassOnlyForItsNameAndTheLoaderInterface) {
  ASSERT_TRUE(gTestLoaderRegistered);
  ASSERT_STREQ(Runtime::TTypeInfo<IDynamicPropertyValueLoader>::GetId(), kLoaderId);
  const CLoaderFactory factory("wav_file_loader", kTestLoaderClass);
  struct SCase {
    const char* name;
    const char* typeId;
    bool made;
  };
  const SCase cases[] = {
      {"wav_file_loader", kLoaderId, true},
      {"WAV_file_loader", kLoaderId, false}, // names match byte by byte
      {"aif_file_loader", kLoaderId, false},
      {nullptr, kLoaderId, false},
      {"wav_file_loader", nullptr, false},
      {"wav_file_loader", "{b65a11d7-5588-436b-9418-4e0c965068b1}", false}, // ids too
      {"wav_file_loader", Runtime::TTypeInfo<IDynamicPropertyValue>::GetId(), false},
  };
  for (const SCase& c : cases) {
    void* object = factory.CreateObject(c.name, c.typeId, 0);
    EXPECT_EQ(object != nullptr, c.made) << (c.name ? c.name : "(null)") << " " << (c.typeId ? c.typeId : "(null)");
    if (object != nullptr) {
      EXPECT_EQ(gLiveLoaders, 1);
      EXPECT_TRUE(factory.DestroyObject(object, kLoaderId));
    }
    EXPECT_EQ(gLiveLoaders, 0);
  }
  EXPECT_EQ(factory.CreateNamesIterator(), nullptr);
}

TEST(TRuntimeObjectFactory, AnUnregisteredClassMakesNothing) {
  const CLoaderFactory factory("wav_file_loader", "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(factory.CreateObject("wav_file_loader", kLoaderId, 0), nullptr);
}

TEST(TRuntimeObjectFactory, DestroysOnlyUnderTheLoaderInterface) {
  const CLoaderFactory factory("x", kTestLoaderClass);
  EXPECT_FALSE(factory.DestroyObject(nullptr, Runtime::TTypeInfo<IDynamicPropertyValue>::GetId()));
  EXPECT_FALSE(factory.DestroyObject(nullptr, nullptr));
  EXPECT_TRUE(factory.DestroyObject(nullptr, kLoaderId)) << "a null object under the interface: nothing to delete";
}

TEST(TRuntimeObjectFactory, ACloneKeepsBothTextsAfterTheOriginalIsGone) {
  std::string name = "png_file_loader";
  auto original = std::make_unique<CLoaderFactory>(name.c_str(), kTestLoaderClass);
  name.assign("overwritten");
  std::unique_ptr<Runtime::IClonableNamedObjectsFactory> clone(original->Clone());
  original.reset();
  void* object = clone->CreateObject("png_file_loader", kLoaderId, 0);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(clone->DestroyObject(object, kLoaderId));
  EXPECT_EQ(gLiveLoaders, 0);
}

TEST(TRuntimeObjectFactory, MetadataFindsTheLoaderOfAFileTypeByName) {
  DataModel::Objects::CMTSharedMetadata metadata;
  metadata.AddFileLoader("wav_file_loader", kTestLoaderClass);
  metadata.AddFileLoader("ANY_file_loader", kTestLoaderClass);
  EXPECT_EQ(metadata.CreateObject("mp3_file_loader", kLoaderId, 0), nullptr);
  // The metadata's clones (as every description keeps) still make loaders.
  std::unique_ptr<Runtime::IClonableNamedObjectsFactory> copy(metadata.Clone());
  for (const char* name : {"wav_file_loader", "ANY_file_loader"}) {
    auto* loader = static_cast<IDynamicPropertyValueLoader*>(copy->CreateObject(name, kLoaderId, 0));
    ASSERT_NE(loader, nullptr) << name;
    std::unique_ptr<IDynamicPropertyValue> value(loader->Load("/take.wav", nullptr));
    EXPECT_NE(value, nullptr);
    EXPECT_EQ(static_cast<CTestLoader*>(loader)->lastPath, "/take.wav");
    EXPECT_TRUE(copy->DestroyObject(loader, kLoaderId));
  }
  EXPECT_EQ(gLiveLoaders, 0);
}

} // namespace
