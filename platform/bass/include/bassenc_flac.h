/* FLAC files through the encoder library, a tap on a channel as in bassenc.h.
 * Options: "--best" (level 8), "--fast" (level 0), "-0" .. "-8". Sample width:
 * BASS_ENCODE_FP_16BIT/24BIT/32BIT, else 24-bit for a float channel and 16-bit
 * for a 16-bit one.
 * Unknown options fail with BASS_ERROR_ILLPARAM. */
#ifndef LMX_BASSENC_FLAC_H
#define LMX_BASSENC_FLAC_H

#include "bassenc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes `file`; BASS_ENCODE_AUTOFREE and BASS_UNICODE are honoured as in
 * bassenc.h. 0 with BASS_ERROR_HANDLE, BASS_ERROR_ILLPARAM, BASS_ERROR_FORMAT
 * (channel layout the format cannot hold) or BASS_ERROR_FILEOPEN. */
HENCODE BASS_Encode_FLAC_StartFile(DWORD handle, const char* options, DWORD flags, const char* file);

#ifdef __cplusplus
}
#endif

#endif
