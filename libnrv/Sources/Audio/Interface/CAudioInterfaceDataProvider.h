#pragma once
// What the audio interface base asks of the plug-in wrapper: channel and
// group counts, the sample rate, edit gestures on host-visible parameters
// and the channel-label import. Called on the thread that runs client
// commands (the user-interface thread) or the wrapper's own threads.
#include "Core/CAttrValue.h"
#include "Core/CCheckedObject.h"

#include <cstdint>

namespace nrv {

class CAudioParam;

class CAudioInterfaceDataProvider : public CCheckedObject {
public:
    virtual ~CAudioInterfaceDataProvider() = default;
    virtual std::int32_t getInternalChannelCount() = 0;
    virtual std::int32_t getGroupCount() = 0;
    virtual std::int32_t getInputCount() = 0;
    virtual std::int32_t getOutputCount() = 0;
    virtual std::int32_t getSideChainInputCount() = 0;
    /// Hz.
    virtual double getSampleRate() = 0;
    virtual void beginParamEdit(CAudioParam* param, std::int32_t group, std::int32_t element) = 0;
    virtual void endParamEdit(CAudioParam* param, std::int32_t group, std::int32_t element) = 0;
    virtual void importChannelLabels(CAttrMap& args) = 0;
};

} // namespace nrv
