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
