#pragma once

#include "Wicker/Containers/IConstValueIterator.h"
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/GUI/ITypedEvents.h"
#include "Wicker/System/IClipboard.h"

#include <cstdint>

namespace Wicker::Graphics {
class I2DGraphics;
}

namespace Wicker::GUI {

/// Drag operations, one value or a set of bits (the system's drop effects).
enum DragDropOperation : std::uint32_t {
  kDragNone = 0,
  kDragCopy = 1,
  kDragMove = 2,
  kDragLink = 4,
  kDragAll = 7, ///< only these bits are ever passed on
};

/// Writes named formats into a clipboard on request.
class IClipboardDataProvider {
public:
  /// The format names it writes; owned by the caller; may be null.
  virtual Containers::IConstValueIterator<const char*>* GetFormats() = 0;
  virtual bool GetData(System::IClipboard& clipboard, const char* format) = 0;
  virtual ~IClipboardDataProvider() = default;
};

/// What a widget offers for dragging.
class IDragDropSource : public virtual IClipboardDataProvider {
public:
  /// True when a drag may start at the point (the host widget's coordinates).
  virtual bool HitTest(Core::C2DPoint point) = 0;
  virtual Graphics::I2DGraphics* GetDragImage() = 0;
  virtual Core::C2DPoint GetDragImagePosition() = 0;
  virtual bool HasFormat(const char* format) = 0;
  /// The allowed operations; 0 cancels the drag.
  virtual std::uint32_t BeginDrag(IMouseEvent& event) = 0;
  /// True when the source has set the cursor itself.
  virtual bool UpdateEffect(std::uint32_t operation) = 0;
  /// Once, with the operation performed (0 when cancelled or refused).
  virtual void EndDrag(std::uint32_t operation) = 0;
};

/// What a widget accepts when dropped on.
class IDragDropTarget {
public:
  virtual bool HitTest(Core::C2DPoint point) = 0;
  /// The format names accepted; owned by the caller.
  virtual Containers::IConstValueIterator<const char*>* BuildSupportedTypesIterator() = 0;
  virtual std::uint32_t DragEnter(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) = 0;
  virtual std::uint32_t DragOver(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) = 0;
  virtual void DragLeave() = 0;
  /// The operation a drop would perform (0 refuses it).
  virtual std::uint32_t QueryDrop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) = 0;
  virtual std::uint32_t Drop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) = 0;
  virtual ~IDragDropTarget() = default;
};

/// Reads dropped formats from a clipboard.
class IClipboardDataReceiver {
public:
  virtual Containers::IConstValueIterator<const char*>* GetFormats() = 0;
  virtual bool CanReceive(System::IClipboard& data) = 0;
  virtual bool Receive(System::IClipboard& data) = 0;
  virtual ~IClipboardDataReceiver() = default;
};

/// The operation a mouse event picks from an allowed set: Control copies,
/// Alt links, else move, else copy, else link.
std::uint32_t ChooseDragOperation(const IMouseEvent& event, std::uint32_t allowed);

} // namespace Wicker::GUI
