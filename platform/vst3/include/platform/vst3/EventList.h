// The host's IEventList: a fixed number of events, allocated up front so
// the audio thread adds and clears without allocating.
#pragma once

#include <vector>

#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Events.h"

namespace platform::vst3 {

class EventList final : public Object<IEventList> {
public:
  static constexpr int32_t kDefaultCapacity = 2048;
  /// One reference for the caller. A capacity below 0 counts as 0.
  static EventList* create(int32_t capacity = kDefaultCapacity) { return new EventList(capacity); }

  int32_t getEventCount() override { return mCount; }
  /// An index outside 0..count-1 is kInvalidArgument.
  tresult getEvent(int32_t index, Event& e) override;
  /// kResultFalse when full: the event is dropped.
  tresult addEvent(Event& e) override;

  void clear() { mCount = 0; }
  int32_t capacity() const { return static_cast<int32_t>(mEvents.size()); }

private:
  explicit EventList(int32_t capacity) : mEvents(static_cast<std::size_t>(capacity > 0 ? capacity : 0)) {}
  std::vector<Event> mEvents;
  int32_t mCount = 0;
};

} // namespace platform::vst3
