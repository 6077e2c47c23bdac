// Present through the X11 back end under a private Xvfb, an 800x600 root:
// the whole frame and 10 % damage on the MIT-SHM path and the plain path,
// each call followed by XSync (the server has the pixels), beside a bare
// XShmPutImage + XSync of the same image on a connection of its own.
#include <XvfbFixture.h>
#include <platform/gui/x11/X11Backend.h>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace {

using namespace platform::gui;

constexpr int kWidth = 800, kHeight = 600;
const Rect kShapes[] = {
    Rect::ofSize(0, 0, kWidth, kHeight), // all
    Rect::ofSize(273, 205, 253, 190),    // 10 %, a rectangle in the middle
};

lmx::peers::XvfbFixture& server() {
  static lmx::peers::XvfbFixture xvfb;
  if (!xvfb.running()) {
    std::string error;
    xvfb.start(error);
  }
  return xvfb;
}

// range(0): shape; range(1): 1 forces the plain XPutImage path.
void BM_BackendPresent(benchmark::State& state) {
  if (!server().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  X11Options options;
  options.forcePlainPut = state.range(1) == 1;
  std::string error;
  auto backend = X11Backend::open(options, error);
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  const WindowHandle root = 1;
  backend->createRoot(root, RootSpec{RootKind::HiddenTopLevel, 0, Rect::ofSize(0, 0, kWidth, kHeight)});
  backend->showRoot(root, true);
  SharedImage back = backend->makeBackBuffer(root, kWidth, kHeight);
  std::memset(back.data(), 0x5A, back.byteSize());
  const Rect shape = kShapes[state.range(0)];
  const platform::gui::Region damage(shape);
  backend->sync();
  for (auto _ : state) {
    backend->present(root, back, damage);
    backend->sync();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(shape.width()) * shape.height() * 4);
  backend->destroyRoot(root);
  back = {};
  backend->close();
}
BENCHMARK(BM_BackendPresent)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->UseRealTime();

void BM_BareShmPut(benchmark::State& state) {
  if (!server().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    state.SkipWithError("no display");
    return;
  }
  const int s = DefaultScreen(d);
  ::Window w = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, kWidth, kHeight, 0, 0, 0);
  XMapWindow(d, w);
  GC gc = XCreateGC(d, w, 0, nullptr);
  XShmSegmentInfo info{};
  XImage* img =
      XShmCreateImage(d, DefaultVisual(d, s), unsigned(DefaultDepth(d, s)), ZPixmap, nullptr, &info, kWidth, kHeight);
  info.shmid = shmget(IPC_PRIVATE, std::size_t(img->bytes_per_line) * kHeight, IPC_CREAT | 0600);
  info.shmaddr = img->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
  shmctl(info.shmid, IPC_RMID, nullptr);
  info.readOnly = True;
  XShmAttach(d, &info);
  std::memset(info.shmaddr, 0x5A, std::size_t(img->bytes_per_line) * kHeight);
  XSync(d, False);
  const Rect shape = kShapes[state.range(0)];
  for (auto _ : state) {
    XShmPutImage(d, w, gc, img, shape.left, shape.top, shape.left, shape.top, unsigned(shape.width()),
                 unsigned(shape.height()), False);
    XSync(d, False);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(shape.width()) * shape.height() * 4);
  XShmDetach(d, &info);
  img->data = nullptr;
  XDestroyImage(img);
  shmdt(info.shmaddr);
  XFreeGC(d, gc);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
}
BENCHMARK(BM_BareShmPut)->Arg(0)->Arg(1)->UseRealTime();

} // namespace
