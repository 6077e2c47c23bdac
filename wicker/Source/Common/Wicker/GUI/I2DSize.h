#pragma once

#include "Wicker/Core/C2DSize.h"
#include "Wicker/Core/IEventProvider.h"

namespace Wicker::Graphics {

/// A size with its change event.
class IConst2DSize {
public:
  virtual Core::C2DSize GetSize() = 0;
  virtual Core::IEventProvider* GetSizeChangedEvent() = 0;
  virtual ~IConst2DSize() = default;
};

class I2DSize : public virtual IConst2DSize {
public:
  virtual void SetSize(Core::C2DSize size) = 0;
};

} // namespace Wicker::Graphics
