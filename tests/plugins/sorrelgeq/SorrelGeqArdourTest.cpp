// sorrelgeq.so on tracks of Debian's Ardour 7, headless (ardour7-lua on its
// dummy engine): a tone generator before the equalizer on a mono or stereo
// track, strict I/O on and off. The track's meters show the tone on the fed
// channels' outputs and nothing on the others.
#include "ArdourVstScan.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr const char* kArdourLua = "/usr/bin/ardour7-lua";

struct Track {
    const char* name;
    int inputs;
    bool strictIo;
    int insertOutputs;  ///< what Ardour makes of the eight-pin plug-in
};

const Track kTracks[] = {
    {"stereo, strict I/O off", 2, false, 8},
    {"stereo, strict I/O on", 2, true, 2},
    {"mono, strict I/O off", 1, false, 8},
};

/// Makes a session with one track, rolls for 1.5 s and prints the insert's
/// stream counts and the track's eight peak meters.
std::string script(const Track& t)
{
    std::ostringstream s;
    s << "AudioEngine:set_backend (\"None (Dummy)\", \"\", \"\")\n"
         "AudioEngine:start (false)\n"
         "assert (create_session (os.getenv (\"SESSION_DIR\"), \"geq\", 48000), \"no session\")\n"
         "local t = Session:new_audio_track ("
      << t.inputs
      << ", 2, nil, 1, \"T\", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front ()\n"
         "t:set_strict_io ("
      << (t.strictIo ? "true" : "false")
      << ")\n"
         "local g = ARDOUR.LuaAPI.new_luaproc (Session, \"SinGen\")\n"
         "assert (not g:isnil (), \"no tone generator\")\n"
         "t:add_processor_by_index (g, 0, nil, true)\n"
         "local p = ARDOUR.LuaAPI.new_plugin (Session, \"Sorrel GEQ\", ARDOUR.PluginType.LXVST, \"\")\n"
         "assert (not p:isnil (), \"no plugin\")\n"
         "t:add_processor_by_index (p, 1, nil, true)\n"
         "local pi = p:to_insert ()\n"
         "print (\"insert\", pi:input_streams ():n_audio (), pi:output_streams ():n_audio ())\n"
         "Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)\n"
         "ARDOUR.LuaAPI.usleep (1500000)\n"
         "for c = 0, 7 do print (\"meter\", c, t:peak_meter ():meter_level (c, ARDOUR.MeterType.MeterPeak)) end\n"
         "Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)\n"
         "ARDOUR.LuaAPI.usleep (200000)\n"
         "close_session ()\n";
    return s.str();
}

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            out += line;
        pclose(pipe);
    }
    return out;
}

} // namespace

TEST(SorrelGeqArdour, TheFedChannelsOfATrackComeOutAndTheOthersAreSilent)
{
    if (!lmx_test::ardourVstScannerInstalled() || !std::filesystem::exists(kArdourLua))
        GTEST_SKIP() << "Debian's ardour package is not installed (scripts/packages/peers.txt)";
    // Ardour is not built with our sanitizers, and with their runtimes
    // preloaded its processes hang at exit (see ArdourVstScan.cpp): a
    // sanitized module is left to the optimized tree here.
    if (std::string(LMX_SCAN_PRELOAD).find_first_not_of(' ') != std::string::npos)
        GTEST_SKIP() << "the module is built with sanitizers, Ardour is not";
    lmx::test::TempFolder tmp("geq-ardour");
    const std::string plugins = tmp.subdir("vst");
    // Ardour takes the scanner's index only when both ran with one home
    // and its standard folders.
    const std::string home = tmp.subdir("home");
    const std::string cache = home + "/.cache";
    const std::string config = home + "/.config";
    const std::string module = plugins + "/sorrelgeq.so";
    std::filesystem::copy_file(SORRELGEQ_MODULE, module);
    // An index no newer than its module counts as stale (whole seconds):
    // the copy is dated back so the scan that follows is newer.
    std::filesystem::last_write_time(module, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const lmx_test::ArdourVstScan scan = lmx_test::scanWithArdour(module, cache, "");
    ASSERT_FALSE(scan.record.empty()) << scan.output;

    for (const Track& t : kTracks) {
        SCOPED_TRACE(t.name);
        const std::string name = std::to_string(&t - kTracks);  // its lua file and session folder
        const std::string lua = tmp.file(name + ".lua");
        std::ofstream(lua) << script(t);
        const std::string command = "cd '" + tmp.path() + "' && SESSION_DIR='" + tmp.file(name) + "' LXVST_PATH='" +
                                    plugins + "' HOME='" + home + "' XDG_CACHE_HOME='" + cache +
                                    "' XDG_CONFIG_HOME='" + config + "' timeout 120 " + kArdourLua + " '" + lua +
                                    "' 2>&1";
        const std::string out = run(command);
        std::map<int, double> meters;
        int insertIn = -1, insertOut = -1;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string word;
            fields >> word;
            if (word == "insert") {
                fields >> insertIn >> insertOut;
            } else if (word == "meter") {
                int c = 0;
                std::string level;
                fields >> c >> level;
                meters[c] = std::strtod(level.c_str(), nullptr);
            }
        }
        ASSERT_EQ(meters.size(), 8u) << out;
        EXPECT_EQ(insertIn, t.inputs) << out;
        EXPECT_EQ(insertOut, t.insertOutputs) << out;
        // The tone generator's default level is -18 dBFS; the flat equalizer keeps it.
        for (int c = 0; c < 8; ++c) {
            SCOPED_TRACE("meter " + std::to_string(c + 1));
            if (c < t.inputs)
                EXPECT_NEAR(meters[c], -18.0, 0.5);
            else
                EXPECT_LT(meters[c], -120.0);
        }
    }
}
