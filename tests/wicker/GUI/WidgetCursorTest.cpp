// Cursors on WM_SETCURSOR: the widget under the pointer shows its own
// cursor, one without asks its parents, and a root without one shows the
// arrow; an image the back end cannot show falls back to the arrow; a drawn
// control shows its own class cursor unless a parent chose one.
#include "WidgetTestScene.h"

#include "Wicker/GUI/ICursor.h"

#include <gtest/gtest.h>

#include <platform/gui/controls/Edit.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <memory>
#include <optional>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::CursorKind;
using platform::gui::MemoryBackend;
using platform::gui::Rect;
using platform::gui::Window;

namespace {

/// A cursor on a handle the test owns.
class CFixedCursor : public ICursor {
public:
  // Keeps the pointer it is given and nothing more; there is no destructor, so the NativeCursor
  // behind the handle has to outlive this object and its clones.
  explicit CFixedCursor(HCURSOR handle) : mHandle(handle) {}
  HCURSOR GetHandle() override { return mHandle; }
  HCURSOR GetHandle() const override { return mHandle; }
  // A clone is a new heap object on the same handle, so deleting it leaves the cursor itself
  // alone.
  ICursor* Clone() override { return new CFixedCursor(mHandle); }
  ICursor* Clone() const override { return new CFixedCursor(mHandle); }

private:
  HCURSOR mHandle;
};

NativeCursor Kind(CursorKind kind) {
  return NativeCursor{static_cast<int>(kind), {}};
}

// A side of 0 skips the allocation and leaves the image without pixels, which makes the cursor
// that the back end cannot show.
NativeCursor Image(std::int32_t side) {
  NativeCursor c;
  if (side > 0)
    c.image.pixels = platform::gui::PixelBuffer::allocate(side, side, 32);
  return c;
}

TEST(WidgetCursor, TheWidgetUnderThePointerOrItsParentsChooseTheCursor) {
  // These stand outside the loop because the table and the CFixedCursor objects hold their
  // addresses.
  const NativeCursor hand = Kind(CursorKind::Hand), cross = Kind(CursorKind::Cross), image = Image(16),
                     empty = Image(0);
  struct Case {
    const char* name;
    const NativeCursor* rootCursor;  // null: none set
    const NativeCursor* childCursor; // null: none set
    // The child covers 10 to 70 on both axes, so (30, 30) falls in the child and (150, 30) in the
    // root alone.
    std::int32_t x, y;               // the pointer, in the root
    std::optional<int> shown;
  };
  const Case cases[] = {
      {"the child's own cursor", nullptr, &hand, 30, 30, int(CursorKind::Hand)},
      {"the root without one shows the arrow", nullptr, &hand, 150, 30, int(CursorKind::Arrow)},
      {"a child without one shows its parent's", &cross, nullptr, 30, 30, int(CursorKind::Cross)},
      {"the child's wins over its parent's", &cross, &hand, 30, 30, int(CursorKind::Hand)},
      {"a cursor file's image", nullptr, &image, 30, 30, MemoryBackend::kImageCursor},
      {"an image that cannot show gives the arrow", nullptr, &empty, 30, 30, int(CursorKind::Arrow)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case starts with no cursor shown. It is declared before the widgets, so
    // it is destroyed after them and their windows' UI thread outlasts them.
    Testing::CWidgetScene scene;
    Testing::CRecordingWidget root, child;
    Window* rw = scene.Create(root, nullptr, Rect::ofSize(0, 0, 200, 100));
    ASSERT_NE(rw, nullptr);
    ASSERT_NE(scene.Create(child, rw, Rect::ofSize(10, 10, 60, 60)), nullptr);
    std::unique_ptr<CFixedCursor> rootCursor, childCursor;
    if (c.rootCursor != nullptr) {
      rootCursor = std::make_unique<CFixedCursor>(c.rootCursor);
      root.SetCursor(rootCursor.get());
    }
    if (c.childCursor != nullptr) {
      childCursor = std::make_unique<CFixedCursor>(c.childCursor);
      child.SetCursor(childCursor.get());
    }
    EXPECT_FALSE(scene.backend_->rootCursor(rw->handle())); // nothing shown before the pointer comes
    platform::gui::InputEvent move;
    move.kind = platform::gui::InputKind::PointerMove;
    move.x = c.x;
    move.y = c.y;
    ASSERT_TRUE(scene.backend_->inject(rw->handle(), move, 1000));
    // The injected move has to be worked off by the UI thread before the back end's cursor can be
    // read.
    scene.Pump();
    EXPECT_EQ(scene.backend_->rootCursor(rw->handle()), c.shown);
  }
}

// The edit is made straight from the platform's control class and has no widget of its own, so a
// cursor can come from its class or from the root widget above it.
TEST(WidgetCursor, ADrawnEditShowsTheIBeamUnlessAParentChoseACursor) {
  const NativeCursor cross = Kind(CursorKind::Cross);
  struct Case {
    const char* name;
    const NativeCursor* rootCursor;
    int shown;
  };
  const Case cases[] = {
      {"the edit's class cursor", nullptr, int(CursorKind::IBeam)},
      {"the parent's choice first", &cross, int(CursorKind::Cross)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::CWidgetScene scene;
    Testing::CRecordingWidget root;
    Window* rw = scene.Create(root, nullptr, Rect::ofSize(0, 0, 200, 100));
    ASSERT_NE(rw, nullptr);
    // The edit spans x 10 to 110 and y 10 to 32, so the pointer at (20, 15) below lies inside it.
    ASSERT_NE(
        platform::gui::controls::Edit::create({rw, Rect::ofSize(10, 10, 100, 22), 7, platform::gui::ws::kVisible, ""}),
        nullptr);
    std::unique_ptr<CFixedCursor> rootCursor;
    if (c.rootCursor != nullptr) {
      // With a cursor set on the root, the cross must win although the pointer is over the edit,
      // which would show the I-beam by itself.
      rootCursor = std::make_unique<CFixedCursor>(c.rootCursor);
      root.SetCursor(rootCursor.get());
    }
    platform::gui::InputEvent move;
    move.kind = platform::gui::InputKind::PointerMove;
    move.x = 20;
    move.y = 15;
    ASSERT_TRUE(scene.backend_->inject(rw->handle(), move, 1000));
    scene.Pump();
    EXPECT_EQ(scene.backend_->rootCursor(rw->handle()), c.shown);
  }
}

} // namespace
