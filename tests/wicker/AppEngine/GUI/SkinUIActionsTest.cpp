// The GUI action types of a skin's ACTION elements: their registration and
// messages, the root-path list, the file and folder dialogs on the scripted
// dialog services, the message box on the scripted box service, and the
// locations handed to the desktop's handler, captured by a recording
// spawner (nothing is started).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <platform/gui/dialogs/DialogService.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CRootPathList.h"
#include "Wicker/AppEngine/GUIActionFactories.h"
#include "Wicker/AppEngine/SkinShellOpen.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/Dialogs/CScriptedFileDialogService.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;

/// A skin whose MODEL holds the objects and actions given, every action
/// id referred to by an invisible button so that it is built.
struct SActionSkin : SSkinFixture {
  // Puts the model text first, then one button per id in `actions`, and passes back the parser's
  // verdict. The text is pasted into single-quoted attributes unescaped, so an id or model value
  // holding an apostrophe would end its attribute early.
  bool Load(const std::string& model, const std::vector<std::string>& actions) {
    std::string skin = "<SKIN><MODEL>" + model + "</MODEL>";
    for (const std::string& id : actions)
      skin += "<INVISIBLE_ACTION_BUTTON action_id='" + id + "'/>";
    return factory->ParseSkinString((skin + "</SKIN>").c_str(), nullptr);
  }
  // Null stands both for an id that names nothing and for an object that does not offer T; the
  // tests use it to check that an action was or was not made.
  template <class T> T* Find(const char* id) { return Runtime::GetInterface<T>(ui.model.GetObjects().FindObject(id)); }
  // The ASSERT here ends only this helper, not the test that called it. After a missing action the
  // test runs on, and its later expectations fail as well.
  void Run(const char* id) {
    auto* action = Find<DataModel::Objects::IConstAction>(id);
    ASSERT_NE(action, nullptr) << id << log.Lines(0);
    action->Execute();
  }
  // A missing string object and a null value both read as "(none)". Building a std::string from a
  // null pointer is undefined, so the value is checked first.
  std::string String(const char* id) {
    auto* string = Find<DataModel::IConstCaptureString>(id);
    return string != nullptr && string->GetValue() != nullptr ? string->GetValue() : "(none)";
  }
  // The fallback -99 lies outside the -1 to 9 range that the tests give their parameters, so a
  // missing parameter cannot pass for a stored value.
  double Param(const char* id) {
    auto* param = Find<DataModel::IConstCaptureParam>(id);
    return param != nullptr ? param->GetValue() : -99;
  }
  // Makes the missing parents too, so a nested name such as "user/Presets" works in one call, and
  // a folder that already exists is no error.
  std::string Folder(const char* name) {
    const fs::path path = folder / name;
    fs::create_directories(path);
    return path.string();
  }
};

TEST(SkinUIActions, TheTwelveTypesAreRegisteredInOrder) {
  int count = 0;
  // `count` is filled by the call and bounds the returned array; the array is read by position
  // below, so the order of the names matters as much as their spelling.
  const char* const* names = GUIActions::GetGUIActionTypeNames(count);
  const std::vector<std::string> expected = {"DisplayFileOpenDialog",
                                             "DisplayFileSaveDialog",
                                             "DisplayFolderSelectDialog",
                                             "DisplayMessageBox",
                                             "OpenUrl",
                                             "OpenDirectory",
                                             "DisplayObjectLoadDialog",
                                             "DisplayObjectSaveDialog",
                                             "CopyObject",
                                             "PasteObject",
                                             "LoadObject",
                                             "SaveObject"};
  ASSERT_EQ(std::vector<std::string>(names, names + count), expected);
  // The first six make an action from no attributes at all.
  Containers::CNamedAttributes none;
  // The index given to CreateGUIActionFactory is the position in the name list, which is why the
  // order is asserted before this loop: names[i] has to be the type that factory i makes.
  for (int i = 0; i < 6; ++i) {
    std::unique_ptr<ICustomActionFactory> factory(GUIActions::CreateGUIActionFactory(i));
    std::unique_ptr<ICustomAction> action(factory->CreateAction(none));
    EXPECT_NE(action, nullptr) << names[i];
  }
  SActionSkin f;
  // The handler registered all twelve: a second registration takes none.
  EXPECT_EQ(RegisterGUIActionFactories(f.Handler().GetModelFactory()), 0);
}

TEST(SkinUIActions, CreationMessagesAreExact) {
  // The expected text doubles as the expected outcome: an empty `error` means the skin loads and
  // the action exists, any other text means neither.
  const struct {
    const char* element;
    const char* error;
  } cases[] = {
      {"<ACTION id='a' type='OpenUrl' url='https://example.org'/>", ""},
      {"<ACTION type='DisplayMessageBox'/>", "Cannot create action of type DisplayMessageBox: id field is empty.\n"},
      // Type names compare exactly.
      {"<ACTION id='a' type='openUrl'/>", "openUrl: unkown action type\n"},
  };
  for (const auto& c : cases) {
    // A new fixture for each case gives it an empty log and model, so messages and the id "a" do
    // not carry over from the case before.
    SActionSkin f;
    // Only an action that loads is referred to: a button naming one that
    // does not exist adds its own lookup error.
    const bool loaded = f.Load(c.element, *c.error == 0 ? std::vector<std::string>{"a"} : std::vector<std::string>{});
    const std::string errors = f.log.Lines(0);
    // Only the text ahead of "Fatal error" is compared. When that phrase is absent, find gives
    // npos and substr returns the whole log, so one expression serves both loading and failing
    // cases.
    EXPECT_EQ(errors.substr(0, errors.find("Fatal error")), c.error) << c.element;
    EXPECT_EQ(loaded, *c.error == 0) << c.element;
    EXPECT_EQ(f.Find<DataModel::Objects::IConstAction>("a") != nullptr, *c.error == 0) << c.element;
  }
}

TEST(SkinUIActions, LookupMessagesNameTheIdAndTheKind) {
  // The model holds 'text' as a string and 'value' as a parameter, so naming one where the other
  // kind is wanted gives the wrong-type message, while 'gone' names nothing and gives the
  // does-not-exist message.
  const struct {
    const char* element;
    const char* error;
  } cases[] = {
      {"<ACTION id='a' type='DisplayMessageBox' result_param_id='text'/>",
       "text: Unknown writable parameter identifier (wrong object type).\n"},
      {"<ACTION id='a' type='DisplayMessageBox' result_param_id='gone'/>",
       "gone: Unknown identifier (object does not exist).\n"},
      {"<ACTION id='a' type='DisplayFileOpenDialog' file_path_string_id='value'/>",
       "value: Unknown writable string identifier (wrong object type).\n"},
      {"<ACTION id='a' type='DisplayMessageBox' button0='Go' button0_action_id='text'/>",
       "text: Unknown action identifier (wrong object type).\n"},
      // A button beyond the leading ones is not looked up.
      {"<ACTION id='a' type='DisplayMessageBox' button0='Go' button2='No' button2_action_id='gone'/>", ""},
      {"<ACTION id='a' type='OpenUrl' url_string_id='value' root_path_index_param_id='text'/>",
       "value: Unknown string identifier (wrong object type).\n"
       "text: Unknown parameter identifier (wrong object type).\n"},
  };
  for (const auto& c : cases) {
    SActionSkin f;
    // The result of Load is left unread on purpose of the check below: what counts here is the
    // logged text and that the action is found, not whether the skin as a whole parsed.
    f.Load(std::string("<STRING id='text'/><PARAM id='value'/>") + c.element, {"a"});
    const std::string errors = f.log.Lines(0);
    EXPECT_EQ(errors.substr(0, errors.find("Fatal error")), c.error) << c.element;
    // The action stays in the model whatever its lookups found.
    EXPECT_NE(f.Find<DataModel::Objects::IConstAction>("a"), nullptr) << c.element;
  }
}

TEST(SkinUIActions, RootPathListsSplitResolveAndMakeRelative) {
  CRootPathList roots;
  // Empty entries are dropped and the others normalised: "/presets/" loses its last slash, and
  // "/user//x/../" folds to "/user". Six separators therefore leave two roots, numbered 0 and 1.
  roots.SetFromText(";/presets/;;/user//x/../;");
  EXPECT_EQ(roots.GetRoots(), (std::vector<std::string>{"/presets", "/user"}));
  EXPECT_STREQ(roots.GetPath(1), "/user");
  // An index past the end falls back to the first root; with no roots at all there is nothing to
  // fall back to and the result is null.
  EXPECT_STREQ(roots.GetPath(7), "/presets");
  EXPECT_EQ(CRootPathList().GetPath(0), nullptr);
  // The fraction is cut towards zero, so 1.9 gives root 1 and -0.4 gives root 0. With two roots, 2
  // is already out of range and gives -1. 1e300 does not fit an int, and converting it unchecked
  // would be undefined.
  const struct {
    double value;
    int root;
  } indexes[] = {{1.9, 1}, {-0.4, 0}, {-1, -1}, {2, -1}, {1e300, -1}};
  for (const auto& c : indexes)
    EXPECT_EQ(roots.RootIndexOf(c.value), c.root) << c.value;

  const struct {
    const char* path;
    const char* relative;
    int root;
  } relatives[] = {
      {"/presets/sub/x.preset", "sub/x.preset", 0},
      {"/presets//sub/./x.preset", "sub/x.preset", 0},
      {"/user/a", "a", 1},
      // Case-sensitive, and a root is a whole folder.
      {"/Presets/sub/x.preset", "/Presets/sub/x.preset", -1},
      {"/presetsX/a", "/presetsX/a", -1},
      {"/presets", "/presets", -1},
  };
  for (const auto& c : relatives) {
    // MakeRelative rewrites its argument, so each case works on a copy. It returns the root's
    // index and leaves the rest of the path, or returns -1 and leaves the path as it was, as for
    // "/presetsX/a", which merely begins with the same letters as a root.
    std::string path = c.path;
    EXPECT_EQ(roots.MakeRelative(path), c.root) << c.path;
    EXPECT_EQ(path, c.relative) << c.path;
  }

  // Only the fixture's folder is used here, as a place on disk for two real roots: resolving with
  // mustExist depends on which files are there.
  SSkinFixture f;
  const fs::path a = f.folder / "A", b = f.folder / "B";
  fs::create_directories(a / "deep");
  fs::create_directories(b);
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before any lookup. Folder B stays empty, which lets the cases tell a preferred root from one
  // that holds the file.
  std::ofstream(a / "x.preset") << "x";
  std::ofstream(a / "deep" / "y.preset") << "y";
  CRootPathList two;
  two.SetFromText((a.string() + ";" + b.string()).c_str());
  const struct {
    const char* path;
    bool mustExist;
    int preferred;
    std::string resolved;
    int root;
  } resolves[] = {
      {"x.preset", true, 1, (a / "x.preset").string(), 0},
      {"x.preset", false, 1, (b / "x.preset").string(), 1},
      {"x.preset", true, -1, (a / "x.preset").string(), 0},
      {"none.preset", true, 0, "none.preset", -1},
      {"/elsewhere/x.preset", false, 0, "/elsewhere/x.preset", -1},
  };
  for (const auto& c : resolves) {
    std::string path = c.path;
    // With mustExist the preferred root B (1) is passed over, since only A has x.preset, and the
    // result is 0. Without mustExist B is taken although the file is not there. A name found
    // nowhere, or an absolute path, stays as given with -1.
    EXPECT_EQ(two.ResolvePath(path, c.mustExist, c.preferred), c.root) << c.path;
    EXPECT_EQ(path, c.resolved) << c.path;
  }
  // The folders in the given path play no part: "y.preset" is searched for below the roots,
  // subfolders included, and is found in A/deep. The path is rewritten to the full one and the
  // root's index, 0, is returned.
  std::string byName = "old/place/y.preset";
  EXPECT_EQ(two.FindFileByName(byName), 0);
  EXPECT_EQ(byName, (a / "deep" / "y.preset").string());
}

/// Installs scripted file, folder and box services for one test.
struct SScriptedDialogs {
  GUI::Dialogs::CScriptedFileDialogService files;
  platform::gui::dialogs::ScriptedDialogService folders;
  System::CScriptedMessageBoxService boxes;
  // The services that were installed before, as returned by the setters; they are kept only to be
  // put back and are not owned here.
  GUI::Dialogs::IFileDialogService* previousFiles;
  platform::gui::dialogs::DialogService* previousFolders;
  System::IMessageBoxService* previousBoxes;
  SScriptedDialogs()
      : previousFiles(GUI::Dialogs::SetFileDialogService(&files)),
        previousFolders(platform::gui::dialogs::setDialogService(&folders)),
        previousBoxes(System::SetMessageBoxService(&boxes)) {
    boxes.SetEchoUnanswered(false);
  }
  // The destructor's body runs before the members are destroyed, so the global services are
  // switched back while the scripted ones still exist and never point at a dead object.
  ~SScriptedDialogs() {
    GUI::Dialogs::SetFileDialogService(previousFiles);
    platform::gui::dialogs::setDialogService(previousFolders);
    System::SetMessageBoxService(previousBoxes);
  }
};

// Both parameters start at -1, a value that neither an accepted dialog (ok = 1) nor a cancelled
// one (ok = 0) stores in 'ok', so an action that wrote nothing would show.
const char* const kFileObjects =
    "<STRING id='path'/><STRING id='name'/><PARAM id='root' min='-1' max='9' default='-1'/>"
    "<PARAM id='ok' min='-1' max='9' default='-1'/>";

TEST(SkinUIActions, AnOpenedFileIsStoredRelativeToItsRoot) {
  // Declared ahead of the skin so that it is destroyed after it: the skin and its actions live
  // entirely while the scripted services are installed.
  SScriptedDialogs d;
  SActionSkin f;
  const std::string x = f.Folder("X"), data = f.Folder("data");
  ASSERT_TRUE(f.Load(std::string(kFileObjects) +
                         "<ACTION id='open' type='DisplayFileOpenDialog' file_path_string_id='path' "
                         "file_name_string_id='name' root_path_index_param_id='root' result_param_id='ok' "
                         "file_types='*.preset;*.xml' title='Load' root_path='" +
                         x + ";" + data + "/'/>",
                     {"open"}))
      << f.log.Lines(0);
  // From the chosen file under the second root...
  d.files.AnswerPath(data + "/Presets/a.preset");
  // The chosen path lies under the second root, so it is split into the rest, "Presets/a.preset",
  // and the root index 1. The name is stored without folder or extension, "a", and 'ok' becomes 1.
  f.Run("open");
  EXPECT_EQ(f.String("path"), "Presets/a.preset");
  EXPECT_EQ(f.String("name"), "a");
  EXPECT_EQ(f.Param("root"), 1);
  EXPECT_EQ(f.Param("ok"), 1);
  // ...to the next run, which starts from the stored file's folder when it
  // exists, else from the preferred root.
  d.files.AnswerCancel();
  f.Run("open");
  // Made between the second and third run: the same stored path now leads to a folder that exists,
  // and only this changes where the dialog starts.
  fs::create_directories(data + "/Presets");
  d.files.AnswerPath("/elsewhere/b.xml");
  f.Run("open");
  EXPECT_EQ(f.String("path"), "/elsewhere/b.xml");
  EXPECT_EQ(f.String("name"), "b");
  // The file is under neither root, so the full path is stored and the index goes back to -1; the
  // 1 from the first run must not stay, or the path would be tied to the wrong root.
  EXPECT_EQ(f.Param("root"), -1);
  d.files.AnswerCancel();
  f.Run("open");
  // Cancelling writes 0 to the result and leaves the stored path alone.
  EXPECT_EQ(f.Param("ok"), 0);
  EXPECT_EQ(f.String("path"), "/elsewhere/b.xml");

  const auto records = d.files.GetRecords();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_FALSE(records[0].save);
  // The filter holds embedded NULs, so its length has to be given: 14 for the pattern, 1 NUL, 14
  // again and 3 NULs make 32, the last being the literal's own terminator. Without the length the
  // string would stop after the first pattern.
  EXPECT_EQ(records[0].filter, std::string("*.preset;*.xml\0*.preset;*.xml\0\0", 32));
  EXPECT_EQ(records[0].title, std::optional<std::string>("Load"));
  EXPECT_NE(records[0].flags & GUI::Dialogs::ofn::kFileMustExist, 0u);
  // Nothing stored yet: the first root (no root index yet), handed to the
  // dialog as a name to open in.
  EXPECT_EQ(records[0].file, x + "/.");
  // Presets/a.preset under "data" has no folder yet: the preferred root.
  EXPECT_EQ(records[1].file, data + "/.");
  // Now it has one: the dialog starts at the stored file.
  EXPECT_EQ(records[2].file, data + "/Presets/a.preset");
}

TEST(SkinUIActions, TheSaveDialogProposesTheStoredNameAndTakesTheFirstType) {
  const struct {
    const char* types; // null: absent
    const char* extension;
  } cases[] = {{"*.preset;*.xml", "preset"}, {nullptr, "*"}};
  // Both ways to the default extension: "*.preset;*.xml" gives "preset" from its first pattern,
  // and without a file_types attribute the extension is "*".
  for (const auto& c : cases) {
    SScriptedDialogs d;
    SActionSkin f;
    // The test only spells this path and does not make the folder, so the is_directory check below
    // shows that the action made it, even though the dialog was cancelled.
    const std::string user = f.folder.string() + "/user/presets";
    std::string element = "<ACTION id='save' type='DisplayFileSaveDialog' file_path_string_id='path' "
                          "file_name_string_id='name' result_param_id='ok' default_path='" +
                          user + "/'";
    if (c.types != nullptr)
      element += std::string(" file_types='") + c.types + "'";
    ASSERT_TRUE(f.Load(std::string(kFileObjects) + element + "/>", {"save"})) << f.log.Lines(0);
    // Set after loading, so the proposal in the dialog shows that the name string is read when the
    // action runs.
    f.Find<DataModel::ICaptureString>("name")->SetValue("mine");
    d.files.AnswerCancel();
    f.Run("save");
    const auto records = d.files.GetRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].save);
    EXPECT_EQ(records[0].defExt, std::optional<std::string>(c.extension));
    // The default folder is made when missing, and proposes the name.
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_EQ(records[0].file, user + "/mine");
    // Unlike the open dialog, saving may name a file that is not there yet, so the must-exist flag
    // has to be clear.
    EXPECT_EQ(records[0].flags & GUI::Dialogs::ofn::kFileMustExist, 0u);
    EXPECT_EQ(f.Param("ok"), 0);
  }
}

TEST(SkinUIActions, WithoutAPathStringTheDialogStartsNowhereInParticular) {
  SScriptedDialogs d;
  SActionSkin f;
  // Both default_path and root_path are given, yet with no file_path_string_id neither reaches the
  // dialog: the initial folder is absent and the file name empty.
  ASSERT_TRUE(f.Load("<ACTION id='open' type='DisplayFileOpenDialog' default_path='/presets' root_path='/presets'/>",
                     {"open"}));
  d.files.AnswerPath("/presets/a.preset");
  f.Run("open");
  const auto records = d.files.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].initialDir, std::nullopt);
  EXPECT_EQ(records[0].file, "");
  // No file types means the single pattern "*" as both label and filter: 1 + 1 + 1 + 3 NULs is 6
  // characters.
  EXPECT_EQ(records[0].filter, std::string("*\0*\0\0\0", 6));
}

TEST(SkinUIActions, TheFolderDialogStartsAtTheStoredFolderAndStoresTheChoice) {
  SScriptedDialogs d;
  SActionSkin f;
  const std::string plugin = f.Folder("plugin"), user = f.Folder("user/Presets");
  const std::string userRoot = f.folder.string() + "/user";
  ASSERT_TRUE(f.Load("<STRING id='path' default='Presets'/>"
                     "<ACTION id='pick' type='DisplayFolderSelectDialog' file_path_string_id='path' root_path='" +
                         plugin + ";" + userRoot + "'/>",
                     {"pick"}));
  // "Banks" is never made on disk. Storing the choice needs only its path to lie under a root, so
  // "Banks" is stored; the next run then finds no such folder under either root.
  d.folders.answerFolder(plugin + "/Banks");
  f.Run("pick");
  EXPECT_EQ(f.String("path"), "Banks");
  // No folder stands for a cancelled dialog, which keeps the stored string.
  d.folders.answerFolder(std::nullopt);
  f.Run("pick");
  EXPECT_EQ(f.String("path"), "Banks");
  const auto records = d.folders.records();
  ASSERT_EQ(records.size(), 2u);
  // "Presets" exists under the second root only.
  EXPECT_EQ(records[0].folder.initialFolder, user);
  // "Banks" exists under neither: handed on as stored.
  EXPECT_EQ(records[1].folder.initialFolder, "Banks");
}

TEST(SkinUIActions, TheMessageBoxReportsItsButtonAndRunsItsAction) {
  using EAnswer = System::CScriptedMessageBoxService::EAnswer;
  // Button ids count from 23, so id 24 is button 1 and the result is 1. The default OK has id 1
  // but gives 0. Escape counts as the button named by close_button; when that names none of the
  // box's buttons, the result is -1 and no action runs, as with a timeout.
  const struct {
    const char* attributes;
    EAnswer answer;
    int button; // the id pressed: 1 the default OK, 23 to 26 the skin's buttons
    double result;
    const char* ran; // the page the button's action opened
    std::vector<std::string> buttons;
  } cases[] = {
      {"", EAnswer::Button, 1, 0, "", {"OK"}},
      {"button0='Yes' button1='No' button1_action_id='two'", EAnswer::Button, 24, 1, "two", {"Yes", "No"}},
      {"button0='Yes' button2='Maybe' button2_action_id='three'", EAnswer::Button, 23, 0, "one", {"Yes"}},
      {"button0='Yes' button1='No' button1_action_id='two' close_button='button1'",
       EAnswer::Escape,
       0,
       1,
       "two",
       {"Yes", "No"}},
      {"button0='Yes' timeout='5'", EAnswer::AutoClose, 0, -1, "", {"Yes"}},
      {"button0='Yes' close_button='Button1'", EAnswer::Escape, 0, -1, "", {"Yes"}},
  };
  for (const auto& c : cases) {
    SScriptedDialogs d;
    SActionSkin f;
    // The default 7 is no case's expected result, so a result that was never written cannot pass.
    // Every case gives button0 the action 'one', which must stay unused when another button, or
    // only the default OK, is pressed.
    ASSERT_TRUE(f.Load("<PARAM id='result' min='-1' max='9' default='7'/>"
                       "<ACTION id='one' type='OpenUrl' url='https://one.example/'/>"
                       "<ACTION id='two' type='OpenUrl' url='https://two.example/'/>"
                       "<ACTION id='box' type='DisplayMessageBox' title='T' message='M' result_param_id='result' "
                       "button0_action_id='one' " +
                           std::string(c.attributes) + "/>",
                       {"box", "one", "two"}))
        << c.attributes << f.log.Lines(0);
    std::vector<std::vector<std::string>> opened;
    // The lambda holds a reference to `opened`, so it has to be uninstalled before that vector
    // goes out of scope. Returning true reports the page as started.
    const TShellSpawner previous = SetShellSpawner([&](const std::vector<std::string>& argv) {
      opened.push_back(argv);
      return true;
    });
    const TShellOpenLog previousLog = SetShellOpenLog([](const std::string&) {});
    // The answer is set before the action runs, because the box is answered from the script during
    // Execute.
    if (c.answer == EAnswer::Button)
      d.boxes.AnswerButton(c.button);
    else if (c.answer == EAnswer::Escape)
      d.boxes.AnswerEscape();
    else
      d.boxes.AnswerAutoClose();
    f.Run("box");
    // Put back before the first ASSERT that could leave the test: an early return with the lambda
    // still installed would leave later tests calling into a destroyed vector.
    SetShellSpawner(previous);
    SetShellOpenLog(previousLog);
    EXPECT_EQ(f.Param("result"), c.result) << c.attributes;
    const auto records = d.boxes.GetRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].caption, "T");
    EXPECT_EQ(records[0].text, "M");
    EXPECT_EQ(records[0].buttons, c.buttons) << c.attributes;
    // The buttons' actions open pages: the one expected ran, alone.
    std::vector<std::vector<std::string>> expected;
    // An empty name means that no page may open, so `expected` stays empty and the comparison also
    // fails on an action that ran when it should not.
    if (*c.ran != 0)
      expected.push_back({"xdg-open", std::string("https://") + c.ran + ".example/"});
    EXPECT_EQ(opened, expected) << c.attributes;
  }
}

TEST(SkinUIActions, TheTimeoutIsTheNumberAtTheStartOfItsText) {
  const struct {
    const char* timeout;
    int seconds; // 0: the box stays until closed
  } cases[] = {{"5", 5}, {"5s", 5}, {"12 seconds", 12}, {"s5", 0}, {"0", 0}, {"", 0}, {"-3", 0}};
  for (const auto& c : cases) {
    SScriptedDialogs d;
    d.boxes.SetEchoUnanswered(false);
    SActionSkin f;
    ASSERT_TRUE(f.Load(std::string("<ACTION id='box' type='DisplayMessageBox' timeout='") + c.timeout + "'/>", {"box"}))
        << c.timeout;
    f.Run("box");
    const auto records = d.boxes.GetRecords();
    ASSERT_EQ(records.size(), 1u) << c.timeout;
    // A negative number also means no timeout, so it is raised to 0 before comparing: "-3" and
    // "s5" both count as 0, while "12 seconds" gives 12.
    EXPECT_EQ(std::max(records[0].autoCloseSeconds, 0), c.seconds) << c.timeout;
  }
}

TEST(SkinUIActions, TheStyleNamesTheIconExactly) {
  const struct {
    const char* style;
    int icon;
  } cases[] = {{"warning", GUI::CMessageBox::kWarning},
               {"Warning", GUI::CMessageBox::kInformation},
               {"error", GUI::CMessageBox::kError},
               {"none", GUI::CMessageBox::kNone},
               {"info", GUI::CMessageBox::kInformation}};
  for (const auto& c : cases) {
    SScriptedDialogs d;
    SActionSkin f;
    ASSERT_TRUE(f.Load(std::string("<ACTION id='box' type='DisplayMessageBox' style='") + c.style + "'/>", {"box"}));
    f.Run("box");
    const auto records = d.boxes.GetRecords();
    ASSERT_EQ(records.size(), 1u);
    // Only the bits under 0xF0, those of the icon, are compared, so the other bits of the type may
    // differ. "Warning" with a capital is not recognised and gets the information icon.
    EXPECT_EQ(records[0].type & 0xF0u, GUI::CMessageBox::TypeOfStyle(c.icon) & 0xF0u) << c.style;
  }
}

/// Records every argv the actions start and every log line.
struct SRecordingSpawner {
  std::vector<std::vector<std::string>> started;
  std::vector<std::string> lines;
  TShellSpawner previous;
  TShellOpenLog previousLog;
  // Both lambdas hold `this`, so the recorder has to stay where it was built until its destructor
  // puts the earlier functions back; a copy would not be the one that records.
  SRecordingSpawner() {
    previous = SetShellSpawner([this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return true;
    });
    previousLog = SetShellOpenLog([this](const std::string& line) { lines.push_back(line); });
  }
  ~SRecordingSpawner() {
    SetShellSpawner(previous);
    SetShellOpenLog(previousLog);
  }
};

/// Every case's fixture has the same folder (the test's): its folders are
/// made again for each case.
void MakeShellFolders(SActionSkin& s) {
  for (const char* folder : {"Data", "Plugin", "User/Presets"})
    s.Folder(folder);
  std::ofstream(s.folder / "Data" / "a.preset") << "x";
}

TEST(SkinUIActions, OpenUrlHandsOnlyAllowedLocationsToTheDesktop) {
  // Serves only to learn the folder's path, which the table below needs in its attributes; the
  // skins that run are made per case.
  SActionSkin f;
  const std::string data = (f.folder / "Data").string(), plugin = (f.folder / "Plugin").string();
  const std::string huge = "https://example.org/" + std::string(5000, 'a');
  const struct {
    std::string attributes;
    std::vector<std::string> argv; // empty: nothing started
  } cases[] = {
      {"url='https://example.org/a//b?q=1'", {"xdg-open", "https://example.org/a//b?q=1"}},
      // With roots a URL stays as it is.
      {"url='https://example.org/a//b' root_path='" + plugin + "'", {"xdg-open", "https://example.org/a//b"}},
      {"url='FILE:///usr/share/doc'", {"xdg-open", "FILE:///usr/share/doc"}},
      {"url='" + data + "'", {"xdg-open", data}},
      // A relative folder is looked for under the roots.
      {"url='Data' root_path='" + plugin + ";" + f.folder.string() + "'", {"xdg-open", data}},
      // Shown in its folder.
      {"url='" + data + "/a.preset' application='explorer.exe'", {"xdg-open", data}},
      {"url='" + data + "/a.preset'", {}},
      {"url='javascript:alert(1)'", {}},
      {"url='--help'", {}},
      {"url='Data'", {}},
      {"url='https://example.org' application='/bin/sh'", {}},
      {"url='" + huge + "'", {}},
  };
  for (const auto& c : cases) {
    SActionSkin s;
    MakeShellFolders(s);
    ASSERT_TRUE(s.Load("<ACTION id='go' type='OpenUrl' " + c.attributes + "/>", {"go"})) << c.attributes;
    // Installed after loading, so what is recorded comes from the run alone, and destroyed before
    // the skin.
    SRecordingSpawner spawner;
    s.Run("go");
    if (c.argv.empty()) {
      EXPECT_TRUE(spawner.started.empty()) << c.attributes;
      ASSERT_EQ(spawner.lines.size(), 1u) << c.attributes;
      // rfind with position 0 can match only at the start, so this checks the prefix; the reason
      // that follows it is left open.
      EXPECT_EQ(spawner.lines[0].rfind("refused ", 0), 0u) << spawner.lines[0];
    } else {
      ASSERT_EQ(spawner.started.size(), 1u) << c.attributes;
      EXPECT_EQ(spawner.started[0], c.argv) << c.attributes;
      EXPECT_EQ(spawner.lines, std::vector<std::string>{"open " + c.argv[1]}) << c.attributes;
    }
  }
}

TEST(SkinUIActions, OpenUrlReadsItsStringsAtEveryRun) {
  SActionSkin f;
  ASSERT_TRUE(f.Load("<STRING id='where' default='https://one.example/'/><STRING id='with'/>"
                     "<ACTION id='go' type='OpenUrl' url='https://attribute.example/' url_string_id='where' "
                     "application_string_id='with'/>",
                     {"go"}))
      << f.log.Lines(0);
  SRecordingSpawner spawner;
  f.Run("go");
  f.Find<DataModel::ICaptureString>("where")->SetValue("https://two.example/");
  f.Run("go");
  f.Find<DataModel::ICaptureString>("where")->SetValue("");
  f.Run("go"); // nothing to open
  EXPECT_EQ(spawner.started, (std::vector<std::vector<std::string>>{{"xdg-open", "https://one.example/"},
                                                                    {"xdg-open", "https://two.example/"}}));
}

TEST(SkinUIActions, OpenDirectoryOpensTheFolderOrTheFolderHoldingAFile) {
  SActionSkin f;
  const std::string plugin = (f.folder / "Plugin").string(), user = (f.folder / "User/Presets").string();
  const std::string data = (f.folder / "Data").string();
  // For a file the action opens the folder part, whether or not the file exists; a trailing slash
  // is dropped; and 'Presets' is looked for under each root and found under the second, User.
  const struct {
    std::string attributes;
    std::vector<std::string> argv;
  } cases[] = {
      {"url='" + data + "/a.preset'", {"xdg-open", data}},
      {"url='" + data + "/'", {"xdg-open", data}},
      {"url='Presets' root_path='" + plugin + ";" + f.folder.string() + "/User'", {"xdg-open", user}},
      {"url='" + data + "/gone/b.preset'", {"xdg-open", data + "/gone"}},
      {"url=''", {}},
  };
  for (const auto& c : cases) {
    SActionSkin s;
    MakeShellFolders(s);
    ASSERT_TRUE(s.Load("<ACTION id='show' type='OpenDirectory' " + c.attributes + "/>", {"show"})) << c.attributes;
    SRecordingSpawner spawner;
    s.Run("show");
    // A folder that does not exist is refused.
    if (c.argv.empty() || !fs::is_directory(c.argv[1])) {
      EXPECT_TRUE(spawner.started.empty()) << c.attributes;
    } else {
      ASSERT_EQ(spawner.started.size(), 1u) << c.attributes;
      EXPECT_EQ(spawner.started[0], c.argv) << c.attributes;
    }
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
