#pragma once

#include <cstdint>

#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CPackageInfo.h"
#include "Wicker/Core/C2DSize.h"

/// What the viriro library hands the plug-in core when it creates an
/// instance, besides its filter and editor factories. The product and
/// package records are built by the library's load-time initialisers (link
/// wrenfold_registrations) and live until it is unloaded.
namespace Wicker::Audio::Plugin {

/// The plug-in core's options record, as the viriro fills it.
struct SPluginOptions {
  std::int32_t first = 1;
  std::int32_t second = 128;
  std::uint8_t flags[4] = {1, 0, 1, 0};
  std::int16_t third = 0;
  std::int16_t fourth = 0;
};

/// The VST2 unique identifier 'r049'.
constexpr std::int32_t kViriroUniqueId = 0x72303439;
/// The descriptor's double setting.
constexpr double kViriroNumericSetting = 50.0;

const DSP::IConstFilterProductInfo* GetViriroProductInfo();
const IPackageInfo* GetViriroPackageInfo();
/// 1, 128, flags all 1, two zeros.
void FillViriroOptions(SPluginOptions& options);

/// Sizes given to the control set-up dialog: a page, and its tab widget.
const Core::C2DSize& GetControlSetupPageSize();
const Core::C2DSize& GetControlSetupTabSize();

} // namespace Wicker::Audio::Plugin
