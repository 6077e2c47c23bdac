#pragma once

#include "Wicker/GUI/CLightWidget.h"

#include <map>
#include <string>

namespace Wicker::GUI {

/// The one drop target a light-widget host shows the system: it stands in
/// for every drop target of the tree. The formats are counted registrations
/// (a format stays while any target of the tree still accepts it). Each call
/// goes to the target under the pointer with the event translated into its
/// widget's coordinates; moving between targets leaves the old one and
/// enters the new one. The root is not owned. GUI thread only.
class CLightWidgetAdapterDropTarget : public IDragDropTarget {
public:
  explicit CLightWidgetAdapterDropTarget(CLightWidget* root) : mRoot(root) {}
  /// A drag still over a target tells it the drag left.
  ~CLightWidgetAdapterDropTarget() override { DragLeave(); }

  void AddFormat(const char* format);
  void WithdrawFormat(const char* format);
  bool HasFormats() const { return !mSupportedTypes.empty(); }
  /// The root left the host: nothing is searched any more.
  void ForgetRoot() {
    mRoot = nullptr;
    Clear();
  }
  /// A widget of the tree is going away: the search state drops it, telling
  /// nothing (its targets may be gone already).
  void Forget(CLightWidget* widget);
  /// The target was removed from its widget: it is left and forgotten.
  void Forget(IDragDropTarget* target);

  bool HitTest(Core::C2DPoint point) override;
  /// The names in ascending order; owned by the caller.
  Containers::IConstValueIterator<const char*>* BuildSupportedTypesIterator() override;
  std::uint32_t DragEnter(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override;
  std::uint32_t DragOver(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override;
  void DragLeave() override;
  std::uint32_t QueryDrop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override;
  std::uint32_t Drop(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed) override;

private:
  void Refresh(Core::C2DPoint point);
  /// Leaves the current target for the cached one; the enter's result.
  std::uint32_t SwitchToCached(System::IClipboard& data, IMouseEvent& event, std::uint32_t allowed, bool& entered);
  void Clear();

  std::map<std::string, int> mSupportedTypes;
  CLightWidget* mRoot;
  IDragDropTarget* mCurrentTarget = nullptr;
  CLightWidget* mCurrentWidget = nullptr;
  bool mEntered = false;
  IDragDropTarget* mCachedTarget = nullptr;
  CLightWidget* mCachedWidget = nullptr;
  Core::C2DPoint mCachedPoint;
};

} // namespace Wicker::GUI
