#pragma once
// A host-visible parameter (tag "audio:ext-param"): one element of one group
// of a collected parameter under a short external name, with values in the
// normalized range 0..1 through the parameter's first converter. Changes of
// the element from elsewhere (also a change that cuts the group short or
// fills a gap before its range, which return the element to its default)
// are announced to the host bridge once the outermost change section is
// left; the host's own changes are not echoed.
//
// Attributes: "param-collector" (required), "ext-name" (1 to 7 characters),
// "param-name", "group" and "element-index" (0 when absent).
// Threads: any, except setAudioSideValue (audio thread); the other operations
// work inside the parameter's change section.
#include "Audio/Interface/CAudioExtParamHostBridge.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Core/CObject.h"
#include "Core/CUpdateNotifier.h"

#include <atomic>
#include <limits>

namespace nrv {

class CAudioExtParam : public CObject, public CUpdateListener, public CAudioParamQueuedListener {
public:
    CError* init() override;
    /// Stops listening to the collector, then the base operation.
    void unlistenAll() override;
    void onUpdate(const CUpdateRecord& record) override;
    /// Delivers a queued host notification (outside every lock).
    void onQueuedUpdate(std::int32_t hostIndex, double value) override;

    /// The host sets the element: clamped to 0..1 (NaN counts as 0); an
    /// unchanged value applies nothing and notifies nobody.
    void setNormalizedValue(double x);
    /// The last value the host set or was told; no lock.
    double getNormalizedValue() const { return normalizedValue.load(std::memory_order_relaxed); }
    /// Audio thread only: writes x (clamped) into the element's audio-side
    /// value at once, without a lock or an allocation, and raises its module
    /// bindings; the current values are the caller's to change later. False
    /// (nothing written) when the audio side holds no such real element yet.
    bool setAudioSideValue(double x);
    /// The first converter's label; empty without information.
    void getLabelText(CTextString& out);
    /// The short text of the current value; empty without information.
    void getValueText(CTextString& out);
    /// The short text of x (clamped to 0..1).
    void getValueTextFor(CTextString& out, double x);
    /// The normalized value of a text; the element's default when it does
    /// not parse; 0.5 without information.
    double getNormalizedFromText(const CTextString& text);

    /// Set once by the wrapper after the tree is built (bridge not owned).
    void setHostBridge(CAudioExtParamHostBridge* bridge, std::int32_t index);
    const CTextString& getExternalName() const { return externalName; }
    CAudioParam* getParam() const { return param; }
    std::int32_t getGroup() const { return group; }
    std::int32_t getElementIndex() const { return elementIndex; }
    std::int32_t getHostIndex() const { return hostIndex; }

    static CObject* create() { return new CAudioExtParam; }

private:
    /// Takes the element's value; written: the change wrote this element
    /// (else it wrote others of the parameter and the host's own value stays).
    void refresh(const CAudioParamLock* lock, bool written);
    double currentValue() const;
    double defaultValue(std::int32_t element) const;
    double clampNormalized(double x) const;

    std::int32_t group = 0;
    std::int32_t elementIndex = 0;
    CTextString externalName;
    CAudioParamCollector* collector = nullptr;
    CAudioParam* param = nullptr;
    std::int32_t hostIndex = -1;
    std::atomic<CAudioExtParamHostBridge*> hostBridge{nullptr};
    std::atomic<double> normalizedValue{0.0};
    /// The plain value the host's last setNormalizedValue stored, while the
    /// element still holds it (NaN otherwise): a refresh that finds it
    /// there tells the host nothing, since a converter's round trip may
    /// give back a normalized value a hair from the host's own.
    std::atomic<double> hostPlainValue{std::numeric_limits<double>::quiet_NaN()};
};

} // namespace nrv
