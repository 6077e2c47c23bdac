#pragma once

// Listeners that write their name into one shared log, so a test reads the
// order in which events fired; each is registered for its lifetime.

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEventProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace Wicker::DataModel::Testing {

class CEventLog {
public:
  CEventLog() = default;
  CEventLog(const CEventLog&) = delete;
  CEventLog& operator=(const CEventLog&) = delete;

  /// Logs name whenever event fires, until the log goes.
  void Listen(Core::IEventProvider* event, std::string name) {
    mListeners.push_back(std::make_unique<CEntry>(*this, event, std::move(name)));
  }
  std::vector<std::string> entries;

private:
  class CEntry : public Core::ICommand {
  public:
    CEntry(CEventLog& log, Core::IEventProvider* event, std::string name)
        : mLog(log), mEvent(event), mName(std::move(name)) {
      mEvent->AddListener(this);
    }
    ~CEntry() override { mEvent->RemoveListener(this); }
    void Execute() override { mLog.entries.push_back(mName); }

  private:
    CEventLog& mLog;
    Core::IEventProvider* mEvent;
    std::string mName;
  };
  std::vector<std::unique_ptr<CEntry>> mListeners;
};

using TLog = std::vector<std::string>;

} // namespace Wicker::DataModel::Testing
