/*
 * Keeps two process-wide item limits that start at the product's constants and can be lowered, but
 * not raised above them.
 */
#include "Wicker/AppEngine/SkinItemBounds.h"

#include <algorithm>

#include "Wicker/AppEngine/CSkinModelCollectionItemFactory.h"
#include "Wicker/AppEngine/SkinLimits.h"

namespace Wicker::AppEngine::SkinItemBounds {

namespace {
int gPerCollection = kMaxCollectionCount;
int gLive = CSkinModelCollectionItemFactory::kMaxLiveItems;
} // namespace

int PerCollection() {
  return gPerCollection;
}

int Live() {
  return gLive;
}

// Works from the constants, not the current values, so a later call can raise a limit again; (5,
// 0) restores the live one.
void LowerForTesting(int perCollection, int live) {
  gPerCollection = perCollection > 0 ? std::min(perCollection, kMaxCollectionCount) : kMaxCollectionCount;
  gLive = live > 0 ? std::min(live, CSkinModelCollectionItemFactory::kMaxLiveItems)
                   : CSkinModelCollectionItemFactory::kMaxLiveItems;
}

} // namespace Wicker::AppEngine::SkinItemBounds
