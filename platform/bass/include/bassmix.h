/* bassmix: mixer streams, matrices, envelopes and split streams. */
#ifndef LMX_BASSMIX_H
#define LMX_BASSMIX_H

#include "bass.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Mixer creation flags (besides BASS_SAMPLE_FLOAT, BASS_STREAM_DECODE). */
#define BASS_MIXER_RESUME 0x1000   /* accepted; output resumes as soon as sources have data */
#define BASS_MIXER_POSEX 0x2000    /* accepted; no position history is kept */
/* Each source that queues (a push, recording or split stream) is read at its
   own clock through a path of its own, resampled at a ratio steered to keep
   its delay constant; a stalled source gives silence alone and holds no
   block back. Made for a device's mixer, whose device sets the pace. */
#define BASS_MIXER_CLOCKED 0x1000000

/* Source flags (BASS_Mixer_StreamAddChannel). */
#define BASS_MIXER_BUFFER 0x2000   /* accepted; sources are read block by block */
#define BASS_MIXER_MATRIX 0x10000  /* the source has a matrix (Get/SetMatrix) */
#define BASS_MIXER_DOWNMIX 0x400000 /* down-mix a source wider than the mixer */

/* Envelope types. */
#define BASS_MIXER_ENV_VOL 2

/* Mixer attributes. */
#define BASS_ATTRIB_MIXER_THREADS 0x15001

typedef struct BASS_MIXER_NODE {
  QWORD pos;   /* bytes of the mixer's output since the envelope was set */
  float value; /* linear level */
} BASS_MIXER_NODE;

DWORD BASS_Mixer_GetVersion(void);
HSTREAM BASS_Mixer_StreamCreate(DWORD freq, DWORD chans, DWORD flags);
BOOL BASS_Mixer_StreamAddChannel(HSTREAM handle, DWORD channel, DWORD flags);
BOOL BASS_Mixer_ChannelRemove(DWORD handle);
DWORD BASS_Mixer_ChannelGetMixer(DWORD handle);
BOOL BASS_Mixer_ChannelGetMatrix(DWORD handle, void* matrix);
BOOL BASS_Mixer_ChannelSetMatrix(DWORD handle, const void* matrix);
BOOL BASS_Mixer_ChannelSetMatrixEx(DWORD handle, const void* matrix, float time);
BOOL BASS_Mixer_ChannelSetEnvelope(DWORD handle, DWORD type, const BASS_MIXER_NODE* nodes,
                                   DWORD count);

#ifdef __cplusplus
}
#endif

#endif
