#pragma once

#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/System/CQueueThreadInvoker.h"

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
/// FindOrCreate or CollectGone after its window went. At module unload
/// DetachAll lets go of every window, destroying none. The window's thread.
class CWidgetAdapter : public CWidgetBase, public IObjectAdapter {
public:
  /// Null for a null handle or a window that is gone; the bound widget when
  /// there is one; else a new adapter.
  static IWidget* FindOrCreate(HWND window);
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

private:
  explicit CWidgetAdapter(platform::gui::Window& window);
  ~CWidgetAdapter() override;

  System::CQueueThreadInvoker mOwnInvoker;
  bool mDestroyPending = false;
  int mDispatchDepth = 0;
};

} // namespace Wicker::GUI
