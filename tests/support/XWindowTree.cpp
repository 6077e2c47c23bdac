/*
 * Asks the X server about windows over a connection of its own, and turns a request that fails
 * into an empty, zero or false result. The constructor opens the connection and puts in a
 * process-wide error handler that drops this connection's errors; the destructor takes both away
 * again. The two searches are built on the single-window requests, so a window that goes during a
 * search is just skipped.
 */
#include "XWindowTree.h"

#include <functional>

#include <X11/Xlibint.h> // the connection's resource mask tells clients' windows apart

namespace lmx::test {

XWindowTree::XWindowTree() : mDisplay(XOpenDisplay(nullptr)) {
  // The handler is a plain function without an object, so it knows this connection only by the
  // static pointer, which is set before the handler goes in.
  sDisplay = mDisplay;
  sPrevious = XSetErrorHandler(&onError);
}

XWindowTree::~XWindowTree() {
  if (mDisplay) {
    // Waits for the errors of the last requests while onError is still in place to drop them.
    XSync(mDisplay, False);
    XCloseDisplay(mDisplay);
  }
  XSetErrorHandler(sPrevious);
  sDisplay = nullptr;
}

std::vector<Window> XWindowTree::children(Window w) const {
  Window root = 0, parent = 0, *list = nullptr;
  unsigned n = 0;
  std::vector<Window> out;
  if (XQueryTree(mDisplay, w, &root, &parent, &list, &n)) {
    out.assign(list, list + n);
    if (list)
      XFree(list);
  }
  return out;
}

Window XWindowTree::parent(Window w) const {
  Window root = 0, parent = 0, *list = nullptr;
  unsigned n = 0;
  if (!XQueryTree(mDisplay, w, &root, &parent, &list, &n))
    return 0;
  if (list)
    XFree(list);
  return parent;
}

std::string XWindowTree::name(Window w) const {
  char* n = nullptr;
  std::string out;
  if (XFetchName(mDisplay, w, &n) && n) {
    out = n;
    XFree(n);
  }
  return out;
}

bool XWindowTree::attributes(Window w, XWindowAttributes& a) const {
  return XGetWindowAttributes(mDisplay, w, &a) != 0;
}

bool XWindowTree::position(Window w, int& x, int& y) const {
  Window child = 0;
  return XTranslateCoordinates(mDisplay, w, root(), 0, 0, &x, &y, &child) != 0;
}

unsigned long XWindowTree::client(Window w) const {
  // Clears the bits a client numbers its own resources with: with a mask of 0x1fffff, window
  // 0x3a00007 gives 0x3a00000.
  return w & ~mDisplay->resource_mask;
}

Window XWindowTree::topLevel(const std::string& part, const std::string& other) const {
  XSync(mDisplay, False);
  for (Window w : children(root())) {
    XWindowAttributes a{};
    const std::string n = name(w);
    if (n.find(part) != std::string::npos && n.find(other) != std::string::npos && attributes(w, a) &&
        a.map_state == IsViewable)
      return w;
  }
  return 0;
}

Window XWindowTree::deepestOfSize(Window top, int width, int height) const {
  Window found = 0;
  std::function<void(Window)> walk = [&](Window w) {
    for (Window c : children(w)) {
      XWindowAttributes a{};
      // A later match replaces the earlier one, so a matching child wins over its matching parent.
      if (attributes(c, a) && a.width == width && a.height == height)
        found = c;
      walk(c);
    }
  };
  walk(top);
  return found;
}

int XWindowTree::onError(Display* display, XErrorEvent* event) {
  if (display == sDisplay)
    return 0; // the request reports its failure itself
  return sPrevious ? sPrevious(display, event) : 0;
}

} // namespace lmx::test
