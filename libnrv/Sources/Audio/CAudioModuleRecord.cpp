/*
 * Destroying a record also deletes both modules it points to.
 */
#include "Audio/CAudioModuleRecord.h"

#include "Audio/CAudioModule.h"

namespace nrv {

CAudioModuleRecord::~CAudioModuleRecord()
{
    delete current;
    delete fadingOut;
}

} // namespace nrv
