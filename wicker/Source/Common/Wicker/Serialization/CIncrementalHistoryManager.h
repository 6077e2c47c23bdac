#pragma once

#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Serialization/CIncrementalMemDataObject.h"

#include <list>
#include <memory>

namespace Wicker::Serialization {

/// Undo and redo over the whole state of a target: each step is a snapshot
/// (an incremental object against the previous one, so it costs only its
/// changes); undo and redo hand the target, in difference mode, only the
/// values that differ between the two snapshots. Streams carry
/// "ApplicativeContext" = "Undo". Driven from one thread (the editor's).
class CIncrementalHistoryManager {
public:
  explicit CIncrementalHistoryManager(ISerializable* target = nullptr);
  ~CIncrementalHistoryManager();
  CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
  CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;

  bool CanRedo() const;
  bool CanUndo() const;
  void Redo();
  void Undo();
  /// A new step when the target's state differs from the current step;
  /// drops the redo branch and, beyond the maximum depth, the oldest step.
  void RecordStep();
  void UpdateCurrentStep();
  void Clear();
  bool IsBusy() const { return mBusy; }
  Core::IEventProvider* GetCanRedoChangedEvent() { return &mCanRedoChanged; }
  Core::IEventProvider* GetCanUndoChangedEvent() { return &mCanUndoChanged; }
  Core::IEventProvider* GetStepRecordedEvent() { return &mStepRecorded; }
  /// -1: no limit; 0: nothing is recorded.
  void SetMaxDepth(int depth) { mMaxDepth = depth; }
  void SetDifferenceMode(bool on) { mDifferenceMode = on; }
  void SetTarget(ISerializable* target) { mTarget = target; }
  int GetCount() const { return mCount; }

private:
  using List = std::list<std::unique_ptr<CIncrementalMemDataObject>>;
  void Apply(const CIncrementalMemDataObject& from, const CIncrementalMemDataObject& to);

  List mSnapshots;
  List::iterator mCurrent;
  ISerializable* mTarget;
  Core::CEventProvider mCanUndoChanged, mCanRedoChanged, mStepRecorded;
  Containers::CNamedAttributes mContext;
  int mCount = 0;
  int mMaxDepth = -1;
  bool mDifferenceMode = false;
  bool mBusy = false;
};

} // namespace Wicker::Serialization
