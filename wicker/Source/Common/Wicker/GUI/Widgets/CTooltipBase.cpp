/*
 * Keeps a tip control in step with a text value and with the mouse over the widget it follows.
 * Either creation call drops the previous tip, makes a new one for the host's live window, replays
 * the stored font, colours and delays, and only then adds the event listeners. The font, colour
 * and delay setters store their value and also pass it on when a tip exists, so they work before
 * or after creation. Later events find the window again by its handle, and teardown removes the
 * followed widget's listeners before the tip goes.
 */
#include "Wicker/GUI/Widgets/CTooltipBase.h"

#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/INativeEvent.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/Graphics/CFont.h"

namespace Wicker::GUI::Widgets {

namespace msg = platform::gui::msg;
namespace controls = platform::gui::controls;
using controls::TipDelay;

namespace {

/// The platform's drawn tip.
class CPlatformTip : public ITipControl {
public:
  explicit CPlatformTip(platform::gui::UiThread& thread) : mTip(thread) {}
  void AddWindowTool(platform::gui::Window& window, const std::string& text) override {
    mTip.addWindowTool(window, text);
  }
  void UpdateText(platform::gui::Window& window, const std::string& text) override { mTip.updateText(window, text); }
  void SetMaxWidth(std::int32_t px) override { mTip.setMaxWidth(px); }
  void SetColors(std::uint32_t background, std::uint32_t text) override { mTip.setColors(background, text); }
  void SetDelay(TipDelay which, std::uint32_t ms) override { mTip.setDelay(which, ms); }
  void Activate(bool active) override { mTip.activate(active); }
  void SetFont(const platform::gui::Font& font) override { mTip.setFont(font); }
  const platform::gui::Font* GetFont() const override { return &mTip.font(); }
  void RelayEvent(platform::gui::Window& from, const platform::gui::Msg& message) override {
    mTip.relayEvent(from, message);
  }
  controls::Tooltip* GetPlatformTip() override { return &mTip; }

private:
  controls::Tooltip mTip;
};

TipControlFactory& Factory() {
  static TipControlFactory factory;
  return factory;
}

constexpr std::uint32_t Argb(std::uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFFFFFFu);
}

} // namespace

// Read at each creation: a tooltip that already has a tip keeps it and meets the new factory when
// it is created again. An empty function brings back the platform's tip.
void CTooltipBase::SetTipControlFactory(TipControlFactory factory) {
  Factory() = std::move(factory);
}

CTooltipBase::CTooltipBase(const Core::TIConstValue<const char*>* text, int tipStyle)
    : mText(text), mTipStyle(tipStyle), mFont(Graphics::GetDefaultFont().Clone()),
      mNativeListener(this, &CTooltipBase::OnNativeEvent), mMouseOverListener(this, &CTooltipBase::OnMouseOverChanged),
      mTextListener(this, &CTooltipBase::OnTextChanged) {
  if (mText != nullptr)
    const_cast<Core::TIConstValue<const char*>*>(mText)->GetValueChangedEvent()->AddListener(&mTextListener);
}

CTooltipBase::~CTooltipBase() {
  Unfollow();
  mTip.reset();
  if (mText != nullptr)
    const_cast<Core::TIConstValue<const char*>*>(mText)->GetValueChangedEvent()->RemoveListener(&mTextListener);
}

// Can be repeated: the pointers are cleared, so a second call removes nothing. It calls through
// both pointers, so the followed widgets must still exist when it runs.
void CTooltipBase::Unfollow() {
  if (mFollowed != nullptr)
    mFollowed->GetEventProvider()->RemoveListener(&mNativeListener);
  if (mFollowedLight != nullptr)
    mFollowedLight->GetMouseOverChangedEvent()->RemoveListener(&mMouseOverListener);
  mFollowed = nullptr;
  mFollowedLight = nullptr;
  mToolWindow = 0;
}

std::string CTooltipBase::CurrentText() const {
  const char* text = mText != nullptr ? mText->GetValue() : nullptr;
  return text != nullptr ? text : "";
}

bool CTooltipBase::CreateTooltipWindow(IWidget* host) {
  // Clearing first means a failed creation leaves no tip and no listener from the previous host.
  Unfollow();
  mTip.reset();
  auto* hostBase = dynamic_cast<CWidgetBase*>(host);
  platform::gui::Window* window = hostBase != nullptr ? hostBase->GetLiveWindow() : nullptr;
  if (window == nullptr)
    return false;
  mTip = Factory() ? Factory()(window->thread(), GetWindowStyle()) : std::make_unique<CPlatformTip>(window->thread());
  if (mTip == nullptr)
    return false;
  // The handle is kept rather than the window pointer, so later events can notice that the window
  // has gone.
  mToolWindow = window->handle();
  // The default font is not sent: the tip keeps its own.
  if (mFontSet && mFont->GetHandle() != nullptr)
    mTip->SetFont(*mFont->GetHandle());
  mTip->AddWindowTool(*window, "No text");
  mTip->UpdateText(*window, CurrentText());
  mTip->SetMaxWidth(kMaxTipWidth);
  if (mBackground || mTextColor)
    ApplyColors();
  // Initial and reshow share one value. Only the low 16 bits go out: -1 becomes 0xFFFF, and 70000
  // becomes 4464.
  if (mInitialDelay) {
    mTip->SetDelay(TipDelay::Initial, static_cast<std::uint32_t>(*mInitialDelay) & 0xFFFFu);
    mTip->SetDelay(TipDelay::Reshow, static_cast<std::uint32_t>(*mInitialDelay) & 0xFFFFu);
  }
  if (mShowTime)
    mTip->SetDelay(TipDelay::AutoPop, static_cast<std::uint32_t>(*mShowTime) & 0xFFFFu);
  return true;
}

bool CTooltipBase::CreateNativeWindow(IWidget* parent) {
  if (!CreateTooltipWindow(parent))
    return false;
  mFollowed = parent;
  mFollowed->GetEventProvider()->AddListener(&mNativeListener);
  mFollowed->SetMouseSensitive(true);
  return true;
}

bool CTooltipBase::CreateInParentObject(CLightWidget* parent) {
  IWidget* host = parent != nullptr ? parent->GetHostWidget() : nullptr;
  if (host == nullptr || !CreateTooltipWindow(host))
    return false;
  // A light widget has no messages of its own: its host's are relayed.
  mFollowed = host;
  mFollowed->GetEventProvider()->AddListener(&mNativeListener);
  // Kept beside the host because the tool covers the whole host window: this widget's mouse-over
  // event tells that the pointer left it while still inside the host.
  mFollowedLight = parent;
  parent->GetMouseOverChangedEvent()->AddListener(&mMouseOverListener);
  parent->SetMouseSensitive(true);
  return true;
}

void CTooltipBase::Detach() {
  Unfollow();
  mTip.reset();
}

// The tip takes both colours in one call, so an unset one is filled with the system's tip colour.
// Argb adds the opaque alpha that the stored values lack: 0x102030 goes out as 0xFF102030.
void CTooltipBase::ApplyColors() {
  if (mTip != nullptr)
    mTip->SetColors(Argb(mBackground.value_or(controls::syscolor::kInfoBk)),
                    Argb(mTextColor.value_or(controls::syscolor::kInfoText)));
}

void CTooltipBase::SetBackgroundColor(std::uint32_t rgb) {
  mBackground = rgb & 0xFFFFFFu;
  ApplyColors();
}

void CTooltipBase::SetTextColor(std::uint32_t rgb) {
  mTextColor = rgb & 0xFFFFFFu;
  ApplyColors();
}

// Comparing descriptions keeps the held object, and pointers handed out earlier, while the tip's
// font is unchanged; a different font replaces it and ends those pointers. mFontSet stays as it
// was, so a font merely read from the tip is not sent to the next one.
const Graphics::IFont* CTooltipBase::GetFont() {
  const platform::gui::Font* drawn = mTip != nullptr ? mTip->GetFont() : nullptr;
  if (drawn == nullptr || drawn->isNull())
    return mFont.get();
  const platform::gui::Font* held = mFont->GetHandle();
  if (held == nullptr || !(held->description() == drawn->description()))
    mFont = std::make_unique<Graphics::CFont>(new platform::gui::Font(*drawn));
  return mFont.get();
}

void CTooltipBase::SetFont(const Graphics::IFont& font) {
  mFontSet = true;
  // The clone is made before the old font is deleted, so passing the result of GetFont works.
  mFont.reset(font.Clone());
  if (mTip != nullptr && mFont->GetHandle() != nullptr)
    mTip->SetFont(*mFont->GetHandle());
}

void CTooltipBase::SetInitialDelay(std::int32_t ms) {
  mInitialDelay = ms;
  if (mTip != nullptr) {
    mTip->SetDelay(TipDelay::Initial, static_cast<std::uint32_t>(ms) & 0xFFFFu);
    mTip->SetDelay(TipDelay::Reshow, static_cast<std::uint32_t>(ms) & 0xFFFFu);
  }
}

void CTooltipBase::SetShowTime(std::int32_t ms) {
  mShowTime = ms;
  if (mTip != nullptr)
    mTip->SetDelay(TipDelay::AutoPop, static_cast<std::uint32_t>(ms) & 0xFFFFu);
}

void CTooltipBase::OnTextChanged() {
  if (mTip == nullptr)
    return;
  if (platform::gui::Window* window = FindWindow(mToolWindow))
    mTip->UpdateText(*window, CurrentText());
}

void CTooltipBase::OnNativeEvent(IEvent& event) {
  INativeEvent* native = event.GetNativeEvent();
  platform::gui::Window* window = FindWindow(mToolWindow);
  if (native == nullptr || mTip == nullptr || window == nullptr)
    return;
  // A press is relayed as a mouse move with the press's own position and time.
  const auto relayMove = [&] {
    mTip->RelayEvent(*window, {msg::kMouseMove, 0, native->GetLParam(), native->GetTime()});
  };
  switch (native->GetMessageId()) {
  case msg::kMouseMove:
    relayMove();
    break;
  case msg::kLButtonDown:
  case msg::kRButtonDown:
  case msg::kMButtonDown:
    if (mShowOnClick) {
      mTip->Activate(true);
      relayMove();
    } else {
      // Stays off until a button release or a mouse leave, so moves with the button held bring up
      // no tip.
      mTip->Activate(false);
    }
    break;
  case msg::kLButtonUp:
  case msg::kRButtonUp:
  case msg::kMButtonUp:
    mTip->Activate(true);
    break;
  case msg::kMouseLeave:
    // Off hides the tip; on again at once readies it for the next entry.
    mTip->Activate(false);
    mTip->Activate(true);
    break;
  default:
    break;
  }
}

void CTooltipBase::OnMouseOverChanged() {
  if (mFollowedLight != nullptr && !mFollowedLight->IsMouseOver() && mTip != nullptr) {
    mTip->Activate(false);
    mTip->Activate(true);
  }
}

} // namespace Wicker::GUI::Widgets
