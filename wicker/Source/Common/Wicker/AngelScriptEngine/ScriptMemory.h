#pragma once
// The memory AngelScript takes through its memory functions (the library's
// own blocks, every add-on's: arrays' storage, dictionaries, script
// objects), charged to the account of the engine at work on the thread.
// Skins are outside input: a script growing arrays took all the process's
// memory, so each engine has a budget, past which its scripts get "Out of
// memory".

#include <atomic>
#include <cstddef>

namespace Wicker::AngelScriptEngine {

/// The memory of one engine: the bytes its live blocks hold and its budget.
/// Counted: the engine holds one reference and each live block another, so
/// a block the library frees after the engine is gone still finds it.
class CScriptMemoryAccount {
public:
  /// A new account with one reference (the caller's).
  static CScriptMemoryAccount* Create(std::size_t budget);
  void AddRef() { mReferences.fetch_add(1, std::memory_order_relaxed); }
  void Release();

  std::size_t GetInUse() const { return mInUse.load(std::memory_order_relaxed); }
  std::size_t GetBudget() const { return mBudget.load(std::memory_order_relaxed); }
  void SetBudget(std::size_t budget) { mBudget.store(budget, std::memory_order_relaxed); }

  /// Takes bytes from the budget; false (nothing taken) when they do not
  /// fit. A small block may go past the budget by kSmallBlockReserve, so
  /// that the library can still unwind the script that ran out (its
  /// exception text, a context's state) after a large block was refused.
  bool Take(std::size_t bytes);
  /// True once a block was refused since the last call (which clears it).
  bool TakeRefusal() { return mRefused.exchange(false, std::memory_order_relaxed); }
  void Give(std::size_t bytes) { mInUse.fetch_sub(bytes, std::memory_order_relaxed); }

  static constexpr std::size_t kSmallBlock = std::size_t(64) << 10;
  static constexpr std::size_t kSmallBlockReserve = std::size_t(16) << 20;

private:
  explicit CScriptMemoryAccount(std::size_t budget) : mBudget(budget) {}
  std::atomic<std::size_t> mInUse{0};
  std::atomic<std::size_t> mBudget;
  std::atomic<int> mReferences{1};
  std::atomic<bool> mRefused{false};
};

/// Charges what the library allocates on this thread to account (none: no
/// account) until the scope ends; the previous account then again.
class CScriptMemoryScope {
public:
  explicit CScriptMemoryScope(CScriptMemoryAccount* account);
  ~CScriptMemoryScope();
  CScriptMemoryScope(const CScriptMemoryScope&) = delete;
  CScriptMemoryScope& operator=(const CScriptMemoryScope&) = delete;

private:
  CScriptMemoryAccount* mPrevious;
};

/// The library's memory functions. A block larger than maxBlock is always
/// refused; a block of at least kMappedBlock bytes is mapped on its own, so
/// that freeing it hands its pages back to the system at once.
void* AllocateScriptMemory(std::size_t bytes);
void FreeScriptMemory(void* block);
/// The largest single block (set once, before the first engine).
void SetMaxScriptBlock(std::size_t maxBlock);
inline constexpr std::size_t kMappedBlock = std::size_t(1) << 20;

} // namespace Wicker::AngelScriptEngine
