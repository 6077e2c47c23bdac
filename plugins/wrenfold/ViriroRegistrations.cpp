#include "Wicker/Runtime/CStaticRegistrations.h"

#include "ViriroDescription.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/TFunction.h"
#include "Wicker/Runtime/TStaticFactory.h"

// The flags are explicit specialisations, so they initialise in the order of
// this file (implicit instantiations would be unordered). Registrations of
// classes whose libraries have not landed yet follow them in the same order
// when they do; the table of all pairs and which are pending lives with the
// tests of this module.

namespace Wicker::Audio::Plugin {
namespace {
// 1. and 2.: the product and package records, before any registration.
const DSP::CFilterProductInfo gProductInfo("Fennick Audio", "Fennick's Viriro 4 (Stereo)", "4.3",
                                           "Copyright (c) Fennick Audio. All rights reserved.", "", 10,
                                           "FN Viriro 4 (Stereo)");
const CPackageInfo gPackageInfo("Fennick Audio", "Fennick's Viriro 4", "Stereo");
} // namespace

const DSP::IConstFilterProductInfo* GetViriroProductInfo() { return &gProductInfo; }
const IPackageInfo* GetViriroPackageInfo() { return &gPackageInfo; }
void FillViriroOptions(SPluginOptions& options) {
  options.first = 1;
  options.second = 128;
  for (std::uint8_t& flag : options.flags)
    flag = 1;
  options.third = 0;
  options.fourth = 0;
}
} // namespace Wicker::Audio::Plugin

namespace {
int gRegistrationCount = 0;

template <class C, class I> bool RegisterCounted() {
  const bool registered = Wicker::Runtime::TStaticFactory<C, I>::Register();
  if (registered)
    ++gRegistrationCount;
  return registered;
}
} // namespace

namespace Wicker::Runtime {

using DataModel::Objects::CEmptyDynamicPropertyValue;
using DataModel::Objects::IDynamicPropertyValue;

// 1-4
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CConstantFunction, Math::IFunction>::registered =
    RegisterCounted<Math::CConstantFunction, Math::IFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<Math::CConstantBinaryFunction, Math::IBinaryFunction>::registered =
    RegisterCounted<Math::CConstantBinaryFunction, Math::IBinaryFunction>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<CEmptyDynamicPropertyValue, IDynamicPropertyValue>::registered =
    RegisterCounted<CEmptyDynamicPropertyValue, IDynamicPropertyValue>();

} // namespace Wicker::Runtime

// The dialog sizes come after registrations 1 to 4.
namespace Wicker::Audio::Plugin {
namespace {
const Core::C2DSize gControlSetupPageSize(695, 510);
const Core::C2DSize gControlSetupTabSize(710, 540);
} // namespace
const Core::C2DSize& GetControlSetupPageSize() { return gControlSetupPageSize; }
const Core::C2DSize& GetControlSetupTabSize() { return gControlSetupTabSize; }
} // namespace Wicker::Audio::Plugin

namespace Wicker::Runtime {

// 6-8: plain values, one id as class and interface.
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<char, char>::registered = RegisterCounted<char, char>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<float, float>::registered = RegisterCounted<float, float>();
template <>
WICKER_EXPORT_FLAG const bool TStaticFactory<double, double>::registered = RegisterCounted<double, double>();

// 28
template <>
WICKER_EXPORT_FLAG const bool
    TStaticFactory<Math::TFunction<Math::FunctionsLibrary::Identity>, Math::IFunction>::registered =
        RegisterCounted<Math::TFunction<Math::FunctionsLibrary::Identity>, Math::IFunction>();

int GetStaticRegistrationCount() { return gRegistrationCount; }

} // namespace Wicker::Runtime

// COM-style registration entry points that hosts may look for; there is
// nothing to register on this platform, so both report success (S_OK).
extern "C" __attribute__((visibility("default"))) int DllRegisterServer() { return 0; }
extern "C" __attribute__((visibility("default"))) int DllUnregisterServer() { return 0; }
