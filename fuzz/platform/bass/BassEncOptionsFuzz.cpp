// Option texts and command lines of the encoder family: any text splits
// without fault, quoting gives every argument back, and every encoder start
// with the text as options either starts or fails cleanly. The first byte
// picks the encoder; output goes to /dev/null.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CommandLine.h"
#include "bass.h"
#include "bassenc_flac.h"
#include "bassenc_mp3.h"
#include "bassenc_ogg.h"
#include "bassenc_opus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform::bass::enc;
  if (size == 0 || size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (const std::string& arg : splitCommandLine(text)) {
    const auto back = splitCommandLine(quoteArgument(arg));
    if (back.size() != 1 || back[0] != arg) std::abort();
  }
  static const bool ready = BASS_Init(0, 44100, 0, nullptr, nullptr) || BASS_ErrorGetCode() == BASS_ERROR_ALREADY;
  if (!ready) return 0;
  static const HSTREAM stream = BASS_StreamCreate(44100, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, STREAMPROC_PUSH, nullptr);
  const std::string options(text.c_str());  // up to the first zero, as a C caller passes it
  HENCODE e = 0;
  switch (data[0] % 4) {
    case 0: e = BASS_Encode_MP3_StartFile(stream, options.c_str(), 0, "/dev/null"); break;
    case 1: e = BASS_Encode_FLAC_StartFile(stream, options.c_str(), 0, "/dev/null"); break;
    case 2: e = BASS_Encode_OGG_StartFile(stream, options.c_str(), 0, "/dev/null"); break;
    default: e = BASS_Encode_OPUS_StartFile(stream, options.c_str(), 0, "/dev/null"); break;
  }
  if (e) {
    float block[2 * 256] = {};
    BASS_StreamPutData(stream, block, sizeof block);
    BASS_ChannelGetData(stream, block, sizeof block);
    BASS_Encode_Stop(e);
  }
  return 0;
}
