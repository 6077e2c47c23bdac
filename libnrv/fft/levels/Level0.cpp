// Processor level 0: compiled only with this level's instruction-set flags.
#define NRV_FFT_LEVEL 0
// Macros must precede the includes: the prelude stops compilation without NRV_FFT_LEVEL and pastes
// its 0 into namespace lvl0 and the _cpu0 suffix.
#define NRV_FFT_HAS_REAL 1
// Like the macro above, visible only to text included after it.
#define NRV_FFT_HAS_KERNEL_BLOCKS 1
#include "../families/LevelPrelude.h"
#include "../families/Memory.inl"
#include "../families/SizeQuery.inl"
#include "../families/Products.inl"
#include "../families/SetupTables.inl"
#include "../families/SmallComplex.inl"
#include "../families/SmallReal.inl"
#include "../families/Scalar32.inl"
#include "../families/ScalarCodelets.inl"
#include "../families/ScalarComplex.inl"
#include "../families/ScalarRecombine.inl"
#include "../families/ScalarReal.inl"
#include "../families/SetupLayout.inl"
#include "../families/BlockOps.inl"
#include "../families/LevelApiDef.inl"
