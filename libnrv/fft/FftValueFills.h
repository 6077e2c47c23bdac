#pragma once
// Value fills of levels 5 and 6: a 32-, 16- or 8-bit pattern written over
// count elements with 32-byte vector stores. One implementation serves both
// levels (it needs AVX only) and is compiled in the level-5 unit; callers must
// check that the processor runs level 5 before calling. No dispatch entry
// calls them; they are reached by name or through the level tables.
//
// Contract shared by the three: count is a number of elements (bytes for the
// 8-bit fill); a count of 0 or less writes nothing. Exactly count elements
// are written from dst on, each equal to value, and nothing outside them.
// The destination needs no alignment: a 32-bit fill at an address that is not
// 4-byte aligned, or a 16-bit fill at an odd address, writes the elements one
// at a time. The routines keep no state, never allocate or block and are safe
// on any thread; they return dst.
#include <cstdint>

extern "C" {

void* fftFillU32_cpu5_6(uint32_t value, void* dst, int32_t count);
void* fftFillU16_cpu5_6(uint16_t value, void* dst, int32_t count);
void* fftFillU8_cpu5_6(uint8_t value, void* dst, int32_t count);

}  // extern "C"
