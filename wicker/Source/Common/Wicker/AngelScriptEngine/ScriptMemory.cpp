#include "Wicker/AngelScriptEngine/ScriptMemory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include <platform/os/PageMapping.h>

namespace Wicker::AngelScriptEngine {

namespace {

thread_local CScriptMemoryAccount* tAccount = nullptr;
std::size_t gMaxBlock = SIZE_MAX;

// Before each block: its account and its size. Sixteen bytes keep the
// block's start as aligned as malloc's.
struct alignas(16) SBlockHead {
  CScriptMemoryAccount* account;
  std::size_t bytes;
};

std::size_t MappedLength(std::size_t bytes) {
  return sizeof(SBlockHead) + bytes;
}

} // namespace

CScriptMemoryAccount* CScriptMemoryAccount::Create(std::size_t budget) {
  return new CScriptMemoryAccount(budget);
}

void CScriptMemoryAccount::Release() {
  if (mReferences.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete this;
}

bool CScriptMemoryAccount::Take(std::size_t bytes) {
  const std::size_t budget = GetBudget();
  const std::size_t limit = bytes < kSmallBlock ? budget + kSmallBlockReserve : budget;
  std::size_t used = mInUse.load(std::memory_order_relaxed);
  do {
    if (bytes > limit || used > limit - bytes) {
      mRefused.store(true, std::memory_order_relaxed);
      return false;
    }
  } while (!mInUse.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
  return true;
}

CScriptMemoryScope::CScriptMemoryScope(CScriptMemoryAccount* account) : mPrevious(tAccount) {
  tAccount = account;
}

CScriptMemoryScope::~CScriptMemoryScope() {
  tAccount = mPrevious;
}

void SetMaxScriptBlock(std::size_t maxBlock) {
  gMaxBlock = maxBlock;
}

void* AllocateScriptMemory(std::size_t bytes) {
  // A script picks its arrays' lengths: "array<int> a(900000000)" took
  // 3.6 GB at once. No block the library needs itself comes near the bound.
  if (bytes > gMaxBlock)
    return nullptr;
  CScriptMemoryAccount* account = tAccount;
  if (account != nullptr && !account->Take(bytes))
    return nullptr;
  void* raw = nullptr;
  if (bytes >= kMappedBlock) {
    // Large blocks would stay in the heap's free lists (or a sanitizer's
    // quarantine) after the skin went; mapped, they leave the process.
    raw = platform::os::mapPages(MappedLength(bytes));
  } else {
    raw = std::malloc(sizeof(SBlockHead) + bytes);
  }
  if (raw == nullptr) {
    if (account != nullptr)
      account->Give(bytes);
    return nullptr;
  }
  auto* head = new (raw) SBlockHead{account, bytes};
  if (account != nullptr)
    account->AddRef();
  return head + 1;
}

void FreeScriptMemory(void* block) {
  if (block == nullptr)
    return;
  SBlockHead* head = static_cast<SBlockHead*>(block) - 1;
  const SBlockHead kept = *head;
  if (kept.bytes >= kMappedBlock)
    platform::os::unmapPages(head, MappedLength(kept.bytes));
  else
    std::free(head);
  if (kept.account != nullptr) {
    kept.account->Give(kept.bytes);
    kept.account->Release();
  }
}

} // namespace Wicker::AngelScriptEngine
