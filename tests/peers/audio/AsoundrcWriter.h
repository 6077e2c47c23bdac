#pragma once
// Writes an ALSA configuration of test PCMs and points this process's libasound
// at it (ALSA_CONFIG_PATH = the system alsa.conf, then this file). Each PCM
// carries a hint, so device lists built from PCM hints show it.
#include <string>
#include <vector>

namespace lmx::peer {

class AsoundrcWriter {
public:
    /// A playback PCM that writes what it is given to `outFile` (raw bytes in
    /// the stream's own sample format) and discards it; not clocked.
    AsoundrcWriter& addFile(const std::string& name, const std::string& outFile,
                            const std::string& description);
    /// A capture PCM that delivers the raw bytes of `inFile`; not clocked.
    AsoundrcWriter& addInfile(const std::string& name, const std::string& inFile,
                              const std::string& description);
    /// A playback PCM that pipes the raw bytes into `command` (run by ALSA's
    /// file plug-in through the shell: test commands only); not clocked.
    AsoundrcWriter& addPipe(const std::string& name, const std::string& command,
                            const std::string& description);
    /// A playback PCM on the JACK server JACK_DEFAULT_SERVER names when it is
    /// opened, on ports `ports` (full names; one per channel).
    AsoundrcWriter& addJack(const std::string& name, const std::vector<std::string>& ports,
                            const std::string& description);
    /// A PCM on a PulseAudio sink or source (clocked by the server).
    AsoundrcWriter& addPulse(const std::string& name, const std::string& device,
                             const std::string& description);

    /// The configuration text.
    std::string text() const;
    /// Writes text() to `path` and sets ALSA_CONFIG_PATH for this process.
    bool install(const std::string& path) const;

private:
    std::vector<std::string> mEntries;
};

}  // namespace lmx::peer
