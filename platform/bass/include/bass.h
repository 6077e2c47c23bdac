/* The BASS core: devices, push streams, channels, DSPs and effects, splits.
 * A C API. Handles are 32-bit, 0 means failure; after a failure
 * BASS_ErrorGetCode() gives the calling thread's last error. Every call of
 * this family (bassmix, bass_fx, basswasapi, bass_vst, bassenc too) sets it,
 * on every path: BASS_OK after a success, never an earlier call's code
 * (bassasio keeps its own, BASS_ASIO_ErrorGetCode). Boolean arguments
 * treat any non-zero value as true (callers pass -1). Every function may be
 * called from any thread; a freed or foreign handle gives BASS_ERROR_HANDLE.
 *
 * Threads. Changes take the graph lock exclusively and queries take it
 * shared; the audio side (device threads, mixer workers, and DSPs, effects
 * and callbacks running inside a pull) never takes the graph lock. A change
 * holds the audio lock, which pulls hold, only for a short prepared edit:
 * allocation, device I/O, thread joins and device listings happen outside
 * it. A device pull that cannot get the audio lock within half a period
 * skips that block, and every source then advances by the same frames, so
 * latency never grows. BASS_ChannelGetData tries it for at most 1 ms: when
 * busy it returns 0 frames (not an error), and the channel skips those
 * frames on its next pull. BASS_ChannelGetLevelEx never takes it and reads
 * no data: each pull publishes the levels of the blocks it delivered, and
 * the query reads the newest of them covering `length` seconds (a split's
 * are its source's, through its channel map; blocks older than the span
 * plus 0.1 s count as silence). A call made from inside a pull (a DSP, a
 * callback) never waits on the user-interface side. */
#ifndef LMX_BASS_H
#define LMX_BASS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint64_t QWORD;
typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

typedef DWORD HSTREAM;  /* a stream, split, mixer or recording channel */
typedef DWORD HRECORD;
typedef DWORD HDSP;     /* a DSP of a channel's chain */
typedef DWORD HFX;      /* an effect of a channel's chain */

/* Error codes (BASS_ErrorGetCode). */
#define BASS_OK 0
#define BASS_ERROR_MEM 1
#define BASS_ERROR_DRIVER 3
#define BASS_ERROR_HANDLE 5
#define BASS_ERROR_FORMAT 6
#define BASS_ERROR_POSITION 7
#define BASS_ERROR_INIT 8
#define BASS_ERROR_START 9
#define BASS_ERROR_REINIT 11  /* the device failed (server gone or frozen, no progress): BASS_Free, then BASS_Init */
#define BASS_ERROR_ALREADY 14
#define BASS_ERROR_NOCHAN 18
#define BASS_ERROR_ILLTYPE 19
#define BASS_ERROR_ILLPARAM 20
#define BASS_ERROR_DEVICE 23
#define BASS_ERROR_NOPLAY 24
#define BASS_ERROR_FREQ 25
#define BASS_ERROR_NOFX 34
#define BASS_ERROR_NOTAVAIL 37
#define BASS_ERROR_DECODE 38
#define BASS_ERROR_BUSY 46
#define BASS_ERROR_UNKNOWN -1

/* Sample and stream flags. */
#define BASS_SAMPLE_FLOAT 0x100
#define BASS_STREAM_DECODE 0x200000
#define BASS_UNICODE 0x80000000u
#define BASS_DEVICE_DSOUND 0x40000

/* Device info flags. */
#define BASS_DEVICE_ENABLED 1
#define BASS_DEVICE_DEFAULT 2
#define BASS_DEVICE_INIT 4
#define BASS_DEVICE_LOOPBACK 8
#define BASS_DEVICE_INPUT 0x10

/* Recording inputs. */
#define BASS_INPUT_OFF 0x10000
#define BASS_INPUT_ON 0x20000

/* Positions and data. */
#define BASS_POS_BYTE 0
#define BASS_DATA_AVAILABLE 0          /* GetData with length 0: bytes ready without fetching */
#define BASS_DATA_FLOAT 0x40000000u    /* GetData: deliver 32-bit floats whatever the format */

/* Level flags (GetLevelEx). 0 = one peak per channel. */
#define BASS_LEVEL_MONO 1
#define BASS_LEVEL_STEREO 2
#define BASS_LEVEL_RMS 4

/* Split streams. */
#define BASS_SPLIT_SLAVE 0x1000

/* Effect types (built in; BASS_FX_GetVersion makes them known by name). */
#define BASS_FX_VOLUME 0x10003
#define BASS_FX_BFX_PEAKEQ 0x10004

typedef struct BASS_DEVICEINFO {
  const char* name;   /* UTF-8 */
  const char* driver; /* UTF-8; never contains '=', '[' or ']' nor starts with ';' */
  DWORD flags;        /* BASS_DEVICE_* */
} BASS_DEVICEINFO;

typedef struct BASS_CHANNELINFO {
  DWORD freq;    /* frames per second */
  DWORD chans;   /* channels */
  DWORD flags;   /* BASS_SAMPLE_FLOAT, BASS_STREAM_DECODE, BASS_SPLIT_SLAVE ... */
  DWORD ctype;   /* channel kind: BASS_CTYPE_* */
  DWORD origres; /* bits per sample: 16 or 32 */
  DWORD plugin;
  DWORD sample;
  const char* filename;
} BASS_CHANNELINFO;

#define BASS_CTYPE_STREAM 0x10000
#define BASS_CTYPE_RECORD 2
#define BASS_CTYPE_STREAM_MIXER 0x10800
#define BASS_CTYPE_STREAM_SPLIT 0x10801

/* A stream procedure; only the push form is supported. */
typedef DWORD(STREAMPROC)(HSTREAM handle, void* buffer, DWORD length, void* user);
#define STREAMPROC_PUSH ((STREAMPROC*)(intptr_t)-1)

/* A DSP: works in place on `length` bytes of interleaved samples in the
 * channel's format (32-bit float with BASS_SAMPLE_FLOAT, else 16-bit). Runs on
 * the thread that pulls the channel; it may call BASS functions. */
typedef void(DSPPROC)(HDSP handle, DWORD channel, void* buffer, DWORD length, void* user);

/* A recording procedure; recording channels here are read by pulling, so it
 * must be NULL. */
typedef BOOL(RECORDPROC)(HRECORD handle, const void* buffer, DWORD length, void* user);

DWORD BASS_GetVersion(void);
int BASS_ErrorGetCode(void);

/* Devices. Device 0 is the no-sound device that carries decoding channels;
 * outputs are numbered from 1. The current device is per thread. */
BOOL BASS_GetDeviceInfo(DWORD device, BASS_DEVICEINFO* info);
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* window, const void* clsid);
BOOL BASS_SetDevice(DWORD device);
DWORD BASS_GetDevice(void);
BOOL BASS_Free(void);

/* Recording devices (numbered from 0). */
BOOL BASS_RecordGetDeviceInfo(DWORD device, BASS_DEVICEINFO* info);
BOOL BASS_RecordInit(int device);
BOOL BASS_RecordSetDevice(DWORD device);
DWORD BASS_RecordGetDevice(void);
BOOL BASS_RecordFree(void);
BOOL BASS_RecordSetInput(int input, DWORD flags, float volume);
HRECORD BASS_RecordStart(DWORD freq, DWORD chans, DWORD flags, RECORDPROC* proc, void* user);

/* Streams. */
HSTREAM BASS_StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user);
DWORD BASS_StreamPutData(HSTREAM handle, const void* buffer, DWORD length);
BOOL BASS_StreamFree(HSTREAM handle);

/* Channels. */
BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info);
DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
DWORD BASS_ChannelFlags(DWORD handle, DWORD flags, DWORD mask);
BOOL BASS_ChannelLock(DWORD handle, BOOL lock);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode);
QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode);
BOOL BASS_ChannelGetLevelEx(DWORD handle, float* levels, float length, DWORD flags);
BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value);
BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value);

#define BASS_ACTIVE_STOPPED 0
#define BASS_ACTIVE_PLAYING 1
#define BASS_ACTIVE_STALLED 2

/* DSPs and effects: one chain per channel, higher priority first, insertion
 * order among equal priorities. */
HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority);
BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp);
HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority);
BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx);
BOOL BASS_FXSetParameters(HFX handle, const void* params);
BOOL BASS_FXGetParameters(HFX handle, void* params);
BOOL BASS_FXReset(DWORD handle);

/* Split streams (part of bassmix in the original family; declared here and in
 * bassmix.h alike). `chanmap` lists source channels and ends in -1, or is NULL. */
HSTREAM BASS_Split_StreamCreate(DWORD channel, DWORD flags, const int* chanmap);
DWORD BASS_Split_StreamGetSource(HSTREAM handle);
DWORD BASS_Split_StreamGetSplits(DWORD handle, HSTREAM* splits, DWORD count);
BOOL BASS_Split_StreamReset(DWORD handle);

#ifdef __cplusplus
}
#endif

#endif
