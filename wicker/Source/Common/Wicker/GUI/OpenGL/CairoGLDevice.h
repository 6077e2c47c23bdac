#pragma once
// Cairo drawing for an OpenGL view. Debian's cairo has no GL back end, so a
// device here is an image the size of the drawing, which cairo draws into
// and which goes up to the view as a texture over its whole area.
//
// Window's thread only, with the view's context current where noted.
#include <platform/gui/SharedImage.h>

#include <cairo.h>

namespace platform::gui {
class GlView;
}

namespace Wicker::GUI::OpenGL {

class CCairoGLDevice {
public:
  explicit CCairoGLDevice(platform::gui::GlView& view) : mView(view) {}
  CCairoGLDevice(const CCairoGLDevice&) = delete;
  CCairoGLDevice& operator=(const CCairoGLDevice&) = delete;

  platform::gui::GlView& GetView() const { return mView; }
  /// The image of the last context made (empty before).
  const platform::gui::SharedImage& GetImage() const { return mImage; }
  /// A cairo context on a cleared (transparent) image of width x height,
  /// each side held to [1, the display's largest drawable side]; the caller
  /// owns the returned reference. Null for an empty size.
  cairo_t* CreateContext(int width, int height);
  /// Sends the image to the view (context current), replacing the view's
  /// pixels, as the frame's last drawing: nothing is drawn after it before
  /// the swap. False when there is nothing to send or no context.
  bool Upload();
  /// Whether the image has the view's size, so that Upload() replaces every
  /// pixel of the view.
  bool CoversView() const;

private:
  platform::gui::GlView& mView;
  platform::gui::SharedImage mImage;
};

/// The device for a view's context; null without one. The caller deletes it.
CCairoGLDevice* CreateCairoGLDevice(platform::gui::GlView* context);
/// A cairo context on the device's image for the current paint; null when
/// the device is missing or the size empty.
cairo_t* CreateCairoForGLDeviceContext(CCairoGLDevice* device, int width, int height);

} // namespace Wicker::GUI::OpenGL
