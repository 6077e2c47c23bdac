#pragma once

// A collection of a skin: a count of items made from recorded content, with
// an event before the count changes (the new count) and one after the items
// changed.

#include "Wicker/Containers/ICount.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/IEventProvider.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::DataModel {

class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect {
public:
  /// Fired with the new count before any item changes.
  virtual Core::TIArgEventProvider<int>* GetCountChangingEvent() = 0;
  /// Fired after the items changed.
  virtual Core::IEventProvider* GetChangedEvent() = 0;
  /// Checks the content once; later calls answer true at once.
  virtual bool Compile() = 0;
};

class ICollection : public virtual IConstCollection, public virtual Containers::ICount {};

} // namespace Wicker::DataModel

WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCollection, "IConstCollection",
                         "{678763D0-382C-4946-A1B9-5F13ACD72127}")
