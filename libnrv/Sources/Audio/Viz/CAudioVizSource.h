#pragma once
// What the audio interface base uses of the visual-data collector: slot
// subscriptions of listeners inside the audio side (by handle) and of
// clients (by client index and name), the payloads of "viz-data" and
// "export-slot-names", and an update notifier announcing changed
// export-slot names. The collector implements it; any thread may call.
#include "Core/CError.h"
#include "Core/COutputStream.h"
#include "Core/CTextString.h"
#include "Core/CUpdateNotifier.h"

#include <cstdint>

namespace nrv {

class CAudioVizSource : public CUpdateNotifier {
public:
    /// The slot of a name, created on first use.
    virtual std::int32_t findSlotHandle(const CTextString& name) = 0;
    virtual void addSlotReference(std::int32_t handle) = 0;
    virtual void releaseSlotReference(std::int32_t handle) = 0;
    virtual void addClientListener(std::int32_t clientIndex, const CTextString& name) = 0;
    virtual void removeClientListener(std::int32_t clientIndex, const CTextString& name) = 0;
    /// The body of "viz-data"; uiTime, the value the request carried, becomes
    /// the audio environment's UI time.
    virtual CError* writeVizData(COutputStream& stream, double uiTime) = 0;
    virtual CError* writeExportSlotNames(COutputStream& stream) = 0;
};

} // namespace nrv
