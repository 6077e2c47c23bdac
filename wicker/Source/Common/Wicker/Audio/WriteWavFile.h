#pragma once

#include "Wicker/Audio/DSP/IAudioData.h"

namespace Wicker::Audio {

/// Stores the audio as a RIFF WAVE file of 32-bit IEEE-float samples (format
/// tag 3), one channel per stream, interleaved frame by frame, at the sample
/// rate truncated to an integer. Sizes beyond 32 bits are written as
/// 0xFFFFFFFF. The file is written under a temporary name in the same folder
/// and renamed over path once complete, so a failed write never leaves a
/// partial file and keeps an older file of that name.
/// True when every sample was written. False, and no file, when the file
/// cannot be created or written, or there are no channels or more than a
/// WAV header can describe; a length of 0 leaves a 44-byte file (data size 0)
/// and answers false. Blocking file I/O: never on an audio thread.
bool WriteWavFile(const char* path, DSP::IAudioData& data);

} // namespace Wicker::Audio
