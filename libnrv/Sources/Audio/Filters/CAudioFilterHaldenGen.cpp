/*
 * Turns a centre frequency, a linear gain and a bandwidth in octaves into one biquad that is not
 * divided by a0. generate screens the parameters, design converts them to cycles per sample and
 * half a bandwidth and picks one of five formula sets, and the result leaves through
 * appendBiquadSection. Each formula set first works out squared target gains for the upper end of
 * the spectrum and then solves for coefficients that meet them. The only member involved is type,
 * which init sets and generate reads, so init has to succeed first.
 */
#include "Audio/Filters/CAudioFilterHaldenGen.h"

#include "Audio/Filters/BiquadSection.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/Filters/CAudioFilterHaldenGen";
constexpr double kPi = 3.14159265358979323846;

double square(double x) { return x * x; }

// Both coefficient triples sum to 4K, so the gain at DC is exactly 1. The alternating sums b0 - b1
// + b2 and a0 - a1 + a2 are 4S and 4, so the gain at half the rate is S, the root of T. A g of
// exactly 1 would divide by zero in V.
void firstPeaking(double nu, double h, double g, BiquadCoefficients& o)
{
    // The caps keep w0 / 2 below pi / 2, where the tangent has its pole, and the lower cap for the
    // edge keeps it under a capped centre.
    const double w0 = 2 * kPi * std::fmin(double(0.49f), nu);
    const double wl = 2 * kPi * std::fmin(double(0.48f), nu * std::exp2(-h));
    const double X = w0 * w0, Y = wl * wl;
    const double U = square(std::tan(w0 / 2));
    // X / pi is the mirror image of half the rate about the centre on a log axis, and H is the
    // squared tangent of half of it. With nu = 0.25 the mirror is pi / 4, so H is about 0.172
    // while U is 1.
    const double H = square(std::tan(X / (2 * kPi)));
    const double pi2 = kPi * kPi, pi4 = pi2 * pi2;
    const double g2 = g * g;
    const double P1 = 2 * pi2 * X * Y * (g2 - 1);
    const double P2 = (g - g2) * Y * (pi4 + X * X);
    const double P3 = (1 - g) * pi2 * (X * X + Y * Y);
    const double T = (g * P1 + P2 + g2 * P3) / (P1 + P2 + P3);
    const double V = 1 / ((g2 - 1) * H);
    const double M = std::sqrt((g2 - T) * (g2 - 1)) * std::fabs(H * V);
    const double W = U * (2 * (M - 1) - U * (1 - T) * V);
    const double K = U * M;
    const double rW = std::sqrt(W);
    o.a0 = 1 + K + rW;
    o.a1 = 2 * (K - 1);
    o.a2 = 1 + K - rW;
    const double S = std::sqrt(T);
    const double O = std::sqrt((2 * S * (1 - S) - (g2 - 1) * K * (1 - T) * V) * K + T * W);
    o.b0 = S + O + K;
    o.b1 = 2 * (K - S);
    o.b2 = S - O + K;
}

// The numerator sums to 0, which blocks DC, and its alternating sum is 4 x gain x S against 4
// below, so half the rate gets gain x sqrt(T). gain scales only the numerator and never moves the
// poles.
void firstBandPass(double nu, double h, double gain, BiquadCoefficients& o)
{
    const double w0 = 2 * kPi * std::fmin(double(0.49f), nu);
    const double wl = 2 * kPi * std::fmin(double(0.48f), nu * std::exp2(-h));
    const double X = w0 * w0, Y = wl * wl;
    const double U = square(std::tan(w0 / 2));
    const double H = square(std::tan(X / (2 * kPi)));
    const double pi2 = kPi * kPi, pi4 = pi2 * pi2;
    const double Q1 = 2 * pi2 * X * Y;
    const double Q3 = -(pi2 / 2) * (X * X + Y * Y);
    const double T = (Q1 / 2 + Q3) / (Q1 + Q3 - Y * (pi4 + X * X) / 2);
    const double S = std::sqrt(T);
    const double M = std::sqrt(1 - T);
    const double K = U * M;
    const double W = U * (2 * (M - 1) + T * U / H);
    const double rW = std::sqrt(W);
    o.a0 = 1 + K + rW;
    o.a1 = 2 * (K - 1);
    o.a2 = 1 + K - rW;
    const double O = std::sqrt((T * K / H - 2 * S * S) * K + T * W);
    o.b0 = gain * (S + O);
    o.b1 = -2 * gain * S;
    o.b2 = gain * (S - O);
}

struct SecondEdges {
    double E, L, U;
};

SecondEdges secondEdges(double nu, double h)
{
    // eps and lam are the centre and the lower edge as fractions of half the rate, so pi x eps / 2
    // is the usual half angle w0 / 2. E and L are their squares.
    double eps = std::fmin(0.99, 2 * nu);
    double lam = std::fmin(0.98, 2 * nu * std::exp2(-h));
    // Keep the centre off a quarter of the rate, where a second gain is prescribed.
    if (std::fabs(eps - 0.5) < 0.01) {
        // At eps = 0.5, V would equal the squared peak gain and F in both callers would divide by
        // zero. Scaling both values keeps their ratio, for example 0.5 becomes 0.495.
        eps *= 0.99;
        lam *= 0.99;
    }
    return {eps * eps, lam * lam, square(std::tan(kPi * eps / 2))};
}

void secondPeaking(double nu, double h, double g, BiquadCoefficients& o)
{
    const auto [E, L, U] = secondEdges(nu, h);
    const double g2 = g * g;
    const double P = (g2 - g) * L;
    const double C = 2 * E * L * (1 - g2);
    const double D = (g - 1) * (L * L + E * E);
    const double N = g2 * D + g * C;
    // T is the squared gain aimed at for half the rate, V the one for a quarter of it. They differ
    // only in the factor 1 + E * E against 4 * E * E + 0.25.
    const double T = (N + (1 + E * E) * P) / ((1 + E * E) * P + C + D);
    const double V = (N + (4 * E * E + 0.25) * P) / ((4 * E * E + 0.25) * P + C + D);
    const double W = T - g2;
    const double A = std::sqrt((1 - g2) / W);
    const double F = 1 / ((V - g2) * W);
    const double J = (T - V) * (1 - g2) + U * U * W * (1 - V);
    const double K = 2 * U * W * (g2 - 1);
    const double M = 2 * U * W * (V - g2) * A;
    const double R = std::sqrt(F * (J + K + M));
    o.a0 = U + A + R;
    o.a1 = 2 * (U - A);
    o.a2 = U + A - R;
    const double rT = std::sqrt(T);
    const double S = rT * A;
    const double O = std::sqrt(F * (g2 * J + V * K + rT * M));
    o.b0 = U + S + O;
    o.b1 = 2 * (U - S);
    o.b2 = U + S - O;
}

// The peaking scheme with a numerator that sums to 0, so DC is blocked. The gain at half the rate
// is S / A, the root of T.
void secondBandPass(double nu, double h, BiquadCoefficients& o)
{
    const auto [E, L, U] = secondEdges(nu, h);
    const double half = 0.5 * (L * L + E * E);
    const double Z = half - E * L;
    const double T = Z / (half - 2 * E * L + 0.5 * L * (1 + E * E));
    const double V = Z / (half - 2 * E * L + 0.5 * L * (4 * E * E + 0.25));
    const double A = std::sqrt(1 / (1 - T));
    const double F = 1 / ((T - 1) * (V - 1));
    const double D = 2 * U * (T - 1);
    const double J = V - T - U * U * (T - 1) * V;
    const double R = std::sqrt(F * ((V - 1) * A * D + J + D));
    o.a0 = U + A + R;
    o.a1 = 2 * (U - A);
    o.a2 = U + A - R;
    const double S = std::sqrt(T) * A;
    const double O = std::sqrt(F * (V * D + J));
    o.b0 = S + O;
    o.b1 = -2 * S;
    o.b2 = S - O;
}

} // namespace

// The coefficient sums are 4 x G0 x W2 and 4 x W2, so DC gets G0, and the alternating sums give G1
// at half the rate. G must differ from both G0 and GB, since G00 and F are divisors.
void designPeakingEQ(double G0, double G, double GB, double nu0, double dnu, BiquadCoefficients& o)
{
    const double w0 = 2 * kPi * nu0;
    const double dw = 2 * kPi * dnu;
    const double pi2 = kPi * kPi;
    const double G2 = G * G, GB2 = GB * GB, G02 = G0 * G0;
    const double F = std::fabs(G2 - GB2);
    const double G00 = std::fabs(G2 - G02);
    const double F00 = std::fabs(GB2 - G02);
    const double q = square(w0 * w0 - pi2);
    const double G1sq = (G02 * q * F + G2 * pi2 * F00 * dw * dw) / (q * F + pi2 * F00 * dw * dw);
    const double G1 = std::sqrt(G1sq);
    const double G11 = std::fabs(G2 - G1sq);
    const double F11 = std::fabs(GB2 - G1sq);
    const double W2 = std::sqrt(G11 / G00) * square(std::tan(w0 / 2));
    const double DW = (1 + std::sqrt(F00 / F11) * W2) * std::tan(dw / 2);
    const double C = F11 * DW * DW - 2 * W2 * (std::fabs(GB2 - G0 * G1) - std::sqrt(F00 * F11));
    const double D = 2 * W2 * (std::fabs(G2 - G0 * G1) - std::sqrt(G00 * G11));
    const double A = std::sqrt((C + D) / F);
    const double B = std::sqrt((G2 * C + GB2 * D) / F);
    o.b0 = G1 + G0 * W2 + B;
    o.b1 = -2 * (G1 - G0 * W2);
    o.b2 = G1 - B + G0 * W2;
    o.a0 = 1 + W2 + A;
    o.a1 = -2 * (1 - W2);
    o.a2 = 1 + W2 - A;
}

CError* CAudioFilterHaldenGen::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    type = getAttrInt(CTextString("type"));
    // The unsigned cast rejects negative types with the same comparison.
    if (std::uint32_t(type) > 5u)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioFilterHaldenGen_init_InvalidType Invalid filter type '%1' specified."),
                        getAttrText(CTextString("type")));
    return nullptr;
}

void CAudioFilterHaldenGen::design(std::int32_t type, double sampleRate, double freq, double gain, double bw,
                                   BiquadCoefficients& o)
{
    const double nu = freq / sampleRate;
    const double h = bw / 2;
    // A gain of 1.0005 also becomes 0.999, which makes g * g - 1 about -0.002 instead of nearly 0.
    // The band-pass cases use the raw gain or none.
    const double g = type <= 2 && std::fabs(gain - 1) < 0.001 ? 0.999 : gain;
    switch (type) {
    case 0: firstPeaking(nu, h, g, o); break;
    case 1: secondPeaking(nu, h, g, o); break;
    // The band edges lie h octaves either side of the centre, so bw = 2 gives a width of 1.5 x nu.
    // The edge gain sqrt(g) is half the peak gain in decibels.
    case 2: designPeakingEQ(1, g, std::sqrt(g), nu, nu * (std::exp2(h) - std::exp2(-h)), o); break;
    case 3: firstBandPass(nu, h, gain, o); break;
    case 4: secondBandPass(nu, h, o); break;
    default: {
        const double nu0 = std::fmin(0.5, nu);
        // The upper edge stops at half the rate: nu0 = 0.4 with bw = 1 gives 0.5 - 0.283 = 0.217
        // rather than 0.283.
        designPeakingEQ(0, 1, 0.7071067811865476, nu0, std::fmin(0.5, std::exp2(h) * nu0) - std::exp2(-h) * nu0, o);
        break;
    }
    }
}

void CAudioFilterHaldenGen::generate(CAudioFilterGenOutput& output, double sampleRate,
                                     const CAudioFilterGenParams& params, void* context)
{
    double freq, gain, bw;
    if (!readBiquadParams(params, freq, gain, bw))
        return;
    // Written as a negated comparison so that a NaN frequency or rate is refused too.
    if (!(2.0 * freq <= sampleRate))
        return;
    BiquadCoefficients c;
    design(type, sampleRate, freq, gain, bw, c);
    // NaN designs (square roots of negative terms at extreme settings) append nothing.
    appendBiquadSection(output, context, 0, c);
}

} // namespace nrv
