/*
 * Writes the sink's input latency into the audio environment; a null environment skips it.
 */
#include "Audio/Process/CModOutput.h"

#include "Audio/Params/CAudioEnv.h"

namespace nrv {

void CModOutput::updateStructure()
{
    if (structureChanged && environment && environment->audioEnv)
        environment->audioEnv->reportedLatency = inputLatency;
}

} // namespace nrv
