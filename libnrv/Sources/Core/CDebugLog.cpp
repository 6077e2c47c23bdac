/*
 * Sends text to an optional sink and then to an optional file, both held in one static state
 * created on first use. Lines, joined contexts and error entries all end up in logText, which
 * opens and closes the file on each call. The lock covers the path and the first-write flag; the
 * sink pointer is atomic and read outside it.
 */
#include "Core/CDebugLog.h"

#include "Core/CCriticalSection.h"
#include "Core/CError.h"

#include <atomic>
#include <cstdio>
#include <string>

#ifndef NRV_DEBUG_LOG_FILE
#define NRV_DEBUG_LOG_FILE ""
#endif

namespace nrv {

namespace {

struct CLogState : CCheckedObject {
    CCriticalSection lock;
    std::string path = NRV_DEBUG_LOG_FILE;
    bool firstWrite = true;
    std::atomic<CLogSink*> sink{nullptr};
};

CLogState& state()
{
    static CLogState instance;
    return instance;
}

} // namespace

void logText(const char* text, bool lineEnd)
{
    CLogState& s = state();
    if (CLogSink* sink = s.sink.load(std::memory_order_acquire))
        sink->receive(text ? text : "");
    // Taken only after the sink has run, so a slow sink does not hold up other threads' file
    // writes.
    CCriticalSectionLock guard(s.lock);
    if (s.path.empty())
        return;
    // Binary mode keeps the CR LF below as written; text mode on Windows would expand its LF
    // again.
    std::FILE* file = std::fopen(s.path.c_str(), s.firstWrite ? "wb" : "ab");
    s.firstWrite = false;
    if (!file)
        return;
    if (text)
        std::fputs(text, file);
    if (lineEnd)
        std::fputs("\r\n", file);
    std::fclose(file);
}

void logLine(const char* line, const CTextString& context)
{
    if (context.empty()) {
        logText(line, true);
        return;
    }
    std::string joined = line ? line : "";
    joined += " // ";
    // Works on a copy, because narrow converts in place and the context is const.
    CTextString narrow(context);
    narrow.narrow();
    joined.append(narrow.narrowChars(), narrow.length());
    logText(joined.c_str(), true);
}

void logError(const CError* error)
{
    if (!error)
        return;
    for (std::uint32_t i = 0; i < error->count(); ++i) {
        CTextString narrow(error->entry(i));
        narrow.narrow();
        char buffer[1024];
        std::snprintf(buffer, sizeof(buffer), "%s", narrow.narrowChars());
        logText(buffer, true);
    }
}

void logAndDiscardError(CError* error)
{
    if (error) {
        logError(error);
        discardError(error);
    }
}

const char* logFilePath()
{
    CLogState& s = state();
    CCriticalSectionLock guard(s.lock);
    return s.path.c_str();
}

void setLogFilePath(const char* path)
{
    CLogState& s = state();
    CCriticalSectionLock guard(s.lock);
    s.path = path ? path : "";
    s.firstWrite = true;
}

void setLogSink(CLogSink* sink)
{
    // Pairs with the acquire load in logText, so a thread that sees the pointer also sees the
    // sink's construction.
    state().sink.store(sink, std::memory_order_release);
}

} // namespace nrv
