#include "UI/Params/CDynListObject.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CDynListObject";
}

CError* CDynListObject::notifyListUpdated()
{
    // The records belong to the texts the consumers are about to drop.
    dropAllItemInfo();
    if (CError* error = notify(CTextString("dynamic-list-updated")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
