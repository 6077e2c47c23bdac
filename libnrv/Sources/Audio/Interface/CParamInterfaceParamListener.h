#pragma once
// What a user-interface object implements to follow one parameter through
// the parameter interface client. Called on the user-interface thread while
// the client runs a base message.
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Interface/CParamInterfaceMessage.h"

namespace nrv {

class CParamInterfaceParamListener : public CCheckedObject {
public:
    virtual ~CParamInterfaceParamListener() = default;
    /// The reader stands at the has-info flag: consume it and, when set, the
    /// information data set; a cleared flag drops the information held.
    virtual CError* onParamInfo(CParamInterfaceReader& reader) = 0;
    /// New values of one group (9999: the default group).
    virtual void onParamUpdate(const CAudioParamChange& change) = 0;
};

} // namespace nrv
