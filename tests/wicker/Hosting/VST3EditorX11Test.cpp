// A hosted VST3 plug-in's editor under a private X server: the test
// module's view opens in our frame on a UI thread of the platform layer,
// draws its bars (read back exactly), asks for its grown size, which our
// frame applies on the UI thread, also when asked from another thread,
// serves the view's timer and descriptor through that thread's loop, and
// closes; 200 open and close cycles leave no thread, descriptor or window.
#include "Wicker/Hosting/VST3/CVST3PluginAdapter.h"

#include <gtest/gtest.h>

// The platform's GUI headers before Xlib's macros (FocusIn, ...).
#include "platform/gui/PngWriter.h"
#include "platform/gui/UiThread.h"
#include "platform/gui/x11/X11Backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "ProcessThreads.h"
#include "VST3TestModule.h"
#include "Wicker/Core/ICommand.h"
#include "XvfbFixture.h"

using namespace Wicker::Audio::VST3Host;
using namespace lmx::vst3host;
using namespace platform::vst3;
namespace t = lmx::vst3test;

namespace {

// Starts the server on the first call and keeps it, with the outcome, in function statics for the
// whole process. A failed start is not tried again: later calls return null too and hand out the
// same error text.
lmx::peers::XvfbFixture* SharedDisplay(std::string& error) {
  static lmx::peers::XvfbFixture server;
  static std::string startError;
  // Declared after startError because its initialiser writes into that string.
  static const bool started = server.start(startError);
  error = startError;
  return started ? &server : nullptr;
}

// Polls on the calling thread every 5 ms for up to 20 seconds. The condition is tested before the
// clock, so one that already holds returns true without a sleep. The condition has to do its own
// locking for data the UI thread writes.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Gives the direct children of a window, not deeper descendants. A failed query and a window
// without children both give an empty vector.
std::vector<::Window> Children(Display* display, ::Window window) {
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* list = nullptr;
  unsigned count = 0;
  std::vector<::Window> out;
  if (XQueryTree(display, window, &root, &parent, &list, &count)) {
    out.assign(list, list + count);
    // Xlib allocates the list, so it is given back once its ids are copied.
    XFree(list);
  }
  return out;
}

// Counts the entries of /proc/self/fd, leaving out "." and "..". The descriptor opendir holds
// meanwhile is counted too, once per call, so two results can be compared with each other. Gives 0
// if the directory cannot be opened.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (dirent* e = readdir(d))
      n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// A handler with empty callbacks, for registrations that are expected to be refused.
struct CTick final : Object<linux_ui::ITimerHandler, linux_ui::IEventHandler> {
  void onTimer() override {}
  void onFDIsSet(FileDescriptor) override {}
};

/// Records the threads its callbacks run on.
struct CLoopProbe final : Object<linux_ui::ITimerHandler, linux_ui::IEventHandler> {
  void onTimer() override {
    std::lock_guard<std::mutex> lock(mutex);
    timerThreads.push_back(std::this_thread::get_id());
  }
  // Reading an eventfd takes eight bytes and resets its counter. Without the read the descriptor
  // would stay readable, and a loop that polls for readiness would report it again and again.
  void onFDIsSet(FileDescriptor fd) override {
    std::uint64_t count = 0;
    (void)!read(fd, &count, sizeof count);
    std::lock_guard<std::mutex> lock(mutex);
    fdThreads.push_back(std::this_thread::get_id());
  }
  // Takes the lock because the test polls this while the callbacks append.
  std::size_t Timers() {
    std::lock_guard<std::mutex> lock(mutex);
    return timerThreads.size();
  }
  std::size_t Reads() {
    std::lock_guard<std::mutex> lock(mutex);
    return fdThreads.size();
  }
  std::mutex mutex;
  std::vector<std::thread::id> timerThreads;
  std::vector<std::thread::id> fdThreads;
};

int ThreadCount() {
  return static_cast<int>(lmx::test::threadNames().size());
}

/// Records each size the editor announces and the thread it came on.
struct CSizeRecorder : Wicker::Core::ICommand {
  // Borrows the editor without taking a reference, so the editor must live as long as
  // announcements can arrive.
  explicit CSizeRecorder(CVST3EditorAdapter* editor) : mEditor(editor) {}
  // Asks the editor for its size on the announcing thread, at the moment of the announcement. Size
  // and thread id are appended under one lock, so sizes[i] and threads[i] belong to the same call.
  void Execute() override {
    std::lock_guard<std::mutex> lock(mutex);
    const auto size = mEditor->GetSize();
    sizes.emplace_back(size.GetWidth(), size.GetHeight());
    threads.push_back(std::this_thread::get_id());
  }
  // The tests wait on or assert this count first and then index the vectors directly.
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return sizes.size();
  }
  CVST3EditorAdapter* mEditor;
  std::mutex mutex;
  std::vector<std::pair<int, int>> sizes;
  std::vector<std::thread::id> threads;
};

// Each test gets its own parent window, UI thread and loaded plug-in; the X server is shared
// between them. Tests run on the main thread and reach the UI thread through OnUi.
class VST3EditorX11 : public ::testing::Test {
protected:
  // A failed assertion here skips the test body, but TearDown still runs, which is why it checks
  // what was made.
  void SetUp() override {
    std::string error;
    ASSERT_NE(nullptr, SharedDisplay(error)) << error;
    host = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, host);
    parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 640, 400, 0, 0, 0);
    XMapWindow(host, parent);
    // The round trip makes sure the server has created the parent before the UI thread, on a
    // connection of its own, uses its id.
    XSync(host, False);
    // Copied into a string that the lambda captures by value, so the backend opens the same
    // display without touching our Display pointer.
    const std::string name = DisplayString(host);
    ui = platform::gui::UiThread::start("vst3-editor", [name]() -> std::unique_ptr<platform::gui::Backend> {
      std::string why;
      platform::gui::X11Options options;
      options.displayName = name;
      return platform::gui::X11Backend::open(options, why);
    });
    ASSERT_TRUE(ui);
    ASSERT_TRUE(log.IsValid());
    std::string reason;
    adapter = LoadVST3Plugin(TestModulePath(), t::kGainClass, &reason);
    ASSERT_TRUE(adapter) << reason;
    // A plain pointer with no reference taken: it is valid while the adapter lives, unless a test
    // shares the editor itself.
    editor = adapter->GetVST3Editor();
    ASSERT_NE(nullptr, editor);
  }
  // The order matters. The adapter goes first, while the UI thread still runs, because destroying
  // it with the editor open closes the view on that thread. The parent window and our connection
  // go last, when nothing is embedded any more.
  void TearDown() override {
    adapter.reset();
    if (ui)
      ui->stop();
    if (host) {
      XDestroyWindow(host, parent);
      XCloseDisplay(host);
    }
  }
  // Runs the work on the UI thread and waits up to ten seconds for it. The wait lets callers
  // capture locals by reference. The assertion returns from this helper alone, so tests check
  // results such as opened themselves.
  void OnUi(const std::function<void()>& work) { ASSERT_TRUE(ui->callFromHost(work, std::chrono::seconds(10))); }

  // Declared before the adapter and so destroyed after it; lines written while the plug-in is torn
  // down still have a log to go to.
  CTestModuleLog log;
  Display* host = nullptr;
  ::Window parent = 0;
  std::unique_ptr<platform::gui::UiThread> ui;
  std::unique_ptr<CVST3PluginAdapter> adapter;
  CVST3EditorAdapter* editor = nullptr;
};

// The count of announced sizes runs through the whole test: 2 after opening, 3 after the resize
// from another thread, still 3 after the repeated and refused requests, and 4 after Close.
TEST_F(VST3EditorX11, OpensDrawsItsBarsGrowsOnTheUiThreadAndCloses) {
  CSizeRecorder sizes(editor);
  // Added before Open, as both opening sizes are announced before that call returns.
  editor->GetSizeChangedEvent()->AddListener(&sizes);
  // Drops the lines from loading, so the checks below see the opening alone.
  log.Clear();
  bool opened = false;
  OnUi([&] { opened = editor->Open(reinterpret_cast<void*>(parent)); });
  ASSERT_TRUE(opened);
  EXPECT_TRUE(editor->IsOpen());
  // The first size, then the grown one the view asked for while attaching,
  // both announced on the UI thread.
  ASSERT_EQ(2u, sizes.Count());
  EXPECT_EQ(std::make_pair(t::kViewWidth, t::kViewHeight), sizes.sizes[0]);
  EXPECT_EQ(std::make_pair(t::kGrownWidth, t::kGrownHeight), sizes.sizes[1]);
  for (const auto& id : sizes.threads)
    EXPECT_EQ(ui->threadId(), id);
  // Platform type and size are asked before the attach, and the run loop is there by the time the
  // view has attached. The view hears its new size before its resizeView line is written.
  ExpectInOrder(log, {"view.isPlatformTypeSupported X11EmbedWindowID", "view.getSize", "view.attached X11EmbedWindowID",
                      "view.runLoop timer=0 fd=0", "view.onSize 480x320", "view.resizeView 0", "view.getSize"});

  // The view's window in ours, drawn exactly.
  XSync(host, False);
  const auto kids = Children(host, parent);
  ASSERT_EQ(1u, kids.size());
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(host, kids[0], &attributes));
  EXPECT_EQ(t::kGrownWidth, attributes.width);
  EXPECT_EQ(t::kGrownHeight, attributes.height);
  // XGetImage works on a window that is viewable, which is why SetUp maps the parent.
  XImage* image = XGetImage(host, kids[0], 0, 0, static_cast<unsigned>(t::kGrownWidth),
                            static_cast<unsigned>(t::kGrownHeight), AllPlanes, ZPixmap);
  ASSERT_NE(nullptr, image);
  std::vector<uint32_t> pixels(static_cast<std::size_t>(t::kGrownWidth * t::kGrownHeight));
  int wrong = 0;
  for (int y = 0; y < t::kGrownHeight; ++y) {
    for (int x = 0; x < t::kGrownWidth; ++x) {
      // Keeps the low 24 bits, the colour, since the bits above them carry nothing to compare.
      const auto pixel = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
      // The alpha byte is set to opaque for the PNG.
      pixels[static_cast<std::size_t>(y * t::kGrownWidth + x)] = 0xFF000000u | pixel;
      // Integer division splits the width into four equal bars. At the 480 pixels the log names, x
      // = 119 gives 476 / 480 = 0 and x = 120 gives 480 / 480 = 1. Mismatches are counted, so a
      // bad picture gives one failure and not one per pixel.
      wrong += pixel != t::kBarColours[x * 4 / t::kGrownWidth];
    }
  }
  XDestroyImage(image);
  EXPECT_EQ(0, wrong);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  // The last value is the row length in bytes, four per pixel. The picture is written even when
  // pixels were wrong, so it can be looked at.
  EXPECT_TRUE(platform::gui::writePngFile({pixels.data(), t::kGrownWidth, t::kGrownHeight, t::kGrownWidth * 4},
                                          std::string(LMX_SCREENSHOT_DIR) + "/vst3-hosted-editor.png"));

  // The view's timer and descriptor are served by the UI thread's loop.
  EXPECT_EQ(1, editor->GetTimerCount());
  EXPECT_EQ(1, editor->GetEventHandlerCount());
  // Needs a wait, since the loop serves callbacks in its own time after Open has returned.
  EXPECT_TRUE(WaitUntil([&] { return CountLines(log, "view.onFDIsSet own") == 1; })) << log.Text();
  ExpectInOrder(log, {"view.onTimer", "view.onFDIsSet own"});

  // A resize asked from another thread is applied on the UI thread.
  ViewRect wider{0, 0, 520, 360};
  // The call may return before the resize has been applied, hence the wait below; joining keeps
  // the rectangle alive for as long as the call needs it.
  std::thread foreign([&] { EXPECT_EQ(kResultOk, editor->resizeView(editor->GetView(), &wider)); });
  foreign.join();
  ASSERT_TRUE(WaitUntil([&] { return sizes.Count() == 3; }));
  EXPECT_EQ(std::make_pair(520, 360), sizes.sizes[2]);
  EXPECT_EQ(ui->threadId(), sizes.threads[2]);
  // An empty job as a barrier. The wait above can end as soon as the size is announced, with the
  // UI thread still inside the resize; once this job has run, that work is over and its log line
  // can be counted.
  OnUi([] {});
  EXPECT_EQ(1, CountLines(log, "view.onSize 520x360"));
  XSync(host, False);
  // The same window id as before: the view's window is resized in place, not made anew.
  ASSERT_TRUE(XGetWindowAttributes(host, kids[0], &attributes));
  EXPECT_EQ(520, attributes.width);
  EXPECT_EQ(360, attributes.height);

  // The same size again notifies nothing, but the view still hears it.
  OnUi([&] { EXPECT_EQ(kResultOk, editor->resizeView(editor->GetView(), &wider)); });
  EXPECT_EQ(3u, sizes.Count());
  EXPECT_EQ(2, CountLines(log, "view.onSize 520x360"));

  // Requests it refuses.
  ViewRect any{0, 0, 10, 10};
  EXPECT_EQ(kInvalidArgument, editor->resizeView(nullptr, &any));
  EXPECT_EQ(kInvalidArgument, editor->resizeView(editor->GetView(), nullptr));
  EXPECT_FALSE(editor->SetScaleFactor(2.0));
  EXPECT_EQ(3u, sizes.Count());

  OnUi([&] { editor->Close(); });
  EXPECT_FALSE(editor->IsOpen());
  XSync(host, False);
  EXPECT_TRUE(Children(host, parent).empty());
  EXPECT_EQ(0, editor->GetTimerCount());
  EXPECT_EQ(0, editor->GetEventHandlerCount());
  ExpectInOrder(log, {"view.removed", "view.runLoop ended timer=0 fd=0"});
  // Closing announces a size too, 0 x 0, so a listener can tell that the view is gone.
  ASSERT_EQ(4u, sizes.Count());
  EXPECT_EQ(std::make_pair(0, 0), sizes.sizes[3]);
  // Closing a closed editor does nothing.
  OnUi([&] { editor->Close(); });
  EXPECT_EQ(4u, sizes.Count());
  EXPECT_EQ(1, CountLines(log, "view.removed"));
  // The recorder lives on this stack frame and must be off the list before it ends.
  editor->GetSizeChangedEvent()->RemoveListener(&sizes);
}

TEST_F(VST3EditorX11, TheFrameAnswersItsInterfacesOnly) {
  struct Case {
    Uid iid;
    bool answered;
  };
  const Case cases[] = {{FUnknown::iid, true},
                        {IPlugFrame::iid, true},
                        {linux_ui::IRunLoop::iid, true},
                        {IComponentHandler::iid, false},
                        {IPlugView::iid, false}};
  for (const Case& c : cases) {
    // A non-null start value, so a refused query passes only if it writes null itself.
    void* obj = reinterpret_cast<void*>(1);
    const tresult r = static_cast<IPlugFrame*>(editor)->queryInterface(c.iid.tuid(), &obj);
    EXPECT_EQ(c.answered ? kResultOk : kNoInterface, r);
    EXPECT_EQ(c.answered, obj != nullptr);
    // An answered query hands over a reference, which has to be dropped here.
    if (obj)
      static_cast<FUnknown*>(obj)->release();
  }
  // Closed, the run loop takes nothing.
  auto tick = Ptr<CTick>::adopt(new CTick());
  // The code tells the reason: kResultFalse for a proper handler while no view is open,
  // kInvalidArgument for a null handler or one that is not registered. The refused calls leave no
  // entry, so the two unregister calls find nothing.
  EXPECT_EQ(kResultFalse, editor->registerTimer(tick.get(), 10));
  EXPECT_EQ(kResultFalse, editor->registerEventHandler(tick.get(), 0));
  EXPECT_EQ(kInvalidArgument, editor->registerTimer(nullptr, 10));
  EXPECT_EQ(kInvalidArgument, editor->unregisterTimer(tick.get()));
  EXPECT_EQ(kInvalidArgument, editor->unregisterEventHandler(tick.get()));
  EXPECT_EQ(0, editor->GetTimerCount());
}

TEST_F(VST3EditorX11, TwoHundredOpenAndCloseCyclesLeaveNoThreadDescriptorOrWindow) {
  // One cycle first: the X connections, caches and the loop's descriptors
  // that last for the process are made then.
  bool opened = false;
  OnUi([&] { opened = editor->Open(reinterpret_cast<void*>(parent)); });
  ASSERT_TRUE(opened);
  OnUi([&] { editor->Close(); });
  // Both baselines are taken after the warm-up cycle; what that cycle made for good would
  // otherwise count as a leak.
  const int threads = ThreadCount();
  const int descriptors = OpenDescriptors();
  log.Clear();
  int failed = 0;
  int leftWindows = 0;
  for (int i = 0; i < 200; ++i) {
    // Open and Close share one job, so the loop gets no turn between them. Registrations that end
    // before they were ever served must leave nothing behind either.
    OnUi([&] {
      failed += !editor->Open(reinterpret_cast<void*>(parent));
      editor->Close();
    });
    XSync(host, False);
    // Summed over the cycles, so a window left by one cycle shows even if a later one removes it.
    leftWindows += static_cast<int>(Children(host, parent).size());
  }
  EXPECT_EQ(0, failed);
  EXPECT_EQ(0, leftWindows);
  // A thread that just ended may stay listed for a moment.
  EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threads; }))
      << ThreadCount() << " threads, " << threads << " before";
  EXPECT_EQ(descriptors, OpenDescriptors());
  EXPECT_EQ(0, editor->GetTimerCount());
  EXPECT_EQ(0, editor->GetEventHandlerCount());
  // The log was cleared after the warm-up, so its close is not among the 200.
  EXPECT_EQ(200, CountLines(log, "view.removed"));
  EXPECT_EQ(200, CountLines(log, "view.runLoop ended timer=0 fd=0"));
}

TEST_F(VST3EditorX11, TheRunLoopServesOnTheUiThreadWhicheverThreadRegisters) {
  bool opened = false;
  OnUi([&] { opened = editor->Open(reinterpret_cast<void*>(parent)); });
  ASSERT_TRUE(opened);
  // The view's own timer and descriptor.
  ASSERT_EQ(1, editor->GetTimerCount());
  ASSERT_EQ(1, editor->GetEventHandlerCount());

  auto probe = Ptr<CLoopProbe>::adopt(new CLoopProbe());
  // Non-blocking, so a read with nothing to fetch returns at once and cannot hang the UI thread.
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Registered from a thread of the plug-in's own.
  std::thread foreign([&] {
    EXPECT_EQ(kResultOk, editor->registerTimer(probe.get(), 5));
    EXPECT_EQ(kResultOk, editor->registerEventHandler(probe.get(), fd));
  });
  foreign.join();
  // Registrations from another thread may take effect after the calls return. The event handler
  // was registered last, so once it is counted the timer is expected to be in as well and needs no
  // wait of its own.
  EXPECT_TRUE(WaitUntil([&] { return editor->GetEventHandlerCount() == 2; }));
  EXPECT_EQ(2, editor->GetTimerCount());
  const std::uint64_t one = 1;
  // An eventfd takes exactly eight bytes; adding 1 makes it readable and wakes the loop.
  ASSERT_EQ(static_cast<ssize_t>(sizeof one), write(fd, &one, sizeof one));
  // Three ticks show that the timer repeats and does not fire just once.
  EXPECT_TRUE(WaitUntil([&] { return probe->Timers() >= 3 && probe->Reads() >= 1; }));
  {
    // The 5 ms timer is still running and may append during these loops.
    std::lock_guard<std::mutex> lock(probe->mutex);
    for (const auto& id : probe->timerThreads)
      EXPECT_EQ(ui->threadId(), id);
    for (const auto& id : probe->fdThreads)
      EXPECT_EQ(ui->threadId(), id);
  }

  // Ended from another thread too; a second end is refused.
  std::thread ending([&] {
    EXPECT_EQ(kResultOk, editor->unregisterTimer(probe.get()));
    EXPECT_EQ(kResultOk, editor->unregisterEventHandler(probe.get()));
  });
  ending.join();
  EXPECT_TRUE(WaitUntil([&] { return editor->GetEventHandlerCount() == 1; }));
  EXPECT_EQ(1, editor->GetTimerCount());
  OnUi([&] {
    EXPECT_EQ(kInvalidArgument, editor->unregisterTimer(probe.get()));
    EXPECT_EQ(kInvalidArgument, editor->unregisterEventHandler(probe.get()));
  });
  // Sampled once the timer has ended. In the 50 ms that follow, a live 5 ms timer would fire about
  // ten times; the empty job after the sleep lets any callback under way finish first.
  const std::size_t ticks = probe->Timers();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  OnUi([] {});
  EXPECT_EQ(ticks, probe->Timers());

  // Registrations a view leaves behind end with Close.
  OnUi([&] {
    // A handler that was ended can be registered again. Close then drops these two along with the
    // view's own, so both counts fall from 2 to 0.
    EXPECT_EQ(kResultOk, editor->registerTimer(probe.get(), 5));
    EXPECT_EQ(kResultOk, editor->registerEventHandler(probe.get(), fd));
    editor->Close();
  });
  EXPECT_EQ(0, editor->GetTimerCount());
  EXPECT_EQ(0, editor->GetEventHandlerCount());
  // The descriptor stays the test's own, and is closed after the editor has stopped watching it.
  close(fd);
}

TEST_F(VST3EditorX11, APlugInDestroyedWithItsEditorOpenClosesItOnTheUiThreadFirst) {
  bool opened = false;
  OnUi([&] { opened = editor->Open(reinterpret_cast<void*>(parent)); });
  ASSERT_TRUE(opened);
  // Kept past the plug-in, to hear how it closed.
  auto kept = Ptr<CVST3EditorAdapter>::share(editor);
  CSizeRecorder sizes(editor);
  editor->GetSizeChangedEvent()->AddListener(&sizes);
  log.Clear();
  adapter.reset(); // from the test's thread, the editor still open
  // Checked without a wait: destroying the adapter returns only after the close has run on the UI
  // thread.
  ASSERT_EQ(1u, sizes.Count());
  EXPECT_EQ(std::make_pair(0, 0), sizes.sizes[0]);
  EXPECT_EQ(ui->threadId(), sizes.threads[0]);
  // The editor object lives on through the kept reference, but it has let go of its view.
  EXPECT_EQ(nullptr, kept->GetView());
  // Must come before the kept reference is dropped, as the editor may end with it.
  editor->GetSizeChangedEvent()->RemoveListener(&sizes);
  kept.reset();
  XSync(host, False);
  EXPECT_TRUE(Children(host, parent).empty());
  // The view is removed and destroyed before its controller is terminated, and the module exits
  // last, when no object of its code is left.
  ExpectInOrder(log, {"controller.disconnect", "view.removed", "view.runLoop ended timer=0 fd=0", "view.setFrame none",
                      "view.destroy", "controller.terminate", "gain.terminate", "ModuleExit"});
}

} // namespace
