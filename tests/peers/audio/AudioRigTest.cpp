// The rig's own helpers: measurements against signals of known level, the WAV
// reader against files written by a peer (sox), child processes bounded.
#include "Process.h"
#include "Signals.h"
#include "TempFolder.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>

using namespace lmx::peer;

// 24000 frames at 48000 Hz last half a second, so each tone here fills whole cycles (440 Hz: 220)
// and a probe at another listed frequency reads almost nothing.
TEST(AudioRigTest, Goertzel_MeasuresTheAmplitudeOfItsFrequencyOnly) {
    struct Case {
        double freq, amplitude, probe, expected;
    };
    const Case cases[] = {
        {1000.0, 0.5, 1000.0, 0.5},
        {440.0, 0.25, 440.0, 0.25},
        {440.0, 0.25, 1000.0, 0.0},  // another frequency is not seen
        {5000.0, 1.0, 5000.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq);
        const auto s = sine(48000, 2, 24000, c.freq, c.amplitude);
        EXPECT_NEAR(goertzelLevel(s.data(), 24000, 2, 1, 48000, c.probe), c.expected, 0.002);
        // RMS and peak ignore the probe, so the row expecting 0 would only repeat the 440 Hz
        // check. A sine of amplitude 0.5 has an RMS of about 0.354.
        if (c.expected > 0) {
            EXPECT_NEAR(rms(s.data(), 24000, 2, 0), c.amplitude / std::sqrt(2.0), 1e-3);
            EXPECT_NEAR(peak(s.data(), 24000, 2, 0), c.amplitude, 1e-3);
        }
    }
}

TEST(AudioRigTest, FindOffset_FindsWhereANeedleWasCut) {
    const auto hay = noise(2, 4000, 0.5, 99);
    for (std::size_t at : {0u, 17u, 1234u, 3000u}) {
        std::vector<float> needle(256);
        // The samples are interleaved, so channel 1 of frame f is hay[f * 2 + 1]; at 17 the needle
        // starts at hay[35].
        for (std::size_t i = 0; i < needle.size(); ++i) needle[i] = hay[(at + i) * 2 + 1];
        EXPECT_EQ(findOffset(hay.data(), 4000, 2, 1, needle.data(), needle.size(), 4000), static_cast<long>(at));
    }
    // A needle of 20 frames cannot fit in 10, which must give -1 and not a read past the end.
    EXPECT_EQ(findOffset(hay.data(), 10, 2, 0, hay.data(), 20, 5), -1);
}

TEST(AudioRigTest, ReadWav_ReadsWhatSoxWrote) {
    lmx::test::TempFolder dir;
    const auto x = sine(8000, 2, 800, 500.0, 0.5);
    ASSERT_TRUE(writeRawFloat(dir.file("x.raw"), x));
    struct Case {
        const char* bits;
        const char* encoding;
        double tolerance;
    };
    // 1/16384 is two steps of a 16-bit sample; 1e-6 is about eight steps of a 24-bit one.
    for (const Case& c : {Case{"16", "signed-integer", 1.0 / 16384}, Case{"24", "signed-integer", 1e-6},
                          Case{"32", "floating-point", 1e-7}}) {
        SCOPED_TRACE(c.bits);
        const std::string wav = dir.file(std::string("x") + c.bits + ".wav");
        // -D turns off dither, whose noise would blur the comparison. The options before x.raw
        // describe that headerless input, those after it the WAV.
        ASSERT_EQ(Process::run({"sox", "-D", "-t", "raw", "-r", "8000", "-c", "2", "-e", "floating-point", "-b", "32",
                                dir.file("x.raw"), "-b", c.bits, "-e", c.encoding, wav}),
                  0);
        Audio a;
        std::string error;
        ASSERT_TRUE(readWav(wav, a, &error)) << error;
        EXPECT_EQ(a.rate, 8000);
        EXPECT_EQ(a.channels, 2);
        // Fatal on a mismatch, because the loop below indexes both vectors by x's size.
        ASSERT_EQ(a.samples.size(), x.size());
        double worst = 0;
        for (std::size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::fabs(double(a.samples[i]) - x[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(AudioRigTest, ReadWav_RefusesWhatIsNotAWav) {
    lmx::test::TempFolder dir;
    const std::string p = dir.file("bad.wav");
    // An empty file, a RIFF header without chunks, and a fmt chunk that announces 16 bytes but
    // holds 2. The explicit lengths keep the zero bytes, which would otherwise end the strings.
    for (const std::string& text : {std::string(), std::string("RIFF\x04\0\0\0WAVE", 12),
                                    std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x02\0", 22)}) {
        std::ofstream(p, std::ios::binary) << text;
        Audio a;
        EXPECT_FALSE(readWav(p, a));
    }
}

TEST(AudioRigTest, Run_IsBoundedAndReportsTheExitStatus) {
    std::string out;
    EXPECT_EQ(Process::run({"sh", "-c", "echo hi; exit 3"}, {}, &out), 3);
    EXPECT_EQ(out, "hi\n");
    // A second run into the same string also shows that run() replaces its content.
    EXPECT_EQ(Process::run({"sh", "-c", "echo $LMX_RIG_PROBE"}, {{"LMX_RIG_PROBE", "x=1"}}, &out), 0);
    EXPECT_EQ(out, "x=1\n");
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Process::run({"sleep", "10"}, {}, nullptr, 200), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
    // The fork succeeds and only the exec fails, so the child's own 127 comes back, not -1.
    EXPECT_EQ(Process::run({"/nonexistent/program"}), 127);
}
