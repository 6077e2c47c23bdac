/*
 * Shows a modal message box made of a caption, wrapped text, an optional icon and a row of
 * buttons, and reports one answer. open() builds the window, whose handler then owns the box;
 * run() does the same and waits in a nested loop. Keys, clicks, the timeout, a close request and
 * outside destruction lead to close(), where the first answer wins and later ones are ignored.
 * Time is added up in checkTime() from message stamps and a timer.
 */
#include <platform/gui/dialogs/MessageBox.h>

#include "../controls/Canvas.h"
#include "DialogFrame.h"

#include <platform/gui/Keys.h>
#include <platform/gui/controls/Button.h>

#include <algorithm>
#include <cmath>

namespace platform::gui::dialogs {
namespace {

constexpr std::int32_t kMargin = 12;
constexpr std::int32_t kIconSize = 32;
constexpr std::int32_t kTextMaxWidth = 420;
constexpr std::size_t kMaxLines = 30;
constexpr std::int32_t kButtonWidth = 75;
constexpr std::int32_t kButtonHeight = 23;
constexpr std::int32_t kButtonGap = 8;
constexpr std::uint64_t kTickTimer = 1;
// Button i has the id 100 + i, and handle() subtracts the base again to find its entry in mSpecs.
constexpr std::uint32_t kButtonIdBase = 100;

std::uint32_t iconColor(MessageIcon icon) {
  switch (icon) {
  case MessageIcon::Information:
  case MessageIcon::Question:
    return 0xFF1C6FC9u;
  case MessageIcon::Warning:
    return 0xFFF2B705u;
  case MessageIcon::Error:
    return 0xFFD32F2Fu;
  case MessageIcon::None:
    break;
  }
  return 0;
}

void drawIcon(controls::Canvas& c, MessageIcon icon, const Rect& r) {
  cairo_t* cr = c.cr();
  const double cx = r.left + r.width() / 2.0, cy = r.top + r.height() / 2.0, radius = r.width() / 2.0 - 1;
  c.setColor(iconColor(icon));
  if (icon == MessageIcon::Warning) {
    cairo_move_to(cr, cx, r.top + 1);
    cairo_line_to(cr, r.right - 1, r.bottom - 2);
    cairo_line_to(cr, r.left + 1, r.bottom - 2);
    cairo_close_path(cr);
  } else {
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  }
  cairo_fill(cr);
  const std::uint32_t mark = icon == MessageIcon::Warning ? 0xFF000000u : 0xFFFFFFFFu;
  c.setColor(mark);
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (icon) {
  case MessageIcon::Information:
    cairo_arc(cr, cx, r.top + 9, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, cx, r.top + 15);
    cairo_line_to(cr, cx, r.bottom - 7);
    cairo_stroke(cr);
    break;
  case MessageIcon::Warning:
    cairo_move_to(cr, cx, r.top + 11);
    cairo_line_to(cr, cx, r.bottom - 13);
    cairo_stroke(cr);
    cairo_arc(cr, cx, r.bottom - 7.5, 2, 0, 2 * M_PI);
    cairo_fill(cr);
    break;
  case MessageIcon::Error:
    cairo_move_to(cr, cx - 7, cy - 7);
    cairo_line_to(cr, cx + 7, cy + 7);
    cairo_move_to(cr, cx + 7, cy - 7);
    cairo_line_to(cr, cx - 7, cy + 7);
    cairo_stroke(cr);
    break;
  case MessageIcon::Question:
    cairo_set_line_width(cr, 3);
    // Angles grow clockwise because y points down: the hook runs from the left over the top to 72
    // degrees below the right side, and the line then joins it to the stem.
    cairo_arc(cr, cx, cy - 4, 5.5, M_PI, M_PI * 2.4);
    cairo_line_to(cr, cx, cy + 4);
    cairo_stroke(cr);
    cairo_arc(cr, cx, r.bottom - 8, 2, 0, 2 * M_PI);
    cairo_fill(cr);
    break;
  case MessageIcon::None:
    break;
  }
}

} // namespace

std::shared_ptr<MessageBox> MessageBox::open(UiThread& thread, const MessageRequest& request, Done done) {
  std::shared_ptr<MessageBox> box(new MessageBox());
  // Must be set before build(), which locks it to give the root's handler its owning reference.
  box->mSelf = box;
  box->mRequest = request;
  if (box->mRequest.text.size() > kMaxShownText)
    box->mRequest.text.resize(kMaxShownText);
  box->mDone = std::move(done);
  if (!box->build(thread)) {
    // Dropped before the root goes, because destroying it can reach close() through kDestroy, and
    // the caller of a failed open must get no answer.
    box->mDone = nullptr;
    box->mHold.reset();
    if (box->mRoot && box->mRoot->isAlive())
      box->mRoot->destroy();
    return nullptr;
  }
  return box;
}

int MessageBox::run(UiThread& thread, const MessageRequest& request) {
  // Preset so that a box that could not be opened still yields an answer.
  int result = unattendedAnswer(request);
  bool closed = false;
  std::shared_ptr<MessageBox> box = open(thread, request, [&](int a) {
    result = a;
    closed = true;
  });
  if (!box)
    return result;
  // If the nested loop ends early, close() runs the callback at once, while the locals it refers
  // to still exist.
  if (!thread.runNested([&] { return closed; }) && !closed)
    box->close(unattendedAnswer(request));
  return result;
}

MessageBox::~MessageBox() = default;

bool MessageBox::isOpen() const {
  return !mFinished && mRoot && mRoot->isAlive();
}

bool MessageBox::build(UiThread& thread) {
  mSpecs = buttonsOf(mRequest);
  const Font& font = detail::dialogFont();
  mLineHeight = static_cast<std::int32_t>(std::ceil(font.metrics().lineHeight()));
  mLines = detail::wrapText(font, mRequest.text, kTextMaxWidth, kMaxLines);
  double widest = 0;
  for (const std::string& l : mLines)
    widest = std::max(widest, controls::textWidth(font, l));
  const bool icon = mRequest.icon != MessageIcon::None;
  mTextLeft = kMargin + (icon ? kIconSize + kMargin : 0);
  const std::int32_t textHeight = mLineHeight * static_cast<std::int32_t>(mLines.size());
  mCaption = detail::captionHeight(thread);
  // Text shorter than the icon is centred beside it: 16 pixels of text next to the 32 pixel icon
  // start 8 lower.
  mTextTop = mCaption + kMargin + (icon && textHeight < kIconSize ? (kIconSize - textHeight) / 2 : 0);
  mIconRect = icon ? Rect::ofSize(kMargin, mCaption + kMargin, kIconSize, kIconSize) : Rect{};
  const auto count = static_cast<std::int32_t>(mSpecs.size());
  std::vector<std::int32_t> widths;
  for (const ButtonSpec& s : mSpecs)
    widths.push_back(
        std::max<std::int32_t>(kButtonWidth, std::int32_t(std::ceil(controls::textWidth(font, s.label))) + 20));
  std::int32_t row = kButtonGap * (count - 1);
  for (std::int32_t w : widths)
    row += w;
  const std::int32_t contentBottom = std::max(mTextTop + textHeight, icon ? mCaption + kMargin + kIconSize : 0);
  // Two buttons of 75 with a gap of 8 make a row of 158, or 182 with margins, so the minimum of
  // 200 decides unless the text is wider.
  const std::int32_t width =
      std::max({mTextLeft + static_cast<std::int32_t>(std::ceil(widest)) + kMargin, row + 2 * kMargin, 200});
  const std::int32_t rowTop = contentBottom + kMargin + 4;
  const std::int32_t height = rowTop + kButtonHeight + kMargin;

  mHold = std::make_unique<detail::ModalHold>(thread, mRequest.owner);
  mLastTime = thread.backend().now();
  // The buttons get a weak reference, the root's handler a strong one, so the buttons do not keep
  // the box alive.
  std::weak_ptr<MessageBox> self = mSelf;
  mRoot = detail::makeDialogRoot(thread, kClassName, mRequest.owner, mRequest.caption, width, height,
                                 [keep = mSelf.lock()](Window& w, const Msg& m) { return keep->handle(w, m); });
  if (!mRoot)
    return false;
  std::int32_t x = mRoot->clientRect().width() - kMargin - row;
  for (std::int32_t i = 0; i < count; ++i) {
    controls::Button* b =
        controls::Button::create({mRoot, Rect::ofSize(x, rowTop, widths[std::size_t(i)], kButtonHeight),
                                  kButtonIdBase + std::uint32_t(i), ws::kVisible, mSpecs[std::size_t(i)].label},
                                 controls::ButtonKind::Push);
    if (!b)
      return false;
    b->setPreTranslate([self](const Msg& m) {
      auto box = self.lock();
      return box && box->key(m);
    });
    mButtons.push_back(b);
    x += widths[std::size_t(i)] + kButtonGap;
  }
  setDefault(mRequest.defaultButton >= 0 && mRequest.defaultButton < count ? mRequest.defaultButton : 0);
  if (mRequest.timeout.count() > 0)
    mRoot->setTimer(kTickTimer, std::chrono::milliseconds(50));
  return true;
}

void MessageBox::setDefault(int index) {
  if (mButtons.empty())
    return;
  // Wraps both ways, as % keeps the sign in C++: with three buttons -1 becomes 2 and 3 becomes 0.
  mDefault = (index % int(mButtons.size()) + int(mButtons.size())) % int(mButtons.size());
  for (std::size_t i = 0; i < mButtons.size(); ++i)
    mButtons[i]->setDefault(int(i) == mDefault);
  mButtons[std::size_t(mDefault)]->window().setFocus();
}

void MessageBox::close(int answer) {
  if (mFinished)
    return;
  // Set first, since destroying the root can come back here through kDestroy in handle().
  mFinished = true;
  mAnswer = answer;
  std::shared_ptr<MessageBox> keep = mSelf.lock(); // the root's handler holds us
  mButtons.clear();
  if (mRoot && mRoot->isAlive())
    mRoot->destroy();
  mHold.reset();
  Done done = std::move(mDone);
  mDone = nullptr;
  if (done)
    done(answer);
}

void MessageBox::checkTime(std::uint32_t now) {
  if (mFinished || mRequest.timeout.count() <= 0)
    return;
  // Wrapping differences of the 32-bit event clock; a clock that goes back
  // (another source of timestamps) counts as no time.
  const std::uint32_t step = now - mLastTime;
  if (step < 0x80000000u)
    mElapsed += step;
  mLastTime = now;
  if (mElapsed >= static_cast<std::uint64_t>(mRequest.timeout.count()))
    close(answer::kTimedOut);
}

// Returns true when the key is used up. Both the buttons' pre-translate hook and handle() come
// here, so keys work alike whether a button or the root gets them.
bool MessageBox::key(const Msg& m) {
  if (mFinished)
    return true;
  // Time goes first: a key stamped after the deadline must not answer in place of the timeout.
  checkTime(m.time);
  if (mFinished)
    return true;
  // These characters belong to key presses dealt with below, so they are swallowed too.
  if (m.id == msg::kChar)
    return m.wParam == '\r' || m.wParam == 27 || m.wParam == '\t';
  if (m.id != msg::kKeyDown)
    return false;
  switch (m.wParam) {
  case vk::kReturn:
    close(mSpecs[std::size_t(mDefault)].answer);
    return true;
  case vk::kEscape:
    // Without an escape answer the key is still consumed and the box stays open.
    if (std::optional<int> a = escapeAnswerOf(mRequest))
      close(*a);
    return true;
  case vk::kLeft:
  case vk::kUp:
    setDefault(mDefault - 1);
    return true;
  case vk::kRight:
  case vk::kDown:
  case vk::kTab:
    setDefault(mDefault + 1);
    return true;
  default:
    return false;
  }
}

std::int64_t MessageBox::handle(Window& w, const Msg& m) {
  if (m.time != 0 && (m.id >= msg::kMouseMove && m.id <= msg::kMouseHWheel))
    checkTime(m.time);
  switch (m.id) {
  case msg::kPaint:
    paint(w);
    return 0;
  case msg::kTimer:
    if (m.wParam == kTickTimer)
      checkTime(w.thread().backend().now());
    return 0;
  case msg::kKeyDown:
  case msg::kChar:
    if (key(m))
      return 0;
    break;
  case msg::kCommand: {
    const std::uint32_t id = controls::commandId(m.wParam);
    if (controls::commandCode(m.wParam) == controls::bn::kClicked && id >= kButtonIdBase &&
        id < kButtonIdBase + mSpecs.size())
      close(mSpecs[id - kButtonIdBase].answer);
    return 0;
  }
  case msg::kClose:
    // Returning 0 without defaultProc leaves the box open when the request has no escape answer.
    if (std::optional<int> a = escapeAnswerOf(mRequest))
      close(*a);
    return 0;
  case msg::kDestroy:
    // Destroyed from outside (the thread stops): answer as nobody did.
    if (!mFinished) {
      // Cleared so that close() does not destroy a window already on its way out.
      mRoot = nullptr;
      close(unattendedAnswer(mRequest));
    }
    return 0;
  default:
    break;
  }
  return w.defaultProc(m);
}

void MessageBox::paint(Window& w) {
  controls::Canvas c(w);
  if (!c.isValid())
    return;
  const Rect all = w.clientRect();
  c.fill(all, controls::syscolor::kWindow);
  detail::paintCaption(c, all, mRequest.caption, mCaption);
  // The strip starts 43 above the bottom and the buttons 35 above it, so its edge lies halfway
  // through the 16 pixels that build() leaves between the content and the buttons.
  c.fill(Rect{0, all.bottom - kButtonHeight - 2 * kMargin + 4, all.right, all.bottom}, controls::syscolor::kBtnFace);
  if (!mIconRect.isEmpty())
    drawIcon(c, mRequest.icon, mIconRect);
  const Font& font = detail::dialogFont();
  std::int32_t y = mTextTop;
  for (const std::string& line : mLines) {
    c.text(font, line, mTextLeft, Rect{mTextLeft, y, all.right - kMargin + 2, y + mLineHeight},
           controls::syscolor::kWindowText);
    y += mLineHeight;
  }
}

} // namespace platform::gui::dialogs
