// The dialog service: the scripted form records a table of requests and
// answers as scripted; the headless form and LMX_NO_DIALOGS never block and
// write the text to stderr; the drawn form on a thread without a UI thread
// (no display) answers as the headless one.
#include <platform/gui/dialogs/DialogService.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::gui::dialogs {
namespace {

// Builds a request in one expression so the tables below stay one row per case. With timeoutMs
// left at 0 the box has no time limit, and an empty labels list leaves the standard button set in
// force.
MessageRequest box(std::string caption, std::string text, MessageIcon icon, MessageButtons buttons,
                   std::vector<std::string> labels = {}, int timeoutMs = 0) {
  MessageRequest r;
  r.caption = std::move(caption);
  r.text = std::move(text);
  r.icon = icon;
  r.buttons = buttons;
  r.customLabels = std::move(labels);
  r.timeout = std::chrono::milliseconds(timeoutMs);
  return r;
}

// Scripted answers are queued separately for messages, files and folders, and a call takes the
// front entry of its own queue. The four message entries go to the first four rows: kNo to
// "Delete", the first time-out to "Wait" (it has 3000 ms), the second to "Error", 24 to "Pick".
// The fifth row finds the queue empty.
TEST(ScriptedDialogs, RecordsEveryRequestAndAnswersInOrderPerKind) {
  ScriptedDialogService s;
  s.answerMessage(answer::kNo);
  s.answerTimeout();
  s.answerTimeout(); // a box without a timeout cannot run out: as unanswered
  s.answerMessage(24);
  s.answerFile(FileChoice{{"/a/b.preset"}, 1});
  s.answerFile(std::nullopt);
  s.answerFolder(std::string("/skins"));
  struct Case {
    MessageRequest request;
    int expected;
  } cases[] = {
      {box("Delete", "Delete it?", MessageIcon::Question, MessageButtons::YesNo), answer::kNo},
      {box("Wait", "Saving", MessageIcon::Information, MessageButtons::OkCancel, {}, 3000), answer::kTimedOut},
      {box("Error", "Broken", MessageIcon::Error, MessageButtons::RetryCancel), answer::kCancel},
      {box("Pick", "Which?", MessageIcon::Warning, MessageButtons::Ok, {"A", "B", "C", "D"}), 24},
      // Nothing left: as nobody answered (the default button of Abort/Retry/Ignore).
      {box("Disk", "Failed", MessageIcon::None, MessageButtons::AbortRetryIgnore), answer::kAbort},
  };
  // The rows have to run in table order, because a call uses up one scripted answer and is
  // recorded under the next index.
  for (const Case& c : cases)
    EXPECT_EQ(s.showMessage(c.request), c.expected) << c.request.caption;
  FileRequest save;
  save.kind = FileDialogKind::Save;
  save.title = "Save Preset";
  save.filters = {{"Presets", {"*.preset"}}};
  save.defaultExtension = "preset";
  save.overwritePrompt = true;
  FileRequest load;
  load.initialFolder = "/presets";
  load.multiSelect = true;
  FolderRequest folder;
  folder.initialFolder = "/home";
  // The scripted choice comes back as it was queued, path and filter index alike. The load call
  // then takes the queued nullopt, a scripted cancel, while the second folder call gets nullopt
  // because its queue has run out.
  const std::optional<FileChoice> saved = s.chooseFile(save);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->paths, (std::vector<std::string>{"/a/b.preset"}));
  EXPECT_EQ(saved->filterIndex, 1);
  EXPECT_FALSE(s.chooseFile(load));
  EXPECT_EQ(s.chooseFolder(folder), std::optional<std::string>("/skins"));
  EXPECT_EQ(s.chooseFolder(folder), std::nullopt);

  // One list holds the calls of all kinds in call order: messages at 0 to 4, files at 5 and 6,
  // folders at 7 and 8. An unanswered call is recorded too, which is why the second folder request
  // counts towards the 9.
  const auto records = s.records();
  ASSERT_EQ(records.size(), 9u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].kind, ScriptedDialogService::Kind::Message);
    EXPECT_EQ(records[i].message.caption, cases[i].request.caption);
    EXPECT_EQ(records[i].message.text, cases[i].request.text);
    EXPECT_EQ(records[i].message.icon, cases[i].request.icon);
    EXPECT_EQ(records[i].message.buttons, cases[i].request.buttons);
    EXPECT_EQ(records[i].message.customLabels, cases[i].request.customLabels);
    EXPECT_EQ(records[i].message.timeout, cases[i].request.timeout);
    // The record keeps the answer really given, not the scripted entry: record 2 holds kCancel
    // although a time-out was queued for it.
    EXPECT_EQ(records[i].answer, cases[i].expected);
  }
  EXPECT_EQ(records[5].kind, ScriptedDialogService::Kind::File);
  EXPECT_EQ(records[5].file.title, "Save Preset");
  EXPECT_EQ(records[5].file.kind, FileDialogKind::Save);
  EXPECT_EQ(records[5].file.defaultExtension, "preset");
  EXPECT_EQ(records[5].file.filters.at(0).patterns, (std::vector<std::string>{"*.preset"}));
  EXPECT_TRUE(records[6].file.multiSelect);
  EXPECT_EQ(records[7].kind, ScriptedDialogService::Kind::Folder);
  EXPECT_EQ(records[7].folder.initialFolder, "/home");
}

// Escape has an answer where the set has a Cancel or is a lone Ok; Yes/No, Abort/Retry/Ignore and
// custom labels give none, even when a label reads "Cancel". With nobody there, a box with a
// timeout counts as timed out, and otherwise the answer is Cancel if the set has it, else the
// first button. The last row shows that a timeout of 1 ms changes the unattended answer but not
// the one for Escape.
TEST(DialogAnswers, EscapeAndUnattendedAnswersPerButtonSet) {
  struct Case {
    MessageRequest request;
    std::optional<int> escape;
    int unattended;
  } cases[] = {
      {box("", "", MessageIcon::None, MessageButtons::Ok), answer::kOk, answer::kOk},
      {box("", "", MessageIcon::None, MessageButtons::OkCancel), answer::kCancel, answer::kCancel},
      {box("", "", MessageIcon::None, MessageButtons::YesNo), std::nullopt, answer::kYes},
      {box("", "", MessageIcon::None, MessageButtons::YesNoCancel), answer::kCancel, answer::kCancel},
      {box("", "", MessageIcon::None, MessageButtons::RetryCancel), answer::kCancel, answer::kCancel},
      {box("", "", MessageIcon::None, MessageButtons::AbortRetryIgnore), std::nullopt, answer::kAbort},
      {box("", "", MessageIcon::None, MessageButtons::OkCancel, {"Cancel"}), std::nullopt, 23},
      {box("", "", MessageIcon::None, MessageButtons::Ok, {}, 1), answer::kOk, answer::kTimedOut},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapeAnswerOf(c.request), c.escape);
    EXPECT_EQ(unattendedAnswer(c.request), c.unattended);
  }
  // Without custom labels the buttons come from the standard set, and Ok has exactly one.
  MessageRequest none = box("", "", MessageIcon::None, MessageButtons::Ok, {});
  none.customLabels.clear();
  EXPECT_EQ(buttonsOf(none).size(), 1u);
}

TEST(HeadlessDialogs, WriteTheTextToStderrAndAnswerAtOnce) {
  testing::internal::CaptureStderr();
  HeadlessDialogService h;
  EXPECT_EQ(h.showMessage(box("Preset", "Cannot load \"x\"", MessageIcon::Error, MessageButtons::OkCancel)),
            answer::kCancel);
  FileRequest open;
  open.title = "Load Preset";
  EXPECT_FALSE(h.chooseFile(open));
  EXPECT_FALSE(h.chooseFolder(FolderRequest{"Skins", "/x", 0}));
  // Reading the captured text also ends the capture, so it is taken once into a string and
  // searched three times.
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Preset: Cannot load \"x\""), std::string::npos) << err;
  EXPECT_NE(err.find("Load Preset"), std::string::npos) << err;
  EXPECT_NE(err.find("Skins"), std::string::npos) << err;
}

// The text is 1 << 20 = 1048576 characters long, yet fewer than 5000 bytes may reach stderr,
// caption included.
TEST(HeadlessDialogs, AMegabyteMessageIsCutOnStderr) {
  testing::internal::CaptureStderr();
  HeadlessDialogService().showMessage(box("Big", std::string(1 << 20, 'm'), MessageIcon::None, MessageButtons::Ok));
  EXPECT_LT(testing::internal::GetCapturedStderr().size(), 5000u);
}

TEST(DialogServiceChoice, NoDialogsOrNoDisplayNeverBlockAndReachStderr) {
  // The call returns the service set before, so nullptr here means that no earlier test left one
  // installed. The rest of the test relies on the default choice, hence the ASSERT.
  ASSERT_EQ(setDialogService(nullptr), nullptr);
  // The casts give both entries the type const char*; a bare "1" beside nullptr would leave the
  // list without a common element type.
  for (const char* value : {static_cast<const char*>("1"), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(value ? value : "unset");
    if (value)
      ::setenv("LMX_NO_DIALOGS", value, 1);
    else
      ::unsetenv("LMX_NO_DIALOGS");
    // The variable changes between the two passes and the result has to follow, so it may not be
    // remembered from the first call.
    EXPECT_EQ(dialogsDisabled(), value != nullptr);
    // This thread has no UI thread: the drawn form cannot show anything either.
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialogService().showMessage(box("Title", "Body text", MessageIcon::Warning, MessageButtons::YesNoCancel)),
              answer::kCancel);
    EXPECT_FALSE(dialogService().chooseFile(FileRequest{}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Title: Body text"), std::string::npos);
  }
  ::setenv("LMX_NO_DIALOGS", "0", 1);
  // The value "0" counts as dialogs being allowed, just as an unset variable does.
  EXPECT_FALSE(dialogsDisabled());
  ::unsetenv("LMX_NO_DIALOGS");
  ScriptedDialogService scripted;
  scripted.answerMessage(answer::kYes);
  EXPECT_EQ(setDialogService(&scripted), nullptr);
  EXPECT_EQ(dialogService().showMessage(box("", "", MessageIcon::None, MessageButtons::YesNo)), answer::kYes);
  // The scripted service is a local, so it is taken out before the test returns; otherwise later
  // users would reach a destroyed object.
  EXPECT_EQ(setDialogService(nullptr), &scripted);
}

} // namespace
} // namespace platform::gui::dialogs
