/*
 * Turns the attributes of a storage definition into a store pointer and two names, then uses them
 * to create shared parameters. init has to succeed before attach is of use, because the store
 * pointer is set only after both names have passed.
 */
#include "Audio/Params/CAudioParamSharedStorage.h"

#include "Core/CSharedAttribute.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamSharedStorage";

} // namespace

CError* CAudioParamSharedStorage::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // Each failure returns at once, so store stays null unless the type is one of the three known
    // words; "Local" with a capital is refused.
    paramName = getAttrText(CTextString("param"));
    if (paramName.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioParamSharedStorage_init_InvalidParamName Invalid parameter name specified."));
    dataName = getAttrText(CTextString("data-name"));
    if (dataName.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioParamSharedStorage_init_InvalidDataName Invalid shared data name specified."));
    const CTextString type = getAttrText(CTextString("storage-type"));
    if (type == "local")
        store = &appDataLocal();
    else if (type == "group")
        store = &appDataGroup();
    else if (type == "global")
        store = &appDataGlobal();
    else
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioParamSharedStorage_init_InvalidStorageType Invalid storage type \"%1\" specified."),
                        type);
    return nullptr;
}

CAudioParamCollector::CSharedParam* CAudioParamSharedStorage::attach(CAudioParamCollector& collector,
                                                                     const CTextString& fullParamName) const
{
    // Null tells the caller that no store was chosen. Otherwise the collector owns the result.
    return store ? collector.addSharedParam(fullParamName, store, dataName) : nullptr;
}

} // namespace nrv
