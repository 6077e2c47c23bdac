#pragma once
// A shared storage definition (tag "audio:param-shared-storage"): names a
// parameter ("param", relative to the owning process) whose value lives in
// an application-data item ("data-name") of one of the three stores
// ("storage-type": "local", "group" or "global", compared exactly), so that
// every instance of the plug-in shows it and it survives a restart. The
// process definition hands it to the collector (addSharedParam).
#include "Audio/Params/CAudioParamCollector.h"
#include "Core/CAppData.h"
#include "Core/CObject.h"

namespace nrv {

class CAudioParamSharedStorage : public CObject {
public:
    /// The base init, then "param", "data-name" and "storage-type"; an empty
    /// name or an unknown store type fails with its message.
    CError* init() override;

    /// Makes the collector's shared parameter of the resolved full name
    /// (the owning process resolves the relative "param") over this item.
    CAudioParamCollector::CSharedParam* attach(CAudioParamCollector& collector, const CTextString& fullParamName) const;

    const CTextString& getParamName() const { return paramName; }
    const CTextString& getDataName() const { return dataName; }
    /// Not owned: one of the process-wide stores.
    CAppData* getStore() const { return store; }

    static CObject* create() { return new CAudioParamSharedStorage; }

private:
    CTextString paramName;
    CTextString dataName;
    CAppData* store = nullptr;
};

} // namespace nrv
