/*
 * Builds a VST2 effect whose editor turns input into automate calls, so that a test host can see
 * what reached the windows. VSTPluginMain() makes a ProbeEffect, which wraps a ProbeEditor in a
 * ThreadedEditor; the editor builds the probe scene on the module's UI thread, and its handle()
 * serves all three windows. Echoes travel from echo() through the ThreadedEditor to the host
 * callback. The host's parameter calls reach the editor through atomics and, for the modal loop,
 * through tasks posted to the UI thread.
 */
#include "GuiProbe.h"
#include "ProbeScene.h"

#include <platform/gui/Clipboard.h>
#include <platform/gui/DragDrop.h>
#include <platform/gui/Keys.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/vst2/AudioEffectX.h>
#include <platform/vst2/ThreadedEditor.h>

#include <atomic>
#include <cstdio>

namespace platform::gui::probe {
namespace {

using platform::vst2::ThreadedEditor;

// The module's one UI thread, shared by all its instances.
ModuleUi& moduleUi() {
  // A function-local static, made on the first call and shared from then on. When the back end
  // cannot open, the reason goes to stderr and the factory returns null.
  static ModuleUi module("guiprobe", []() -> std::unique_ptr<Backend> {
    std::string error;
    auto backend = X11Backend::open(X11Options::fromEnvironment(), error);
    if (!backend)
      std::fprintf(stderr, "guiprobe: %s\n", error.c_str());
    return backend;
  });
  return module;
}

class ProbeEditor;

// Counts as one user of the shared UI thread from its constructor's retainInstance() to its
// destructor's releaseInstance(). The editor lives strictly between the two.
class ProbeEffect : public AudioEffectX {
public:
  explicit ProbeEffect(audioMasterCallback host);
  ~ProbeEffect() override {
    // The editor goes on the UI thread, so before the last instance stops it.
    mModalWanted = false;
    // Deletes the ThreadedEditor, which owns the ProbeEditor, so inner and threaded are invalid
    // from here on.
    delete editor;
    editor = nullptr;
    moduleUi().releaseInstance();
  }
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override { return index >= 0 && index < 2 ? mParams[index].load() : 0.0f; }
  bool getEffectName(char* name) override {
    std::snprintf(name, 32, "guiprobe");
    return true;
  }

  // Silence: the probe is about its editor.
  void processReplacing(float** inputs, float** outputs, VstInt32 frames) override {
    (void)inputs;
    for (int c = 0; c < 2; ++c)
      for (VstInt32 i = 0; i < frames; ++i)
        outputs[c][i] = 0.0f;
  }

  // The float parameter is read as a switch: 0.49 gives 1, 0.5 gives 2.
  int pixelFactor() const { return mParams[kParamPixelFactor].load() >= 0.5f ? 2 : 1; }
  ThreadedEditor* threaded = nullptr;
  ProbeEditor* inner = nullptr; // owned by threaded; used on the UI thread

private:
  // Atomic because setParameter() writes them on the host's calling thread while the editor reads
  // them on the UI thread.
  std::atomic<float> mParams[2] = {0.0f, 0.0f};
  std::atomic<bool> mModalWanted{false};
  friend class ProbeEditor;
};

// The framework's editor, on the UI thread only.
class ProbeEditor : public AEffEditor {
public:
  explicit ProbeEditor(ProbeEffect* effect) : AEffEditor(effect), mProbe(effect) {}
  ~ProbeEditor() override { close(); }

  bool getRect(ERect** rect) override {
    // An open editor reports the factor it was built with, so changing the parameter has no effect
    // on its size until the next open. At factor 2 the rectangle is 800 wide and 600 high. It is
    // kept in a member because the caller receives a pointer to it.
    const int f = mScene.root ? mFactor : mProbe->pixelFactor();
    mRect = ERect{0, 0, static_cast<VstInt16>(kHeight * f), static_cast<VstInt16>(kWidth * f)};
    *rect = &mRect;
    return true;
  }

  bool open(void* ptr) override {
    UiThread* ui = UiThread::current();
    // Refuses to run off a UI thread, and refuses a second open, which would overwrite the
    // pointers to the scene in use.
    if (!ui || mScene.root)
      return false;
    mFactor = mProbe->pixelFactor();
    mScene = buildScene(*ui, RootKind::Embedded, reinterpret_cast<std::uintptr_t>(ptr), mFactor,
                        [this](Window& w, const Msg& m) { return handle(w, m); });
    if (!mScene.root)
      return false;
    setDropTarget(*mScene.b, &mDrops);
    AEffEditor::open(ptr);
    return true;
  }

  void close() override {
    // The root may already have been destroyed from elsewhere, so it is only destroyed while
    // alive. Clearing the scene lets open() succeed again and makes a repeated close(), such as
    // the destructor's, harmless.
    if (mScene.root && mScene.root->isAlive())
      mScene.root->destroy();
    mScene = {};
    AEffEditor::close();
  }

  // A nested loop until the parameter ends it or the loops are asked to end.
  void runModal() {
    UiThread* ui = UiThread::current();
    // A nested loop still dispatches posted tasks, so another runModal() can arrive inside this
    // one; the flag turns it away. It needs no atomic, as only the UI thread touches it.
    if (!ui || mInModal)
      return;
    mInModal = true;
    echo(Echo::ModalStarted, 0);
    // The predicate says when to stop: it turns true once the parameter has cleared mModalWanted.
    ui->runNested([this] { return !mProbe->mModalWanted.load(); });
    echo(Echo::ModalEnded, 0);
    mInModal = false;
  }

private:
  void echo(Echo kind, std::uint32_t payload) {
    // Dividing by 2^24 only shifts the exponent, so a payload of up to 24 bits reaches the host
    // exactly, and multiplying by kEchoScale gives it back.
    if (mProbe->threaded)
      mProbe->threaded->callHost(audioMasterAutomate, kEchoBase + static_cast<int>(kind), 0, nullptr,
                                 static_cast<float>(payload) / kEchoScale);
  }

  std::int64_t handle(Window& w, const Msg& m) {
    // Positions in the editor window's coordinates, whichever window took it.
    const std::uint32_t at = packPosition(lParamX(m.lParam) + w.rootX(), lParamY(m.lParam) + w.rootY());
    switch (m.id) {
    case msg::kLButtonDown:
      w.setCapture(); // a drag out of the window keeps reporting to us
      echo(Echo::LButtonDown, at);
      break;
    case msg::kLButtonUp:
      w.thread().tree().releaseCapture();
      echo(Echo::LButtonUp, at);
      break;
    case msg::kLButtonDblClk:
      echo(Echo::LButtonDblClk, at);
      break;
    case msg::kMButtonDown:
      echo(Echo::MButtonDown, at);
      break;
    case msg::kMButtonUp:
      echo(Echo::MButtonUp, at);
      break;
    case msg::kRButtonDown:
      echo(Echo::RButtonDown, at);
      break;
    case msg::kRButtonUp:
      echo(Echo::RButtonUp, at);
      break;
    case msg::kMouseWheel: {
      // Wheel positions come in screen terms, as on Windows: back to the window's.
      const Rect rb = w.root().bounds();
      echo(wheelDelta(m.wParam) > 0 ? Echo::WheelUp : Echo::WheelDown,
           packPosition(lParamX(m.lParam) - rb.left, lParamY(m.lParam) - rb.top));
      break;
    }
    case msg::kKeyDown:
    case msg::kKeyUp:
      echo(m.id == msg::kKeyDown ? Echo::KeyDown : Echo::KeyUp, static_cast<std::uint32_t>(m.wParam));
      // The range covers F1 to F24. Returning 0 for the other keys keeps them from defaultProc(),
      // so the host does not get them.
      if (m.wParam >= vk::kF1 && m.wParam < vk::kF1 + 24)
        break; // not ours: the default passes it on
      return 0;
    case msg::kChar:
      echo(Echo::Char, static_cast<std::uint32_t>(m.wParam));
      if (m.wParam == 3) // Ctrl+C
        copy(w);
      return 0;
    case msg::kMouseMove:
      // What a WM_SETCURSOR answer would choose for the window under the pointer.
      w.thread().backend().setRootCursor(w.root().handle(), int(&w == mScene.b ? CursorKind::Hand : CursorKind::Arrow));
      break;
    default:
      break;
    }
    return w.defaultProc(m);
  }

  void copy(Window& w) {
    Clipboard* clipboard = w.thread().backend().clipboard();
    const std::string text = kCopiedText;
    // A missing clipboard and a refused set() both end as payload 0, so the host hears of every
    // attempt.
    const bool done = clipboard && clipboard->set({{std::string(clipformat::kUtf8Text), {text.begin(), text.end()}}});
    echo(Echo::Copied, done ? 1 : 0);
  }

  // Child B's drops: files only, copied.
  class Drops final : public DropTarget {
  public:
    explicit Drops(ProbeEditor& editor) : mEditor(editor) {}
    std::uint32_t dragEnter(DragData& data, const DragState& state) override { return dragOver(data, state); }
    std::uint32_t dragOver(DragData& data, const DragState& state) override {
      // Needs both the dropped-files format and a source that allows copying; a drag that only
      // allows moving is refused.
      return data.has(dragformat::kDroppedFiles) && (state.allowed & dropop::kCopy) ? dropop::kCopy : dropop::kNone;
    }
    void dragLeave() override {}
    std::uint32_t drop(DragData& data, const DragState& state) override {
      const std::vector<std::uint8_t>* block = data.get(dragformat::kDroppedFiles);
      if (!block)
        return dropop::kNone;
      // The hash goes first and the position second, as two echoes, since one float cannot carry
      // both 24-bit payloads.
      mEditor.echo(Echo::Dropped, dropHash(block->data(), block->size()));
      mEditor.echo(Echo::DropAt, packPosition(state.x, state.y));
      return dropop::kCopy;
    }

  private:
    ProbeEditor& mEditor;
  };

  ProbeEffect* mProbe;
  Drops mDrops{*this};
  Scene mScene;
  int mFactor = 1;
  bool mInModal = false;
  ERect mRect{};
};

ProbeEffect::ProbeEffect(audioMasterCallback host) : AudioEffectX(host, 1, 2) {
  setUniqueID(0x4C475052); // 'LGPR'
  setNumInputs(2);
  setNumOutputs(2);
  moduleUi().retainInstance();
  auto own = std::make_unique<ProbeEditor>(this);
  // Taken before own is moved into the ThreadedEditor, which leaves own null.
  inner = own.get();
  auto* threadedEditor =
      new ThreadedEditor(this, moduleUi(), std::move(own),
                         [this](VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) -> VstIntPtr {
                           return audioMaster ? audioMaster(getAeffect(), opcode, index, value, ptr, opt) : 0;
                         });
  threaded = threadedEditor;
  setEditor(threadedEditor);
}

void ProbeEffect::setParameter(VstInt32 index, float value) {
  if (index < 0 || index >= 2)
    return;
  mParams[index].store(value);
  if (index != kParamModal)
    return;
  const bool want = value >= 0.5f;
  // exchange() returns the earlier state, so only the change from off to on starts a loop: setting
  // 0.7 and then 0.9 posts one runModal(), not two.
  const bool was = mModalWanted.exchange(want);
  // The modal loop runs on the UI thread: posted, never waited for here.
  UiThread* ui = moduleUi().existingThread();
  if (want && !was && ui) {
    ProbeEditor* e = inner;
    ui->post([e] { e->runModal(); });
  } else if (!want && ui) {
    ui->post([] {}); // wakes the nested loop to look again
  }
}

} // namespace
} // namespace platform::gui::probe

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  // Without a host callback there is nobody to echo to, so no effect is made.
  if (!host)
    return nullptr;
  auto* effect = new platform::gui::probe::ProbeEffect(host);
  return effect->getAeffect();
}
