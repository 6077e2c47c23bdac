#pragma once
// The native handles the drawing core passes around. On this platform a
// device context is the window tree's PaintContext (one paint's target,
// origin and clip), a bitmap handle is a pixel buffer in the Windows layouts,
// and a font handle is a resolved font of the module's own configuration.

namespace platform::gui {
class PaintContext;
class PixelBuffer;
class Font;
} // namespace platform::gui

namespace Wicker::Graphics {

/// Borrowed for one paint; never owned by the drawing core.
using HDC = platform::gui::PaintContext*;
/// Owned by the SharedHandleRecord that holds it (deleted with the last release).
using HBITMAP = platform::gui::PixelBuffer*;
/// Borrowed; the font object that hands it out keeps it alive.
using HFONT = const platform::gui::Font*;

} // namespace Wicker::Graphics
