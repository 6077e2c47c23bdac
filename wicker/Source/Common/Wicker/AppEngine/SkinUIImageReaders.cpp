// Image widgets' pictures: the image, its transparency mask and its mouse
// mask from file attributes, at the pixel scale, and the images per state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CImagePathCache.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/Core/ILock.h"
#include "Wicker/DataModel/Controls/IParamViewerConfig.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine {

double CSkinUIElementsHandler::GetImagePixelScale() const {
  if (Layout::IGroupLayoutCell* layout = GetCurrentLayout())
    return mScale * layout->GetEffectiveScaling();
  return mScale * mSkinUI->GetPixelScale();
}

int CSkinUIElementsHandler::LoadImageAndMasks(const TAttributes& attributes, const std::vector<const char*>& parts,
                                              Graphics::ISharedBitmap*& image, Graphics::ISharedBitmap*& mouseMask) {
  image = nullptr;
  mouseMask = nullptr;
  Graphics::IGraphicResourcesManager* resources = GetGraphicResources();
  if (resources == nullptr)
    return 0;
  CImagePathCache::SLookup& files = mImagePaths.Find(*mParser, attributes, parts);
  if (!files.hasImage || files.image.empty())
    return 0;
  const double scale = GetImagePixelScale() * files.imageScaling;
  // Under the manager's lock, so that no purge on another thread comes
  // between its generation and the answers it stands for.
  const Core::CScopedLock locked(resources);
  const std::uint64_t generation = resources->GetCacheGeneration();
  if (const CImagePathCache::SLookup::SLoaded* kept = files.loaded.get();
      kept != nullptr && kept->resources == resources && kept->generation == generation && kept->scale == scale) {
    // The answers the manager gave for these files before, and would again.
    image = kept->image != nullptr ? kept->image->Share() : nullptr;
    mouseMask = kept->mouseMask != nullptr ? kept->mouseMask->Share() : nullptr;
    return kept->transparency;
  }
  bool hasAlpha = false;
  image =
      resources->GetMaskedImage(files.image.c_str(), files.hasMask ? files.mask.c_str() : nullptr, scale, &hasAlpha);
  const int transparency = image != nullptr && hasAlpha ? 1 : 0;
  if ((files.options & CImagePathCache::kMouseMask) != 0) {
    if (transparency != 1 || files.hasMouseMask)
      mouseMask = resources->GetMonochromeBitmap(files.hasMouseMask ? files.mouseMask.c_str() : "", scale);
    else
      mouseMask = resources->GetAlphaMask(files.image.c_str(), scale);
  } else if (transparency == 1) {
    // No mouse mask file is read, yet the picture's own transparency still
    // tells where the mouse hits.
    mouseMask = resources->GetAlphaMask(files.image.c_str(), scale);
  }
  // Kept only when every answer was one the manager keeps too (an answer
  // it does not keep moves its generation).
  if (mImagePaths.LastFoundKept() && resources->GetCacheGeneration() == generation) {
    auto loaded = std::make_unique<CImagePathCache::SLookup::SLoaded>();
    loaded->resources = resources;
    loaded->generation = generation;
    loaded->scale = scale;
    loaded->transparency = transparency;
    loaded->image.reset(image != nullptr ? image->Share() : nullptr);
    loaded->mouseMask.reset(mouseMask != nullptr ? mouseMask->Share() : nullptr);
    files.loaded = std::move(loaded);
  } else {
    files.loaded.reset();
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
  // Copied: the cache's answer lasts only until its next lookup.
  const CImagePathCache::SLookup& first = mImagePaths.Find(*mParser, attributes, {"image"});
  const bool hasNormal = first.hasImage;
  const std::string normal = first.image;
  for (const SState& state : kStates) {
    std::vector<const char*> parts{"image"};
    if (state.suffix != nullptr) {
      parts.push_back(state.suffix);
      // The file lookup ends at the normal image itself when a state has
      // neither an attribute nor a companion: that is no image of the state.
      const CImagePathCache::SLookup& paths = mImagePaths.Find(*mParser, attributes, parts);
      if (!paths.hasImage || (hasNormal && paths.image == normal))
        continue;
    }
    SetWidgetImage(list, state.index, attributes, parts);
  }
  list.UpdateImages();
  return true;
}

} // namespace Wicker::AppEngine
