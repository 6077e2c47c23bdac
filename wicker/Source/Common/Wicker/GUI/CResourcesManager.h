#pragma once
// What the skin engine and the skin widgets hold: the graphic resources
// manager and a cache of cursors read from files, process-wide, with one
// proxy per skin widget in front of it.
#include "Wicker/GUI/CCursor.h"
#include "Wicker/Graphics/CGraphicResourcesManagerProxy.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Wicker::GUI {

class IResourcesManager {
public:
  virtual ~IResourcesManager() = default;
  /// Owned by the resources manager.
  virtual Graphics::IGraphicResourcesManager* GetGraphicResourcesManager() = 0;
  /// A new cursor owned by the caller; null for an empty name or a file that
  /// is no cursor (not cached).
  virtual ICursor* GetCursor(const char* fileName) = 0;
  /// The graphic cache's purge; the cursor cache always empties.
  virtual void PurgeCache(bool all) = 0;
  /// The graphic cache's trim; the cursor cache empties.
  virtual void ReleaseUnused() = 0;
};

class CResourcesManager final : public IResourcesManager {
public:
  CResourcesManager() = default;
  ~CResourcesManager() override;
  static IResourcesManager& GetInstance();

  Graphics::IGraphicResourcesManager* GetGraphicResourcesManager() override { return &mGraphics; }
  ICursor* GetCursor(const char* fileName) override;
  void PurgeCache(bool all) override;
  void ReleaseUnused() override;
  std::size_t GetCursorCount() const;

private:
  void DropCursors();

  std::unordered_map<std::string, std::unique_ptr<CCursor>> mCursors;
  Graphics::CGraphicResourcesManager mGraphics;
  mutable std::recursive_mutex mSection;
};

class CResourcesManagerProxy final : public IResourcesManager {
public:
  /// parent must outlive the proxy.
  explicit CResourcesManagerProxy(IResourcesManager& parent)
      : mParent(parent), mGraphics(*parent.GetGraphicResourcesManager()) {}
  ~CResourcesManagerProxy() override;

  Graphics::IGraphicResourcesManager* GetGraphicResourcesManager() override { return &mGraphics; }
  ICursor* GetCursor(const char* fileName) override { return mParent.GetCursor(fileName); }
  void PurgeCache(bool all) override;
  void ReleaseUnused() override;

private:
  IResourcesManager& mParent;
  Graphics::CGraphicResourcesManagerProxy mGraphics;
};

} // namespace Wicker::GUI
