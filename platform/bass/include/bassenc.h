/* The encoder family: taps on a channel's reading that write what the channel
 * delivers to a WAV/RF64 file of our own, to a command-line encoder's standard
 * input, or (bassenc_mp3.h, bassenc_flac.h, bassenc_ogg.h, bassenc_opus.h) to
 * an encoder library. Every encoder sees exactly the samples a reader of the
 * channel gets, after the channel's other DSPs and effects; the reading thread
 * does the encoding (a pump thread, not a device callback, is expected to
 * read a channel that is encoded). Handles are 32-bit, 0 is a failure and
 * BASS_ErrorGetCode() says why. Texts are UTF-8; BASS_UNICODE is accepted and
 * changes nothing. */
#ifndef LMX_BASSENC_H
#define LMX_BASSENC_H

#include "bass.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef DWORD HENCODE;

/* Start flags. */
#define BASS_ENCODE_NOHEAD 1         /* a command line gets raw samples, no WAV header */
#define BASS_ENCODE_FP_16BIT 4       /* samples as 16-bit integers */
#define BASS_ENCODE_FP_24BIT 6       /* samples as 24-bit integers */
#define BASS_ENCODE_FP_32BIT 8       /* samples as 32-bit integers */
#define BASS_ENCODE_FP_MASK 14
#define BASS_ENCODE_PCM 0x40         /* write a WAV file named by the "command line" */
#define BASS_ENCODE_RF64 0x80        /* the WAV header turns RF64 when the data passes 4 GiB */
#define BASS_ENCODE_WFEXT 0x400      /* WAVE_FORMAT_EXTENSIBLE format chunk */
#define BASS_ENCODE_AUTOFREE 0x40000 /* the encoder ends and finalises within 250 ms of its channel being freed */

/* Error codes of this family, beside those of bass.h. */
#ifndef BASS_ERROR_FILEOPEN
#define BASS_ERROR_FILEOPEN 2   /* the output file cannot be created or written */
#endif
#ifndef BASS_ERROR_CREATE
#define BASS_ERROR_CREATE 33    /* the encoder (program or library) cannot be started */
#endif
#ifndef BASS_ERROR_ENDED
#define BASS_ERROR_ENDED 45     /* the encoder died or its output failed while encoding */
#endif

/* A command line is split into arguments as on Windows: blanks separate,
 * double quotes group, 2n backslashes before a quote give n backslashes and a
 * grouping quote, 2n+1 give n backslashes and a literal quote, other
 * backslashes are literal. The program is started with posix_spawn and that
 * argument vector, never through a shell: "$", "`", ";" are plain characters.
 * The program's standard input gets a WAV header (size fields unknown, all
 * ones) and the samples, unless BASS_ENCODE_NOHEAD.
 * With BASS_ENCODE_PCM the text is a file name and a WAV file is written whose
 * sizes are patched by BASS_Encode_Stop. Samples: BASS_ENCODE_FP_* chooses an
 * integer width; without it a float channel gives 32-bit float samples (format
 * tag 3) and a 16-bit channel 16-bit samples. Other flags: see above.
 * Fails with BASS_ERROR_HANDLE (no such channel), BASS_ERROR_ILLPARAM (empty
 * text), BASS_ERROR_FILEOPEN, BASS_ERROR_CREATE (program missing). The last two
 * arguments (an encoder callback) must be NULL. Graph-changing call: not from
 * inside a DSP. */
HENCODE BASS_Encode_Start(DWORD handle, const char* cmdline, DWORD flags, void* proc, void* user);

/* Ends an encoder (an encoder handle) or every encoder of a channel (a channel
 * handle): the tap is removed, the last samples are encoded, headers and sizes
 * are finalised, pipes are closed and the child is waited for. TRUE when the
 * output is complete; FALSE with BASS_ERROR_ENDED when writing failed or the
 * child ended badly (the encoder is gone either way), BASS_ERROR_HANDLE for an
 * unknown handle. */
BOOL BASS_Encode_Stop(DWORD handle);

/* BASS_ACTIVE_PLAYING while the encoder takes samples, BASS_ACTIVE_STOPPED
 * once it failed (full disk, vanished child) or does not exist. */
DWORD BASS_Encode_IsActive(DWORD handle);

/* The channel an encoder taps, 0 with BASS_ERROR_HANDLE. */
DWORD BASS_Encode_GetChannel(HENCODE handle);

/* Writes `arg` quoted for a command line (the rule above) into out, with a
 * terminating zero when it fits; returns the length without the zero. Lets
 * callers put any file name into a command line. */
DWORD BASS_Encode_QuoteArgument(const char* arg, char* out, DWORD outSize);

#ifdef __cplusplus
}
#endif

#endif
