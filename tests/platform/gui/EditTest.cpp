// The drawn edit box: typing, selection, the clipboard, the keys it passes
// on, the pre-translate hook and text from outside.
#include "ControlsTestSupport.h"

#include <platform/gui/Keys.h>
#include <platform/gui/Cursor.h>
#include <platform/gui/controls/Button.h>
#include <platform/gui/controls/Edit.h>
#include <platform/gui/memory/MemoryClipboard.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

using controls::Edit;
namespace en = controls::en;

// Left and top are 10, right is 130 and bottom 32, in the dialog's coordinates. caretX() counts
// from the box's own left edge, so mouse positions below add kPlace.left to it.
constexpr Rect kPlace = Rect::ofSize(10, 10, 120, 22);

// One edit box with id 21 on a dialog, with its own clipboard in memory. edit is a plain pointer
// that is not deleted here, and a test that destroys the box's window must not use it afterwards.
struct Box {
  ControlBench bench;
  MemoryClipboard clipboard;
  Edit* edit = nullptr;
  // edit stays null when creation fails, so each test asserts it before use. The queue is pumped
  // before the log is cleared: whatever setup and focus caused is then gone, and a test starts
  // from an empty log.
  Box() {
    edit = Edit::create(bench.place(kPlace, 21));
    if (edit) {
      edit->setClipboard(&clipboard);
      edit->window().setFocus();
    }
    bench.scene().ui().pumpUntilIdle();
    bench.log().clear();
  }
  // Sends the upper-case letter as the key code and the character as written: 'g' goes out as key
  // 'G' with character 'g'. The cast to unsigned char is needed because std::toupper is undefined
  // for negative values.
  void type(std::string_view ascii) {
    for (char ch : ascii)
      bench.key(static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(ch))), static_cast<char32_t>(ch));
  }
  /// Ctrl+<letter> as it arrives: the letter's key with its control character.
  void ctrl(char letter) { bench.key(static_cast<std::uint32_t>(letter), static_cast<char32_t>(letter - 'A' + 1)); }
  // Holds Shift down around one key that carries no character. The key-up matters: with Shift left
  // down, the plain keys that follow would extend the selection too.
  void shifted(std::uint32_t key) {
    bench.keyDown(vk::kShift);
    bench.key(key);
    bench.keyUp(vk::kShift);
  }
  // Copies the bytes as they are, so zero bytes and broken UTF-8 would reach the comparison
  // unchanged.
  std::string clipboardText() {
    std::vector<std::uint8_t> bytes;
    clipboard.get(clipformat::kUtf8Text, bytes);
    return std::string(bytes.begin(), bytes.end());
  }
  // The log lines for n text changes, each an update followed by a change from id 21. changes(2)
  // is update, change, update, change, so comparing the whole log checks number and order and also
  // that nothing else was reported.
  std::vector<std::string> changes(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
      v.push_back(commandLine(21, en::kUpdate));
      v.push_back(commandLine(21, en::kChange));
    }
    return v;
  }
};

TEST(Edit, TypingGivesOneUpdatePerChange) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.type("gain");
  EXPECT_EQ(b.edit->text(), "gain");
  EXPECT_EQ(b.edit->caret(), 4u);
  EXPECT_EQ(b.bench.log(), b.changes(4));
  b.bench.log().clear();
  // "gain" loses its last letter to Backspace, then Home and two Deletes take 'g' and 'a'. Four
  // keys give three changes, because Home moves the caret without touching the text.
  b.bench.key(vk::kBack, U'\b');
  b.bench.key(vk::kHome);
  b.bench.key(vk::kDelete);
  b.bench.key(vk::kDelete, 0); // "ai" -> "i"
  EXPECT_EQ(b.edit->text(), "i");
  EXPECT_EQ(b.bench.log(), b.changes(3));
  // Keys that change nothing say nothing.
  b.bench.log().clear();
  // Backspace at the start and Delete at the end have nothing to remove, so neither may report an
  // update.
  b.bench.key(vk::kHome);
  b.bench.key(vk::kBack, U'\b');
  b.bench.key(vk::kEnd);
  b.bench.key(vk::kDelete);
  EXPECT_TRUE(b.bench.log().empty());
}

TEST(Edit, EnterTabAndEscapeAreNeverInsertedAndGoOn) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.type("x");
  b.bench.log().clear();
  for (auto [key, ch] : std::vector<std::pair<std::uint32_t, char32_t>>{
           {vk::kReturn, U'\r'}, {vk::kTab, U'\t'}, {vk::kEscape, U'\x1B'}}) {
    SCOPED_TRACE(key);
    b.bench.keyDown(key, ch);
    // Not taken means that the box leaves the key to others, such as a dialog that reacts to Enter
    // or Escape.
    EXPECT_FALSE(b.bench.scene().ui().tree().lastKeyTaken());
    b.bench.keyUp(key);
  }
  // The counter-check: an ordinary letter is taken. Without it the loop above would also pass if
  // no key were ever marked as taken.
  b.bench.keyDown('Y', U'y');
  EXPECT_TRUE(b.bench.scene().ui().tree().lastKeyTaken());
  b.bench.keyUp('Y');
  EXPECT_EQ(b.edit->text(), "xy");
  EXPECT_EQ(b.bench.log(), b.changes(1));
}

TEST(Edit, PreTranslateHookSeesEachCharFirst) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  // Returning true swallows the message, false lets the box handle it. The hook is also offered
  // messages other than characters, hence the test of the id.
  b.edit->setPreTranslate([&](const Msg& m) {
    if (m.id != msg::kChar)
      return false;
    // Logs the text as it stands when the hook runs. For the first letter that is still empty,
    // which proves that the hook comes before the insertion.
    b.bench.log().push_back("hook " + std::string(1, static_cast<char>(m.wParam)) + " text=" + b.edit->text());
    return m.wParam == '-'; // the owner takes '-' itself
  });
  b.type("a-b");
  EXPECT_EQ(b.edit->text(), "ab");
  // The hook line for 'a' comes before its update and change. '-' leaves a hook line with no
  // notifications after it, and 'b' still finds "a" because '-' was not inserted.
  std::vector<std::string> expected{"hook a text="};
  for (const std::string& s : b.changes(1))
    expected.push_back(s);
  expected.push_back("hook - text=a");
  expected.push_back("hook b text=a");
  for (const std::string& s : b.changes(1))
    expected.push_back(s);
  EXPECT_EQ(b.bench.log(), expected);
}

TEST(Edit, ShiftAndMouseSelect) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.type("hello");
  b.bench.key(vk::kHome);
  b.shifted(vk::kRight);
  b.shifted(vk::kRight);
  // The pair is start and end as offsets, end exclusive: two Shift+Right steps from 0 select "he".
  EXPECT_EQ(b.edit->selection(), (std::pair<std::size_t, std::size_t>{0, 2}));
  // The caret stands at 2 already and stays there; a Right that moved as well as collapsed would
  // give 3.
  b.bench.key(vk::kRight); // collapses to the end of the selection
  EXPECT_EQ(b.edit->selection(), (std::pair<std::size_t, std::size_t>{2, 2}));
  b.shifted(vk::kEnd);
  EXPECT_EQ(b.edit->selectedText(), "llo");
  // Mouse: press at 1, drag to 4.
  const std::int32_t y = kPlace.top + 10;
  // caretX(1) is the gap between 'h' and 'e', caretX(4) the one before 'o', so the drag covers
  // "ell" and leaves the caret at the end where the button was released.
  b.bench.press(kPlace.left + b.edit->caretX(1), y);
  b.bench.move(kPlace.left + b.edit->caretX(4), y);
  b.bench.release(kPlace.left + b.edit->caretX(4), y);
  EXPECT_EQ(b.edit->selection(), (std::pair<std::size_t, std::size_t>{1, 4}));
  EXPECT_EQ(b.edit->caret(), 4u);
  // Typing replaces the selection: one change.
  b.bench.log().clear();
  // Removing "ell" and inserting 'E' must count as one step; two separate steps would log two
  // pairs.
  b.type("E");
  EXPECT_EQ(b.edit->text(), "hEo");
  EXPECT_EQ(b.bench.log(), b.changes(1));
}

TEST(Edit, ControlKeysWorkTheClipboard) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.type("mix");
  b.ctrl('A');
  EXPECT_EQ(b.edit->selectedText(), "mix");
  b.ctrl('C');
  EXPECT_EQ(b.clipboardText(), "mix");
  // End drops the selection left by Ctrl+A. Otherwise the paste would replace "mix" with itself
  // and the text would not grow.
  b.bench.key(vk::kEnd);
  b.ctrl('V');
  EXPECT_EQ(b.edit->text(), "mixmix");
  b.edit->setSelection(0, 3);
  b.ctrl('X');
  EXPECT_EQ(b.edit->text(), "mix");
  EXPECT_EQ(b.clipboardText(), "mix");
  // Another program's text, with a line break a single line drops from.
  b.clipboard.takeFromOutside({{std::string(clipformat::kUtf8Text), {'A', 'B', '\n', 'C'}}});
  b.bench.log().clear();
  // The cut left the caret at 0, so the paste lands in front of "mix". The text is cut at the line
  // break: 'C' is lost along with it.
  b.ctrl('V');
  EXPECT_EQ(b.edit->text(), "ABmix");
  EXPECT_EQ(b.bench.log(), b.changes(1));
}

TEST(Edit, OutsideTextIsKeptAsGivenUpToTheLimit) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  // The length is passed because a plain C string would end at the zero byte, after 'a'. The six
  // bytes also hold a control character, a byte that is not valid in UTF-8 and a lead byte with
  // nothing after it.
  const std::string odd("a\0b\xFF\x01\xC3", 6);
  b.edit->setText(odd);
  EXPECT_EQ(b.edit->text(), odd);
  EXPECT_EQ(b.bench.log(), b.changes(1));
  b.bench.pixels(); // drawn with replacement marks, no trouble
  // A megabyte pasted fills up to the limit and says so.
  const std::string huge(1 << 20, 'q');
  b.clipboard.takeFromOutside(
      {{std::string(clipformat::kUtf8Text), std::vector<std::uint8_t>(huge.begin(), huge.end())}});
  // Emptied before the log is cleared, so that the notifications of this setText() do not mix with
  // those of the paste.
  b.edit->setText("");
  b.bench.log().clear();
  b.ctrl('V');
  EXPECT_EQ(b.edit->text().size(), Edit::kDefaultLimit);
  // The part that fits counts as one change however long it is, and the notice that the limit was
  // hit comes last.
  EXPECT_EQ(b.bench.log(), (std::vector<std::string>{commandLine(21, en::kUpdate), commandLine(21, en::kChange),
                                                     commandLine(21, en::kMaxText)}));
  // The limit never splits a character.
  b.edit->setLimit(4);
  // The limit counts bytes: the text is four characters but six bytes, 1 + 1 + 2 + 2, so the
  // second accented letter does not fit in four.
  b.edit->setText("ab\xC3\xA9\xC3\xA9");
  EXPECT_EQ(b.edit->text(), "ab\xC3\xA9");
  b.bench.log().clear();
  // A full box refuses the letter whole. The text did not change, so there is no update or change,
  // just the limit notice.
  b.type("z");
  EXPECT_EQ(b.edit->text(), "ab\xC3\xA9");
  EXPECT_EQ(b.bench.log(), (std::vector<std::string>{commandLine(21, en::kMaxText)}));
}

TEST(Edit, BytesJoinedIntoOneCharacterLeaveTheCaretBeforeIt) {
  // Stray bytes from outside may become one character once what stood
  // between them goes: the caret must not stay inside it.
  struct Case {
    const char* name;
    std::string text;
    // Byte offsets, not characters. Equal values mean a bare caret.
    std::size_t from, to; // the selection before
    const char* paste;    // null: Delete
    std::string after;
    std::size_t caret;
  };
  // In the first case deleting 'Q' at 1 joins E2 82 AC into one three-byte character at 0 to 3;
  // the caret would stay at 1, inside it, and goes back to 0. In the second the paste would end at
  // 3 within a character that starts at 1. In the third it would end at 1 within one that starts
  // at 0.
  const std::vector<Case> cases = {
      {"a letter deleted between lead and continuation bytes", "\xE2Q\x82\xAC", 1, 2, nullptr, "\xE2\x82\xAC", 0},
      {"a continuation byte pasted after a lead byte", "x\xE2\xAC", 2, 2, "\x82", "x\xE2\x82\xAC", 1},
      {"a lead byte pasted before continuations", "\x82\xACy", 0, 0, "\xE2", "\xE2\x82\xACy", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box b;
    ASSERT_NE(b.edit, nullptr);
    b.edit->setText(c.text);
    b.edit->setSelection(c.from, c.to);
    if (c.paste) {
      const std::string bytes = c.paste;
      b.clipboard.takeFromOutside(
          {{std::string(clipformat::kUtf8Text), std::vector<std::uint8_t>(bytes.begin(), bytes.end())}});
      b.ctrl('V');
    } else {
      b.bench.key(vk::kDelete);
    }
    EXPECT_EQ(b.edit->text(), c.after);
    EXPECT_EQ(b.edit->caret(), c.caret);
    EXPECT_EQ(b.edit->selection(), std::make_pair(c.caret, c.caret));
    // Typing goes on from there.
    b.type("k");
    // The letter stands exactly where the caret was, in front of the joined character, whose bytes
    // stay together.
    EXPECT_EQ(b.edit->text().substr(c.caret, 1), "k");
  }
}

TEST(Edit, LongTextScrollsToKeepTheCaretInView) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.type("the quick brown fox jumps over the lazy dog");
  EXPECT_GT(b.edit->scrollOffset(), 0);
  const std::int32_t x = b.edit->caretX(b.edit->caret());
  // caretX() already allows for the scrolling: the text is wider than the box, yet its end still
  // falls within the 120 pixels.
  EXPECT_GE(x, 0);
  EXPECT_LE(x, kPlace.width());
  b.bench.key(vk::kHome);
  EXPECT_EQ(b.edit->scrollOffset(), 0);
  EXPECT_EQ(b.edit->caretX(0), Edit::kMargin);
}

TEST(Edit, ShiftClickExtendsAndColoursComeFromTheParent) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.type("abcdef");
  const std::int32_t y = kPlace.top + 10;
  // The plain click sets the fixed end of the selection at 1; the Shift+click at 4 then moves just
  // the other end.
  b.bench.click(kPlace.left + b.edit->caretX(1), y);
  InputEvent press = pointer(InputKind::ButtonDown, kPlace.left + b.edit->caretX(4), y, 1);
  press.modifiers = mods::kShift;
  b.bench.inputTo(b.bench.dialog(), press);
  InputEvent up = pointer(InputKind::ButtonUp, kPlace.left + b.edit->caretX(4), y, 1);
  // The release names the left button as well as Shift, while the press names Shift alone: the
  // modifiers give the state just before the event.
  up.modifiers = mods::kShift | mods::kLButton;
  b.bench.inputTo(b.bench.dialog(), up);
  EXPECT_EQ(b.edit->selection(), (std::pair<std::size_t, std::size_t>{1, 4}));
  // The parent answers CtlColorEdit with colours of its own (disabled: CtlColorStatic).
  std::vector<std::uint32_t> asked;
  b.bench.onNotification = nullptr;
  b.bench.scene().logOnly({0xFFFF});
  controls::ControlColors answer{0xFF000000u, 0xFF336699u};
  Window* dialog = &b.bench.dialog();
  // The dialog answers for its child's colours. wParam carries the address of the ControlColors to
  // fill in, lParam the handle of the asking control, and returning 1 says that the colours were
  // set. Everything else goes on to the default procedure.
  dialog->setProc([&, previous = dialog](Window& w, const Msg& m) -> std::int64_t {
    (void)previous;
    if (m.id == msg::kCtlColorEdit || m.id == msg::kCtlColorStatic) {
      asked.push_back(m.id);
      EXPECT_EQ(static_cast<WindowHandle>(m.lParam), b.edit->window().handle());
      *reinterpret_cast<controls::ControlColors*>(m.wParam) = answer;
      return 1;
    }
    return w.defaultProc(m);
  });
  b.edit->window().invalidate();
  // Three pixels in from the lower right corner lies past the short text, so the pixel shows the
  // box's background and not a letter.
  EXPECT_EQ(b.bench.pixels().pixel(kPlace.right - 3, kPlace.bottom - 3), answer.background);
  b.edit->window().enable(false);
  b.edit->window().invalidate();
  b.bench.pixels();
  // Must stop the test here, since front() and back() are undefined on an empty vector.
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), msg::kCtlColorEdit);
  EXPECT_EQ(asked.back(), msg::kCtlColorStatic);
}

TEST(Edit, TheParentsFillColourFillsTheBoxAroundTheTextsBackground) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.type("    "); // blanks: the text's extent without ink
  // Text colour, background behind the text and, third, the fill for the rest of the box. The two
  // last differ so that the pixels below can tell them apart.
  controls::ControlColors answer{0xFF000000u, 0xFF336699u, 0xFFCC2211u};
  b.bench.dialog().setProc([&](Window& w, const Msg& m) -> std::int64_t {
    if (m.id == msg::kCtlColorEdit) {
      *reinterpret_cast<controls::ControlColors*>(m.wParam) = answer;
      return 1;
    }
    return w.defaultProc(m);
  });
  b.edit->window().invalidate();
  const std::int32_t middle = kPlace.top + kPlace.height() / 2;
  EXPECT_EQ(b.bench.pixels().pixel(kPlace.right - 3, middle), answer.fill);
  // caretX(2) is the middle of the four blanks, within the text's extent, whereas the pixel above
  // lies beyond it.
  EXPECT_EQ(b.bench.pixels().pixel(kPlace.left + b.edit->caretX(2), middle), answer.background);
}

TEST(Edit, DisabledBoxIgnoresInput) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.edit->window().enable(false);
  // The box was given the focus before it was disabled, so the keys are refused for its state and
  // not for want of focus.
  b.type("no");
  b.bench.click(kPlace.left + 5, kPlace.top + 5);
  EXPECT_EQ(b.edit->text(), "");
  EXPECT_TRUE(b.bench.log().empty());
}

TEST(Edit, RightClickMenuActsOnTheSelection) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  b.type("hello");
  b.edit->setSelection(1, 3);
  // Sends a mnemonic to the menu's first level, not to the edit box. The ASSERT leaves just this
  // lambda when no menu is open; the test itself goes on.
  const auto menuKey = [&](char32_t ch) {
    controls::PopupMenu* menu = b.edit->contextMenu();
    ASSERT_NE(menu, nullptr);
    b.bench.keyTo(*menu->levelWindow(0), static_cast<std::uint32_t>(std::toupper(static_cast<int>(ch))), ch);
  };
  // Button 3 on the box opens the menu and leaves the selection alone, which is why Copy still
  // finds "el".
  b.bench.click(kPlace.left + 20, kPlace.top + 10, 3);
  ASSERT_TRUE(b.edit->isContextMenuOpen());
  menuKey(U'c'); // Copy
  EXPECT_FALSE(b.edit->isContextMenuOpen());
  EXPECT_EQ(b.clipboardText(), "el");
  EXPECT_EQ(b.bench.scene().ui().tree().focus(), &b.edit->window()); // back to the box
  b.bench.click(kPlace.left + 20, kPlace.top + 10, 3);
  menuKey(U't'); // Cut
  EXPECT_EQ(b.edit->text(), "hlo");
  // Nothing selected now: Delete is greyed and its mnemonic does nothing.
  b.bench.click(kPlace.left + 20, kPlace.top + 10, 3);
  menuKey(U'd');
  EXPECT_TRUE(b.edit->isContextMenuOpen());
  // The menu is still the one opened for Delete, as a greyed entry does not close it.
  menuKey(U'a'); // Select All
  EXPECT_EQ(b.edit->selectedText(), "hlo");
  b.bench.click(kPlace.left + 20, kPlace.top + 10, 3);
  // The clipboard holds "el" from the cut and all of "hlo" is selected, so the paste replaces the
  // whole text.
  menuKey(U'p'); // Paste over the selection
  EXPECT_EQ(b.edit->text(), "el");
  // A box destroyed under its open menu: the menu closes, nothing runs.
  b.bench.click(kPlace.left + 20, kPlace.top + 10, 3);
  ASSERT_TRUE(b.edit->isContextMenuOpen());
  b.edit->window().destroy();
  b.bench.scene().ui().pumpUntilIdle();
  // Just the dialog is left as a root window; the menu's own window is gone.
  EXPECT_EQ(b.bench.scene().ui().tree().roots().size(), 1u);
}

TEST(Edit, DestroyedFromItsOwnUpdateFinishesQuietly) {
  Box b;
  ASSERT_NE(b.edit, nullptr);
  // Runs at the first notification, while the box is still in the middle of handling the key 'a'.
  b.bench.onNotification = [&](const Msg&) -> std::optional<std::int64_t> {
    b.edit->window().destroy();
    return std::nullopt;
  };
  b.type("ab");
  // The change that normally follows the update is missing since its sender no longer exists, and
  // 'b' finds no box to report anything.
  EXPECT_EQ(b.bench.log(), (std::vector<std::string>{commandLine(21, en::kUpdate)}));
  EXPECT_TRUE(b.bench.dialog().children().empty());
}

TEST(Edit, TheIBeamShowsOverTheTextAndTheArrowOverOtherControls) {
  Box b;
  auto* button =
      controls::Button::create(b.bench.place(Rect::ofSize(10, 50, 80, 24), 22, "OK"), controls::ButtonKind::Push);
  ASSERT_NE(button, nullptr);
  const WindowHandle root = b.bench.dialog().handle();
  MemoryBackend& backend = b.bench.scene().backend();
  b.bench.move(200, 150); // the plain dialog chooses none
  EXPECT_EQ(backend.rootCursor(root), std::nullopt);
  // (20, 15) lies in the edit box, (20, 55) in the button, which spans 50 to 74 downwards.
  b.bench.move(20, 15);
  EXPECT_EQ(backend.rootCursor(root), static_cast<int>(CursorKind::IBeam));
  b.bench.move(20, 55);
  EXPECT_EQ(backend.rootCursor(root), static_cast<int>(CursorKind::Arrow));
  b.bench.move(30, 15); // back over the text
  EXPECT_EQ(backend.rootCursor(root), static_cast<int>(CursorKind::IBeam));
}

} // namespace
} // namespace platform::gui::test
