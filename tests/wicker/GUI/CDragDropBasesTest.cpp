/*
 * Plays both ends of a drag without a real one: a source that offers data and a target that
 * accepts it. Small providers and receivers stand at the two ends, a memory clipboard carries the
 * data, and mouse events are built from raw key bits. On both sides the operation is settled from
 * the held keys and the allowed set, and it returns to none when the drag ends.
 */
#include "Wicker/GUI/CDragDropBases.h"
#include "Wicker/GUI/CDragDropMouseEvent.h"
#include "Wicker/System/CMemClipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Wicker;
using namespace Wicker::GUI;

namespace {

constexpr std::uint32_t kControl = 0x08;
constexpr std::uint32_t kAltKey = CDragDropMouseEvent::kAlt;

// Iterator over its own copy of the names, so it does not depend on the list it was made from.
// GetValue needs a position before the end, and its pointer lasts as long as the iterator.
class CNames : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNames(std::vector<std::string> names) : mNames(std::move(names)) {}
  bool IsEnd() const override { return mIndex >= mNames.size(); }
  void SetEnd() override { mIndex = mNames.size(); }
  void First() override { mIndex = 0; }
  void Next() override { ++mIndex; }
  const char* GetValue() const override { return mNames[mIndex].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mIndex = 0;
};

// Takes ownership of the iterator, which must not be null, and copies the names out before it is
// destroyed.
std::vector<std::string> Drain(Containers::IConstValueIterator<const char*>* names) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(names);
  std::vector<std::string> out;
  for (owned->First(); !owned->IsEnd(); owned->Next())
    out.emplace_back(owned->GetValue());
  return out;
}

/// Writes "<tag>:<format>" for its formats.
class CProvider : public IClipboardDataProvider {
public:
  CProvider(std::string tag, std::vector<std::string> formats) : tag(std::move(tag)), formats(std::move(formats)) {}
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames(formats); }
  // The tag in the data shows which provider answered. The size leaves out the terminating zero,
  // so a reader has to go by the length.
  bool GetData(System::IClipboard& clipboard, const char* format) override {
    ++asked;
    const std::string data = tag + ":" + format;
    return clipboard.SetData(data.data(), static_cast<std::int32_t>(data.size()), format);
  }
  std::string tag;
  std::vector<std::string> formats;
  int asked = 0;
};

// Accepts by format alone. With succeeds set to false it claims it can receive and then fails, and
// received counts the failed tries too.
class CReceiver : public IClipboardDataReceiver {
public:
  CReceiver(std::string format, bool succeeds = true) : format(std::move(format)), succeeds(succeeds) {}
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames({format}); }
  bool CanReceive(System::IClipboard& data) override { return data.IsFormatAvailable(format.c_str()); }
  bool Receive(System::IClipboard& data) override {
    ++received;
    (void)data;
    return succeeds;
  }
  std::string format;
  bool succeeds;
  int received = 0;
};

// Both event listeners and move commands are ICommand objects, so one counter serves for either.
class CCounter : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

TEST(CDragDropBasesTest, OperationChoice) {
  // Control asks for copy, Alt for link and no key for move; Control wins over Alt. A wish that is
  // not allowed gives way to something that is: Alt with copy and move allowed ends as move.
  const std::uint32_t copyMove = kDragCopy | kDragMove;
  struct {
    std::uint32_t keys;
    std::uint32_t allowed;
    std::uint32_t chosen;
  } const cases[] = {
      {0, copyMove, kDragMove},         {kControl, copyMove, kDragCopy},
      {kAltKey, copyMove, kDragMove},   {0, kDragCopy, kDragCopy},
      {0, kDragLink, kDragLink},        {kAltKey, kDragAll, kDragLink},
      {kControl, kDragMove, kDragMove}, {kControl | kAltKey, kDragLink | kDragCopy, kDragCopy},
      {0, kDragNone, kDragNone},        {0, 0xF8, kDragNone}, // bits beyond the three are dropped
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseDragOperation(CDragDropMouseEvent(c.keys, {}), c.allowed), c.chosen) << c.keys << " " << c.allowed;
}

TEST(CDragDropBasesTest, MouseEventOfASystemDrag) {
  // The three bits must read back as the left button, Shift and the extra button, with no mix-up
  // between buttons and modifiers.
  CDragDropMouseEvent event(0x01 | 0x04 | 0x40, Core::C2DPoint(-3, 9));
  EXPECT_TRUE(event.IsButtonDown(kButtonLeft));
  EXPECT_FALSE(event.IsButtonDown(kButtonRight));
  EXPECT_TRUE(event.IsButtonDown(kButtonExtra));
  EXPECT_TRUE(event.IsKeyDown(kModifierShift));
  // Asking for no modifier is a real question: it is false because Shift is held.
  EXPECT_FALSE(event.IsKeyDown(kModifierNone));
  EXPECT_FALSE(event.IsKeyDown(kModifierAlt));
  EXPECT_TRUE(event.IsAnyButtonDown());
  EXPECT_EQ(event.GetPosition(), Core::C2DPoint(-3, 9));
  EXPECT_NE(event.GetNativeEvent(), nullptr);
}

TEST(CDragDropBasesTest, FirstProviderKeepsItsFormat) {
  CDragDropSourceBase source;
  CProvider first("first", {"b", "a"});
  CProvider second("second", {"a", "c"});
  CProvider none("none", {});
  EXPECT_TRUE(source.AddDataProvider(&first));
  // "a" is already taken by the first provider, but one new format is enough for success. Adding
  // the first again, or a provider without formats, brings nothing and fails.
  EXPECT_TRUE(source.AddDataProvider(&second)); // "c" is new
  EXPECT_FALSE(source.AddDataProvider(&first));
  EXPECT_FALSE(source.AddDataProvider(&none));
  // Formats come out sorted, although the first provider listed "b" before "a".
  EXPECT_EQ(Drain(source.GetFormats()), (std::vector<std::string>{"a", "b", "c"}));
  System::CMemClipboard clipboard;
  EXPECT_TRUE(source.GetData(clipboard, "a"));
  std::unique_ptr<Core::IConstBuffer> data(clipboard.GetData("a"));
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(static_cast<const char*>(data->GetData()), std::size_t(data->GetSize())), "first:a");
  EXPECT_FALSE(source.GetData(clipboard, "unknown"));
  EXPECT_TRUE(source.HasFormat("c"));
  EXPECT_FALSE(source.HasFormat("d"));
}

TEST(CDragDropBasesTest, SourceLifecycleAndMoveCommands) {
  CDragDropSourceBase source;
  CCounter moved;
  CCounter dragging;
  CCounter operation;
  source.AddMoveCommand(&moved);
  source.GetDraggingChangedEvent()->AddListener(&dragging);
  source.GetDragOperationChangedEvent()->AddListener(&operation);
  CDragDropMouseEvent event(0x01, {});
  // The return value is the set of allowed operations, copy and move unless changed, and not the
  // operation chosen.
  EXPECT_EQ(source.BeginDrag(event), std::uint32_t(kDragCopy | kDragMove));
  EXPECT_TRUE(source.IsDragging());
  // Returns false, yet the operation is recorded and announced.
  EXPECT_FALSE(source.UpdateEffect(kDragCopy));
  EXPECT_EQ(source.GetDragOperation(), std::uint32_t(kDragCopy));
  // A finished move is what runs the move commands. They run before the operation falls back to
  // none, or the event count below would miss the move step.
  source.EndDrag(kDragMove);
  EXPECT_EQ(moved.count, 1);
  EXPECT_FALSE(source.IsDragging());
  EXPECT_EQ(source.GetDragOperation(), std::uint32_t(kDragNone));
  EXPECT_EQ(dragging.count, 2);
  EXPECT_EQ(operation.count, 3); // copy, move, back to none

  // The drop reports a move that was not offered, so the commands must not run and the count stays
  // at 1.
  source.SetAllowedEffects(kDragCopy);
  source.BeginDrag(event);
  source.EndDrag(kDragMove); // move not allowed: the commands stay
  EXPECT_EQ(moved.count, 1);
  source.SetEnabled(false);
  EXPECT_FALSE(source.HitTest({}));
  // The counters are destroyed before the source, so they are taken off its events first.
  source.GetDraggingChangedEvent()->RemoveListener(&dragging);
  source.GetDragOperationChangedEvent()->RemoveListener(&operation);
}

TEST(CDragDropBasesTest, TargetProposesFromItsReceivers) {
  CDragDropTargetBase target;
  CReceiver copyOnly("text");
  target.AddDataReceiver(&copyOnly, kDragCopy);
  EXPECT_EQ(Drain(target.BuildSupportedTypesIterator()), (std::vector<std::string>{"text"}));
  System::CMemClipboard data;
  CDragDropMouseEvent noKey(0x01, {});
  // No receiver can read it: nothing proposed, not dropping.
  EXPECT_EQ(target.DragEnter(data, noKey, kDragCopy | kDragMove), std::uint32_t(kDragNone));
  EXPECT_FALSE(target.IsDropping());
  data.SetData("x", 1, "text");
  // No second DragEnter is needed once the data is readable. Without a key move would be
  // preferred, but the receiver was added for copy alone, so copy is proposed.
  EXPECT_EQ(target.DragOver(data, noKey, kDragCopy | kDragMove), std::uint32_t(kDragCopy));
  EXPECT_TRUE(target.IsDropping());
  target.DragLeave();
  EXPECT_FALSE(target.IsDropping());
  EXPECT_EQ(target.GetDropOperation(), std::uint32_t(kDragNone));
}

TEST(CDragDropBasesTest, DropsAskTheReceiversOnlyWithAnOperation) {
  CDragDropTargetBase target;
  CReceiver failing("text", false);
  CReceiver working("text");
  target.AddDataReceiver(&failing, kDragAll);
  System::CMemClipboard data;
  data.SetData("x", 1, "text");
  CDragDropMouseEvent noKey(0x01, {});
  EXPECT_EQ(target.Drop(data, noKey, kDragNone), std::uint32_t(kDragNone));
  EXPECT_EQ(failing.received, 0);                                           // an empty operation set calls no receiver
  // The receiver is tried and fails, so the result is none although copy was allowed.
  EXPECT_EQ(target.Drop(data, noKey, kDragCopy), std::uint32_t(kDragNone)); // all failed
  EXPECT_EQ(failing.received, 1);
  target.AddDataReceiver(&working, kDragAll);
  target.DragEnter(data, noKey, kDragCopy | kDragMove);
  EXPECT_TRUE(target.IsDropping());
  // The failing receiver still comes first in the list; the drop goes on to the working one and
  // reports move, the choice without keys. It also ends the dropping state, so no DragLeave has to
  // follow.
  EXPECT_EQ(target.Drop(data, noKey, kDragCopy | kDragMove), std::uint32_t(kDragMove));
  EXPECT_EQ(working.received, 1);
  EXPECT_FALSE(target.IsDropping());
  EXPECT_EQ(target.GetDropOperation(), std::uint32_t(kDragNone));
}

} // namespace
