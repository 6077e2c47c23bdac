/*
 * Publishes this node's input latency to the shared audio environment, only after a structure
 * change.
 */
#include "Audio/CModOutput.h"

#include "Audio/CAudioEnv.h"

namespace nrv {

void CModOutput::updateStructure()
{
    if (structureChanged && environment && environment->audioEnv)
        environment->audioEnv->reportedLatency = inputLatency;
}

} // namespace nrv
