#pragma once
// What every node of one process graph shares: the audio environment (the
// reported latency lives there) and the parameter collector. Owned by the
// graph's owner; nodes only point to it.
namespace nrv {

class CAudioEnv;
class CAudioParamCollector;

struct CAudioProcessEnv {
    CAudioEnv* audioEnv = nullptr;
    CAudioParamCollector* collector = nullptr;
};

} // namespace nrv
