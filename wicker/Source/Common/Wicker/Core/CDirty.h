#pragma once

#include "Wicker/Core/IDirty.h"

namespace Wicker::Core {

/// A change flag, clear at construction.
class CDirty : public IDirty {
public:
  bool IsDirty() const override { return mDirty; }
  void ClearDirty() override { mDirty = false; }
  void SetDirty() override { mDirty = true; }

private:
  bool mDirty = false;
};

} // namespace Wicker::Core
