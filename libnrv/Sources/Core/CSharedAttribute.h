#pragma once
// "core:shared-attribute": keeps one attribute of its own ("attribute") in an
// application-data store ("storage-type": local, group or global) under an
// item name ("data-name", else the last part of its full name), with a
// default ("def-value"). A stored value reaches every shared attribute of the
// item in the process: the store's announcement sends each of them the event
// "update" through its event bridge, so the reload runs on its own thread.
// "legacy-storage-type" (optional, same values) names the store an older
// release kept the item in: read while the item is not in its own store yet,
// so a value the user chose there still holds until a new one is stored.
#include "Core/CAppData.h"
#include "Core/CObject.h"
#include "Core/CUpdateNotifier.h"

namespace nrv {

class CSharedAttribute;

class CSharedAttributeListener : public COwnedUpdateListener<CSharedAttribute> {
public:
    using COwnedUpdateListener::COwnedUpdateListener;
    void onUpdate(const CUpdateRecord& record) override;
};

class CSharedAttribute : public CObject {
public:
    CSharedAttribute();
    ~CSharedAttribute() override;
    CError* init() override;
    void unlistenAll() override;
    /// Slot 10: reads the item (or the default) into the attached attribute;
    /// the handler of "update".
    static constexpr int kSharedAttributeEventsLine = __LINE__;
    virtual CError* load();
    /// Stores a new value; every shared attribute of the item reloads. Always null.
    CError* storeString(const CTextString& text);

    const CTextString& dataName() const { return mDataName; }

    static CObject* create();
    static void registerClass(CClassRecord& record);

private:
    CAppData* mStore = nullptr;
    CAppData* mLegacyStore = nullptr;
    CTextString mAttribute;
    CTextString mDataName;
    CTextString mDefault;
    CSharedAttributeListener mListener;
};

/// "core:attr-doubler": copies its "value" into the attribute "attr" of each
/// object of "target" (blank-separated paths, found once by init).
class CAttrDoubler : public CObject {
public:
    CError* init() override;
    /// Slot 10: the handler of "value".
    static constexpr int kAttrDoublerAttrsLine = __LINE__;
    virtual CError* copyValue();

    std::uint32_t targetCount() const { return mTargets.size(); }

    static CObject* create();
    static void registerClass(CClassRecord& record);

private:
    CSmallArray<CObject*, 4> mTargets;
    CTextString mTargetAttr;
};

/// The process-wide stores (the local one is named after the product set
/// before its first use; "sorrelgeq" when none was set).
CAppData& appDataGlobal();
CAppData& appDataGroup();
CAppData& appDataLocal();
void setAppDataProduct(const CTextString& product);

} // namespace nrv
