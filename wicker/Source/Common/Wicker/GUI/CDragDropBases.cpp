/*
 * Holds the shared logic of drag sources and drop targets: which operation a drag performs, which
 * provider or receiver handles the data, and when listeners hear of a change. A source runs from
 * BeginDrag through UpdateEffect to EndDrag; a target gets proposals through Propose and finishes
 * with either DragLeave or Drop. Both keep an operation and an active flag, changed through
 * setters that notify only on a real change. Both return to kDragNone and an inactive flag at the
 * end, ready for the next drag.
 */
#include "Wicker/GUI/CDragDropBases.h"

#include <memory>
#include <vector>

namespace Wicker::GUI {

namespace {

/// Names copied out of a container, so the iterator outlives no change of it.
class CNamesIterator : public Containers::IConstValueIterator<const char*> {
public:
  // Takes a set of names as well as a map keyed by name; the Key overloads pick the string out of
  // either element type.
  template <class TContainer> explicit CNamesIterator(const TContainer& names) {
    for (const auto& name : names)
      mNames.emplace_back(Key(name));
  }
  bool IsEnd() const override { return mIndex >= mNames.size(); }
  void SetEnd() override { mIndex = mNames.size(); }
  void First() override { mIndex = 0; }
  void Next() override {
    if (mIndex < mNames.size())
      ++mIndex;
  }
  const char* GetValue() const override { return mNames[mIndex].c_str(); }

private:
  static const std::string& Key(const std::string& name) { return name; }
  template <class T> static const std::string& Key(const std::pair<const std::string, T>& entry) { return entry.first; }
  std::vector<std::string> mNames;
  std::size_t mIndex = 0;
};

// Takes ownership of the iterator and deletes it on return. A null iterator or a null name is
// skipped.
template <class TVisit> void ForEachName(Containers::IConstValueIterator<const char*>* names, TVisit visit) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(names);
  if (!owned)
    return;
  for (owned->First(); !owned->IsEnd(); owned->Next()) {
    if (const char* name = owned->GetValue())
      visit(name);
  }
}

} // namespace

// A modifier counts only if its operation is allowed; otherwise the order is move, copy, link.
// With copy and move allowed, Control gives copy, while Alt gives move because link is not on
// offer.
std::uint32_t ChooseDragOperation(const IMouseEvent& event, std::uint32_t allowed) {
  allowed &= kDragAll;
  if (event.IsKeyDown(kModifierControl) && (allowed & kDragCopy) != 0)
    return kDragCopy;
  if (event.IsKeyDown(kModifierAlt) && (allowed & kDragLink) != 0)
    return kDragLink;
  if ((allowed & kDragMove) != 0)
    return kDragMove;
  if ((allowed & kDragCopy) != 0)
    return kDragCopy;
  if ((allowed & kDragLink) != 0)
    return kDragLink;
  return kDragNone;
}

// ---- Source ----

bool CDragDropSourceBase::AddDataProvider(IClipboardDataProvider* provider) {
  if (provider == nullptr)
    return false;
  Containers::IConstValueIterator<const char*>* names = provider->GetFormats();
  if (names == nullptr)
    return false;
  bool added = false;
  // emplace leaves a known name with its first provider. It stands left of the || so that it still
  // runs for the remaining names once added is true.
  ForEachName(names, [&](const char* name) { added = mProviders.emplace(name, provider).second || added; });
  return added;
}

Containers::IConstValueIterator<const char*>* CDragDropSourceBase::GetFormats() {
  return new CNamesIterator(mProviders);
}

bool CDragDropSourceBase::GetData(System::IClipboard& clipboard, const char* format) {
  if (format == nullptr)
    return false;
  const auto it = mProviders.find(format);
  return it != mProviders.end() && it->second != nullptr && it->second->GetData(clipboard, format);
}

bool CDragDropSourceBase::HitTest(Core::C2DPoint point) {
  (void)point; // the whole host widget starts drags
  return IsEnabled();
}

bool CDragDropSourceBase::HasFormat(const char* format) {
  if (format == nullptr)
    return false;
  const auto it = mProviders.find(format);
  return it != mProviders.end() && it->second != nullptr;
}

void CDragDropSourceBase::SetOperation(std::uint32_t operation) {
  if (operation == mOperation)
    return;
  mOperation = operation;
  mOperationChanged.Notify();
}

void CDragDropSourceBase::SetDragging(bool dragging) {
  if (dragging == mDragging)
    return;
  mDragging = dragging;
  mDraggingChanged.Notify();
}

std::uint32_t CDragDropSourceBase::BeginDrag(IMouseEvent& event) {
  (void)event;
  SetOperation(kDragNone);
  SetDragging(true);
  return mAllowed;
}

bool CDragDropSourceBase::UpdateEffect(std::uint32_t operation) {
  SetOperation(operation & kDragAll);
  return false;
}

void CDragDropSourceBase::EndDrag(std::uint32_t operation) {
  // The order matters to listeners: the final operation is published first, move commands then run
  // while IsDragging is still true, and only afterwards are the flag and the operation reset.
  operation &= kDragAll;
  SetOperation(operation);
  if (operation == kDragMove && (mAllowed & kDragMove) != 0) {
    for (Core::ICommand* command : mMoveCommands)
      command->Execute();
  }
  SetDragging(false);
  SetOperation(kDragNone);
}

// ---- Target ----

bool CDragDropTargetBase::AddDataReceiver(IClipboardDataReceiver* receiver, std::uint32_t allowed) {
  if (receiver == nullptr)
    return false;
  // The format names are read once, here; formats a receiver gains later do not reach
  // BuildSupportedTypesIterator.
  mReceivers.emplace_back(receiver, allowed & kDragAll);
  ForEachName(receiver->GetFormats(), [&](const char* name) { mFormats.insert(name); });
  return true;
}

bool CDragDropTargetBase::HitTest(Core::C2DPoint point) {
  (void)point;
  return IsEnabled();
}

Containers::IConstValueIterator<const char*>* CDragDropTargetBase::BuildSupportedTypesIterator() {
  return new CNamesIterator(mFormats);
}

void CDragDropTargetBase::SetOperation(std::uint32_t operation) {
  if (operation == mOperation)
    return;
  mOperation = operation;
  mOperationChanged.Notify();
}

void CDragDropTargetBase::SetDropping(bool dropping) {
  if (dropping == mDropping)
    return;
  mDropping = dropping;
  mDroppingChanged.Notify();
}

// Joins the operations of the receivers that can take the data, then lets the modifiers choose
// among those the source allows too. If one receiver offers copy and another move, but the source
// allows only copy, the result is copy.
std::uint32_t CDragDropTargetBase::Propose(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) {
  std::uint32_t accepted = kDragNone;
  for (const auto& [receiver, operations] : mReceivers) {
    if (receiver->CanReceive(data))
      accepted |= operations;
  }
  const std::uint32_t operation = ChooseDragOperation(event, accepted & allowed);
  SetOperation(operation);
  // Once set, the flag stays while the drag stays over the target.
  if (!mDropping && mOperation != kDragNone)
    SetDropping(true);
  return operation;
}

void CDragDropTargetBase::DragLeave() {
  SetOperation(kDragNone);
  SetDropping(false);
}

std::uint32_t CDragDropTargetBase::Drop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) {
  std::uint32_t operation = ChooseDragOperation(event, allowed);
  // An empty operation set performs nothing: no receiver is asked.
  if (operation != kDragNone) {
    bool received = false;
    // The loop does not stop at the first success: each receiver that can take the data is offered
    // it, and one success is enough to keep the operation.
    for (const auto& entry : mReceivers) {
      if (entry.first->CanReceive(data) && entry.first->Receive(data))
        received = true;
    }
    if (!received)
      operation = kDragNone;
  }
  // Publishes the outcome before clearing it, so listeners can read the performed operation while
  // IsDropping is still true. The caller gets it from the local variable, as mOperation is reset
  // by then.
  SetOperation(operation);
  SetDropping(false);
  SetOperation(kDragNone);
  return operation;
}

} // namespace Wicker::GUI
