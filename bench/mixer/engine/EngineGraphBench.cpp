// CPU time per second of audio of a mixer graph built through the engine:
// 16 stereo inputs, each with volume and the 11-band equalizer, each routed
// to 4 outputs (2, 4, 6 and 8 channels, with their up-mix matrices and
// volume and equalizer of their own): 64 routes, 16 master and 48 slave
// splits. Beside it, the plain loop of the same arithmetic without the
// equalizer (volume, matrix, sum) as the memory-bound anchor.
#include "AudioDevices.h"

#include "bass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace lanternmix;

namespace {

constexpr int kRate = 48000;
constexpr int kInputs = 16;
constexpr int kBlock = 512;
const int kOutChannels[4] = {2, 4, 6, 8};

// An input whose captured audio is a push stream the benchmark fills: the
// channel graph an enabled WASAPI input holds, without the device.
class TBenchInput : public TInputAudioDeviceStream {
public:
    explicit TBenchInput(int Index) {
        ID = "Input: bench " + std::to_string(Index);
        Name = ID;
        SourceChannel = BASS_StreamCreate(kRate, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, STREAMPROC_PUSH, nullptr);
        BASS_CHANNELINFO I{};
        BASS_ChannelGetInfo(SourceChannel, &I);
        ChannelInfo = {I.freq, I.chans, I.flags};
        Channel = BASS_Split_StreamCreate(SourceChannel, BASS_STREAM_DECODE, nullptr);
        MonitorSplitChannel = BASS_Split_StreamCreate(SourceChannel, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
        Volume = 0.8f;
        CreateVolumeFX();
    }
};

void Equalize(TAudioDeviceStream& S, int Seed) {
    S.EqualizerSettings->Enabled = true;
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) S.EqualizerSettings->Band(b) = (b + Seed) % 7 - 3;
    S.ApplyEqualizer();
}

struct TGraph {
    std::vector<std::unique_ptr<TOutputAudioDeviceStream>> Outputs;
    std::vector<std::unique_ptr<TBenchInput>> Inputs;
    std::vector<std::vector<float>> Signals;
    TGraph() {
        InitializeAudioEngine();
        for (int o = 0; o < 4; ++o) {
            auto Out = std::make_unique<TOutputAudioDeviceStream>();
            Out->ID = "Output: bench " + std::to_string(o);
            Out->DeviceType = dtNULL;
            Out->SampleRate = kRate;
            Out->Channels = kOutChannels[o];
            Out->Enable();
            // The benchmark pulls the mixers itself, as fast as it can.
            BASS_ChannelStop(Out->Channel);
            Equalize(*Out, o);
            Outputs.push_back(std::move(Out));
        }
        for (int i = 0; i < kInputs; ++i) {
            auto In = std::make_unique<TBenchInput>(i);
            Equalize(*In, i);
            for (auto& Out : Outputs) {
                Out->AddInputDeviceStream(In.get());
                TBASSMixingMatrix M;
                CreateMixingMatrix(M, 2, Out->Channels);
                GetUpDownMixingMatrix(M, 2, Out->Channels);
                In->ApplyChannelMatrix(Out.get(), M, false);
            }
            std::vector<float> S(static_cast<std::size_t>(kRate) * 2);
            for (int f = 0; f < kRate; ++f)
                for (int c = 0; c < 2; ++c) S[f * 2 + c] = static_cast<float>(0.2 * std::sin(0.01 * (i + 1) * f + c));
            Signals.push_back(std::move(S));
            Inputs.push_back(std::move(In));
        }
    }
    ~TGraph() {
        for (auto& In : Inputs) In->DisableAll();
        for (auto& Out : Outputs) Out->Disable();
    }
};

void BM_EngineGraph_16StereoInputsTo4Outputs_PerSecondOfAudio(benchmark::State& State) {
    TGraph G;
    std::vector<float> Buffer(static_cast<std::size_t>(kBlock) * 8);
    // Past the routes' one-second fade-in, so the measured seconds mix at full level.
    for (int Warm = 0; Warm < 2; ++Warm) {
        for (std::size_t i = 0; i < G.Inputs.size(); ++i)
            BASS_StreamPutData(G.Inputs[i]->SourceChannel, G.Signals[i].data(), kRate * 2 * sizeof(float));
        for (int Done = 0; Done < kRate; Done += kBlock)
            for (auto& Out : G.Outputs)
                BASS_ChannelGetData(Out->SourceChannel, Buffer.data(), kBlock * Out->Channels * sizeof(float));
    }
    std::size_t Pulled = 0;
    for (auto _ : State) {
        for (std::size_t i = 0; i < G.Inputs.size(); ++i)
            BASS_StreamPutData(G.Inputs[i]->SourceChannel, G.Signals[i].data(), kRate * 2 * sizeof(float));
        for (int Done = 0; Done < kRate; Done += kBlock)
            for (auto& Out : G.Outputs) {
                const DWORD Got =
                    BASS_ChannelGetData(Out->SourceChannel, Buffer.data(), kBlock * Out->Channels * sizeof(float));
                if (Got != static_cast<DWORD>(-1)) Pulled += Got;
            }
        benchmark::DoNotOptimize(Buffer.data());
    }
    State.counters["bytes_out_per_s_audio"] =
        benchmark::Counter(static_cast<double>(Pulled) / static_cast<double>(State.iterations()));
    State.SetLabel("one iteration = 1 s of audio at 48 kHz");
}
BENCHMARK(BM_EngineGraph_16StereoInputsTo4Outputs_PerSecondOfAudio)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The anchor: for every output block, every input's stereo block scaled by
// its volume, spread by its matrix and summed, with nothing else.
void BM_PlainMatrixLoop_SameRoutes_PerSecondOfAudio(benchmark::State& State) {
    std::vector<std::vector<float>> Signals(kInputs, std::vector<float>(static_cast<std::size_t>(kRate) * 2, 0.1f));
    std::vector<std::vector<float>> Mixes(4);
    std::vector<TBASSMixingMatrix> Matrices(4);
    for (int o = 0; o < 4; ++o) {
        Mixes[o].assign(static_cast<std::size_t>(kBlock) * kOutChannels[o], 0.0f);
        CreateMixingMatrix(Matrices[o], 2, kOutChannels[o]);
        GetUpDownMixingMatrix(Matrices[o], 2, kOutChannels[o]);
    }
    for (auto _ : State) {
        for (int Done = 0; Done < kRate; Done += kBlock)
            for (int o = 0; o < 4; ++o) {
                const int Oc = kOutChannels[o];
                std::fill(Mixes[o].begin(), Mixes[o].end(), 0.0f);
                for (int i = 0; i < kInputs; ++i) {
                    const float* In = Signals[i].data() + static_cast<std::size_t>(Done) * 2;
                    for (int f = 0; f < kBlock; ++f)
                        for (int c = 0; c < Oc; ++c)
                            Mixes[o][f * Oc + c] +=
                                0.8f * (Matrices[o][c][0] * In[f * 2] + Matrices[o][c][1] * In[f * 2 + 1]);
                }
                benchmark::DoNotOptimize(Mixes[o].data());
            }
    }
    State.SetLabel("one iteration = 1 s of audio at 48 kHz");
}
BENCHMARK(BM_PlainMatrixLoop_SameRoutes_PerSecondOfAudio)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
