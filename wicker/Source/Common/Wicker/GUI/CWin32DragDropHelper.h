#pragma once

#include "Wicker/GUI/IDragDrop.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Win32Com.h"

#include <platform/gui/DragDrop.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Wicker::GUI {

/// A widget's part in system drag and drop: its drag sources and drop
/// targets, the window's registration as a drop target of the tree's drag
/// sessions, drag detection and the drag loop. GUI thread only.
class CWin32DragDropHelper {
public:
  /// SM_CXDRAG / SM_CYDRAG: a drag starts once the pointer leaves the
  /// rectangle of this size centred on the press (3 px away).
  static constexpr int kDragSize = 4;
  /// Runs a session until it finishes; false when the loop failed.
  using TDragLoop = std::function<bool(platform::gui::DragSession&)>;

  CWin32DragDropHelper();
  ~CWin32DragDropHelper();
  CWin32DragDropHelper(const CWin32DragDropHelper&) = delete;
  CWin32DragDropHelper& operator=(const CWin32DragDropHelper&) = delete;

  /// The loop drags run in; none installed runs them in the back end's drag
  /// loop for the window's root (the memory back end has none: such drags
  /// end refused). Returns the previous one.
  static TDragLoop SetDragLoop(TDragLoop loop);

  void AddDragSource(IDragDropSource* source);
  void RemoveDragSource(IDragDropSource* source);
  /// The first target registers the window (when it exists).
  void AddDropTarget(IDragDropTarget* target);
  /// Removing the last one revokes the registration.
  void RemoveDropTarget(IDragDropTarget* target);
  std::size_t GetDragSourceCount() const { return mSources.size(); }
  std::size_t GetDropTargetCount() const { return mTargets.size(); }

  /// The window (kNoWindow on destruction): registers or revokes.
  void SetWindow(HWND window);
  bool IsRegistered() const { return mRegistered != kNoWindow; }

  /// Left button down at a client point: arms detection when a source is hit.
  bool OnButtonDown(Core::C2DPoint point, std::uint32_t keyState);
  /// Pointer moved: starts the drag once it is 3 px away from the press;
  /// true when a drag ran.
  bool OnMouseMove(Core::C2DPoint point, std::uint32_t keyState);
  void OnButtonUp() { mPress.reset(); }

  /// Runs a drag of the source: BeginDrag's operations (0 cancels), the
  /// session in the drag loop, EndDrag with what was done (0 when the loop
  /// failed or the drag was cancelled or refused).
  std::uint32_t DoDragDrop(IDragDropSource& source, IMouseEvent& event);

  /// The key-state word of the tree's modifier bits (MK_ bits, Alt 0x20).
  static std::uint32_t KeyStateOf(std::uint32_t modifiers);

  /// The source a press armed, or the one being dragged; null at rest.
  IDragDropSource* GetPendingDragSource() const { return mPress ? mPress->source : mDragged; }
  /// The first source, or target, hit at a client point (list order); null when none.
  IDragDropSource* FindDragSource(Core::C2DPoint point) const;
  IDragDropTarget* FindDropTarget(Core::C2DPoint point) const;
  /// A screen point in the window's client coordinates (unchanged without a window).
  Core::C2DPoint ScreenToClient(Win32::POINTL point) const;

private:
  class CWindowTarget;
  friend class CWindowTarget;

  void Register();
  void Revoke();

  std::vector<IDragDropSource*> mSources;
  std::vector<IDragDropTarget*> mTargets;
  HWND mWindow = kNoWindow;
  HWND mRegistered = kNoWindow;
  std::unique_ptr<CWindowTarget> mWindowTarget;
  struct CPress {
    Core::C2DPoint point;
    IDragDropSource* source;
    std::uint32_t keyState;
  };
  std::optional<CPress> mPress;
  IDragDropSource* mDragged = nullptr;
};

} // namespace Wicker::GUI
