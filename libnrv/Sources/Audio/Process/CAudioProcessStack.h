#pragma once
// The stacked process: replicas of a definition's ordinary process, one
// column per channel group on the main port (one per channel with
// "is-channel-stack"), each column a chain of levels (the value of the
// "stack-param" parameter, 1 without one). A replica reads its group's
// parameter values (group index = group) at the element of its level. The
// last level's members are the node's children, so they feed its consumers;
// level 0 is fed by the node itself through connections without a producer.
//
// Audio thread. The block step walks flat lists; records change only when
// the structure or the stack parameter changes (then it allocates and
// creates or deletes replicas).
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {

class CAudioProcessStack : public CAudioProcessBase {
public:
    /// Most levels of one column; larger parameter values are held here.
    static constexpr std::int32_t kMaxLevels = 64;

    struct CGroupPort {
        std::int32_t portNumber;
        CAudioPort* port;
        std::uint8_t seen;
        std::int32_t channels[kAudioPortChannels];
        std::int32_t channelCount;
    };
    struct CMember : CCheckedObject {
        /// One per port entry of the group record; null where the entry has no channel.
        CSmallArray<CAudioConnection*, 2> connections;
        CAudioProcessBase* process = nullptr;
        ~CMember() { delete process; }
    };
    struct CLevel : CCheckedObject {
        CSmallArray<CMember*, 2> members;
        ~CLevel();
    };
    struct CGroup : CCheckedObject {
        std::int32_t group = 0;
        CSmallArray<CGroupPort, 1> ports;
        std::int32_t channelToColumn[kAudioPortChannels] = {};
        std::int32_t totalUses = 0;
        std::int32_t usesPerChannel[kAudioPortChannels] = {};
        std::int32_t columnToChannel[kAudioPortChannels] = {};
        std::int32_t columnCount = 0;
        CSmallArray<CLevel*, 4> levels;
        ~CGroup();
    };
    struct CInputFeed {
        CAudioConnection* connection;
        CAudioChannelDesc* const* channelRef;
        /// The channel's last feed: it takes the stack's own reference.
        bool lastOfChannel = false;
    };

    CAudioProcessStack();
    ~CAudioProcessStack() override;

    /// Watches the stack parameter when "stack-param" names one. Never fails.
    CError* init() override;
    void prepare() override;
    void updateStructure() override;
    void process() override;
    void disconnectAll() override;
    /// Its own run's share, the feeds of level 0, then every member.
    bool addToPlan(CAudioFlatPlan& plan) override;

    std::uint32_t groupCount() const { return groups.size(); }
    const CGroup& groupRecord(std::uint32_t i) const { return *groups[i]; }
    /// Member processes in run order (tests).
    std::uint32_t memberCount() const { return subProcesses.size() - 1; }
    CAudioProcessBase* member(std::uint32_t i) const { return subProcesses[i]; }

private:
    void syncGroupPort(CGroup& record, CAudioPort* port);
    void addGroupChannel(CGroup& record, std::int32_t channel);
    void setLevelCount(CGroup& record);
    std::int32_t levelCountFor(const CGroup& record) const;
    CMember* newMember(const CGroup& record, std::int32_t level);
    void makeConnection(CMember* member, std::uint32_t entry, std::int32_t portNumber);
    void dropConnection(CMember* member, std::uint32_t entry, std::int32_t portNumber);
    void removeColumn(CGroup& record, std::int32_t column);
    void removeGroup(std::uint32_t index);

    const CAudioParamStorage* stackValues = nullptr;
    std::int32_t stackMask = 0;
    bool watching = false;
    CSmallArray<CGroup*, 3> groups;
    CSmallArray<CAudioProcessBase*, 6> subProcesses;
    CSmallArray<CInputFeed, 3> feeds;
};

} // namespace nrv
