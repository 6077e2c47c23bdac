#pragma once

#include "Wicker/Core/CEnable.h"
#include "Wicker/GUI/IDragDrop.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Wicker::GUI {

/// A drag source over data providers keyed by format name (the first
/// provider of a name keeps it) with the dragging state and its events.
/// Providers and move commands are not owned. GUI thread only.
class CDragDropSourceBase : public Core::CEnable, public virtual IDragDropSource {
public:
  /// True when at least one of its names was new.
  bool AddDataProvider(IClipboardDataProvider* provider);
  /// Run, in order, after a drag that ended with an allowed move.
  void AddMoveCommand(Core::ICommand* command) { mMoveCommands.push_back(command); }
  void SetAllowedEffects(std::uint32_t operations) { mAllowed = operations & kDragAll; }
  std::uint32_t GetAllowedEffects() const { return mAllowed; }
  void SetDragImage(Graphics::I2DGraphics* image) { mDragImage = image; }

  std::uint32_t GetDragOperation() const { return mOperation; }
  bool IsDragging() const { return mDragging; }
  Core::IEventProvider* GetDragOperationChangedEvent() { return &mOperationChanged; }
  Core::IEventProvider* GetDraggingChangedEvent() { return &mDraggingChanged; }

  Containers::IConstValueIterator<const char*>* GetFormats() override;
  bool GetData(System::IClipboard& clipboard, const char* format) override;
  bool HitTest(Core::C2DPoint point) override;
  Graphics::I2DGraphics* GetDragImage() override { return mDragImage; }
  Core::C2DPoint GetDragImagePosition() override { return Core::C2DPoint(); }
  bool HasFormat(const char* format) override;
  std::uint32_t BeginDrag(IMouseEvent& event) override;
  bool UpdateEffect(std::uint32_t operation) override;
  void EndDrag(std::uint32_t operation) override;

private:
  void SetOperation(std::uint32_t operation);
  void SetDragging(bool dragging);

  std::map<std::string, IClipboardDataProvider*> mProviders;
  std::list<Core::ICommand*> mMoveCommands;
  std::uint32_t mOperation = kDragNone;
  bool mDragging = false;
  Core::CEventProvider mDraggingChanged;
  Core::CEventProvider mOperationChanged;
  Graphics::I2DGraphics* mDragImage = nullptr;
  std::uint32_t mAllowed = kDragCopy | kDragMove;
};

/// A drop target over data receivers, each with its allowed operations, and
/// the dropping state with its events. Receivers are not owned. GUI thread only.
class CDragDropTargetBase : public Core::CEnable, public virtual IDragDropTarget {
public:
  bool AddDataReceiver(IClipboardDataReceiver* receiver, std::uint32_t allowed);

  std::uint32_t GetDropOperation() const { return mOperation; }
  bool IsDropping() const { return mDropping; }
  Core::IEventProvider* GetDropOperationChangedEvent() { return &mOperationChanged; }
  Core::IEventProvider* GetDroppingChangedEvent() { return &mDroppingChanged; }

  bool HitTest(Core::C2DPoint point) override;
  Containers::IConstValueIterator<const char*>* BuildSupportedTypesIterator() override;
  std::uint32_t DragEnter(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override {
    return Propose(data, event, allowed);
  }
  std::uint32_t DragOver(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override {
    return Propose(data, event, allowed);
  }
  void DragLeave() override;
  std::uint32_t QueryDrop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override {
    return Propose(data, event, allowed);
  }
  std::uint32_t Drop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override;

private:
  std::uint32_t Propose(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed);
  void SetOperation(std::uint32_t operation);
  void SetDropping(bool dropping);

  std::list<std::pair<IClipboardDataReceiver*, std::uint32_t>> mReceivers;
  std::set<std::string> mFormats;
  std::uint32_t mOperation = kDragNone;
  bool mDropping = false;
  Core::CEventProvider mDroppingChanged;
  Core::CEventProvider mOperationChanged;
};

} // namespace Wicker::GUI
