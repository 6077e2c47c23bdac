#pragma once

#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/System/CQueueThreadInvoker.h"

#include <platform/gui/Backend.h>

#include <cstddef>

namespace Wicker::GUI {

/// An object that wraps a window it does not own.
class IObjectAdapter {
public:
  /// Lets go of the window without destroying it.
  virtual void Detach() = 0;
  virtual ~IObjectAdapter() = default;
};

/// The widget of a window the toolkit did not bind: the host's window, a
/// parent met while walking the tree, a window still without content.
/// Nobody owns an adapter: callers keep a borrowed pointer and ask
/// FindOrCreate again.
///
/// A window made with the widget procedure passes its messages to the
/// adapter, which deletes itself once the outermost handler of the window's
/// NcDestroy has returned. Any other window keeps its own procedure (a
/// foreign procedure cannot be chained to here): the adapter is passive,
/// answers from the window's geometry and is deleted by the next
/// FindOrCreate or CollectGone after its window went.
///
/// A window of another client outside the tree (the host's window, or one
/// the host gives) gets a passive adapter through FindOrCreateForeign: it
/// reads the window's geometry from the system and hears of its
/// destruction, raising its destroyed event and then deleting itself; it
/// never destroys, subclasses, draws on or takes input from that window.
/// When its UI thread's back end closes first, it lets go and is deleted.
///
/// At module unload DetachAll lets go of every window, destroying none. The
/// window's thread.
class CWidgetAdapter : public CWidgetBase, public IObjectAdapter, private platform::gui::ForeignWindowWatcher {
public:
  /// Null for a null handle or a window that is gone; the bound widget when
  /// there is one; else a new adapter.
  static IWidget* FindOrCreate(HWND window);
  /// The adapter of a native window of another client: null for 0, off a UI
  /// thread, or for a window the back end cannot watch (gone, one of our
  /// roots); the same adapter while the window lives.
  static IWidget* FindOrCreateForeign(std::uint64_t nativeWindow);
  /// Deletes the passive adapters whose windows are gone.
  static void CollectGone();
  /// Module unload: every adapter detaches and is deleted.
  static void DetachAll();
  static std::size_t GetAdapterCount();

  void Detach() override;
  void DispatchNativeMessage(INativeEvent& event) override;
  /// Work for an adapted window runs through the thread's queue, not through
  /// messages to the foreign window.
  System::IThreadInvoker* GetThreadInvoker() override { return &mOwnInvoker; }
  void SetBoolOption(bool option) override { (void)option; }
  void SetDoubleBuffered(EDoubleBuffer mode) override { (void)mode; }

  /// A foreign adapter's window (0 for one over a window of the tree, or
  /// once it let go).
  std::uint64_t GetNativeWindow() const { return mNative; }
  /// Geometry: a foreign window's as the system has it now (its bounds in
  /// its parent; the screen place of its client origin); zero once gone.
  Core::C2DSize GetSize() override;
  Core::C2DSize GetClientSize() override;
  Core::C2DPoint GetPosition() override;
  Core::C2DPoint GetScreenPosition() override;

private:
  explicit CWidgetAdapter(platform::gui::Window& window);
  CWidgetAdapter(platform::gui::Backend& backend, std::uint64_t nativeWindow);
  ~CWidgetAdapter() override;
  void foreignWindowDestroyed(std::uint64_t nativeWindow) override;
  void foreignWatchEnded(std::uint64_t nativeWindow) override;
  bool ForeignGeometry(platform::gui::ForeignGeometry& geometry) const;

  platform::gui::Backend* mBackend = nullptr; // a foreign adapter's
  std::uint64_t mNative = 0;

  System::CQueueThreadInvoker mOwnInvoker;
  bool mDestroyPending = false;
  int mDispatchDepth = 0;
};

} // namespace Wicker::GUI
