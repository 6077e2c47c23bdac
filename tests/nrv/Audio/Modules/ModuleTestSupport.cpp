/*
 * Implements the rig that runs a single module node between a test source and a test output, with
 * an optional second source on its port 1. The calls have a fixed order: def, then param for that
 * definition, then build, which creates and connects the node, then set and block. A block goes
 * through the node itself or through a flat plan recorded from it, and either way the samples are
 * gathered by collectOutput, which the composite graphs use as well.
 */
#include "ModuleTestSupport.h"

#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Modules/CModBypassDef.h"
#include "Audio/Modules/CModGainDef.h"
#include "Audio/Modules/CModMSCoderDef.h"
#include "Audio/Modules/CModRouterDef.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"

#include "NrvTagRegistration.h"

#include <gtest/gtest.h>

#include <iterator>

namespace moduletest {

void registerModuleTags()
{
    processtest::registerProcessTags();
    // The flag is set before registering, so a failed registration is reported once and not tried
    // again by later rigs in this process.
    static bool done = false;
    if (done)
        return;
    done = true;
    ASSERT_EQ(nrvtest::registerTags({
                  {"audio:modBypass", &nrv::CModBypassDef::create, nullptr},
                  {"audio:modGain", &nrv::CModGainDef::create, nullptr},
                  {"audio:modMSCoder", &nrv::CModMSCoderDef::create, nullptr},
                  {"audio:modRouter", &nrv::CModRouterDef::create, nullptr},
              }),
              "");
}

Rig::Rig() : name("node")
{
    registerModuleTags();
    tree.add(nullptr, "audio:cvt-real", "real");
    dry.setup(nullptr, nullptr, &g.env, 0, 0, &g.pool);
}

Rig::~Rig()
{
    // node is null when build failed. Both sources are cut off before the delete because they
    // belong to the rig and outlive the node.
    if (node) {
        g.source.disconnect(node, 0, 0);
        dry.disconnect(node, 1, 0);
        node->disconnectAll();
        delete node;
    }
}

nrv::CObject* Rig::def(const char* tag, const Attrs& attrs)
{
    definition = tree.add(nullptr, tag, "node", attrs);
    return definition;
}

// more and slotAttrs are copies, so appending leaves the caller's lists as they were. The slot
// entry ties the name to an index: pairs with slot 0 yields slot-pairs with index 0.
void Rig::param(const char* paramName, int slot, const char* defValues, Attrs more, Attrs slotAttrs)
{
    more.push_back({"element-size", "1"});
    more.push_back({"converter", "real"});
    more.push_back({"min-values", "-1000"});
    more.push_back({"max-values", "1000"});
    more.push_back({"def-values", defValues});
    more.push_back({"is-global", "true"});
    tree.add(definition, "audio:param", paramName, more);
    slotAttrs.push_back({"param-name", paramName});
    slotAttrs.push_back({"index", std::to_string(slot)});
    tree.add(definition, "audio:param-alloc", (std::string("slot-") + paramName).c_str(), slotAttrs);
}

std::string Rig::build(double rate, const std::vector<nrv::CAudioChannelDesc>& channels,
                       const std::vector<nrv::CAudioChannelDesc>& dryChannels)
{
    std::string e = tree.finish();
    if (!e.empty())
        return e;
    // definition is held as a plain CObject, so a tag that makes something other than a process
    // definition is caught here, by the null result.
    auto* def = dynamic_cast<nrv::CAudioProcessDefBase*>(definition);
    if (!def)
        return "not a process definition";
    nrv::CAudioProcessBase* slot = nullptr;
    e = processtest::message(def->instantiate(slot, &name, &g.env, 0, 0, &g.pool, false, false));
    nrv::CAudioParamPendingList pending;
    g.collector.takePendingList(pending);
    nrv::CAudioParamCollector::applyPendingChanges(pending);
    node = slot;
    if (!node)
        return e.empty() ? "no node" : e;
    g.source.connect(node, 0, 0);
    node->connect(&g.output, 0, 0);
    g.source.setFormat(rate, channels);
    if (!dryChannels.empty()) {
        dry.connect(node, 1, 0);
        dry.setFormat(rate, dryChannels);
    }
    return e;
}

void Rig::set(const char* paramName, int group, const std::vector<double>& values)
{
    // The prefix is the name the rig's constructor gives the node, so pairs is looked up as
    // node.pairs.
    nrv::CAudioParam* p = g.collector.findParam(nrv::CTextString((std::string("node.") + paramName).c_str()));
    ASSERT_NE(p, nullptr);
    nrv::CAudioParamChange change;
    change.group = group;
    change.first = 0;
    change.count = std::int32_t(values.size());
    change.truncate = true;
    change.format = p->currentValues().getFormat();
    change.values = values.data();
    p->applyChange(change, nullptr, nullptr);
    nrv::CAudioParamPendingList pending;
    g.collector.takePendingList(pending);
    nrv::CAudioParamCollector::applyPendingChanges(pending);
}

std::vector<std::vector<double>> Rig::block(std::int32_t length)
{
    g.source.blockLength = length;
    g.source.process();
    if (dry.declaredCount > 0) {
        dry.blockLength = length;
        dry.process();
    }
    // The order of the tests counts: runPreBlock is called only when the plan is ready and steady,
    // and if it returns false the node's general run takes the block. After such a run the plan is
    // recorded anew, or invalidated if the node cannot add itself.
    if (planned && plan.ready() && plan.steady() && plan.runPreBlock()) {
        plan.run(length);
    } else {
        node->process();
        if (planned) {
            plan.begin(node);
            if (node->addToPlan(plan))
                plan.finish();
            else
                plan.invalidate();
        }
    }
    return collectOutput(g, length);
}

void Rig::blockPointers(std::int32_t length, std::vector<const double*>& outs, std::vector<const double*>& ins)
{
    g.source.blockLength = length;
    g.source.process();
    if (dry.declaredCount > 0) {
        dry.blockLength = length;
        dry.process();
    }
    ins.clear();
    outs.clear();
    // Before the node's run the incoming connection holds the source's buffers.
    nrv::CAudioConnection* link = node->incomingList[0];
    for (std::int32_t c = 0; link && c < link->channelCount; ++c)
        ins.push_back(link->channels[c].buffer);
    node->process();
    g.output.run();
    for (std::int32_t c = 0; c < g.output.mainPort->channelCount; ++c)
        outs.push_back(g.output.mainPort->channelRefs[c]->buffer);
    // The inputs are released before the caller sees the pointers, so these serve to compare
    // identity, not to read samples.
    g.output.releaseInputs();
}

// Gives each declared entry as first:group:latency, so 1:0:7 is first 1, group 0, latency 7. A
// node that has declared nothing yet gives an empty list.
std::vector<std::string> layout(const nrv::CAudioProcessBase& node)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < node.declaredCount; ++i)
        out.push_back(std::to_string(node.declaredFormat[i].first) + ":" +
                      std::to_string(node.declaredFormat[i].group) + ":" +
                      std::to_string(node.declaredFormat[i].latency));
    return out;
}

std::vector<std::vector<double>> collectOutput(processtest::Graph& g, std::int32_t length)
{
    g.output.run();
    std::vector<std::vector<double>> out;
    for (std::int32_t c = 0; c < g.output.mainPort->channelCount; ++c) {
        const double* b = g.output.mainPort->channelRefs[c]->buffer;
        // Samples are copied here, before releaseInputs lets the buffers go. A channel without a
        // buffer becomes an empty vector, so a size check can find it.
        out.emplace_back(b ? std::vector<double>(b, b + length) : std::vector<double>());
    }
    g.output.releaseInputs();
    return out;
}

} // namespace moduletest
