// Modules that break one rule each, for the loader's refusals. One source,
// built once per kind (LMX_BROKEN_KIND):
//   1 no GetPluginFactory      2 ModuleEntry answers false
//   3 a negative class count   4 a class name without terminator
//   5 queryInterface answers ok with a null object
//   6 GetPluginFactory answers null
#include <cstring>

#include "platform/vst3/Object.h"

using namespace platform::vst3;

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
class BrokenFactory final : public Object<IPluginFactory> {
public:
  tresult queryInterface(const TUID iid, void** obj) override {
    if (LMX_BROKEN_KIND == 5) {
      *obj = nullptr;
      return kResultOk;
    }
    return Object<IPluginFactory>::queryInterface(iid, obj);
  }
  tresult getFactoryInfo(PFactoryInfo* info) override {
    std::memset(info, 0, sizeof *info);
    std::strcpy(info->vendor, "Broken");
    return kResultOk;
  }
  int32_t countClasses() override { return LMX_BROKEN_KIND == 3 ? -1 : 1; }
  tresult getClassInfo(int32_t index, PClassInfo* info) override {
    if (index != 0) {
      return kInvalidArgument;
    }
    std::memset(info, 0, sizeof *info);
    std::strcpy(info->category, "Audio Module Class");
    if (LMX_BROKEN_KIND == 4) {
      std::memset(info->name, 'A', sizeof info->name);
    } else {
      std::strcpy(info->name, "Broken");
    }
    return kResultOk;
  }
  tresult createInstance(FIDString, FIDString, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
};
} // namespace

EXPORT bool ModuleEntry(void*) {
  return LMX_BROKEN_KIND != 2;
}
EXPORT bool ModuleExit() {
  return true;
}

#if LMX_BROKEN_KIND != 1
EXPORT IPluginFactory* GetPluginFactory() {
  return LMX_BROKEN_KIND == 6 ? nullptr : new BrokenFactory();
}
#endif
