// Each module's editor (the nrv modules', and wrenfold's on the editor tests'
// fixture skins and on its own factory default skin) inside Debian's
// Ardour 7 GUI: a session with one
// track carrying the plug-in, made by ardour7-lua on a JACK server of the
// test's own (dummy driver), then opened by Ardour's GUI on a private X
// server with the plug-in's window recorded as open (Ardour reopens the
// plug-in windows a session saved as visible, as a user who left one open
// finds it). A second X client then checks what the user would see: our
// editor's root inside Ardour's plug-in window at effEditGetRect's size,
// painted, on the module's own UI thread inside Ardour, and the few pixels
// Ardour gives below it continue its bottom edge (screenshots
// ardour-<row>-margin-<size>.png); the window is closed
// as a window manager closes it, Ardour is quit with Ctrl+Q and exits by
// itself, and its log names no crash. On wrenfold's factory skin a knob is
// also dragged up with XTest inside Ardour's plug-in window and the session
// saved with Ctrl+S: the value Ardour keeps for that parameter (its
// controllable in the saved session) has risen. The touch rows put one
// parameter's automation in Touch in the session file, drag only its knob
// (wrenfold's Gain, Dunmerrow's EQ Mid) and save: Ardour lives on (an edit
// reaching it on the wrong thread crashed it there) and keeps the new value.
// The rolling touch row drags Gain up and, after a pause, down again while
// the transport rolls (the space bar), lets it roll on and stops it: the
// saved automation holds two runs of events inside the two gestures and
// none near the stop, which Ardour's Touch writes only when each begin and
// its end reached it. The typed touch row puts Delay in Touch, rolls the
// transport and types ten values into Delay's value box, one after another
// (a double click on the read-out, the digits, Return): the saved
// automation holds every one of them, which Touch writes only when its
// cycle took the value before the box's gesture ended. The mixer row leaves the editor closed in the session
// and opens it as a user does: Alt+M shows the Mixer, and a double-click on
// the plug-in's entry in the track strip's processor box (found by its fill
// in a picture of the screen) opens Ardour's plug-in window with our editor.
// The managed row does the same under openbox with the plug-in window moved
// away from the screen's corner, and then, as a user on a desktop: the main
// menu opens at the pointer, a double click on Delay's read-out shows the
// value box at the pointer holding the keyboard focus, "12" + Enter reaches
// Ardour's saved session as 12 ms, and with the focus on Ardour's window the
// wheel over Delay's knob steps it up (screenshots
// ardour-mixer-managed.png, ardour-wrenfold-managed-menu.png, -value-box.png,
// -wheel.png).
//
// Ardour is not built with our sanitizers and hangs with their runtimes
// preloaded (see ArdourVstScan.cpp), so the test runs against optimized
// modules: in the Release tree configured with LMX_BUILD_TESTS=ON. In the
// sanitizer tree it is skipped with that message.
//
// jackd and Ardour sometimes corrupt a request between them, and the server
// then drops Ardour. A failed row whose server log shows that runs again (up
// to three runs); the earlier runs' failures are printed.
#include "ArdourVstScan.h"
#include "JackServerFixture.h"
#include "Process.h"
#include "TempFolder.h"
#include "XvfbFixture.h"

#include "EditorTestHost.h"
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include "XWindowTree.h"
#include <X11/Xutil.h>
#include "WindowManager.h"
#include "EditorTopLevels.h"

namespace {

using namespace std::chrono_literals;
using lmx::test::XWindowTree;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

constexpr const char* kArdour = "/usr/bin/ardour";
constexpr const char* kArdourLua = "/usr/bin/ardour7-lua";

struct GuiCase {
    const char* label;
    const char* module;
    const char* pluginName; ///< as Ardour lists it
    const char* uiThread;   ///< the module's UI thread
    const char* screenshot;
    /// Skins laid out as the factory skins of the copied module's data
    /// folder, files and their picture folders (null: the module needs no
    /// data folder for its editor).
    const char* skins = nullptr;
    /// Distinct colours that tell a painted editor from a cleared window.
    std::size_t paintedColours = 16;
    /// wrenfold's factory skin driven by hand (see kWrenfold... below).
    bool byHand = false;
    /// A parameter's automation in Touch (set in the session file before
    /// Ardour starts), then only its knob dragged up from (x, y) of the
    /// editor: Ardour starts and ends a touch on the parameter's control at
    /// the gesture's begin and end. No parameter: no such step.
    struct Touch {
        const char* parameter = nullptr; ///< its name as the plug-in gives it
        int x = 0, y = 0;
        /// The automation state put in the session file (null: left as
        /// Ardour made it, Manual).
        const char* state = "Touch";
        /// Two gestures while the transport rolls, then the transport
        /// stopped a while after the second: Ardour's Touch writes only
        /// between a begin and its end, so the saved automation's events
        /// fall into the two gestures' spans (see kRoll... below).
        bool rolling = false;
        /// Values typed into the parameter's value box (opened by a double
        /// click at (x, y), the read-out) while the transport rolls, instead
        /// of the drags.
        int typed = 0;
    } touch{};
    /// The editor not recorded as open in the session: the user shows the
    /// Mixer (Alt+M) and double-clicks the plug-in's entry in the track
    /// strip's processor box.
    bool fromMixer = false;
    /// Under a window manager (openbox), Ardour's plug-in window moved to
    /// (kManagedX, kManagedY): the main menu opens at the pointer, a value
    /// typed into the box Delay's read-out opens is taken, the wheel steps
    /// Delay's knob while Ardour's window holds the focus.
    bool managed = false;
    /// The private server's screen (the nrv editors' scale follows it).
    int screenWidth = 1280, screenHeight = 1024;
};

// wrenfold's factory skin at 100 %: Gain's knob, Delay's and the zoom's
// read-outs, the presets button; the host's indices of Wet, Delay and Gain
// (Bypass is first); the first item of a menu level (20 high below a
// border of 1); the editor's size at 150 %.
constexpr int kWrenfoldGainX = 54, kWrenfoldGainY = 128, kWrenfoldDelayX = 307, kWrenfoldDelayY = 167;
constexpr int kWrenfoldZoomX = 586, kWrenfoldZoomY = 297, kWrenfoldPresetsX = 490, kWrenfoldPresetsY = 25;
constexpr int kWrenfoldGain = 1, kWrenfoldWet = 3, kWrenfoldDelay = 4, kFirstMenuItem = 1 + 20 / 2;
constexpr int kWrenfoldMenuX = 24, kSkinMenuItem = 1 + 20 + 7 + 20 / 2;
// The light skin: its size, its zoom read-out, its size at 150 %.
constexpr int kLightWidth = 538, kLightHeight = 132, kLightZoomX = 504, kLightZoomY = 114;
constexpr int kLightZoomedWidth = 807, kLightZoomedHeight = 198;

// Where the managed row moves Ardour's plug-in window: well away from the
// screen's corner, the whole editor still on the 1280 x 1024 screen.
constexpr int kManagedX = 400, kManagedY = 300;
// The factory skin's Delay knob (above its read-out); Delay's range in ms.
constexpr int kWrenfoldDelayKnobY = 128;
constexpr double kWrenfoldDelayMs = 30;

// The rolling touch row: the pause between the two gestures and the time
// the transport rolls on after the second. The checks allow half of each
// (Ardour, the X server and this program share a loaded machine).
constexpr auto kRollPause = 4s, kRollOn = 6s;

// The fill of a pre-fader plug-in's entry in a strip's processor box in
// Ardour's default (dark) theme: "processor prefader: fill", widget:ruddy.
constexpr std::uint32_t kPrefaderEntryFill = 0x7c3a3a;

// Ardour's windows come and go slowly: a look every 100 ms is enough.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return lmx::test::waitFor(done, limit, 100ms);
}

const GuiCase kCases[] = {
    // The nrv editors on a screen where the screen rule gives 0.95 and on
    // one where it gives 1.
    {.label = "sorrelgeq",
     .module = SORRELGEQ_MODULE,
     .pluginName = "Sorrel GEQ",
     .uiThread = "sorrelgeq-ui",
     .screenshot = "ardour-sorrelgeq.png",
     .screenWidth = 1600,
     .screenHeight = 1000},
    {.label = "Dunmerrow",
     .module = DUNMERROW_MODULE,
     .pluginName = "Dunmerrow",
     .uiThread = "Dunmerrow-ui",
     .screenshot = "ardour-dunmerrow.png",
     .screenWidth = 1600,
     .screenHeight = 1000},
    {.label = "sorrelgeq_1920x1080",
     .module = SORRELGEQ_MODULE,
     .pluginName = "Sorrel GEQ",
     .uiThread = "sorrelgeq-ui",
     .screenshot = "ardour-sorrelgeq-1920x1080.png",
     .screenWidth = 1920,
     .screenHeight = 1080},
    {.label = "Dunmerrow_1920x1080",
     .module = DUNMERROW_MODULE,
     .pluginName = "Dunmerrow",
     .uiThread = "Dunmerrow-ui",
     .screenshot = "ardour-dunmerrow-1920x1080.png",
     .screenWidth = 1920,
     .screenHeight = 1080},
    // wrenfold on the editor tests' fixture skins: three flat panels on the
    // skin's ground.
    {"wrenfold", WRENFOLD_MODULE, "FN Viriro 4 (Stereo)", "wrenfold-ui", "ardour-wrenfold.png", WRENFOLD_EDITOR_SKINS,
     4},
    // wrenfold on the build's own factory skins (the default dark skin and
    // its drawn pictures).
    // Driven by hand: a knob dragged, a read-out typed into, a preset, zoom.
    {"wrenfold_default", WRENFOLD_MODULE, "FN Viriro 4 (Stereo)", "wrenfold-ui", "ardour-wrenfold-default.png",
     WRENFOLD_FACTORY_SKINS, 16, true},
    // Gain's knob on the factory skin.
    {"wrenfold_touch",
     WRENFOLD_MODULE,
     "FN Viriro 4 (Stereo)",
     "wrenfold-ui",
     "ardour-wrenfold-touch.png",
     WRENFOLD_FACTORY_SKINS,
     16,
     false,
     {"Gain", kWrenfoldGainX, kWrenfoldGainY}},
    // The EQ Mid knob (580 design units across, 0.45 of its 74 below the
    // main row's top) at the UI scale 0.95 the private server's screen gives.
    {"Dunmerrow_touch",
     DUNMERROW_MODULE,
     "Dunmerrow",
     "Dunmerrow-ui",
     "ardour-dunmerrow-touch.png",
     nullptr,
     16,
     false,
     {"EQMid", 551, 80}},
    // The dark factory skin opened from the Mixer, Gain's knob dragged (no
    // automation).
    {"wrenfold_mixer",
     WRENFOLD_MODULE,
     "FN Viriro 4 (Stereo)",
     "wrenfold-ui",
     "ardour-wrenfold-mixer.png",
     WRENFOLD_FACTORY_SKINS,
     16,
     false,
     {"Gain", kWrenfoldGainX, kWrenfoldGainY, nullptr},
     true},
    // Gain in Touch, dragged twice while the transport rolls.
    {"wrenfold_touch_rolling",
     WRENFOLD_MODULE,
     "FN Viriro 4 (Stereo)",
     "wrenfold-ui",
     "ardour-wrenfold-touch-rolling.png",
     WRENFOLD_FACTORY_SKINS,
     16,
     false,
     {"Gain", kWrenfoldGainX, kWrenfoldGainY, "Touch", true}},
    // Delay in Touch, ten values typed into its value box while the
    // transport rolls.
    {"wrenfold_touch_typed",
     WRENFOLD_MODULE,
     "FN Viriro 4 (Stereo)",
     "wrenfold-ui",
     "ardour-wrenfold-touch-typed.png",
     WRENFOLD_FACTORY_SKINS,
     16,
     false,
     {"Delay", kWrenfoldDelayX, kWrenfoldDelayY, "Touch", true, 10}},
    // Opened from the Mixer under openbox, Gain's knob dragged (no
    // automation), then the menu, the value box and the wheel.
    {"wrenfold_managed",
     WRENFOLD_MODULE,
     "FN Viriro 4 (Stereo)",
     "wrenfold-ui",
     "ardour-wrenfold-managed.png",
     WRENFOLD_FACTORY_SKINS,
     16,
     false,
     {"Gain", kWrenfoldGainX, kWrenfoldGainY, nullptr},
     true,
     true},
};

/// The module copied into plugins, with its data folder beside it when the
/// case has skins: the built one's model files, preferences and presets and
/// the case's skins as the factory skins.
std::string copyModule(const GuiCase& m, const std::string& plugins)
{
    const std::filesystem::path built(m.module);
    const std::string module = plugins + "/" + built.filename().string();
    std::filesystem::copy_file(built, module);
    if (m.skins != nullptr) {
        const std::filesystem::path builtData = built.parent_path() / (built.stem().string() + " data");
        const std::filesystem::path data = std::filesystem::path(plugins) / (built.stem().string() + " data");
        std::filesystem::create_directories(data / "Skins");
        for (const char* entry : {"Model", "global.pref", "Presets"})
            if (std::filesystem::exists(builtData / entry))
                std::filesystem::copy(builtData / entry, data / entry, std::filesystem::copy_options::recursive);
        for (const auto& skin : std::filesystem::directory_iterator(m.skins))
            std::filesystem::copy(skin.path(), data / "Skins" / skin.path().filename(),
                                  std::filesystem::copy_options::recursive);
    }
    return module;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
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

/// Ardour's user configuration for a run without questions: the first-run
/// wizard seen, the memory-lock warning off, the engine started at once on
/// the running JACK server, and our folder as the only Linux VST path.
void writeArdourConfig(const std::string& config, const std::string& plugins)
{
    const std::string dir = config + "/ardour7";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/.a7");
    std::ofstream(dir + "/instant.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<instant>\n"
                                           "  <no-memory-warning/>\n</instant>\n";
    std::ofstream(dir + "/config")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ardour>\n  <Config>\n"
           "    <Option name=\"try-autostart-engine\" value=\"1\"/>\n"
           "    <Option name=\"plugin-path-lxvst\" value=\""
        << plugins
        << "\"/>\n  </Config>\n  <Extra>\n    <AudioMIDISetup>\n      <EngineStates>\n"
           "        <State backend=\"JACK\" driver=\"\" device=\"\" input-device=\"\" output-device=\"\" "
           "sample-rate=\"48000\" buffer-size=\"256\" n-periods=\"0\" input-latency=\"0\" output-latency=\"0\" "
           "lm-input=\"\" lm-output=\"\" active=\"1\" use-buffered-io=\"0\" midi-option=\"\" lru=\"1\">\n"
           "          <MIDIDevices/>\n        </State>\n      </EngineStates>\n    </AudioMIDISetup>\n"
           "  </Extra>\n</Ardour>\n";
}

/// Makes the session (one grey stereo track, the plug-in as its first
/// processor) and prints the route's and the plug-in's ids and Ardour's
/// superclock rate (its audio time's ticks per second).
std::string sessionScript(const std::string& dir, const char* pluginName)
{
    std::ostringstream s;
    s << "AudioEngine:set_backend (\"JACK\", \"\", \"\")\n"
         "assert (AudioEngine:start (false) == 0, \"no engine\")\n"
         "assert (create_session (\""
      << dir
      << "\", \"gui\", 48000), \"no session\")\n"
         "local t = Session:new_audio_track (2, 2, nil, 1, \"T\", ARDOUR.PresentationInfo.max_order, "
         "ARDOUR.TrackMode.Normal, true):front ()\n"
         // A grey of its own: a track colour from Ardour's palette could
         // match a processor entry's fill (the test finds the entry by it).
         "t:presentation_info_ptr ():set_color (0x6f6f6fff)\n"
         "local p = ARDOUR.LuaAPI.new_plugin (Session, \""
      << pluginName
      << "\", ARDOUR.PluginType.LXVST, \"\")\n"
         "assert (not p:isnil (), \"no plugin\")\n"
         "t:add_processor_by_index (p, 0, nil, true)\n"
         "print (\"ids\", t:to_stateful ():id ():to_s (), p:to_stateful ():id ():to_s ())\n"
         "print (\"superclock\", Temporal.superclock_ticks_per_second ())\n"
         "Session:save_state (\"\", false, false, false, false, false)\n"
         "close_session ()\n";
    return s.str();
}

/// Records the plug-in's window ("P-<route>-<processor>", its own editor) as
/// open in the session's GUI state; false when the file has no place for it.
bool markEditorOpen(const std::string& sessionFile, const std::string& route, const std::string& processor)
{
    std::string xml = readAll(sessionFile);
    if (xml.find("<UI>") != std::string::npos)
        return false;
    const std::string ui =
        "<UI><Window name=\"P-" + route + "-" + processor +
        "\" visible=\"1\" x-off=\"0\" y-off=\"0\" x-size=\"-1\" y-size=\"-1\" custom-ui=\"1\"/></UI>";
    const std::size_t extra = xml.find("<Extra>");
    if (extra != std::string::npos) {
        xml.insert(extra + 7, ui);
    } else {
        const std::size_t end = xml.rfind("</Session>");
        if (end == std::string::npos)
            return false;
        xml.insert(end, "<Extra>" + ui + "</Extra>\n");
    }
    std::ofstream(sessionFile) << xml;
    return true;
}

/// Sets the automation state of parameter's list in the session's processor
/// whose id is processor ("Touch", say); false when the file has no such list.
bool setAutomationState(const std::string& sessionFile, const std::string& processor, int parameter,
                        const std::string& state)
{
    std::string xml = readAll(sessionFile);
    const std::size_t start = xml.find("<Processor id=\"" + processor + "\"");
    if (start == std::string::npos)
        return false;
    const std::size_t end = xml.find("</Processor>", start);
    const std::size_t list =
        xml.find("<AutomationList automation-id=\"parameter-" + std::to_string(parameter) + "\"", start);
    if (list == std::string::npos || list > end)
        return false;
    const std::size_t close = xml.find('>', list);
    const std::size_t at = xml.find(" state=\"", list);
    if (at == std::string::npos || at > close)
        return false;
    const std::size_t from = at + 8;
    xml.replace(from, xml.find('"', from) - from, state);
    std::ofstream(sessionFile) << xml;
    return true;
}

/// Ardour's times in seconds: audio time ("a<superclock ticks>"), beat time
/// ("b<ticks>", 1920 to a quarter note, at the session's one tempo) and
/// plain samples.
struct STimeBase {
    double superclock = 0;        ///< ticks per second
    double quartersPerMinute = 0; ///< the session's tempo
    double sampleRate = 48000;
    /// NaN for anything else.
    double seconds(const std::string& time) const
    {
        if (time.empty())
            return std::nan("");
        char* end = nullptr;
        const bool prefixed = time[0] == 'a' || time[0] == 'b';
        const double v = std::strtod(time.c_str() + (prefixed ? 1 : 0), &end);
        if (end == time.c_str() + (prefixed ? 1 : 0))
            return std::nan("");
        if (time[0] == 'a')
            return superclock > 0 ? v / superclock : std::nan("");
        if (time[0] == 'b')
            return quartersPerMinute > 0 ? v / 1920 * 60 / quartersPerMinute : std::nan("");
        return v / sampleRate;
    }
};

/// The session's tempo (its tempo map's first), 0 when it has none.
double sessionTempo(const std::string& xml)
{
    const std::size_t tempo = xml.find("<Tempo ");
    const std::size_t at = tempo == std::string::npos ? tempo : xml.find(" npm=\"", tempo);
    return at == std::string::npos ? 0 : std::strtod(xml.c_str() + at + 6, nullptr);
}

/// The events (one per line: "time value") in parameter's automation list
/// in the session's processor whose id is processor, in the file's order:
/// each one's time (seconds; NaN for a time in another form) and value.
std::vector<std::pair<double, double>> automationEvents(const std::string& xml, const std::string& processor,
                                                        int parameter, const STimeBase& base = {})
{
    const std::size_t start = xml.find("<Processor id=\"" + processor + "\"");
    if (start == std::string::npos)
        return {};
    const std::size_t end = xml.find("</Processor>", start);
    const std::size_t list =
        xml.find("<AutomationList automation-id=\"parameter-" + std::to_string(parameter) + "\"", start);
    if (list == std::string::npos || list > end)
        return {};
    const std::size_t events = xml.find("<events>", list), last = xml.find("</AutomationList>", list);
    if (events == std::string::npos || events > last)
        return {};
    std::istringstream lines(xml.substr(events + 8, xml.find("</events>", events) - events - 8));
    std::vector<std::pair<double, double>> found;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string time;
        double value = std::nan("");
        if (fields >> time) {
            fields >> value;
            found.emplace_back(base.seconds(time), value);
        }
    }
    return found;
}

/// The times of automationEvents.
std::vector<double> automationTimes(const std::string& xml, const std::string& processor, int parameter,
                                    const STimeBase& base = {})
{
    std::vector<double> times;
    for (const auto& [time, value] : automationEvents(xml, processor, parameter, base))
        times.push_back(time);
    return times;
}

/// The playhead position (seconds) Ardour's editor saved with its state
/// (the session folder's instant.xml); NaN when there is none.
double savedPlayhead(const std::string& xml, const STimeBase& base)
{
    const std::size_t editor = xml.find("<Editor ");
    const std::size_t at = editor == std::string::npos ? editor : xml.find(" playhead=\"", editor);
    if (at == std::string::npos || at > xml.find('>', editor))
        return std::nan("");
    return base.seconds(xml.substr(at + 11, xml.find('"', at + 11) - at - 11));
}

/// The centre of the largest connected area of colour (each channel within
/// tolerance) of at least minWidth x minHeight in a capture: a processor
/// box entry by its fill, whatever the fonts make of its size and place.
/// False when there is none.
bool findFill(const Capture& c, std::uint32_t colour, int tolerance, int minWidth, int minHeight, int& x, int& y)
{
    const auto near = [&](std::uint32_t p) {
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    };
    std::vector<char> seen(c.pixels.size(), 0);
    std::size_t best = 0;
    for (int y0 = 0; y0 < c.height; ++y0)
        for (int x0 = 0; x0 < c.width; ++x0) {
            const std::size_t i0 = static_cast<std::size_t>(y0) * c.width + x0;
            if (seen[i0] || !near(c.pixels[i0]))
                continue;
            // Flood fill (4-connected) from here, keeping the area's box.
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[i0] = 1;
            std::size_t n = 0;
            int left = x0, right = x0, top = y0, bottom = y0;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                ++n;
                left = std::min(left, px), right = std::max(right, px);
                top = std::min(top, py), bottom = std::max(bottom, py);
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int qx = px + dx, qy = py + dy;
                    if (qx < 0 || qy < 0 || qx >= c.width || qy >= c.height)
                        continue;
                    const std::size_t q = static_cast<std::size_t>(qy) * c.width + qx;
                    if (!seen[q] && near(c.pixels[q])) {
                        seen[q] = 1;
                        todo.emplace_back(qx, qy);
                    }
                }
            }
            if (n > best && right - left + 1 >= minWidth && bottom - top + 1 >= minHeight) {
                best = n;
                x = (left + right) / 2;
                y = (top + bottom) / 2;
            }
        }
    return best > 0;
}

/// The value attribute of the controllable of parameter in the session's
/// processor whose id is processor; empty when the file has none.
std::string controllableValue(const std::string& xml, const std::string& processor, int parameter)
{
    const std::size_t start = xml.find("<Processor id=\"" + processor + "\"");
    if (start == std::string::npos)
        return {};
    const std::size_t end = xml.find("</Processor>", start);
    const std::string wanted = "parameter=\"" + std::to_string(parameter) + "\"";
    for (std::size_t at = xml.find("<Controllable ", start); at != std::string::npos && at < end;
         at = xml.find("<Controllable ", at + 1)) {
        const std::string tag = xml.substr(at, xml.find('>', at) - at);
        const std::size_t value = tag.find(" value=\"");
        if (tag.find(wanted) == std::string::npos || value == std::string::npos)
            continue;
        const std::size_t from = value + 8;
        return tag.substr(from, tag.find('"', from) - from);
    }
    return {};
}

/// Ctrl+key (another modifier's, or the key alone) over window near its lower right corner (clear of the plug-in
/// window, which Ardour places at the top left), as a user's shortcut. The
/// keyboard follows the pointer again first, as a window manager gives the
/// focus back to the window the user turns to: an editor clicked into keeps
/// it otherwise. Under a window manager the window itself takes the focus,
/// as a click on its frame gives it: openbox hands a focus left to the
/// pointer to the window it focused last, which may be one Ardour has hidden.
void shortcut(EditorHostWindow& hand, const XWindowTree& tree, Window window, const char* key,
              const char* modifier = "Control_L")
{
    XWindowAttributes a{};
    const bool known = tree.attributes(window, a);
    if (Display* d = XOpenDisplay(nullptr)) {
        if (lmx::test::managedClients().empty() || !known || a.map_state != IsViewable)
            XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
        else
            XSetInputFocus(d, window, RevertToParent, CurrentTime);
        XSync(d, False);
        XCloseDisplay(d);
    }
    hand.moveTo(window, known ? a.width - 40 : 300, known ? a.height - 40 : 300);
    if (modifier != nullptr)
        hand.keyDown(modifier);
    hand.key(key);
    if (modifier != nullptr)
        hand.keyUp(modifier);
}

/// A viewable top-level window whose title holds both parts, directly under
/// the root or (under a window manager, inside its frame) in the window
/// manager's client list; 0 when none.
Window topLevelWindow(const XWindowTree& tree, const std::string& part, const std::string& other)
{
    if (const Window w = tree.topLevel(part, other))
        return w;
    for (const unsigned long w : lmx::test::managedClients()) {
        const std::string n = tree.name(w);
        XWindowAttributes a{};
        if (n.find(part) != std::string::npos && n.find(other) != std::string::npos && tree.attributes(w, a) &&
            a.map_state == IsViewable)
            return w;
    }
    return 0;
}

int threadsNamed(pid_t pid, const std::string& name)
{
    int n = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = opendir(tasks.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::string comm = readAll(tasks + "/" + e->d_name + "/comm");
            while (!comm.empty() && comm.back() == '\n')
                comm.pop_back();
            n += comm == name;
        }
        closedir(d);
    }
    return n;
}

/// Colours in a capture (painted, not one cleared colour).
std::size_t distinctColours(const Capture& c)
{
    std::vector<std::uint32_t> p = c.pixels;
    std::sort(p.begin(), p.end());
    return static_cast<std::size_t>(std::unique(p.begin(), p.end()) - p.begin());
}

class NrvModuleArdourGui : public ::testing::TestWithParam<GuiCase> {};

} // namespace

namespace {

/// One run of a row; `serverLog` receives the JACK server's log however the
/// run ends.
void openTheEditorInArdour(const GuiCase& m, std::string& serverLog)
{
    if (!lmx_test::ardourVstScannerInstalled() || !std::filesystem::exists(kArdourLua) ||
        !std::filesystem::exists(kArdour))
        GTEST_SKIP() << "Debian's ardour package is not installed (scripts/packages/peers.txt)";
    if (std::string(LMX_SCAN_PRELOAD).find_first_not_of(' ') != std::string::npos)
        GTEST_SKIP() << "the module is built with sanitizers and Ardour hangs with their runtimes preloaded: "
                        "this test runs in the Release tree (configured with -DLMX_BUILD_TESTS=ON)";

    lmx::peers::XvfbFixture x;
    std::string error;
    ASSERT_TRUE(x.start(error, m.screenWidth, m.screenHeight)) << error;
    // The managed row's window manager, on the server before Ardour starts.
    std::optional<lmx::test::WindowManager> wm;
    if (m.managed) {
        wm.emplace();
        ASSERT_TRUE(wm->running()) << "openbox did not start on the private server";
    }
    // Ardour's clients may miss a cycle by far on a loaded machine: the
    // server keeps them instead of dropping them (which ends in a crash of
    // Ardour's session tool).
    lmx::peer::JackServerFixture jack({48000, 256, 2, 2, 20000});
    struct SKeepLog {
        std::string& into;
        const lmx::peer::JackServerFixture& of;
        ~SKeepLog() { into = readAll(of.logPath()); }
    } keepLog{serverLog, jack};
    ASSERT_TRUE(jack.start(20000)) << readAll(jack.logPath());
    jack.makeDefault();

    lmx::test::TempFolder tmp("ardour-gui");
    const std::string plugins = tmp.subdir("vst");
    const std::string module = copyModule(m, plugins);

    // effEditGetRect as any host asks it before opening; the host's index of
    // the parameter a touch row drags.
    ERect rect{};
    int touched = -1;
    {
        RecordingHost recorder;
        auto p = Plugin::load(module, recorder, error);
        ASSERT_TRUE(p) << error;
        ASSERT_TRUE(p->hasEditor());
        ASSERT_TRUE(p->editorRect(rect));
        for (int i = 0; m.touch.parameter != nullptr && i < p->numParams(); ++i)
            if (p->parameterName(i) == m.touch.parameter && touched < 0)
                touched = i;
    }
    ASSERT_TRUE(m.touch.parameter == nullptr || touched >= 0) << "no parameter " << m.touch.parameter;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    const std::string home = tmp.subdir("home");
    const std::string cache = home + "/.cache", config = home + "/.config";
    std::filesystem::create_directories(home + "/.local/share");
    // An index no newer than its module counts as stale (whole seconds).
    std::filesystem::last_write_time(module, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    const lmx_test::ArdourVstScan scan = lmx_test::scanWithArdour(module, cache, "");
    ASSERT_FALSE(scan.record.empty()) << scan.output;
    writeArdourConfig(config, plugins);

    const std::string env = "HOME='" + home + "' XDG_CACHE_HOME='" + cache + "' XDG_CONFIG_HOME='" + config +
                            "' XDG_DATA_HOME='" + home + "/.local/share'";
    const std::string sessionDir = tmp.file("session");
    const std::string lua = tmp.file("session.lua");
    std::ofstream(lua) << sessionScript(sessionDir, m.pluginName);
    // Ardour's session tool is a peer that can crash on a loaded machine: a
    // try counts when it printed the ids and left the session file; a second
    // and third try start from nothing.
    const std::string sessionFile = sessionDir + "/gui.ardour";
    std::string made, route, processor;
    double superclock = 0; // ticks per second of Ardour's audio time
    for (int attempt = 0; attempt < 3 && processor.empty(); ++attempt) {
        std::filesystem::remove_all(sessionDir);
        const std::string out =
            run("cd '" + tmp.path() + "' && " + env + " timeout 120 " + kArdourLua + " '" + lua + "' 2>&1");
        made += out;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string word;
            if (fields >> word && word == "ids")
                fields >> route >> processor;
            else if (word == "superclock")
                fields >> superclock;
        }
        if (!std::filesystem::exists(sessionFile))
            processor.clear();
    }
    ASSERT_FALSE(processor.empty()) << made;
    ASSERT_GT(superclock, 0.0) << made;
    if (!m.fromMixer) {
        ASSERT_TRUE(markEditorOpen(sessionFile, route, processor)) << readAll(sessionFile);
    }
    if (touched >= 0 && m.touch.state != nullptr) {
        ASSERT_TRUE(setAutomationState(sessionFile, processor, touched, "Touch")) << readAll(sessionFile);
    }

    const std::string log = tmp.file("ardour.log");
    // Ardour's log, then the server's: a server that dropped Ardour says why
    // only in its own log, which goes with the test's folder.
    const auto logs = [&] { return readAll(log) + "\n--- JACK server log ---\n" + readAll(jack.logPath()); };
    lmx::peer::Process ardour;
    ASSERT_TRUE(ardour.start({kArdour, "-n", "-a", sessionFile},
                             {{"HOME", home},
                              {"XDG_CACHE_HOME", cache},
                              {"XDG_CONFIG_HOME", config},
                              {"XDG_DATA_HOME", home + "/.local/share"}},
                             log));

    XWindowTree tree;
    ASSERT_TRUE(tree.ok());
    std::string hostError;
    auto shooter = EditorHostWindow::create(1, 1, "ardour gui test", hostError);
    ASSERT_TRUE(shooter) << hostError;

    // Ardour's plug-in window ("T: <name> (by <maker>) [VST]") and, inside
    // it, our root: made by a connection other than Ardour's window's and
    // its parent's, mapped at effEditGetRect's size.
    // From the Mixer: Alt+M over Ardour's main window, then a double-click
    // on the entry found by its fill in the screen's picture (Ardour's main
    // window may reach past the screen's edge, which a capture of the
    // window itself refuses); both again every 20 s while no plug-in window
    // shows (a busy Ardour may miss an event, or be still laying out the
    // Mixer).
    Window plugin = 0, child = 0;
    auto lastTry = std::chrono::steady_clock::now() - 1h;
    Capture mixer;
    const auto openFromMixer = [&] {
        const Window main = topLevelWindow(tree, " - Ardour", "");
        if (main == 0 || std::chrono::steady_clock::now() - lastTry < 20s)
            return;
        lastTry = std::chrono::steady_clock::now();
        shortcut(*shooter, tree, main, "m", "Alt_L");
        int x = 0, y = 0;
        if (!waitFor(
                [&] {
                    return shooter->capture(tree.root(), mixer) && findFill(mixer, kPrefaderEntryFill, 24, 24, 8, x, y);
                },
                10s))
            return;
        shooter->moveTo(tree.root(), x, y);
        std::this_thread::sleep_for(100ms);
        shooter->doubleClick(1);
    };
    const bool found = waitFor(
        [&] {
            if (!ardour.running())
                return true;
            if (m.fromMixer && (plugin = topLevelWindow(tree, std::string(m.pluginName) + " (by", "[VST]")) == 0)
                openFromMixer();
            plugin = topLevelWindow(tree, std::string(m.pluginName) + " (by", "[VST]");
            child = plugin ? tree.deepestOfSize(plugin, width, height) : 0;
            XWindowAttributes a{};
            return child && tree.attributes(child, a) && a.map_state == IsViewable;
        },
        300s);
    if (m.fromMixer && !mixer.pixels.empty()) {
        std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
        EditorHostWindow::writePng(mixer, std::string(LMX_SCREENSHOT_DIR) +
                                              (m.managed ? "/ardour-mixer-managed.png" : "/ardour-mixer.png"));
    }
    ASSERT_TRUE(found && ardour.running()) << logs();
    ASSERT_TRUE(!m.fromMixer || !mixer.pixels.empty()) << "no Mixer window";
    ASSERT_NE(child, 0u) << "no window of " << width << " x " << height << " in Ardour's plug-in window\n"
                         << logs();
    const Window parent = tree.parent(child);
    EXPECT_NE(tree.client(child), tree.client(plugin));
    EXPECT_NE(tree.client(child), tree.client(parent));
    XWindowAttributes a{};
    ASSERT_TRUE(tree.attributes(child, a));
    EXPECT_EQ(a.width, width);
    EXPECT_EQ(a.height, height);
    EXPECT_EQ(a.map_state, IsViewable);
    // Inside the plug-in window's area.
    XWindowAttributes top{};
    ASSERT_TRUE(tree.attributes(plugin, top));
    EXPECT_LE(a.width, top.width);
    EXPECT_LE(a.height, top.height);
    // What Ardour gives the editor: the window it made for it (our root's
    // parent), sized by its plug-in window's socket, inside which it sits
    // below the tool bar. The width is the editor's, on every screen. The
    // height is the rect's plus Ardour's fixed allowance for the tool bar
    // (its Linux VST window asks for the rect's height + 40, and the tool
    // bar takes what it needs of that), so it holds what the allowance
    // leaves over and no more.
    if (!m.byHand && m.skins == nullptr) {
        constexpr int kArdourToolBarAllowance = 40;
        const Window given = tree.parent(child);
        XWindowAttributes g{}, socket{};
        ASSERT_TRUE(tree.attributes(given, g));
        ASSERT_TRUE(tree.attributes(tree.parent(given), socket));
        EXPECT_EQ(g.width, a.width) << "Ardour gives " << g.width << " x " << g.height << " to an editor of " << a.width
                                    << " x " << a.height;
        EXPECT_EQ(socket.width, a.width);
        EXPECT_EQ(g.height, a.height + kArdourToolBarAllowance - socket.y)
            << "Ardour gives " << g.width << " x " << g.height << " below a tool bar of " << socket.y;
    }
    EXPECT_EQ(threadsNamed(ardour.pid(), m.uiThread), 1);

    // Under openbox the plug-in window is moved as a user drags it: our
    // editor's screen place then differs from its place in the window.
    if (m.managed) {
        if (Display* d = XOpenDisplay(nullptr)) {
            XMoveWindow(d, plugin, kManagedX, kManagedY);
            XSync(d, False);
            XCloseDisplay(d);
        }
        int ex = 0, ey = 0;
        EXPECT_TRUE(waitFor([&] { return tree.position(child, ex, ey) && ex >= kManagedX && ey >= kManagedY; }, 20s))
            << "the editor stayed at " << ex << ", " << ey;
        // Every event of the move handled before the first click: the
        // window manager holds a click on a window it is still placing.
        EXPECT_TRUE(lmx::test::windowManagerCaughtUp()) << "openbox did not answer";
        std::this_thread::sleep_for(500ms);
    }

    // Painted from its own timers inside Ardour: more than a cleared window.
    Capture editor;
    EXPECT_TRUE(
        waitFor([&] { return shooter->capture(child, editor) && distinctColours(editor) >= m.paintedColours; }, 60s))
        << distinctColours(editor) << " colours\n"
        << logs();
    // The allowance left over below the editor continues its bottom edge:
    // every pixel of that margin has the commonest colour of the editor's
    // last row, no strip of Ardour's bare window shows (every module, every
    // skin; wrenfold by hand again on the light skin and at 150 %).
    const auto edgeContinues = [&](Window editor, int width, int height) {
        const Window given = tree.parent(editor);
        XWindowAttributes g{};
        if (!tree.attributes(given, g))
            return ::testing::AssertionFailure() << "no window around the editor";
        std::string margin;
        Capture area;
        const bool continued = waitFor(
            [&] {
                if (!shooter->capture(given, area) || area.height < height || area.width < width)
                    return false;
                std::map<std::uint32_t, int> counts;
                for (int x = 0; x < width; ++x)
                    ++counts[area.at(x, height - 1) & 0xFFFFFFu];
                const std::uint32_t edge = std::max_element(counts.begin(), counts.end(), [](auto& l, auto& r) {
                                               return l.second < r.second;
                                           })->first;
                int off = 0;
                for (int y = height; y < area.height; ++y)
                    for (int x = 0; x < area.width; ++x)
                        off += (area.at(x, y) & 0xFFFFFFu) != edge;
                char line[160];
                std::snprintf(line, sizeof line, "%d of %d margin pixels differ from the edge colour %06x", off,
                              (area.height - height) * area.width, edge);
                margin = line;
                return off == 0;
            },
            20s);
        if (!area.pixels.empty())
            EditorHostWindow::writePng(area, std::string(LMX_SCREENSHOT_DIR) + "/ardour-" + m.label + "-margin-" +
                                                 std::to_string(width) + "x" + std::to_string(height) + ".png");
        if (continued)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << margin << " (Ardour gives " << g.width << " x " << g.height << ")";
    };
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(edgeContinues(child, a.width, a.height));
    Capture window;
    ASSERT_TRUE(shooter->capture(plugin, window));
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(window, std::string(LMX_SCREENSHOT_DIR) + "/" + m.screenshot));

    // wrenfold by hand inside Ardour's plug-in window, each step read back
    // from the values Ardour keeps for the parameters in the session saved
    // with Ctrl+S: Gain dragged up, 15 typed into Delay's read-out, then
    // the first factory preset from the presets menu; the light skin chosen
    // from the main menu and 150 typed into its zoom read-out, after which
    // Ardour's window holds the editor at each size; and once Ardour has
    // quit, the saved session opened again shows the light skin at 150 %.
    // With Gain's automation in Touch only the drag: Ardour lives on, and
    // the saved session keeps the risen value (with the touch's automation
    // points when Ardour wrote any).
    if (m.byHand || touched >= 0) {
        Display* peer = XOpenDisplay(nullptr);
        ASSERT_NE(peer, nullptr);
        struct SClose {
            Display* d;
            ~SClose() { XCloseDisplay(d); }
        } closePeer{peer};
        const auto ours = [&](Window w) { return tree.client(w) == tree.client(child); };
        const auto nothing = [] {};
        const Window main = topLevelWindow(tree, " - Ardour", "");
        ASSERT_NE(main, 0u) << logs();
        const auto value = [&](const std::string& xml, int parameter) {
            const std::string v = controllableValue(xml, processor, parameter);
            return v.empty() ? -1.0 : std::stod(v);
        };
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-3; };
        // Saved again every 15 s in case a busy Ardour missed the key (more
        // often where the saves themselves tell the transport's state).
        std::string xml;
        const auto savedWith = [&](const std::function<bool()>& holds, std::chrono::seconds every = 15s) {
            auto lastSave = std::chrono::steady_clock::now() - 1h;
            return waitFor(
                [&] {
                    if (std::chrono::steady_clock::now() - lastSave > every) {
                        shortcut(*shooter, tree, main, "s");
                        lastSave = std::chrono::steady_clock::now();
                    }
                    xml = readAll(sessionFile);
                    return holds();
                },
                90s);
        };
        // Gain by hand, or the touch row's knob.
        const int knob = touched >= 0 ? touched : kWrenfoldGain;
        const int dragX = touched >= 0 ? m.touch.x : kWrenfoldGainX, dragY = touched >= 0 ? m.touch.y : kWrenfoldGainY;
        const double gain = value(readAll(sessionFile), knob);
        ASSERT_GE(gain, 0.0) << readAll(sessionFile);
        // Step by step, as a hand would: the press, each move (up, or down
        // with a negative step), the release; when each happened.
        using Clock = std::chrono::steady_clock;
        struct SGesture {
            Clock::time_point pressed, released;
        };
        const auto drag = [&](int step) {
            SGesture g;
            shooter->moveTo(child, dragX, dragY);
            std::this_thread::sleep_for(200ms);
            g.pressed = Clock::now();
            shooter->press(1);
            for (int dy = step; std::abs(dy) <= 60; dy += step) {
                std::this_thread::sleep_for(30ms);
                shooter->moveTo(child, dragX, dragY - dy);
            }
            std::this_thread::sleep_for(100ms);
            shooter->release(1);
            g.released = Clock::now();
            return g;
        };
        ASSERT_TRUE(shooter->hasXTest());
        // The rolling touch row starts the transport with the space bar; it
        // rolls once a save shows the playhead moved.
        const STimeBase base{superclock, sessionTempo(readAll(sessionFile))};
        const auto playhead = [&] { return savedPlayhead(readAll(sessionDir + "/instant.xml"), base); };
        double rolledTo = 0;
        if (m.touch.rolling) {
            shortcut(*shooter, tree, main, "space", nullptr);
            ASSERT_TRUE(savedWith([&] { return (rolledTo = playhead()) > 0; }, 2s))
                << "the transport did not roll: playhead " << rolledTo << "\n"
                << readAll(sessionFile);
        }
        // The space bar stops the transport; stopped once two saves a while
        // apart show the same playhead (Ardour ends its automation pass at
        // the stop). Where it stopped.
        const auto stopRolling = [&] {
            shortcut(*shooter, tree, main, "space", nullptr);
            double stopAt = std::nan("");
            std::filesystem::file_time_type lastSaved{};
            EXPECT_TRUE(savedWith(
                [&] {
                    std::error_code ec;
                    const auto saved = std::filesystem::last_write_time(sessionDir + "/instant.xml", ec);
                    if (ec || saved == lastSaved)
                        return false;
                    lastSaved = saved;
                    const double p = playhead();
                    const bool same = p > 0 && p == stopAt;
                    stopAt = p;
                    return same;
                },
                2s))
                << "the transport did not stop: playhead " << stopAt;
            return stopAt;
        };
        // The typed touch row: each value's box opened by a double click on
        // the read-out, the digits and Return typed into it, a pause after
        // it; then the transport stops, and the saved automation holds each
        // value typed (normalised, as the host's parameter).
        if (m.touch.typed > 0) {
            const auto boxes = [&] {
                std::vector<Window> found;
                for (Window w : tree.children(tree.root())) {
                    XWindowAttributes p{};
                    if (ours(w) && tree.attributes(w, p) && p.override_redirect && p.map_state == IsViewable)
                        found.push_back(w);
                }
                return found;
            };
            std::vector<int> typedMs;
            for (int i = 0; i < m.touch.typed; ++i) {
                // 1, 4, ... 28 of Delay's 30 ms: none its default of 20.
                const int ms = 1 + 3 * i;
                std::vector<Window> shown;
                ASSERT_TRUE(waitFor([&] { return boxes().empty(); }, 10s)) << "a box stayed open";
                ASSERT_TRUE(shooter->moveTo(child, dragX, dragY));
                std::this_thread::sleep_for(200ms);
                shooter->doubleClick(1);
                ASSERT_TRUE(waitFor(
                    [&] {
                        shown = boxes();
                        return shown.size() == 1;
                    },
                    30s))
                    << "no value box for the value " << i + 1 << "\n"
                    << logs();
                XSetInputFocus(peer, shown.front(), RevertToParent, CurrentTime);
                XSync(peer, False);
                std::this_thread::sleep_for(200ms);
                for (const char digit : std::to_string(ms))
                    ASSERT_TRUE(shooter->key(std::string(1, digit)));
                ASSERT_TRUE(shooter->key("Return"));
                typedMs.push_back(ms);
                std::this_thread::sleep_for(1s);
            }
            EXPECT_TRUE(waitFor([&] { return boxes().empty(); }, 10s)) << "the value box stayed open";
            const double stopAt = stopRolling();
            ASSERT_TRUE(ardour.running()) << logs();
            const auto events = automationEvents(xml, processor, knob, base);
            std::ostringstream seen, missing;
            for (const auto& [time, v] : events)
                seen << " " << time << " s: " << v * kWrenfoldDelayMs << " ms;";
            int recorded = 0;
            for (const int ms : typedMs) {
                const bool found = std::any_of(events.begin(), events.end(), [&](const auto& e) {
                    return std::abs(e.second - ms / kWrenfoldDelayMs) < 1e-3;
                });
                recorded += found;
                if (!found)
                    missing << " " << ms;
            }
            std::printf("Touch: %d of %zu typed values recorded (stopped at %.2f s), %zu events:%s\n", recorded,
                        typedMs.size(), stopAt, events.size(), seen.str().c_str());
            EXPECT_EQ(recorded, static_cast<int>(typedMs.size()))
                << "typed values not in the automation (ms):" << missing.str() << "\nevents:" << seen.str();
        }
        const bool drags = m.touch.typed == 0;
        const SGesture first = drags ? drag(5) : SGesture{};
        // The knob turned on screen.
        Capture dragged;
        if (drags) {
            EXPECT_TRUE(
                waitFor([&] { return shooter->capture(plugin, dragged) && dragged.pixels != window.pixels; }, 30s));
            EditorHostWindow::writePng(dragged, std::string(LMX_SCREENSHOT_DIR) + "/" +
                                                    (touched >= 0 ? std::string("ardour-") + m.label + "-dragged.png"
                                                                  : std::string("ardour-wrenfold-dragged.png")));
        }
        if (m.touch.rolling && drags) {
            // Back down after a pause, then the transport rolls on and stops.
            std::this_thread::sleep_for(kRollPause);
            const SGesture second = drag(-5);
            std::this_thread::sleep_for(kRollOn);
            const Clock::time_point stopped = Clock::now();
            const double stopAt = stopRolling();
            ASSERT_TRUE(ardour.running()) << logs();
            std::vector<double> times = automationTimes(xml, processor, knob, base);
            ASSERT_TRUE(std::none_of(times.begin(), times.end(), [](double t) { return std::isnan(t); }))
                << readAll(sessionFile);
            std::sort(times.begin(), times.end());
            const auto secs = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
            // Touch wrote at each begin until its end: two runs of events
            // with the pause between them, none in the last half of the roll
            // on (a missing end writes until the stop, a missing begin
            // writes nothing).
            std::vector<std::pair<double, double>> runs;
            for (double t : times) {
                if (runs.empty() || t - runs.back().second > secs(kRollPause) / 2)
                    runs.emplace_back(t, t);
                runs.back().second = t;
            }
            std::ostringstream seen;
            for (const auto& [from, to] : runs)
                seen << " " << from << "-" << to << " s";
            std::printf("Touch: %zu events, runs%s; gestures %.2f s and %.2f s long, %.2f s apart; stopped at %.2f s, "
                        "%.2f s after the second\n",
                        times.size(), seen.str().c_str(), secs(first.released - first.pressed),
                        secs(second.released - second.pressed), secs(second.pressed - first.released), stopAt,
                        secs(stopped - second.released));
            ASSERT_FALSE(times.empty()) << "no automation written: no begin reached Ardour\n" << readAll(sessionFile);
            EXPECT_LE(times.back(), stopAt - secs(stopped - second.released) / 2)
                << seen.str() << ", stopped at " << stopAt << " s: an end did not reach Ardour";
            ASSERT_EQ(runs.size(), 2u) << "runs of events:" << seen.str() << "\n" << readAll(sessionFile);
            EXPECT_GE(runs[0].first, rolledTo) << seen.str();
            EXPECT_LE(runs[0].second - runs[0].first, secs(first.released - first.pressed + kRollPause / 2))
                << seen.str();
            EXPECT_LE(runs[1].second - runs[1].first, secs(second.released - second.pressed + kRollPause / 2))
                << seen.str();
        } else if (touched >= 0 && drags) {
            EXPECT_TRUE(savedWith([&] { return !ardour.running() || value(xml, knob) > gain; }) && ardour.running())
                << m.touch.parameter << " " << gain << " -> " << value(xml, knob) << ", "
                << automationTimes(xml, processor, knob).size() << " automation events\n"
                << logs();
            ASSERT_TRUE(ardour.running()) << logs();
        }
        // Under openbox, on from the drag: the main menu at the pointer; a
        // double click on Delay's read-out shows the value box at the
        // pointer holding the focus, and "12" + Enter reaches Ardour as
        // 12 of Delay's 30 ms; then, with the focus on Ardour's plug-in
        // window, the wheel steps Delay's knob up without another click.
        if (m.managed) {
            // Our override-redirect windows on the screen (menus, the value
            // box), not Ardour's tooltips.
            const auto popups = [&] {
                std::vector<Window> found;
                for (Window w : tree.children(tree.root())) {
                    XWindowAttributes p{};
                    if (ours(w) && tree.attributes(w, p) && p.override_redirect && p.map_state == IsViewable)
                        found.push_back(w);
                }
                return found;
            };
            const auto pointerAt = [&](int& x, int& y) {
                Window root = 0, below = 0;
                int wx = 0, wy = 0;
                unsigned mask = 0;
                return XQueryPointer(peer, DefaultRootWindow(peer), &root, &below, &x, &y, &wx, &wy, &mask) != 0;
            };
            const auto focus = [&] {
                Window f = 0;
                int revert = 0;
                XGetInputFocus(peer, &f, &revert);
                return f;
            };
            // The screen around Ardour's plug-in window and the popup.
            const auto shoot = [&](Window popup, const std::string& name) {
                Capture screen;
                if (!shooter->capture(tree.root(), screen))
                    return;
                int wx = 0, wy = 0, px = 0, py = 0;
                XWindowAttributes w{}, p{};
                tree.position(plugin, wx, wy);
                tree.attributes(plugin, w);
                tree.position(popup, px, py);
                tree.attributes(popup, p);
                const int left = std::max(0, std::min(wx, px) - 30), top = std::max(0, std::min(wy, py) - 30);
                const int right = std::min(screen.width, std::max(wx + w.width, px + p.width) + 10);
                const int bottom = std::min(screen.height, std::max(wy + w.height, py + p.height) + 10);
                Capture shot;
                shot.width = right - left;
                shot.height = bottom - top;
                for (int y = top; y < bottom; ++y)
                    for (int x = left; x < right; ++x)
                        shot.pixels.push_back(screen.at(x, y));
                EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/" + name));
            };
            const auto near2 = [](int a, int b) { return std::abs(a - b) <= 2; };
            std::vector<Window> shown;
            // Saved again every 5 s while a value has not reached the file
            // (a save may come before Ardour has taken the value).

            // The main menu.
            ASSERT_TRUE(waitFor([&] { return popups().empty(); }, 10s));
            ASSERT_TRUE(shooter->moveTo(child, kWrenfoldMenuX, kWrenfoldPresetsY));
            std::this_thread::sleep_for(300ms);
            int px = 0, py = 0, x = 0, y = 0;
            ASSERT_TRUE(pointerAt(px, py));
            shooter->click(1);
            ASSERT_TRUE(waitFor(
                [&] {
                    shown = popups();
                    return !shown.empty();
                },
                10s))
                << "the main menu did not open\n"
                << logs();
            ASSERT_TRUE(tree.position(shown.front(), x, y));
            EXPECT_TRUE(near2(x, px) && near2(y, py))
                << "the menu at " << x << ", " << y << " for the pointer at " << px << ", " << py;
            std::this_thread::sleep_for(300ms);
            shoot(shown.front(), "ardour-wrenfold-managed-menu.png");
            for (int i = 0; i < 4 && !popups().empty(); ++i) {
                shooter->key("Escape");
                waitFor([&] { return popups().empty(); }, 2s);
            }
            ASSERT_TRUE(popups().empty()) << "Escape left the menu open";

            // The value box: one double click (its clicks stamped together)
            // once no client holds the pointer grabbed (the menu's grab
            // gone, no window manager's press in progress).
            ASSERT_TRUE(shooter->moveTo(child, kWrenfoldDelayX, kWrenfoldDelayY));
            const bool pointerFree = waitFor(
                [&] {
                    if (XGrabPointer(peer, DefaultRootWindow(peer), False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime) != GrabSuccess)
                        return false;
                    XUngrabPointer(peer, CurrentTime);
                    XSync(peer, False);
                    return true;
                },
                10s);
            ASSERT_TRUE(pointerFree) << "the pointer stays grabbed\n" << logs();
            ASSERT_TRUE(pointerAt(px, py));
            const auto opened = [&] {
                shown = popups();
                return shown.size() == 1;
            };
            shooter->doubleClick(1);
            ASSERT_TRUE(waitFor(opened, 30s)) << "no value box shown\n" << logs();
            const Window box = shown.front();
            ASSERT_TRUE(tree.position(box, x, y));
            EXPECT_TRUE(near2(x, px) && near2(y, py))
                << "the value box at " << x << ", " << y << " for the pointer at " << px << ", " << py;
            EXPECT_TRUE(waitFor([&] { return focus() == box; }, 5s))
                << "the focus is on " << focus() << ", not the value box " << box;
            std::this_thread::sleep_for(300ms);
            shoot(box, "ardour-wrenfold-managed-value-box.png");
            for (const char* key : {"1", "2", "Return"})
                ASSERT_TRUE(shooter->key(key));
            EXPECT_TRUE(waitFor([&] { return popups().empty(); }, 10s)) << "the value box stayed open";
            EXPECT_TRUE(savedWith([&] { return near(value(xml, kWrenfoldDelay), 12 / kWrenfoldDelayMs); }, 5s))
                << "Delay " << value(xml, kWrenfoldDelay) * kWrenfoldDelayMs << " ms, not 12";

            // The wheel, the focus on Ardour's plug-in window as the window
            // manager leaves it.
            const double typed = value(xml, kWrenfoldDelay);
            XSetInputFocus(peer, plugin, RevertToParent, CurrentTime);
            XSync(peer, False);
            ASSERT_TRUE(shooter->moveTo(child, kWrenfoldDelayX, kWrenfoldDelayKnobY));
            std::this_thread::sleep_for(300ms);
            EXPECT_FALSE(shooter->focusWithin(child)) << "the focus is in the editor: the wheel proves nothing";
            Capture before;
            ASSERT_TRUE(shooter->capture(plugin, before));
            shooter->wheel(3);
            Capture wheeled;
            EXPECT_TRUE(
                waitFor([&] { return shooter->capture(plugin, wheeled) && wheeled.pixels != before.pixels; }, 30s))
                << "the knob did not turn on screen";
            std::this_thread::sleep_for(500ms); // every notch painted
            if (shooter->capture(plugin, wheeled))
                EditorHostWindow::writePng(wheeled,
                                           std::string(LMX_SCREENSHOT_DIR) + "/ardour-wrenfold-managed-wheel.png");
            EXPECT_TRUE(savedWith([&] { return value(xml, kWrenfoldDelay) > typed + 1e-3; }, 5s))
                << "Delay stayed at " << value(xml, kWrenfoldDelay) * kWrenfoldDelayMs << " ms after the wheel";
            ASSERT_TRUE(ardour.running()) << logs();
        }
        // wrenfold by hand goes on from the drag.
        if (m.byHand) {
            // "15" + Enter in Delay's fine-edit dialog: 15 of its 30 ms.
            ASSERT_TRUE(lmx::test::typeIntoReadout(peer, *shooter, child, kWrenfoldDelayX, kWrenfoldDelayY,
                                                   {"1", "5", "Return"}, nothing, ours))
                << "no fine-edit dialog";
            EXPECT_TRUE(savedWith([&] {
                return value(xml, kWrenfoldGain) > gain && near(value(xml, kWrenfoldDelay), 0.5);
            })) << "Gain "
                << gain << " -> " << value(xml, kWrenfoldGain) << ", Delay " << value(xml, kWrenfoldDelay);
            // "Factory Presets" > "Classic Chorus": 18 ms of delay, 60 % wet.
            ASSERT_TRUE(lmx::test::chooseFromMenu(peer, *shooter, child, kWrenfoldPresetsX, kWrenfoldPresetsY,
                                                  {kFirstMenuItem, kFirstMenuItem}, nothing, ours))
                << "the presets menu did not open or close";
            EXPECT_TRUE(savedWith([&] {
                return near(value(xml, kWrenfoldDelay), 0.6) && near(value(xml, kWrenfoldWet), 0.6);
            })) << "Delay "
                << value(xml, kWrenfoldDelay) << ", Wet " << value(xml, kWrenfoldWet);
            // "Preset Skin" > "Light Compact" from the main menu, then 150 typed
            // into the light skin's zoom read-out: Ardour's window takes the
            // editor at each new size.
            ASSERT_TRUE(lmx::test::chooseFromMenu(peer, *shooter, child, kWrenfoldMenuX, kWrenfoldPresetsY,
                                                  {kSkinMenuItem, kFirstMenuItem}, nothing, ours))
                << "the main menu did not open or close";
            const auto holdsEditor = [&](int width, int height) {
                return waitFor(
                    [&] {
                        const Window w = tree.deepestOfSize(plugin, width, height);
                        XWindowAttributes z{};
                        return w && tree.attributes(w, z) && z.map_state == IsViewable;
                    },
                    60s);
            };
            ASSERT_TRUE(holdsEditor(kLightWidth, kLightHeight)) << logs();
            const Window light = tree.deepestOfSize(plugin, kLightWidth, kLightHeight);
            std::this_thread::sleep_for(300ms);
            EXPECT_TRUE(edgeContinues(light, kLightWidth, kLightHeight)) << "the light skin";
            ASSERT_TRUE(lmx::test::typeIntoReadout(peer, *shooter, light, kLightZoomX, kLightZoomY,
                                                   {"1", "5", "0", "Return"}, nothing, ours))
                << "no fine-edit dialog";
            EXPECT_TRUE(holdsEditor(kLightZoomedWidth, kLightZoomedHeight)) << logs();
            EXPECT_TRUE(edgeContinues(tree.deepestOfSize(plugin, kLightZoomedWidth, kLightZoomedHeight),
                                      kLightZoomedWidth, kLightZoomedHeight))
                << "the light skin at 150 %";
            Capture grown;
            if (waitFor([&] { return shooter->capture(plugin, grown) && grown.width >= kLightZoomedWidth; }, 30s))
                EditorHostWindow::writePng(grown, std::string(LMX_SCREENSHOT_DIR) + "/ardour-wrenfold-light-150.png");
            // Saved once more: the plug-in's state in the session changes.
            const std::string withPreset = readAll(sessionFile);
            EXPECT_TRUE(savedWith([&] { return xml != withPreset; })) << "the session was not saved again";
        }
    }

    // Closed as a window manager closes a window: Ardour hides it.
    XEvent close{};
    {
        Display* d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        close.xclient.type = ClientMessage;
        close.xclient.window = plugin;
        close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, plugin, False, NoEventMask, &close);
        XSync(d, False);
        XCloseDisplay(d);
    }
    EXPECT_TRUE(waitFor(
        [&] {
            XWindowAttributes t{};
            return !tree.attributes(plugin, t) || t.map_state != IsViewable;
        },
        60s))
        << logs();
    // Ardour keeps a VST editor open behind its hidden window (effEditClose
    // comes when the window goes, at the latest on quitting): our root is
    // no longer viewable, or gone with an editor the host closed.
    XWindowAttributes hidden{};
    EXPECT_TRUE(!tree.attributes(child, hidden) || hidden.map_state != IsViewable);

    // Quit with Ctrl+Q over Ardour's main window; Ardour ends by itself, the
    // editor closed on the way out, with no crash in its log.
    const Window main = topLevelWindow(tree, " - Ardour", "");
    ASSERT_NE(main, 0u) << logs();
    ASSERT_TRUE(shooter->hasXTest());
    shortcut(*shooter, tree, main, "q");
    const bool quit = waitFor([&] { return !ardour.running(); }, 180s);
    EXPECT_TRUE(quit) << logs();
    Capture screen;
    if (!quit && shooter->capture(tree.root(), screen))
        EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/ardour-" + m.label + "-not-quit.png");
    if (quit) {
        const int status = ardour.exitStatus();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n" << logs();
    }
    if (m.byHand && quit) {
        const std::string again = tmp.file("ardour-again.log");
        lmx::peer::Process reopened;
        ASSERT_TRUE(reopened.start({kArdour, "-n", "-a", sessionFile},
                                   {{"HOME", home},
                                    {"XDG_CACHE_HOME", cache},
                                    {"XDG_CONFIG_HOME", config},
                                    {"XDG_DATA_HOME", home + "/.local/share"}},
                                   again));
        Window window2 = 0, editor2 = 0;
        EXPECT_TRUE(waitFor(
                        [&] {
                            if (!reopened.running())
                                return true;
                            window2 = topLevelWindow(tree, std::string(m.pluginName) + " (by", "[VST]");
                            editor2 = window2 ? tree.deepestOfSize(window2, kLightZoomedWidth, kLightZoomedHeight) : 0;
                            XWindowAttributes z{};
                            return editor2 && tree.attributes(editor2, z) && z.map_state == IsViewable;
                        },
                        300s) &&
                    reopened.running())
            << readAll(again);
        Capture back;
        if (window2 && waitFor([&] { return shooter->capture(window2, back) && distinctColours(back) >= 16; }, 60s))
            EditorHostWindow::writePng(back, std::string(LMX_SCREENSHOT_DIR) + "/ardour-wrenfold-reloaded.png");
        const Window main2 = topLevelWindow(tree, " - Ardour", "");
        ASSERT_NE(main2, 0u) << readAll(again);
        shortcut(*shooter, tree, main2, "q");
        EXPECT_TRUE(waitFor([&] { return !reopened.running(); }, 180s)) << readAll(again);
    }
    const std::string text = readAll(log);
    // A module beside its data folder shows that folder's skin: it never
    // falls back to writing out its embedded copy.
    if (m.skins != nullptr) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(home, ec); !ec && it != std::filesystem::end(it);
             it.increment(ec))
            EXPECT_NE(it->path().filename(), "Embedded Skins") << it->path();
    }
    for (const char* crash : {"Segmentation", "SIGSEGV", "SIGABRT", "Aborted", "crash", "backtrace", "terminate called",
                              "X Window System error"})
        EXPECT_EQ(text.find(crash), std::string::npos) << crash << " in Ardour's log:\n" << text;
}

/// jackd 1.9.21 and Ardour 7.3 sometimes lose the framing of a client's
/// request channel (Ardour setting a port's pretty-name property): the
/// server logs a size mismatch and requests it does not know, then closes
/// the client, and Ardour halts with "JACK server has been closed". Nothing
/// of ours is on that channel; a run that ends so is the peers' fault.
bool serverDroppedAClientOnACorruptRequest(const std::string& serverLog)
{
    return serverLog.find("CheckSize error") != std::string::npos ||
           serverLog.find("Unknown request") != std::string::npos;
}

} // namespace

// A run the peers broke (above) runs again, up to three runs in all: on a
// loaded machine the fault can come back in the next run too. Those runs'
// failures are printed, not counted; the last run's count as they stand.
TEST_P(NrvModuleArdourGui, TheEditorOpensInsideArdoursPluginWindowAtItsSize)
{
    constexpr int kRuns = 3;
    const GuiCase& m = GetParam();
    for (int run = 1;; ++run) {
        std::string serverLog;
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter capture(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            openTheEditorInArdour(m, serverLog);
        }
        bool failed = false;
        for (int i = 0; i < results.size(); ++i)
            failed = failed || results.GetTestPartResult(i).failed();
        if (failed && run < kRuns && serverDroppedAClientOnACorruptRequest(serverLog)) {
            std::printf("The JACK server dropped a client on a corrupt request in run %d; its failures, not counted:\n",
                        run);
            for (int i = 0; i < results.size(); ++i)
                std::printf("%s\n", results.GetTestPartResult(i).message());
            std::printf("--- JACK server log ---\n%s\n--- running the row again ---\n", serverLog.c_str());
            continue;
        }
        for (int i = 0; i < results.size(); ++i) {
            const ::testing::TestPartResult& r = results.GetTestPartResult(i);
            const char* file = r.file_name() != nullptr ? r.file_name() : __FILE__;
            if (r.skipped())
                GTEST_SKIP() << r.message();
            else if (r.failed())
                ADD_FAILURE_AT(file, r.line_number() > 0 ? r.line_number() : __LINE__) << r.message();
        }
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, NrvModuleArdourGui, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GuiCase>& i) { return std::string(i.param.label); });
