// Debian's ardour-vst-scanner (Ardour 7) indexes sorrelgeq.so: its cache
// record names the module and its channel counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kScanner = "/usr/lib/ardour7/ardour-vst-scanner";

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(SorrelGeqScanner, ArdoursScannerReportsNameVendorAndChannels)
{
    if (!std::filesystem::exists(kScanner))
        GTEST_SKIP() << "Debian's ardour package is not installed (scripts/packages/peers.txt)";
    const char* tmp = std::getenv("TMPDIR");
    ASSERT_NE(tmp, nullptr);
    const std::filesystem::path cache = std::filesystem::path(tmp) / "ardour-scan-cache";
    std::filesystem::remove_all(cache);
    std::filesystem::create_directories(cache);
    // The scanner is not built with our sanitizers; a sanitized module needs
    // their runtimes loaded first. With them preloaded the scanner (with any
    // plug-in, Debian's LSP too) hangs at exit in libp11-kit's finaliser, so
    // then the scan is awaited through its cache file and the scanner stopped.
    const std::string preload = SORRELGEQ_SCAN_PRELOAD;
    std::string command = std::string("XDG_CACHE_HOME='") + cache.string() +
                          "' LD_LIBRARY_PATH=/usr/lib/ardour7 LD_PRELOAD='" + preload +
                          "' ASAN_OPTIONS=detect_leaks=0 " + kScanner + " -f '" + SORRELGEQ_MODULE + "' 2>&1";
    if (!preload.empty())
        command = "(" + command + ") & scan=$!; for i in $(seq 600); do [ -n \"$(find '" + cache.string() +
                  "' -name '*.v2i')\" ] && break; sleep 0.1; done; sleep 0.3; kill -9 $scan 2>/dev/null; "
                  "wait $scan 2>/dev/null; exit 0";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
        output += line;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    std::string record;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache))
        if (entry.path().extension() == ".v2i")
            record = readAll(entry.path());
    ASSERT_FALSE(record.empty()) << output;
    for (const char* expected : {"name=\"Sorrel GEQ\"", "creator=\"Norvane\"", "id=\"825636961\"",
                                 "n_inputs=\"8\"", "n_outputs=\"8\"", "category=\"Effect\"",
                                 "can_process_replace=\"1\"", "is_instrument=\"0\""})
        EXPECT_NE(record.find(expected), std::string::npos) << expected << "\n" << record;
}
