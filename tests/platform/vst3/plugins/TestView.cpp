/*
 * Draws a fixed pattern in a child of the host's window and records the host's calls in the log.
 * The host sets the frame before attaching, since attached uses it both to find the run loop and
 * to ask for more room. attached opens a display connection of its own, creates and paints the
 * window, then starts the loop; removed undoes this in reverse. mRect carries the size between
 * calls: onSize changes it, and paint and the next attached read it.
 */
#include "TestView.h"

#include <X11/Xlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "CallLog.h"
#include "TestController.h"
#include "TestIds.h"

namespace lmx::vst3test {

// Non-blocking, so a read with nothing pending returns at once instead of stalling the host's
// loop.
TestViewLoopClient::TestViewLoopClient() : mFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

TestViewLoopClient::~TestViewLoopClient() {
  if (mFd >= 0) {
    close(mFd);
  }
}

void TestViewLoopClient::onTimer() {
  // Ticks come every 10 ms, so only the first is logged; the write below happens on each.
  if (mTicks++ == 0) {
    logCall("view.onTimer");
  }
  const uint64_t one = 1;
  (void)!write(mFd, &one, sizeof one);
}

// One read returns the counter's sum and sets it to zero, so three ticks before a read are drained
// together.
void TestViewLoopClient::onFDIsSet(FileDescriptor fd) {
  uint64_t count = 0;
  (void)!read(fd, &count, sizeof count);
  if (mReads++ == 0) {
    logCall(std::string("view.onFDIsSet ") + (fd == mFd ? "own" : "other"));
  }
}

// mController and mOwner are the same object: the first holds the reference that keeps the second,
// a plain typed pointer, valid.
TestView::TestView(TestController* controller)
    : mController(Ptr<FUnknown>::share(static_cast<IEditController*>(controller))),
      mOwner(controller), mRect{0, 0, kViewWidth, kViewHeight} {
  logCall("view.create");
}

TestView::~TestView() {
  closeWindow();
  logCall("view.destroy");
}

tresult TestView::isPlatformTypeSupported(FIDString type) {
  logCall(std::string("view.isPlatformTypeSupported ") + (type ? type : "(null)"));
  if (faultOn(kFaultViewPlatform)) {
    return kResultFalse;
  }
  return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult TestView::attached(void* parent, FIDString type) {
  logCall(std::string("view.attached ") + (type ? type : "(null)"));
  // A window that is still open also refuses the call, so a second attached needs removed first.
  if (!parent || !type || std::strcmp(type, kPlatformTypeX11EmbedWindowID) != 0 || mWindow) {
    return kInvalidArgument;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    return kResultFalse;
  }
  mDisplay = display;
  // The parent is an X11 window id carried in a pointer's bits, never an address to follow.
  const auto parentWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
  mWindow = XCreateSimpleWindow(display, parentWindow, 0, 0, static_cast<unsigned>(mRect.width()),
                                static_cast<unsigned>(mRect.height()), 0, 0, 0);
  // Painted before mapping, so the bars are there at the first exposure.
  paint();
  XMapWindow(display, mWindow);
  XSync(display, False);
  startLoop();
  // Asks for more room once shown; the frame answers with onSize.
  if (mFrame) {
    ViewRect grown{0, 0, kGrownWidth, kGrownHeight};
    // The frame may call onSize from inside this call, so the window must already exist.
    const tresult r = mFrame->resizeView(this, &grown);
    logCall("view.resizeView " + std::to_string(r));
  }
  return kResultOk;
}

void TestView::paint() {
  auto* display = static_cast<Display*>(mDisplay);
  if (!display || !mWindow) {
    return;
  }
  // The pattern is the window's background pixmap, so the server repaints
  // it on every exposure and the view needs no event loop.
  const int screen = DefaultScreen(display);
  // X refuses a pixmap with a zero side, hence at least 1.
  const unsigned width = static_cast<unsigned>(std::max(1, mRect.width()));
  const unsigned height = static_cast<unsigned>(std::max(1, mRect.height()));
  Pixmap pixmap = XCreatePixmap(display, mWindow, width, height, static_cast<unsigned>(DefaultDepth(display, screen)));
  GC gc = XCreateGC(display, pixmap, 0, nullptr);
  Colormap colormap = DefaultColormap(display, screen);
  for (int bar = 0; bar < 4; ++bar) {
    XColor colour{};
    // Times 257 spreads 8 bits over 16: 0xFF becomes 0xFFFF and 0 stays 0.
    colour.red = static_cast<unsigned short>(((kBarColours[bar] >> 16) & 0xFF) * 257);
    colour.green = static_cast<unsigned short>(((kBarColours[bar] >> 8) & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((kBarColours[bar] & 0xFF) * 257);
    XAllocColor(display, colormap, &colour);
    XSetForeground(display, gc, colour.pixel);
    // Both edges are computed from the full width, so rounding leaves no gap: a width of 401 gives
    // edges 0, 100, 200, 300 and 401.
    const int x0 = static_cast<int>(width) * bar / 4;
    const int x1 = static_cast<int>(width) * (bar + 1) / 4;
    XFillRectangle(display, pixmap, gc, x0, 0, static_cast<unsigned>(x1 - x0), height);
  }
  XFreeGC(display, gc);
  XSetWindowBackgroundPixmap(display, mWindow, pixmap);
  // The server keeps the background's contents, so our handle can go now.
  XFreePixmap(display, pixmap);
  // Setting a background doesn't redraw what is already shown; clearing the window does.
  XClearWindow(display, mWindow);
  XSync(display, False);
}

// May be called twice, as by removed and then the destructor: the cleared fields make the second
// call do nothing.
void TestView::closeWindow() {
  if (auto* display = static_cast<Display*>(mDisplay)) {
    if (mWindow) {
      XDestroyWindow(display, mWindow);
    }
    XCloseDisplay(display);
  }
  mDisplay = nullptr;
  mWindow = 0;
}

// Without a frame or a run loop the view still attaches, just without timer and descriptor.
void TestView::startLoop() {
  if (!mFrame) {
    return;
  }
  mLoop = queryInterfaceOf<linux_ui::IRunLoop>(mFrame);
  if (!mLoop) {
    return;
  }
  mLoopClient = Ptr<TestViewLoopClient>::adopt(new TestViewLoopClient());
  const tresult timer = mLoop->registerTimer(mLoopClient.get(), 10);
  const tresult fd = mLoop->registerEventHandler(mLoopClient.get(), mLoopClient->fd());
  logCall("view.runLoop timer=" + std::to_string(timer) + " fd=" + std::to_string(fd));
}

void TestView::stopLoop() {
  if (mLoop && mLoopClient) {
    // The loop is given the same client object that was registered, so both calls come before the
    // references are dropped.
    const tresult timer = mLoop->unregisterTimer(mLoopClient.get());
    const tresult fd = mLoop->unregisterEventHandler(mLoopClient.get());
    logCall("view.runLoop ended timer=" + std::to_string(timer) + " fd=" + std::to_string(fd));
  }
  mLoop.reset();
  mLoopClient.reset();
}

tresult TestView::removed() {
  logCall("view.removed");
  stopLoop();
  closeWindow();
  return kResultOk;
}

tresult TestView::onWheel(float) {
  logCall("view.onWheel");
  return kResultFalse;
}
tresult TestView::onKeyDown(char16_t, int16_t, int16_t) {
  logCall("view.onKeyDown");
  return kResultFalse;
}
tresult TestView::onKeyUp(char16_t, int16_t, int16_t) {
  logCall("view.onKeyUp");
  return kResultFalse;
}
tresult TestView::onFocus(TBool) {
  logCall("view.onFocus");
  return kResultFalse;
}

tresult TestView::getSize(ViewRect* size) {
  logCall("view.getSize");
  if (!size) {
    return kInvalidArgument;
  }
  *size = mRect;
  return kResultOk;
}

tresult TestView::onSize(ViewRect* newSize) {
  if (!newSize) {
    return kInvalidArgument;
  }
  logCall("view.onSize " + std::to_string(newSize->width()) + "x" + std::to_string(newSize->height()));
  mRect = *newSize;
  // Recorded even with no window open; the next attached then uses this size.
  mOwner->rememberViewSize(mRect.width(), mRect.height());
  if (auto* display = static_cast<Display*>(mDisplay)) {
    XResizeWindow(display, mWindow, static_cast<unsigned>(std::max(1, mRect.width())),
                  static_cast<unsigned>(std::max(1, mRect.height())));
    paint();
  }
  return kResultOk;
}

tresult TestView::setFrame(IPlugFrame* frame) {
  logCall(std::string("view.setFrame ") + (frame ? "set" : "none"));
  mFrame = frame;
  return kResultOk;
}

tresult TestView::canResize() {
  logCall("view.canResize");
  return kResultTrue;
}

tresult TestView::checkSizeConstraint(ViewRect* rect) {
  logCall("view.checkSizeConstraint");
  if (!rect) {
    return kInvalidArgument;
  }
  // Keeps the left and top edges and raises each side to at least 100: a rect from 10 to 50 across
  // ends at 110.
  rect->right = rect->left + std::max(100, rect->width());
  rect->bottom = rect->top + std::max(100, rect->height());
  return kResultOk;
}

} // namespace lmx::vst3test
