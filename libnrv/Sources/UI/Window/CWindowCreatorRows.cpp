#include "UI/Window/CWindowCreatorRows.h"

#include "UI/Views/CGlobalSettings.h"
#include "UI/Window/CIntervalTimer.h"
#include "UI/Window/CUpdateTimer.h"
#include "UI/Window/CStyle.h"
#include "UI/Window/CURLOpener.h"
#include "UI/Window/CUpdateTimerGroup.h"
#include "UI/Window/CWindowCloser.h"
#include "UI/Window/CWindowOpener.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <iterator>

namespace nrv {
namespace {
const CCreatorTableEntry kRows[] = {
    {"ui:global-settings", &CGlobalSettings::create, &CGlobalSettings::registerHandlers},
    {"ui:interval-timer", &CIntervalTimer::create, &CIntervalTimer::registerHandlers},
    {"ui:style", &CStyle::create, &CStyle::registerHandlers},
    {"ui:update-timer", &CUpdateTimer::create, &CUpdateTimer::registerHandlers},
    {"ui:update-timer-group", &CUpdateTimerGroup::create, &CUpdateTimerGroup::registerHandlers},
    {"ui:url-opener", &CURLOpener::create, &CURLOpener::registerHandlers},
    {"ui:window-closer", &CWindowCloser::create, &CWindowCloser::registerHandlers},
    {"ui:window-opener", &CWindowOpener::create, &CWindowOpener::registerHandlers},
    {"ui:window-renderer", &CWindowRenderer::create, &CWindowRenderer::registerHandlers},
    {"ui:window-shared-data", &CWindowSharedData::create, &CWindowSharedData::registerHandlers},
};
} // namespace

const CCreatorTableEntry* windowCreatorRows(std::uint32_t& count)
{
    count = std::uint32_t(std::size(kRows));
    return kRows;
}

} // namespace nrv
