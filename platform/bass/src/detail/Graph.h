// Channel bookkeeping shared by the API files: lookup by handle, registration
// and the freeing cascade. Graph lock held for every function here.
#pragma once

#include "detail/Channel.h"

#include <memory>

namespace platform::bass::detail {

/// The channel of a live handle, else nullptr (no error set).
Channel* channelOf(uint32_t handle);
/// Like channelOf() but sets BASS_ERROR_HANDLE when there is none.
Channel* channelOrError(uint32_t handle);
/// Gives the channel a handle and keeps it in the channel list; 0 and
/// BASS_ERROR_MEM when the handle table is full (the channel is then deleted).
uint32_t registerChannel(std::unique_ptr<Channel> channel);
/// Frees a channel: its splits first (recursively), then it leaves its mixer,
/// its mixer's sources leave it, its chain entries and its handle end.
void freeChannel(Channel& channel);
/// Handles of every live channel (for BASS_Free).
std::vector<uint32_t> allChannelHandles();
/// Called when a recording channel is freed, before it is deleted (stops its
/// capture device). Set by the device code.
extern void (*gRecordChannelFreed)(Channel& channel);

/// Refuses graph changes from inside a pull on this thread (BASS_ERROR_BUSY).
bool refuseDuringPull();

/// Validates counts from callers: 1..kMaxChannels channels (BASS_ERROR_FORMAT),
/// 1..384000 Hz (BASS_ERROR_FREQ). Sets the error and returns false when invalid.
bool validFormat(uint32_t rate, uint32_t chans);

}  // namespace platform::bass::detail
