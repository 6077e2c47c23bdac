/*
 * Configures one direction of the thread's current ASIO driver as a single interleaved block
 * headed by channel 0, passing each failed call to RaiseAsioError with a text naming the step.
 */
#include "AsioSetup.h"

#include "bassasio.h"

namespace lanternmix {

void SetUpAsioChannels(bool Input, int Count, TAudioBitDepth BitDepth, int SampleRate, void* User,
                       bool FromInputStream) {
    // Without this, a Count of 0 would still enable channel 0.
    if (Count <= 0) return;
    const std::string Dir = Input ? "input" : "output";
    const std::string Unit = FromInputStream ? " device" : " channel";
    if (!BASS_ASIO_ChannelEnable(Input ? TRUE : FALSE, 0, &TInputAudioDeviceStream::ASIOProc, User))
        RaiseAsioError("Error: can't enable ASIO " + Dir + Unit + ", BASS ASIO error code: ");
    // Channel 0 already heads the block by now; Count 4 joins 1, 2 and 3, Count 1 joins none.
    for (int i = 1; i < Count; ++i)
        if (!BASS_ASIO_ChannelJoin(Input ? TRUE : FALSE, static_cast<DWORD>(i), 0))
            RaiseAsioError("Error: can't join ASIO " + Dir + " channel no. " + std::to_string(i) +
                           ", BASS ASIO error code: ");
    const bool Is16 = BitDepth == abd16bit;
    const DWORD Format = Is16 ? BASS_ASIO_FORMAT_16BIT : BASS_ASIO_FORMAT_FLOAT;
    const char* FormatText = Is16 ? "16 bit" : "32 bit float";
    // Starts at 0, unlike the joins, because the head's format governs the whole block.
    for (int i = 0; i < Count; ++i) {
        if (!BASS_ASIO_ChannelSetFormat(Input ? TRUE : FALSE, static_cast<DWORD>(i), Format))
            RaiseAsioError("Error: can't set ASIO " + Dir + " channel format to " + FormatText +
                           ", BASS ASIO error code: ");
        // Fails unless SampleRate is 0 or the rate the driver already runs at.
        if (!BASS_ASIO_ChannelSetRate(Input ? TRUE : FALSE, static_cast<DWORD>(i), SampleRate))
            RaiseAsioError("Error: can't set ASIO " + Dir + Unit + " sample rate to " + std::to_string(SampleRate) +
                           " Hz, BASS ASIO error code: ");
    }
}

}  // namespace lanternmix
