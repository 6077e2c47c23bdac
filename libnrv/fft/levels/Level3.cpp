// Processor level 3: compiled only with this level's instruction-set flags.
#define NRV_FFT_LEVEL 3
// The feature macros and the level number must precede the first include, since an included file
// sees only what is defined above it.
#define NRV_FFT_HAS_REAL 1
// Set here but not at level 2, as is NRV_FFT_HAS_SCALAR_LARGE; this level also includes the Scalar
// .inl files, which level 2 does not.
#define NRV_FFT_HAS_SCALAR_MID 1
#define NRV_FFT_HAS_MID_ENTRIES 1
#define NRV_FFT_HAS_SCALAR_LARGE 1

#include "../families/LevelPrelude.h"
#include "../families/Memory.inl"
#include "../families/SizeQuery.inl"
#include "../families/Products.inl"
#include "../families/SetupTables.inl"
#include "../families/SmallComplex.inl"
#include "../families/SmallReal.inl"
#include "../families/Scalar32.inl"
#include "../families/Small32.inl"
#include "../families/ScalarComplex.inl"
#include "../families/ScalarRecombine.inl"
#include "../families/ScalarMidEntry.inl"

#include "../families/SetupLayout.inl"
#include "../families/BitReverseTiles.inl"
#include "../families/ScalarLarge.inl"
#include "../families/SmallEntry.inl"
#include "../families/BlockOps.inl"
#include "../families/LevelApiDef.inl"
