/* basswasapi: shared-mode audio devices of the sound server, one thread (or
 * server callback) per initialised device calling the device's procedure with
 * 32-bit float interleaved blocks. On this platform the devices are the
 * PulseAudio server's sinks (outputs), sources (inputs) and monitor sources
 * (loopback inputs: the capture of what a sink plays).
 *
 * Devices are numbered from 0 in the order first seen; a number is kept for
 * the life of the process (a device that vanished keeps it, without
 * BASS_DEVICE_ENABLED). The current device is per thread: BASS_WASAPI_Init
 * and BASS_WASAPI_SetDevice select it. Failures are reported through
 * BASS_ErrorGetCode() of bass.h:
 *   BASS_ERROR_DEVICE (23) bad device number, BASS_ERROR_ALREADY (14) already
 *   initialised, BASS_ERROR_INIT (8) the no-sound device (BASS_Init(0)) is not
 *   initialised / the device is not initialised, BASS_ERROR_ILLPARAM (20) no
 *   procedure, BASS_ERROR_FORMAT (6) format refused, BASS_ERROR_BUSY (46) in
 *   use, BASS_ERROR_DRIVER (3) the server refused or the device failed (its
 *   server gone or frozen; also for a start after a stop), BASS_ERROR_START (9)
 *   a level asked of a device not started or failed, BASS_ERROR_WASAPI (5000)
 *   no server reachable.
 *
 * Exclusive mode (BASS_WASAPI_EXCLUSIVE): the server has none; the flag is
 * accepted and the device opened shared, so a setting asking for it keeps
 * working. BASS_WASAPI_GetInfo reports the flags without it. */
#ifndef LMX_BASSWASAPI_H
#define LMX_BASSWASAPI_H

#include "bass.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BASS_ERROR_WASAPI 5000

/* BASS_WASAPI_Init flags. */
#define BASS_WASAPI_EXCLUSIVE 1
#define BASS_WASAPI_AUTOFORMAT 2 /* use the device's own rate and channel count */
#define BASS_WASAPI_BUFFER 4     /* keep a buffer of the given length (always done here) */
#define BASS_WASAPI_EVENT 0x10   /* drive the procedure from the server's requests */

typedef struct BASS_WASAPI_DEVICEINFO {
  const char* name; /* UTF-8 description */
  const char* id;   /* the server's sink or source name; INI-safe */
  DWORD type;       /* 0 */
  DWORD flags;      /* BASS_DEVICE_ENABLED, _DEFAULT, _INIT, _LOOPBACK, _INPUT */
  float minperiod;  /* seconds */
  float defperiod;  /* seconds */
  DWORD mixfreq;    /* the device's own rate */
  DWORD mixchans;   /* the device's own channel count */
} BASS_WASAPI_DEVICEINFO;

typedef struct BASS_WASAPI_INFO {
  DWORD initflags; /* flags given to Init, without BASS_WASAPI_EXCLUSIVE */
  DWORD freq;      /* frames per second of the procedure's blocks */
  DWORD chans;     /* channels of the procedure's blocks */
  DWORD format;    /* 5 = 32-bit float */
  DWORD buflen;    /* buffer length in bytes */
  DWORD period;    /* period in bytes */
} BASS_WASAPI_INFO;

/* Device thread. Output: fill `buffer` with up to `length` bytes of float
 * samples and return the bytes written (the rest plays as silence). Input:
 * `buffer` holds `length` captured bytes; return non-zero. Must not block and
 * must not call BASS_WASAPI_* functions (Stop and Free wait for this thread). */
typedef DWORD(WASAPIPROC)(void* buffer, DWORD length, void* user);

/* Name, identifier and flags of device `device`; FALSE past the last
 * (BASS_ERROR_DEVICE, or BASS_ERROR_WASAPI when no server answers). */
BOOL BASS_WASAPI_GetDeviceInfo(DWORD device, BASS_WASAPI_DEVICEINFO* info);
/* Opens `device` (-1: the default output, -2: the default input) at `freq`
 * and `chans` (or, with BASS_WASAPI_AUTOFORMAT, the device's own), with a
 * buffer of `buffer` seconds and a period of `period` seconds (0: 10 ms), and
 * makes it the calling thread's device. Stopped until BASS_WASAPI_Start. */
BOOL BASS_WASAPI_Init(int device, DWORD freq, DWORD chans, DWORD flags, float buffer, float period,
                      WASAPIPROC* proc, void* user);
BOOL BASS_WASAPI_Free(void);
/* Selects an initialised device for the calling thread (BASS_ERROR_INIT when
 * it is not initialised, BASS_ERROR_DEVICE for a bad number). */
BOOL BASS_WASAPI_SetDevice(DWORD device);
/* The calling thread's device, (DWORD)-1 when none. */
DWORD BASS_WASAPI_GetDevice(void);
BOOL BASS_WASAPI_GetInfo(BASS_WASAPI_INFO* info);
BOOL BASS_WASAPI_Start(void);
BOOL BASS_WASAPI_Stop(BOOL reset);
/* TRUE while the device runs; FALSE after Stop or once the server failed. */
BOOL BASS_WASAPI_IsStarted(void);
/* One linear peak per channel of the last `length` seconds (at most 1) handed
 * to or taken from the device; with BASS_LEVEL_MONO one value. */
BOOL BASS_WASAPI_GetLevelEx(float* levels, float length, DWORD flags);

#ifdef __cplusplus
}
#endif

#endif
