#pragma once
// A published value range in display units (tag "ui:min-max") for views
// that scale an axis; they read minValue, maxValue, isLog and scalePower and
// listen to "min-max-update" (no arguments; "min-max-ready" once after the
// children). The range comes from the attributes "min" and "max", from the
// values of two UI parameter children "ui-param-min" and "ui-param-max", or
// from the whole range of the parameter of a child "ui-param-param-min-max".
//
// Threads: the user-interface thread only.
#include "Core/CObject.h"
#include "UI/Params/CUIParamUpdateHandler.h"

namespace nrv {

class CMinMax : public CObject, public CUIParamUpdateHandler {
public:
    CError* init() override;
    CError* initChilds() override;
    // Attribute handlers, one per line after the anchor.
    static constexpr int kMinMaxAttrsLine = __LINE__;
    virtual CError* attrMin(CAttrValue* value);
    virtual CError* attrMax(CAttrValue* value);

    void onUIParamCreated(CUIParam* param) override;
    void onUIParamConnected(CUIParam* param) override;
    void onUIParamDisconnected(CUIParam* param) override;
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;

    /// The range from the UI parameter sources; a change notifies "min-max-update".
    CError* recompute();
    /// True when each of the min and max UI parameters is absent or connected.
    bool isFullyConnected() const;

    bool isLog = false;
    bool isMinConnected = false;
    bool isMaxConnected = false;
    bool isParamMinMaxConnected = false;
    double minValue = 0.0;
    double maxValue = 0.0;
    double scalePower = 0.0;
    CUIParam* uiParamMin = nullptr;
    CUIParam* uiParamMax = nullptr;
    CUIParam* uiParamParamMinMax = nullptr;

    static CObject* create() { return new CMinMax; }
    static void registerClass(CClassRecord& record);

private:
    void setConnected(CUIParam* param, bool connected);
    CError* store(double newMin, double newMax);
};

} // namespace nrv
