// The drawn tab bar with its 16x16 image list. A click on another tab (or
// Left/Right while focused) asks the parent with Notify TCN_SELCHANGING,
// whose non-zero answer keeps the current tab, then selects and sends
// TCN_SELCHANGE. Setting the selection by request notifies nothing.
#pragma once

#include <platform/gui/SharedImage.h>
#include <platform/gui/controls/Control.h>

#include <memory>
#include <vector>

namespace platform::gui::controls {

/// Notification codes (NotifyHeader::code).
namespace tcn {
inline constexpr std::int32_t kSelChange = -551;
inline constexpr std::int32_t kSelChanging = -552;
} // namespace tcn

/// ImageList_Create(16, 16, ...): images of 16x16 pixels, premultiplied ARGB.
class ImageList {
public:
  static constexpr std::int32_t kSide = 16;

  /// ImageList_Add: a strip of one or more 16x16 images side by side; the
  /// index of the first one added, -1 for an empty image or a strip whose
  /// height is not 16 or width not a multiple of 16.
  int add(const SharedImage& strip);
  int count() const { return static_cast<int>(mImages.size()); }
  /// An empty image for an index out of range.
  const SharedImage& image(int index) const;

private:
  std::vector<SharedImage> mImages;
};

class TabBar final : public Control {
public:
  static constexpr const char* kClassName = "LmxTabBar";
  /// The height of the row of tabs.
  static constexpr std::int32_t kRowHeight = 22;

  static TabBar* create(const ControlPlace& place);

  /// TCM_SETIMAGELIST: shared with the caller, which may keep adding images.
  void setImageList(std::shared_ptr<const ImageList> images);
  /// TCM_INSERTITEM with text and image (-1: none): the index it got, placed
  /// at index or at the end when index is past it; -1 for a negative index.
  /// The first tab inserted becomes the selection.
  int insertItem(int index, std::string text, int image = -1);
  /// TCM_DELETEALLITEMS: no tabs and no selection.
  void deleteAllItems();
  int itemCount() const { return static_cast<int>(mItems.size()); }
  const std::string& itemText(int index) const;

  /// TCM_GETCURSEL; -1 with no tabs.
  int currentSelection() const { return mSelection; }
  /// TCM_SETCURSEL: the previous selection, or -1 (and nothing changes) for
  /// an index out of range. Notifies nothing.
  int setCurrentSelection(int index);

  /// The rectangle of a tab in client coordinates (empty out of range).
  Rect itemRect(int index) const;

private:
  struct Item {
    std::string text;
    int image = -1;
  };

  TabBar() = default;
  std::optional<std::int64_t> handle(const Msg& msg) override;
  void paint();
  /// The user's choice: the veto question, then the change.
  void choose(int index);
  int itemAt(std::int32_t x, std::int32_t y) const;

  std::vector<Item> mItems;
  std::shared_ptr<const ImageList> mImages;
  int mSelection = -1;
  bool mFocused = false;
};

} // namespace platform::gui::controls
