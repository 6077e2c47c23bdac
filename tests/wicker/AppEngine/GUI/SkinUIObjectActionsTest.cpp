// The object actions of a skin: the "Export" file a save writes, loads that
// refuse another applicative or data type, the metadata beside the value,
// saves that fail (a read-only folder), copy and paste through the
// in-process clipboard with the exact format name, the paste action's
// enabled parameter and the model's "alive" switch during a load.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/ObjectActions.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/GUI/Dialogs/CScriptedFileDialogService.h"
#include "Wicker/System/CMemClipboard.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;
using namespace GUIActions;

// These three are the data types of a parameter, a string and a curve. A saved document carries
// the type in data_type, and a clipboard format name ends with it. The expected document in the
// save test spells the parameter's type out in full, so the two must stay equal, letter case
// included.
constexpr const char* kParamType = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
constexpr const char* kStringType = "{30196F3F-B5D5-4571-930A-83D3F0E32D16}";
constexpr const char* kCurveType = "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
constexpr const char* kObjectFormat = "{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}";

// The file is read in binary so that line ends and zero bytes compare exactly. A file that cannot
// be opened gives an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A skin whose model holds the given elements; every id of referred is
/// required by a canvas, so that the pre-parse keeps it.
std::string Skin(const std::string& model, const std::string& referred) {
  std::string skin = "<SKIN><MODEL>" + model + "</MODEL><ROW>";
  std::size_t start = 0;
  // Empty pieces are skipped. For "a;;b" (size 4) the pieces are 0 to 1 ("a"), 2 to 2 (nothing)
  // and 3 to 4 ("b"). The missing last semicolon is replaced by the size, so start becomes 5 and
  // the loop ends.
  while (!referred.empty() && start <= referred.size()) {
    const std::size_t end = std::min(referred.find(';', start), referred.size());
    if (end > start)
      skin += "<CANVAS render_script=\"int x = 0;\" requires=\"" + referred.substr(start, end - start) + "\"/>";
    start = end + 1;
  }
  return skin + "</ROW></SKIN>";
}

/// The in-process clipboard, message boxes and file dialogs, installed for
/// one test.
struct SServices {
  // The fakes stand before the saved pointers because members are initialised in the order of
  // declaration. The initialisers below hand out the addresses of objects that are already built.
  System::CMemClipboard clipboard;
  System::CScriptedMessageBoxService boxes;
  GUI::Dialogs::CScriptedFileDialogService dialogs;
  System::IClipboard* previousClipboard;
  System::IMessageBoxService* previousBoxes;
  GUI::Dialogs::IFileDialogService* previousDialogs;
  // Each setter returns the service it replaces, and that one is kept for the destructor.
  // Installing and remembering are therefore a single step.
  SServices()
      : previousClipboard(System::CClipboard::SetInstance(&clipboard)),
        previousBoxes(System::SetMessageBoxService(&boxes)),
        previousDialogs(GUI::Dialogs::SetFileDialogService(&dialogs)) {
    boxes.SetEchoUnanswered(false);
  }
  // The body of a destructor runs before the members are destroyed, so the old services are back
  // in place before the fakes go away.
  ~SServices() {
    System::CClipboard::SetInstance(previousClipboard);
    System::SetMessageBoxService(previousBoxes);
    GUI::Dialogs::SetFileDialogService(previousDialogs);
  }
  /// "caption: text" of every box shown, one a line.
  std::string Boxes() const {
    std::string all;
    for (const auto& box : boxes.GetRecords())
      all += box.caption + ": " + box.text + "\n";
    return all;
  }
};

/// Periodic timers that run only when the test says so.
class CManualTimers : public System::ITimerProvider {
public:
  bool StartTimer(int periodMs, Core::ICommand* command) override {
    // The command is the key, so starting the same command again replaces its period instead of
    // adding a second timer. The period is stored for tests to check; Tick does not look at it.
    running[command] = periodMs;
    return true;
  }
  // Stopping a command that is not running still succeeds. With deleteCommand set the command is
  // deleted here, so the caller must not use it afterwards.
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override {
    running.erase(command);
    if (deleteCommand)
      delete command;
    return true;
  }
  void Tick() {
    // The loop runs over a copy, because a command may start or stop a timer while it executes,
    // and that would disturb an iteration over the map itself.
    const auto now = running;
    for (const auto& [command, period] : now)
      command->Execute();
  }
  std::map<Core::ICommand*, int> running;
};

/// Every entry of a log.
class CRecordingLog : public Core::IMessageLog {
public:
  // The third argument is dropped. The text is copied into a string, so an entry stays valid after
  // the caller's buffer is gone.
  void Log(int severity, const char* text, unsigned) override { entries.push_back({severity, text}); }
  struct SEntry {
    int severity;
    std::string text;
  };
  std::vector<SEntry> entries;
};

/// The model as an action sees it while connecting.
class CModelConnect : public IAppModelConnect {
public:
  explicit CModelConnect(CSkinModel& model) : mModel(model) {}
  Runtime::IDynamicObject* FindObject(const char* id) override {
    auto it = extra.find(id);
    // An id found in extra wins even when the model has an object of the same name.
    return it != extra.end() ? it->second : mModel.GetObjects().FindObject(id);
  }
  System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
  // The poll of a paste action lands in these timers, so it advances only through Tick. Actions
  // connected to this model must be gone or released before it is destroyed if they still have a
  // timer running.
  System::ITimerProvider* GetTimerProvider() override { return &timers; }
  CManualTimers timers;
  /// Objects the skin cannot make, found before the model's.
  std::map<std::string, Runtime::IDynamicObject*> extra;

private:
  CSkinModel& mModel;
};

// The values are strings, not literals, so that paths built at run time can be passed along with
// fixed text.
Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, std::string>> pairs) {
  Containers::CNamedAttributes attributes;
  for (const auto& [name, value] : pairs)
    attributes.SetAttribute(name, value.c_str());
  return attributes;
}

/// A skin with a parameter "gain" (0 to 10, default 2), a string "name" and
/// the parameter "paste.enabled", and the services.
struct SObjectFixture {
  // The services come before the skin fixture, so they are installed before the skin is parsed and
  // are still there while it is destroyed.
  SServices services;
  SSkinFixture f;
  /// "@" in extraModel stands for the fixture's folder.
  explicit SObjectFixture(std::string extraModel = "", const std::string& extraIds = "") {
    // The text is taken by value because it is rewritten here. Every "@" is replaced, so one model
    // text can name several files in the folder.
    for (std::size_t at = extraModel.find('@'); at != std::string::npos; at = extraModel.find('@'))
      extraModel.replace(at, 1, f.folder.string());
    const std::string model = "<PARAM id='gain' max='10' default='2'/><STRING id='name' default='n'/>"
                              "<PARAM id='paste.enabled' max='1'/>" +
                              extraModel;
    // The extra ids are glued straight onto "alive", so they must begin with a semicolon: ";save"
    // gives "alive;save", while "save" would give the single id "alivesave". EXPECT is used
    // because the ASSERT macros return from the function, which a constructor does not allow.
    EXPECT_TRUE(f.factory->ParseSkinString(Skin(model, "gain;name;paste.enabled;alive" + extraIds).c_str(), nullptr))
        << f.log.Lines(0);
  }
  Runtime::IDynamicObject* Object(const char* id) { return f.ui.model.GetObjects().FindObject(id); }
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(Object(id));
  }
  DataModel::ICaptureString* Text(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureString>(Object(id));
  }
  /// Runs the skin's action of that id.
  void Run(const char* id) {
    // A failed ASSERT leaves only this helper, not the test that called it. The test goes on, but
    // its failure is recorded with the id.
    auto* action = Runtime::GetInterface<DataModel::Objects::IConstAction>(Object(id));
    ASSERT_NE(action, nullptr) << id;
    action->Execute();
  }
  std::string Path(const char* name) const { return (f.folder / name).string(); }
};

TEST(SkinUIObjectActions, SaveObjectWritesTheExportDocument) {
  SObjectFixture x("<ACTION id='save' type='SaveObject' object_id='gain' applicative_type='Preset' "
                   "file_path='@/gain.preset'/>",
                   ";save");
  const std::string path = x.Path("gain.preset");
  // 7.25 has an exact binary form, so the text in the file does not depend on how a rounded number
  // is printed.
  x.Param("gain")->SetValue(7.25);
  x.Run("save");
  // The whole file is compared, so the declaration, the indentation, the order of the attributes
  // and the last line end are all part of what the test fixes.
  EXPECT_EQ(ReadFile(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Export applicative_type=\"Preset\" data_type=\"{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}\">\n"
            "    <content value=\"7.25\"/>\n"
            "</Export>\n");
  EXPECT_EQ(x.services.Boxes(), "");
}

/// Saves gain (7) as applicativeType into path.
void SaveGain(SObjectFixture& x, const std::string& path, const char* applicativeType) {
  // The file gets 7 and the parameter is left at 3. Afterwards 7 means that a load took place and
  // 3 that nothing was written; neither is the default of 2, so a reset would show as well.
  x.Param("gain")->SetValue(7.0);
  ASSERT_TRUE(SaveObjectToFile(x.Object("gain"), path.c_str(), applicativeType, ""));
  x.Param("gain")->SetValue(3.0);
}

TEST(SkinUIObjectActions, LoadObjectTakesOnlyItsApplicativeAndDataType) {
  // An empty applicative type on the loading side takes a file of any such type, here "Preset",
  // while a given one must match. The data type has to fit in either case, which the last row
  // shows.
  const struct {
    const char* target;
    const char* applicativeType;
    bool loads;
  } cases[] = {
      {"gain", "", true},
      {"gain", "Preset", true},
      {"gain", "Curve", false},
      {"name", "", false}, // a string refuses a parameter's file
  };
  for (const auto& c : cases) {
    SObjectFixture x;
    const std::string path = x.Path("gain.preset");
    SaveGain(x, path, "Preset");
    CLoadObjectAction load(
        Attributes({{"object_id", c.target}, {"applicative_type", c.applicativeType}, {"file_path", path}}));
    CModelConnect model(x.f.ui.model);
    ASSERT_TRUE(load.Connect(model));
    load.Execute();
    EXPECT_EQ(x.services.Boxes(), c.loads ? "" : "Load File Error: Could not load data from file.\n")
        << c.target << " " << c.applicativeType;
    // The parameter is checked even when the string is the target, so a refused load must leave
    // both objects as they were.
    EXPECT_EQ(x.Param("gain")->GetValue(), c.loads ? 7.0 : 3.0) << c.target << " " << c.applicativeType;
    EXPECT_STREQ(x.Text("name")->GetValue(), "n");
  }
}

TEST(SkinUIObjectActions, TheFirstElementIsReadWhateverItsName) {
  SObjectFixture x;
  const std::string path = x.Path("renamed.preset");
  // The stream is a temporary and closes at the end of this statement, so the file is complete on
  // disk before the action reads it.
  std::ofstream(path) << "<?xml version=\"1.0\"?><Whatever applicative_type=\"A\" data_type=\"" << kParamType
                      << "\"><content value=\"4.5\"/></Whatever>";
  CLoadObjectAction load(Attributes({{"object_id", "gain"}, {"file_path", path}}));
  CModelConnect model(x.f.ui.model);
  ASSERT_TRUE(load.Connect(model));
  EXPECT_TRUE(load.Run());
  EXPECT_EQ(x.Param("gain")->GetValue(), 4.5);
}

TEST(SkinUIObjectActions, DamagedFilesAreRefusedWithTheLoadError) {
  // In order: an empty file, a tag that is cut off, the right data type with no content, an
  // element without type or content, and a byte order mark followed by an element that is never
  // closed. All five must end in the same message.
  const char* files[] = {
      "",
      "<Export",
      "<Export data_type=\"{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}\"/>",
      "<Export><other value=\"1\"/></Export>",
      "\xEF\xBB\xBF<a><b><c><d/></c></b>",
  };
  for (const char* text : files) {
    SObjectFixture x;
    const std::string path = x.Path("bad.preset");
    std::ofstream(path, std::ios::binary) << text;
    // 3 differs from the default of 2, so the last check also catches a load that resets the
    // parameter before it fails.
    x.Param("gain")->SetValue(3.0);
    CLoadObjectAction load(Attributes({{"object_id", "gain"}, {"file_path", path}}));
    CModelConnect model(x.f.ui.model);
    ASSERT_TRUE(load.Connect(model));
    load.Execute();
    EXPECT_EQ(x.services.Boxes(), "Load File Error: Could not load data from file.\n") << text;
    EXPECT_EQ(x.Param("gain")->GetValue(), 3.0) << text;
  }
}

/// Records the model's "alive" parameter at each change of the target.
class CAliveProbe : public Core::ICommand {
public:
  // The probe keeps only the pointer, so the parameter must live as long as the probe is
  // listening.
  explicit CAliveProbe(DataModel::ICaptureParam* alive) : mAlive(alive) {}
  // The value is read at the moment of the change, which is the only time a switch that is off
  // just for the duration of a load can be seen.
  void Execute() override { seen.push_back(mAlive->GetValue()); }
  std::vector<double> seen;

private:
  DataModel::ICaptureParam* mAlive;
};

TEST(SkinUIObjectActions, AliveIsOffWhileALoadOrPasteWritesIntoTheModel) {
  SObjectFixture x;
  const std::string path = x.Path("gain.preset");
  SaveGain(x, path, "");
  CAliveProbe probe(x.Param("alive"));
  ASSERT_NE(x.Param("alive"), nullptr);
  EXPECT_EQ(x.Param("alive")->GetValue(), 1.0);
  // The probe is added after SaveGain, so the two changes made there are not in the record. From
  // here on gain goes 3 to 7 by the load, 7 to 1 by the test and 1 to 7 by the paste.
  x.Param("gain")->GetValueChangedEvent()->AddListener(&probe);
  CModelConnect model(x.f.ui.model);
  CLoadObjectAction load(Attributes({{"object_id", "gain"}, {"file_path", path}}));
  ASSERT_TRUE(load.Connect(model));
  load.Execute();
  CCopyObjectAction copy(Attributes({{"object_id", "gain"}}));
  CPasteObjectAction paste(Attributes({{"id", "paste"}, {"object_id", "gain"}}));
  ASSERT_TRUE(copy.Connect(model));
  ASSERT_TRUE(paste.Connect(model));
  copy.Execute();
  // The copy took 7, so gain has to move away from it first. Pasting an equal value would not
  // prove that the paste wrote anything.
  x.Param("gain")->SetValue(1.0);
  paste.Execute();
  // The probe is declared after the fixture and is destroyed before it, so it must leave the event
  // while both still exist.
  x.Param("gain")->GetValueChangedEvent()->RemoveListener(&probe);
  // The load's change, the test's own change (alive on) and the paste's.
  EXPECT_EQ(probe.seen, (std::vector<double>{0.0, 1.0, 0.0}));
  EXPECT_EQ(x.Param("gain")->GetValue(), 7.0);
  EXPECT_EQ(x.Param("alive")->GetValue(), 1.0);
  EXPECT_EQ(x.services.Boxes(), "");
}

TEST(SkinUIObjectActions, CopyOffersTheObjectUnderItsFormatName) {
  const struct {
    const char* object;
    const char* applicativeType;
    std::string format;
    const char* content; // the value as the entry holds it
  } cases[] = {
      {"gain", "EQ", std::string("_FennickAudio_-[EQ]-") + kObjectFormat + kParamType, "<content value=\"6\"/>"},
      {"name", "", std::string("_FennickAudio_-[]-") + kObjectFormat + kStringType, "<content value=\"n\"/>"},
      {"curve", "EQ", std::string("_FennickAudio_-[EQ]-") + kObjectFormat + kCurveType, "<content"},
  };
  for (const auto& c : cases) {
    SObjectFixture x;
    // The curve is added by hand because the fixture's skin declares none. Its row checks only how
    // the content begins, not the value.
    ASSERT_TRUE(x.f.ui.model.AddCurve(
        "curve", static_cast<DataModel::ICaptureCurve*>(new DataModel::Objects::CCaptureCurve), nullptr, true));
    CModelConnect model(x.f.ui.model);
    CCopyObjectAction copy(Attributes({{"object_id", c.object}, {"applicative_type", c.applicativeType}}));
    ASSERT_TRUE(copy.Connect(model));
    x.Param("gain")->SetValue(6.0);
    // A plain text entry is put in first. If the copy only added its own entry, the list of names
    // below would hold two.
    x.services.clipboard.SetData("x", 2, System::IClipboard::kTextFormat);
    copy.Execute();
    EXPECT_EQ(copy.GetFormatName(), c.format);
    std::unique_ptr<Containers::IConstValueIterator<const char*>> formats(x.services.clipboard.CreateFormatsIterator());
    std::vector<std::string> names;
    for (formats->First(); !formats->IsEnd(); formats->Next())
      names.emplace_back(formats->GetValue());
    EXPECT_EQ(names, std::vector<std::string>{c.format}) << "the copy empties the clipboard first";
    // The buffer returned belongs to the caller, as does the iterator above, so both go into a
    // unique_ptr.
    std::unique_ptr<Core::IConstBuffer> data(x.services.clipboard.GetData(c.format.c_str()));
    ASSERT_NE(data, nullptr) << c.object;
    // The string is built from the buffer's size and not up to the first zero, since the
    // terminating zero itself is checked next.
    const std::string text(static_cast<const char*>(data->GetData()), std::size_t(data->GetSize()));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\0') << "the text goes with its terminating zero";
    EXPECT_NE(text.find("<ClipboardData"), std::string::npos) << text;
    EXPECT_NE(text.find("<Data>" + std::string(c.content)), std::string::npos) << text;
    EXPECT_EQ(x.services.Boxes(), "");
  }
}

/// An object with no value to write or read.
class CBareObject : public Runtime::IDynamicObject {
public:
  // With no interface to offer, the object can be found by its id but gives an action nothing to
  // write from.
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
};

TEST(SkinUIObjectActions, ACopyOrSaveThatCannotWriteTheObjectIsShown) {
  SObjectFixture x;
  CBareObject bare;
  CModelConnect model(x.f.ui.model);
  // The model keeps a bare pointer, so the object is declared before the model and outlives it.
  model.extra["bare"] = &bare;
  CCopyObjectAction copy(Attributes({{"object_id", "bare"}}));
  CSaveObjectAction save(Attributes({{"object_id", "bare"}, {"file_path", x.Path("bare.preset")}}));
  // Connecting succeeds because the id is found. That the object has no value to write comes out
  // only in Execute, and there it is shown in a message box.
  ASSERT_TRUE(copy.Connect(model));
  ASSERT_TRUE(save.Connect(model));
  copy.Execute();
  save.Execute();
  EXPECT_EQ(x.services.Boxes(), "Copy Error: Could not copy data to clipboard.\n"
                                "Save File Error: Could not save data to file.\n");
  EXPECT_FALSE(fs::exists(x.Path("bare.preset")));
}

TEST(SkinUIObjectActions, PasteTakesEntriesByApplicativeType) {
  // Pasting and enabling follow different rules. With "EQ" copied and no paste type, the paste
  // writes 8 into gain although the enabled parameter stays at 0; in the other rows the two agree.
  const struct {
    const char* copied;
    const char* pasteType;
    bool pastes;
    double enabled;
  } cases[] = {
      {"EQ", "", true, 0.0}, // any type pastes; only an untyped entry enables
      {"EQ", "EQ", true, 1.0},
      {"EQ", "Other", false, 0.0},
      {"", "", true, 1.0},
  };
  for (const auto& c : cases) {
    SObjectFixture x;
    CModelConnect model(x.f.ui.model);
    CCopyObjectAction copy(Attributes({{"object_id", "gain"}, {"applicative_type", c.copied}}));
    // The id matters here: the action with id "paste" drives the parameter "paste.enabled".
    CPasteObjectAction paste(Attributes({{"id", "paste"}, {"object_id", "gain"}, {"applicative_type", c.pasteType}}));
    ASSERT_TRUE(copy.Connect(model));
    ASSERT_TRUE(paste.Connect(model));
    x.Param("gain")->SetValue(8.0);
    copy.Execute();
    x.Param("gain")->SetValue(1.0);
    // The copy alone does not change the enabled parameter. It is the next poll that notices the
    // new clipboard content, so the tick must come between the copy and the check.
    model.timers.Tick();
    EXPECT_EQ(x.Param("paste.enabled")->GetValue(), c.enabled) << c.copied << "/" << c.pasteType;
    paste.Execute();
    EXPECT_EQ(x.Param("gain")->GetValue(), c.pastes ? 8.0 : 1.0) << c.copied << "/" << c.pasteType;
    EXPECT_EQ(x.services.Boxes(), c.pastes ? "" : "Paste Error: Could not paste data from clipboard.\n");
  }
}

TEST(SkinUIObjectActions, PasteIntoAnotherKindIsRefused) {
  SObjectFixture x;
  CModelConnect model(x.f.ui.model);
  // Both actions leave the applicative type empty, so that cannot be the cause of the refusal.
  // Only the data types differ, a parameter's against a string's.
  CCopyObjectAction copy(Attributes({{"object_id", "gain"}}));
  CPasteObjectAction paste(Attributes({{"id", "paste"}, {"object_id", "name"}}));
  ASSERT_TRUE(copy.Connect(model));
  ASSERT_TRUE(paste.Connect(model));
  copy.Execute();
  model.timers.Tick();
  EXPECT_EQ(x.Param("paste.enabled")->GetValue(), 0.0);
  paste.Execute();
  EXPECT_STREQ(x.Text("name")->GetValue(), "n");
  EXPECT_EQ(x.services.Boxes(), "Paste Error: Could not paste data from clipboard.\n");
}

TEST(SkinUIObjectActions, TheEnabledParameterFollowsOnlyNewClipboardContent) {
  SObjectFixture x;
  CModelConnect model(x.f.ui.model);
  CCopyObjectAction copy(Attributes({{"object_id", "gain"}}));
  CPasteObjectAction paste(Attributes({{"id", "paste"}, {"object_id", "gain"}}));
  ASSERT_TRUE(copy.Connect(model));
  DataModel::ICaptureParam* enabled = x.Param("paste.enabled");
  // 0.5 serves as a marker, since the poll writes 0 or 1 in this test. If 0.5 is still there the
  // poll wrote nothing, and any other value shows that it did.
  enabled->SetValue(0.5);
  ASSERT_TRUE(paste.Connect(model));
  // Connecting starts the 500 ms poll and polls at once.
  ASSERT_EQ(model.timers.running.size(), 1u);
  EXPECT_EQ(model.timers.running.begin()->second, 500);
  EXPECT_EQ(enabled->GetValue(), 0.0);
  copy.Execute();
  model.timers.Tick();
  EXPECT_EQ(enabled->GetValue(), 1.0);
  // Without a change of the clipboard the poll leaves the parameter alone.
  enabled->SetValue(0.5);
  model.timers.Tick();
  model.timers.Tick();
  EXPECT_EQ(enabled->GetValue(), 0.5);
  // Emptying counts as a change too, so the next poll writes 0 over the marker.
  x.services.clipboard.Empty();
  model.timers.Tick();
  EXPECT_EQ(enabled->GetValue(), 0.0);
  // Disconnecting stops the poll without deleting the command.
  paste.Release();
  EXPECT_TRUE(model.timers.running.empty());
}

TEST(SkinUIObjectActions, APasteWithoutEnabledParameterStartsNoTimerAndSaysNothing) {
  SObjectFixture x;
  CModelConnect model(x.f.ui.model);
  CRecordingLog log;
  // The fixture has no parameter "other.enabled". That is allowed: the action connects and can be
  // used, with neither a poll nor a message.
  CPasteObjectAction paste(Attributes({{"id", "other"}, {"object_id", "gain"}}));
  paste.SetMessageLog(&log);
  EXPECT_TRUE(paste.Connect(model));
  EXPECT_TRUE(model.timers.running.empty());
  EXPECT_TRUE(log.entries.empty());
}

TEST(SkinUIObjectActions, LookupsReportMissingAndWrongObjects) {
  SObjectFixture x;
  CModelConnect model(x.f.ui.model);
  CRecordingLog log;
  // The ids are wrong in three ways: "nothing" does not exist, "gain" is a parameter where a
  // string is needed, and "name" is a string where a parameter is needed.
  CSaveObjectAction save(
      Attributes({{"object_id", "nothing"}, {"file_path_string_id", "gain"}, {"root_path_index_param_id", "name"}}));
  save.SetMessageLog(&log);
  EXPECT_FALSE(save.Connect(model));
  std::string lines;
  for (const auto& entry : log.entries)
    lines += std::to_string(entry.severity) + " " + entry.text + "\n";
  // A failed lookup does not end Connect. All three are reported in one call, in this order, so a
  // skin's author sees every wrong id at once.
  EXPECT_EQ(lines, "0 nothing: Unknown identifier (object does not exist).\n"
                   "0 gain: Unknown object identifier (wrong object type).\n"
                   "0 name: Unknown parameter identifier (wrong object type).\n");
}

/// Makes a folder refuse new files, also to root (immutable); undone at the end.
class CReadOnlyFolder {
public:
  explicit CReadOnlyFolder(const fs::path& folder) : mFolder(folder) {
    // For an ordinary user, removing the write permission is enough. Root is not held back by
    // permission bits, so for root the folder gets the immutable flag instead, which not every
    // file system supports.
    if (::geteuid() != 0) {
      mDone = ::chmod(folder.c_str(), 0555) == 0;
      return;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The present flags are read first and one bit is added, since setting writes the whole set
    // and would otherwise clear the others. If either call fails, mDone stays false.
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      mDone = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0)
      ::close(fd);
  }
  ~CReadOnlyFolder() {
    // Only a change that was really made is undone. Without this step an immutable folder could
    // not be deleted after the test, not even by root.
    if (!mDone)
      return;
    if (::geteuid() != 0) {
      ::chmod(mFolder.c_str(), 0755);
      return;
    }
    const int fd = ::open(mFolder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      // Only the immutable bit is cleared, so flags the folder had before are kept.
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
      ::close(fd);
  }
  bool Done() const { return mDone; }

private:
  fs::path mFolder;
  bool mDone = false;
};

TEST(SkinUIObjectActions, AFailedSaveIsShownAndKeepsTheOldFile) {
  SObjectFixture x;
  const fs::path folder = x.f.folder / "locked";
  fs::create_directories(folder);
  const std::string path = (folder / "gain.preset").string();
  // The old file is written while the folder is still open, with type "Old" and value 7. The
  // action below saves without a type, so its output differs from this file even apart from the
  // value.
  SaveGain(x, path, "Old");
  const std::string before = ReadFile(path);
  CModelConnect model(x.f.ui.model);
  CSaveObjectAction save(Attributes({{"object_id", "gain"}, {"file_path", path}}));
  ASSERT_TRUE(save.Connect(model));
  {
    // The lock lives in a block of its own so that the folder can be written again before the last
    // save. GTEST_SKIP returns from the test, and the destructor runs on that path as well.
    CReadOnlyFolder locked(folder);
    if (!locked.Done())
      GTEST_SKIP() << "this file system cannot make a folder read-only";
    x.Param("gain")->SetValue(9.0);
    save.Execute();
    EXPECT_EQ(x.services.Boxes(), "Save File Error: Could not save data to file.\n");
    EXPECT_EQ(ReadFile(path), before);
    // The listing must hold exactly the old file, so a partly written file under any other name
    // would fail the test.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder), fs::directory_iterator()),
              std::vector<fs::path>{folder / "gain.preset"})
        << "no temporary file is left behind";
  }
  // The same action is run again once the folder is open. It now writes the 9 that was refused
  // before, which shows that a failed save does not block later ones.
  save.Execute();
  EXPECT_NE(ReadFile(path), before);
}

TEST(SkinUIObjectActions, DialogsRunTheirActionOnTheChosenFileAndAnswerTheResult) {
  // The default of 0.5 is neither of the two answers, so the first result of 1 must have been
  // written by the dialog action.
  SObjectFixture x("<PARAM id='result' max='1' default='0.5'/>", ";result");
  CModelConnect model(x.f.ui.model);
  const std::string path = x.Path("chosen.preset");
  // The last argument makes this a save dialog; the one below, with false, is a load dialog.
  CLaunchObjectDialogAction save(Attributes({{"object_id", "gain"},
                                             {"result_param_id", "result"},
                                             {"file_types", "*.preset;*.txt"},
                                             {"title", "Save it"}}),
                                 true);
  CLaunchObjectDialogAction load(Attributes({{"object_id", "gain"}, {"result_param_id", "result"}}), false);
  ASSERT_TRUE(save.Connect(model));
  ASSERT_TRUE(load.Connect(model));
  x.Param("gain")->SetValue(5.0);
  // The answer has to be given before Execute, which asks the dialog service for a path. Each
  // launch in this test gets its own answer.
  x.services.dialogs.AnswerPath(path);
  save.Execute();
  EXPECT_EQ(x.Param("result")->GetValue(), 1.0);
  x.Param("gain")->SetValue(1.0);
  x.services.dialogs.AnswerPath(path);
  load.Execute();
  EXPECT_EQ(x.Param("result")->GetValue(), 1.0);
  EXPECT_EQ(x.Param("gain")->GetValue(), 5.0);
  // A cancel answers 0 like a failure, but it shows no message box. The only box expected at the
  // end comes from the failed save.
  x.services.dialogs.AnswerCancel();
  load.Execute();
  EXPECT_EQ(x.Param("result")->GetValue(), 0.0);
  // A save into a folder that does not exist fails, is shown and answers 0.
  x.services.dialogs.AnswerPath(x.Path("missing/folder/x.preset"));
  save.Execute();
  EXPECT_EQ(x.Param("result")->GetValue(), 0.0);
  EXPECT_EQ(x.services.Boxes(), "Save File Error: Could not save data to file.\n");
  const auto records = x.services.dialogs.GetRecords();
  // The four records are the save, the load, the cancelled load and the failed save, so a dialog
  // is recorded whatever its outcome.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_TRUE(records[0].save);
  EXPECT_EQ(records[0].defExt.value_or("<none>"), "preset");
  EXPECT_EQ(records[0].title.value_or("<none>"), "Save it");
  EXPECT_FALSE(records[1].save);
  // The length is given because the text contains zeros; without it the string would end after the
  // first star. With no file_types the filter falls back to "*" as both name and pattern, followed
  // by the closing zeros.
  EXPECT_EQ(records[1].filter, std::string("*\0*\0\0\0", 6));
}

TEST(SkinUIObjectActions, TheSaveDialogsExtensionIsTheFirstPatternWithoutStarAndDot) {
  // The first pattern ends at the semicolon, and the pair "*." is taken out wherever it stands:
  // "x*.y" becomes "xy". A star without a dot stays, so "*" is returned unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"*.preset", "preset"}, {"*.a;*.b", "a"}, {"*", "*"}, {"x*.y", "xy"}, {"", ""}};
  for (const auto& [types, extension] : cases)
    EXPECT_EQ(CLaunchObjectDialogAction::DefaultExtension(types), extension) << types;
}

TEST(SkinUIObjectActions, RelativePathsResolveAgainstTheRoots) {
  SObjectFixture x("<PARAM id='root' max='5' default='1'/><STRING id='preset_file' default='x.preset'/>",
                   ";root;preset_file");
  fs::create_directories(x.f.folder / "A");
  fs::create_directories(x.f.folder / "B");
  // The list has an empty entry in the middle and a slash at the end of the last root. Index 1
  // must still mean B, so empty entries are not counted, and the slash must not spoil the joined
  // path.
  const std::string roots = (x.f.folder / "A").string() + ";;" + (x.f.folder / "B").string() + "/";
  CModelConnect model(x.f.ui.model);
  CSaveObjectAction save(Attributes({{"object_id", "gain"},
                                     {"root_path", roots},
                                     {"root_path_index_param_id", "root"},
                                     {"file_path_string_id", "preset_file"}}));
  CLoadObjectAction load(Attributes({{"object_id", "gain"},
                                     {"root_path", roots},
                                     {"root_path_index_param_id", "root"},
                                     {"file_path_string_id", "preset_file"}}));
  ASSERT_TRUE(save.Connect(model));
  ASSERT_TRUE(load.Connect(model));
  // Saving goes under the preferred root (1.9 truncates to 1).
  x.Param("root")->SetValue(1.9);
  x.Param("gain")->SetValue(6.0);
  save.Execute();
  // Both folders are checked, so a save that wrote under every root, or under the first one, would
  // fail.
  EXPECT_TRUE(fs::exists(x.f.folder / "B" / "x.preset"));
  EXPECT_FALSE(fs::exists(x.f.folder / "A" / "x.preset"));
  // Loading finds the file under another root when the preferred one lacks it.
  x.Param("root")->SetValue(0.0);
  x.Param("gain")->SetValue(1.0);
  // Index 0 prefers A, which has no such file, so the 6 can only come from the file in B.
  load.Execute();
  EXPECT_EQ(x.Param("gain")->GetValue(), 6.0);
  EXPECT_EQ(x.services.Boxes(), "");
}

TEST(SkinUIObjectActions, TheSkinsActionElementsMakeTheSixTypes) {
  SServices services;
  SSkinFixture f;
  const std::string path = (f.folder / "a.preset").string();
  ASSERT_TRUE(
      f.factory->ParseSkinString(Skin("<PARAM id='gain' max='10'/><PARAM id='paste.enabled' max='1'/>"
                                      "<ACTION id='save' type='SaveObject' object_id='gain' file_path='" +
                                          path +
                                          "'/>"
                                          "<ACTION id='load' type='LoadObject' object_id='gain' file_path='" +
                                          path +
                                          "'/>"
                                          "<ACTION id='copy' type='CopyObject' object_id='gain'/>"
                                          "<ACTION id='paste' type='PasteObject' object_id='gain'/>"
                                          "<ACTION id='loadDialog' type='DisplayObjectLoadDialog' object_id='gain'/>"
                                          "<ACTION id='saveDialog' type='DisplayObjectSaveDialog' object_id='gain'/>",
                                      "gain;paste.enabled;save;load;copy;paste;loadDialog;saveDialog")
                                     .c_str(),
                                 nullptr))
      << f.log.Lines(0);
  // The ASSERT returns from the lambda only. The test continues after a missing action, and the
  // checks on gain then fail too.
  auto run = [&](const char* id) {
    auto* action = Runtime::GetInterface<DataModel::Objects::IConstAction>(f.ui.model.GetObjects().FindObject(id));
    ASSERT_NE(action, nullptr) << id;
    action->Execute();
  };
  auto* gain = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject("gain"));
  // Gain is set to 0 before the load and again before the paste, so each 4 found afterwards must
  // come from the file or from the clipboard.
  gain->SetValue(4.0);
  run("save");
  gain->SetValue(0.0);
  run("load");
  EXPECT_EQ(gain->GetValue(), 4.0);
  run("copy");
  gain->SetValue(0.0);
  run("paste");
  EXPECT_EQ(gain->GetValue(), 4.0);
  run("loadDialog"); // cancelled: no dialog answer
  run("saveDialog");
  // Both launches reached the dialog service, which shows that the two dialog types were made.
  // Cancelling them leaves no message box.
  EXPECT_EQ(services.dialogs.GetRecords().size(), 2u);
  EXPECT_EQ(services.Boxes(), "");
}

} // namespace
} // namespace Wicker::AppEngine::Testing
