#pragma once
// The VST2 editor of a Wicker plug-in: hands the host's editor calls to the
// plug-in's skin GUI, keeps a hidden window of its own so that the skin can
// be loaded and measured before the host opens the editor, turns the
// skin's size changes into the host's window resizing and gives the GUI
// one after-open notice on the fourth idle call. The host's window around
// the open editor takes the colour of the editor's bottom edge, so room a
// host gives beyond the rectangle continues the editor.
//
// It runs on the module's UI thread inside platform::vst2::ThreadedEditor
// (CreateThreadedEditor): every call below, its construction excepted, and
// its destruction happen there.
//
// | call | answer |
// |---|---|
// | getRect closed | the GUI opened into the hidden window first, so the rectangle is the skin's size |
// | getRect | 0, 0, height, width of the skin (each cut to 16 bits); true |
// | open(X window) | an embedded root in the host's window at the skin's size, the GUI moved or loaded into it; true |
// | open while open | false, nothing changes |
// | close | the GUI closed, the embedded root destroyed (none of it runs after); the skin stays loaded |
// | close while closed | nothing |
// | size change while open | the root resized, sizeWindow(width, height) asked of the host |
#include <platform/vst2/AEffEditor.h>

#include "Wicker/Core/TCommand.h"

#include <cstdint>
#include <functional>

namespace platform::gui {
class Window;
}

namespace Wicker::Audio::Plugin {
class CAudioPluginSkinGUI;
}

namespace Wicker::Audio::Plugin::VST2 {

class VSTPlugEditor : public AEffEditor {
public:
  /// Asks the host to resize its window (audioMasterSizeWindow).
  using SizeWindow = std::function<void(int width, int height)>;
  /// The display's scale for the GUI; 0 or
  /// less leaves the GUI's scale as it is.
  using ScaleSource = std::function<double()>;

  /// gui: owned by the plug-in core, outlives the editor; may be null (an
  /// empty rectangle, nothing opens).
  /// scale: asked before each load of the GUI (getRect and open while
  /// closed); none keeps the GUI's own scale.
  VSTPlugEditor(AudioEffect* effect, CAudioPluginSkinGUI* gui, SizeWindow sizeWindow, ScaleSource scale = {});
  /// Closes, then the GUI's window side is released (the GUI itself is
  /// freed later by the plug-in core), then the hidden window goes.
  ~VSTPlugEditor() override;

  bool getRect(ERect** rect) override;
  bool open(void* ptr) override;
  void close() override;
  bool isOpen() override { return mOpenInHost; }
  void idle() override;
  /// Only until the GUI's OnOpened has gone out (the fourth idle after an
  /// open or a new size; the size goes to the host, which asks again).
  bool wantsIdle() override { return mOpenInHost && !mAfterOpenSent; }

  /// The GUI's size, (0, 0) without a GUI.
  void GetSize(int& width, int& height);
  /// The embedded root in the host's window while open (and alive).
  platform::gui::Window* GetHostRoot() const;
  bool IsAfterOpenSent() const { return mAfterOpenSent; }
  /// The host's display scale (above 0): it replaces the scale source from
  /// now on and goes to the GUI at once, which reloads an open skin when it
  /// differs (the host's window then follows the new size).
  void SetHostScale(double scale);
  double GetHostScale() const { return mHostScale; }
  int GetIdleCount() const { return mIdleCount; }

private:
  void OnSizeChanged();
  void EnsureDummyWindow();
  void ApplyScale();

  CAudioPluginSkinGUI* mGui;
  SizeWindow mSizeWindow;
  ScaleSource mScale;
  /// 0 until the host reports one.
  double mHostScale = 0.0;
  bool mOpenInHost = false;
  ERect mRect{};
  Core::TCommand<VSTPlugEditor> mSizeListener{this, &VSTPlugEditor::OnSizeChanged};
  int mIdleCount = 0;
  bool mAfterOpenSent = false;
  // Handles, not pointers: the host may destroy its window (and so our
  // root in it) before it closes the editor.
  std::uint32_t mDummy = 0;
  std::uint32_t mHostRoot = 0;
};

} // namespace Wicker::Audio::Plugin::VST2
