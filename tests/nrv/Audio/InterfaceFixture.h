#pragma once
// An audio tree and user-interface trees joined by the in-process
// connectors, built in code: converters, definitions under audio.modMain,
// the collector, a master registry "168a" over plugin.modMain, the audio
// interface base; each user-interface tree holds an event bridge, the client
// connector and the audio interface client.
#include "Audio/Interface/CAudioInterfaceBase.h"
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/Interface/CParamInterfaceBaseConnectorUni.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "ConverterFixture.h"

#include <platform/os/MessageQueue.h>

#include <memory>
#include <string>
#include <vector>

namespace audiotest {

/// Registers the interface, host-parameter and timer tags once per process.
void registerInterfaceTags();

/// The command names (and blocks) queued for a client, taken off its queue.
struct Queued {
    std::vector<std::string> commands;
    std::vector<nrv::CByteArray> blocks;
};
Queued drain(nrv::CParamInterfaceBaseConnectorUni& connector, std::int32_t clientIndex);

/// A user-interface parameter listener that records what it receives.
class ProbeListener : public nrv::CParamInterfaceParamListener {
public:
    /// Converters of received information resolve from lookupRoot.
    explicit ProbeListener(const nrv::CObject* lookupRoot) : lookupRoot(lookupRoot) {}
    ~ProbeListener() override { delete info; }
    nrv::CError* onParamInfo(nrv::CParamInterfaceReader& reader) override;
    void onParamUpdate(const nrv::CAudioParamChange& change) override;

    struct Update {
        std::int32_t group, first, count;
        std::vector<double> values;
    };
    const nrv::CObject* lookupRoot;
    nrv::CAudioParamInfo* info = nullptr;
    int infoCalls = 0;
    std::vector<Update> updates;
};

/// A change of reals in the given group from element first.
nrv::CAudioParamChange realChange(std::int32_t group, std::int32_t first, const std::vector<double>& values);

class AudioSide {
public:
    /// Optional extra attributes of the interface base.
    explicit AudioSide(Attrs baseAttrs = {});
    ~AudioSide();
    nrv::CObject* root() const { return tree.root(); }
    nrv::CAudioParam* param(const char* name) { return collector->obtainParam(nrv::CTextString(name)); }
    /// Sets group 0 of a real parameter (elements from 0) inside one change.
    void set(const char* name, std::vector<double> values, std::int32_t group = 0);
    double value(const char* name, std::int32_t group, std::int32_t element);

    ConverterTree tree;
    nrv::CAudioParamCollector* collector = nullptr;
    nrv::CAudioParamRegistry* master = nullptr;
    nrv::CAudioParamRegistry* io = nullptr;
    nrv::CParamInterfaceBaseConnectorUni* connector = nullptr;
    nrv::CAudioInterfaceBase* base = nullptr;
    /// The variable the editor hands to the user-interface trees.
    nrv::CObject* rootVariable = nullptr;
};

class UiSide {
public:
    /// fps empty: no poll timer (the test polls by hand).
    UiSide(AudioSide& audio, const std::string& fps = "", Attrs clientAttrs = {});
    ~UiSide();
    void poll() { connector->poll(); }

    nrv::CObject* root = nullptr;
    nrv::CObject* bridge = nullptr;
    nrv::CParamInterfaceClientConnectorUni* connector = nullptr;
    nrv::CAudioInterfaceClient* client = nullptr;
    std::string error;
};

} // namespace audiotest
