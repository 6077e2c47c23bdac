// The drawn message box on the memory back end: every button set answered
// by keys and by clicks, Escape only where it may, the event-time timeout,
// custom labels, bad input (huge text, too many labels, an owner that is
// gone), and the hold on the owner's input.
#include "DialogsTestSupport.h"

#include <platform/gui/Keys.h>
#include <platform/gui/controls/Button.h>
#include <platform/gui/dialogs/MessageBox.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

using namespace platform::gui::dialogs;

// One row of the button table. Labels, when given, replace the set's own buttons; an empty escape
// means that Escape must leave the box open.
struct SetCase {
  MessageButtons set;
  std::vector<std::string> labels;
  std::vector<int> answers; // per button, left to right
  std::optional<int> escape;
};

class MessageBoxSets : public ::testing::TestWithParam<SetCase> {};

// Opens a box, lets act work on it and returns the answer. Nothing is returned both when opening
// fails and when the box is still open afterwards; the former also records a failure.
std::optional<int> run(DialogBench& b, const MessageRequest& r, const std::function<void(MessageBox&)>& act) {
  std::optional<int> answer;
  auto box = MessageBox::open(b.ui(), r, [&](int a) { answer = a; });
  EXPECT_TRUE(box);
  if (!box)
    return std::nullopt;
  // The loop runs until idle before act, so that act meets a box whose opening messages have been
  // handled.
  b.ui().pumpUntilIdle();
  act(*box);
  b.ui().pumpUntilIdle();
  // An answer and a closed box must come together: neither a closed box without an answer nor an
  // answer from an open one passes.
  EXPECT_EQ(answer.has_value(), !box->isOpen());
  if (box->isOpen()) {
    // The callback refers to a local of this function, so the box must not stay open past the
    // return. The -99 may reach the callback but is not passed on.
    box->close(-99); // still open: no answer
    return std::nullopt;
  }
  return answer;
}

TEST_P(MessageBoxSets, EachButtonAnswersByClickAndByKeysAndEscapeOnlyWhereItMay) {
  const SetCase& c = GetParam();
  DialogBench b;
  MessageRequest r;
  r.caption = "Question";
  r.text = "Go on?";
  r.buttons = c.set;
  r.customLabels = c.labels;
  for (std::size_t i = 0; i < c.answers.size(); ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    EXPECT_EQ(run(b, r,
                  [&](MessageBox& m) {
                    // ASSERT leaves only this lambda. The box then stays open, run returns
                    // nothing, and the outer comparison fails as well.
                    ASSERT_EQ(m.buttons().size(), c.answers.size());
                    b.click(m.buttons()[i]->window());
                  }),
              c.answers[i]);
    // By keys: Right moves the default button along, Enter presses it.
    EXPECT_EQ(run(b, r,
                  [&](MessageBox& m) {
                    // Starts from button 0, so the third button, i = 2, takes two presses and the
                    // first none.
                    for (std::size_t k = 0; k < i; ++k)
                      b.key(*m.window(), vk::kRight);
                    // Checked before Enter, so a fault in moving the default shows apart from one
                    // in answering.
                    EXPECT_EQ(m.defaultIndex(), int(i));
                    b.key(*m.window(), vk::kReturn, '\r');
                  }),
              c.answers[i]);
    // The request's default button is the one Enter presses.
    r.defaultButton = int(i);
    EXPECT_EQ(run(b, r, [&](MessageBox& m) { b.key(*m.window(), vk::kReturn, '\r'); }), c.answers[i]);
    // The request is reused, and the next round's Right presses count from button 0.
    r.defaultButton = 0;
  }
  const std::optional<int> escaped = run(b, r, [&](MessageBox& m) { b.key(*m.window(), vk::kEscape, 27); });
  EXPECT_EQ(escaped, c.escape);
}

// Custom labels answer 23, 24, 25 and 26 by position, whatever the set. That is why OkCancel with
// labels has no Escape answer here, while the plain set answers kCancel. A lone Ok button is also
// what Escape answers.
INSTANTIATE_TEST_SUITE_P(
    Each, MessageBoxSets,
    ::testing::Values(
        SetCase{MessageButtons::Ok, {}, {answer::kOk}, answer::kOk},
        SetCase{MessageButtons::OkCancel, {}, {answer::kOk, answer::kCancel}, answer::kCancel},
        SetCase{MessageButtons::YesNo, {}, {answer::kYes, answer::kNo}, std::nullopt},
        SetCase{MessageButtons::YesNoCancel, {}, {answer::kYes, answer::kNo, answer::kCancel}, answer::kCancel},
        SetCase{MessageButtons::RetryCancel, {}, {answer::kRetry, answer::kCancel}, answer::kCancel},
        SetCase{MessageButtons::AbortRetryIgnore, {}, {answer::kAbort, answer::kRetry, answer::kIgnore}, std::nullopt},
        SetCase{MessageButtons::OkCancel, {"One", "Two", "Three", "Four"}, {23, 24, 25, 26}, std::nullopt},
        // A fifth label is left out; one label is a box of its own.
        SetCase{MessageButtons::Ok, {"A", "B", "C", "D", "E"}, {23, 24, 25, 26}, std::nullopt},
        SetCase{MessageButtons::YesNo, {"Only"}, {23}, std::nullopt}));

TEST(MessageBox, ButtonLabelsFollowTheSetAndTheFirstIsTheDefault) {
  DialogBench b;
  MessageRequest r;
  r.buttons = MessageButtons::AbortRetryIgnore;
  // The callback is empty, as this test reads only the buttons; the box must still close without
  // one.
  auto box = MessageBox::open(b.ui(), r, {});
  ASSERT_TRUE(box);
  std::vector<std::string> labels;
  for (controls::Button* button : box->buttons())
    labels.push_back(button->text());
  EXPECT_EQ(labels, (std::vector<std::string>{"Abort", "Retry", "Ignore"}));
  EXPECT_TRUE(box->buttons()[0]->isDefault());
  EXPECT_FALSE(box->buttons()[1]->isDefault());
  box->close(0);
}

TEST(MessageBox, EscapeAnswerOfTheRequestClosesBoxesWithoutCancel) {
  DialogBench b;
  MessageRequest r;
  r.customLabels = {"Keep", "Drop"};
  // The custom buttons answer 23 and 24, so kCancel can come only from this field.
  r.escapeAnswer = answer::kCancel;
  EXPECT_EQ(run(b, r, [&](MessageBox& m) { b.key(*m.window(), vk::kEscape, 27); }), answer::kCancel);
}

TEST(MessageBox, TimeoutCountsEventTimeAndAnswersMinusOne) {
  DialogBench b;
  MessageRequest r;
  r.buttons = MessageButtons::OkCancel;
  r.timeout = std::chrono::milliseconds(2000);
  std::optional<int> answer;
  auto box = MessageBox::open(b.ui(), r, [&](int a) { answer = a; });
  ASSERT_TRUE(box);
  Window& w = *box->window();
  // The two waits add up: 1500 ms is short of the 2000 ms limit, and 1500 + 600 = 2100 ms is past
  // it. The limit counts from the opening, and the pointer event in between must not restart it.
  b.waitAndMove(w, 1500);
  EXPECT_FALSE(answer);
  b.waitAndMove(w, 600);
  EXPECT_EQ(answer, answer::kTimedOut);
  EXPECT_FALSE(box->isOpen());
}

TEST(MessageBox, TimeoutsOfZeroAndOfAThousandMillionSecondsNeverRunOut) {
  // Zero means no limit. A thousand million seconds are 10^12 ms, far beyond a 32-bit millisecond
  // count, so a limit cut to 32 bits would run out within the waits below.
  for (long long seconds : {0LL, 1000000000LL}) {
    SCOPED_TRACE(seconds);
    DialogBench b;
    MessageRequest r;
    r.timeout = std::chrono::seconds(seconds);
    std::optional<int> answer;
    auto box = MessageBox::open(b.ui(), r, [&](int a) { answer = a; });
    ASSERT_TRUE(box);
    // Four steps of 2^30 ms make 2^32, one full turn of the 32-bit clock.
    for (int i = 0; i < 4; ++i)
      b.waitAndMove(*box->window(), 0x40000000u); // a quarter of the clock's range each
    EXPECT_FALSE(answer);
    // After the clock has gone round, the box must still take an ordinary answer.
    b.key(*box->window(), vk::kReturn, '\r');
    EXPECT_EQ(answer, answer::kOk);
  }
}

TEST(MessageBox, AMegabyteOfTextIsCutAndWrappedWithinTheScreen) {
  DialogBench b;
  MessageRequest r;
  r.text = std::string(1 << 20, 'x');
  // A blank at every seventh byte leaves words of six letters, so the text can wrap at blanks.
  for (std::size_t i = 0; i < r.text.size(); i += 7)
    r.text[i] = ' ';
  // 5000 is not a multiple of 7, so the bad byte falls inside a word and not on a blank.
  r.text[5000] = '\xFF'; // invalid UTF-8 in the middle
  auto box = MessageBox::open(b.ui(), r, {});
  ASSERT_TRUE(box);
  // The request kept by the box already holds the shortened text, not the megabyte passed in.
  EXPECT_EQ(box->request().text.size(), kMaxShownText);
  // back() below needs at least one line, hence the ASSERT.
  ASSERT_FALSE(box->lines().empty());
  EXPECT_LE(box->lines().size(), 30u);
  // The dots on the last line show the user that text was left out.
  EXPECT_EQ(box->lines().back().substr(box->lines().back().size() - 3), "...");
  EXPECT_LE(box->window()->bounds().width(), 500);
  EXPECT_LE(box->window()->bounds().height(), 1080);
  box->close(0);
}

TEST(MessageBox, TextWrapsAtBlanksAndKeepsItsLineBreaks) {
  DialogBench b;
  MessageRequest r;
  r.text = "first line\nsecond line\n\n" + std::string(200, 'w');
  auto box = MessageBox::open(b.ui(), r, {});
  ASSERT_TRUE(box);
  const auto& l = box->lines();
  // Two lines of text, the empty one and at least two for the 200 letters make five.
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[0], "first line");
  EXPECT_EQ(l[1], "second line");
  EXPECT_EQ(l[2], "");
  // Joined without separators, the pieces must give exactly 200 letters: no hyphen or blank may be
  // added where the word is cut.
  std::string joined;
  for (std::size_t i = 3; i < l.size(); ++i)
    joined += l[i];
  EXPECT_EQ(joined, std::string(200, 'w')); // a word too long for one line is cut, nothing lost
  box->close(0);
}

TEST(MessageBox, HoldsTheOwnersInputUntilItCloses) {
  DialogBench b;
  MessageRequest r;
  r.owner = b.owner().handle();
  auto box = MessageBox::open(b.ui(), r, {});
  ASSERT_TRUE(box);
  EXPECT_FALSE(b.owner().isEnabled());
  // Drops what opening the box logged on the owner, so the next check sees only the click.
  b.scene().log().clear();
  b.clickAt(b.owner(), 10, 10);
  EXPECT_TRUE(b.scene().log().empty());
  b.key(*box->window(), vk::kReturn, '\r');
  EXPECT_TRUE(b.owner().isEnabled());
  b.clickAt(b.owner(), 10, 10);
  // The exact list also proves that the click made during the hold was dropped, not queued for
  // later.
  EXPECT_EQ(b.scene().log(), (std::vector<std::string>{"owner:LButtonDown 10,10"}));
}

// A press held in the editor when its box comes up, and the focus moved
// back into it while the box is up (a skin's timer, say): neither reaches
// the editor until the box is answered; afterwards both do again.
TEST(MessageBox, TheOwnersCaptureAndFocusReachNothingUntilItCloses) {
  DialogBench b;
  Window* field = b.scene().make("field", "LmxDialogOwner", &b.owner(), Rect::ofSize(20, 20, 100, 40));
  ASSERT_NE(field, nullptr);
  // Focus and capture messages are left out, since the box itself causes them; only clicks and
  // keys count as reaching the field. The call also clears what creation logged.
  b.scene().logOnly({msg::kLButtonDown, msg::kLButtonUp, msg::kKeyDown, msg::kChar});
  // Focus and capture are both taken before the box opens, so opening has something to take away.
  field->setFocus();
  field->setCapture();
  MessageRequest r;
  r.owner = b.owner().handle();
  auto box = MessageBox::open(b.ui(), r, {});
  ASSERT_TRUE(box);
  b.ui().pumpUntilIdle();
  EXPECT_NE(b.ui().tree().capture(), field);
  b.clickAt(*field, 10, 10);
  // Sets the focus from code, which no disabled window prevents by dropping input; the key that
  // follows goes to the owner's root, not to the box.
  field->setFocus();
  b.key(b.owner(), 'A', 'a');
  // front() is evaluated only when the check fails, and then the log has a first line.
  EXPECT_TRUE(b.scene().log().empty()) << b.scene().log().front();

  b.key(*box->window(), vk::kReturn, '\r');
  ASSERT_FALSE(box->isOpen());
  EXPECT_EQ(b.ui().tree().focus(), field) << "the focus it had comes back";
  b.clickAt(*field, 10, 10);
  b.key(b.owner(), 'A', 'a');
  // The codes are hex: 41 is the key 'A' and 61 the character 'a'.
  EXPECT_EQ(b.scene().log(), (std::vector<std::string>{"field:LButtonDown 10,10", "field:LButtonUp 10,10",
                                                       "field:KeyDown 41", "field:Char 61"}));
}

TEST(MessageBox, AnOwnerThatIsGoneGivesABoxOnTheScreen) {
  DialogBench b;
  MessageRequest r;
  // The handle is read while the owner still exists; after destroy the request names a window that
  // is gone.
  r.owner = b.owner().handle();
  b.owner().destroy();
  b.ui().pumpUntilIdle();
  auto box = MessageBox::open(b.ui(), r, {});
  ASSERT_TRUE(box);
  const Rect place = box->window()->bounds();
  // The box is centred on a 1920 by 1080 screen, whose middle is 960, 540. One pixel of tolerance
  // covers the halving of odd sizes.
  EXPECT_NEAR(place.left + place.width() / 2, 960, 1);
  EXPECT_NEAR(place.top + place.height() / 2, 540, 1);
  box->close(0);
}

TEST(MessageBox, NestedBoxesCloseInOrderAndRunGivesTheUnattendedAnswerWhenTheLoopsEnd) {
  DialogBench b;
  MessageRequest outer;
  outer.buttons = MessageButtons::OkCancel;
  outer.owner = b.owner().handle();
  std::optional<int> outerAnswer, innerAnswer;
  auto first = MessageBox::open(b.ui(), outer, [&](int a) { outerAnswer = a; });
  ASSERT_TRUE(first);
  MessageRequest inner;
  inner.buttons = MessageButtons::YesNo;
  // The second box is owned by the first, which makes a chain: each box holds the input of the
  // window directly beneath it.
  inner.owner = first->window()->handle();
  auto second = MessageBox::open(b.ui(), inner, [&](int a) { innerAnswer = a; });
  ASSERT_TRUE(second);
  EXPECT_FALSE(first->window()->isEnabled());
  b.key(*second->window(), vk::kReturn, '\r');
  EXPECT_EQ(innerAnswer, answer::kYes);
  EXPECT_TRUE(first->window()->isEnabled());
  // Closing the inner box frees only the first box. The bottom window stays held until the outer
  // one is answered too.
  EXPECT_FALSE(b.owner().isEnabled());
  b.key(*first->window(), vk::kEscape, 27);
  EXPECT_EQ(outerAnswer, answer::kCancel);
  EXPECT_TRUE(b.owner().isEnabled());
}

} // namespace
} // namespace platform::gui::test
