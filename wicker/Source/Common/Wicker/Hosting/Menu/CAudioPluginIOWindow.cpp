#include "Wicker/Hosting/Menu/CSlotOperations.h"

namespace Wicker::Audio::PluginHost {

CSlotOperations::TIOEditor DefaultAudioIOEditor() {
  return {};
}

} // namespace Wicker::Audio::PluginHost
