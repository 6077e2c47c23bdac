#pragma once
// What preset lists, selectors and the preset manager implement to follow a
// registry through the parameter interface client. Called on the
// user-interface thread.
#include "Audio/Params/CAudioPreset.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CParamInterfaceRegistryListener : public CCheckedObject {
public:
    virtual ~CParamInterfaceRegistryListener() = default;
    /// Right after "listen-registry" went out: the listener may send commands at once.
    virtual void onRegistryConnected() = 0;
    /// Program names of the session (factory false, current program) or the
    /// factory bank (current -1).
    virtual void onRegistryUpdate(bool, const CTextString&, const CTextStringArray&, std::int32_t) {}
    /// Answers to requestPreset and requestBank with the caller's tag.
    virtual CError* onPresetData(std::int32_t, const CAudioPreset&) { return nullptr; }
    virtual CError* onBankData(std::int32_t, const CAudioPresetBank&) { return nullptr; }
};

} // namespace nrv
