// The test module's editor view: a child of the host's X11 window whose
// background is the four bars of kBarColours; once attached it asks its
// frame for the grown size. When the frame answers the Linux run loop, the
// view registers a timer and a descriptor while attached, as real views
// do: the first tick makes the descriptor readable, its handler drains it;
// the first call of each is logged.
#pragma once

#include <string>

#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3View.h"

namespace lmx::vst3test {

using namespace platform::vst3;

class TestController;

class TestView;

/// The view's timer and descriptor callbacks (one object, two interfaces).
class TestViewLoopClient final : public Object<linux_ui::ITimerHandler, linux_ui::IEventHandler> {
public:
  TestViewLoopClient();
  void onTimer() override;
  void onFDIsSet(FileDescriptor fd) override;
  int fd() const { return mFd; }

private:
  ~TestViewLoopClient() override;
  int mFd = -1;
  int mTicks = 0;
  int mReads = 0;
};

class TestView final : public Object<IPlugView> {
public:
  /// Keeps a reference to its controller (which records the view's size).
  explicit TestView(TestController* controller);

  tresult isPlatformTypeSupported(FIDString type) override;
  tresult attached(void* parent, FIDString type) override;
  tresult removed() override;
  tresult onWheel(float distance) override;
  tresult onKeyDown(char16_t key, int16_t keyCode, int16_t modifiers) override;
  tresult onKeyUp(char16_t key, int16_t keyCode, int16_t modifiers) override;
  tresult getSize(ViewRect* size) override;
  tresult onSize(ViewRect* newSize) override;
  tresult onFocus(TBool state) override;
  tresult setFrame(IPlugFrame* frame) override;
  tresult canResize() override;
  tresult checkSizeConstraint(ViewRect* rect) override;

private:
  ~TestView() override;
  void paint();
  void closeWindow();
  void startLoop();
  void stopLoop();

  Ptr<FUnknown> mController;
  TestController* mOwner;
  IPlugFrame* mFrame = nullptr; // not counted: the frame owns the view
  ViewRect mRect;
  void* mDisplay = nullptr;
  unsigned long mWindow = 0;
  Ptr<linux_ui::IRunLoop> mLoop;
  Ptr<TestViewLoopClient> mLoopClient;
};

} // namespace lmx::vst3test
