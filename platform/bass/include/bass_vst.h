/* VST2 effect plug-ins (Linux .so modules) as DSPs on BASS channels, or as
 * unattached instances (channel 0) that can be inspected. Instance handles
 * are 32-bit, 0 is a failure and BASS_ErrorGetCode() says why. Everything but
 * the processing runs on the calling (GUI) thread; the plug-in processes on the
 * thread that reads its channel. Floating-point exceptions are masked around
 * every call into a plug-in, denormals are flushed to zero while it processes,
 * and the caller's floating-point environment is restored afterwards. Texts
 * are 8-bit (UTF-8 file names); BASS_UNICODE is accepted and changes nothing. */
#ifndef LMX_BASS_VST_H
#define LMX_BASS_VST_H

#include "bass.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef BASS_ERROR_FILEOPEN
#define BASS_ERROR_FILEOPEN 2   /* no such file (or not a regular file) */
#endif
#ifndef BASS_ERROR_FILEFORM
#define BASS_ERROR_FILEFORM 41  /* the file is no VST2 plug-in (not loadable, no entry, bad effect) */
#endif

typedef struct BASS_VST_INFO {
  DWORD channelHandle;     /* the channel, 0 for an unattached instance */
  DWORD uniqueID;
  char effectName[80];     /* zero-terminated; empty when the plug-in gives none */
  DWORD effectVersion;     /* the plug-in's vendor version */
  DWORD effectVstVersion;  /* the VST version the plug-in reports (2400) */
  DWORD hostVstVersion;    /* 2400 */
  char productName[80];
  char vendorName[80];
  DWORD vendorVersion;
  DWORD chansIn;           /* the plug-in's input channel count */
  DWORD chansOut;
  DWORD initialDelay;      /* frames */
  DWORD hasEditor;
  DWORD editorWidth;       /* pixels; 0 without an editor */
  DWORD editorHeight;
  void* aeffect;           /* the plug-in's AEffect record */
  DWORD isInstrument;
  DWORD dspHandle;         /* the channel's DSP running the plug-in, 0 when unattached */
} BASS_VST_INFO;

typedef struct BASS_VST_PARAM_INFO {
  char name[16];
  char unit[16];
  char display[16];
  float defaultValue;      /* the value when the instance was made */
} BASS_VST_PARAM_INFO;

/* Loads `file` (its "VSTPluginMain", else "main") and, for a channel, puts it
 * on the channel's DSP chain at `priority` (bass.h: higher first). Processing
 * converts the channel's samples (float or 16-bit) to deinterleaved float and
 * back; the plug-in gets the channel's rate and blocks of at most 4096 frames.
 * When the channel has other channel counts than the plug-in, the first
 * min(channels, plug-in inputs) channels go in, the first min(channels,
 * plug-in outputs) come back, and every other channel passes unchanged.
 * Channel 0 makes an unattached instance at 44100 Hz. Fails with
 * BASS_ERROR_FILEOPEN (no such file, an empty name or a folder),
 * BASS_ERROR_FILEFORM (a file that is no VST2 plug-in: one the loader refuses,
 * a library without the entry point, or an effect record no host can trust),
 * BASS_ERROR_HANDLE (no such channel), or the DSP chain's error.
 * A loaded module stays mapped for the life of the process, so threads and
 * exit handlers of a plug-in never run into unmapped code. */
DWORD BASS_VST_ChannelSetDSP(DWORD channel, const char* file, DWORD flags, int priority);

/* ChannelSetDSP flag: the instance is made for the channel (its rate and
 * channels) but left out of the channel's chain, so that its parameters and
 * state are set while no block runs it and no pull waits for it; Attach
 * then puts it in, in one step. Until then GetInfo's dspHandle is 0. */
#define BASS_VST_DETACHED 0x40000000u

/* Puts an instance made with BASS_VST_DETACHED into its channel's chain at
 * `priority`. FALSE with BASS_ERROR_HANDLE for an unknown instance or one
 * made without a channel, BASS_ERROR_ALREADY for one that runs already, or
 * the DSP chain's error. */
BOOL BASS_VST_ChannelAttach(DWORD vstHandle, int priority);

/* Takes the instance off its channel (0 for an unattached one), waiting for a
 * running block to end, closes its editor and frees it. Also works after the
 * channel was freed. FALSE with BASS_ERROR_HANDLE for an unknown instance or
 * another channel. */
BOOL BASS_VST_ChannelRemoveDSP(DWORD channel, DWORD vstHandle);

BOOL BASS_VST_GetInfo(DWORD vstHandle, BASS_VST_INFO* info);

/* Parameters, as 32-bit floats (normally 0..1). GetParamCount is -1 and
 * GetParam 0 for an unknown handle; an index out of range fails with
 * BASS_ERROR_ILLPARAM (GetParam then answers 0). */
int BASS_VST_GetParamCount(DWORD vstHandle);
float BASS_VST_GetParam(DWORD vstHandle, int paramIndex);
BOOL BASS_VST_SetParam(DWORD vstHandle, int paramIndex, float value);
BOOL BASS_VST_GetParamInfo(DWORD vstHandle, int paramIndex, BASS_VST_PARAM_INFO* info);

/* Programs. GetProgramName's text stays valid until the next call for the
 * same instance; NULL for a bad handle or index. */
int BASS_VST_GetProgramCount(DWORD vstHandle);
int BASS_VST_GetProgram(DWORD vstHandle);
BOOL BASS_VST_SetProgram(DWORD vstHandle, int programIndex);
const char* BASS_VST_GetProgramName(DWORD vstHandle, int programIndex);

/* The plug-in's whole state (effGetChunk/effSetChunk), for plug-ins that keep
 * it in chunks (effFlagsProgramChunks); TRUE isPreset is the current program's,
 * FALSE the whole bank's. GetChunk answers the plug-in's own bytes: the pointer
 * stays the plug-in's and is valid until the next call for the instance. It is
 * NULL with *length 0 (BASS_ERROR_NOTAVAIL) when the plug-in keeps no chunks or
 * gives none. SetChunk hands the plug-in a copy of `length` bytes and answers
 * what the plug-in answers (1 when it took them, normally), or -1 with
 * BASS_ERROR_HANDLE, BASS_ERROR_NOTAVAIL (no chunks) or BASS_ERROR_ILLPARAM
 * (no bytes). Like SetParam and SetProgram, both run on the calling thread
 * while the channel goes on processing: a plug-in guards its state against
 * its own process call, as VST2 asks of it. */
char* BASS_VST_GetChunk(DWORD vstHandle, BOOL isPreset, DWORD* length);
DWORD BASS_VST_SetChunk(DWORD vstHandle, BOOL isPreset, const char* chunk, DWORD length);

/* Opens the plug-in's editor as a child of the X11 window `parentWindow`
 * (the window id, cast to a pointer), or with NULL closes it. FALSE with
 * BASS_ERROR_NOTAVAIL when the plug-in has no editor or refuses to open. The
 * editor needs BASS_VST_EditorIdle from the same thread, every 20-50 ms. */
BOOL BASS_VST_EmbedEditor(DWORD vstHandle, void* parentWindow);
BOOL BASS_VST_EditorIdle(DWORD vstHandle);

#ifdef __cplusplus
}
#endif

#endif
