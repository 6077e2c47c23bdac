// One run, side by side, through the test host at 48 kHz stereo: sorrelgeq
// at its defaults and with all 16 bands of both groups moved, and LSP's
// Graphic Equalizer x16 Stereo in FIR and FFT mode with its bands moved the
// same way. Reported: time per sample and channel (counter "per_sample_ch", s)
// and the plug-in's latency after the first blocks (counter "latency"); the
// last output block's level (counter "out_rms", an error when silent).
// Plugin 6 is sorrelgeq in a host that never asks for an arrangement (all
// eight pins, two of them fed; the definition's routing runs those two),
// plugin 7 sorrelgeq as bass_vst runs it on a stereo stream (interleaved, in
// place), plugin 8 sorrelgeq arranged for eight channels with two of them fed
// (all eight run); each counts the two channels fed.
// With SORRELGEQ_COMPARE set to the path of another build of the module, that
// build runs beside this one at its defaults and moved (plugins 4 and 5); run
// with --benchmark_enable_random_interleaving=true to spread the machine's load.
#include "ThirdPartyPlugins.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"
#include "platform/vst2/host/SpeakerArrangementBuffer.h"
#include "VstInstance.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// Band gains moved: a tilt with alternating ripple, in normalized terms.
float movedBand(int band) { return float(0.5 + 0.3 * std::sin(0.9 * band) + (band % 2 ? 0.1 : -0.1)); }

/// A host that answers but keeps no log of the calls.
platform::vst2::host::HostConfig quietHost()
{
    platform::vst2::host::HostConfig config;
    config.recordCalls = false;
    return config;
}

/// The root mean square of the first `channels` outputs as counter "out_rms";
/// false (and the run marked as an error) when it is zero or not finite, so a
/// figure never stands for a module that stopped processing.
template <class Channel> bool checkOutput(benchmark::State& state, Channel channel, int channels, int samples) {
  double sum = 0.0;
  for (int c = 0; c < channels; ++c) {
    const float* data = channel(c);
    for (int i = 0; i < samples; ++i)
      sum += double(data[i]) * double(data[i]);
  }
  const double rms = std::sqrt(sum / double(channels * samples));
  state.counters["out_rms"] = rms;
  if (!(rms > 0.0) || !std::isfinite(rms)) {
    state.SkipWithError("output silent or not finite");
    return false;
  }
  return true;
}

struct Subject {
    RecordingHost host{quietHost()};
    std::unique_ptr<Plugin> plugin;
    std::string error;
    bool ok = false;
};

/// kind: 0 sorrelgeq defaults, 1 sorrelgeq moved, 2 LSP FIR, 3 LSP FFT,
/// 4 and 5 the comparison build of sorrelgeq at its defaults and moved,
/// 6 sorrelgeq at its defaults never asked for an arrangement, 8 at its
/// defaults arranged for eight channels.
void configure(Subject& s, int kind)
{
    const bool arranged = kind != 6;
    const int arrangedChannels = kind == 8 ? 8 : 2;
    if (kind == 6 || kind == 8)
        kind = 0;
    const bool lsp = kind == 2 || kind == 3;
    const char* compare = std::getenv("SORRELGEQ_COMPARE");
    if (kind >= 4 && (!compare || !*compare)) {
        s.error = "SORRELGEQ_COMPARE not set";
        return;
    }
    const char* path = lsp ? lmx::peers::kLspGraphEqualizerX16Stereo : (kind >= 4 ? compare : SORRELGEQ_MODULE);
    if (kind >= 4)
        kind -= 4;
    s.plugin = Plugin::load(path, s.host, s.error);
    if (!s.plugin)
        return;
    Plugin& p = *s.plugin;
    if (!lsp) {
        // Stereo, as the host of the comparison runs it (the module announces 8
        // channels); kinds 6 and 8 as their comments say.
        platform::vst2::host::SpeakerArrangementBuffer in(arrangedChannels), out(arrangedChannels);
        if (arranged)
            p.dispatch(effSetSpeakerArrangement, 0, in.asValue(), out.get());
        if (kind == 1)
            for (int g = 0; g < 2; ++g)
                for (int b = 0; b < 16; ++b)
                    p.setParameter(1 + 17 * g + b, movedBand(b));
    } else {
        // LSP: the equalizer mode list "mode" and the band gains "g_0".."g_15".
        for (int i = 0; i < p.numParams(); ++i) {
            const std::string name = lower(p.parameterName(i));
            if (name == "mode") {
                // Step through the list until the display names the mode.
                for (int step = 0; step <= 16; ++step) {
                    p.setParameter(i, float(step) / 16.0f);
                    if (lower(p.parameterDisplay(i)) == (kind == 2 ? "fir" : "fft"))
                        break;
                }
            } else if (name.size() > 2 && name.rfind("g_", 0) == 0 && std::isdigit(static_cast<unsigned char>(name[2]))) {
                p.setParameter(i, movedBand(std::stoi(name.substr(2)) % 16));
            }
        }
    }
    p.setup(48000.0f, 4096);
    p.resume();
    s.ok = true;
}

void runEqualizer(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const int block = int(state.range(1));
    Subject s;
    configure(s, kind);
    if (!s.ok) {
        state.SkipWithError(("cannot load: " + s.error).c_str());
        return;
    }
    Plugin& p = *s.plugin;
    const int channels = 2;
    PlanarBuffer<float> in(p.numInputs(), block), out(p.numOutputs(), block);
    unsigned x = 1;
    for (int c = 0; c < in.channels(); ++c)
        for (int i = 0; i < block; ++i) {
            x = x * 1664525u + 1013904223u;
            in.channel(c)[std::size_t(i)] = c < channels ? float(x >> 8) / float(1u << 24) - 0.5f : 0.0f;
        }
    // Warm up: filters designed, buffers taken, latency settled, and at
    // least 32768 samples through, past LSP's 12288 of latency, so that the
    // output checked below carries the signal even after one timed block.
    for (int i = 0; i < 64 || i * block < 32768; ++i)
      p.process(in.data(), out.data(), block);
    for (auto _ : state) {
        p.process(in.data(), out.data(), block);
        benchmark::DoNotOptimize(out.channel(0).data());
    }
    // The output checked: the fed channels carry a finite, non-silent signal.
    if (!checkOutput(
            state, [&](int c) { return out.channel(c).data(); }, channels, block))
      return;
    // The latency the host sees after a resume.
    p.suspend();
    p.resume();
    state.counters["latency"] = double(p.effect()->initialDelay);
    // Seconds per sample and channel (shown with an SI prefix, "n" for ns).
    state.counters["per_sample_ch"] = benchmark::Counter(double(state.iterations()) * block * channels,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const char* names[] = {"sorrelgeq defaults",   "sorrelgeq 16 bands moved",   "LSP x16 FIR",
                           "LSP x16 FFT",          "compared build defaults", "compared build 16 bands moved",
                           "sorrelgeq defaults, 8 pins unasked", "", "sorrelgeq defaults, 8 arranged"};
    state.SetLabel(names[kind]);
}

/// sorrelgeq on a 48 kHz stereo float stream through bass_vst's instance
/// (which offers the stream's arrangement before resuming): one block of
/// interleaved frames processed in place. The block is refilled each time
/// (a copy of 2 x block floats, also in the figure) so every run sees noise.
void runBassVstStereo(benchmark::State& state)
{
    const int block = int(state.range(1));
    platform::bass::vst::ChannelFormat format;
    format.rate = 48000;
    format.channels = 2;
    format.isFloat = true;
    int code = 0;
    auto instance = platform::bass::vst::Instance::load(SORRELGEQ_MODULE, format, code);
    if (!instance) {
        state.SkipWithError(("bass_vst cannot load sorrelgeq, code " + std::to_string(code)).c_str());
        return;
    }
    const std::size_t samples = std::size_t(block) * 2;
    std::vector<float> source(samples), buffer(samples);
    unsigned x = 1;
    for (float& v : source) {
        x = x * 1664525u + 1013904223u;
        v = float(x >> 8) / float(1u << 24) - 0.5f;
    }
    const auto bytes = std::uint32_t(samples * sizeof(float));
    for (int i = 0; i < 64; ++i) {
        std::memcpy(buffer.data(), source.data(), bytes);
        instance->process(buffer.data(), bytes);
    }
    for (auto _ : state) {
        std::memcpy(buffer.data(), source.data(), bytes);
        instance->process(buffer.data(), bytes);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Interleaved: the whole block as one channel of 2 x block samples.
    if (!checkOutput(
            state, [&](int) { return buffer.data(); }, 1, int(samples)))
      return;
    state.counters["latency"] = double(instance->plugin().effect()->initialDelay);
    state.counters["pins"] = double(instance->plugin().numInputs());
    state.counters["per_sample_ch"] = benchmark::Counter(double(state.iterations()) * block * 2,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("sorrelgeq through bass_vst, stereo stream");
}

} // namespace

BENCHMARK(runEqualizer)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 8}, {64, 512, 4096}})
    ->ArgNames({"plugin", "block"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(runBassVstStereo)
    ->ArgsProduct({{7}, {64, 512, 4096}})
    ->ArgNames({"plugin", "block"})
    ->Unit(benchmark::kMicrosecond);
