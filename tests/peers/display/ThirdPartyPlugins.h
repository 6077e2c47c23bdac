// Debian's third-party VST2 plug-ins (lsp-plugins-vst, dragonfly-reverb-vst)
// as test peers: where they are installed, and a guard for the leak check
// while their editors run on a display.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define LMX_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LMX_HAS_LSAN 1
#endif
#endif
#ifdef LMX_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace lmx::peers {

inline constexpr const char* kLspGraphEqualizerX16Stereo = "/usr/lib/vst/lsp-plugins/graph-equalizer-x16-stereo.so";
inline constexpr const char* kDragonflyRoomReverb = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
/// LSP modules load and unload their framework core, libraries named so in
/// the module's folder.
inline constexpr const char* kLspCorePrefix = "lsp-plugins-vst2-";

/// Third-party editors build their toolkits' process-wide caches (cairo,
/// fonts, Mesa) in libraries that are unloaded again before the leak check
/// runs, so no suppression can name them. Allocations while one of these
/// lives are left out of the leak check; hold it only around editor calls.
class ThirdPartyAllocations {
 public:
#ifdef LMX_HAS_LSAN
  ThirdPartyAllocations() { __lsan_disable(); }
  ~ThirdPartyAllocations() { __lsan_enable(); }
#endif
};

}  // namespace lmx::peers
