// ThreadedEditor over a stub editor: marshalling, the rendezvous, the
// outbox, close at depth 0, timers without idle, two editors on one thread,
// bad host call orders, and no thread or leak left behind.
#include "GuiTestScene.h"

#include <platform/vst2/AudioEffectX.h>
#include <platform/vst2/Vst2Opcodes.h>
#include <platform/vst2/ThreadedEditor.h>

#include <ProcessThreads.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::gui::test {
namespace {

using platform::vst2::ThreadedEditor;

using namespace std::chrono_literals;

template <typename F> bool eventually(F done, std::chrono::milliseconds limit = 20s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// What the host callback saw.
struct HostLog {
  struct Call {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    std::thread::id thread;
    float opt = 0.0f;
  };
  std::mutex mutex;
  std::vector<Call> calls;
  std::function<void(VstInt32)> reenter; // runs inside the callback (a host calling back into us)
  std::string product;                   // audioMasterGetProductString's answer

  ThreadedEditor::HostCallback callback() {
    return [this](VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) -> VstIntPtr {
      if (opcode == audioMasterGetProductString && ptr)
        std::snprintf(static_cast<char*>(ptr), kVstMaxProductStrLen, "%s", product.c_str());
      {
        std::lock_guard lock(mutex);
        calls.push_back({opcode, index, value, std::this_thread::get_id(), opt});
      }
      if (reenter)
        reenter(opcode);
      return 1;
    };
  }
  void clear() {
    std::lock_guard lock(mutex);
    calls.clear();
  }
  std::vector<Call> all() {
    std::lock_guard lock(mutex);
    return calls;
  }
  std::vector<Call> of(VstInt32 opcode) {
    std::lock_guard lock(mutex);
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.opcode == opcode)
        out.push_back(c);
    return out;
  }
};

// A framework editor: a 200x100 root under the host's window, a 5 ms timer
// that repaints it in a colour counting the ticks.
class StubEditor : public AEffEditor {
public:
  struct Shared {
    std::atomic<int> opens{0}, closes{0}, idles{0}, ticks{0}, keys{0};
    std::atomic<WindowHandle> root{0};
    std::atomic<int> closeDepth{-1};
    std::atomic<bool> afterClose{false}; // any of its code ran after close
    std::atomic<std::thread::id> keyThread{};
    // wantsIdle() is true while fewer ticks than this have come.
    std::atomic<int> idlesWanted{1 << 30};
    std::chrono::milliseconds openDelay{0};
    std::chrono::milliseconds keyDelay{0};
    std::function<void()> duringOpen;
  };

  explicit StubEditor(Shared& s) : mShared(s) { ClassRegistry::add({"LmxStubEditor", 0, 0xFF000000u}); }
  ~StubEditor() override {
    if (mRoot)
      mRoot->destroy();
  }

  bool getRect(ERect** r) override {
    mRect = {0, 0, 100, 200};
    *r = &mRect;
    return true;
  }
  bool open(void* ptr) override {
    if (mShared.openDelay.count())
      std::this_thread::sleep_for(mShared.openDelay);
    UiThread* ui = UiThread::current();
    CreateParams p;
    p.className = "LmxStubEditor";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 200, 100);
    p.nativeParent = reinterpret_cast<std::uintptr_t>(ptr);
    p.proc = [this](Window& w, const Msg& m) -> std::int64_t {
      if (m.id == msg::kTimer) {
        if (mClosed)
          mShared.afterClose = true;
        ++mShared.ticks;
        w.invalidate();
        return 0;
      }
      if (m.id == msg::kNcDestroy) {
        mRoot = nullptr; // the pointer is good until NcDestroy, not after
        return 0;
      }
      if (m.id == msg::kPaint) {
        w.paintContext()->fillRect(w.clientRect(), 0xFF000000u | std::uint32_t(mShared.ticks.load() & 0xFFFFFF));
        return 0;
      }
      return w.defaultProc(m);
    };
    mRoot = Window::create(*ui, p);
    if (!mRoot)
      return false;
    mRoot->setTimer(1, 5ms);
    mShared.root = mRoot->handle();
    mClosed = false;
    ++mShared.opens;
    if (mShared.duringOpen)
      mShared.duringOpen();
    AEffEditor::open(ptr);
    return true;
  }
  void close() override {
    // After a fatal failure the UI thread is gone and the close comes on the host's thread.
    if (UiThread* ui = UiThread::current())
      mShared.closeDepth = ui->nestingDepth();
    if (mRoot)
      mRoot->destroy();
    mRoot = nullptr;
    mClosed = true;
    ++mShared.closes;
    AEffEditor::close();
  }
  void idle() override { ++mShared.idles; }
  bool wantsIdle() override { return mShared.idles.load() < mShared.idlesWanted.load(); }
  bool onKeyDown(VstKeyCode&) override {
    if (mShared.keyDelay.count())
      std::this_thread::sleep_for(mShared.keyDelay);
    mShared.keyThread = std::this_thread::get_id();
    ++mShared.keys;
    return true;
  }

private:
  Shared& mShared;
  ERect mRect{};
  Window* mRoot = nullptr;
  bool mClosed = true;
};

// A plug-in whose own edit calls (beginEdit, setParameterAutomated,
// endEdit) reach the host through its ThreadedEditor, as the modules' do;
// what passes the editor by goes to gDirect.
HostLog* gDirect = nullptr;

VstIntPtr directHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return gDirect ? gDirect->callback()(opcode, index, value, ptr, opt) : 0;
}

class EditingEffect : public AudioEffectX {
public:
  EditingEffect() : AudioEffectX(&directHost, 1, 8) {}
  void processReplacing(float**, float**, VstInt32) override {}
  /// One edit of index as a knob drag makes it.
  void drag(VstInt32 index) {
    beginEdit(index);
    setParameterAutomated(index, 0.25f);
    setParameterAutomated(index, 0.5f);
    endEdit(index);
  }
};

/// "begin I", "automate I V", "end I" (other opcodes left out).
std::vector<std::string> edits(const std::vector<HostLog::Call>& calls) {
  std::vector<std::string> out;
  for (const HostLog::Call& c : calls) {
    if (c.opcode == audioMasterBeginEdit)
      out.push_back("begin " + std::to_string(c.index));
    else if (c.opcode == audioMasterAutomate)
      out.push_back("automate " + std::to_string(c.index) + " " + std::to_string(c.opt));
    else if (c.opcode == audioMasterEndEdit)
      out.push_back("end " + std::to_string(c.index));
  }
  return out;
}

class ThreadedEditorTest : public ::testing::Test {
protected:
  UiThread::BackendFactory factory() {
    return [this] {
      auto b = std::make_unique<MemoryBackend>();
      backend = b.get();
      return b;
    };
  }
  std::unique_ptr<ThreadedEditor> makeEditor(ModuleUi& module, StubEditor::Shared& shared,
                                             ThreadedEditor::Limits limits = {}) {
    return std::make_unique<ThreadedEditor>(nullptr, module, std::make_unique<StubEditor>(shared), host.callback(),
                                            limits);
  }

  /// An EditingEffect owning a ThreadedEditor on module, opened; its direct
  /// calls go to direct.
  EditingEffect* makeEditingEffect(ModuleUi& module, StubEditor::Shared& shared, ThreadedEditor::Limits limits,
                                   ThreadedEditor*& editor) {
    gDirect = &direct;
    auto* effect = new EditingEffect;
    editor = new ThreadedEditor(effect, module, std::make_unique<StubEditor>(shared), host.callback(), limits);
    effect->setEditor(editor);
    EXPECT_TRUE(editor->open(parent));
    return effect;
  }

  void TearDown() override { gDirect = nullptr; }

  std::atomic<MemoryBackend*> backend{nullptr};
  HostLog direct;
  HostLog host;
  void* const parent = reinterpret_cast<void*>(std::uintptr_t(0x2a00001));
};

TEST_F(ThreadedEditorTest, OpensAndClosesAThousandTimesAndLeavesNoThread) {
  StubEditor::Shared shared;
  {
    ModuleUi module("lmxstub", factory());
    module.retainInstance();
    std::thread hostThread([&] {
      auto editor = makeEditor(module, shared);
      for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(editor->open(parent)) << i;
        ASSERT_TRUE(editor->isOpen());
        editor->close();
        ASSERT_FALSE(editor->isOpen());
      }
    });
    hostThread.join();
    EXPECT_EQ(shared.opens.load(), 1000);
    EXPECT_EQ(shared.closes.load(), 1000);
    EXPECT_EQ(lmx::test::threadsNamed("lmxstub-ui"), 1);
    module.releaseInstance();
    EXPECT_EQ(lmx::test::threadsNamedSettled("lmxstub-ui", 0), 0);
    // A new instance starts a new thread, and its release ends it again.
    for (int round = 0; round < 20; ++round) {
      module.retainInstance();
      auto editor = makeEditor(module, shared);
      ASSERT_TRUE(editor->open(parent));
      editor.reset(); // closes
      module.releaseInstance();
      ASSERT_EQ(lmx::test::threadsNamedSettled("lmxstub-ui", 0), 0) << round;
    }
  }
  EXPECT_EQ(shared.opens.load(), shared.closes.load());
}

TEST_F(ThreadedEditorTest, HostCallsDuringOpenRunOnTheWaitingHostThread) {
  StubEditor::Shared shared;
  ModuleUi module("lmxrdv", factory());
  module.retainInstance();
  auto editor = makeEditor(module, shared);
  ThreadedEditor* raw = editor.get();
  std::thread::id uiThread;
  shared.duringOpen = [&] {
    uiThread = std::this_thread::get_id();
    raw->callHost(audioMasterBeginEdit, 3);
    raw->callHost(audioMasterAutomate, 3, 0, nullptr, 0.5f);
    raw->callHost(audioMasterSizeWindow, 320, 240);
    raw->callHost(audioMasterEndEdit, 3);
  };
  // The host calls back into the editor from inside our host call.
  std::atomic<bool> rectInside{false};
  host.reenter = [&](VstInt32 opcode) {
    ERect* r = nullptr;
    if (opcode == audioMasterSizeWindow)
      rectInside = raw->getRect(&r) && r && r->right == 200;
  };
  std::thread::id hostThread;
  std::thread t([&] {
    hostThread = std::this_thread::get_id();
    EXPECT_TRUE(editor->open(parent));
  });
  t.join();
  ASSERT_EQ(host.calls.size(), 4u);
  for (const auto& c : host.calls)
    EXPECT_EQ(c.thread, hostThread) << platform::vst2::hostOpcodeName(c.opcode);
  EXPECT_NE(uiThread, hostThread);
  EXPECT_EQ(host.calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(host.calls[3].opcode, audioMasterEndEdit);
  EXPECT_TRUE(rectInside.load());
  EXPECT_EQ(editor->outboxSize(), 0u);
  host.reenter = nullptr;
  editor.reset();
  module.releaseInstance();
}

TEST_F(ThreadedEditorTest, SizeWindowWaitsForTheNextIdleOrRunsAfter250ms) {
  StubEditor::Shared shared;
  ModuleUi module("lmxoutbox", factory());
  module.retainInstance();
  auto editor = makeEditor(module, shared);
  ASSERT_TRUE(editor->open(parent));
  UiThread* ui = editor->uiThread();
  ASSERT_NE(ui, nullptr);
  ThreadedEditor* raw = editor.get();
  // Before the host has idled, other calls never wait.
  ASSERT_TRUE(ui->post([raw] { raw->callHost(audioMasterAutomate, 1, 0, nullptr, 0.25f); }));
  ASSERT_TRUE(eventually([&] { return host.of(audioMasterAutomate).size() == 1; }, 5s));
  EXPECT_EQ(host.of(audioMasterAutomate)[0].thread, ui->threadId());
  // A gesture on the UI thread asks for a new size while no host thread waits.
  ASSERT_TRUE(ui->post([raw] { raw->callHost(audioMasterSizeWindow, 300, 150); }));
  ASSERT_TRUE(eventually([&] { return editor->outboxSize() == 1; }));
  EXPECT_TRUE(host.of(audioMasterSizeWindow).empty());
  editor->idle();
  auto calls = host.of(audioMasterSizeWindow);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
  EXPECT_EQ(calls[0].index, 300);
  EXPECT_EQ(calls[0].value, 150);
  // No host entry at all: it goes out from the UI thread once 250 ms have passed.
  const auto posted = std::chrono::steady_clock::now();
  ASSERT_TRUE(ui->post([raw] { raw->callHost(audioMasterIOChanged); }));
  ASSERT_TRUE(eventually([&] { return host.of(audioMasterIOChanged).size() == 1; }));
  EXPECT_GE(std::chrono::steady_clock::now() - posted, 240ms);
  EXPECT_EQ(host.of(audioMasterIOChanged)[0].thread, ui->threadId());
  // Other calls never wait, idle or not.
  ASSERT_TRUE(ui->post([raw] { raw->callHost(audioMasterAutomate, 1, 0, nullptr, 0.5f); }));
  ASSERT_TRUE(eventually([&] { return host.of(audioMasterAutomate).size() == 2; }, 5s));
  EXPECT_EQ(host.of(audioMasterAutomate)[1].thread, ui->threadId());
  ASSERT_TRUE(ui->post([raw] { raw->callHost(audioMasterUpdateDisplay); }));
  ASSERT_TRUE(eventually([&] { return host.of(audioMasterUpdateDisplay).size() == 1; }, 5s));
  EXPECT_EQ(host.of(audioMasterUpdateDisplay)[0].thread, ui->threadId());
  editor.reset();
  module.releaseInstance();
}

// The plug-in's edits made on the UI thread reach a host directly from that
// thread, before and after its first idle, in order and all of them, while
// a size request between them waits for the host's next entry; another
// thread's edit (the audio thread's) never passes the editor's queue.
TEST_F(ThreadedEditorTest, EditsGoToTheHostAtOnceAndInOrder) {
  StubEditor::Shared shared;
  ModuleUi module("lmxedits", factory());
  module.retainInstance();
  ThreadedEditor* editor = nullptr;
  EditingEffect* effect = makeEditingEffect(module, shared, ThreadedEditor::Limits{}, editor);
  UiThread* ui = editor->uiThread();
  ASSERT_NE(ui, nullptr);
  const std::vector<std::string> drag = {"begin 3", "automate 3 0.250000", "automate 3 0.500000", "end 3"};

  ASSERT_TRUE(ui->post([effect] { effect->drag(3); }));
  ASSERT_TRUE(eventually([&] { return edits(host.all()).size() == 4; }));
  EXPECT_EQ(edits(host.all()), drag);
  for (const auto& c : host.all())
    EXPECT_EQ(c.thread, ui->threadId());

  editor->idle();
  host.clear();
  // Two drags and a size request between them: the edits at once, the size
  // request at the next idle.
  ASSERT_TRUE(ui->post([effect, editor] {
    effect->drag(3);
    editor->callHost(audioMasterSizeWindow, 300, 150);
    effect->drag(3);
  }));
  ASSERT_TRUE(eventually([&] { return edits(host.all()).size() == 8; }));
  std::vector<std::string> twice = drag;
  twice.insert(twice.end(), drag.begin(), drag.end());
  EXPECT_EQ(edits(host.all()), twice);
  for (const auto& c : host.all())
    EXPECT_EQ(c.thread, ui->threadId());
  EXPECT_TRUE(host.of(audioMasterSizeWindow).empty());
  editor->idle();
  ASSERT_EQ(host.of(audioMasterSizeWindow).size(), 1u);
  EXPECT_EQ(host.of(audioMasterSizeWindow)[0].thread, std::this_thread::get_id());
  EXPECT_EQ(editor->outboxSize(), 0u);

  // The audio thread's edit goes straight to the host.
  host.clear();
  std::thread audio([effect] { effect->setParameterAutomated(5, 1.0f); });
  audio.join();
  EXPECT_EQ(edits(direct.all()), (std::vector<std::string>{"automate 5 1.000000"}));
  EXPECT_TRUE(host.all().empty());
  delete effect; // and its editor
  module.releaseInstance();
}

// Ardour cannot take edits on the thread it idles the editor on (with
// Touch automation it crashes there): its edits made on the UI thread wait
// for its next block and run on the processing thread, in order, all of
// them, more than the ring holds included, and never on a host thread
// waiting in a call.
TEST_F(ThreadedEditorTest, ArdoursEditsRunOnItsProcessingThread) {
  StubEditor::Shared shared;
  ModuleUi module("lmxardour", factory());
  module.retainInstance();
  host.product = "Ardour";
  ThreadedEditor* editor = nullptr;
  EditingEffect* effect = makeEditingEffect(module, shared, ThreadedEditor::Limits{}, editor);
  UiThread* ui = editor->uiThread();
  ASSERT_NE(ui, nullptr);
  editor->idle();
  // More edits than the ring takes at once: 500 drags of 4.
  constexpr int kDrags = 500;
  ASSERT_TRUE(ui->post([effect] {
    for (int i = 0; i < kDrags; ++i)
      effect->drag(i % 8);
  }));
  ASSERT_TRUE(eventually([&] { return editor->editsForProcessCall() > 0; }));
  std::vector<std::string> expected;
  for (int i = 0; i < kDrags; ++i) {
    const std::string n = std::to_string(i % 8);
    for (const char* e : {"begin ", "automate ", "automate ", "end "})
      expected.push_back(e + n);
    expected[expected.size() - 3] += " 0.250000";
    expected[expected.size() - 2] += " 0.500000";
  }
  // Blocks as a processing thread runs them, until everything arrived.
  std::thread::id processThread;
  std::thread process([&] {
    processThread = std::this_thread::get_id();
    AEffect* e = effect->getAeffect();
    float left[16] = {}, right[16] = {};
    float* channels[2] = {left, right};
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (edits(host.all()).size() < expected.size() && std::chrono::steady_clock::now() < until) {
      e->processReplacing(e, channels, channels, 16);
      std::this_thread::sleep_for(1ms);
    }
  });
  process.join();
  const auto calls = host.all();
  EXPECT_EQ(edits(calls), expected);
  for (const auto& c : calls) {
    if (c.opcode != audioMasterGetProductString) {
      ASSERT_EQ(c.thread, processThread) << platform::vst2::hostOpcodeName(c.opcode);
    }
  }
  EXPECT_TRUE(edits(direct.all()).empty());
  EXPECT_EQ(editor->editsForProcessCall(), 0u);

  // During an open the waiting host thread does not take them either.
  host.clear();
  editor->close();
  shared.duringOpen = [effect] { effect->drag(1); };
  ASSERT_TRUE(editor->open(parent));
  EXPECT_TRUE(edits(host.all()).empty());
  EXPECT_EQ(editor->editsForProcessCall(), 4u);
  editor->onProcessCall();
  EXPECT_EQ(edits(host.all()),
            (std::vector<std::string>{"begin 1", "automate 1 0.250000", "automate 1 0.500000", "end 1"}));
  delete effect;
  module.releaseInstance();
}

TEST_F(ThreadedEditorTest, CloseInsideTwoNestedLoopsCompletesAtDepthZero) {
  StubEditor::Shared shared;
  ModuleUi module("lmxmodal", factory());
  module.retainInstance();
  auto editor = makeEditor(module, shared);
  ASSERT_TRUE(editor->open(parent));
  UiThread* ui = editor->uiThread();
  std::atomic<int> depth{0};
  std::vector<int> endedAt;
  ASSERT_TRUE(ui->post([&] {
    ui->runNested([&] {
      ui->runNested([&] {
        depth = ui->nestingDepth();
        return false;
      });
      endedAt.push_back(ui->nestingDepth());
      return true;
    });
    endedAt.push_back(ui->nestingDepth());
  }));
  ASSERT_TRUE(eventually([&] { return depth.load() == 2; }));
  // Timers keep running inside the loops, with no idle call.
  const int ticks = shared.ticks.load();
  ASSERT_TRUE(eventually([&] { return shared.ticks.load() > ticks + 3; }));
  editor->close();
  EXPECT_EQ(shared.closes.load(), 1);
  EXPECT_EQ(shared.closeDepth.load(), 0);
  EXPECT_EQ(endedAt, (std::vector<int>{1, 0}));
  const int after = shared.ticks.load();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(shared.ticks.load(), after);
  EXPECT_FALSE(shared.afterClose.load());
  editor.reset();
  module.releaseInstance();
}

TEST_F(ThreadedEditorTest, TimersTickWithoutAnyIdleCall) {
  StubEditor::Shared shared;
  ModuleUi module("lmxtick", factory());
  module.retainInstance();
  auto editor = makeEditor(module, shared);
  ASSERT_TRUE(editor->open(parent));
  EXPECT_TRUE(eventually([&] { return shared.ticks.load() >= 20; }));
  EXPECT_EQ(shared.idles.load(), 0);
  editor->idle(); // an idle only ticks the editor's idle
  EXPECT_TRUE(eventually([&] { return shared.idles.load() == 1; }));
  editor.reset();
  module.releaseInstance();
}

TEST_F(ThreadedEditorTest, AnEditorThatWantsNoIdleTicksGetsNoneAndItsOutboxStillRunsOnIdle) {
  StubEditor::Shared shared;
  ModuleUi module("lmxnoidle", factory());
  module.retainInstance();
  auto editor = std::make_unique<ThreadedEditor>(nullptr, module, std::make_unique<StubEditor>(shared), host.callback(),
                                                 ThreadedEditor::IdleTicks::NotWanted);
  ASSERT_TRUE(editor->open(parent));
  UiThread* ui = editor->uiThread();
  ASSERT_NE(ui, nullptr);
  for (int i = 0; i < 50; ++i)
    editor->idle();
  // Posts run in order: once this one has run, any tick idle() had posted would have too.
  std::atomic<bool> marker{false};
  ASSERT_TRUE(ui->post([&] { marker = true; }));
  ASSERT_TRUE(eventually([&] { return marker.load(); }));
  EXPECT_EQ(shared.idles.load(), 0);
  // Painting and timers need no idle, and the host's idle still takes the outbox.
  EXPECT_TRUE(eventually([&] { return shared.ticks.load() >= 5; }));
  ThreadedEditor* raw = editor.get();
  ASSERT_TRUE(ui->post([raw] { raw->callHost(audioMasterSizeWindow, 320, 160); }));
  ASSERT_TRUE(eventually([&] { return editor->outboxSize() == 1; }));
  editor->idle();
  const auto calls = host.of(audioMasterSizeWindow);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
  EXPECT_EQ(shared.idles.load(), 0);
  editor->close();
  EXPECT_EQ(shared.closes.load(), 1);
  editor.reset();
  module.releaseInstance();
}

TEST_F(ThreadedEditorTest, IdleTicksStopWhileTheEditorWantsNoneAndResumeAfterItCallsTheHost) {
  StubEditor::Shared shared;
  shared.idlesWanted = 3;
  ModuleUi module("lmxidlewant", factory());
  module.retainInstance();
  auto editor = makeEditor(module, shared);
  ASSERT_TRUE(editor->open(parent));
  UiThread* ui = editor->uiThread();
  ASSERT_NE(ui, nullptr);
  // Each idle waits for its tick, so the editor's answer is in before the next.
  const auto idleAndSettle = [&](int n) {
    for (int i = 0; i < n; ++i) {
      editor->idle();
      std::atomic<bool> marker{false};
      ASSERT_TRUE(ui->post([&] { marker = true; }));
      ASSERT_TRUE(eventually([&] { return marker.load(); }));
    }
  };
  idleAndSettle(20);
  EXPECT_EQ(shared.idles.load(), 3);
  // It wants more and tells the host something: the ticks come again.
  shared.idlesWanted = 5;
  ThreadedEditor* raw = editor.get();
  ASSERT_TRUE(ui->post([raw] { raw->callHost(audioMasterUpdateDisplay); }));
  idleAndSettle(20);
  EXPECT_EQ(shared.idles.load(), 5);
  // It wants one more without telling the host anything: a tick still goes
  // now and then to ask, so within 50 host idles it gets it, and only it.
  shared.idlesWanted = 6;
  idleAndSettle(50);
  EXPECT_EQ(shared.idles.load(), 6);
  editor->close();
  editor.reset();
  module.releaseInstance();
}

TEST_F(ThreadedEditorTest, TwoEditorsShareOneThreadAndOneKeepsPaintingWhileTheOtherIsModal) {
  StubEditor::Shared sa, sb;
  ModuleUi module("lmxtwo", factory());
  module.retainInstance();
  module.retainInstance();
  auto a = makeEditor(module, sa);
  auto b = makeEditor(module, sb);
  ASSERT_TRUE(a->open(parent));
  ASSERT_TRUE(b->open(parent));
  EXPECT_EQ(a->uiThread(), b->uiThread());
  EXPECT_EQ(lmx::test::threadsNamed("lmxtwo-ui"), 1);
  UiThread* ui = a->uiThread();
  std::atomic<bool> modal{false}, endModal{false};
  ASSERT_TRUE(ui->post([&] {
    modal = true;
    ui->runNested([&] { return endModal.load(); });
    modal = false;
  }));
  ASSERT_TRUE(eventually([&] { return modal.load(); }));
  // b's picture changes on its timer while a's loop runs.
  const WindowHandle rootB = sb.root.load();
  const std::uint32_t first = backend.load()->readback(rootB).pixel(10, 10);
  ASSERT_TRUE(eventually([&] { return backend.load()->readback(rootB).pixel(10, 10) != first; }));
  EXPECT_TRUE(modal.load());
  endModal = true;
  ASSERT_TRUE(eventually([&] { return !modal.load(); }));
  a.reset();
  b.reset();
  module.releaseInstance();
  EXPECT_EQ(lmx::test::threadsNamed("lmxtwo-ui"), 1);
  module.releaseInstance();
  EXPECT_EQ(lmx::test::threadsNamedSettled("lmxtwo-ui", 0), 0);
}

TEST_F(ThreadedEditorTest, HostCallsInAnyOrderGetDefinedAnswers) {
  StubEditor::Shared shared;
  ModuleUi module("lmxorder", factory());
  module.retainInstance();
  auto editor = makeEditor(module, shared);
  ERect* r = nullptr;
  EXPECT_TRUE(editor->getRect(&r)); // before open: the editor's size
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->bottom, 100);
  editor->close(); // not open: nothing
  EXPECT_EQ(shared.closes.load(), 0);
  EXPECT_FALSE(editor->getRect(nullptr));
  ASSERT_TRUE(editor->open(parent));
  EXPECT_FALSE(editor->open(parent)); // twice: the first stays
  EXPECT_EQ(shared.opens.load(), 1);
  VstKeyCode key{'a', 0, 0};
  EXPECT_TRUE(editor->onKeyDown(key));
  EXPECT_EQ(shared.keyThread.load(), editor->uiThread()->threadId());
  // Two host threads at once.
  std::thread other([&] {
    for (int i = 0; i < 50; ++i)
      editor->getRect(&r);
  });
  for (int i = 0; i < 50; ++i)
    editor->idle();
  other.join();
  editor->close();
  editor->close();
  EXPECT_EQ(shared.closes.load(), 1);
  // After a fatal back-end failure every call fails at once.
  ASSERT_TRUE(editor->open(parent));
  backend.load()->failConnection();
  ASSERT_TRUE(eventually([&] { return module.existingThread()->isDead(); }));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(editor->getRect(&r));
  EXPECT_FALSE(editor->onKeyDown(key));
  editor->close();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
  editor.reset();
  module.releaseInstance();
}

TEST_F(ThreadedEditorTest, AnOpenFinishingAfterItsTimeOutIsClosedAtOnce) {
  StubEditor::Shared shared;
  shared.openDelay = 300ms;
  ModuleUi module("lmxslow", factory());
  module.retainInstance();
  ThreadedEditor::Limits limits;
  limits.hostCall = 50ms;
  auto editor = makeEditor(module, shared, limits);
  EXPECT_FALSE(editor->open(parent));
  EXPECT_TRUE(eventually([&] { return shared.closes.load() == 1; }));
  EXPECT_EQ(shared.opens.load(), 1);
  EXPECT_FALSE(editor->isOpen());
  editor.reset();
  module.releaseInstance();
}

TEST_F(ThreadedEditorTest, DeletedWhileAKeyCallOutlivesItsLimitOrAModalLoopRuns) {
  StubEditor::Shared shared;
  shared.keyDelay = 200ms;
  ModuleUi module("lmxlate", factory());
  module.retainInstance();
  auto editor = makeEditor(module, shared);
  ASSERT_TRUE(editor->open(parent));
  VstKeyCode key{'x', 0, 0};
  EXPECT_FALSE(editor->onKeyDown(key)); // 100 ms: the host stops waiting, the key goes on
  editor.reset();                       // effClose: waits for the key, then closes at depth 0
  EXPECT_EQ(shared.keys.load(), 1);
  EXPECT_EQ(shared.closes.load(), 1);
  // effClose while a modal loop runs: the loop ends, the editor goes at depth 0.
  StubEditor::Shared modalShared;
  editor = makeEditor(module, modalShared);
  ASSERT_TRUE(editor->open(parent));
  UiThread* ui = editor->uiThread();
  std::atomic<bool> inLoop{false}, loopReturned{false};
  ASSERT_TRUE(ui->post([&] {
    inLoop = true;
    EXPECT_FALSE(ui->runNested([] { return false; }));
    loopReturned = true;
  }));
  ASSERT_TRUE(eventually([&] { return inLoop.load(); }));
  editor.reset();
  EXPECT_TRUE(loopReturned.load());
  EXPECT_EQ(modalShared.closes.load(), 1);
  EXPECT_EQ(modalShared.closeDepth.load(), 0);
  module.releaseInstance();
}

} // namespace
} // namespace platform::gui::test
