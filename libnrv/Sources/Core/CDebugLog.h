#pragma once
// The framework's debug log: an optional sink that receives every line, and
// an optional log file (path empty by default: nothing is written). The first
// line of a run truncates the file, later lines append. Any thread; file
// writes are serialised by the log lock. File I/O: never on an audio thread.
#include "Core/CError.h"

namespace nrv {

/// Receives each logged text (called without a lock, on the logging thread).
class CLogSink : public CCheckedObject {
public:
    virtual ~CLogSink() = default;
    virtual void receive(const char* text) = 0;
};

/// Writes one text (and CR LF with lineEnd) to the sink and the log file.
void logText(const char* text, bool lineEnd);
/// Logs "line // context", or the line alone when the context is empty.
void logLine(const char* line, const CTextString& context);
/// Logs every entry of the error (8-bit copies, cut to 1023 characters);
/// the error stays with the caller.
void logError(const CError* error);
/// Logs the error, if any, and deletes it: for a step whose failure is worth
/// a line in the log but must not stop what called it.
void logAndDiscardError(CError* error);

/// The log file path; the build's NRV_DEBUG_LOG_FILE by default (empty).
const char* logFilePath();
/// Sets the log file path (empty: no file); the next line truncates it.
void setLogFilePath(const char* path);
/// Installs a sink (null: none); not owned.
void setLogSink(CLogSink* sink);

} // namespace nrv
