// Processor level 2: compiled only with this level's instruction-set flags.
#define NRV_FFT_LEVEL 2
// These switches stand ahead of the includes because the preprocessor tests a macro as it is at
// that point; defined below an .inl file, they would come too late for it.
#define NRV_FFT_HAS_REAL 1
#define NRV_FFT_HAS_MID_ENTRIES 1

#include "../families/LevelPrelude.h"
#include "../families/Memory.inl"
#include "../families/SizeQuery.inl"
#include "../families/Products.inl"
#include "../families/SetupTables.inl"
#include "../families/SmallComplex.inl"
#include "../families/SmallReal.inl"
#include "../families/Small32.inl"
#include "../families/SmallEntry.inl"

#include "../families/SetupLayout.inl"
#include "../families/BlockOps.inl"
#include "../families/BitReverseTiles.inl"
#include "../families/SseComplex.inl"
#include "../families/SseReal.inl"
#include "../families/LevelApiDef.inl"
