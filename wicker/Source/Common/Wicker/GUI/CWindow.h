#pragma once
// The top-level window the rest of the system makes: creation in one of the
// toolkit's window classes (owned tool windows of the tree, popup roots for
// popup styles), events and keyboard targets, Tab focus cycling and keys
// nobody in the window wants passed on to the owner window.
#include "Wicker/GUI/CNativeInputTargets.h"
#include "Wicker/GUI/CWindowBase.h"
#include "Wicker/GUI/IWidgetEventsTarget.h"

#include <cstdint>
#include <string>

namespace Wicker::GUI {

class ILightWidget;

/// Window styles of top-level windows (WS_, WS_EX_).
namespace wstyle {
inline constexpr std::uint32_t kPopup = 0x80000000u;
inline constexpr std::uint32_t kClipChildren = 0x02000000u;
inline constexpr std::uint32_t kCaption = 0x00C00000u;
inline constexpr std::uint32_t kBorder = 0x00800000u;
inline constexpr std::uint32_t kSysMenu = 0x00080000u;
inline constexpr std::uint32_t kThickFrame = 0x00040000u;
inline constexpr std::uint32_t kMinimizeBox = 0x00020000u;
inline constexpr std::uint32_t kMaximizeBox = 0x00010000u;
inline constexpr std::uint32_t kOverlappedWindow = 0x00CF0000u;
inline constexpr std::uint32_t kExToolWindow = 0x00000080u;
/// CS_NOCLOSE.
inline constexpr std::uint32_t kClassNoClose = 0x0200u;
} // namespace wstyle

class CWindow : public CWindowBase, public virtual ICreatableWindow {
public:
  CWindow();
  ~CWindow() override;

  /// The module-unique class name made of a suffix.
  static std::string ClassName(const char* suffix);
  /// What a window manager draws for a window of these window and class
  /// styles, as the system would: a title bar with the caption, a frame with
  /// a border or a thick frame (which also resizes), the boxes only with the
  /// system menu, and the close box unless the class has CS_NOCLOSE.
  static platform::gui::RootFrame FrameOfStyles(std::uint32_t style, std::uint32_t classStyle);

  bool Create(HWND parent) override { return CreateSystemWindow(parent); }
  virtual bool CreateInParentObject(ILightWidget* parent);
  virtual bool CreateInNativeParent(IWindow* parent);
  /// Owned by the top-level window that holds the widget.
  virtual bool CreateNativeWindow(IWidget* parent);
  virtual bool CreateSystemWindow(HWND parent) = 0;
  virtual IWidgetEventsTarget* GetEventsTarget() { return &mEventsHandler; }
  virtual IKeyboardTarget* GetKeyboardTarget() { return &mKeyboardTarget; }
  void HandleNativeMessage(INativeEvent& event) override;

  /// Moves the focus to the enabled tab stop above the focused window (below
  /// with Shift), wrapping; with none that qualifies the focus stays.
  void CycleFocus();

protected:
  bool CreateDialogClassWindow(HWND parent, std::uint32_t extraStyle);
  bool CreateFrameClassWindow(HWND parent, std::uint32_t extraStyle, std::uint32_t exStyle);
  bool CreateToolFrameWindow(HWND parent);
  bool CreateGenericClassWindow(HWND parent, std::uint32_t flags);
  /// The steps the creation routines share.
  bool CreateInClass(HWND parent, const std::string& className, std::uint32_t classStyle, std::uint32_t background,
                     std::uint32_t style, std::uint32_t exStyle);

private:
  void OnKey(INativeEvent& event);

  CNativeWidgetEventsHandler mEventsHandler;
  CNativeKeyboardTarget mKeyboardTarget;
};

/// The plain framed window.
class CFrameWindow : public CWindow {
public:
  bool CreateSystemWindow(HWND parent) override { return CreateFrameClassWindow(parent, 0, 0); }
};

/// A window whose frame its flags choose (every window declared in a skin).
class CGenericWindow : public CWindow {
public:
  enum : std::uint32_t {
    kFlagClose = 0x01,
    kFlagMinimize = 0x02,
    kFlagMaximize = 0x04,
    kFlagBorderless = 0x08,
    kFlagSystemMenu = 0x10,
    kFlagTitleBar = 0x20,
    kFlagFloating = 0x40,
    kFlagResizable = 0x80,
  };
  /// The window style the flags give (before visibility and enabling).
  static std::uint32_t StyleOfFlags(std::uint32_t flags);
  static std::string ClassNameOfFlags(std::uint32_t flags);

  void SetFlags(std::uint32_t flags) { mFlags = flags; }
  std::uint32_t GetFlags() const { return mFlags; }
  bool CreateSystemWindow(HWND parent) override { return CreateGenericClassWindow(parent, mFlags); }

private:
  std::uint32_t mFlags = 0;
};

} // namespace Wicker::GUI
