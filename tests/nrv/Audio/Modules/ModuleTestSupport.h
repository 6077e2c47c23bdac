#pragma once
// Helpers of the module tests: a rig that builds one module process from a
// definition made in code (global parameters bound to its slots), feeds its
// port 0 and optionally port 1 from test sources and collects its output.
#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioFlatPlan.h"
#include "ProcessTestSupport.h"

#include <string>
#include <vector>

namespace moduletest {

using processtest::Attrs;

/// Registers the module tags (and the process engine's) once per process.
void registerModuleTags();

struct Rig {
    Rig();
    ~Rig();
    /// The definition (tag, short name used as the node's full name).
    nrv::CObject* def(const char* tag, const Attrs& attrs = {});
    /// A global real parameter under the definition and an alloc slot for it.
    void param(const char* paramName, int slot, const char* defValues, Attrs more = {}, Attrs slotAttrs = {});
    /// Builds and sets the node up, joins source -> node (port 0) -> output
    /// and, with dry channels, a second source -> port 1. "" or the error.
    std::string build(double rate, const std::vector<nrv::CAudioChannelDesc>& channels,
                      const std::vector<nrv::CAudioChannelDesc>& dryChannels = {});
    /// Writes values into one group of a parameter and hands the change to the audio side.
    void set(const char* paramName, int group, const std::vector<double>& values);
    /// One block; the output channels (copies). With planned, the node's
    /// flat plan runs the block when it is ready and steady (as a composite
    /// runs its own), else the node's process, after which the plan is built.
    std::vector<std::vector<double>> block(std::int32_t length);
    /// One block; the output buffers' addresses before release, and the
    /// port-0 input buffers of the node as they arrived.
    void blockPointers(std::int32_t length, std::vector<const double*>& outs, std::vector<const double*>& ins);

    processtest::DefTree tree;
    processtest::Graph g;
    processtest::TestSource dry;
    nrv::CObject* definition = nullptr;
    nrv::CTextString name;
    nrv::CAudioProcessBase* node = nullptr;
    bool planned = false;
    nrv::CAudioFlatPlan plan;
};

/// The output channels' numbers and groups as "n:g" texts.
std::vector<std::string> layout(const nrv::CAudioProcessBase& node);

/// Runs the graph's output for one block of length frames and returns a copy
/// of each of its channels (empty for a channel without a buffer).
std::vector<std::vector<double>> collectOutput(processtest::Graph& g, std::int32_t length);

} // namespace moduletest
