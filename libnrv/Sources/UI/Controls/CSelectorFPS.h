#pragma once
// The frame-rate selector (tag "ui:selector-fps"): a selector whose button
// titles are numbers. A click stores the clicked title in the shared
// attribute "shared-attribute" (so every editor sharing it follows); the
// button whose title reads as the integer "value" is shown active, none
// when no title matches.
//
// The UI thread only; no lock.
#include "Core/CSharedAttribute.h"
#include "UI/Controls/CSelector.h"

namespace nrv {

class CSelectorFPS : public CSelector {
public:
    static CObject* create();
    /// The selector's tables plus "value".
    static void registerHandlers(CClassRecord& record);
    ~CSelectorFPS() override;

    /// The selector's, then the shared attribute bound and the value shown.
    CError* initChilds() override;
    /// The base's, then a click on another button stores its title.
    CError* setActiveButton(std::int32_t index, bool fromUser) override;
    static constexpr int kSelectorFPSHandlersLine = __LINE__;
    virtual CError* attrValue(CAttrValue* value);
    /// "active-button" := the first button whose title equals "value" as
    /// integers (a title that is no number reads 0), else -1.
    CError* selectByValue();

private:
    CTarget<CSharedAttribute*> mSharedAttribute;
    bool mIsReady = false;
};

} // namespace nrv
