// Files dropped by another X client onto a widget's window: the XDND
// conversation of a test source under a private X server ends in the
// widget's drop target, which reads the dropped-files block by the
// toolkit's file-drop format.
#include "WidgetTestScene.h"

#include "Wicker/GUI/CDragDropBases.h"
#include "Wicker/System/IClipboard.h"

#include <gtest/gtest.h>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "SelectionPeer.h"
#include "X11DataTestSupport.h"

#include <X11/Xlib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;
using platform::gui::test::SelectionPeer;

namespace {

// Iterates over its own copies of the names, so the pointers it gives out last as long as the
// iterator. GetValue doesn't check the index and may be called only while IsEnd is false.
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

/// Takes the toolkit's file drops and keeps each block it read (UI thread;
/// the test reads under the lock).
class CFilesReceiver : public IClipboardDataReceiver {
public:
  Containers::IConstValueIterator<const char*>* GetFormats() override {
    // Nothing here keeps the new iterator, so the caller has to delete it.
    return new CNames({System::IClipboard::kFileDropFormat});
  }
  bool CanReceive(System::IClipboard& data) override {
    return data.IsFormatAvailable(System::IClipboard::kFileDropFormat);
  }
  bool Receive(System::IClipboard& data) override {
    // The returned buffer is owned here and freed on return, which is why its bytes are copied
    // into blocks below.
    std::unique_ptr<Core::IConstBuffer> block(data.GetData(System::IClipboard::kFileDropFormat));
    if (!block)
      return false;
    const auto* bytes = static_cast<const std::uint8_t*>(block->GetData());
    // Taken only for the append, so the test thread is never held up while the data is being
    // fetched.
    std::lock_guard lock(mutex);
    blocks.emplace_back(bytes, bytes + block->GetSize());
    return true;
  }
  std::mutex mutex;
  std::vector<std::vector<std::uint8_t>> blocks;
};

// The source's side of the conversation, on a connection of its own.
class CSender {
public:
  // Opening the display can fail, so ok has to be checked before any other call.
  CSender() : mDisplay(platform::gui::test::openTestDisplay()) {}
  ~CSender() {
    if (mDisplay != nullptr)
      XCloseDisplay(mDisplay);
  }
  bool ok() const { return mDisplay != nullptr; }
  void Send(unsigned long window, const char* type, long l0, long l1, long l2, long l3, long l4) {
    platform::gui::test::sendClientMessage(mDisplay, window, type, l0, l1, l2, l3, l4);
  }
  // Atoms are numbered by the server, so a value interned on this connection means the same to the
  // back end's.
  long Atom(const char* name) { return long(XInternAtom(mDisplay, name, False)); }
  const char* Name() const { return DisplayString(mDisplay); }

private:
  Display* mDisplay;
};

// The source's first message starting with prefix (5 s at most).
std::string ReplyTo(SelectionPeer& source, const std::string& prefix) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    // Messages are searched from the oldest and not removed, so a second wait for the same prefix
    // would return the first reply again.
    for (const std::string& m : source.messages())
      if (m.rfind(prefix, 0) == 0)
        return m;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A readable text instead of an empty one, so that a timeout shows up plainly in the failed
  // comparison.
  return "<none>";
}

TEST(XdndFileDrop, FilesFromAnotherClientReachTheWidgetsDropTarget) {
  CSender sender;
  ASSERT_TRUE(sender.ok());
  const std::string display = sender.Name();
  platform::gui::X11Backend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("wicker-xdnd", [&]() -> std::unique_ptr<platform::gui::Backend> {
    std::string error;
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, error);
    EXPECT_TRUE(made) << error;
    // The UI thread takes over the back end; this plain pointer is kept to reach the X11-only
    // calls and is valid only while that thread owns it.
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui);
  Testing::CRecordingWidget editor;
  CDragDropTargetBase target;
  CFilesReceiver receiver;
  unsigned long native = 0;
  // The editor's window, a top-level root at (100, 100) of the screen (no
  // window manager moves it), whose widget takes file drops.
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        // The class has to be registered before a window can be created by its name.
        platform::gui::ClassRegistry::add({Testing::CWidgetScene::kClass, 0, 0xFF808080u});
        platform::gui::CreateParams p;
        p.className = Testing::CWidgetScene::kClass;
        p.bounds = Rect::ofSize(100, 100, 200, 150);
        p.style = platform::gui::ws::kVisible;
        p.rootKind = platform::gui::RootKind::HiddenTopLevel;
        p.proc = &CWidgetBase::WidgetProc;
        p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&editor));
        platform::gui::Window* window = platform::gui::Window::create(*ui, p);
        // On failure native stays 0, and the check after the call ends the test.
        if (window == nullptr)
          return;
        target.AddDataReceiver(&receiver, kDragCopy);
        editor.AddDropTarget(&target);
        native = static_cast<unsigned long>(backend->nativeWindow(window->handle()));
        // The sender uses another connection, so the server must have handled the window's
        // creation before the first message is sent to it.
        backend->sync();
      },
      std::chrono::milliseconds(10000)));
  ASSERT_NE(native, 0u);

  SelectionPeer source;
  ASSERT_TRUE(source.ok());
  const std::vector<std::string> paths = {"/tmp/take 1.wav", "/home/u/m\xC3\xBCx.xml"};
  const std::string uris = platform::gui::uriListFromPaths(paths);
  // The selection must be owned before the conversation starts, since the target asks for the data
  // through it.
  source.own({{"text/uri-list", {uris.begin(), uris.end()}}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  // The top byte of the second value is the protocol version, 5. Its lowest bit is clear, which
  // says that the types, three at most, are in the message itself.
  sender.Send(native, "XdndEnter", long(source.window()), 5L << 24, sender.Atom("text/uri-list"), 0, 0);
  // The pointer is packed as x in the high and y in the low 16 bits, in root coordinates: (130,
  // 140) lies at (30, 40) in the editor's window.
  sender.Send(native, "XdndPosition", long(source.window()), 0, (130L << 16) | 140L, CurrentTime,
              sender.Atom("XdndActionCopy"));
  // The 3 is the accept bit, 1, plus 2, the request to go on getting positions.
  EXPECT_EQ(ReplyTo(source, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  sender.Send(native, "XdndDrop", long(source.window()), 0, CurrentTime, 0, 0);
  // Only the success flag is compared. Waiting for this reply also makes sure that the drop has
  // been dealt with before the blocks are read.
  EXPECT_EQ(ReplyTo(source, "XdndFinished").rfind("XdndFinished 1 ", 0), 0u);
  {
    std::lock_guard lock(receiver.mutex);
    ASSERT_EQ(receiver.blocks.size(), 1u);
    // The block is checked both as bytes and by reading it back, with a blank and a two-byte UTF-8
    // letter in the names.
    EXPECT_EQ(receiver.blocks[0], platform::gui::droppedFilesBlock(paths));
    EXPECT_EQ(platform::gui::pathsFromDroppedFiles(receiver.blocks[0]), paths);
  }
  // The window belongs to the UI thread, so it has to be destroyed there before the thread stops,
  // and while the editor, target and receiver still exist.
  ui->callFromHost([&] { editor.DestroyWindow(); }, std::chrono::milliseconds(10000));
  ui->stop();
}

} // namespace
