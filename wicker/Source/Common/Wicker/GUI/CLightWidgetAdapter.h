#pragma once
// The native child widget that hosts one tree of light widgets.
#include "Wicker/GUI/CLightTreeGraphics.h"
#include "Wicker/GUI/CLightWidgetInputManager.h"
#include "Wicker/GUI/CPaintPacer.h"
#include "Wicker/GUI/CWidget.h"

namespace Wicker::GUI {

/// Hosts a light-widget tree in one child window: paints the root's recursive
/// graphics through a 24-bit buffer kept between paints, routes the window's
/// mouse and keys through its input manager (focus, capture, the widget
/// under the pointer), answers the system's hit test as transparent where
/// no sensitive light widget lies, and stands in toward the system's drag
/// and drop for every drag source and drop target of the tree. Its size and
/// enabled state follow the root's and the root's follow its own. With a
/// refresh time, the tree's invalidations reach the paint pass at most once
/// per that time (the last change always painted); while a light widget
/// holds the pointer, at the display's pace (CPaintPacer::kGestureMs).
/// When its window goes, every input control of the tree that holds a mode
/// (ICancelModeTarget) is told it is over.
/// Window's thread only.
class CLightWidgetAdapter : public CWidget {
public:
  /// The root is attached at once; owned: destroyed with the adapter.
  CLightWidgetAdapter(CLightWidget* root, bool owned);
  ~CLightWidgetAdapter() override;
  CLightWidgetAdapter(const CLightWidgetAdapter&) = delete;
  CLightWidgetAdapter& operator=(const CLightWidgetAdapter&) = delete;

  CLightWidget* GetRootWidget() const { return mRoot; }
  CLightWidgetInputManager& GetInputManager() { return mInput; }
  /// No focus, nothing under the pointer, and the root's children removed
  /// (owned ones destroyed): for content that is rebuilt.
  void Clear();

  /// Milliseconds between two paints of the tree's changes; 0 (the start)
  /// paints every change at the loop's next pass. Values changing faster
  /// than this are painted at this rate: the first change after a quiet
  /// interval at once, later ones merged into one paint at the interval's end.
  void SetRefreshTime(int milliseconds) { mPacer.SetRefreshTime(milliseconds); }
  int GetRefreshTime() const { return mPacer.GetRefreshTime(); }
  /// The tree's invalidations, through the refresh time's pacing.
  void InvalidateRect(Core::C2DRectangle rect) override { mPacer.Invalidate(rect); }
  using CWidget::InvalidateRect;

  /// A child window of the toolkit's class under the parent widget's
  /// window, clipping its children and receiving double clicks.
  bool CreateNativeWindow(IWidget* parent) override;
  Graphics::I2DGraphics* GetGraphics() override { return &mGraphics; }
  IMouseTarget* GetMouseTarget() override { return &mInput; }
  IKeyboardTarget* GetKeyboardTarget() override { return &mInput; }
  IWidgetEventsTarget* GetEventsTarget() override { return &mEvents; }
  void OnCaptureLost() override { mInput.SetCapturedWidget(nullptr); }
  /// The cursor of the light widget under the pointer; null where none is
  /// (the window's default handling decides). Setting it sets the root's.
  const ICursor* GetCursor() const override;
  void SetCursor(const ICursor* cursor) override;
  /// Sets the root's flag, then the window's.
  void SetMouseSensitive(bool sensitive) override;
  /// The window's flag, or else whether any shown light widget of the tree
  /// is enabled and mouse-sensitive.
  bool IsMouseSensitive() const override;
  /// Mouse-sensitive and a sensitive light widget at the point.
  bool HitTest(Core::C2DPoint point) override;

private:
  /// Keeps the root in step with the window, then hands each event on.
  class CEventsTarget : public IWidgetEventsTarget {
  public:
    explicit CEventsTarget(CLightWidgetAdapter* owner) : mOwner(owner) {}
    bool OnCreate(IWindowCreateEvent& event) override { return Next().OnCreate(event); }
    void OnDestroy(IEvent& event) override;
    void OnSize(ISizeEvent& event) override;
    void OnMove(IPositionEvent& event) override { Next().OnMove(event); }
    void OnEnable(IEnableEvent& event) override;

  private:
    IWidgetEventsTarget& Next() { return *mOwner->CWidget::GetEventsTarget(); }
    CLightWidgetAdapter* mOwner;
  };

  void OnRootSizeChanged();
  void OnRootEnableChanged();

  CLightWidget* mRoot;
  bool mOwned;
  CLightTreeGraphics mGraphics;
  // The window's own timers: a merged paint ticks on the window's thread.
  CPaintPacer mPacer{CWidgetBase::GetTimerProvider(),
                     [this](const Core::C2DRectangle& rect) { CWidget::InvalidateRect(rect); }};
  CLightWidgetInputManager mInput;
  CEventsTarget mEvents{this};
  Core::TCommand<CLightWidgetAdapter> mRootSizeCommand;
  Core::TCommand<CLightWidgetAdapter> mRootEnableCommand;
};

} // namespace Wicker::GUI
