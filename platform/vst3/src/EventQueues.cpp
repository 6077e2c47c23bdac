/*
 * Stores events and parameter changes in arrays whose sizes these functions never increase while
 * adding: when an array is full, the call reports failure and the contents stay as they were.
 * ParameterChanges builds its queues up front and hands them out one per parameter id, with mUsed
 * marking how many are in use. Each queue keeps its points in ascending sample offset and forwards
 * reference counting to the ParameterChanges that owns it.
 */
#include "platform/vst3/EventList.h"
#include "platform/vst3/ParameterChanges.h"

namespace platform::vst3 {

tresult EventList::getEvent(int32_t index, Event& e) {
  if (index < 0 || index >= mCount) {
    return kInvalidArgument;
  }
  e = mEvents[static_cast<std::size_t>(index)];
  return kResultOk;
}

tresult EventList::addEvent(Event& e) {
  if (mCount >= capacity()) {
    return kResultFalse;
  }
  mEvents[static_cast<std::size_t>(mCount++)] = e;
  return kResultOk;
}

tresult ParameterValueQueue::queryInterface(const TUID iid, void** obj) {
  if (!obj) {
    return kInvalidArgument;
  }
  *obj = nullptr;
  if (!FUnknown::iid.matches(iid) && !IParamValueQueue::iid.matches(iid)) {
    return kNoInterface;
  }
  *obj = static_cast<IParamValueQueue*>(this);
  // The reference is counted on mOwner, so holding a queue holds the whole set it lives in.
  addRef();
  return kResultOk;
}

uint32_t ParameterValueQueue::addRef() {
  return mOwner->addRef();
}
uint32_t ParameterValueQueue::release() {
  return mOwner->release();
}

tresult ParameterValueQueue::getPoint(int32_t index, int32_t& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= mCount) {
    return kInvalidArgument;
  }
  sampleOffset = mPoints[static_cast<std::size_t>(index)].offset;
  value = mPoints[static_cast<std::size_t>(index)].value;
  return kResultOk;
}

tresult ParameterValueQueue::addPoint(int32_t sampleOffset, ParamValue value, int32_t& index) {
  // Searches from the end, so appending in time order takes one comparison. With offsets 0, 64,
  // 128, adding 64 stops at 1 and overwrites that value; adding 100 stops at 2, moves 128 up and
  // returns index 2.
  int32_t at = mCount;
  while (at > 0 && mPoints[static_cast<std::size_t>(at - 1)].offset >= sampleOffset) {
    --at;
  }
  if (at < mCount && mPoints[static_cast<std::size_t>(at)].offset == sampleOffset) {
    mPoints[static_cast<std::size_t>(at)].value = value;
    index = at;
    return kResultOk;
  }
  // Checked after the equal-offset case, so a full queue still accepts a new value for an existing
  // offset.
  if (mCount >= static_cast<int32_t>(mPoints.size())) {
    index = -1;
    return kResultFalse;
  }
  // Runs from the back so that no point is overwritten before it has been moved.
  for (int32_t i = mCount; i > at; --i) {
    mPoints[static_cast<std::size_t>(i)] = mPoints[static_cast<std::size_t>(i - 1)];
  }
  mPoints[static_cast<std::size_t>(at)] = {sampleOffset, value};
  ++mCount;
  index = at;
  return kResultOk;
}

ParameterChanges::ParameterChanges(int32_t maxParameters, int32_t pointCapacity) {
  // A negative count becomes 0, since casting it to size_t would request an enormous reservation.
  const int32_t n = maxParameters > 0 ? maxParameters : 0;
  mQueues.reserve(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    mQueues.push_back(ParameterValueQueue(this, pointCapacity > 0 ? pointCapacity : 1));
  }
}

IParamValueQueue* ParameterChanges::getParameterData(int32_t index) {
  if (index < 0 || index >= mUsed) {
    return nullptr;
  }
  return &mQueues[static_cast<std::size_t>(index)];
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32_t& index) {
  for (int32_t i = 0; i < mUsed; ++i) {
    if (mQueues[static_cast<std::size_t>(i)].mId == id) {
      index = i;
      return &mQueues[static_cast<std::size_t>(i)];
    }
  }
  if (mUsed >= static_cast<int32_t>(mQueues.size())) {
    index = -1;
    return nullptr;
  }
  ParameterValueQueue& queue = mQueues[static_cast<std::size_t>(mUsed)];
  queue.mId = id;
  // The slot may still hold points from an earlier use under another id.
  queue.clear();
  index = mUsed++;
  return &queue;
}

} // namespace platform::vst3
