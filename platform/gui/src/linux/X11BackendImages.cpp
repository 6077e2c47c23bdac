// The X11 back end's back buffers (MIT-SHM segments or plain images) and
// presenting their damaged areas.
#include "X11BackendImpl.h"

namespace platform::gui {

// Hands out pixel buffers to draw into and copies their damaged rectangles to a root's window.
// makeBackBuffer tries a segment shared with the X server and otherwise falls back to ordinary
// memory, so callers get a SharedImage either way. For shared buffers it records the pixel address
// in shmByPixels, and present looks that address up to choose between XShmPutImage and putPlain.
// The shm flag steers both ends: one failed setup clears it, and later buffers and presents take
// the plain path.
SharedImage X11Backend::Impl::makeBackBuffer(WindowHandle h, std::int32_t width, std::int32_t height) {
  Root* r = live(h);
  if (!r || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return SharedImage::allocate(width, height);
  if (shm && r->native) {
    auto buf = std::make_shared<ShmBuffer>();
    buf->image = XShmCreateImage(display, r->visual, unsigned(r->depth), ZPixmap, nullptr, &buf->info, unsigned(width),
                                 unsigned(height));
    // Pixels are written as 32-bit words, so an image format of any other pixel size cannot be
    // used here.
    if (buf->image && buf->image->bits_per_pixel == 32) {
      const std::size_t bytes = std::size_t(buf->image->bytes_per_line) * std::size_t(height);
      buf->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      if (buf->info.shmid >= 0) {
        void* addr = shmat(buf->info.shmid, nullptr, 0);
        // Marked for removal at once: it goes with the last detach, even after a crash.
        shmctl(buf->info.shmid, IPC_RMID, nullptr);
        if (addr != reinterpret_cast<void*>(-1)) {
          buf->info.shmaddr = static_cast<char*>(addr);
          buf->image->data = buf->info.shmaddr;
          buf->info.readOnly = True;
          // XShmAttach only queues a request; a refusal arrives as an X error during the XSync,
          // seen as a change in the swallowed count.
          const std::size_t errs = swallowed;
          XShmAttach(display, &buf->info);
          XSync(display, False);
          if (swallowed == errs && !lost) {
            // Set only once the server has attached: for a refused segment the destructor finds it
            // null, skips XShmDetach and just unmaps.
            buf->alive = self;
            std::memset(addr, 0, bytes);
            auto* pixels = static_cast<std::uint32_t*>(addr);
            // The map holds a weak reference, so it does not prolong the segment's life; the
            // SharedImage does.
            shmByPixels[pixels] = buf;
            return SharedImage::adopt(pixels, width, height, buf->image->bytes_per_line, buf);
          }
        }
      }
    }
    // SHM refused (a server without it for us): the plain path from now on.
    shm = false;
  }
  return SharedImage::allocate(width, height);
}

void X11Backend::Impl::present(WindowHandle h, const SharedImage& back, const Region& damage) {
  Root* r = live(h);
  if (!r || back.isEmpty())
    return;
  const Rect all{0, 0, back.width(), back.height()};
  XShmSegmentInfo* seg = nullptr;
  XImage* shmImage = nullptr;
  // Once shm is cleared, buffers already shared still show, since putPlain reads their rows like
  // any others.
  if (shm && r->native) {
    // Our own buffers carry their segment; find it from the pixels.
    shmImage = findShmImage(back, seg);
  }
  for (const Rect& d : damage.rects()) {
    const Rect c = d.intersect(all);
    if (c.isEmpty())
      continue;
    if (shmImage) {
      XShmPutImage(display, r->window, r->gc, shmImage, c.left, c.top, c.left, c.top, unsigned(c.width()),
                   unsigned(c.height()), False);
      pendingPut = true;
    } else {
      putPlain(*r, back, c);
    }
  }
}

XImage* X11Backend::Impl::findShmImage(const SharedImage& back, XShmSegmentInfo*& seg) {
  auto it = shmByPixels.find(back.data());
  if (it == shmByPixels.end())
    return nullptr;
  auto buf = it->second.lock();
  // The buffer is gone and its address may be reused, so the stale entry is dropped.
  if (!buf) {
    shmByPixels.erase(it);
    return nullptr;
  }
  seg = &buf->info;
  return buf->image;
}

void X11Backend::Impl::putPlain(Root& r, const SharedImage& back, const Rect& c) {
  if (r.native) {
    // The back buffer is the wire format already: an XImage over its rows.
    XImage* img = XCreateImage(display, r.visual, unsigned(r.depth), ZPixmap, 0,
                               reinterpret_cast<char*>(back.row(c.top) + c.left), unsigned(c.width()),
                               unsigned(c.height()), 32, back.strideBytes());
    if (!img)
      return;
    XPutImage(display, r.window, r.gc, img, 0, 0, c.left, c.top, unsigned(c.width()), unsigned(c.height()));
    // XDestroyImage would free the data pointer, but these pixels belong to the back buffer.
    img->data = nullptr;
    XDestroyImage(img);
    return;
  }
  // Other TrueColor layouts: convert through the visual's masks.
  XImage* img = XCreateImage(display, r.visual, unsigned(r.depth), ZPixmap, 0, nullptr, unsigned(c.width()),
                             unsigned(c.height()), 32, 0);
  if (!img)
    return;
  img->data = static_cast<char*>(std::malloc(std::size_t(img->bytes_per_line) * std::size_t(c.height())));
  if (!img->data) {
    XDestroyImage(img);
    return;
  }
  const unsigned long masks[3] = {r.visual->red_mask, r.visual->green_mask, r.visual->blue_mask};
  for (int y = 0; y < c.height(); ++y) {
    const std::uint32_t* src = back.row(c.top + y) + c.left;
    for (int x = 0; x < c.width(); ++x) {
      const std::uint32_t p = src[x];
      const unsigned int ch[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
      unsigned long v = 0;
      for (int i = 0; i < 3; ++i) {
        const int bits = bitsOf(masks[i]);
        // Keeps each channel's top bits and moves them under its mask. With 5-6-5 masks, 0xFF8040
        // gives 31 << 11, 32 << 5 and 8, together 0xFC08.
        v |= (static_cast<unsigned long>(ch[i] >> (8 - std::min(bits, 8))) << shiftOf(masks[i])) & masks[i];
      }
      XPutPixel(img, x, y, v);
    }
  }
  XPutImage(display, r.window, r.gc, img, 0, 0, c.left, c.top, unsigned(c.width()), unsigned(c.height()));
  XDestroyImage(img); // frees the malloc'd data
}

// Can turn from true to false while running, after makeBackBuffer fails to set up a segment.
bool X11Backend::usesSharedMemory() const {
  return mImpl->shm;
}

SharedImage X11Backend::makeBackBuffer(WindowHandle root, std::int32_t width, std::int32_t height) {
  SharedImage img = mImpl->makeBackBuffer(root, width, height);
  return img;
}

void X11Backend::present(WindowHandle root, const SharedImage& back, const Region& damage) {
  mImpl->present(root, back, damage);
}

} // namespace platform::gui
