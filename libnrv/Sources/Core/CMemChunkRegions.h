#pragma once
// Where the size classes' chunks come from (CMemSizeClass.h): 2 MiB regions
// with huge pages asked for (platform::os::HugePageRegion), handed out front
// to back, instead of the C heap. A module's start-up builds thousands of
// small objects; from the heap their chunks faulted fresh memory in one
// 4 KiB page at a time (a few hundred faults, several microseconds each in
// a virtual machine), where a region takes one fault per 2 MiB. Chunks
// larger than a quarter of a region, and any chunk once 64 regions are in
// use or the kernel refuses one, come from the heap as before. Under
// AddressSanitizer every chunk comes from the heap, where the leak checker
// looks for the pointers the blocks hold.
//
// Any thread; one short lock (the mapping of a new region calls the kernel).
// A region's memory goes back only through memChunkReleaseAll; a chunk given
// back with its size is kept for the next chunk of that size, so that
// instances made and dropped one after another take no new memory.
#include <cstddef>

namespace nrv {

/// At least bytes of memory, 16-byte aligned; null when neither a region
/// nor the heap has them.
void* memChunkAlloc(std::size_t bytes);
/// Gives back a chunk of memChunkAlloc: to the heap when it came from
/// there; a region's chunk waits for memChunkReleaseAll.
void memChunkFree(void* chunk);
/// The same for a chunk of memChunkAlloc(bytes): a region's chunk is kept
/// for the next memChunkAlloc of that size instead of waiting.
void memChunkFree(void* chunk, std::size_t bytes);
/// Unmaps every region (their chunks must all have been given back).
void memChunkReleaseAll();

} // namespace nrv
