#pragma once
// The definition of one process node and its factory: the attributes every
// process definition carries, read in init. Definitions are created and
// configured when the definition data loads and never process audio.
#include "Audio/Process/CAudioProcessDefBaseInit.h"
#include "Audio/Process/CAudioProcessEnv.h"

namespace nrv {

class CAudioBufferPool;
class CAudioProcessBase;

class CAudioProcessDefBase : public CAudioProcessDefBaseInit {
public:
    /// The base init, then the common attributes; a negative
    /// "stack-index-shift" fails.
    CError* init() override;
    /// A new, unconfigured node of the definition's class (caller owns), or null.
    virtual CAudioProcessBase* createProcess() const { return nullptr; }

    /// Builds and sets up a node into slot (the old node is deleted): the
    /// multiband or stacked form unless the flags forbid, else the
    /// definition's own node; registers remaps, parameters and filters when
    /// both flags are clear; then hook and init. A filter error deletes the
    /// new node; an init error leaves it in the slot.
    CError* instantiate(CAudioProcessBase*& slot, const CTextString* fullName, CAudioProcessEnv* environment,
                        std::int32_t group, std::int32_t element, CAudioBufferPool* pool, bool noStack,
                        bool noMultiband) const;

    bool getIsStacked() const { return isStacked; }
    bool getIsSmoothUpdate() const { return isSmoothUpdate; }
    const CTextString& getMultibandFreqParam() const { return multibandFreqParam; }
    const CTextString& getMultibandCountParam() const { return multibandCountParam; }
    const CTextString& getStackParam() const { return stackParam; }
    std::int32_t getStackIndexShift() const { return stackIndexShift; }
    bool getIsMultiband() const { return isMultiband; }
    bool getIsChannelStack() const { return isChannelStack; }
    bool getIsTerminalWhole() const { return isTerminalWhole; }
    bool getIsPrototype() const { return isPrototype; }
    bool getIsOutOfOrder() const { return isOutOfOrder; }
    std::int32_t getBypassStateId() const { return bypassStateId; }
    bool getIsCompInput() const { return isCompInput; }
    /// 0 sum, 1 mean ("avg"), 2 maximum ("max").
    std::int32_t getInputComboMode() const { return inputComboMode; }

private:
    bool isStacked = false;
    bool isSmoothUpdate = false;
    CTextString multibandFreqParam;
    CTextString multibandCountParam;
    CTextString stackParam;
    std::int32_t stackIndexShift = 0;
    bool isMultiband = false;
    bool isChannelStack = false;
    bool isTerminalWhole = false;
    bool isPrototype = false;
    bool isOutOfOrder = false;
    std::int32_t bypassStateId = 0;
    bool isCompInput = false;
    std::int32_t inputComboMode = 0;
};

/// Sets a fresh node up as the composite's child set-up does (steps 2 to 7):
/// names, indices, remaps, parameters, filters, hook, slot, init.
CError* setupProcessNode(const CAudioProcessDefBase& definition, CAudioProcessBase* node, CAudioProcessBase*& slot,
                         const CTextString* fullName, CAudioProcessEnv* environment, std::int32_t group,
                         std::int32_t element, CAudioBufferPool* pool, bool registerAll);

} // namespace nrv
