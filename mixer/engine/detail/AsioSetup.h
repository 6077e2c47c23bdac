#pragma once
// Shared steps of the ASIO back-ends (input and output streams open the same
// driver the same way, each with its own message texts).
#include "../AudioDevices.h"

namespace lanternmix {

/// Enables channel 0 of one direction with ASIOProc and `User`, joins channels
/// 1..Count-1 to it, and sets format and rate of every channel 0..Count-1. The
/// format follows the push stream and output mixer (16-bit for abd16bit, float
/// otherwise), so the driver never hands integer samples to a float stream.
/// `FromInputStream` picks the message texts of an input or an output stream.
void SetUpAsioChannels(bool Input, int Count, TAudioBitDepth BitDepth, int SampleRate, void* User,
                       bool FromInputStream);

/// The text appended to "Error while initializing WASAPI input device: " for a code.
std::string WasapiInitErrorText(int Code);

}  // namespace lanternmix
