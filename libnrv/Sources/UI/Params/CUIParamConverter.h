#pragma once
// Copies the value of its UI parameter children into an attribute of
// another object (tag "ui:ui-param-converter"): "target" (object path,
// required, read on every update), "attr" (the attribute written), "incr"
// (a constant added), "is-integer" (round half away from zero and write an
// integer, else a real) and "is-ignore-negative" (integer mode: results
// below 0 are not written). The attribute's handler runs at once.
//
// Threads: the user-interface thread only.
#include "Core/CObject.h"
#include "UI/Params/CUIParamUpdateHandler.h"

namespace nrv {

class CUIParamConverter : public CObject, public CUIParamUpdateHandler {
public:
    CError* init() override;
    /// Element first of the UI parameter in its current group goes to the target.
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;

    bool isIgnoreNegative = false;
    bool isInteger = false;

    static CObject* create() { return new CUIParamConverter; }
};

} // namespace nrv
