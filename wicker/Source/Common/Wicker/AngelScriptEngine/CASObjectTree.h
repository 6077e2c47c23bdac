#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Wicker::AppEngineAngelScript {

class CASObjectTree;

/// What stands behind one script object of the skin's model: the binding of
/// the script type to one model object. A proxy never owns its model object;
/// once killed it is dead and every script operation on it raises "Dead
/// object access". Its memory belongs to the block of its tree (the proxy is
/// constructed in place at the block's start), so its destructor frees
/// nothing of its own beyond what it holds.
class CASProxyBase {
public:
  /// Appends the proxy to tree's list (when tree is not null) and records
  /// its address.
  CASProxyBase(int kind, CASObjectTree* tree);
  CASProxyBase(const CASProxyBase&) = delete;
  CASProxyBase& operator=(const CASProxyBase&) = delete;
  /// Drops the binding to the model object.
  virtual void Kill() {}
  virtual ~CASProxyBase();

  /// The proxy constructed at address, or null for any other address. The
  /// script operations check the object they are handed: AngelScript 2.35
  /// hands an operator of a temporary handle made by cast<T>(ref) the
  /// address of the handle's variable instead of the object.
  static CASProxyBase* Find(const void* address);

  int GetKind() const { return mKind; }
  CASObjectTree* GetTree() const { return mTree; }

private:
  int mKind;
  CASObjectTree* mTree;
};

/// The memory and proxies of one tree of script objects, reference
/// counted: the application engine holds one reference from creation, and
/// every script handle to any object of the tree holds one more, so a script
/// keeping a handle keeps every block alive (its proxies dead after Kill).
/// Plain counts: the script thread only.
class CASObjectTree {
public:
  /// Count 1, room for reserve blocks, not initialised.
  explicit CASObjectTree(std::size_t reserve = 0);
  CASObjectTree(const CASObjectTree&) = delete;
  CASObjectTree& operator=(const CASObjectTree&) = delete;

  void AddRef() { ++mCount; }
  /// At zero: every proxy killed, then destroyed (list order), then the
  /// blocks and the tree freed.
  void Release();
  int GetRefCount() const { return mCount; }
  void KillAll();

  /// A zero-filled block of size bytes, owned by the tree, aligned for any
  /// proxy.
  void* AddBlock(std::size_t size);
  void ReserveBlocks(std::size_t count) { mBlocks.reserve(count); }
  std::size_t GetBlockCount() const { return mBlocks.size(); }

  void SetRoot(void* root) { mRoot = root; }
  void* GetRoot() const { return mRoot; }
  void SetInitialized() { mInitialized = true; }
  bool IsInitialized() const { return mInitialized; }

  /// Called by CASProxyBase's constructor.
  void AddProxy(CASProxyBase* proxy) { mProxies.push_back(proxy); }
  std::size_t GetProxyCount() const { return mProxies.size(); }

private:
  ~CASObjectTree();

  struct SBlockDelete {
    void operator()(std::byte* block) const;
  };

  std::vector<CASProxyBase*> mProxies;
  int mCount = 1;
  std::vector<std::unique_ptr<std::byte[], SBlockDelete>> mBlocks;
  void* mRoot = nullptr;
  bool mInitialized = false;
};

} // namespace Wicker::AppEngineAngelScript
