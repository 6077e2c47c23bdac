#pragma once

#include "Wicker/Core/CEventProvider.h"

namespace Wicker::Core {

/// An event of its own that can also relay one other event: while attached
/// to a source provider, every notification of the source notifies the
/// wrapper's listeners. Notify on the wrapper notifies them directly. The
/// source must outlive the attachment (SetSource(nullptr) or destruction
/// detaches). One thread, as CEventProvider.
class CEventProviderWrapper : public CEventProvider {
public:
  CEventProviderWrapper() : mRelay(this) {}
  ~CEventProviderWrapper() override { SetSource(nullptr); }
  CEventProviderWrapper(const CEventProviderWrapper&) = delete;
  CEventProviderWrapper& operator=(const CEventProviderWrapper&) = delete;

  /// Leaves the previous source and listens to source (null: to none).
  void SetSource(IEventProvider* source);
  IEventProvider* GetSource() const { return mSource; }

private:
  class CRelay : public ICommand {
  public:
    explicit CRelay(CEventProviderWrapper* owner) : mOwner(owner) {}
    void Execute() override { mOwner->Notify(); }

  private:
    CEventProviderWrapper* mOwner;
  };

  CRelay mRelay;
  IEventProvider* mSource = nullptr;
};

} // namespace Wicker::Core
