#include "Audio/Processes/CModFilterFIRDef.h"

#include "Core/CApplication.h"
#include "Core/CClassRecord.h"

#include <mutex>

namespace nrv {

CError* registerModFilterFIRClass()
{
    static std::once_flag once;
    static CClassRecord record;
    static CError* result = nullptr;
    std::call_once(once, [] {
        registerObjectClass(record);
        result = registerCreator(CTextString("audio:modFilterFIR"), &CModFilterFIRDef::create, &record);
    });
    // The first caller gets the error; later callers find the tag registered.
    CError* error = result;
    result = nullptr;
    return error;
}

} // namespace nrv
