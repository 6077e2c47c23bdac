// The file-loader factory of a custom property's metadata: one registry
// class under one name and the loader interface only.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Wicker/DataModel/CDynamicObjectBuilder.h"
#include "Wicker/DataModel/IFileLoader.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValueLoader.h"
#include "Wicker/DataModel/Objects/TRuntimeObjectFactory.h"
#include "Wicker/Runtime/TObjectFactory.h"

using namespace Wicker;
using DataModel::Objects::IDynamicPropertyValue;
using DataModel::Objects::IDynamicPropertyValueLoader;

namespace {

// Spelled out here because registration needs it as text. The first test checks that it equals the
// interface's own id, as otherwise the lookups below would fail for the wrong reason.
constexpr const char* kLoaderId = "{B65A11D7-5588-436B-9418-4E0C965068B1}";
constexpr const char* kTestLoaderClass = "{5E7C1B0A-93D2-4F61-A0C8-2B1D6E9F4A37}";

/// Counts the live loaders, so a leak or a double delete shows.
int gLiveLoaders = 0;
/// The class and path of the last load, "class:path".
std::string gLastLoad;

class CTestLoader : public IDynamicPropertyValueLoader {
public:
  static const char* GetClassId() { return kTestLoaderClass; }
  CTestLoader() { ++gLiveLoaders; }
  ~CTestLoader() override { --gLiveLoaders; }
  // Follows the loader contract the tests rely on: the initialiser, if there is one, runs on the
  // new value before it is returned, and the caller owns the value.
  IDynamicPropertyValue* Load(const char* path, Core::TIArgCommand<IDynamicPropertyValue*>* init) override {
    lastPath = path;
    gLastLoad = std::string("test:") + path;
    auto* value = new DataModel::Objects::CEmptyDynamicPropertyValue;
    if (init != nullptr)
      init->Execute(value);
    return value;
  }
  std::string lastPath;
};

// Runs while the program's globals are set up, before any test. The result is kept so that tests
// can assert it instead of failing later on a null object.
const bool gTestLoaderRegistered = Runtime::RegisterObjectFactory(
    kTestLoaderClass, kLoaderId, Runtime::TObjectFactory<CTestLoader, IDynamicPropertyValueLoader>::GetFactory());

constexpr const char* kAnyLoaderClass = "{0C4E2A71-6B3F-4D85-9E1A-7F2C5B8D3E06}";

// Differs from the first loader in its class id and in the "any:" mark it leaves, which is how a
// test tells which of the two was chosen.
class CAnyLoader : public IDynamicPropertyValueLoader {
public:
  static const char* GetClassId() { return kAnyLoaderClass; }
  CAnyLoader() { ++gLiveLoaders; }
  ~CAnyLoader() override { --gLiveLoaders; }
  IDynamicPropertyValue* Load(const char* path, Core::TIArgCommand<IDynamicPropertyValue*>* init) override {
    gLastLoad = std::string("any:") + path;
    auto* value = new DataModel::Objects::CEmptyDynamicPropertyValue;
    if (init != nullptr)
      init->Execute(value);
    return value;
  }
};

const bool gAnyLoaderRegistered = Runtime::RegisterObjectFactory(
    kAnyLoaderClass, kLoaderId, Runtime::TObjectFactory<CAnyLoader, IDynamicPropertyValueLoader>::GetFactory());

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
  // Each refused row changes just one thing from the first, so it shows which check turned it
  // down. Names and ids are both compared exactly: the same id in lower case is not the same id.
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
    // The factory returns an untyped pointer, so the interface id is the only sign of its type,
    // and the same id has to be given back when it is destroyed.
    void* object = factory.CreateObject(c.name, c.typeId, 0);
    EXPECT_EQ(object != nullptr, c.made) << (c.name ? c.name : "(null)") << " " << (c.typeId ? c.typeId : "(null)");
    if (object != nullptr) {
      EXPECT_EQ(gLiveLoaders, 1);
      EXPECT_TRUE(factory.DestroyObject(object, kLoaderId));
    }
    // Holds for refused rows as well: a refusal must not leave behind an object made before the
    // check.
    EXPECT_EQ(gLiveLoaders, 0);
  }
  // The factory cannot list its names; callers have to expect null here.
  EXPECT_EQ(factory.CreateNamesIterator(), nullptr);
}

TEST(TRuntimeObjectFactory, AnUnregisteredClassMakesNothing) {
  const CLoaderFactory factory("wav_file_loader", "{00000000-0000-0000-0000-000000000000}");
  // Name and interface both fit, so the null comes from the class lookup. The constructor took the
  // id without complaint; the failure shows only on creation.
  EXPECT_EQ(factory.CreateObject("wav_file_loader", kLoaderId, 0), nullptr);
}

TEST(TRuntimeObjectFactory, DestroysOnlyUnderTheLoaderInterface) {
  const CLoaderFactory factory("x", kTestLoaderClass);
  // The interface is checked before the object: with null in all three calls, only the id decides
  // between false and true.
  EXPECT_FALSE(factory.DestroyObject(nullptr, Runtime::TTypeInfo<IDynamicPropertyValue>::GetId()));
  EXPECT_FALSE(factory.DestroyObject(nullptr, nullptr));
  EXPECT_TRUE(factory.DestroyObject(nullptr, kLoaderId)) << "a null object under the interface: nothing to delete";
}

TEST(TRuntimeObjectFactory, ACloneKeepsBothTextsAfterTheOriginalIsGone) {
  std::string name = "png_file_loader";
  auto original = std::make_unique<CLoaderFactory>(name.c_str(), kTestLoaderClass);
  // Overwrites the caller's text, so a factory that had kept just the pointer would no longer
  // answer to "png_file_loader".
  name.assign("overwritten");
  std::unique_ptr<Runtime::IClonableNamedObjectsFactory> clone(original->Clone());
  // The clone must not lean on the original's copies of the two texts, so the original goes before
  // the clone is used.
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
  // "ANY_file_loader" is registered, yet another file type still gets null. The metadata matches
  // names only; falling back to the loader of any file is left to the code that loads.
  EXPECT_EQ(metadata.CreateObject("mp3_file_loader", kLoaderId, 0), nullptr);
  // The metadata's clones (as every description keeps) still make loaders.
  std::unique_ptr<Runtime::IClonableNamedObjectsFactory> copy(metadata.Clone());
  for (const char* name : {"wav_file_loader", "ANY_file_loader"}) {
    // The pointer comes back as void*, so it may be cast only to the interface that was asked for.
    auto* loader = static_cast<IDynamicPropertyValueLoader*>(copy->CreateObject(name, kLoaderId, 0));
    ASSERT_NE(loader, nullptr) << name;
    std::unique_ptr<IDynamicPropertyValue> value(loader->Load("/take.wav", nullptr));
    EXPECT_NE(value, nullptr);
    // The further cast down is valid because both names were registered with this one class.
    EXPECT_EQ(static_cast<CTestLoader*>(loader)->lastPath, "/take.wav");
    EXPECT_TRUE(copy->DestroyObject(loader, kLoaderId));
  }
  EXPECT_EQ(gLiveLoaders, 0);
}

class CSetCounter : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

/// Counts what the initialisers of one factory see.
struct SInitCounts {
  int connects = 0;
  int executes = 0;
};

// Writes into counts that live in the factory, since an initialiser may be gone by the time the
// test looks. The factory therefore has to outlive the initialisers it makes.
class CCountingInit : public DataModel::Objects::ICustomPropertyInit {
public:
  explicit CCountingInit(SInitCounts& counts) : mCounts(counts) {}
  void Connect(const DataModel::Objects::IConstCustomPropertyInfo*) override { ++mCounts.connects; }
  void Execute(IDynamicPropertyValue*) override { ++mCounts.executes; }

private:
  SInitCounts& mCounts;
};

class CCountingInitFactory : public DataModel::Objects::ICustomPropertyInitFactory {
public:
  // Each call gives a new object, while the counts add up over all of them.
  DataModel::Objects::ICustomPropertyInit* CreateInit() override { return new CCountingInit(counts); }
  SInitCounts counts;
};

TEST(CustomPropertyFileLoader, PicksTheLoaderOfTheFileTypeThenTheLoaderOfAnyFile) {
  ASSERT_TRUE(gTestLoaderRegistered && gAnyLoaderRegistered);
  struct SCase {
    bool typed; // "preset_file_loader" registered
    bool any;   // "ANY_file_loader" registered
    const char* path;
    bool loaded;
    const char* load;
  };
  // The extension is lower-cased and put before "_file_loader": "b.Preset" looks for
  // "preset_file_loader". Where both loaders are present the one for the type wins. A path with no
  // extension, or just a dot, loads nothing, even with the loader of any file registered.
  const SCase cases[] = {
      {true, true, "/takes/b.Preset", true, "test:/takes/b.Preset"}, // the type, lower-cased
      {false, true, "/takes/b.Preset", true, "any:/takes/b.Preset"},
      {true, false, "/takes/b.wav", false, ""},
      {false, true, "/takes/b", false, ""},  // no extension
      {false, true, "/takes/b.", false, ""}, // a bare dot
      {false, false, "/takes/b.preset", false, ""},
  };
  for (const SCase& c : cases) {
    DataModel::Objects::CCaptureCustomProperty property;
    DataModel::Objects::CMTSharedMetadata metadata;
    if (c.typed)
      metadata.AddFileLoader("preset_file_loader", kTestLoaderClass);
    if (c.any)
      metadata.AddFileLoader("ANY_file_loader", kAnyLoaderClass);
    property.GetEditableInfo().SetMetadata(&metadata);
    const DataModel::CDynamicObjectBuilder builder;
    std::unique_ptr<Runtime::CDynamicObject> dynamic(builder.BuildCustomProperty(&property, 0));
    auto* loader = Runtime::GetInterface<DataModel::IFileLoader>(dynamic.get());
    ASSERT_NE(loader, nullptr);
    CSetCounter sets;
    property.GetValueSetEvent()->AddListener(&sets);
    // The text is global and survives from row to row; cleared, it stays empty when no loader is
    // called.
    gLastLoad.clear();
    EXPECT_EQ(loader->Load(c.path), c.loaded) << c.path;
    EXPECT_EQ(gLastLoad, c.load) << c.path;
    // A successful load sets the property's value exactly once, and a refused one does not touch
    // it.
    EXPECT_EQ(sets.count, c.loaded ? 1 : 0) << c.path;
    EXPECT_EQ(gLiveLoaders, 0) << "the file-type loader is destroyed after the load";
    // The counter is destroyed before the property, so it has to leave the event first.
    property.GetValueSetEvent()->RemoveListener(&sets);
  }
}

TEST(CustomPropertyFileLoader, WithoutMetadataLoadsNothingAndPassesValuesThroughAnInitialiser) {
  DataModel::Objects::CCaptureCustomProperty property;
  CCountingInitFactory inits;
  DataModel::CDynamicObjectBuilder builder;
  // Set before the build, so that the loader made for the property can get initialisers from this
  // factory.
  builder.SetInitFactory(&inits);
  std::unique_ptr<Runtime::CDynamicObject> dynamic(builder.BuildCustomProperty(&property, 0));
  auto* loader = Runtime::GetInterface<DataModel::IFileLoader>(dynamic.get());
  ASSERT_NE(loader, nullptr);
  // Without metadata there is nowhere to look up a loader, so the load is refused instead of
  // reading a null pointer.
  EXPECT_FALSE(loader->Load("/takes/b.preset"));
  DataModel::Objects::CMTSharedMetadata metadata;
  metadata.AddFileLoader("ANY_file_loader", kAnyLoaderClass);
  // Attached after the loader object was built, and still found: the metadata is looked up at each
  // load and not once at build time.
  property.GetEditableInfo().SetMetadata(&metadata);
  EXPECT_TRUE(loader->Load("/takes/b.preset"));
  // One connect in total over both loads, so the refused one did not connect an initialiser.
  EXPECT_EQ(inits.counts.connects, 1);
  EXPECT_EQ(inits.counts.executes, 1) << "the loader runs the initialiser on the value it makes";
}

} // namespace
