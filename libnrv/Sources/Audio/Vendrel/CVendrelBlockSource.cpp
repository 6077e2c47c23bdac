/*
 * Default block source on the FFT library's allocator, reached through one shared instance.
 */
#include "Audio/Vendrel/CVendrelBlockSource.h"

#include <Fft.h>

namespace nrv {

double* CVendrelBlockSource::take(std::int32_t samples)
{
    // The limit keeps the byte count within 32 bits: 2^27 samples take 2^30 bytes.
    if (samples < 1 || samples > (1 << 27))
        return nullptr;
    return static_cast<double*>(fftMalloc(samples * 8));
}

void CVendrelBlockSource::release(double* block)
{
    fftFree(block);
}

CVendrelBlockSource& CVendrelBlockSource::heap()
{
    // Never deleted, so blocks can still be released while statics are destroyed at exit.
    static CVendrelBlockSource* source = new CVendrelBlockSource();
    return *source;
}

} // namespace nrv
