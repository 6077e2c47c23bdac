#include "Wicker/AngelScriptEngine/CASObjectTree.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace Wicker::AppEngineAngelScript {

namespace {
constexpr std::align_val_t kBlockAlignment{alignof(std::max_align_t)};

// Every constructed proxy of the process (skins of several editors may run
// on different threads).
struct SProxies {
  std::mutex lock;
  std::unordered_set<const void*> addresses;
};

SProxies& Proxies() {
  static SProxies* proxies = new SProxies();
  return *proxies;
}
} // namespace

CASProxyBase::CASProxyBase(int kind, CASObjectTree* tree) : mKind(kind), mTree(tree) {
  if (tree != nullptr)
    tree->AddProxy(this);
  SProxies& proxies = Proxies();
  const std::lock_guard<std::mutex> hold(proxies.lock);
  proxies.addresses.insert(this);
}

CASProxyBase::~CASProxyBase() {
  SProxies& proxies = Proxies();
  const std::lock_guard<std::mutex> hold(proxies.lock);
  proxies.addresses.erase(this);
}

CASProxyBase* CASProxyBase::Find(const void* address) {
  SProxies& proxies = Proxies();
  const std::lock_guard<std::mutex> hold(proxies.lock);
  return proxies.addresses.contains(address) ? static_cast<CASProxyBase*>(const_cast<void*>(address)) : nullptr;
}

CASObjectTree::CASObjectTree(std::size_t reserve) {
  mBlocks.reserve(reserve);
}

CASObjectTree::~CASObjectTree() {
  for (CASProxyBase* proxy : mProxies)
    proxy->~CASProxyBase();
}

void CASObjectTree::Release() {
  if (--mCount > 0)
    return;
  KillAll();
  delete this;
}

void CASObjectTree::KillAll() {
  // Killing a collection releases its element trees: only this tree's own
  // proxies are in the list, so the list does not change meanwhile.
  for (CASProxyBase* proxy : mProxies)
    proxy->Kill();
}

void CASObjectTree::SBlockDelete::operator()(std::byte* block) const {
  ::operator delete[](block, kBlockAlignment);
}

void* CASObjectTree::AddBlock(std::size_t size) {
  auto* block = static_cast<std::byte*>(::operator new[](size == 0 ? 1 : size, kBlockAlignment));
  std::memset(block, 0, size == 0 ? 1 : size);
  mBlocks.emplace_back(block);
  return block;
}

} // namespace Wicker::AppEngineAngelScript
