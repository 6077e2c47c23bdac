// IMAGE_GROUP_BOX: a light widget drawing a frame of nine images, a plain
// container for the elements inside it, sized as a WIDGET is.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageGroupBox.h"
#include "Wicker/Graphics/IBitmap.h"

namespace Wicker::AppEngine {

bool CSkinUIElementsHandler::StartImageGroupBox(const TAttributes& attributes) {
  StartElementScope(attributes);
  auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox;
  Graphics::CImageGroupBoxGraphics& graphics = box->GetBoxGraphics();
  // The pieces in slot order, row by row.
  static constexpr const char* kSuffixes[] = {"_top_left", "_top",         "_top_right", "_left",        "_center",
                                              "_right",    "_bottom_left", "_bottom",    "_bottom_right"};
  const CImagePathCache::SLookup& whole = mImagePaths.Find(*mParser, attributes, {"image"});
  // Copied: the cache's answer lasts only until its next lookup.
  const bool hasWhole = whole.hasImage;
  const std::string wholeImage = whole.image;
  for (int slot = 0; slot < 9; ++slot) {
    const std::vector<const char*> parts{"image", kSuffixes[slot]};
    // A piece without an attribute or a file of its own finds "image"
    // itself: that is no piece.
    const CImagePathCache::SLookup& paths = mImagePaths.Find(*mParser, attributes, parts);
    if (!paths.hasImage || (hasWhole && paths.image == wholeImage))
      continue;
    Graphics::ISharedBitmap* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    const int transparency = LoadImageAndMasks(attributes, parts, image, mouseMask);
    // The graphics keep shares of their own.
    const std::unique_ptr<Graphics::ISharedBitmap> imageHandle(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskHandle(mouseMask);
    if (image == nullptr)
      continue;
    if (transparency != 0)
      graphics.SetPieceAlphaImage(slot, image, mouseMask, 255);
    else
      graphics.SetPieceImage(slot, image, mouseMask);
  }
  if (AttributeEquals(attributes, "stretch", "true"))
    graphics.SetFillMode(2);
  const int width = GetExtentAttribute(attributes, "width", -1);
  const int height = GetExtentAttribute(attributes, "height", -1);
  const bool placed = AddLightWidget(box, attributes, false, std::max(width, 0), std::max(height, 0), width < 0,
                                     height < 0, true, true);
  // Both sizes given: the frame is laid out at them in pixels.
  if (width >= 0 && height >= 0) {
    const double scale = GetPixelScale();
    graphics.SetSize(Core::C2DSize(UnitsToPixels(width, scale), UnitsToPixels(height, scale)));
  }
  // The attachment decides alone: a missing image is no failure.
  return placed;
}

} // namespace Wicker::AppEngine
