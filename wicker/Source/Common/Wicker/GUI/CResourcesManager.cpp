/*
 * Cursors read from files are kept in a map by file name and handed out as clones, while purges
 * and trims go on to the graphic manager under the same mutex; the proxy keeps a graphic cache of
 * its own and leaves cursors to its parent.
 */
#include "Wicker/GUI/CResourcesManager.h"

namespace Wicker::GUI {

CResourcesManager::~CResourcesManager() {
  PurgeCache(true);
}

IResourcesManager& CResourcesManager::GetInstance() {
  static CResourcesManager instance;
  return instance;
}

ICursor* CResourcesManager::GetCursor(const char* fileName) {
  std::lock_guard<std::recursive_mutex> lock(mSection);
  if (fileName == nullptr || *fileName == '\0')
    return nullptr;
  if (auto found = mCursors.find(fileName); found != mCursors.end())
    return found->second->Clone();
  HCURSOR handle = LoadCursorFile(fileName);
  if (handle == nullptr)
    return nullptr;
  auto* cursor = new CCursor(handle);
  // The map keeps a clone and the caller gets the first object, so emptying the cache deletes no
  // cursor that a caller holds.
  mCursors.emplace(fileName, std::unique_ptr<CCursor>(static_cast<CCursor*>(cursor->Clone())));
  return cursor;
}

// Takes no lock itself: its callers already hold mSection.
void CResourcesManager::DropCursors() {
  mCursors.clear();
}

void CResourcesManager::PurgeCache(bool all) {
  std::lock_guard<std::recursive_mutex> lock(mSection);
  mGraphics.PurgeCache(all);
  DropCursors();
}

void CResourcesManager::ReleaseUnused() {
  std::lock_guard<std::recursive_mutex> lock(mSection);
  mGraphics.TrimCache();
  DropCursors();
}

std::size_t CResourcesManager::GetCursorCount() const {
  std::lock_guard<std::recursive_mutex> lock(mSection);
  return mCursors.size();
}

CResourcesManagerProxy::~CResourcesManagerProxy() {
  mGraphics.PurgeCache(true);
  mParent.PurgeCache(false);
}

void CResourcesManagerProxy::PurgeCache(bool all) {
  mGraphics.PurgeCache(all);
  // False even when all is true: one proxy must not fully purge the parent it shares.
  mParent.PurgeCache(false);
}

void CResourcesManagerProxy::ReleaseUnused() {
  mGraphics.TrimCache();
  mParent.PurgeCache(false);
}

} // namespace Wicker::GUI
