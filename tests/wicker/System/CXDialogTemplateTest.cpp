/*
 * Checks message boxes without showing any: the template that turns a text, a type and parameters
 * into buttons, layout and a result, and the scripted service that answers boxes in place of a
 * user. The template tests feed it commands directly and read back its items. The service test
 * goes through the global Show functions, so it has to install its own service first and put the
 * earlier one back.
 */
#include "Wicker/System/CXDialogTemplate.h"

#include <gtest/gtest.h>

#include "Wicker/System/CScriptedMessageBoxService.h"

using namespace Wicker::System;

namespace {
std::vector<int> Ids(const CXDialogTemplate& box) {
  std::vector<int> ids;
  for (const CXDialogItem* b : box.GetButtons())
    ids.push_back(b->id);
  return ids;
}
} // namespace

TEST(CXDialogTemplate, ButtonsEscapeAndAutoClose) {
  struct Case {
    const char* captions;
    std::vector<int> ids;
    // The result expected when the cancel command arrives.
    int escape;
  };
  // Captions are split at line breaks and numbered from 23. A fifth caption is dropped, and an
  // empty one is skipped without using up a number, so "A\n\nB" gives 23 and 24. Without captions
  // a single button 1 remains, and cancelling returns 1 instead of -1.
  const Case cases[] = {
      {"", {1}, 1},
      {"Yes\nNo\nCancel", {23, 24, 25}, -1},
      {"A\nB\nC\nD\nE", {23, 24, 25, 26}, -1},
      {"A\n\nB", {23, 24}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.captions);
    SMessageBoxParams params;
    params.customButtons = c.captions;
    CXDialogTemplate box("text", "caption", 0x20000000, params);
    EXPECT_EQ(Ids(box), c.ids);
    box.OnCommand(CXDialogTemplate::kCancelId);
    EXPECT_EQ(box.GetResult(), c.escape);
    EXPECT_TRUE(box.IsDone());
  }
  SMessageBoxParams params;
  params.autoCloseSeconds = 5;
  CXDialogTemplate box("t", "c", 0, params);
  box.OnAutoClose();
  // Auto-close gives -1 even without custom buttons, where cancelling gave 1 in the first case
  // above.
  EXPECT_EQ(box.GetResult(), -1);
}

TEST(CXDialogTemplate, CopyTextFramesCaptionMessageAndButtons) {
  CXDialogTemplate box("Saved.", "Preset", 0x40, SMessageBoxParams());
  const std::string rule = "---------------------------\r\n";
  // Each caption is followed by three spaces, the last one too. The second box shows that the &
  // marking a shortcut key is left out.
  EXPECT_EQ(box.GetCopyText(), rule + "Preset\r\n" + rule + "Saved.\r\n" + rule + "OK   \r\n" + rule);
  SMessageBoxParams params;
  params.customButtons = "&Retry\n&Skip";
  CXDialogTemplate two("m", "c", 0, params);
  EXPECT_NE(two.GetCopyText().find("Retry   Skip   \r\n"), std::string::npos);
}

TEST(CXDialogTemplate, LayoutWithFixedBaseUnits) {
  SDialogMetrics metrics; // 8 x 16 base units, 7 x 16 pixel characters, 1920 wide
  SMessageBoxParams classic;
  classic.vistaLook = false;
  // No spaces to break at, so the text has to wrap inside the word: 148 + 148 + 104 characters,
  // three lines.
  const std::string longText(400, 'x');
  CXDialogTemplate box(longText.c_str(), "c", 0, classic, metrics);
  const CXDialogItem& message = box.GetItems().at(0);
  EXPECT_EQ(message.id, 1001);
  // Wraps at half the screen + 80 = 1040 pixels: 148 characters a line.
  EXPECT_EQ(message.x, 16 * 4 / 8);
  // Pixels become dialog units by 4/8 across and 8/16 down. Here 1036 + 28 - 16 = 1048 pixels give
  // 524 units.
  EXPECT_EQ(message.width, (148 * 7 + 28 - 16) * 4 / 8);
  const auto buttons = box.GetButtons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->width, 76 * 4 / 8); // minimum width MulDiv(38, 8, 4)
  EXPECT_EQ(buttons[0]->height, 24 * 8 / 16);
  // Three lines of 16 pixels plus 29 and 5 make 82 pixels, or 41 units. The height below adds the
  // 24-pixel button and 12 more: 118 pixels, 59 units.
  EXPECT_EQ(buttons[0]->y, (3 * 16 + 29 + 5) * 8 / 16);
  EXPECT_EQ(box.GetHeight(), (3 * 16 + 29 + 5 + 24 + 12) * 8 / 16);

  CXDialogTemplate withIcon("short", "c", 0x10, SMessageBoxParams(), metrics);
  EXPECT_EQ(withIcon.GetItems().at(0).id, 1000);
  // The icon takes the first place in the list and pushes the message right, to 72 pixels or 36
  // units.
  EXPECT_EQ(withIcon.GetItems().at(1).x, (16 + 24 + 32) * 4 / 8);
}

TEST(CScriptedMessageBoxService, AnswersInOrderAndRecordsEveryBox) {
  CScriptedMessageBoxService service;
  service.SetEchoUnanswered(false);
  // The service in use is global while this one is a local, so the earlier one is kept to be put
  // back.
  IMessageBoxService* previous = SetMessageBoxService(&service);
  // Answers are used up in order: 24 is the second button, "Discard", for the first box, and
  // Escape goes to the error box, whose result is then 1. The two boxes after that find no answer
  // left.
  service.AnswerButton(24);
  service.AnswerEscape();
  SMessageBoxParams params;
  params.customButtons = "Keep\nDiscard";
  EXPECT_EQ(ShowCustomMessageBox(nullptr, "Save changes?", "Preset", 0x20 | 0x20000000, params), 24);
  EXPECT_EQ(ShowErrorMessage(nullptr, "Failed to copy preset to clipboard.", "Copy Preset Error"), 1);
  params.autoCloseSeconds = 5;
  EXPECT_EQ(ShowCustomMessageBox(nullptr, "gone", "t", 0, params), -1); // nobody answers: auto-close
  params.autoCloseSeconds = 0;
  EXPECT_EQ(ShowCustomMessageBox(nullptr, "gone", "t", 0, params), -1); // nobody answers: Escape
  const auto records = service.GetRecords();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].caption, "Preset");
  EXPECT_EQ(records[0].text, "Save changes?");
  EXPECT_EQ(records[0].buttons, (std::vector<std::string>{"Keep", "Discard"}));
  EXPECT_EQ(records[1].caption, "Copy Preset Error");
  // Compares only the bits under 0xF0, so other flags in the type don't matter.
  EXPECT_EQ(records[1].type & 0xF0, 0x10u);
  SetMessageBoxService(previous);
}
