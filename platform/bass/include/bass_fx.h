/* bass_fx: the volume and peaking-band effects for BASS_ChannelSetFX. */
#ifndef LMX_BASS_FX_H
#define LMX_BASS_FX_H

#include "bass.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Channel selection of an effect: all channels, or a mask of BASS_BFX_CHANn. */
#define BASS_BFX_CHANALL -1
#define BASS_BFX_CHANNONE 0
#define BASS_BFX_CHAN1 1
#define BASS_BFX_CHAN2 2
#define BASS_BFX_CHAN3 4
#define BASS_BFX_CHAN4 8
#define BASS_BFX_CHAN5 16
#define BASS_BFX_CHAN6 32
#define BASS_BFX_CHAN7 64
#define BASS_BFX_CHAN8 128

/* BASS_FX_VOLUME (0x10003). lChannel 0 = every channel; otherwise a channel mask. */
typedef struct BASS_BFX_VOLUME {
  int lChannel;
  float fVolume; /* linear, 1.0 = unity */
} BASS_BFX_VOLUME;

/* BASS_FX_BFX_PEAKEQ (0x10004), one band per call. Setting a band number that
 * does not exist creates it; reading one leaves the record unchanged (FALSE). */
typedef struct BASS_BFX_PEAKEQ {
  int lBand;         /* 0 .. 63 */
  float fBandwidth;  /* octaves, used when fQ is 0 */
  float fQ;          /* quality; 0 = use fBandwidth */
  float fCenter;     /* Hz, below half the channel rate */
  float fGain;       /* dB, -15 .. +15 */
  int lChannel;      /* BASS_BFX_CHANALL or a mask */
} BASS_BFX_PEAKEQ;

DWORD BASS_FX_GetVersion(void);

#ifdef __cplusplus
}
#endif

#endif
