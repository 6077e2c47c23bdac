#pragma once
// The plain drop-down list: the owner fills it with texts and hears of the
// user's choice through the selection-changed event (read GetSelection).

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/GUI/Widgets/CDropDownListWidgetBase.h"

namespace Wicker::GUI::Widgets {

class CDropDownList : public CDropDownListWidgetBase {
public:
  class CDropDownListEventsHandler : public IDropDownListEventsHandler {
  public:
    void OnSelectionEndOk() override {}
    void OnSelectionChanged(int index) override;
    void OnSelectionEndCancel() override {}
    Core::CEventProvider selectionChanged;
  };

  IDropDownListEventsHandler* GetEventsHandler() override { return &mEventsHandler; }
  /// Notified once per change the user makes; SetSelection notifies nothing.
  Core::IEventProvider* GetSelectionChangedEvent() { return &mEventsHandler.selectionChanged; }

private:
  CDropDownListEventsHandler mEventsHandler;
};

} // namespace Wicker::GUI::Widgets
