/* Opus files through the encoder library, a tap on a channel as in bassenc.h.
 * Options: "--bitrate N" bit rate N kbit/s (6..512 per channel pair),
 * "--date TEXT", "--title TEXT", "--artist TEXT", "--comment KEY=VALUE" as
 * comments. Any input rate (resampled to 48 kHz by the encoder).
 * Unknown options fail with BASS_ERROR_ILLPARAM. */
#ifndef LMX_BASSENC_OPUS_H
#define LMX_BASSENC_OPUS_H

#include "bassenc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes `file`; BASS_ENCODE_AUTOFREE and BASS_UNICODE are honoured as in
 * bassenc.h. 0 with BASS_ERROR_HANDLE, BASS_ERROR_ILLPARAM, BASS_ERROR_FORMAT
 * (channel layout the format cannot hold) or BASS_ERROR_FILEOPEN. */
HENCODE BASS_Encode_OPUS_StartFile(DWORD handle, const char* options, DWORD flags, const char* file);

#ifdef __cplusplus
}
#endif

#endif
