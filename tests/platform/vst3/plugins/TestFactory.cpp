// The test module's factory and entry points.
#include <cstring>
#include <string>

#include "CallLog.h"
#include "TestComponent.h"
#include "TestController.h"
#include "TestIds.h"

namespace lmx::vst3test {
namespace {

// Fills the whole field with zeros first, then copies at most size - 1 characters, so the text
// always ends in a zero: "Lantern Gain" in a field of 8 becomes "Lantern". The size must be at
// least 1, since size - 1 would wrap at 0.
void copyText(char* out, std::size_t size, const char* text) {
  std::memset(out, 0, size);
  std::strncpy(out, text, size - 1);
}

struct ClassRecord {
  const Uid& cid;
  const char* category;
  const char* name;
  const char* subCategories;
  const char* vendor;
};

// A host's class index is the row number here. The count 3 is written out in countClasses and in
// both range checks, so a new row needs all three changed.
const ClassRecord kClasses[] = {
    {kGainClass, kAudioModuleClass, kGainName, kGainSubCategories, kVendor},
    {kControllerClass, kComponentControllerClass, kControllerName, "", kVendor},
    {kSynthClass, kAudioModuleClass, kSynthName, kSynthSubCategories, kSynthVendor},
};

class TestFactory;
// Not counted: it lets GetPluginFactory find the living factory without keeping it alive, and the
// destructor clears it.
TestFactory* gFactory = nullptr;

class TestFactory final : public Object<IPluginFactory2> {
public:
  TestFactory() { logCall("factory.create"); }

  tresult getFactoryInfo(PFactoryInfo* info) override {
    logCall("factory.getFactoryInfo");
    if (!info) {
      return kInvalidArgument;
    }
    copyText(info->vendor, sizeof info->vendor, kVendor);
    copyText(info->url, sizeof info->url, "https://example.invalid/lanternmix");
    copyText(info->email, sizeof info->email, "tests@example.invalid");
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
  }
  int32_t countClasses() override {
    logCall("factory.countClasses");
    return 3;
  }
  tresult getClassInfo(int32_t index, PClassInfo* info) override {
    logCall("factory.getClassInfo " + std::to_string(index));
    if (index < 0 || index >= 3 || !info) {
      return kInvalidArgument;
    }
    const ClassRecord& c = kClasses[index];
    // A class id is 16 raw bytes that may include zeros, so it is copied whole and not as text.
    std::memcpy(info->cid, c.cid.bytes, 16);
    info->cardinality = kManyInstances;
    copyText(info->category, sizeof info->category, c.category);
    copyText(info->name, sizeof info->name, c.name);
    return kResultOk;
  }
  tresult getClassInfo2(int32_t index, PClassInfo2* info) override {
    logCall("factory.getClassInfo2 " + std::to_string(index));
    if (index < 0 || index >= 3 || !info) {
      return kInvalidArgument;
    }
    const ClassRecord& c = kClasses[index];
    std::memcpy(info->cid, c.cid.bytes, 16);
    info->cardinality = kManyInstances;
    copyText(info->category, sizeof info->category, c.category);
    copyText(info->name, sizeof info->name, c.name);
    info->classFlags = kDistributable;
    copyText(info->subCategories, sizeof info->subCategories, c.subCategories);
    copyText(info->vendor, sizeof info->vendor, c.vendor);
    copyText(info->version, sizeof info->version, kVersion);
    copyText(info->sdkVersion, sizeof info->sdkVersion, "VST 3.7.7");
    return kResultOk;
  }
  // The ids come typed as strings but are raw 16-byte values. An unknown class id leaves the null
  // already stored in obj.
  tresult createInstance(FIDString cid, FIDString iid, void** obj) override {
    logCall("factory.createInstance");
    if (!obj) {
      return kInvalidArgument;
    }
    *obj = nullptr;
    FUnknown* created = nullptr;
    if (kGainClass.matches(cid)) {
      // The component is converted through IComponent to settle which FUnknown base is meant.
      created = static_cast<IComponent*>(new TestComponent("gain", true));
    } else if (kSynthClass.matches(cid)) {
      created = static_cast<IComponent*>(new TestComponent("synth", false));
    } else if (kControllerClass.matches(cid)) {
      created = static_cast<IEditController*>(new TestController());
    } else {
      return kInvalidArgument;
    }
    TUID wanted;
    std::memcpy(wanted, iid, 16);
    const tresult r = created->queryInterface(wanted, obj);
    // Drops the reference from new. After a successful query the caller's reference keeps the
    // object; after a failed one this destroys it.
    created->release();
    return r;
  }

protected:
  void* queryExtra(const TUID iid) override {
    // The Object list names only IPluginFactory2, so a request for its base IPluginFactory is
    // answered here.
    return IPluginFactory::iid.matches(iid) ? static_cast<IPluginFactory2*>(this) : nullptr;
  }

private:
  ~TestFactory() override {
    logCall("factory.destroy");
    // Without this the next GetPluginFactory would add a reference to a destroyed object.
    gFactory = nullptr;
  }
};

} // namespace
} // namespace lmx::vst3test

using namespace lmx::vst3test;

extern "C" __attribute__((visibility("default"))) bool ModuleEntry(void* handle) {
  logCall(std::string("ModuleEntry ") + (handle ? "handle" : "null"));
  return handle != nullptr;
}

extern "C" __attribute__((visibility("default"))) bool ModuleExit() {
  logCall("ModuleExit");
  return true;
}

// Each call hands out one reference that the caller must release. A new factory starts with its
// one reference, so only the existing one needs addRef: two calls give the same pointer and need
// two releases.
extern "C" __attribute__((visibility("default"))) IPluginFactory* GetPluginFactory() {
  if (gFactory) {
    gFactory->addRef();
  } else {
    gFactory = new TestFactory();
  }
  return gFactory;
}
