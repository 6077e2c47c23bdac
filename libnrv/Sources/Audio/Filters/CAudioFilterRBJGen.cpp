/*
 * Computes one biquad section in closed form from the sine and cosine of its frequency. init
 * copies the attributes into members and rejects unknown types, then generate checks the
 * parameters against the sample rate and passes everything to the static design. design touches no
 * members, so its result depends on its arguments alone. The coefficients, not divided by a0, go
 * to appendBiquadSection together with the shape code that design returns.
 */
#include "Audio/Filters/CAudioFilterRBJGen.h"

#include "Audio/Filters/BiquadSection.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/Filters/CAudioFilterRBJGen";

} // namespace

CError* CAudioFilterRBJGen::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    type = getAttrInt(CTextString("type"));
    isQ = getAttrBool(CTextString("is-q"));
    isType2 = getAttrBool(CTextString("is-type2"));
    isInverted = getAttrBool(CTextString("is-inverted"));
    isGainQ = getAttrBool(CTextString("is-gain-q"));
    // The cast makes -1 become 4294967295, so one comparison covers both ends of the range.
    if (std::uint32_t(type) > 10u)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioFilterRBJGen_init_InvalidType Invalid filter type '%1' specified."),
                        getAttrText(CTextString("type")));
    return nullptr;
}

std::int32_t CAudioFilterRBJGen::design(std::int32_t type, bool isQ, bool isType2, bool isInverted, bool isGainQ,
                                        double sampleRate, double freq, double gain, double bw,
                                        BiquadCoefficients& o)
{
    // A is the root of the linear gain because the peaking and shelf formulas apply it twice: gain
    // 4 gives A = 2 and a peak of A * A = 4.
    const double A = std::sqrt(gain);
    const double w0 = 2.0 * M_PI * freq / sampleRate;
    const double s = std::sin(w0);
    const double c = std::cos(w0);
    // With isGainQ the gain value doubles as the Q, yet A above is still derived from it.
    const double u = isGainQ ? gain : bw;
    double alpha;
    double beta;
    if (isQ || isGainQ) {
        alpha = s / (2.0 * u);
        beta = s * std::sqrt(A) / u;
    } else {
        constexpr double kHalfLn2 = 0.34657359027997264;
        // The factor w0 / s widens the bandwidth to offset the bilinear transform's frequency
        // warping, about 1.57 at a quarter of the rate. isType2 leaves it out.
        alpha = isType2 ? s * std::sinh(kHalfLn2 * u) : s * std::sinh(kHalfLn2 * u * w0 / s);
        beta = 2.0 * std::sqrt(A) * alpha;
    }
    // Codes 1 to 4 tell numerators proportional to (1, 2, 1), (1, -2, 1), (1, 0, -1) and (1, -2c,
    // 1) apart; 0 covers the rest.
    std::int32_t shape = 0;
    switch (type) {
    case 0:
        o = {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        shape = 1;
        break;
    case 1:
        o = {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        shape = 2;
        break;
    case 2:
        o = {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
        shape = 3;
        break;
    case 3:
        o = {s / 2, 0, -s / 2, 1 + alpha, -2 * c, 1 - alpha};
        shape = 3;
        break;
    case 4:
        o = {1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha};
        shape = 4;
        break;
    // The numerator is the denominator reversed, which gives unit magnitude at every frequency.
    case 5: o = {1 - alpha, -2 * c, 1 + alpha, 1 + alpha, -2 * c, 1 - alpha}; break;
    case 6: o = {1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A}; break;
    case 7:
        o = {A * ((A + 1) - (A - 1) * c + beta), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - beta),
             (A + 1) + (A - 1) * c + beta, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - beta};
        break;
    case 8:
        o = {A * ((A + 1) + (A - 1) * c + beta), -2 * A * ((A - 1) + (A + 1) * c),
             A * ((A + 1) + (A - 1) * c - beta), (A + 1) - (A - 1) * c + beta, 2 * ((A - 1) - (A + 1) * c),
             (A + 1) - (A - 1) * c - beta};
        break;
    case 9: {
        // Here u is the pole radius itself and alpha is unused; a zero radius would divide by
        // zero. With r = 0.5 the result is (0.25, -c, 1) over (1, -c, 0.25), again a reversed
        // pair.
        const double r = u;
        const double cr = c / r, sr = s / r;
        o = {r * r, -2 * cr * r * r, r * r * (cr * cr + sr * sr), 1, -2 * c * r, (c * r) * (c * r) + (s * r) * (s * r)};
        break;
    }
    default: o = {-c, 2, -c, 1 + alpha, -2 * c, 1 - alpha}; break;
    }
    // Flips the polarity of low-pass and high-pass only; the poles and the returned shape stay as
    // they were.
    if (isInverted && (type == 0 || type == 1)) {
        o.b0 = -o.b0;
        o.b1 = -o.b1;
        o.b2 = -o.b2;
    }
    return shape;
}

void CAudioFilterRBJGen::generate(CAudioFilterGenOutput& output, double sampleRate,
                                  const CAudioFilterGenParams& params, void* context)
{
    double freq, gain, bw;
    if (!readBiquadParams(params, freq, gain, bw))
        return;
    // Also refuses NaN frequencies and rates.
    if (!(2.0 * freq <= sampleRate))
        return;
    BiquadCoefficients c;
    const std::int32_t shape = design(type, isQ, isType2, isInverted, isGainQ, sampleRate, freq, gain, bw, c);
    appendBiquadSection(output, context, shape, c);
}

} // namespace nrv
