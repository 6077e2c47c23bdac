/*
 * Frees a channel's modules; either pointer may be null.
 */
#include "Audio/Modules/CAudioModuleRecord.h"

#include "Audio/Modules/CAudioModule.h"

namespace nrv {

CAudioModuleRecord::~CAudioModuleRecord()
{
    delete current;
    delete fadingOut;
}

} // namespace nrv
