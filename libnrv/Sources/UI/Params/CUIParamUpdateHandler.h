#pragma once
// What the parent of every UI parameter implements (a secondary base beside
// CObject or CView): the UI parameter announces itself, its connection state
// and each change of its values here. This is the direct mode: every UI
// parameter child reaches the virtual operations, and the handler tells its
// children apart itself (usually by their short names).
//
// Threads: the user-interface thread only.
#include "Core/CError.h"
#include "Core/CObject.h"

#include <cstdint>

namespace nrv {

class CUIParam;

class CUIParamUpdateHandler : public CCheckedObject {
public:
    virtual ~CUIParamUpdateHandler() = default;
    /// A UI parameter child registered during its init.
    virtual void onUIParamCreated(CUIParam* param) { (void)param; }
    virtual void onUIParamConnected(CUIParam* param) { (void)param; }
    virtual void onUIParamDisconnected(CUIParam* param) { (void)param; }
    /// Values changed; count 0 means the whole parameter.
    virtual CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count)
    {
        (void)param, (void)first, (void)count;
        return nullptr;
    }

    /// Called by every UI parameter during its init.
    CError* registerUIParam(CUIParam* param)
    {
        onUIParamCreated(param);
        return nullptr;
    }
    CError* handleUIParamConnected(CUIParam* param)
    {
        onUIParamConnected(param);
        return nullptr;
    }
    CError* handleUIParamDisconnected(CUIParam* param)
    {
        onUIParamDisconnected(param);
        return nullptr;
    }
    CError* handleUIParam(CUIParam* param, std::int32_t first, std::int32_t count)
    {
        return onUIParamUpdate(param, first, count);
    }
};

} // namespace nrv
