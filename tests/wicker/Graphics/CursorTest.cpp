/*
 * Checks cursors made from a kind number, from a cursor file and from the text of a skin value. A
 * CCursor wraps a native handle, which system cursors share by kind and which clones share with
 * their source. A skin value passes through three steps: FindSystemCursorName cuts out the name,
 * SystemCursorKindOf turns it into a kind or -1, and CreateSystemCursor turns that into a cursor
 * or null.
 */
#include "Wicker/GUI/CCursor.h"
#include "Wicker/GUI/SystemCursorNames.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace Wicker::GUI {
namespace {

// The wrapper is a new object owned by the caller, but the handle inside is the one
// GetSystemCursor returns for that kind.
TEST(CursorTest, EveryKindHasACursor) {
  for (int kind = 0; kind <= 13; ++kind) {
    std::unique_ptr<ICursor> cursor(CCursor::CreateSystemCursor(kind));
    ASSERT_NE(cursor, nullptr) << kind;
    EXPECT_EQ(cursor->GetHandle()->kind, kind);
    EXPECT_EQ(cursor->GetHandle(), GetSystemCursor(kind)) << "shared";
  }
  // 14 is the first number past the range, and -1 is what an unknown name yields, so a failed name
  // lookup ends in a null cursor.
  const int bad[] = {14, -1, 1000};
  for (int kind : bad) {
    EXPECT_EQ(CCursor::CreateSystemCursor(kind), nullptr) << kind;
    EXPECT_EQ(GetSystemCursor(kind), nullptr) << kind;
  }
}

// Asking twice must give the same handle, so the image is not rebuilt on each call. The hot spot
// (15, 15) lies near the middle of the 32-pixel-wide image.
TEST(CursorTest, OpenHandIsBuiltInMemory) {
  HCURSOR hand = GetSystemCursor(13);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand, GetSystemCursor(13));
  ASSERT_FALSE(hand->image.isEmpty());
  EXPECT_EQ(hand->image.pixels.width(), 32);
  EXPECT_EQ(hand->image.hotX, 15);
  EXPECT_EQ(hand->image.hotY, 15);
}

TEST(CursorTest, ClonesOutliveTheirSource) {
  lmx::test::TempFolder folder;
  const auto bytes = platform::gui::openHandCursorFile();
  const std::string path = folder.file("hand.cur");
  // The stream is a temporary: it is closed and flushed at the end of this statement, so the file
  // is complete before LoadCursorFile reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  auto source = std::make_unique<CCursor>(LoadCursorFile(path.c_str()));
  ASSERT_NE(source->GetHandle(), nullptr);
  std::unique_ptr<ICursor> clone(source->Clone());
  HCURSOR handle = clone->GetHandle();
  EXPECT_EQ(handle, source->GetHandle());
  // The clone must keep the loaded cursor alive by itself. If the source's destructor freed it,
  // the reads below would touch freed memory.
  source.reset();
  EXPECT_EQ(clone->GetHandle(), handle);
  EXPECT_EQ(clone->GetHandle()->image.pixels.width(), 32) << "still readable";
}

// SetHandle replaces the handle of one object only; a clone keeps what it received when it was
// made. An empty cursor can be cloned too, giving an object whose handle is null.
TEST(CursorTest, SetHandleLeavesEarlierClonesAlone) {
  CCursor cursor(GetSystemCursor(1));
  std::unique_ptr<ICursor> clone(cursor.Clone());
  cursor.SetHandle(GetSystemCursor(12));
  EXPECT_EQ(cursor.GetHandle()->kind, 12);
  EXPECT_EQ(clone->GetHandle()->kind, 1);
  CCursor empty;
  EXPECT_EQ(empty.GetHandle(), nullptr);
  std::unique_ptr<ICursor> emptyClone(static_cast<const CCursor&>(empty).Clone());
  EXPECT_EQ(emptyClone->GetHandle(), nullptr);
}

// Unreadable content, a missing file, an empty path and a null path all give a null handle and no
// exception.
TEST(CursorTest, BrokenCursorFilesGiveNull) {
  lmx::test::TempFolder folder;
  const std::string path = folder.file("broken.cur");
  std::ofstream(path, std::ios::binary) << "not a cursor";
  EXPECT_EQ(LoadCursorFile(path.c_str()), nullptr);
  EXPECT_EQ(LoadCursorFile(folder.file("missing.cur").c_str()), nullptr);
  EXPECT_EQ(LoadCursorFile(""), nullptr);
  EXPECT_EQ(LoadCursorFile(nullptr), nullptr);
}

// The name starts after the first "system::" found anywhere in the value, which is why a folder in
// front does no harm. "system::system::hand" therefore yields the name "system::hand", which is
// unknown. Names must match exactly, down to case and trailing blanks.
TEST(CursorTest, SkinValuesNameSystemCursorsAfterTheirPrefix) {
  using K = platform::gui::CursorKind;
  struct Case {
    std::string_view value;
    bool system;
    int kind; // -1: an unknown name
  };
  const Case cases[] = {
      {"system::normal", true, int(K::Arrow)},
      {"system::hand", true, int(K::Hand)},
      {"system::cross", true, int(K::Cross)},
      {"system::wait", true, int(K::Wait)},
      {"system::up", true, int(K::UpArrow)},
      {"system::size", true, int(K::SizeAll)},
      {"system::size_h", true, int(K::SizeWE)},
      {"system::size_v", true, int(K::SizeNS)},
      {"system::size_up_left", true, int(K::SizeNWSE)},
      {"system::size_up_right", true, int(K::SizeNESW)},
      {"system::no", true, int(K::No)},
      {"system::working", true, int(K::AppStarting)},
      {"system::Ibeam", true, int(K::IBeam)},
      {"system::open_hand", true, int(K::OpenHand)},
      {"/skins/blue/system::hand", true, int(K::Hand)}, // a folder put in front
      {"system::ibeam", true, -1},                      // names are case-sensitive
      {"system::hand ", true, -1},
      {"system::", true, -1},
      {"system::system::hand", true, -1},
      {"/skins/blue/hand.cur", false, -1},
      {"System::hand", false, -1},
      {"", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value));
    // A marker value: when no prefix is found, the output argument must stay as it was.
    std::string_view name = "untouched";
    ASSERT_EQ(FindSystemCursorName(c.value, name), c.system);
    if (!c.system) {
      EXPECT_EQ(name, "untouched");
      continue;
    }
    const int kind = SystemCursorKindOf(name);
    EXPECT_EQ(kind, c.kind);
    std::unique_ptr<ICursor> cursor(CCursor::CreateSystemCursor(kind));
    EXPECT_EQ(cursor != nullptr, c.kind >= 0);
  }
}

} // namespace
} // namespace Wicker::GUI
