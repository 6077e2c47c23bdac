#pragma once
// The composite process: a graph of child processes built from a
// CAudioProcessDef. It derives the links between its children from the
// definition's automatic chain, explicit links and bypass states, creates
// the children that take part in a link, connects them, orders them and runs
// them after its own node work. A change of a watched bypass parameter (or of
// its structure) rebuilds the links: bypassed children drop out and their
// neighbours join; children that lose their last link are deleted.
//
// Steady blocks: after a general block that left no change pending, the
// composite records its graph as a flat plan (CAudioFlatPlan) and runs that
// instead while nothing changes; a node that cannot take part keeps the
// whole graph on the general run (tried again once a node took a change;
// after kPlanFreeTries failures in a row, also only after 1, 2, 4 ... up to
// kPlanRetryBlocks general blocks).
//
// Entries of tag "audio:modNode" are never instantiated: links are carried
// through them. A forwarding node (its children's outputs stand for its own).
// Audio thread, inside the node's run; rebuilds allocate and create nodes.
#include "Audio/Process/CAudioProcessBase.h"
#include "Core/CSortedMap.h"

namespace nrv {

class CAudioProcessDef;
class CAudioProcessDefBase;
class CAudioProcessLinkDef;
class CAudioProcessBypassStateDef;
struct CAudioProcessBypassState;
struct CAudioProcessEntry;

/// One link that ends at an entry or at the composite's output.
struct CAudioProcessLink {
    /// Null: the composite's own input.
    CAudioProcessEntry* source;
    std::int32_t sourcePort;
    std::int32_t destPort;
    /// Requests of the current build, and of the build before.
    std::int32_t count;
    std::int32_t previousCount;
};

/// One child definition of a composite.
struct CAudioProcessEntry : CCheckedObject {
    CTextString name;
    bool isNode = false;
    const CAudioProcessDefBase* definition = nullptr;
    /// Owned; null while no link refers to the entry.
    CAudioProcessBase* process = nullptr;
    CSmallArray<CAudioProcessLink, 2> links;
    std::int32_t orderIndex = -1;
};

class CAudioProcess : public CAudioProcessBase {
public:
    CAudioProcess();
    /// Deletes the entries with their nodes and the bypass-state records.
    ~CAudioProcess() override;

    /// Requires a CAudioProcessDef; creates the entries (a duplicate short
    /// name, or a link naming no child, fails) and the bypass-state records.
    CError* init() override;
    void prepare() override;
    /// Rebuilds when a watched bypass parameter changed or a rebuild is due.
    void updateStructure() override;
    /// The node's run, its inputs released, then every child in run order.
    void process() override;
    void disconnectAll() override;
    /// Its own run's share, then every child in run order.
    bool addToPlan(CAudioFlatPlan& plan) override;

    /// Most general blocks a failed plan waits before it is tried again.
    static constexpr std::int32_t kPlanRetryBlocks = 64;
    /// Failures in a row after which the waits start.
    static constexpr std::int32_t kPlanFreeTries = 4;
    /// The flat plan of the graph (tests); ready() while it runs the blocks.
    const CAudioFlatPlan& flatPlan() const { return *mPlan; }
    /// False: every block takes the general run (tests compare the two).
    void setFlatPlanEnabled(bool enabled);

    CError* addProcess(const CAudioProcessDefBase* childDefinition, const CTextString& shortName);
    void addBypassState(const CAudioProcessBypassStateDef* stateDefinition);
    /// Rebuilds the links, children and run order now.
    void rebuild();

    /// The entry of a short name (any state), or null.
    CAudioProcessEntry* findEntry(const CTextString& shortName) const;
    std::uint32_t entryCount() const { return entries.size(); }
    CAudioProcessEntry* entry(std::uint32_t i) const { return entries[i]; }
    const CSmallArray<CAudioProcessLink, 2>& getOutputLinks() const { return outputLinks; }
    std::uint32_t runCount() const { return runOrder.size(); }
    CAudioProcessBase* runChild(std::uint32_t i) const { return runOrder[i]; }
    bool isBypassed(const CAudioProcessEntry* entry) const;

    static CAudioProcessBase* create() { return new CAudioProcess; }

private:
    using LinkArray = CSmallArray<CAudioProcessLink, 2>;

    bool linkBypassed(const CAudioProcessLinkDef& link) const;
    CAudioProcessEntry* findLive(const CTextString& shortName) const;
    LinkArray& linksOf(CAudioProcessEntry* dest) { return dest ? dest->links : outputLinks; }
    void addLink(CAudioProcessEntry* dest, CAudioProcessEntry* source, std::int32_t sourcePort,
                 std::int32_t destPort);
    void addLinksThrough(CAudioProcessEntry* node, CAudioProcessEntry* dest, std::int32_t destPort,
                         std::int32_t depth);
    void buildExplicitLinks();
    void dropUnfed();
    void applyLinks(CAudioProcessEntry* dest);
    void connectLink(CAudioProcessEntry* dest, const CAudioProcessLink& link, bool make);
    void acquire(CAudioProcessEntry* entry);
    void release(CAudioProcessEntry* entry);
    void computeRunOrder();
    /// After a general block: builds the plan when none is ready.
    void planAfterBlock();

    LinkArray outputLinks;
    CSortedMap<CTextString, CAudioProcessEntry*> entriesByName;
    CSmallArray<CAudioProcessEntry*, 8> entries;
    CSmallArray<CAudioProcessBypassState*, 2> bypassRecords;
    CSortedMap<std::int32_t, CAudioProcessBypassState*> bypassById;
    bool rebuildNeeded = true;
    /// Entries (null: the output) and how many links refer to them.
    CSortedMap<CAudioProcessEntry*, std::int32_t> references;
    CSmallArray<CAudioProcessBase*, 8> runOrder;
    /// Children left out of the run order by a cycle that feed the output.
    CSmallArray<CAudioProcessBase*, 2> stalledOutputs;
    /// Owned; fixed storage, so building never allocates.
    CAudioFlatPlan* mPlan;
    std::int32_t mPlanFailures = 0;
    std::int32_t mPlanWait = 0;
    /// The environment's update count when a node refused the plan.
    std::uint32_t mRefusedAt = 0;
    bool mRefused = false;
    bool mPlanEnabled = true;
};

} // namespace nrv
