// The biquad designers: the RBJ types against the analog prototypes they
// map by the bilinear transform (within 0.1 dB over the band), the Halden
// designs against their published values and their prescribed gains, the
// contract (no section above half the rate, no NaN sections, kernel sets
// shared per context) and the init errors.
#include "Audio/Filters/BiquadSection.h"
#include "Audio/Filters/CAudioFilterBypassGen.h"
#include "Audio/Filters/CAudioFilterHaldenGen.h"
#include "Audio/Filters/CAudioFilterRBJGen.h"
#include "Audio/Filters/CVendrelFilterWorkspace.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"

#include "NrvTagRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>

namespace {

using cd = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

// Works like registerAudioTags, but for the designers' tags: the flag keeps a second Designers
// object from registering them again.
void registerDesignerTags()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ASSERT_EQ(nrvtest::registerTags({{"audio:fltgen-bypass", &nrv::CAudioFilterBypassGen::create, nullptr},
                                     {"audio:fltgen-halden", &nrv::CAudioFilterHaldenGen::create, nullptr},
                                     {"audio:fltgen-rbj", &nrv::CAudioFilterRBJGen::create, nullptr}}),
              "");
}

/// A parameter block of freq, gain and bw.
struct Params {
    // The map ties each name to an index into values: freq to 0, gain to 1, bw to 2. The block
    // points at the map and the array inside this same object, so a copied Params would have a
    // block that still refers to the original. Keep it in place and alive while a designer reads
    // it.
    Params(double freq, double gain, double bw) : values{freq, gain, bw}
    {
        names.obtain(nrv::CTextString("freq"))->value = 0;
        names.obtain(nrv::CTextString("gain"))->value = 1;
        names.obtain(nrv::CTextString("bw"))->value = 2;
        block.names = &names;
        block.values = values;
        block.valueCount = 3;
    }
    nrv::CAudioFilterGenParams::NameMap names;
    double values[3];
    nrv::CAudioFilterGenParams block;
};

// A converter tree that designers are added to. The tree member is built before the constructor
// body, so the converter tags are registered ahead of the designer tags.
struct Designers {
    Designers() { registerDesignerTags(); }
    // With no error string, a failed init fails the test here; with one, the text goes to the
    // caller, who may still get a non-null designer that did not initialise.
    nrv::CAudioFilterGen* add(const char* tag, const audiotest::Attrs& attrs, std::string* error = nullptr)
    {
        std::string e;
        std::string name = "d";
        // The counter gives each designer a name of its own (d0, d1 and so on), as they are all
        // children of one root.
        name += std::to_string(count++);
        auto* gen = dynamic_cast<nrv::CAudioFilterGen*>(tree.addObject(tree.root(), tag, name.c_str(), attrs, &e));
        if (error)
            *error = e;
        else
            EXPECT_EQ(e, "");
        return gen;
    }
    audiotest::ConverterTree tree;
    int count = 0;
};

/// The response of a normalised section at w radians per sample.
cd response(const nrv::CAudioFilterGenResult& r, double w)
{
    const cd z1 = std::polar(1.0, -w);
    const cd num = r.numerator[0] + r.numerator[1] * z1 + r.numerator[2] * z1 * z1;
    const cd den = 1.0 + r.denominator[0] * z1 + r.denominator[1] * z1 * z1;
    return num / den;
}

// Takes an amplitude ratio: 2 gives about 6.02 dB and 1 gives 0. A ratio of 0 gives minus
// infinity, so zeros have to be compared as plain numbers.
double dB(double x) { return 20.0 * std::log10(x); }

TEST(CAudioFilterRBJGen, TypesMatchTheirAnalogPrototypesWithinATenthOfADecibel)
{
    Designers d;
    const double rate = 48000.0;
    struct Case {
        int type;
        double freq, gainDb, bw;
        // The analog response with the corner at s = j. Each case takes what it needs from Q and
        // A; the types without a gain ignore A.
        std::function<cd(cd s, double Q, double A)> prototype;
    };
    const Case cases[] = {
        {0, 1000, 0, 1.0, [](cd s, double Q, double) { return 1.0 / (s * s + s / Q + 1.0); }},
        {1, 300, 0, 2.0, [](cd s, double Q, double) { return s * s / (s * s + s / Q + 1.0); }},
        {2, 2500, 0, 0.5, [](cd s, double Q, double) { return (s / Q) / (s * s + s / Q + 1.0); }},
        {4, 5000, 0, 1.5, [](cd s, double Q, double) { return (s * s + 1.0) / (s * s + s / Q + 1.0); }},
        {5, 700, 0, 1.0, [](cd s, double Q, double) { return (s * s - s / Q + 1.0) / (s * s + s / Q + 1.0); }},
        {6, 641, 6, 4.82,
         [](cd s, double Q, double A) { return (s * s + s * (A / Q) + 1.0) / (s * s + s / (A * Q) + 1.0); }},
        {6, 9000, -9, 0.7,
         [](cd s, double Q, double A) { return (s * s + s * (A / Q) + 1.0) / (s * s + s / (A * Q) + 1.0); }},
        {7, 121, -12, 2.62,
         [](cd s, double Q, double A) {
             // At s = 0 this is A * A / 1, the full gain, and for large s it tends to A / A = 1,
             // so type 7 lifts or cuts the low end.
             const double k = std::sqrt(A) / Q;
             return A * (s * s + k * s + A) / (A * s * s + k * s + 1.0);
         }},
        {8, 3300, 8, 2.62,
         [](cd s, double Q, double A) {
             // The mirror image: at s = 0 it is A / A = 1 and for large s it tends to A * A, so
             // type 8 acts on the high end.
             const double k = std::sqrt(A) / Q;
             return A * (A * s * s + k * s + 1.0) / (s * s + k * s + A);
         }},
    };
    for (const Case& c : cases) {
        auto* gen = d.add("audio:fltgen-rbj", {{"type", std::to_string(c.type)}});
        ASSERT_NE(gen, nullptr);
        const double gain = std::pow(10.0, c.gainDb / 20.0);
        Params p(c.freq, gain, c.bw);
        nrv::CAudioFilterGenOutput out;
        gen->generate(out, rate, p.block, nullptr);
        ASSERT_EQ(out.results.size(), 1u) << c.type;
        // The prototype's Q from the octave bandwidth (alpha = sin w0 / 2Q).
        const double w0 = 2 * kPi * c.freq / rate;
        // The factor w0 / sin(w0) makes up for the squeezing of bandwidth by the bilinear
        // transform near the top of the band. At a low corner it is close to 1, and one octave
        // then gives Q = 1 / (2 * sinh(0.3466)), about 1.414.
        const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * c.bw * w0 / std::sin(w0));
        const double Q = std::sin(w0) / (2 * alpha);
        // A is the root of the linear gain because the prototypes apply it twice: at s = j the
        // peaking form is (A / Q) / (1 / (A * Q)) = A * A. For +6 dB the gain is about 1.995 and A
        // about 1.413.
        const double A = std::sqrt(gain);
        // Steps of 7 percent spread the points evenly on a logarithmic scale, from 20 Hz to below
        // 23520 Hz. The end stays under half the rate, where tan(w / 2) grows without bound.
        for (double f = 20.0; f < 0.49 * rate; f *= 1.07) {
            const double w = 2 * kPi * f / rate;
            // The bilinear transform with the corner mapped onto itself.
            const cd s(0.0, std::tan(w / 2) / std::tan(w0 / 2));
            const double want = std::abs(c.prototype(s, Q, A));
            const double got = std::abs(response(*out.results[0], w));
            if (want < 1e-4)
                continue;  // deep in a notch or stop band, dB differences say nothing
            ASSERT_NEAR(dB(got), dB(want), 0.1) << "type " << c.type << " at " << f << " Hz";
        }
    }
}

TEST(CAudioFilterRBJGen, UnityGainMakesPeakingAndShelvesTheIdentity)
{
    Designers d;
    for (int type : {6, 7, 8}) {
        auto* gen = d.add("audio:fltgen-rbj", {{"type", std::to_string(type)}});
        // A gain of 1 makes A equal to 1, and numerator and denominator of these prototypes then
        // become the same polynomial.
        Params p(1000, 1.0, 1.0);
        nrv::CAudioFilterGenOutput out;
        gen->generate(out, 44100.0, p.block, nullptr);
        ASSERT_EQ(out.results.size(), 1u);
        const auto& r = *out.results[0];
        EXPECT_NEAR(r.numerator[0], 1.0, 1e-12) << type;
        // The indices are shifted by one because the denominator's leading 1 is not stored:
        // numerator[1] pairs with denominator[0], and numerator[2] with denominator[1].
        EXPECT_NEAR(r.numerator[1], r.denominator[0], 1e-12) << type;
        EXPECT_NEAR(r.numerator[2], r.denominator[1], 1e-12) << type;
    }
}

TEST(CAudioFilterRBJGen, FlagsChangeWhatTheDesignReads)
{
    Designers d;
    // With is-gain-q the gain is both Q and A: peaking gain at the centre = gain.
    auto* gq = d.add("audio:fltgen-rbj", {{"type", "6"}, {"is-gain-q", "true"}});
    Params p(2000, 0.7071, 99.0);
    nrv::CAudioFilterGenOutput out;
    gq->generate(out, 48000.0, p.block, nullptr);
    ASSERT_EQ(out.results.size(), 1u);
    EXPECT_NEAR(std::abs(response(*out.results[0], 2 * kPi * 2000 / 48000.0)), 0.7071, 1e-9);
    // is-inverted flips the high-pass's sign and leaves the peaking type alone.
    for (int type : {1, 6}) {
        auto* plain = d.add("audio:fltgen-rbj", {{"type", std::to_string(type)}});
        auto* inv = d.add("audio:fltgen-rbj", {{"type", std::to_string(type)}, {"is-inverted", "true"}});
        Params q(800, 2.0, 1.0);
        nrv::CAudioFilterGenOutput a, b;
        plain->generate(a, 48000.0, q.block, nullptr);
        inv->generate(b, 48000.0, q.block, nullptr);
        // A change of sign leaves the magnitude as it was, so the coefficients themselves are
        // compared, not the responses.
        const double sign = type == 1 ? -1.0 : 1.0;
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(b.results[0]->numerator[std::uint32_t(i)], sign * a.results[0]->numerator[std::uint32_t(i)]);
    }
    // Type 10 has magnitude 1 at DC and at half the rate.
    auto* t10 = d.add("audio:fltgen-rbj", {{"type", "10"}});
    nrv::CAudioFilterGenOutput c;
    Params r(3000, 1.0, 1.0);
    t10->generate(c, 48000.0, r.block, nullptr);
    ASSERT_EQ(c.results.size(), 1u);
    EXPECT_NEAR(std::abs(response(*c.results[0], 0.0)), 1.0, 1e-12);
    EXPECT_NEAR(std::abs(response(*c.results[0], kPi)), 1.0, 1e-12);
}

TEST(CAudioFilterRBJGen, InitRefusesTypesOutsideTheTable)
{
    Designers d;
    auto* absent = d.add("audio:fltgen-rbj", {});
    ASSERT_NE(absent, nullptr);
    // Without a type attribute the designer initialises as type 0 instead of failing.
    EXPECT_EQ(dynamic_cast<nrv::CAudioFilterRBJGen*>(absent)->getType(), 0);
    const struct {
        const char* type;
        const char* message;
    } bad[] = {{"11", "Invalid filter type '11' specified."}, {"-1", "Invalid filter type '-1' specified."}};
    for (const auto& b : bad) {
        std::string error;
        d.add("audio:fltgen-rbj", {{"type", b.type}}, &error);
        EXPECT_EQ(error, b.message);
    }
    std::string error;
    // Type 6 is valid for the RBJ designer, as the peaking cases show, but the Halden designer
    // refuses it; each has a range of its own.
    d.add("audio:fltgen-halden", {{"type", "6"}}, &error);
    EXPECT_EQ(error, "Invalid filter type '6' specified.");
}

TEST(CAudioFilterRBJGen, NoSectionAboveHalfTheRateOrForADegenerateDesign)
{
    Designers d;
    auto* lp = d.add("audio:fltgen-rbj", {{"type", "0"}});
    // The frequency is held against half the rate: 21000 lies below 22050 and gives one section,
    // above 16000 and gives none. At 42000 it is exactly half, and a NaN frequency gives none
    // either.
    const struct {
        double rate, freq;
        std::size_t sections;
    } table[] = {{44100, 21000, 1}, {32000, 21000, 0}, {42000, 21000, 0}, {48000, NAN, 0}};
    for (const auto& e : table) {
        Params p(e.freq, 1.0, 1.0);
        nrv::CAudioFilterGenOutput out;
        lp->generate(out, e.rate, p.block, nullptr);
        EXPECT_EQ(out.results.size(), e.sections) << e.rate << " " << e.freq;
    }
    // Exactly half the rate is designed, but its coefficients would be NaN:
    // the section is refused so the module keeps its previous filter.
    Params half(21000, 1.0, 1.0);
    // Here w0 is pi and its sine is nearly 0, so w0 / sin(w0) is around 1e16 and the sinh of the
    // bandwidth formula overflows to infinity. Dividing infinity by infinity then yields NaN.
    nrv::CAudioFilterGenOutput out;
    lp->generate(out, 42000.0, half.block, nullptr);
    EXPECT_EQ(out.results.size(), 0u);
    // A block without bw designs nothing.
    Params p(1000, 1.0, 1.0);
    // The block points at this map, so it sees the removal at once; the third value is still in
    // the array but can no longer be found by name.
    p.names.erase(nrv::CTextString("bw"));
    lp->generate(out, 48000.0, p.block, nullptr);
    EXPECT_EQ(out.results.size(), 0u);
}

TEST(CAudioFilterRBJGen, DesignersShareOneWorkspaceAndOneKernelSetPerKey)
{
    Designers d;
    // Must outlive the outputs' use below, since the kernel pointers in them lead to sets kept for
    // this context.
    nrv::CVendrelContext context;
    auto* shelf = d.add("audio:fltgen-rbj", {{"type", "7"}});
    auto* lp = d.add("audio:fltgen-rbj", {{"type", "0"}});
    auto* peak = d.add("audio:fltgen-halden", {{"type", "1"}});
    Params p(500, 2.0, 1.0);
    nrv::CAudioFilterGenOutput a, b, c;
    shelf->generate(a, 48000.0, p.block, &context);
    lp->generate(b, 48000.0, p.block, &context);
    peak->generate(c, 48000.0, p.block, &context);
    auto* space = nrv::getFilterWorkspace(&context);
    // The workspace sits in the context under key 65535, which is where designers of different
    // classes find the same one.
    EXPECT_EQ(space, context.workspace(65535));
    // Three designs make two sets: the RBJ shelf and the Halden peak share one, and the low-pass
    // has its own.
    EXPECT_EQ(space->setCount(), 2u);
    EXPECT_EQ(a.results[0]->kernel, c.results[0]->kernel);
    // The result carries the kernel as an untyped pointer, so the cast has to name the type that
    // was stored.
    const auto* set = static_cast<const Vendrel_kernelset*>(b.results[0]->kernel);
    EXPECT_EQ(set->process, &Vendrel_fltbiqlp);
    EXPECT_EQ(set->init, &Vendrel_fltbiqi);
    EXPECT_EQ(set->update, &Vendrel_fltbiqu);
    EXPECT_EQ(set->stateSize, std::int32_t(sizeof(Vendrel_fltbiqstate)));
    // Without a context: the same coefficients, no kernel set.
    nrv::CAudioFilterGenOutput none;
    shelf->generate(none, 48000.0, p.block, nullptr);
    EXPECT_EQ(none.results[0]->kernel, nullptr);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(none.results[0]->numerator[i], a.results[0]->numerator[i]);
}

TEST(CAudioFilterHaldenGen, PeakingExamplesHoldToNineDecimals)
{
    const struct {
        // A row gives its gain in one of two forms: a gain above 0 is used as it is, otherwise
        // gainDb is converted, so 6 dB becomes about 1.995.
        double rate, freq, gainDb, gain, bw;
        double b[3], a[2];
    } table[] = {
        {48000, 641, 6, 0, 4.82, {1.154277707, -1.731299112, 0.583022238}, {-1.707692644, 0.713693477}},
        {44100, 121, -12, 0, 2.62, {0.971409327, -1.923507495, 0.952384035}, {-1.923973079, 0.924258946}},
        {48000, 12000, 0, 2.0, 1.0, {1.323001823, -0.162694103, 0.230600536}, {-0.059774950, 0.450683206}},
    };
    Designers d;
    auto* gen = d.add("audio:fltgen-halden", {{"type", "1"}});
    for (const auto& e : table) {
        Params p(e.freq, e.gain > 0 ? e.gain : std::pow(10.0, e.gainDb / 20.0), e.bw);
        nrv::CAudioFilterGenOutput out;
        gen->generate(out, e.rate, p.block, nullptr);
        ASSERT_EQ(out.results.size(), 1u);
        // The tolerance is half a unit of the ninth decimal, the rounding of the table. As a check
        // on row one, the response at DC is 0.006000833 over 0.006000833, so the peak leaves DC at
        // 1.
        for (std::uint32_t i = 0; i < 3; ++i)
            EXPECT_NEAR(out.results[0]->numerator[i], e.b[i], 5e-10) << e.freq << " b" << i;
        for (std::uint32_t i = 0; i < 2; ++i)
            EXPECT_NEAR(out.results[0]->denominator[i], e.a[i], 5e-10) << e.freq << " a" << i + 1;
    }
}

TEST(CAudioFilterHaldenGen, DesignsMeetTheirGainsAtDcCentreAndNyquist)
{
    const double rate = 48000.0;
    for (int type = 0; type < 6; ++type) {
        for (double freq : {150.0, 1000.0, 6000.0}) {
            for (double gainDb : {-9.0, 7.0}) {
                const double gain = std::pow(10.0, gainDb / 20.0);
                const double bw = 1.3;
                nrv::BiquadCoefficients c;
                // Calls the static design directly, with no designer object, tag or init in
                // between; appendBiquadSection then turns the raw coefficients into a normalised
                // section that response can evaluate.
                nrv::CAudioFilterHaldenGen::design(type, rate, freq, gain, bw, c);
                nrv::CAudioFilterGenOutput out;
                ASSERT_TRUE(nrv::appendBiquadSection(out, nullptr, 0, c)) << type;
                const auto& r = *out.results[0];
                // Frequency as a fraction of the rate, at most 6000 / 48000 = 0.125 here. For
                // types 0 and 3 the centre is limited to 0.49, written as a float and then
                // widened, which this input range does not reach.
                const double nu = freq / rate;
                double centre = 2 * kPi * nu;
                if (type == 0 || type == 3)
                    centre = 2 * kPi * std::fmin(double(0.49f), nu);
                const bool peaking = type <= 2;
                // Types 0 to 2 are 1 at DC and reach the gain at the centre. Type 3 is 0 at DC and
                // also has the gain at its centre, while types 4 and 5 go from 0 at DC to 1.
                const double atCentre = peaking ? gain : (type == 3 ? gain : 1.0);
                // Compared as a plain ratio, since for types 3 to 5 the target is 0 and has no
                // value in decibels.
                EXPECT_NEAR(std::abs(response(r, 0.0)), peaking ? 1.0 : 0.0, 1e-9) << type << " " << freq;
                EXPECT_NEAR(dB(std::abs(response(r, centre))), dB(atCentre), 1e-6) << type << " " << freq;
                EXPECT_TRUE(std::isfinite(std::abs(response(r, kPi)))) << type;
            }
        }
    }
}

TEST(CAudioFilterHaldenGen, UnityGainIsDesignedAsAHairBelow)
{
    nrv::BiquadCoefficients c;
    nrv::CAudioFilterHaldenGen::design(1, 48000.0, 1000.0, 1.0, 1.0, c);
    nrv::CAudioFilterGenOutput out;
    ASSERT_TRUE(nrv::appendBiquadSection(out, nullptr, 0, c));
    // 0.999 is about -0.0087 dB, far outside the tolerance of 1e-6 dB around 0, so an exact unity
    // design would not pass.
    EXPECT_NEAR(dB(std::abs(response(*out.results[0], 2 * kPi * 1000.0 / 48000.0))), dB(0.999), 1e-6);
}

TEST(CAudioFilterBypassGen, DesignsNothing)
{
    Designers d;
    auto* gen = d.add("audio:fltgen-bypass", {});
    Params p(1000, 2.0, 1.0);
    nrv::CAudioFilterGenOutput out;
    // The gain of 2 would call for a real filter from a peaking designer; this one has to leave
    // the output empty whatever the block holds.
    gen->generate(out, 48000.0, p.block, nullptr);
    EXPECT_TRUE(out.results.empty());
}

} // namespace
