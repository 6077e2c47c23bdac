#pragma once

namespace Wicker::Core {

/// A log of messages, for example those of a skin load. The log copies text.
class IMessageLog {
public:
  enum : int { kError = 0, kWarning = 1, kInformation = 2 };
  /// Appends an entry when level does not exceed the log's limit.
  virtual void Log(int severity, const char* text, unsigned level) = 0;
  virtual ~IMessageLog() = default;
};

} // namespace Wicker::Core
