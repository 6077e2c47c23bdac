#pragma once
// Runs Debian's ardour-vst-scanner (Ardour 7) on one VST2 module and hands
// back its cache record, so tests can check what a real host indexes.
#include <filesystem>
#include <string>

namespace lmx_test {

/// Where Debian's ardour package installs the scanner.
inline constexpr const char* kArdourVstScanner = "/usr/lib/ardour7/ardour-vst-scanner";

struct ArdourVstScan {
    int status = -1;       ///< the scan command's exit status (0 when it indexed)
    std::string output;    ///< what the scanner printed
    std::string record;    ///< the ".v2i" cache record; empty when none was written
};

bool ardourVstScannerInstalled();

/// Scans module with a fresh cache folder cache (removed and re-made).
/// preload: space-separated sanitizer runtimes a sanitized module needs
/// loaded before it, or empty.
ArdourVstScan scanWithArdour(const std::string& module, const std::filesystem::path& cache,
                             const std::string& preload);

} // namespace lmx_test
