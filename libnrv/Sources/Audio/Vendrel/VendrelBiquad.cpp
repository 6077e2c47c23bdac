/*
 * Kernel entry points of a biquad filter whose coefficients can change while it runs, each
 * unpacking its arguments from a Vendrel_call. The init entry must run first, since it clears the
 * state and sets the crossfade length the update entry divides by. An update either starts a
 * crossfade or, during one, is parked in the pending fields. The process entries pick a loop by
 * filter shape and by the instruction set in use.
 */
#include "Audio/Vendrel/VendrelBiquad.h"

#include <cmath>

#include <platform/os/SimdLevel.h>

namespace nrv {
namespace detail {
namespace {

#define BQ_MADD(a, b, c) ((a) * (b) + (c))
#include "Audio/Vendrel/BiquadLoops.inc"
#undef BQ_MADD

} // namespace

const BiquadLoops& genericBiquadLoops() { return makeBiquadLoops(); }

} // namespace detail

namespace {

const detail::BiquadLoops& loops()
{
    return biquadUsesAvx2() ? detail::avx2::biquadLoopsFma() : detail::genericBiquadLoops();
}

template <int Shape>
void processEntry(Vendrel_call* call)
{
    if (call->count <= 0)
        return;
    // Shape indexes the loop table, so the template numbers below, the cases of
    // biquadProcessKernel and the table order must agree.
    loops().loops[Shape](static_cast<double*>(call->args[0]), static_cast<Vendrel_fltbiqstate*>(call->args[1]),
                         static_cast<const double*>(call->args[2]), call->count);
}

void initEntry(Vendrel_call* call)
{
    auto* s = static_cast<Vendrel_fltbiqstate*>(call->args[0]);
    const auto* c = static_cast<const double*>(call->args[1]);
    s->b0 = c[0];
    s->b1 = c[1];
    s->b2 = c[2];
    s->na1 = -c[3];
    s->na2 = -c[4];
    s->d1 = 0.0;
    s->d2 = 0.0;
    s->counter = 0;
    s->pending = 0;
    const double x = 0.025 * call->sampleRate;
    // Rounds half away from zero: 44100 Hz gives 1102.5 and so 1103 samples.
    const double n = x >= 0.0 ? std::floor(x + 0.5) : -std::floor(0.5 - x);
    // A rate too low for one sample of crossfade still gets one: the
    // weight recurrence divides by N.
    s->length = n >= 1.0 ? (n < 1e9 ? std::int32_t(n) : 1000000000) : 1;
}

void updateEntry(Vendrel_call* call)
{
    auto* s = static_cast<Vendrel_fltbiqstate*>(call->args[0]);
    const auto* c = static_cast<const double*>(call->args[1]);
    if (s->counter != 0) {
        // A nonzero counter marks a crossfade under way, whose target stays untouched. A further
        // update overwrites the parked set, so only the newest survives.
        s->pb0 = c[0];
        s->pb1 = c[1];
        s->pb2 = c[2];
        s->pna1 = -c[3];
        s->pna2 = -c[4];
        s->pending = 1;
        return;
    }
    const double angle = 3.14159265358979323846 / double(s->length);
    // Seeds the recurrence next = factor * w - wPrev, which yields 0.5 * cos(k * angle) without a
    // cosine per sample. For length 4 it runs 0.5, 0.354, 0, -0.354, -0.5.
    s->w = 0.5;
    s->wPrev = 0.5 * std::cos(angle);
    s->factor = 2.0 * std::cos(angle);
    s->e1 = s->d1;
    s->e2 = s->d2;
    s->counter = s->length;
    s->tb0 = c[0];
    s->tb1 = c[1];
    s->tb2 = c[2];
    s->tna1 = -c[3];
    s->tna2 = -c[4];
}

} // namespace

bool biquadUsesAvx2() { return platform::os::simdLevel() == platform::os::SimdLevel::Avx2Fma; }

const Vendrel_kernel* biquadProcessKernel(std::int32_t shape)
{
    switch (shape) {
    case 1: return &Vendrel_fltbiqlp;
    case 2: return &Vendrel_fltbiqhp;
    case 3: return &Vendrel_fltbiqbp;
    case 4: return &Vendrel_fltbiqnotch;
    default: return &Vendrel_fltbiqcommon;
    }
}

} // namespace nrv

extern "C" {
const Vendrel_kernel Vendrel_fltbiqi{&nrv::initEntry, 2, "Vendrel_fltbiqi"};
const Vendrel_kernel Vendrel_fltbiqu{&nrv::updateEntry, 2, "Vendrel_fltbiqu"};
const Vendrel_kernel Vendrel_fltbiqcommon{&nrv::processEntry<0>, 3, "Vendrel_fltbiqcommon"};
const Vendrel_kernel Vendrel_fltbiqlp{&nrv::processEntry<1>, 3, "Vendrel_fltbiqlp"};
const Vendrel_kernel Vendrel_fltbiqhp{&nrv::processEntry<2>, 3, "Vendrel_fltbiqhp"};
const Vendrel_kernel Vendrel_fltbiqbp{&nrv::processEntry<3>, 3, "Vendrel_fltbiqbp"};
const Vendrel_kernel Vendrel_fltbiqnotch{&nrv::processEntry<4>, 3, "Vendrel_fltbiqnotch"};
}
