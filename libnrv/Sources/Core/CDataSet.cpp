/*
 * Opens a named resource in a local reader and hands it to the derived class's read, passing on
 * either failure.
 */
#include "Core/CDataSet.h"

#include "Core/CResourceReader.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CDataSet";
}

CError* CDataSet::loadResource(const CTextString& name)
{
    CResourceReader reader;
    NRV_RETURN_IF_ERROR(reader.open(name));
    NRV_RETURN_IF_ERROR(read(reader));
    return nullptr;
}

} // namespace nrv
