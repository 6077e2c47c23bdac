#pragma once
// The editor's mirror of one audio parameter (tag "ui:param-bridge"). It
// listens to the parameter named by "param" through the interface client
// named by "interface-client", keeps a local copy of the values, and notifies
// "param-change" (arguments "group", "element-offset", "element-count",
// "is-replacing") for every change it applies. In the other direction it
// converts and clamps values and sends changes, resets and undo steps.
//
// Threads: the user-interface thread only (the one that polls the client's
// connector); no lock of its own. The audio side sees only the messages.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceParamListener.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CObject.h"
#include "Core/CSmallArray.h"
#include "Core/CTarget.h"

#include <cstdint>

namespace nrv {

class CParamBridge : public CObject {
public:
    /// Values per element a user-interface values record carries.
    static constexpr std::int32_t kMaxValues = 4;
    /// One element's values, slot 0 first; unused slots are 0.
    struct Values {
        double v[kMaxValues] = {0.0, 0.0, 0.0, 0.0};
    };

    /// What the interface client calls.
    class Listener : public CParamInterfaceParamListener {
    public:
        explicit Listener(CParamBridge* owner) : owner(owner) {}
        CError* onParamInfo(CParamInterfaceReader& reader) override { return owner->onParamInfo(reader); }
        void onParamUpdate(const CAudioParamChange& change) override { owner->onParamChange(change); }
        CParamBridge* owner;
    };

    CParamBridge() : listener(this) {}
    ~CParamBridge() override;
    /// Base init, then binds "interface-client" as a required reference.
    CError* init() override;
    /// Unlistens the parameter and drops a held undo step, then the base.
    void unlistenAll() override;

    /// attrParam, handler of "param": stops listening (dropping the
    /// information), then listens to the new path when it is not empty.
    /// onReset, event "reset": "group", "element", "undo-id" (-1 when
    /// missing), "do-create-undo", "use-first-element".
    static constexpr int kParamBridgeHandlersLine = __LINE__;
    virtual CError* attrParam(const CTextString& path);
    virtual CError* onReset(CAttrMap& args);
    /// Reads the has-info flag and, when set, the information record; a
    /// cleared flag drops the information and the local copy.
    CError* onParamInfo(CParamInterfaceReader& reader);
    /// Applies a change of the parameter's layout to the local copy and
    /// notifies "param-change"; anything else is ignored.
    void onParamChange(const CAudioParamChange& change);

    // Conversions of slot s (0 or empty without information).
    double normalizedToValue(double x, std::int32_t slot) const;
    double toNormalized(double value, std::int32_t slot) const;
    double normalizedToDisplay(double x, std::int32_t slot) const;
    void valueToText(CTextString& out, double value, std::int32_t slot, std::int32_t decimals) const;
    void normalizedToText(CTextString& out, double x, std::int32_t slot, std::int32_t decimals) const;
    double textToValue(const CTextString& text, std::int32_t slot) const;

    // Readers. An element missing from a group reads its default (element 0's
    // beyond the defaults); a negative group reads the defaults.
    std::int32_t getElementCount(std::int32_t group) const;
    void getValues(std::int32_t group, std::int32_t element, Values& out) const;
    void getNormalizedValues(std::int32_t group, std::int32_t element, Values& out) const;
    void getText(std::int32_t group, std::int32_t element, std::int32_t slot, CTextString& out,
                 std::int32_t decimals) const;
    /// The raw item the element's value names; the empty block otherwise.
    const CByteArray& getRawData(std::int32_t group, std::int32_t element, std::int32_t slot) const;
    double getDefaultValue(std::int32_t element, std::int32_t slot) const;
    /// 0.5 without information.
    double getDefaultNormalizedValue(std::int32_t element, std::int32_t slot) const;

    // Writers: clamp into each slot's range (either order of min and max),
    // send "change-param" under the held undo step, apply locally at once.
    void setValues(std::int32_t group, std::int32_t element, const Values& values);
    void setNormalizedValues(std::int32_t group, std::int32_t element, const Values& normalized);
    void setNormalizedValuesMulti(std::int32_t group, std::int32_t element, std::int32_t count, const Values* records,
                                  bool isReplacing);
    void setText(std::int32_t group, std::int32_t element, std::int32_t slot, const CTextString& text);
    void setRawData(std::int32_t group, std::int32_t element, std::int32_t slot, const CByteArray& bytes);
    /// Sends the source group's values as one replacing change of the target
    /// group; the local copy follows when the base reports it back.
    void copyGroup(std::int32_t source, std::int32_t target, std::int32_t undoId);
    void reset(std::int32_t group, std::int32_t element, std::int32_t undoId, bool doCreateUndo, bool useFirstElement);

    // Undo.
    /// Replaces a held step by a new one named after the parameter and groups.
    void beginUndo(std::int32_t group, bool mergeFlag, std::int32_t mergeKey,
                   const CSmallArray<std::int32_t, 4>* groups);
    void submitUndo();
    /// -1 forgets the id; another id replaces (and removes) a held step.
    void setUndoId(std::int32_t id);

    // The names the editor's views use for the same operations.
    double fromNormalized(double x, std::int32_t slot) const { return normalizedToValue(x, slot); }
    void resetGroup(std::int32_t group, std::int32_t element, std::int32_t undo, bool doCreateUndo,
                    bool useFirstElement)
    {
        reset(group, element, undo, doCreateUndo, useFirstElement);
    }

    const CAudioParamInfo* getParamInfo() const { return paramInfo; }
    bool hasParamInfo() const { return paramInfo != nullptr; }
    std::int32_t getValueCount() const { return paramInfo ? paramInfo->elementSize : 0; }
    bool isSingleGroup() const { return paramInfo && paramInfo->isSingleGroup; }
    std::int32_t getListenerId() const { return listenerId; }
    std::int32_t getUndoId() const { return undoId; }
    bool getHasUndoContent() const { return hasUndoContent; }
    const CAudioParamStorage& getStorage() const { return storage; }

    static CObject* create() { return new CParamBridge; }
    static void registerClass(CClassRecord& record);

private:
    CAudioInterfaceClient* client() { return interfaceClient.getChecked(); }
    /// The value at slot s of an element (see the readers).
    double valueAt(std::int32_t group, std::int32_t element, std::int32_t slot) const;
    double defaultAt(std::int32_t element, std::int32_t slot) const;
    /// The group a writer addresses: 0 for a single-group parameter.
    std::int32_t writeGroup(std::int32_t group) const { return isSingleGroup() ? 0 : group; }
    /// values: n elements × value count; data: the items string and raw ids name.
    void sendValues(std::int32_t group, std::int32_t first, std::int32_t n, const double* values, bool isReplacing,
                    const CAudioParamData* data);
    /// One element with a single slot replaced.
    void sendSlot(std::int32_t group, std::int32_t element, std::int32_t slot, double value,
                  const CAudioParamData* data);
    void deliverQueued();

    Listener listener;
    std::int32_t listenerId = -1;
    bool hasUndoContent = false;
    CAudioParamInfo* paramInfo = nullptr;
    CAudioParamStorage storage;
    std::int32_t undoId = -1;
    CTarget<CAudioInterfaceClient*> interfaceClient;
};

} // namespace nrv
