#pragma once
// Drag sources and drop targets of skin widgets that carry model objects:
// the toolkit's drag-and-drop bases with a capture state, so that a drag or
// a drop is one gesture for the model (begin before, end after the changes
// it causes). The gesture is also handed to the skin UI's capture when one
// is given.

#include <memory>

#include "Wicker/Core/CCapture.h"
#include "Wicker/GUI/CDragDropBases.h"

namespace Wicker::AppEngine {

/// The captures of one skin as one gesture of its skin UI's capture: a drag
/// from one widget onto another begins the source's capture, then the
/// target's; the gesture begins with the first and ends with the last, so
/// the move's reset of the source still falls inside it.
class CSkinGesture {
public:
  explicit CSkinGesture(Core::ICapture* target) : mTarget(target) {}
  void Begin() {
    if (mDepth++ == 0 && mTarget != nullptr)
      mTarget->BeginCapture();
  }
  void End() {
    if (mDepth > 0 && --mDepth == 0 && mTarget != nullptr)
      mTarget->EndCapture();
  }

private:
  Core::ICapture* mTarget;
  int mDepth = 0;
};

class CModelDragSourceCapture : public GUI::CDragDropSourceBase, public Core::CCapture {
public:
  /// gesture: told of each begin and end as well (may be null).
  void SetGesture(std::shared_ptr<CSkinGesture> gesture) { mGesture = std::move(gesture); }

  void BeginCapture() override;
  void EndCapture() override;

  Core::C2DPoint GetDragImagePosition() override { return Core::C2DPoint(0, 0); }
  /// Begins the gesture; a drag the base refuses (no allowed operation)
  /// ends it at once.
  std::uint32_t BeginDrag(GUI::IMouseEvent& event) override;
  /// The base finishes (a move runs the after-move commands), then the
  /// gesture ends.
  void EndDrag(std::uint32_t operation) override;

private:
  std::shared_ptr<CSkinGesture> mGesture;
};

class CModelDropTargetCapture : public GUI::CDragDropTargetBase, public Core::CCapture {
public:
  void SetGesture(std::shared_ptr<CSkinGesture> gesture) { mGesture = std::move(gesture); }

  void BeginCapture() override;
  void EndCapture() override;

  /// Begins the gesture while a drag hovers.
  std::uint32_t DragEnter(System::IClipboard& data, GUI::IMouseEvent& event, std::uint32_t allowed) override;
  void DragLeave() override;
  /// A query on its own is a gesture only when the drop would be accepted.
  std::uint32_t QueryDrop(System::IClipboard& data, GUI::IMouseEvent& event, std::uint32_t allowed) override;
  /// The receivers read the data inside one gesture.
  std::uint32_t Drop(System::IClipboard& data, GUI::IMouseEvent& event, std::uint32_t allowed) override;

private:
  std::shared_ptr<CSkinGesture> mGesture;
};

} // namespace Wicker::AppEngine
