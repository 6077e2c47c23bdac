#pragma once
// Film strips that look like what a skin ships, drawn with cairo at test
// time: a knob turning through 270 degrees, a level bar, a lit button;
// images of a slider groove and thumb, a segmented bar and frame pieces.

#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <cairo.h>

#include <cmath>

#include <memory>

namespace Wicker::Testing {

/// Calls paint(cairo, frame) with the origin moved to each frame of a
/// vertical strip of frames of w x h.
template <class F> Graphics::CDIBBitmap* DrawStrip(int w, int h, int frames, F paint) {
  auto* strip = new Graphics::CDIBBitmap(Core::C2DSize(w, h * frames), 32);
  std::unique_ptr<Graphics::IDrawSurface> surface(strip->CreateDrawSurface(nullptr));
  auto* cr = static_cast<cairo_t*>(surface->GetInterface(Graphics::kCairoContextInterfaceId));
  for (int f = 0; f < frames; ++f) {
    cairo_save(cr);
    cairo_translate(cr, 0, double(h) * f);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    paint(cr, f);
    cairo_restore(cr);
  }
  surface->Flush();
  return strip;
}

inline Graphics::CDIBBitmap* MakeKnobStrip(int size, int frames) {
  return DrawStrip(size, size, frames, [size, frames](cairo_t* cr, int f) {
    const double c = size / 2.0, r = size * 0.4, pi = 3.14159265358979323846;
    const double start = 0.75 * pi, angle = start + 1.5 * pi * f / (frames > 1 ? frames - 1 : 1);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
    cairo_paint(cr);
    cairo_arc(cr, c, c, r, 0, 2 * pi);
    cairo_set_source_rgb(cr, 0.32, 0.34, 0.38);
    cairo_fill(cr);
    cairo_set_line_width(cr, size * 0.07);
    cairo_arc(cr, c, c, r + size * 0.05, start, angle);
    cairo_set_source_rgb(cr, 0.95, 0.6, 0.15);
    cairo_stroke(cr);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + r * 0.9 * std::cos(angle), c + r * 0.9 * std::sin(angle));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
  });
}

inline Graphics::CDIBBitmap* MakeMeterStrip(int w, int h, int frames) {
  return DrawStrip(w, h, frames, [w, h, frames](cairo_t* cr, int f) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_paint(cr);
    const double lit = double(h - 4) * f / (frames - 1);
    cairo_rectangle(cr, 2, h - 2 - lit, w - 4, lit);
    cairo_set_source_rgb(cr, 0.2, 0.85, 0.3);
    cairo_fill(cr);
  });
}

inline Graphics::CDIBBitmap* MakeButtonStrip(int w, int h, int frames) {
  return DrawStrip(w, h, frames, [w, h, frames](cairo_t* cr, int f) {
    const double level = double(f) / (frames - 1);
    cairo_set_source_rgb(cr, 0.25 + 0.6 * level, 0.25 + 0.4 * level, 0.3);
    cairo_paint(cr);
    cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
}

/// A slider groove, w x h, unlit or lit.
inline Graphics::CDIBBitmap* MakeGroove(int w, int h, bool lit) {
  return DrawStrip(w, h, 1, [w, h, lit](cairo_t* cr, int) {
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.16);
    cairo_paint(cr);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    if (lit)
      cairo_set_source_rgb(cr, 0.95, 0.6, 0.15);
    else
      cairo_set_source_rgb(cr, 0.3, 0.31, 0.35);
    cairo_fill(cr);
  });
}

/// A slider thumb, w x h, a lighter cap with a line across its hot spot.
inline Graphics::CDIBBitmap* MakeThumb(int w, int h, bool horizontal) {
  return DrawStrip(w, h, 1, [w, h, horizontal](cairo_t* cr, int) {
    cairo_set_source_rgb(cr, 0.55, 0.57, 0.62);
    cairo_paint(cr);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_set_source_rgb(cr, 0.78, 0.8, 0.84);
    cairo_fill(cr);
    if (horizontal)
      cairo_rectangle(cr, (w - 1) / 2, 2, 1, h - 4);
    else
      cairo_rectangle(cr, 2, (h - 1) / 2, w - 4, 1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
  });
}

/// A vertical bar of LED segments, w x h: green, then yellow, then red
/// towards the top; dim when unlit.
inline Graphics::CDIBBitmap* MakeSegmentBar(int w, int h, bool lit) {
  return DrawStrip(w, h, 1, [w, h, lit](cairo_t* cr, int) {
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
    cairo_paint(cr);
    const double k = lit ? 1.0 : 0.25;
    for (int y = h - 4; y > 0; y -= 4) {
      const double up = 1.0 - double(y) / h;
      cairo_rectangle(cr, 2, y, w - 4, 3);
      if (up > 0.85)
        cairo_set_source_rgb(cr, 0.95 * k, 0.2 * k, 0.15 * k);
      else if (up > 0.65)
        cairo_set_source_rgb(cr, 0.95 * k, 0.85 * k, 0.2 * k);
      else
        cairo_set_source_rgb(cr, 0.2 * k, 0.85 * k, 0.3 * k);
      cairo_fill(cr);
    }
  });
}

/// Piece i of a frame of nine n x n pieces: a light border on the box's
/// outer sides over the panel colour.
inline Graphics::CDIBBitmap* MakeFramePiece(int n, int i) {
  return DrawStrip(n, n, 1, [n, i](cairo_t* cr, int) {
    cairo_set_source_rgb(cr, 0.2, 0.21, 0.24);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.62, 0.64, 0.7);
    const int row = i / 3, column = i % 3;
    if (row == 0)
      cairo_rectangle(cr, 0, 0, n, 2);
    if (row == 2)
      cairo_rectangle(cr, 0, n - 2, n, 2);
    if (column == 0)
      cairo_rectangle(cr, 0, 0, 2, n);
    if (column == 2)
      cairo_rectangle(cr, n - 2, 0, 2, n);
    cairo_fill(cr);
  });
}

} // namespace Wicker::Testing
