/*
 * Collects ALSA PCM definitions as text and makes this process's libasound load them. Each add
 * call appends one complete definition to a shared list and returns the writer, so calls can be
 * chained. text() joins the list in call order, and install() writes that out; a PCM added later
 * needs another install().
 */
#include "AsoundrcWriter.h"

#include <cstdlib>
#include <fstream>

namespace lmx::peer {
namespace {

// Backslashes go before quotes and backslashes so the value stays one string in the configuration:
// a"b becomes "a\"b".
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string hint(const std::string& description) {
    return " hint { show on description " + quoted(description) + " }";
}

}  // namespace

AsoundrcWriter& AsoundrcWriter::addFile(const std::string& name, const std::string& outFile,
                                        const std::string& description) {
    // The name goes in unquoted, unlike the path. The null slave means no sound hardware is
    // needed.
    mEntries.push_back("pcm." + name + " { type file slave.pcm null file " + quoted(outFile) +
                       " format \"raw\"" + hint(description) + " }");
    return *this;
}

AsoundrcWriter& AsoundrcWriter::addInfile(const std::string& name, const std::string& inFile,
                                          const std::string& description) {
    mEntries.push_back("pcm." + name + " { type file slave.pcm null file \"/dev/null\" infile " +
                       quoted(inFile) + " format \"raw\"" + hint(description) + " }");
    return *this;
}

AsoundrcWriter& AsoundrcWriter::addPipe(const std::string& name, const std::string& command,
                                        const std::string& description) {
    // The leading "| " makes the plug-in run the rest as a command instead of opening a file.
    mEntries.push_back("pcm." + name + " { type file slave.pcm null file " + quoted("| " + command) +
                       " format \"raw\"" + hint(description) + " }");
    return *this;
}

AsoundrcWriter& AsoundrcWriter::addJack(const std::string& name, const std::vector<std::string>& ports,
                                        const std::string& description) {
    std::string list;
    // Pairs each channel index with its port: {"a:1", "b:2"} gives 0 "a:1" 1 "b:2".
    for (std::size_t i = 0; i < ports.size(); ++i) list += " " + std::to_string(i) + " " + quoted(ports[i]);
    mEntries.push_back("pcm." + name + " { type jack playback_ports {" + list + " }" + hint(description) +
                       " }");
    return *this;
}

AsoundrcWriter& AsoundrcWriter::addPulse(const std::string& name, const std::string& device,
                                         const std::string& description) {
    mEntries.push_back("pcm." + name + " { type pulse device " + quoted(device) + hint(description) +
                       " }");
    return *this;
}

std::string AsoundrcWriter::text() const {
    std::string out;
    for (const auto& e : mEntries) out += e + "\n";
    return out;
}

// The inner block closes the file before the variable names it; if opening fails, the environment
// stays untouched.
bool AsoundrcWriter::install(const std::string& path) const {
    {
        std::ofstream f(path);
        f << text();
        if (!f) return false;
    }
    // libasound re-reads its configuration when this path list changes.
    const std::string configPath = "/usr/share/alsa/alsa.conf:" + path;
    return ::setenv("ALSA_CONFIG_PATH", configPath.c_str(), 1) == 0;
}

}  // namespace lmx::peer
