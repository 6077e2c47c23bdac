/* MP3 files through the encoder library, a tap on a channel as in bassenc.h.
 * Options: "-b N" constant bit rate N kbit/s (8..320), "-q N" algorithm quality 0..9,
 * "-V N" variable bit rate quality 0..9. One or two channels.
 * Unknown options fail with BASS_ERROR_ILLPARAM. */
#ifndef LMX_BASSENC_MP3_H
#define LMX_BASSENC_MP3_H

#include "bassenc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes `file`; BASS_ENCODE_AUTOFREE and BASS_UNICODE are honoured as in
 * bassenc.h. 0 with BASS_ERROR_HANDLE, BASS_ERROR_ILLPARAM, BASS_ERROR_FORMAT
 * (channel layout the format cannot hold) or BASS_ERROR_FILEOPEN. */
HENCODE BASS_Encode_MP3_StartFile(DWORD handle, const char* options, DWORD flags, const char* file);

#ifdef __cplusplus
}
#endif

#endif
