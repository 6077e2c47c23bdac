#include "CStereoViriro.h"

#include "Wicker/PluginInfo/CFilterProductInfo.h"

namespace PluginsFilters {

const Wicker::Audio::DSP::CFilterProductInfo& CStereoViriro::GetProductInfo() const {
  static const Wicker::Audio::DSP::CFilterProductInfo info("Fennick Audio", "Viriro (Stereo)", "2.0",
                                                           "Copyright Fennick Audio", "Classic Stereo Viriro Effect",
                                                           13, "");
  return info;
}

Wicker::Audio::DSP::IFilter* CreateViriroFilter() { return new CStereoViriro(); }

} // namespace PluginsFilters
