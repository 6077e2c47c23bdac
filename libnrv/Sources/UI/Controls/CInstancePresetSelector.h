#pragma once
// nrv::CInstancePresetSelector ("ui:instance-preset-selector"): shows the
// current program of the plug-in instance in a read-out ("preset-name-
// readout": any object with a "title" attribute that raises "text-changed"
// when the user edits it), steps to the previous or next program (wrapping
// at both ends) and renames the current one with the edited text. The
// registry ("param-registry") is followed through the interface client.
// UI thread.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "Core/CTarget.h"
#include "UI/Views/CView.h"

namespace nrv {

class CInstancePresetSelector : public CView, public CParamInterfaceRegistryListener {
public:
    using CView::operator new;
    using CView::operator delete;

    static CObject* create() { return new CInstancePresetSelector; }
    static void registerHandlers(CClassRecord& record);

    CError* init() override;
    CError* initChilds() override;
    void unlistenAll() override;

    void onRegistryConnected() override {}
    /// Session programs only: the factory bank's reports are ignored.
    void onRegistryUpdate(bool factory, const CTextString& registryName, const CTextStringArray& names,
                          std::int32_t current) override;
    /// Asks for program current + step, wrapping; nothing without a registry.
    /// The asked-for program is current (and shown) at once: the registry's
    /// answer comes some polls later, and a second step before it steps on
    /// from the program asked for, not again from the old one.
    CError* selectPreset(std::int32_t step);
    /// Sends the read-out's title as the current program's name.
    CError* renameCurrent();
    /// Handlers: one program on, one back, the read-out's title as the name.
    static constexpr int kInstancePresetSelectorHandlersLine = __LINE__;
    virtual CError* onNextPreset();
    virtual CError* onPrevPreset();
    virtual CError* onTextChanged();
    /// The current name after its registry prefix, or "" without a current program.
    CTextString currentTitle() const;

    std::int32_t listenerId() const { return mListenerId; }
    std::int32_t currentIndex() const { return mCurrentIndex; }

private:
    CError* updateTitle();

    CTarget<CAudioInterfaceClient*> mClient;
    CTarget<CObject*> mNameReadout;
    std::int32_t mListenerId = -1;
    CTextString mRegistryName;
    CTextStringArray mPresetNames;
    std::int32_t mCurrentIndex = -1;
};

} // namespace nrv
