#pragma once
// A shared parameter: element 0 of group 0 of a parameter mirrors an item of
// an application-data store. A change of the parameter writes the item; a
// write of the item by anyone else is applied to the parameter. Writes pass
// the shared parameter as sender so its own listener ignores them.
#include "Audio/Params/CAudioParamCollector.h"
#include "Core/CAppData.h"

namespace nrv {

class CAudioParamCollector::CSharedParam : public CUpdateListener {
public:
    CSharedParam();
    ~CSharedParam() override;

    /// Binds the parameter, computes the default text, subscribes to the
    /// parameter, reads the item, then subscribes to the item.
    void init(CAudioParamCollector* collector, const CTextString& paramName, CAppData* store, const CTextString& item);
    /// The item into the parameter (the default text when the item is absent).
    void readFromAppData();
    /// A change of the parameter: written to the item unless it came from here.
    void onUpdate(const CUpdateRecord& record) override;

    CAudioParam* getParam() const { return param; }
    const CTextString& getDefaultText() const { return defaultText; }

private:
    class CDataListener : public CUpdateListener {
    public:
        explicit CDataListener(CSharedParam* owner) : owner(owner) {}
        void onUpdate(const CUpdateRecord& record) override;

    private:
        CSharedParam* owner;
    };

    CDataListener dataListener;
    CAudioParam* param = nullptr;
    CAppData* store = nullptr;
    CTextString itemName;
    CTextString defaultText;
};

} // namespace nrv
