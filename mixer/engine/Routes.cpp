// Routes and monitor routes: a split of the input's SourceChannel in the
// output's mixer, with its channel matrix and a one-second fade-in.
#include "AudioDevices.h"

#include "bass.h"
#include "bassmix.h"

#include <algorithm>

namespace lanternmix {

namespace {

// BASS_MIXER_MATRIX gives the source a channel matrix, which the matrix calls below depend on;
// BASS_MIXER_BUFFER keeps its recent audio so that levels and data can be read from it without
// taking audio from the mixer.
constexpr DWORD kSourceAdd = BASS_MIXER_MATRIX | BASS_MIXER_BUFFER;

// Stream locks for an operation on several streams: taken in the order given,
// released in reverse, also when the operation raises.
class TStreamLocks {
public:
    // Null entries are skipped, so a list may name a stream that does not exist. A stream is noted
    // in mHeld only after its lock has been taken, so the destructor releases just what is held.
    explicit TStreamLocks(std::initializer_list<TAudioDeviceStream*> Streams) {
        for (TAudioDeviceStream* S : Streams)
            if (S) {
                S->Lock();
                mHeld.push_back(S);
            }
    }
    ~TStreamLocks() {
        for (auto It = mHeld.rbegin(); It != mHeld.rend(); ++It) (*It)->UnLock();
    }
    // A copy would release the same locks a second time.
    TStreamLocks(const TStreamLocks&) = delete;
    TStreamLocks& operator=(const TStreamLocks&) = delete;

private:
    std::vector<TAudioDeviceStream*> mHeld;
};

// Silence to full level over one second of `Timebase`'s audio.
void FadeIn(THandle Split, THandle Timebase) {
    // Envelope positions count bytes of the mixer's output, so `Timebase` has to be the mixer the
    // split plays in, not the input. For a 48 kHz stereo float mixer one second is 48000 * 2 * 4 =
    // 384000, the position of the second node.
    const BASS_MIXER_NODE Nodes[2] = {{0, 0.0f}, {BASS_ChannelSeconds2Bytes(Timebase, 1.0), 1.0f}};
    BASS_Mixer_ChannelSetEnvelope(Split, BASS_MIXER_ENV_VOL, Nodes, 2);
}

}  // namespace

// Builds a route in a fixed order: make the split, bind it to a route record, rewind the source,
// join the mixer, fade in, list the input, then settle the matrix. The matrix comes last because
// it is read back from the mixer, which knows the split only after it has joined.
void TOutputAudioDeviceStream::AddInputDeviceStream(TInputAudioDeviceStream* Input) {
    if (!Input) return;
    TStreamLocks Locks{this, Input};
    // Only a split without BASS_SPLIT_SLAVE pulls audio from the source; a slave reads what is
    // already in the splitter's buffer. The first route therefore gets a pulling split, and one
    // added while another split exists becomes a slave. This is asked before the new split is
    // entered in a record.
    const bool HasSplit = std::any_of(Input->OutputChannels.begin(), Input->OutputChannels.end(),
                                      [](const TOutputChannel& R) { return R.SpliterChannel != 0; });
    const THandle Split =
        BASS_Split_StreamCreate(Input->SourceChannel, HasSplit ? BASS_STREAM_DECODE | BASS_SPLIT_SLAVE : BASS_STREAM_DECODE,
                                nullptr);
    // A record read from a state file for this output keeps its matrix and flags.
    TOutputChannel* Route = nullptr;
    // A record can be claimed only while it has neither a split nor an output and its ID matches;
    // a live route to the same ID is passed over.
    for (TOutputChannel& R : Input->OutputChannels)
        if (!R.SpliterChannel && !R.OutputAudioDeviceStream && R.OutputDeviceID == ID) {
            Route = &R;
            break;
        }
    const bool Restored = Route != nullptr;
    if (!Route) {
        Input->OutputChannels.emplace_back();
        Route = &Input->OutputChannels.back();
        Route->OutputDeviceID = ID;
    }
    Route->OutputAudioDeviceStream = this;
    Route->SpliterChannel = Split;
    // Kept as an index because a pointer into the vector would not survive a reallocation.
    const std::size_t RouteIndex = static_cast<std::size_t>(Route - Input->OutputChannels.data());
    if (Input->ASIODeviceUsage) BASS_ChannelSetPosition(Input->ASIODeviceUsage->InChannel, 0, 0);
    BASS_ChannelSetPosition(Input->SourceChannel, 0, 0);
    if (!BASS_Mixer_StreamAddChannel(SourceChannel, Split, kSourceAdd))
        RaiseBassError("Error while adding input device " + Input->Name + " to output device " + Name +
                       ", BASS error code: ");
    FadeIn(Split, SourceChannel);
    InputDevicesAssigned.push_back(Input);
    // An ASIO output keeps a second list of its inputs on the device usage record, and both have
    // to name the input.
    if (DeviceType == dtASIO && ASIODeviceUsage) ASIODeviceUsage->InputDevicesAssigned.push_back(Input);
    Input->GetDefaultMixingMatrix(this);
    TOutputChannel& R = Input->OutputChannels[RouteIndex];
    // A stored matrix is used only if it was enabled and still has the shape the mixer reports.
    // One stored as 2 by 2 for an output that now has 8 channels fails the test, and the default
    // is copied instead.
    if (Restored && R.MixingMatrixEnabled && SameMixingMatrixSize(R.MixingMatrix, R.DefaultMixingMatrix) &&
        !R.MixingMatrix.empty()) {
        // Set without a ramp, since the volume envelope already brings the split up from silence.
        Input->ApplyChannelMatrix(this, R.MixingMatrix, false);
    } else {
        CopyMixingMatrix(R.DefaultMixingMatrix, R.MixingMatrix);
        R.MixingMatrixEnabled = false;
    }
}

// Reads the matrix the mixer currently applies to the split and stores it as the route's default,
// so it has to run before a custom matrix is set. Rows are output channels and columns are input
// channels.
bool TInputAudioDeviceStream::GetDefaultMixingMatrix(TOutputAudioDeviceStream* Output) {
    if (!Output) return false;
    POutputChannel Route = GetOutputAssignedRef(Output);
    if (!Route) return false;
    BASS_CHANNELINFO In{}, Out{};
    BASS_ChannelGetInfo(Channel, &In);
    BASS_ChannelGetInfo(Output->SourceChannel, &Out);
    CreateMixingMatrix(Route->DefaultMixingMatrix, static_cast<int>(In.chans), static_cast<int>(Out.chans));
    std::vector<float> Block(static_cast<std::size_t>(In.chans) * Out.chans);
    if (!Block.empty() && !BASS_Mixer_ChannelGetMatrix(Route->SpliterChannel, Block.data()))
        RaiseBassError("Error getting mixing matrix, BASS error code: ");
    // The block is row by row: with 2 inputs and 6 outputs it has 12 values, and output 4, input 1
    // is at 4 * 2 + 1 = 9.
    for (std::size_t o = 0; o < Out.chans; ++o)
        for (std::size_t i = 0; i < In.chans; ++i) Route->DefaultMixingMatrix[o][i] = Block[o * In.chans + i];
    return true;
}

// Returns false when there is nothing to apply to or the shape does not fit; it raises only when
// BASS refuses a matrix of the right shape.
bool TInputAudioDeviceStream::ApplyChannelMatrix(TOutputAudioDeviceStream* Output, const TBASSMixingMatrix& Matrix,
                                                 bool Faded) {
    if (!Output || !GetEnabled() || Matrix.empty()) return false;
    POutputChannel Route = GetOutputAssignedRef(Output);
    if (!Route || !Route->SpliterChannel) return false;
    // The mixer takes exactly its channels times the split's channels: a matrix
    // of another shape would be read out of bounds.
    BASS_CHANNELINFO In{}, Out{};
    BASS_ChannelGetInfo(Route->SpliterChannel, &In);
    BASS_ChannelGetInfo(Output->SourceChannel, &Out);
    if (Matrix.size() != Out.chans || Matrix[0].size() != In.chans) return false;
    const std::vector<float> Block = MixingMatrixToBlock(Matrix);
    // The Ex call moves from the current matrix to the new one over 1.0 second; the plain call
    // switches at once.
    const BOOL Ok = Faded ? BASS_Mixer_ChannelSetMatrixEx(Route->SpliterChannel, Block.data(), 1.0f)
                          : BASS_Mixer_ChannelSetMatrix(Route->SpliterChannel, Block.data());
    if (!Ok) RaiseBassError("Error setting mixing matrix, BASS error code: ");
    return true;
}

void TInputAudioDeviceStream::SwapOutputDeviceStream(TOutputAudioDeviceStream* Output,
                                                     TOutputAudioDeviceStream* NewOutput) {
    if (!Output || !NewOutput || !IsOutputAssigned(Output)) return;
    TStreamLocks Locks{this, Output, NewOutput};
    const std::size_t Index = static_cast<std::size_t>(GetOutputAssigned(Output));
    {
        TOutputChannel& R = OutputChannels[Index];
        R.OutputDeviceID = NewOutput->ID;
        R.OutputAudioDeviceStream = NewOutput;
        // Both matrices were sized for the old output's channels, so they are dropped and later
        // filled from the new mixer.
        R.DefaultMixingMatrix.clear();
        R.MixingMatrix.clear();
        R.MixingMatrixEnabled = false;
        R.MixingMatrixFaded = true;
        // Freeing the split also takes it out of the old output's mixer. The zero marks the record
        // as having no split until the new one is stored.
        BASS_StreamFree(R.SpliterChannel);
        R.SpliterChannel = 0;
    }
    const bool Master = OutputChannels.size() == 1;
    const THandle Split = BASS_Split_StreamCreate(
        SourceChannel, Master ? BASS_STREAM_DECODE : BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
    OutputChannels[Index].SpliterChannel = Split;
    if (!BASS_Mixer_StreamAddChannel(NewOutput->SourceChannel, Split, kSourceAdd))
        RaiseBassError("Error while adding input device " + Name + " to output device " + NewOutput->Name +
                       ", BASS error code: ");
    // One second of the new output's audio, as a new route fades.
    FadeIn(Split, NewOutput->SourceChannel);
    auto& Old = Output->InputDevicesAssigned;
    Old.erase(std::remove(Old.begin(), Old.end(), this), Old.end());
    NewOutput->InputDevicesAssigned.push_back(this);
    // Finds the route through its output pointer, which was set to NewOutput above, and needs the
    // split to be in the new mixer already.
    GetDefaultMixingMatrix(NewOutput);
    TOutputChannel& R = OutputChannels[Index];
    CopyMixingMatrix(R.DefaultMixingMatrix, R.MixingMatrix);
}

// Unlike a normal route, this one creates no split: it plugs in the input's existing
// MonitorSplitChannel.
void TOutputAudioDeviceStream::AddInputMonitorDeviceStream(TInputAudioDeviceStream* Input) {
    if (!Input) return;
    TStreamLocks Locks{this, Input};
    if (!BASS_Mixer_StreamAddChannel(SourceChannel, Input->MonitorSplitChannel, kSourceAdd))
        RaiseBassError("Error while adding input monitor device " + Input->Name + " to output device " + Name +
                       ", BASS error code: ");
    // Drops what the split had buffered while it was not being played, so monitoring starts with
    // current audio instead of a backlog.
    BASS_Split_StreamReset(Input->MonitorSplitChannel);
    FadeIn(Input->MonitorSplitChannel, SourceChannel);
    InputMonitorDevicesAssigned.push_back(Input);
    Input->OutputMonitorDeviceID = ID;
    Input->OutputMonitorAudioDeviceStream = this;
}

// The monitor split is taken out of the mixer but not freed, so the same handle can be added to an
// output again.
void TOutputAudioDeviceStream::RemoveInputMonitorDeviceStream(TInputAudioDeviceStream* Input) {
    if (!Input) return;
    TStreamLocks Locks{this, Input};
    BASS_Mixer_ChannelRemove(Input->MonitorSplitChannel);
    auto& L = InputMonitorDevicesAssigned;
    L.erase(std::remove(L.begin(), L.end(), Input), L.end());
    Input->OutputMonitorDeviceID.clear();
    Input->OutputMonitorAudioDeviceStream = nullptr;
}

}  // namespace lanternmix
