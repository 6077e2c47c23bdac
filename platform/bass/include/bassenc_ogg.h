/* Ogg Vorbis files through the encoder library, a tap on a channel as in bassenc.h.
 * Options: "--bitrate=N" or "-b N" average bit rate N kbit/s, "-q N" or
 * "--quality=N" quality -1..10.
 * Unknown options fail with BASS_ERROR_ILLPARAM. */
#ifndef LMX_BASSENC_OGG_H
#define LMX_BASSENC_OGG_H

#include "bassenc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes `file`; BASS_ENCODE_AUTOFREE and BASS_UNICODE are honoured as in
 * bassenc.h. 0 with BASS_ERROR_HANDLE, BASS_ERROR_ILLPARAM, BASS_ERROR_FORMAT
 * (channel layout the format cannot hold) or BASS_ERROR_FILEOPEN. */
HENCODE BASS_Encode_OGG_StartFile(DWORD handle, const char* options, DWORD flags, const char* file);

#ifdef __cplusplus
}
#endif

#endif
