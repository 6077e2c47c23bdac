#pragma once
// The channel router (tag "audio:modRouter"): maps input channels onto
// output channels by a routing parameter with one 1-based channel number per
// channel (0 = not routed) and groups the outputs by a grouping parameter.
// Input mode (default): routing value of input channel b names the output it
// goes to; several inputs of one output are averaged. Output mode
// ("is-output" true): routing value of output i names the input it takes.
// Slots: 0 "routing", 1 "grouping". Every output carries the process's
// latency; with no route the output is one silent channel 0 of group 0.
//
// Audio thread; no lock. Single-source routes share the input buffer by
// reference; multi-source routes take pool buffers. No heap allocation.
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {

class CModRouter : public CAudioProcessBase {
public:
    static constexpr std::int32_t kMaxRoutes = 16;

    struct CRoute {
        std::int32_t number = 0;
        std::int32_t group = 0;
        std::int32_t sourceCount = 0;
        double scale = 1.0;
        /// Addresses of the main port's channel references.
        CAudioChannelDesc* const* sources[kAudioPortChannels] = {};
    };

    CModRouter();
    /// Reads "is-output".
    CError* init() override;
    /// Binds slots 0 and 1 (an undeclared slot reads an empty storage).
    void hook() override;
    /// Rebuilds the route table and the output layout.
    void updateStructure() override;
    void process() override;
    /// Takes part while every route passes one input on (no mix, no silence).
    bool addToPlan(CAudioFlatPlan& plan) override;

    std::int32_t getRouteCount() const { return routeCount; }
    const CRoute& route(std::int32_t i) const { return routes[i]; }
    bool getIsOutput() const { return isOutput; }

private:
    void addSource(std::int32_t number, CAudioChannelDesc* const* source);
    double* mixRoute(const CRoute& r, std::int32_t length);

    const CAudioParamStorage* routingValues;
    std::int32_t routingMask = 0;
    const CAudioParamStorage* groupingValues;
    std::int32_t groupingMask = 0;
    bool isOutput = false;
    CRoute routes[kMaxRoutes];
    std::int32_t routeCount = 0;
};

/// Nearest integer, halves away from zero; values beyond the 32-bit range
/// and NaN give a value below 1 (never routed).
std::int32_t nearestChannelValue(double x);

} // namespace nrv
