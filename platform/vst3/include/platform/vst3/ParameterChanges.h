// The host's IParameterChanges and IParamValueQueue: per block, one queue
// of (sample offset, value) points for each parameter that changed. All
// storage is allocated up front; the audio thread adds and clears only.
#pragma once

#include <vector>

#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Events.h"

namespace platform::vst3 {

class ParameterChanges;

/// A queue lives inside its ParameterChanges: its addRef and release count
/// on the container, so a reference to a queue keeps the container alive.
class ParameterValueQueue final : public IParamValueQueue {
public:
  static constexpr int32_t kDefaultPointCapacity = 64;

  tresult queryInterface(const TUID iid, void** obj) override;
  uint32_t addRef() override;
  uint32_t release() override;

  ParamID getParameterId() override { return mId; }
  int32_t getPointCount() override { return mCount; }
  /// An index outside 0..count-1 is kInvalidArgument.
  tresult getPoint(int32_t index, int32_t& sampleOffset, ParamValue& value) override;
  /// Points stay ordered by sample offset; a point at an offset the queue
  /// already holds replaces its value. index is where the point now is.
  /// kResultFalse when full (the point is dropped, index -1).
  tresult addPoint(int32_t sampleOffset, ParamValue value, int32_t& index) override;

  void clear() { mCount = 0; }

private:
  friend class ParameterChanges;
  struct Point {
    int32_t offset;
    ParamValue value;
  };
  ParameterValueQueue(ParameterChanges* owner, int32_t pointCapacity)
      : mOwner(owner), mPoints(static_cast<std::size_t>(pointCapacity)) {}
  ParameterChanges* mOwner;
  ParamID mId = 0;
  std::vector<Point> mPoints;
  int32_t mCount = 0;
};

class ParameterChanges final : public Object<IParameterChanges> {
public:
  /// Room for maxParameters queues of pointCapacity points each; one
  /// reference for the caller.
  static ParameterChanges* create(int32_t maxParameters,
                                  int32_t pointCapacity = ParameterValueQueue::kDefaultPointCapacity) {
    return new ParameterChanges(maxParameters, pointCapacity);
  }

  /// Queues in use.
  int32_t getParameterCount() override { return mUsed; }
  /// Null for an index outside 0..count-1. No reference is added (the
  /// interface's rule): the queue is valid while the container is.
  IParamValueQueue* getParameterData(int32_t index) override;
  /// The queue of id (index set to its place), taken from the free queues on
  /// the first add of a block; null with index -1 when every queue is in use.
  IParamValueQueue* addParameterData(const ParamID& id, int32_t& index) override;

  /// Empties every queue; the next block starts with none in use. In line:
  /// the audio thread clears several times a block, mostly an empty list.
  void clear() {
    for (int32_t i = 0; i < mUsed; ++i) {
      mQueues[static_cast<std::size_t>(i)].clear();
    }
    mUsed = 0;
  }

private:
  ParameterChanges(int32_t maxParameters, int32_t pointCapacity);
  std::vector<ParameterValueQueue> mQueues;
  int32_t mUsed = 0;
};

} // namespace platform::vst3
