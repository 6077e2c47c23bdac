// One scene per drawn control, built the same way on any back end: the
// control in a representative state inside a dialog-coloured root, with its
// popups open where it has them. The Xvfb screenshots and the differential
// comparison with the memory back end both use it.
#pragma once

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::gui::test {

inline constexpr std::int32_t kGalleryWidth = 260;
inline constexpr std::int32_t kGalleryHeight = 150;

/// "edit", "button", "droplist", "tabbar", "tooltip", "scrollbars", "popupmenu".
const std::vector<std::string>& galleryNames();

struct Gallery {
  Window* root = nullptr;
  /// Popup roots open over the scene, in the order they were opened.
  std::vector<Window*> popups;
  /// Objects the scene needs alive (scroll bars, tooltip, menu).
  std::vector<std::shared_ptr<void>> keep;
};

/// Makes the root (kind Embedded in nativeParent, or a hidden top-level when
/// 0) and the named control's scene on the calling UI thread.
Gallery buildGallery(UiThread& ui, const std::string& name, std::uint64_t nativeParent);

/// The idle control alone (no focus, nothing open) for golden crops, and
/// the area of the root it covers.
Gallery buildIdle(UiThread& ui, const std::string& name, Rect& area);

} // namespace platform::gui::test
