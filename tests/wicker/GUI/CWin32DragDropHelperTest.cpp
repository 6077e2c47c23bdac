/*
 * Drags data from one editor window to another without a real pointer: mouse messages sent to the
 * first window start the drag, and a scripted loop then moves, drops or cancels it. The source's
 * provider renders the data, the target under the pointer offers it to its receiver, and the
 * source hears the final operation in EndDrag. Recording versions of these classes show who was
 * asked and how often. The drag loop is static state shared by all helpers, so it is cleared after
 * each fixture test. The last test reads file lists offered by another program through the
 * clipboard interface.
 */
#include "WidgetTestScene.h"

#include "Wicker/GUI/CDragDataClipboard.h"
#include "Wicker/GUI/CDragDropBases.h"
#include "Wicker/System/IClipboard.h"

#include <gtest/gtest.h>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/Keys.h>

#include <memory>
#include <string>
#include <vector>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;
using platform::gui::Window;
namespace msg = platform::gui::msg;

namespace {

// Owns its strings, so the pointers from GetValue hold as long as the iterator lives. GetValue
// does not check the position, so callers must ask IsEnd first.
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

std::string Read(System::IClipboard& data, const char* format) {
  std::unique_ptr<Core::IConstBuffer> buffer(data.GetData(format));
  return buffer ? std::string(static_cast<const char*>(buffer->GetData()), std::size_t(buffer->GetSize())) : "<none>";
}

/// Renders one format, counting how often it is asked.
class CPresetProvider : public IClipboardDataProvider {
public:
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames({"wrenfold/preset"}); }
  bool GetData(System::IClipboard& clipboard, const char* format) override {
    ++rendered;
    // The six bytes go without a terminating zero, and Read takes the length from the buffer.
    return clipboard.SetData("gain=3", 6, format);
  }
  int rendered = 0;
};

/// Reads its format whenever asked, so repeated reads show in the provider.
class CReceiver : public IClipboardDataReceiver {
public:
  explicit CReceiver(std::string format) : format(std::move(format)) {}
  Containers::IConstValueIterator<const char*>* GetFormats() override { return new CNames({format}); }
  bool CanReceive(System::IClipboard& data) override { return Read(data, format.c_str()) != "<none>"; }
  bool Receive(System::IClipboard& data) override {
    got.push_back(Read(data, format.c_str()));
    return true;
  }
  std::string format;
  std::vector<std::string> got;
};

// Notes the final operation before passing it to the base, so a test can check both its value and
// that EndDrag came exactly once.
class CSource : public CDragDropSourceBase {
public:
  void EndDrag(std::uint32_t operation) override {
    ended.push_back(operation);
    CDragDropSourceBase::EndDrag(operation);
  }
  std::vector<std::uint32_t> ended;
};

// Two editors with a gap between them: A spans x 0 to 199 and has the drag source, B spans 300 to
// 499 and has the drop target. A has no target, so moving over it offers no drop.
class CWin32DragDropHelperTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(scene.Create(editorA, nullptr, Rect::ofSize(0, 0, 200, 200)), nullptr);
    ASSERT_NE(scene.Create(editorB, nullptr, Rect::ofSize(300, 0, 200, 200)), nullptr);
    source.AddDataProvider(&provider);
    editorA.AddDragSource(&source);
    target.AddDataReceiver(&receiver, kDragCopy | kDragMove);
    editorB.AddDropTarget(&target);
  }
  // The loop is static and the tests' lambdas capture their locals by reference, so one left
  // installed would refer to dead variables.
  void TearDown() override { CWin32DragDropHelper::SetDragLoop({}); }

  /// Press at (5, 5) of editor A, then move to (x, 5).
  void PressAndMoveTo(int x) {
    Window* a = FindWindow(editorA.GetHandle());
    // Both messages go straight to A's window, with the left button given as held; the move is
    // what can turn the press into a drag.
    a->send(msg::kLButtonDown, platform::gui::mk::kLButton, platform::gui::makeLParam(5, 5));
    a->send(msg::kMouseMove, platform::gui::mk::kLButton, platform::gui::makeLParam(x, 5));
  }

  Testing::CWidgetScene scene;
  Testing::CRecordingWidget editorA;
  Testing::CRecordingWidget editorB;
  CPresetProvider provider;
  CSource source;
  CReceiver receiver{"wrenfold/preset"};
  CDragDropTargetBase target;
};

TEST_F(CWin32DragDropHelperTest, ADragMovesDataBetweenTwoEditors) {
  EXPECT_TRUE(editorB.GetDragDropHelper().IsRegistered());
  EXPECT_FALSE(editorA.GetDragDropHelper().IsRegistered()); // no targets
  int loops = 0;
  // The loop runs inside the mouse-move message that starts the drag, so its results can be
  // checked as soon as that send returns.
  CWin32DragDropHelper::SetDragLoop([&](platform::gui::DragSession& session) {
    ++loops;
    session.pointerMoved(50, 50, platform::gui::mods::kLButton);  // over A: no target
    session.pointerMoved(350, 50, platform::gui::mods::kLButton); // over B
    session.pointerMoved(360, 60, platform::gui::mods::kLButton);
    session.released(360, 60, 0);
    return true;
  });
  PressAndMoveTo(7); // 2 px: no drag yet
  EXPECT_EQ(loops, 0);
  FindWindow(editorA.GetHandle())->send(msg::kMouseMove, platform::gui::mk::kLButton, platform::gui::makeLParam(8, 5));
  EXPECT_EQ(loops, 1); // 3 px
  EXPECT_EQ(receiver.got, (std::vector<std::string>{"gain=3"}));
  // The target accepts copy and move, and with no modifier key held the drag settles on move.
  EXPECT_EQ(source.ended, (std::vector<std::uint32_t>{kDragMove}));
  EXPECT_EQ(provider.rendered, 1); // read on enter, over and drop, rendered once
  EXPECT_FALSE(target.IsDropping());
}

TEST_F(CWin32DragDropHelperTest, EscapeAndFailedLoopsEndWithNothing) {
  // Two ways to end without a drop: Escape in a loop that succeeds, and a loop that reports
  // failure. Both must give the source one EndDrag with kDragNone.
  struct {
    bool escape;
    bool loopSucceeds;
  } const cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    source.ended.clear();
    CWin32DragDropHelper::SetDragLoop([&](platform::gui::DragSession& session) {
      session.pointerMoved(350, 50, platform::gui::mods::kLButton);
      if (c.escape)
        session.keyDown(platform::gui::vk::kEscape);
      return c.loopSucceeds;
    });
    PressAndMoveTo(20);
    EXPECT_EQ(source.ended, (std::vector<std::uint32_t>{kDragNone})) << c.escape;
    EXPECT_TRUE(receiver.got.empty());
    EXPECT_FALSE(target.IsDropping());
  }
  // Without an installed loop the back end's runs it; the memory back end has none.
  CWin32DragDropHelper::SetDragLoop({});
  source.ended.clear();
  PressAndMoveTo(20);
  EXPECT_EQ(source.ended, (std::vector<std::uint32_t>{kDragNone}));
}

TEST_F(CWin32DragDropHelperTest, RemovingTheLastTargetRevokes) {
  editorB.RemoveDropTarget(&target);
  EXPECT_FALSE(editorB.GetDragDropHelper().IsRegistered());
  editorB.AddDropTarget(&target);
  EXPECT_TRUE(editorB.GetDragDropHelper().IsRegistered());
  // Destroying the window ends the registration too, although the target is still in the editor's
  // list.
  FindWindow(editorB.GetHandle())->destroy();
  EXPECT_FALSE(editorB.GetDragDropHelper().IsRegistered());
}

/// What the X11 layer hands over for files dropped by another program.
class CForeignFiles : public platform::gui::DragDataProvider {
public:
  explicit CForeignFiles(std::string uris) : mUris(std::move(uris)) {}
  std::vector<std::string> formats() const override { return {"text/uri-list", "x-special/foreign"}; }
  // Delivers the URI list alone; for the other offered format it returns false and leaves the
  // bytes untouched.
  bool data(std::string_view format, std::vector<std::uint8_t>& bytes) override {
    if (format != "text/uri-list")
      return false;
    bytes.assign(mUris.begin(), mUris.end());
    return true;
  }

private:
  std::string mUris;
};

TEST(CDragDataClipboardTest, FilesFromOtherProgramsReadAsTheDroppedFilesBlock) {
  CForeignFiles files("file:///tmp/a.wav\r\nfile:///home/u/b%20c.xml\r\n");
  platform::gui::DragData data(files);
  CDragDataClipboard clipboard(data);
  // The provider does not list this format: the clipboard derives it from the URI list, turning
  // "b%20c.xml" into "b c.xml" on the way.
  EXPECT_TRUE(clipboard.IsFormatAvailable(System::IClipboard::kFileDropFormat));
  const std::vector<std::string> paths = {"/tmp/a.wav", "/home/u/b c.xml"};
  const auto block = platform::gui::droppedFilesBlock(paths);
  EXPECT_EQ(Read(clipboard, System::IClipboard::kFileDropFormat), std::string(block.begin(), block.end()));
  EXPECT_EQ(Read(clipboard, "x-special/foreign"), "<none>"); // offered but not delivered
  EXPECT_FALSE(clipboard.SetData("x", 1, "text/plain"));
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(clipboard.CreateFormatsIterator());
  std::vector<std::string> names;
  for (it->First(); !it->IsEnd(); it->Next())
    names.emplace_back(it->GetValue());
  // The foreign names keep their order, and the derived file format is appended after them.
  EXPECT_EQ(names,
            (std::vector<std::string>{"text/uri-list", "x-special/foreign", System::IClipboard::kFileDropFormat}));

  // The list holds no file URI, so there is no path to put into a block and the read gives
  // nothing.
  CForeignFiles noFiles("http://example.org/x\r\n");
  platform::gui::DragData web(noFiles);
  CDragDataClipboard webClipboard(web);
  EXPECT_EQ(Read(webClipboard, System::IClipboard::kFileDropFormat), "<none>");
}

} // namespace
