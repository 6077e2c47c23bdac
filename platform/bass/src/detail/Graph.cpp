#include "detail/Graph.h"

#include "bass.h"
#include "detail/MixerStream.h"
#include "detail/SplitStream.h"

#include <algorithm>

namespace platform::bass::detail {
namespace {
std::vector<Channel*>& channelList() {
  // Never destroyed: channels a program does not free stay reachable to the end.
  static auto* list = new std::vector<Channel*>;
  return *list;
}
}  // namespace

void (*gRecordChannelFreed)(Channel& channel) = nullptr;

Channel* channelOf(uint32_t handle) {
  Object* o = Engine::instance().handles().get(handle);
  if (!o || o->kind != ObjectKind::Channel) return nullptr;
  return static_cast<Channel*>(o);
}

Channel* channelOrError(uint32_t handle) {
  Channel* c = channelOf(handle);
  if (!c) setError(BASS_ERROR_HANDLE);
  return c;
}

uint32_t registerChannel(std::unique_ptr<Channel> channel) {
  const uint32_t h = Engine::instance().handles().add(channel.get());
  if (!h) {
    setError(BASS_ERROR_MEM);
    return 0;
  }
  channelList().push_back(channel.release());
  return h;
}

void freeChannel(Channel& ch) {
  // Splits first, newest last-created first, so each leaves a consistent list.
  while (!ch.splits.empty()) freeChannel(*ch.splits.back());
  if (ch.mixer) ch.mixer->removeSource(ch);
  if (ch.type == ChannelType::Mixer) {
    auto& m = static_cast<MixerStream&>(ch);
    while (!m.sources().empty()) m.removeSource(*m.sources().back()->channel);
  }
  // Outside any edit: stopping the capture waits for its device thread.
  if (ch.type == ChannelType::Record && gRecordChannelFreed) gRecordChannelFreed(ch);
  if (ch.type == ChannelType::Split) {
    Channel& source = *static_cast<SplitStream&>(ch).source;
    source.splits.erase(std::remove(source.splits.begin(), source.splits.end(), &ch), source.splits.end());
    source.publishSplits();
    // A pull of the source's ring may still look at this split's cursor.
    Engine::instance().synchronizePulls();
  }
  // No pull reaches the channel any more. Its handles end (waiting for
  // lock-free users such as BASS_StreamPutData) and it is deleted, all
  // outside the audio lock.
  HandleTable& table = Engine::instance().handles();
  const std::vector<ChainEntry*> entries = ch.chain.takeAll();
  {
    // A pin may belong to a pull whose DSP calls in: it must not wait for us
    // while we wait for it (it borrows the graph lock; we only wait here).
    WaitForAudioScope wait;
    for (ChainEntry* e : entries) table.remove(e->handle);
    table.remove(ch.handle);
  }
  for (ChainEntry* e : entries) delete e;
  auto& list = channelList();
  list.erase(std::remove(list.begin(), list.end(), &ch), list.end());
  delete &ch;
}

std::vector<uint32_t> allChannelHandles() {
  std::vector<uint32_t> out;
  for (Channel* c : channelList()) out.push_back(c->handle);
  return out;
}

bool refuseDuringPull() {
  if (!PullScope::active()) return false;
  setError(BASS_ERROR_BUSY);
  return true;
}

bool validFormat(uint32_t rate, uint32_t chans) {
  if (chans < 1 || chans > kMaxChannels) {
    setError(BASS_ERROR_FORMAT);
    return false;
  }
  if (rate < 1 || rate > 384000) {
    setError(BASS_ERROR_FREQ);
    return false;
  }
  return true;
}

}  // namespace platform::bass::detail
