/*
 * Wraps a platform drop list as a widget and forwards its notifications to the handler a derived
 * class supplies. CreateNativeWindow makes the control, and the item methods then pass straight
 * through to it. They fetch it with GetDropList, which yields null once the window is gone, so the
 * stored pointer is not followed after that. Items added before creation are not remembered.
 */
#include "Wicker/GUI/Widgets/CDropDownListWidgetBase.h"

namespace Wicker::GUI::Widgets {

namespace msg = platform::gui::msg;
namespace controls = platform::gui::controls;

CDropDownListWidgetBase::CDropDownListWidgetBase() {
  SetSize(Core::C2DSize(75, 23));
}

CDropDownListWidgetBase::~CDropDownListWidgetBase() {
  // Detaching comes before destroying: the derived part is already gone here, so a command
  // reflected into HandleNativeMessage would reach the pure virtual GetEventsHandler.
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

bool CDropDownListWidgetBase::CreateNativeWindow(IWidget* parent) {
  std::optional<controls::ControlPlace> place = ControlPlaceUnder(parent, kTabStopStyle);
  if (!place)
    return false;
  controls::DropList* list = controls::DropList::create(*place);
  if (list == nullptr || !AdoptControlWindow(&list->window()))
    return false;
  mList = list;
  if (mFont != nullptr && mFont->GetHandle() != nullptr)
    list->setFont(*mFont->GetHandle());
  return GetLiveWindow() != nullptr;
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font) {
  mFont.reset(font.Clone());
  if (controls::DropList* list = GetDropList(); list != nullptr && mFont->GetHandle() != nullptr)
    list->setFont(*mFont->GetHandle());
}

int CDropDownListWidgetBase::AddString(const char* text) {
  controls::DropList* list = GetDropList();
  // A null text is passed on as an empty string, so it still asks for an item.
  return list != nullptr ? list->addString(text != nullptr ? text : "") : -1;
}

int CDropDownListWidgetBase::GetCount() const {
  const controls::DropList* list = GetDropList();
  return list != nullptr ? list->count() : 0;
}

int CDropDownListWidgetBase::GetSelection() const {
  const controls::DropList* list = GetDropList();
  return list != nullptr ? list->currentSelection() : -1;
}

void CDropDownListWidgetBase::SetSelection(int index) {
  if (controls::DropList* list = GetDropList())
    list->setCurrentSelection(index);
}

void CDropDownListWidgetBase::ResetContent() {
  if (controls::DropList* list = GetDropList())
    list->resetContent();
}

void CDropDownListWidgetBase::InitStorage(int items, int bytes) {
  (void)bytes; // the drawn list keeps its texts as strings
  if (controls::DropList* list = GetDropList(); list != nullptr && items > 0)
    list->reserve(static_cast<std::size_t>(items));
}

void CDropDownListWidgetBase::HandleNativeMessage(INativeEvent& event) {
  // The control's own commands arrive offset by kReflectBase. They end here with result 0, even
  // without a handler or with a code the switch does not list.
  if (event.GetMessageId() == kReflectBase + msg::kCommand) {
    event.SetResult(0);
    IDropDownListEventsHandler* handler = GetEventsHandler();
    if (handler == nullptr)
      return;
    switch (controls::commandCode(event.GetWParam())) {
    case controls::cbn::kSelChange:
      // The command carries no index, so the new selection is read back from the control.
      handler->OnSelectionChanged(GetSelection());
      break;
    case controls::cbn::kSelEndOk:
      handler->OnSelectionEndOk();
      break;
    case controls::cbn::kSelEndCancel:
      handler->OnSelectionEndCancel();
      break;
    default:
      break;
    }
    return;
  }
  if (RouteToControl(event))
    return;
  CWidget::HandleNativeMessage(event);
}

} // namespace Wicker::GUI::Widgets
