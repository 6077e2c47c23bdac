#pragma once
// Shared pieces of the window-layer tests: the run-time templates the timer
// groups are made from, and a log object ("test:tick-log") that records its
// name when a timer it listens to ticks, with a hook that may fail the tick,
// and a view that fills itself with a grey ("test:fill-view").
#include "Core/CObject.h"

#include <functional>
#include <string>
#include <vector>

namespace windowtest {

inline constexpr const char* kTimerTemplates =
    R"(<template name="core:timer" type="core:timer"/>)"
    R"(<template name="ui:update-timer-group" type="ui:update-timer-group" timer-tag="core:timer"/>)";

inline std::vector<std::string>& tickLog()
{
    static std::vector<std::string> log;
    return log;
}

/// Runs at each recorded tick; true fails it.
inline std::function<bool(const std::string&)>& onTick()
{
    static std::function<bool(const std::string&)> hook;
    return hook;
}

nrv::CObject* createTickLog();
void registerTickLog(nrv::CClassRecord& record);

/// "test:fill-view": a view filled with the grey of its "level" attribute.
nrv::CObject* createFillView();
void registerFillView(nrv::CClassRecord& record);
/// "test:swatch-view" (registered as the fill view).
nrv::CObject* createSwatchView();

} // namespace windowtest
