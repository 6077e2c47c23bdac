// Monitors and display scale as the server describes them.
#include "platform/gui/Monitors.h"
#include "platform/gui/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::gui {
namespace {

// Owns a short-lived connection of its own, so each early return in the functions below closes it.
// An empty name becomes null, which makes Xlib use the DISPLAY variable.
struct Connection {
  Display* display = nullptr;
  explicit Connection(const std::string& name) : display(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {}
  ~Connection() {
    if (display)
      XCloseDisplay(display);
  }
};

// _NET_WORKAREA of the current desktop (the first), or nothing.
bool workArea(Display* d, Rect& out) {
  // True means look up only: if no client ever interned the name, there is no such property to
  // read.
  const Atom prop = XInternAtom(d, "_NET_WORKAREA", True);
  if (prop == None)
    return false;
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  // The length of 4 counts 32-bit units, so just the first desktop's x, y, width and height are
  // fetched.
  const bool ok = XGetWindowProperty(d, DefaultRootWindow(d), prop, 0, 4, False, XA_CARDINAL, &type, &format, &n,
                                     &after, &data) == Success &&
                  format == 32 && n >= 4;
  if (ok) {
    // Xlib hands format 32 data back as an array of long, even where long has 64 bits.
    const long* v = reinterpret_cast<const long*>(data);
    out = Rect::ofSize(std::int32_t(v[0]), std::int32_t(v[1]), std::int32_t(v[2]), std::int32_t(v[3]));
  }
  if (data)
    XFree(data);
  return ok && !out.isEmpty();
}

} // namespace

bool refreshMonitors(const std::string& displayName) {
  Connection c(displayName);
  if (!c.display)
    return false;
  Display* d = c.display;
  const int s = DefaultScreen(d);
  const Rect screen = Rect::ofSize(0, 0, DisplayWidth(d, s), DisplayHeight(d, s));
  Rect work = screen;
  const bool haveWork = workArea(d, work);
  std::vector<Monitor> list;
  int ev = 0, err = 0;
  if (XRRQueryExtension(d, &ev, &err)) {
    int n = 0;
    // True asks for active monitors only.
    XRRMonitorInfo* mons = XRRGetMonitors(d, DefaultRootWindow(d), True, &n);
    for (int i = 0; mons && i < n; ++i) {
      Monitor m;
      m.bounds = Rect::ofSize(mons[i].x, mons[i].y, mons[i].width, mons[i].height);
      if (m.bounds.isEmpty())
        continue;
      // The work area spans the desktop; each monitor keeps its share of it.
      m.workArea = haveWork ? m.bounds.intersect(work) : m.bounds;
      if (m.workArea.isEmpty())
        m.workArea = m.bounds;
      m.primary = mons[i].primary != 0;
      list.push_back(m);
    }
    if (mons)
      XRRFreeMonitors(mons);
  }
  if (list.empty())
    list.push_back(Monitor{screen, work, true});
  // Primary first; being stable, the sort leaves the others in the server's order. The lines after
  // it make the front entry the one primary, even if the server marked none or several.
  std::stable_sort(list.begin(), list.end(), [](const Monitor& a, const Monitor& b) { return a.primary > b.primary; });
  list.front().primary = true;
  for (std::size_t i = 1; i < list.size(); ++i)
    list[i].primary = false;
  Monitors::setReported(std::move(list));
  return true;
}

double displayScale(const std::string& displayName) {
  Connection c(displayName);
  if (!c.display)
    return 1.0;
  // The string belongs to the display and must not be freed here.
  const char* resources = XResourceManagerString(c.display);
  if (!resources)
    return 1.0;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db)
    return 1.0;
  double scale = 1.0;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    char* end = nullptr;
    // value.addr points into the database, so it is parsed before XrmDestroyDatabase.
    const double dpi = std::strtod(value.addr, &end);
    // Text without a leading number or a value out of range leaves the scale at 1.0. With 96 dpi
    // as 1.0, 144 gives 1.5, and the limits hold the result between 0.25 and 10.
    if (end != value.addr && dpi >= 24.0 && dpi <= 960.0)
      scale = dpi / 96.0;
  }
  XrmDestroyDatabase(db);
  return scale;
}

} // namespace platform::gui
