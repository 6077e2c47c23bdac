// Drops from other programs into the window tree: the XDND target's
// receiver that finds the window with a drop target under the point of a
// root and tells it enter, over, leave and drop as the in-process drags do.
#pragma once

#include <platform/gui/DragDrop.h>
#include <platform/gui/x11/XdndTarget.h>

#include <functional>
#include <optional>

namespace platform::gui {

class X11DropBridge final : public XdndReceiver {
public:
  /// The root of an X window (nullopt: not one of ours).
  using RootOf = std::function<std::optional<WindowHandle>(std::uint64_t window)>;

  explicit X11DropBridge(RootOf rootOf) : mRootOf(std::move(rootOf)) {}

  /// The tree the next drops go to (the back end's drain gives it); null: none.
  void setTree(WindowTree* tree) { mTree = tree; }

  bool accepts(std::uint64_t window, std::int32_t x, std::int32_t y, bool files) override;
  void receive(std::uint64_t window, std::int32_t x, std::int32_t y, const XdndPayload& payload) override;
  void leave() override;

private:
  // A drop's formats; its bytes only once they came (the drop itself).
  class Offer final : public DragDataProvider {
  public:
    bool files = false;
    const XdndPayload* payload = nullptr;
    std::vector<std::string> formats() const override;
    bool data(std::string_view format, std::vector<std::uint8_t>& bytes) override;
  };

  Window* targetAt(std::uint64_t window, std::int32_t x, std::int32_t y, std::int32_t& cx, std::int32_t& cy) const;
  Window* current() const;

  RootOf mRootOf;
  WindowTree* mTree = nullptr;
  Offer mOffer;
  std::optional<DragData> mData; // while the pointer is over us
  WindowHandle mWindow = 0;      // the window told enter, 0: none
  std::uint32_t mOperation = dropop::kNone;
};

} // namespace platform::gui
