#include "Wicker/GUI/Widgets/CTextEditBoxBase.h"

#include <cstring>

namespace Wicker::GUI::Widgets {

namespace msg = platform::gui::msg;
namespace controls = platform::gui::controls;

namespace {
constexpr std::uint32_t kRgbMask = 0xFFFFFFu;
constexpr std::uint64_t kEnter = 13;
constexpr std::uint64_t kTab = 9;
constexpr std::uint64_t kCtrlC = 3;
} // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>* value)
    : mValue(value), mValueListener(this, &CTextEditBoxBase::OnValueChanged),
      mTextColor(controls::syscolor::kWindowText & kRgbMask), mBackground(controls::syscolor::kWindow & kRgbMask),
      mEditBackground(controls::syscolor::kWindow & kRgbMask) {
  SetSize(Core::C2DSize(75, 23));
  if (mValue != nullptr)
    mValue->GetValueChangedEvent()->AddListener(&mValueListener);
}

CTextEditBoxBase::~CTextEditBoxBase() {
  if (mValue != nullptr)
    mValue->GetValueChangedEvent()->RemoveListener(&mValueListener);
  // The window goes before the members its handling reads.
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

bool CTextEditBoxBase::CreateNativeWindow(IWidget* parent) {
  std::optional<controls::ControlPlace> place = ControlPlaceUnder(parent, kTabStopStyle);
  if (!place)
    return false;
  controls::Edit* edit = controls::Edit::create(*place, mShowEdges);
  if (edit == nullptr || !AdoptControlWindow(&edit->window()))
    return false;
  mEdit = edit;
  if (mFont != nullptr && mFont->GetHandle() != nullptr)
    edit->setFont(*mFont->GetHandle());
  SetTabStop(true);
  mUpdating = true;
  const char* text = mValue != nullptr ? mValue->GetValue() : nullptr;
  edit->setText(text != nullptr ? text : "");
  mUpdating = false;
  return GetLiveWindow() != nullptr;
}

std::string CTextEditBoxBase::ReadWindowText() const {
  controls::Edit* edit = GetEdit();
  return edit != nullptr ? edit->text() : std::string();
}

void CTextEditBoxBase::Commit() {
  if (!mModified)
    return;
  mModified = false;
  if (mValue != nullptr)
    mValue->SetValue(ReadWindowText().c_str());
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font) {
  mFont.reset(font.Clone());
  if (controls::Edit* edit = GetEdit(); edit != nullptr && mFont->GetHandle() != nullptr)
    edit->setFont(*mFont->GetHandle());
}

void CTextEditBoxBase::SelectAll() {
  const char* text = mValue != nullptr ? mValue->GetValue() : nullptr;
  if (text == nullptr)
    return;
  if (controls::Edit* edit = GetEdit())
    edit->setSelection(0, std::strlen(text));
}

void CTextEditBoxBase::InvalidateAll() {
  CWidgetRoot::InvalidateAll();
  controls::Edit* edit = GetEdit();
  if (mUpdating || edit == nullptr)
    return;
  // The guard stops the loop in which the new text's EN_UPDATE writes the
  // value again and the value's change asks for another refresh.
  mUpdating = true;
  const char* text = mValue != nullptr ? mValue->GetValue() : nullptr;
  const std::string shown = text != nullptr ? text : "";
  if (edit->text() != shown)
    edit->setText(shown);
  mUpdating = false;
}

void CTextEditBoxBase::SetTextColor(std::uint32_t rgb) {
  rgb &= kRgbMask;
  if (rgb == mTextColor)
    return;
  mTextColor = rgb;
  InvalidateAll();
}

void CTextEditBoxBase::SetBackgroundColor(std::uint32_t rgb) {
  rgb &= kRgbMask;
  if (rgb == mBackground)
    return;
  mBackground = rgb;
  InvalidateAll();
}

void CTextEditBoxBase::SetEditBackgroundColor(std::uint32_t rgb) {
  rgb &= kRgbMask;
  if (rgb == mEditBackground)
    return;
  mEditBackground = rgb;
  InvalidateAll();
}

void CTextEditBoxBase::HandleNativeMessage(INativeEvent& event) {
  const std::uint32_t id = event.GetMessageId();
  switch (id) {
  case msg::kSetFocus:
    if (mValue != nullptr)
      mValue->BeginCapture();
    RouteToControl(event);
    event.SetResult(0);
    return;
  case msg::kKillFocus:
    Commit();
    if (mValue != nullptr)
      mValue->EndCapture();
    RouteToControl(event);
    return;
  case msg::kDestroy:
    // A window destroyed with the focus hears no loss of it: the gesture
    // the focus began ends here, and nothing more is written (what Enter
    // or the focus's loss committed stays). Left open, it would end later
    // with the box object, in the middle of the next gesture on its value.
    if (mValue != nullptr)
      mValue->EndCapture();
    if (!RouteToControl(event))
      CWidget::HandleNativeMessage(event);
    return;
  case msg::kChar:
    if (event.GetWParam() == kEnter) {
      // Enter commits the edit; the control never sees it. A listener may
      // close the box (a fine-edit dialog does): its loss of focus then ends
      // the gesture, so that the parameter sees one gesture for the edit. A
      // box still open ends the edit and opens the next one.
      Commit();
      event.SetResult(0);
      mEnterEvent.Notify();
      if (!HasHandle())
        return;
      if (mValue != nullptr) {
        mValue->EndCapture();
        mValue->BeginCapture();
      }
      CWidgetRoot::InvalidateAll();
      return;
    }
    if (event.GetWParam() == kTab) {
      event.SetResult(0);
      CWidgetRoot::InvalidateAll();
      return;
    }
    if (event.GetWParam() != kCtrlC)
      mModified = true;
    RouteToControl(event);
    CWidgetRoot::InvalidateAll();
    return;
  case kReflectBase + msg::kCommand:
    if (controls::commandCode(event.GetWParam()) == controls::en::kUpdate && mChangeOnType && !mUpdating &&
        mValue != nullptr)
      mValue->SetValue(ReadWindowText().c_str());
    event.SetResult(0);
    return;
  case kReflectBase + msg::kCtlColorEdit:
  case kReflectBase + msg::kCtlColorStatic: {
    platform::gui::Window* window = GetLiveWindow();
    if (window == nullptr || static_cast<HWND>(event.GetLParam()) != window->handle()) {
      event.SetResult(0);
      return;
    }
    if (auto* colors = reinterpret_cast<controls::ControlColors*>(static_cast<std::uintptr_t>(event.GetWParam()))) {
      colors->text = 0xFF000000u | mTextColor;
      colors->background = 0xFF000000u | mEditBackground;
      // The background colour fills the control around the characters.
      colors->fill = 0xFF000000u | mBackground;
    }
    event.SetResult(1);
    return;
  }
  default:
    if (RouteToControl(event))
      return;
    CWidget::HandleNativeMessage(event);
  }
}

} // namespace Wicker::GUI::Widgets
