#include "Audio/Modules/CAudioModule.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Modules/CAudioProcessTerminalBase.h"
#include "Core/CDebugLog.h"

#include <cstdio>
#include <string>

namespace nrv {
namespace {

/// Read through slots that no parameter feeds: holds no values.
const CAudioParamStorage& emptySlotStorage()
{
    static const CAudioParamStorage storage{};
    return storage;
}

} // namespace

CAudioModule::~CAudioModule()
{
    releaseOutputKeys(kAudioChannelKeys);
}

void CAudioModule::releaseOutputs()
{
    // Every block passes here for every module: only the keys a module
    // writes (its outputs, and key 0 even for a module declaring none) are
    // looked at, not the whole table of 32 (20 cache lines a module).
    releaseOutputKeys(outputCount > 1 ? (outputCount < kAudioChannelKeys ? outputCount : kAudioChannelKeys) : 1);
}

void CAudioModule::releaseOutputKeys(std::int32_t keys)
{
    for (std::int32_t k = 0; k < keys; ++k) {
        if (!outputs[k].buffer)
            continue;
        CAudioBufferPool::release(outputs[k].buffer);
        outputs[k].buffer = nullptr;
    }
}

const CAudioParamStorage* CAudioModule::registerSlot(std::int32_t k, std::uint8_t* flag)
{
    if (k >= 0 && std::uint32_t(k) < changeFlags.size())
        changeFlags[std::uint32_t(k)] = flag;
    const CAudioProcessSlot* slot = owner ? owner->findSlot(k) : nullptr;
    if (slot && slot->values)
        return slot->values;
    char text[1024];
    std::snprintf(text, sizeof text, "regModuleParam error %i", int(k));
    if (owner && owner->name && !owner->name->empty()) {
        // 16-bit characters keep their low byte.
        std::string narrow;
        for (std::uint32_t i = 0; i < owner->name->length(); ++i)
            narrow.push_back(char(std::uint8_t(owner->name->at(i))));
        std::string joined = std::string(text) + " // " + narrow;
        if (joined.size() > 1023)
            joined.resize(1023);
        logText(joined.c_str(), true);
    } else {
        logText(text, true);
    }
    return &emptySlotStorage();
}

double CAudioModule::slotValue(const CAudioParamStorage* values, double fallback) const
{
    if (!values)
        return fallback;
    const std::int32_t g = values->getFormat().isSingleGroup ? 0 : groupIndex;
    const std::int32_t e = values->getFormat().isSingleElement ? 0 : elementIndex;
    return values->getValue(g, e, fallback);
}

} // namespace nrv
