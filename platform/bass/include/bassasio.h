/* bassasio: multi-channel duplex drivers. On this platform a driver is a JACK
 * server: driver 0 is the default server (JACK_DEFAULT_SERVER, else
 * "default"), then the servers named in the setting LMX_JACK_SERVERS (commas
 * or blanks between names). Its input channels are the server's physical
 * capture ports, its outputs the physical playback ports, named after them.
 * libjack serves one server per process at a time: while a driver is
 * initialised, BASS_ASIO_Init of a driver on another server fails with
 * BASS_ERROR_BUSY. BASS_ASIO_Init waits at most 2 s for the server to take
 * the client (a frozen server: BASS_ERROR_DRIVER) and holds off no other
 * call meanwhile; a second Init of the same driver then gets
 * BASS_ERROR_ALREADY.
 *
 * Channels are grouped into blocks: a channel enabled with a procedure heads a
 * block and channels joined to it follow it in channel order, interleaved.
 * Each JACK period the driver's thread calls the procedure once per enabled
 * input block (with the captured samples) and once per enabled output block
 * (to be filled). A block's sample format is that of its head channel
 * (BASS_ASIO_FORMAT_FLOAT unless set), so a block never mixes formats.
 *
 * The current driver is per thread (Init and SetDevice select it). Error codes
 * come from BASS_ASIO_ErrorGetCode(): BASS_ERROR_DEVICE bad number,
 * BASS_ERROR_ALREADY initialised, BASS_ERROR_INIT not initialised,
 * BASS_ERROR_DRIVER server not running or refusing, BASS_ERROR_FORMAT rate or
 * format refused, BASS_ERROR_ILLPARAM bad channel or argument,
 * BASS_ERROR_START not started, BASS_ERROR_NOCHAN nothing enabled at Start,
 * BASS_ERROR_BUSY another server's driver is open, BASS_ERROR_NOTAVAIL not
 * available here. */
#ifndef LMX_BASSASIO_H
#define LMX_BASSASIO_H

#include "bass.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sample formats of a channel. */
#define BASS_ASIO_FORMAT_16BIT 16
#define BASS_ASIO_FORMAT_24BIT 17 /* packed, 3 bytes */
#define BASS_ASIO_FORMAT_32BIT 18
#define BASS_ASIO_FORMAT_FLOAT 19

/* BASS_ASIO_Init flags. */
#define BASS_ASIO_THREAD 1 /* calls come from the caller's own thread (no effect here) */

typedef struct BASS_ASIO_DEVICEINFO {
  const char* name;   /* UTF-8 */
  const char* driver; /* the server name; INI-safe */
} BASS_ASIO_DEVICEINFO;

typedef struct BASS_ASIO_INFO {
  char name[32];    /* driver name, truncated */
  DWORD version;
  DWORD inputs;     /* physical capture ports */
  DWORD outputs;    /* physical playback ports */
  DWORD bufpref;    /* the server's period in frames */
  DWORD bufmin;
  DWORD bufmax;
  DWORD bufgran;
  DWORD initflags;
} BASS_ASIO_INFO;

typedef struct BASS_ASIO_CHANNELINFO {
  DWORD group;
  DWORD format;  /* BASS_ASIO_FORMAT_* */
  char name[32]; /* the port's short name */
} BASS_ASIO_CHANNELINFO;

/* Driver thread. Input: `buffer` holds `length` bytes of the block; output:
 * fill up to `length` bytes. Returns the bytes used/produced (an output's
 * missing bytes play as silence). Must not block and must not call
 * BASS_ASIO_* functions (Stop and Free wait for this thread). */
typedef DWORD(ASIOPROC)(BOOL input, DWORD channel, void* buffer, DWORD length, void* user);

DWORD BASS_ASIO_ErrorGetCode(void);
/* Names are UTF-8 always; accepted for compatibility. */
BOOL BASS_ASIO_SetUnicode(BOOL unicode);
BOOL BASS_ASIO_GetDeviceInfo(DWORD device, BASS_ASIO_DEVICEINFO* info);
/* Opens driver `device` (-1: driver 0) and makes it the thread's driver. */
BOOL BASS_ASIO_Init(int device, DWORD flags);
BOOL BASS_ASIO_Free(void);
BOOL BASS_ASIO_SetDevice(DWORD device);
DWORD BASS_ASIO_GetDevice(void);
BOOL BASS_ASIO_GetInfo(BASS_ASIO_INFO* info);
BOOL BASS_ASIO_ChannelGetInfo(BOOL input, DWORD channel, BASS_ASIO_CHANNELINFO* info);
/* The server's rate. SetRate succeeds only for that rate (a JACK server's rate
 * is fixed while it runs). */
double BASS_ASIO_GetRate(void);
BOOL BASS_ASIO_SetRate(double rate);
/* There is no control panel: FALSE, BASS_ERROR_NOTAVAIL. */
BOOL BASS_ASIO_ControlPanel(void);
/* DSD: FALSE succeeds; TRUE gives BASS_ERROR_NOTAVAIL. */
BOOL BASS_ASIO_SetDSD(BOOL dsd);
/* TRUE holds off the driver thread's procedure calls until the matching FALSE
 * (nestable, per calling thread); meanwhile outputs play silence and inputs
 * are dropped. */
BOOL BASS_ASIO_Lock(BOOL lock);
/* Enables `channel` as the head of a block with `proc` (NULL disables it and
 * the channels joined to it follow it out). */
BOOL BASS_ASIO_ChannelEnable(BOOL input, DWORD channel, ASIOPROC* proc, void* user);
/* Joins `channel` to the block headed by `channel2` (-1: leaves its block). */
BOOL BASS_ASIO_ChannelJoin(BOOL input, DWORD channel, int channel2);
BOOL BASS_ASIO_ChannelSetFormat(BOOL input, DWORD channel, DWORD format);
DWORD BASS_ASIO_ChannelGetFormat(BOOL input, DWORD channel);
/* A channel runs at the driver's rate; 0 or that rate succeeds. */
BOOL BASS_ASIO_ChannelSetRate(BOOL input, DWORD channel, double rate);
double BASS_ASIO_ChannelGetRate(BOOL input, DWORD channel);
/* Starts the driver (the buffer length is the server's period; `threads` is
 * accepted). BASS_ERROR_ALREADY when already started. */
BOOL BASS_ASIO_Start(DWORD buflen, DWORD threads);
BOOL BASS_ASIO_Stop(void);
/* TRUE while started and the server runs. */
BOOL BASS_ASIO_IsStarted(void);

#ifdef __cplusplus
}
#endif

#endif
