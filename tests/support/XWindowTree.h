#pragma once
// A second X client that reads the window tree as any outside tool would,
// for tests of our editors inside other programs' windows (Ardour's plug-in
// window, Audacity's effect dialog). Hosts make and destroy windows all the
// time they start, so a window listed by one request may be gone by the
// next: an X error on this connection only makes that request fail (Xlib's
// default handler would end the test program); errors of other connections
// go to the handler that was there before. One at a time, on the test's
// main thread. Include it last: Xlib's macros (None, Bool) would clash with
// names included after it.
#include <string>
#include <vector>

#include <X11/Xlib.h>

namespace lmx::test {

class XWindowTree {
public:
  /// Opens its connection on $DISPLAY; ok() says whether it did.
  XWindowTree();
  ~XWindowTree();
  XWindowTree(const XWindowTree&) = delete;
  XWindowTree& operator=(const XWindowTree&) = delete;
  bool ok() const { return mDisplay != nullptr; }

  /// w's children, bottom first; empty when w is gone.
  std::vector<Window> children(Window w) const;
  /// w's parent; 0 when w is gone.
  Window parent(Window w) const;
  /// w's title (WM_NAME); empty when it has none or is gone.
  std::string name(Window w) const;
  /// False when w is gone.
  bool attributes(Window w, XWindowAttributes& a) const;
  Window root() const { return DefaultRootWindow(mDisplay); }
  /// Where w's top left corner is on the screen; false when w is gone.
  bool position(Window w, int& x, int& y) const;
  /// Which client made a window (its resource base).
  unsigned long client(Window w) const;
  /// A viewable top-level whose title holds both parts; 0 when none.
  Window topLevel(const std::string& part, const std::string& other) const;
  /// The deepest window below top of the given size, depth first; 0 when none.
  Window deepestOfSize(Window top, int width, int height) const;

private:
  static int onError(Display* display, XErrorEvent* event);

  Display* mDisplay;
  static inline Display* sDisplay = nullptr;
  static inline XErrorHandler sPrevious = nullptr;
};

} // namespace lmx::test
