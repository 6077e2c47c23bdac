// The test module's editor view: a child of the host's X11 window whose
// background is the four bars of kBarColours; once attached it asks its
// frame for the grown size.
#pragma once

#include <string>

#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3View.h"

namespace lmx::vst3test {

using namespace platform::vst3;

class TestController;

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

  Ptr<FUnknown> mController;
  TestController* mOwner;
  IPlugFrame* mFrame = nullptr; // not counted: the frame owns the view
  ViewRect mRect;
  void* mDisplay = nullptr;
  unsigned long mWindow = 0;
};

} // namespace lmx::vst3test
