// sorrelgeq.so on tracks of Debian's Ardour 7, headless (ardour7-lua on its
// dummy engine): a tone generator before the equalizer on a mono or stereo
// track, strict I/O on and off. The track's meters show the tone on the fed
// channels' outputs and nothing on the others. What reaches the master bus
// is what Ardour makes of any eight-pin processor: the same track with a
// neutral eight-in, eight-out Lua processor in the equalizer's place is
// heard there exactly when the equalizer's is (with strict I/O off Ardour
// pans the eight channels over eight outputs of which two reach the master,
// and the master stays all but silent for both).
//
// Ardour's session tool itself sometimes crashes on a loaded machine. A
// neutral run that crashed holds none of our code: it runs again (up to
// three runs, each crash said in the output). A crash of a run with the
// equalizer fails.
#include "ArdourVstScan.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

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

/// An eight-in, eight-out processor that passes its inputs on.
constexpr const char* kNeutralProcessor =
    "ardour { [\"type\"] = \"dsp\", name = \"Neutral Eight\", category = \"Utility\", license = \"MIT\",\n"
    "  author = \"test\", description = \"eight pins, passed on\" }\n"
    "function dsp_ioconfig () return { { audio_in = 8, audio_out = 8 } } end\n"
    "function dsp_run (ins, outs, n_samples)\n"
    "  for c = 1, #outs do\n"
    "    if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples) end\n"
    "  end\n"
    "end\n";

/// Makes a session with one track, rolls for 1.5 s of its audio and prints the insert's
/// stream counts, the track's eight peak meters and the master's two. The
/// insert is the equalizer or, neutral, the processor above.
std::string script(const Track& t, bool neutral)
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
      << (neutral ? "local p = ARDOUR.LuaAPI.new_luaproc (Session, \"Neutral Eight\")\n"
                  : "local p = ARDOUR.LuaAPI.new_plugin (Session, \"Sorrel GEQ\", ARDOUR.PluginType.LXVST, \"\")\n")
      << "assert (not p:isnil (), \"no plugin\")\n"
         "t:add_processor_by_index (p, 1, nil, true)\n"
         "local pi = p:to_insert ()\n"
         "print (\"insert\", pi:input_streams ():n_audio (), pi:output_streams ():n_audio ())\n"
         "Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)\n"
         // 1.5 s of the session's audio, not of the wall clock: on a busy
         // machine the dummy engine runs behind (at most 30 s of waiting).
         "local waited = 0\n"
         "while Session:transport_sample () < 72000 and waited < 300 do\n"
         "  ARDOUR.LuaAPI.usleep (100000)\n"
         "  waited = waited + 1\n"
         "end\n"
         "print (\"rolled\", Session:transport_sample ())\n"
         "for c = 0, 7 do print (\"meter\", c, t:peak_meter ():meter_level (c, ARDOUR.MeterType.MeterPeak)) end\n"
         "for c = 0, 1 do print (\"master\", c, Session:master_out ():peak_meter ():meter_level (c, "
         "ARDOUR.MeterType.MeterPeak)) end\n"
         "Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)\n"
         "ARDOUR.LuaAPI.usleep (200000)\n"
         "close_session ()\n";
    return s.str();
}

/// The command's output; status receives its shell's wait status (-1 when
/// it did not start).
std::string run(const std::string& command, int& status)
{
    std::string out;
    status = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            out += line;
        status = pclose(pipe);
    }
    return out;
}

/// The signal that ended the shell's last command (the shell reports it as
/// the exit status 128 + the signal, or dies of it itself) when that is a
/// crash's; 0 otherwise (timeout's own exit, 124, included).
int crashSignal(int status)
{
    int signal = 0;
    if (status != -1 && WIFSIGNALED(status))
        signal = WTERMSIG(status);
    else if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) > 128)
        signal = WEXITSTATUS(status) - 128;
    for (const int crash : {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE})
        if (signal == crash)
            return signal;
    return 0;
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

    std::filesystem::create_directories(config + "/ardour7/scripts");
    std::ofstream(config + "/ardour7/scripts/_neutral_eight.lua") << kNeutralProcessor;

    struct Run {
        std::string out;
        int insertIn = -1, insertOut = -1;
        long long rolled = -1; ///< the transport's position when the meters were read
        std::map<int, double> meters, master;
        int crashed = 0; ///< the signal of the session tool's crash, 0 for none
    };
    auto runTrack = [&](const Track& t, bool neutral, int attempt = 1) {
        // Its lua file and session folder, fresh for each attempt.
        const std::string name =
            std::to_string(&t - kTracks) + (neutral ? "n" : "g") + (attempt > 1 ? std::to_string(attempt) : "");
        const std::string lua = tmp.file(name + ".lua");
        std::ofstream(lua) << script(t, neutral);
        const std::string command = "cd '" + tmp.path() + "' && SESSION_DIR='" + tmp.file(name) + "' LXVST_PATH='" +
                                    plugins + "' HOME='" + home + "' XDG_CACHE_HOME='" + cache +
                                    "' XDG_CONFIG_HOME='" + config + "' timeout 120 " + kArdourLua + " '" + lua +
                                    "' 2>&1";
        Run r;
        int status = -1;
        r.out = run(command, status);
        r.crashed = crashSignal(status);
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string word;
            fields >> word;
            if (word == "insert") {
                fields >> r.insertIn >> r.insertOut;
            } else if (word == "rolled") {
                fields >> r.rolled;
            } else if (word == "meter" || word == "master") {
                int c = 0;
                std::string level;
                fields >> c >> level;
                (word == "meter" ? r.meters : r.master)[c] = std::strtod(level.c_str(), nullptr);
            }
        }
        return r;
    };

    for (const Track& t : kTracks) {
        SCOPED_TRACE(t.name);
        const Run geq = runTrack(t, false);
        ASSERT_EQ(geq.crashed, 0) << "Ardour's session tool crashed (signal " << geq.crashed
                                  << ") with the equalizer in the session\n"
                                  << geq.out;
        const std::map<int, double>& meters = geq.meters;
        ASSERT_EQ(meters.size(), 8u) << geq.out;
        ASSERT_GE(geq.rolled, 72000) << "the session did not roll 1.5 s\n" << geq.out;
        EXPECT_EQ(geq.insertIn, t.inputs) << geq.out;
        EXPECT_EQ(geq.insertOut, t.insertOutputs) << geq.out;
        // The tone generator's default level is -18 dBFS; the flat equalizer keeps it.
        for (int c = 0; c < 8; ++c) {
            SCOPED_TRACE("meter " + std::to_string(c + 1));
            if (c < t.inputs)
                EXPECT_NEAR(meters.at(c), -18.0, 0.5);
            else
                EXPECT_LT(meters.at(c), -120.0);
        }

        // Ardour gives the neutral processor the same pins; the master hears
        // the equalizer's track exactly when it hears the neutral one's (its
        // level when all but silent depends on the panner's start).
        constexpr int kNeutralRuns = 3;
        Run neutral = runTrack(t, true);
        for (int run = 1; neutral.crashed != 0 && run < kNeutralRuns; ++run) {
            std::printf("%s: Ardour's session tool crashed (signal %d) in the neutral run %d, which holds none of our "
                        "code; its output:\n%s\n--- running the neutral run again ---\n",
                        t.name, neutral.crashed, run, neutral.out.c_str());
            neutral = runTrack(t, true, run + 1);
        }
        ASSERT_EQ(neutral.crashed, 0) << "Ardour's session tool crashed (signal " << neutral.crashed << ") in "
                                      << kNeutralRuns << " neutral runs\n"
                                      << neutral.out;
        ASSERT_EQ(neutral.master.size(), 2u) << neutral.out;
        ASSERT_GE(neutral.rolled, 72000) << "the session did not roll 1.5 s\n" << neutral.out;
        ASSERT_EQ(geq.master.size(), 2u) << geq.out;
        EXPECT_EQ(neutral.insertIn, geq.insertIn);
        EXPECT_EQ(neutral.insertOut, geq.insertOut);
        for (int c = 0; c < 2; ++c) {
            std::printf("%s: master %d at %.1f dBFS, %.1f with the neutral processor\n", t.name, c + 1,
                        geq.master.at(c), neutral.master.at(c));
            EXPECT_EQ(geq.master.at(c) > -40.0, neutral.master.at(c) > -40.0) << "master " << c + 1;
        }
    }
}
