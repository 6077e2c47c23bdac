#pragma once

// A listener that counts its calls, registered on one event for its lifetime.

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEventProvider.h"

namespace Wicker::DataModel::Testing {

class CCounter : public Core::ICommand {
public:
  explicit CCounter(Core::IEventProvider* event) : mEvent(event) { mEvent->AddListener(this); }
  ~CCounter() override { mEvent->RemoveListener(this); }
  CCounter(const CCounter&) = delete;
  CCounter& operator=(const CCounter&) = delete;
  void Execute() override { ++count; }
  int count = 0;

private:
  Core::IEventProvider* mEvent;
};

} // namespace Wicker::DataModel::Testing
