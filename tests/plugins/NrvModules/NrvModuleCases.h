#pragma once
// The plug-in modules (the nrv ones and wrenfold) as rows of one table: where each is built and what
// any host should see of it. Tests that hold for every module run over these.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace nrvmodules {

struct ModuleCase {
    const char* label;        ///< test-name suffix
    std::string path;         ///< the built .so
    const char* name;         ///< effect name
    const char* vendor;
    std::uint32_t uniqueId;
    int channels;             ///< inputs = outputs
    const char* category;     ///< as ardour-vst-scanner names the VST2 category
    int params;
    int unitParam;            ///< a parameter with a unit, its name and unit
    const char* unitParamName;
    const char* unit;
    int programs;
    int program;              ///< a factory program, its name and one value it sets
    const char* programName;
    int programParam;
    float programParamValue;
    int midiInputs;           ///< MIDI ports as the scanner counts them
    int midiOutputs;
    std::set<std::string> exports; ///< the dynamic symbols besides registration flags
    int minRegistrationFlags;      ///< Wicker's load-time registration flags, at least
};

inline const std::vector<ModuleCase>& moduleCases()
{
    static const std::vector<ModuleCase> cases = {
        // "Ultra Bass Boost" puts the first band's gain at its top.
        {"sorrelgeq", SORRELGEQ_MODULE, "Sorrel GEQ", "Norvane", 0x31363861u, 8, "Effect", 35, 17, "1OGain", "dB", 7, 6,
         "Ultra Bass Boost", 1, 1.0f, 1, 0, {"VSTPluginMain"}, 0},
        // "Grand Hall": time 6 s of 0.2..10 s on the square-root time converter.
        {"Dunmerrow", DUNMERROW_MODULE, "Dunmerrow", "Norvane", 0x32357733u, 2, "RoomFx", 13, 4, "Width", "%", 19, 5,
         "Grand Hall", 3, float(std::sqrt((6.0 - 0.2) / 9.8)), 1, 0, {"VSTPluginMain"}, 0},
        // The Wicker module beside them: one program, its "Gain" at 0 dB of -20..20.
        {"wrenfold", WRENFOLD_MODULE, "FN Viriro 4 (Stereo)", "Fennick Audio", 0x72303439u, 2, "Effect", 9, 1, "Gain",
         "dB", 1, 0, "User Program", 1, 0.5f, 1, 1, {"DllRegisterServer", "DllUnregisterServer", "VSTPluginMain", "main"}, 74},
    };
    return cases;
}

/// Whether the module reports an editor (effFlagsHasEditor): the nrv modules
/// always; wrenfold when its factory default skin is installed beside it.
inline bool reportsEditor(const ModuleCase& c)
{
    if (std::string(c.label) != "wrenfold")
        return true;
    std::error_code ignored;
    return std::filesystem::is_regular_file(
        std::filesystem::path(c.path).parent_path() / "wrenfold data" / "Skins" / "default.xml", ignored);
}

inline std::ostream& operator<<(std::ostream& out, const ModuleCase& c)
{
    return out << c.label;
}

} // namespace nrvmodules
