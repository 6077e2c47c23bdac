/*
 * Keeps a list of snapshots of one target and a cursor, mCurrent, on the snapshot that stands for
 * the target's present state. RecordStep serializes the target against the cursor's snapshot and
 * appends the result; Undo and Redo move the cursor by one and let Apply load the snapshot it
 * lands on. While the list holds snapshots the cursor points at one of them; Clear puts it back to
 * end().
 */
#include "Wicker/Serialization/CIncrementalHistoryManager.h"

namespace Wicker::Serialization {

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target)
    : mCurrent(mSnapshots.end()), mTarget(target) {
  mContext.SetAttribute("ApplicativeContext", "Undo");
}

// Clear has to run before the members go: mContext is declared after mSnapshots, so it is
// destroyed first, while the snapshots hold a pointer to it.
CIncrementalHistoryManager::~CIncrementalHistoryManager() { Clear(); }

bool CIncrementalHistoryManager::CanRedo() const {
  if (mCurrent == mSnapshots.end())
    return false;
  return std::next(mCurrent) != mSnapshots.end();
}

bool CIncrementalHistoryManager::CanUndo() const {
  // The oldest snapshot is the starting state, so one snapshot gives nothing to undo; it takes a
  // second with the cursor on it.
  return !mSnapshots.empty() && mCurrent != mSnapshots.end() && mCurrent != mSnapshots.begin();
}

void CIncrementalHistoryManager::RecordStep() {
  const bool couldRedo = CanRedo();
  const bool couldUndo = CanUndo();
  if (mTarget == nullptr || mMaxDepth == 0)
    return;
  const CIncrementalMemDataObject* base = mCurrent != mSnapshots.end() ? mCurrent->get() : nullptr;
  auto snapshot = std::make_unique<CIncrementalMemDataObject>(base, false, &mContext);
  mTarget->Serialize(snapshot.get());
  // Leaving here keeps the redo branch, as nothing has been erased yet. A first snapshot has no
  // base and so never counts as unchanged.
  if (snapshot->IsUnchanged())
    return; // no step, no event
  if (mCurrent != mSnapshots.end()) {
    // With S0, S1, S2 and the cursor on S0, S1 and S2 go and the new S3 follows S0.
    for (auto it = std::next(mCurrent); it != mSnapshots.end();) {
      it = mSnapshots.erase(it);
      --mCount;
    }
  }
  mSnapshots.push_back(std::move(snapshot));
  mCurrent = std::prev(mSnapshots.end());
  ++mCount;
  if (mMaxDepth != -1 && mCount > mMaxDepth) {
    const bool wasCurrent = mCurrent == mSnapshots.begin();
    mSnapshots.pop_front();
    --mCount;
    // The new oldest keeps every value (records are shared), so it needs
    // no base.
    mSnapshots.front()->SetBase(nullptr);
    if (wasCurrent)
      mCurrent = mSnapshots.begin();
  }
  mStepRecorded.Notify();
  if (!couldUndo && CanUndo())
    mCanUndoChanged.Notify();
  if (couldRedo)
    mCanRedoChanged.Notify();
}

void CIncrementalHistoryManager::Apply(const CIncrementalMemDataObject& from, const CIncrementalMemDataObject& to) {
  if (mDifferenceMode) {
    CIncrementalMemDataObject difference(nullptr, true, &mContext);
    // Neighbours in the list are base and successor, in either direction, as Difference requires;
    // if it refuses, the whole snapshot is loaded below.
    if (CIncrementalMemDataObject::Difference(from, to, difference)) {
      mTarget->DeSerialize(&difference);
      return;
    }
  }
  mTarget->DeSerialize(const_cast<CIncrementalMemDataObject*>(&to));
}

void CIncrementalHistoryManager::Undo() {
  if (!CanUndo() || mTarget == nullptr)
    return;
  const bool couldRedo = CanRedo();
  // The flag spans the target's load and both events, so handlers see IsBusy() as true.
  mBusy = true;
  const CIncrementalMemDataObject& left = **mCurrent;
  --mCurrent;
  Apply(left, **mCurrent);
  if (!CanUndo())
    mCanUndoChanged.Notify();
  if (!couldRedo)
    mCanRedoChanged.Notify();
  mBusy = false;
}

void CIncrementalHistoryManager::Redo() {
  if (!CanRedo() || mTarget == nullptr)
    return;
  const bool couldUndo = CanUndo();
  mBusy = true;
  const CIncrementalMemDataObject& left = **mCurrent;
  ++mCurrent;
  Apply(left, **mCurrent);
  if (!CanRedo())
    mCanRedoChanged.Notify();
  if (!couldUndo)
    mCanUndoChanged.Notify();
  mBusy = false;
}

void CIncrementalHistoryManager::UpdateCurrentStep() {
  if (mTarget == nullptr)
    return;
  if (mSnapshots.empty()) {
    RecordStep();
    return;
  }
  CIncrementalMemDataObject& current = **mCurrent;
  current.ClearEntries();
  // ClearEntries has set the flag to false; with a base it must start as true again, so that only
  // a differing write clears it.
  current.SetUnchanged(current.GetBase() != nullptr);
  mTarget->Serialize(&current);
}

void CIncrementalHistoryManager::Clear() {
  const bool couldRedo = CanRedo();
  const bool couldUndo = CanUndo();
  // Newest first: a snapshot never outlives the one it is based on.
  while (!mSnapshots.empty()) {
    mSnapshots.pop_back();
    --mCount;
  }
  mCurrent = mSnapshots.end();
  if (couldRedo)
    mCanRedoChanged.Notify();
  if (couldUndo)
    mCanUndoChanged.Notify();
}

} // namespace Wicker::Serialization
