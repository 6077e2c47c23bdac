#include "ArdourVstScan.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace lmx_test {

namespace {

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

bool ardourVstScannerInstalled()
{
    return std::filesystem::exists(kArdourVstScanner);
}

ArdourVstScan scanWithArdour(const std::string& module, const std::filesystem::path& cache,
                             const std::string& preload)
{
    ArdourVstScan scan;
    std::filesystem::remove_all(cache);
    std::filesystem::create_directories(cache);
    // The scanner is not built with our sanitizers; a sanitized module needs
    // their runtimes loaded first. With them preloaded the scanner (with any
    // plug-in, Debian's LSP too) hangs at exit in libp11-kit's finaliser, so
    // then the scan is awaited through its cache file and the scanner stopped.
    std::string command = std::string("XDG_CACHE_HOME='") + cache.string() +
                          "' LD_LIBRARY_PATH=/usr/lib/ardour7 LD_PRELOAD='" + preload +
                          "' ASAN_OPTIONS=detect_leaks=0 " + kArdourVstScanner + " -f '" + module + "' 2>&1";
    if (!preload.empty())
        command = "(" + command + ") & scan=$!; for i in $(seq 600); do [ -n \"$(find '" + cache.string() +
                  "' -name '*.v2i')\" ] && break; sleep 0.1; done; sleep 0.3; kill -9 $scan 2>/dev/null; "
                  "wait $scan 2>/dev/null; exit 0";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return scan;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        scan.output += line;
    scan.status = pclose(pipe);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache))
        if (entry.path().extension() == ".v2i")
            scan.record = readAll(entry.path());
    return scan;
}

} // namespace lmx_test
