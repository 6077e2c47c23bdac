// Image widgets' pictures: the image, its transparency mask and its mouse
// mask from file attributes, at the pixel scale, and the images per state.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/DataModel/Controls/IParamViewerConfig.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine {

namespace {

using TPath = std::unique_ptr<char[]>;

/// The exact, case-sensitive extension test: ".PNG" is another extension.
bool HasMasklessExtension(const char* path) {
  const std::size_t length = std::strlen(path);
  auto endsWith = [&](const char* extension) {
    const std::size_t n = std::strlen(extension);
    return length >= n && std::strcmp(path + length - n, extension) == 0;
  };
  return endsWith(".png") || endsWith(".svg");
}

} // namespace

double CSkinUIElementsHandler::GetImagePixelScale() const {
  if (Layout::IGroupLayoutCell* layout = GetCurrentLayout())
    return mScale * layout->GetEffectiveScaling();
  return mScale * mSkinUI->GetPixelScale();
}

int CSkinUIElementsHandler::LoadImageAndMasks(const TAttributes& attributes, const std::vector<const char*>& parts,
                                              Graphics::ISharedBitmap*& image, Graphics::ISharedBitmap*& mouseMask) {
  image = nullptr;
  mouseMask = nullptr;
  bool useMask = true;
  bool useMouseMask = !AttributeEquals(attributes, "ignore_mouse_mask_file", "true");
  if (AttributeEquals(attributes, "ignore_mask_files", "true")) {
    useMask = false;
    useMouseMask = false;
  } else if (AttributeEquals(attributes, "ignore_mask_file", "true")) {
    useMask = false;
  }
  double imageScaling = GetDoubleAttribute(attributes, "image_scaling", 1.0);
  // A scale of 0, below 0 or not finite would ask the loader for no picture
  // or an endless one.
  if (!std::isfinite(imageScaling) || imageScaling <= 0.0)
    imageScaling = 1.0;
  TPath imagePath(mParser->FindFileAttribute(attributes, parts));
  TPath maskPath;
  if (useMask) {
    const bool maskless = !AttributeEquals(attributes, "ignore_mask_file", "false") && imagePath && imagePath[0] != 0 &&
                          HasMasklessExtension(imagePath.get());
    if (!maskless)
      maskPath.reset(mParser->FindFileAttributeWithSuffix(attributes, parts, {"_mask"}));
  }
  Graphics::IGraphicResourcesManager* resources = GetGraphicResources();
  if (resources == nullptr || !imagePath || imagePath[0] == 0)
    return 0;
  const double scale = GetImagePixelScale() * imageScaling;
  bool hasAlpha = false;
  image = resources->GetMaskedImage(imagePath.get(), maskPath ? maskPath.get() : nullptr, scale, &hasAlpha);
  const int transparency = image != nullptr && hasAlpha ? 1 : 0;
  if (useMouseMask) {
    TPath mousePath(mParser->FindFileAttributeWithSuffix(attributes, parts, {"_mouse", "_mask"}));
    if (transparency != 1 || mousePath)
      mouseMask = resources->GetMonochromeBitmap(mousePath ? mousePath.get() : "", scale);
    else
      mouseMask = resources->GetAlphaMask(imagePath.get(), scale);
  } else if (transparency == 1) {
    // No mouse mask file is read, yet the picture's own transparency still
    // tells where the mouse hits.
    mouseMask = resources->GetAlphaMask(imagePath.get(), scale);
  }
  return transparency;
}

bool CSkinUIElementsHandler::SetWidgetImage(DataModel::Controls::IStateImageList& list, int index,
                                            const TAttributes& attributes, const std::vector<const char*>& parts) {
  Graphics::ISharedBitmap* image = nullptr;
  Graphics::ISharedBitmap* mouseMask = nullptr;
  const int transparency = LoadImageAndMasks(attributes, parts, image, mouseMask);
  if (image == nullptr) {
    delete mouseMask;
    return false;
  }
  list.SetStateImage(index, image, mouseMask, transparency);
  return true;
}

bool CSkinUIElementsHandler::ReadStateImages(DataModel::Controls::IStateImageList& list,
                                             const TAttributes& attributes) {
  struct SState {
    const char* suffix;
    int index;
  };
  static constexpr SState kStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
  TPath normal(mParser->FindFileAttribute(attributes, {"image"}));
  for (const SState& state : kStates) {
    std::vector<const char*> parts{"image"};
    if (state.suffix != nullptr) {
      parts.push_back(state.suffix);
      // The file lookup ends at the normal image itself when a state has
      // neither an attribute nor a companion: that is no image of the state.
      TPath path(mParser->FindFileAttribute(attributes, parts));
      if (!path || (normal && std::strcmp(path.get(), normal.get()) == 0))
        continue;
    }
    SetWidgetImage(list, state.index, attributes, parts);
  }
  list.UpdateImages();
  return true;
}

} // namespace Wicker::AppEngine
