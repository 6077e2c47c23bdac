#pragma once

#include <cstdint>

#include "platform/vst2/Vst2Abi.h"

namespace Wicker::Audio::VSTHost {

/// The host identity hosted VST2 plug-ins read.
inline constexpr const char* kHostVendorString = "Fennick Audio";
inline constexpr const char* kHostProductString = "Fennick's VST Host";
inline constexpr VstInt32 kHostVendorVersion = 1000;
/// What audioMasterGetSampleRate and audioMasterGetBlockSize answer for a
/// plug-in whose adapter is not ready (being built or destroyed).
inline constexpr VstInt32 kUnreadySampleRate = 44100;
inline constexpr VstInt32 kUnreadyBlockSize = 512;
/// What audioMasterGetBlockSize answers for a ready plug-in never given one.
inline constexpr VstInt32 kUnsetBlockSize = 1024;

/// The one audioMaster callback handed to every VST2 plug-in that is loaded,
/// listed or hosted. It finds the plug-in's CVSTPluginAdapter in the
/// effect's resvd1 field and serves it only while the adapter is ready;
/// identity, version and the shell id are answered to anyone (also a null
/// effect, and during the entry call). Unknown opcodes answer 0. Runs on any
/// thread the plug-in calls from and takes no lock itself.
VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

/// The text answers of audioMasterCanDo: 1 for the texts this host supports
/// (exact, case-sensitive), else 0. "sizeWindow" also makes a ready
/// adapter's editor stop polling its rectangle (done by the callback).
bool HostCanDo(const char* text);

} // namespace Wicker::Audio::VSTHost
