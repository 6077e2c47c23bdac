#pragma once
// The engine's failures: one exception type whose text is the English message
// the shell shows, with the library's error number appended where a library
// call failed.
#include <stdexcept>
#include <string>

namespace lanternmix {

/// Raised by the engine's operations; what() is the message to show.
class EAudioEngineError : public std::runtime_error {
public:
    explicit EAudioEngineError(const std::string& Message) : std::runtime_error(Message) {}
};

/// `Prefix` + the calling thread's BASS error code, as raised after a refused call.
/// Prefixes end in ", BASS error code: " or an equivalent text.
std::string WithBassError(const std::string& Prefix);
/// `Prefix` + the calling thread's ASIO error code (BASS_ASIO_ErrorGetCode).
std::string WithAsioError(const std::string& Prefix);
[[noreturn]] void RaiseBassError(const std::string& Prefix);
[[noreturn]] void RaiseAsioError(const std::string& Prefix);

}  // namespace lanternmix
