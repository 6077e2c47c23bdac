#include "Wicker/GUI/OpenGL/CairoGLDevice.h"

#include <platform/gui/GlContext.h>

#include <algorithm>
#include <cstring>

namespace Wicker::GUI::OpenGL {

cairo_t* CCairoGLDevice::CreateContext(int width, int height) {
  if (width <= 0 || height <= 0)
    return nullptr;
  // A skin can ask for any size: the texture cannot exceed what the driver takes.
  const int side = mView.display().maxSide();
  width = std::min(width, side);
  height = std::min(height, side);
  if (mImage.isEmpty() || mImage.width() != width || mImage.height() != height)
    mImage = platform::gui::SharedImage::allocate(width, height);
  if (mImage.isEmpty())
    return nullptr;
  for (int y = 0; y < height; ++y)
    std::memset(mImage.row(y), 0, std::size_t(width) * 4);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(mImage.row(0)), CAIRO_FORMAT_ARGB32, width, height, mImage.strideBytes());
  cairo_t* context = cairo_create(surface);
  // The context keeps the surface alive.
  cairo_surface_destroy(surface);
  if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(context);
    return nullptr;
  }
  return context;
}

bool CCairoGLDevice::Upload() {
  // The image holds the whole tree over a cleared (transparent) image, and
  // the window is OpenGL's default transparent black beneath it: the
  // premultiplied image over that is the image itself, so it is copied
  // rather than blended (a framebuffer copy where the view allows). It ends
  // the frame: a view whose frames are read back then reads it from the
  // texture, and a multisampled drawable is spared a pass over its samples
  // for pixels cairo has already anti-aliased.
  return !mImage.isEmpty() && mView.drawImage(mImage, platform::gui::GlImageMode::Frame);
}

bool CCairoGLDevice::CoversView() const {
  return !mImage.isEmpty() && mImage.width() == mView.width() && mImage.height() == mView.height();
}

CCairoGLDevice* CreateCairoGLDevice(platform::gui::GlView* context) {
  return context != nullptr && context->hasContext() ? new CCairoGLDevice(*context) : nullptr;
}

cairo_t* CreateCairoForGLDeviceContext(CCairoGLDevice* device, int width, int height) {
  return device != nullptr ? device->CreateContext(width, height) : nullptr;
}

} // namespace Wicker::GUI::OpenGL
