#pragma once
// Objects a skin widget publishes to its skin by id: one interface of an
// object the widget keeps (the entry owns nothing but itself).

#include <cstring>

#include "Wicker/GUI/IWidget.h"
#include "Wicker/Runtime/IDynamicObject.h"
#include "Wicker/System/IThreadInvoker.h"

WICKER_DECLARE_TYPE_INFO(Wicker::System::IThreadInvoker, "System::IThreadInvoker",
                         "{5E0B7A43-2C1D-4F7E-9B61-8A2D3C4E5F60}")
WICKER_DECLARE_TYPE_INFO(Wicker::GUI::IWidget, "GUI::IWidget", "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}")

namespace Wicker::AppEngine {

/// Answers I's interface id with the object; not owned.
template <class I> class TInterfaceEntry : public Runtime::IDynamicObject {
public:
  explicit TInterfaceEntry(I* object) : mObject(object) {}
  const void* GetInterface(const char* id) const override { return Matches(id) ? mObject : nullptr; }
  void* GetInterface(const char* id) override { return Matches(id) ? mObject : nullptr; }

private:
  static bool Matches(const char* id) { return id != nullptr && std::strcmp(id, Runtime::TTypeInfo<I>::GetId()) == 0; }
  I* mObject;
};

} // namespace Wicker::AppEngine
