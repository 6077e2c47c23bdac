#pragma once
// What every node of one process graph shares: the audio environment (the
// reported latency lives there) and the parameter collector. Owned by the
// graph's owner; nodes only point to it.
#include <cstdint>

namespace nrv {

class CAudioEnv;
class CAudioParamCollector;

struct CAudioProcessEnv {
    CAudioEnv* audioEnv = nullptr;
    CAudioParamCollector* collector = nullptr;
    /// Rises each time a node's block run takes a change (structure,
    /// parameters, timers), so a composite whose flat plan a node refused
    /// tries again only once something changed (graph's audio thread).
    std::uint32_t updates = 0;
};

} // namespace nrv
