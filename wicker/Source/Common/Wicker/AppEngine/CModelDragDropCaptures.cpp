/*
 * Keeps a drag source or drop target capturing while the toolkit's drag-and-drop calls run. The
 * overrides open the capture before the base call and close it after, and the capture passes its
 * begin and end on to the shared gesture, which counts them. The IsCapturing checks keep the two
 * paired: a widget adds at most one to the gesture's depth, however often BeginCapture is called.
 */
#include "Wicker/AppEngine/CModelDragDropCaptures.h"

namespace Wicker::AppEngine {

void CModelDragSourceCapture::BeginCapture() {
  if (IsCapturing())
    return;
  CCapture::BeginCapture();
  if (mGesture != nullptr)
    mGesture->Begin();
}

void CModelDragSourceCapture::EndCapture() {
  if (!IsCapturing())
    return;
  CCapture::EndCapture();
  if (mGesture != nullptr)
    mGesture->End();
}

std::uint32_t CModelDragSourceCapture::BeginDrag(GUI::IMouseEvent& event) {
  BeginCapture();
  const std::uint32_t allowed = CDragDropSourceBase::BeginDrag(event);
  if (allowed == 0)
    EndCapture();
  return allowed;
}

void CModelDragSourceCapture::EndDrag(std::uint32_t operation) {
  CDragDropSourceBase::EndDrag(operation);
  EndCapture();
}

void CModelDropTargetCapture::BeginCapture() {
  if (IsCapturing())
    return;
  CCapture::BeginCapture();
  if (mGesture != nullptr)
    mGesture->Begin();
}

void CModelDropTargetCapture::EndCapture() {
  if (!IsCapturing())
    return;
  CCapture::EndCapture();
  if (mGesture != nullptr)
    mGesture->End();
}

std::uint32_t CModelDropTargetCapture::DragEnter(System::IClipboard& data, GUI::IMouseEvent& event,
                                                 std::uint32_t allowed) {
  BeginCapture();
  return CDragDropTargetBase::DragEnter(data, event, allowed);
}

void CModelDropTargetCapture::DragLeave() {
  CDragDropTargetBase::DragLeave();
  EndCapture();
}

std::uint32_t CModelDropTargetCapture::QueryDrop(System::IClipboard& data, GUI::IMouseEvent& event,
                                                 std::uint32_t allowed) {
  BeginCapture();
  const std::uint32_t operation = CDragDropTargetBase::QueryDrop(data, event, allowed);
  // A refused query also closes the capture that DragEnter opened; a later accepted one opens it
  // again.
  if (operation == 0)
    EndCapture();
  return operation;
}

std::uint32_t CModelDropTargetCapture::Drop(System::IClipboard& data, GUI::IMouseEvent& event, std::uint32_t allowed) {
  BeginCapture();
  const std::uint32_t operation = CDragDropTargetBase::Drop(data, event, allowed);
  // A capture begun by DragEnter ends here too, as the BeginCapture above then did nothing.
  EndCapture();
  return operation;
}

} // namespace Wicker::AppEngine
