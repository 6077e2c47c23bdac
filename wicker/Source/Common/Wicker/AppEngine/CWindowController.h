#pragma once
// A skin window's visibility, modality and first centring. The window
// appears only once the open list around it has run the controller's open
// step; from then on showing it opens what it holds (its own open list),
// centres it the first time along the axes the skin gave no position for,
// and, when it is modal, disables its owner while it shows.

#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"

namespace Wicker::GUI {
class IWindow;
}
namespace Wicker::Layout {
class ILayoutCell;
}

namespace Wicker::AppEngine {

/// Centres a window over its owner (or the screen) along the axes flagged.
class CenterWindowCommand : public Core::TIReturnCommand<bool> {
public:
  explicit CenterWindowCommand(GUI::IWindow* window) : mWindow(window) {}
  void SetFlags(bool horizontally, bool vertically) { mHorizontally = horizontally, mVertically = vertically; }
  bool CentersHorizontally() const { return mHorizontally; }
  bool CentersVertically() const { return mVertically; }
  /// The window centred over (null: the screen); windows do not report
  /// their owners, so the skin tells.
  void SetOwner(GUI::IWindow* owner) { mOwner = owner; }
  void ForgetWindow() { mWindow = nullptr, mOwner = nullptr; }
  bool Execute() override;

private:
  GUI::IWindow* mWindow;
  GUI::IWindow* mOwner = nullptr;
  bool mHorizontally = false;
  bool mVertically = false;
};

/// Owned by the skin model, which disconnects it before the window goes.
class CWindowController : public Core::IDisconnect {
public:
  /// content: the cell of the window's content (may be null), whose size
  /// the window takes when it opens.
  CWindowController(GUI::IWindow* window, Layout::ILayoutCell* content);
  /// The largest window side a skin gets, in pixels.
  static constexpr int kMaxWindowExtent = 32767;
  /// Each side held to 0..kMaxWindowExtent.
  static Core::C2DSize ClampWindowSize(Core::C2DSize size);
  /// The pixels a cell covers: its size (in its own units) times its
  /// effective scaling (the zoom of the skin is a top-level cell's scaling),
  /// rounded and clamped as above; 0 x 0 without a cell.
  static Core::C2DSize CellPixelSize(Layout::ILayoutCell* cell);
  ~CWindowController() override;
  CWindowController(const CWindowController&) = delete;
  CWindowController& operator=(const CWindowController&) = delete;

  void SetVisible(bool visible);
  void SetModal(bool modal);
  /// The window's own visibility (before the open step, what it records).
  bool GetVisible() const;
  bool GetModal() const { return mModal; }
  bool IsOpened() const { return mOpened; }
  bool IsCenterPending() const { return mCenterPending; }
  /// The open step, run from the enclosing open list: the window shows as
  /// its own visibility says; true once it has a native window.
  bool Open();
  /// The window went away: what it opened is closed and waits for the next
  /// opening.
  void Close();
  void Disconnect() override;

  GUI::IWindow* GetWindow() const { return mWindow; }
  CWidgetOpenList& GetOpenList() { return mOpenList; }
  CenterWindowCommand& GetCenterCommand() { return mCenter; }

private:
  void UpdateOwner(bool visible);

  GUI::IWindow* mWindow;
  Layout::ILayoutCell* mContent;
  CWidgetOpenList mOpenList;
  CenterWindowCommand mCenter;
  bool mModal = false;
  bool mOpened = false;
  bool mCenterPending = true;
  Core::TCommand<CWindowController> mCloseCommand;
};

} // namespace Wicker::AppEngine
