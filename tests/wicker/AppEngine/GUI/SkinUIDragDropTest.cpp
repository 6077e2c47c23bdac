// Widgets that drag model objects and take dropped objects and files: the
// attributes, the connections made when the model links, the captures'
// gesture, files dropped with their roots, and whole drags through the
// toolkit's drag loop on the memory back end, in one skin and between the
// skins of two editors on one UI thread.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/DragDrop.h>
#include <platform/gui/Keys.h>

#include "../../GUI/WidgetTestScene.h"
#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CDragDropConnects.h"
#include "Wicker/AppEngine/CModelDragDropCaptures.h"
#include "Wicker/AppEngine/CObjectDataTransfer.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/GUI/CDragDropMouseEvent.h"
#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/GUI/CWin32DragDropHelper.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/System/CMemClipboard.h"

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;
namespace msg = platform::gui::msg;
using platform::gui::Rect;

/// The skin's model and widgets, with a knob for each of the ";" separated
/// referred ids so that the pre-parse requires them.
std::string Skin(const std::string& model, const std::string& widgets, const std::string& referred = "") {
  // MODEL is closed before the ROW opens, so the widgets follow the objects they name. With model
  // "M" and widgets "W" this gives <SKIN><MODEL>M</MODEL><ROW>W, and the tail comes after the
  // CANVAS elements.
  std::string skin = "<SKIN><MODEL>" + model + "</MODEL><ROW>" + widgets;
  std::size_t start = 0;
  // An empty list adds no CANVAS. The test is <= so that an id starting at the very end is still
  // taken: "a;" gives one CANVAS for "a" and one with an empty requires.
  while (!referred.empty() && start <= referred.size()) {
    // find returns npos for the last id, and min turns that into the text's length. For
    // "w.dragging;w.drag_operation" (27 characters) end is 10, then 27; start becomes 11, then 28,
    // which ends the loop.
    const std::size_t end = std::min(referred.find(';', start), referred.size());
    skin += "<CANVAS render_script=\"int x = 0;\" requires=\"" + referred.substr(start, end - start) + "\"/>";
    start = end + 1;
  }
  return skin + "</ROW></SKIN>";
}

// Null when the model has no object of that id or the object lacks the interface, so the tests use
// it both to read a value and to check that nothing was published.
const DataModel::IConstCaptureParam* Param(SSkinFixture& f, const char* id) {
  return Runtime::GetInterface<DataModel::IConstCaptureParam>(f.ui.model.GetObjects().FindObject(id));
}
// Asks for the writable interface of the same object. A published widget state answers Param but
// gives null here, which is how the tests tell a read-only state from a PARAM of the model.
DataModel::ICaptureParam* Writable(SSkinFixture& f, const char* id) {
  return Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject(id));
}
DataModel::ICaptureString* Text(SSkinFixture& f, const char* id) {
  return Runtime::GetInterface<DataModel::ICaptureString>(f.ui.model.GetObjects().FindObject(id));
}

/// The widget's drag source and drop target, as the toolkit's drag and drop
/// sees them.
struct SWidgetParts {
  // Stays null, with both counts 0, when the id is not registered or its element is not a
  // CWidgetBase. The callers compare against null instead of failing in the lookup.
  GUI::CWidgetBase* widget = nullptr;
  std::size_t sources = 0;
  std::size_t targets = 0;
};
SWidgetParts Parts(SSkinFixture& f, const char* id) {
  SWidgetParts parts;
  auto it = f.ui.widgets.find(id);
  if (it == f.ui.widgets.end())
    return parts;
  // The map holds a more general widget type, so an element made as another kind of widget ends up
  // as null here and its counts are not read.
  parts.widget = dynamic_cast<GUI::CWidgetBase*>(it->second);
  if (parts.widget != nullptr) {
    parts.sources = parts.widget->GetDragDropHelper().GetDragSourceCount();
    parts.targets = parts.widget->GetDragDropHelper().GetDropTargetCount();
  }
  return parts;
}

// The tokens combine as bits: copy is 1, move 2 and link 4, so "Copy;LINK" is 1 + 4 = 5. Repeating
// a token changes nothing, empty tokens are skipped, and "copy move" is a single unknown token
// worth 0.
TEST(SkinUIDragDrop, OperationsAreLowerCasedTokens) {
  const struct {
    const char* text;
    std::uint32_t operations;
  } cases[] = {{"Copy;LINK", 5}, {"", 0},        {"drag", 0},     {"copy;move", 3},
               {"MOVE;move", 2}, {";;link;", 4}, {"copy move", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CSkinUIElementsHandler::ParseDragOperations(c.text), c.operations) << c.text;
}

// The two attributes treat an empty value differently: an empty drag_source_ids makes no source,
// while an empty drop_target_ids still makes a target, since such a widget may take files. The
// load succeeds in both cases.
TEST(SkinUIDragDrop, WhichElementsGetASourceOrATarget) {
  const struct {
    const char* widget;
    std::size_t sources;
    std::size_t targets;
    // Whether the element became a CWidgetBase at all; with neither a source nor a target it does
    // not.
    bool made;
  } cases[] = {
      {R"(<WIDGET id="w" drag_source_ids="a"/>)", 1, 0, true},
      {R"(<WIDGET id="w" drag_source_ids=""/>)", 0, 0, false},
      {R"(<WIDGET id="w" drop_target_ids=""/>)", 0, 1, true},
      {R"(<WIDGET id="w" drop_target_ids="b"/>)", 0, 1, true},
      {R"(<WIDGET id="w" drag_source_ids="a" drop_target_ids="b"/>)", 1, 1, true},
      {R"(<WIDGET id="w"/>)", 0, 0, false},
  };
  for (const auto& c : cases) {
    SSkinFixture f;
    EXPECT_TRUE(f.factory->ParseSkinString(Skin("<PARAM id='a'/><PARAM id='b'/>", c.widget).c_str(), nullptr))
        << c.widget << f.log.Lines(0);
    const SWidgetParts parts = Parts(f, "w");
    EXPECT_EQ(parts.widget != nullptr, c.made) << c.widget;
    EXPECT_EQ(parts.sources, c.sources) << c.widget;
    EXPECT_EQ(parts.targets, c.targets) << c.widget;
  }
}

// A state exists in the model only if the skin refers to it and the widget has the matching side:
// a widget with just a target publishes no "w.dragging" even when that is referred.
TEST(SkinUIDragDrop, StatesArePublishedWhenReferred) {
  const struct {
    const char* widget;
    const char* referred;
    std::vector<const char*> published;
    std::vector<const char*> absent;
  } cases[] = {
      {R"(<WIDGET id="w" drag_source_ids="a"/>)", "w.dragging", {"w.dragging"}, {"w.drag_operation"}},
      {R"(<WIDGET id="w" drag_source_ids="a" drop_target_ids="b"/>)",
       "w.drag_operation;w.dropping;w.drop_operation",
       {"w.drag_operation", "w.dropping", "w.drop_operation"},
       {"w.dragging"}},
      {R"(<WIDGET id="w" drop_target_ids="b"/>)", "w.dragging", {}, {"w.dragging"}},
      // No id: nothing to publish under.
      {R"(<WIDGET drop_target_ids="b"/>)", ".dropping", {}, {".dropping"}},
  };
  for (const auto& c : cases) {
    SSkinFixture f;
    EXPECT_TRUE(
        f.factory->ParseSkinString(Skin("<PARAM id='a'/><PARAM id='b'/>", c.widget, c.referred).c_str(), nullptr))
        << c.widget << f.log.Lines(0);
    // Before any drag a state reads 0, and it must not be writable from the skin, as its value
    // belongs to the widget.
    for (const char* name : c.published) {
      const auto* p = Param(f, name);
      ASSERT_NE(p, nullptr) << name;
      EXPECT_EQ(p->GetValue(), 0.0) << name;
      EXPECT_EQ(Writable(f, name), nullptr) << name << " is read-only";
    }
    for (const char* name : c.absent)
      EXPECT_EQ(Param(f, name), nullptr) << name;
  }
}

// One bad id is logged and fails the load but does not stop the list, so the good id beside it is
// still connected and the widget keeps its source or target.
TEST(SkinUIDragDrop, ConnectErrorsFailTheLoadWhileTheOtherIdsConnect) {
  const struct {
    const char* widget;
    const char* errors;
    std::size_t sources;
    std::size_t targets;
    // False unless a row says otherwise; the last row sets it, because a missing name string is
    // logged without failing the load.
    bool loads = false;
  } cases[] = {
      {R"(<WIDGET id="w" drag_source_ids="go;a"/>)", "go: cannot use as drag source, object is not serializable.\n", 1,
       0},
      {R"(<WIDGET id="w" drag_source_ids="nothing;a"/>)", "nothing: Unknown identifier (object does not exist).\n", 1,
       0},
      // Two values of one format: the source refuses the second.
      {R"(<WIDGET id="w" drag_source_ids="a;b"/>)",
       "b: another drag source id of this widget carries the same data; give it its own drag_applicative_types "
       "entry.\n",
       1, 0},
      {R"(<WIDGET id="w" drop_target_ids="go;b"/>)", "go: cannot use as drop target, object is not deserializable.\n",
       0, 1},
      // A missing string is said; the file receiver still loads the object.
      {R"(<WIDGET id="w" drop_target_ids="b" drop_file_types="*.preset" dropped_file_name_string_ids="ghost"/>)",
       "ghost: Unknown identifier (object does not exist).\n", 0, 1, true},
  };
  for (const auto& c : cases) {
    SSkinFixture f;
    // "go" exists but is an action, with no data to save or load. That separates the "not
    // serializable" errors from the one for an id that names nothing.
    EXPECT_EQ(f.factory->ParseSkinString(
                  Skin("<PARAM id='a'/><PARAM id='b'/><FUNCTION_INVOKE_ACTION id='go' function='OpenUrl' "
                       "arg_url=\"'x'\"/>",
                       c.widget)
                      .c_str(),
                  nullptr),
              c.loads)
        << c.widget;
    const std::string errors = f.log.Lines(0);
    // Only the start of the log is compared, so lines logged after the expected error do not
    // matter; the whole log is printed on a mismatch.
    EXPECT_EQ(errors.substr(0, std::string(c.errors).size()), c.errors) << errors;
    const SWidgetParts parts = Parts(f, "w");
    EXPECT_EQ(parts.sources, c.sources) << c.widget;
    EXPECT_EQ(parts.targets, c.targets) << c.widget;
  }
}

/// The format names a source offers, one a line.
std::string Formats(GUI::IClipboardDataProvider& provider) {
  // The caller owns the iterator that GetFormats returns, hence the unique_ptr.
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(provider.GetFormats());
  std::string all;
  for (it->First(); !it->IsEnd(); it->Next())
    all += std::string(it->GetValue()) + "\n";
  return all;
}

// Ids and types are paired by position. In "a;;b" the empty second token uses up "Second" without
// adding a source, so "b" is offered as "Third"; dropping empty tokens before pairing would
// wrongly give it "Second".
TEST(SkinUIDragDrop, AnEmptyTokenKeepsTheTypesInStep) {
  SSkinFixture f;
  CModelDragSourceCapture capture;
  ASSERT_TRUE(f.factory->ParseSkinString(Skin("<PARAM id='a'/><STRING id='b'/>", "", "a;b").c_str(), nullptr));
  // No widget is passed, so Execute has to return false. The capture is filled all the same, which
  // lets the test read the format names without a window.
  CDragSourcesConnect connect(&f.ui.model, &f.log, &capture, nullptr);
  connect.sourceIds = "a;;b";
  connect.applicativeTypes = "First;Second;Third";
  EXPECT_FALSE(connect.Execute()) << "no widget to add the source to";
  const std::string formats = Formats(capture);
  EXPECT_NE(formats.find("_FennickAudio_-[First]-"), std::string::npos) << formats;
  EXPECT_NE(formats.find("_FennickAudio_-[Third]-"), std::string::npos) << formats;
  EXPECT_EQ(formats.find("[Second]"), std::string::npos) << formats;
  // Checked before the next connect, which writes its own error to the same log.
  EXPECT_EQ(f.log.Lines(0), "");
  // sourceIds is left at its default here, which is reported as an error and not taken as nothing
  // to do.
  CDragSourcesConnect empty(&f.ui.model, &f.log, &capture, nullptr);
  EXPECT_FALSE(empty.Execute());
  EXPECT_TRUE(f.log.Has("drag_source_ids string is empty", 0));
}

// A drag that allows no effect must not leave a gesture open, and EndDrag must do no harm after
// it. Both rows go through the same begin and end calls.
TEST(SkinUIDragDrop, ARefusedDragLeavesTheCaptureIdle) {
  SSkinFixture f;
  int begins = 0, ends = 0;
  // The events are given plain pointers to these locals, which are destroyed before the fixture.
  // They are therefore removed again at the end of the test.
  Wicker::Testing::CCountingCommand onBegin(&begins), onEnd(&ends);
  f.ui.capture.GetBeginCaptureEvent()->AddListener(&onBegin);
  f.ui.capture.GetEndCaptureEvent()->AddListener(&onEnd);
  // One gesture serves both rows, each with a capture of its own, so a gesture left open by the
  // first row would show in the second.
  auto gesture = std::make_shared<CSkinGesture>(&f.ui.capture);
  const struct {
    std::uint32_t allowed;
    bool capturingInside;
  } cases[] = {{0, false}, {GUI::kDragCopy, true}};
  for (const auto& c : cases) {
    CModelDragSourceCapture capture;
    capture.SetGesture(gesture);
    capture.SetAllowedEffects(c.allowed);
    GUI::CDragDropMouseEvent event(0, {});
    // BeginDrag returns the effects allowed; 0 means refused, and the capture then reports that it
    // is not capturing even before EndDrag.
    EXPECT_EQ(capture.BeginDrag(event), c.allowed);
    EXPECT_EQ(capture.IsCapturing(), c.capturingInside);
    capture.EndDrag(0);
    EXPECT_FALSE(capture.IsCapturing());
  }
  // Totals over both rows. Equal begins and ends show that the refused drag left the skin's
  // capture balanced too.
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(ends, 2);
  f.ui.capture.GetBeginCaptureEvent()->RemoveListener(&onBegin);
  f.ui.capture.GetEndCaptureEvent()->RemoveListener(&onEnd);
}

// --- Dropped files ----------------------------------------------------------

/// A skin with a parameter to save and one to load into, a fixture folder
/// with preset files below "presets/".
struct SFileFixture {
  // Declared before root, which is a path inside this fixture's folder.
  SSkinFixture f;
  fs::path root;
  SFileFixture() {
    EXPECT_TRUE(
        f.factory->ParseSkinString(Skin("<PARAM id='a' max='10' default='2'/><PARAM id='b' max='10' default='1'/>"
                                        "<STRING id='path'/><STRING id='name'/>",
                                        "", "a;b;path;name")
                                       .c_str(),
                                   nullptr))
        << f.log.Lines(0);
    root = f.folder / "presets";
    fs::create_directories(root / "sub");
    // The file holds 7 while "b" starts at 1, so "b" reading 7 proves a load and "b" reading 1
    // proves that nothing was written.
    Writable(f, "a")->SetValue(7.0);
    EXPECT_TRUE(
        SaveObjectToFile(f.ui.model.GetObjects().FindObject("a"), (root / "sub" / "x.preset").c_str(), "EQ", ""));
    // The copy differs from its source by case alone. This needs a file system that tells case
    // apart, as copy_file throws when the target is already there.
    fs::copy_file(root / "sub" / "x.preset", root / "sub" / "x.PRESET");
    // The content is the same valid data, so a refusal of this file can come only from its type.
    fs::copy_file(root / "sub" / "x.preset", root / "y.other");
  }
  /// A receiver that loads "b" with the fixture's strings.
  std::unique_ptr<CObjectFileDataReceiver> Receiver(const char* types, std::vector<std::string> roots) {
    // The receiver is handed pointers to objects of the fixture's model, so it must be destroyed
    // before the fixture. The tests declare it after the fixture, which gives that order.
    auto receiver = std::make_unique<CObjectFileDataReceiver>();
    receiver->GetLoader().SetObject(f.ui.model.GetObjects().FindObject("b"));
    receiver->SetFileTypes(types);
    receiver->SetRootPaths(std::move(roots));
    receiver->SetPathString(Text(f, "path"));
    receiver->SetNameString(Text(f, "name"));
    return receiver;
  }
};

std::unique_ptr<System::CMemClipboard> Dropped(const std::vector<std::string>& paths) {
  auto clipboard = std::make_unique<System::CMemClipboard>();
  // The block is local to this function while the clipboard is read after it returns, so the
  // helper relies on SetData keeping its own copy of the bytes.
  const std::vector<std::uint8_t> block = platform::gui::droppedFilesBlock(paths);
  clipboard->SetData(block.data(), std::int32_t(block.size()), System::IClipboard::kFileDropFormat);
  return clipboard;
}

// A file passes two stages. CanReceive judges the data and the file type, and Receive loads the
// object and writes the strings. "gone.preset" passes the first and fails the second because the
// file does not exist, and both strings then stay empty.
TEST(SkinUIDroppedFiles, FileTypesRootsAndNames) {
  const struct {
    const char* types;
    // The path string is written relative to the root that holds the file: "@/presets" turns
    // "@/presets/sub/x.preset" into "sub/x.preset", with or without a slash at the root's end.
    // When no root matches, the full path is written.
    std::vector<std::string> roots; // "@" stands for the fixture folder
    const char* file;               // below the fixture folder
    bool accepted;
    bool loaded;
    const char* path; // "@" stands for the fixture folder
    const char* name;
  } cases[] = {
      {"*.*", {}, "presets/sub/x.preset", true, true, "@/presets/sub/x.preset", "x.preset"},
      {"", {}, "presets/y.other", true, true, "@/presets/y.other", "y.other"},
      {"*.preset", {"@/presets"}, "presets/sub/x.preset", true, true, "sub/x.preset", "x.preset"},
      {"*.preset", {"@/presets/"}, "presets/sub/x.preset", true, true, "sub/x.preset", "x.preset"},
      {"*.other,*.preset",
       {"@/elsewhere", "@/presets/sub"},
       "presets/sub/x.preset",
       true,
       true,
       "x.preset",
       "x.preset"},
      // The root is compared byte for byte: another case does not match.
      {"*.preset", {"@/PRESETS"}, "presets/sub/x.preset", true, true, "@/presets/sub/x.preset", "x.preset"},
      // A root that is only a prefix of a folder name does not hold the file.
      {"*.preset", {"@/pre"}, "presets/sub/x.preset", true, true, "@/presets/sub/x.preset", "x.preset"},
      {"*.preset", {}, "presets/sub/x.PRESET", false, false, "", ""},
      {"*.preset", {}, "presets/y.other", false, false, "", ""},
      {"*.*", {}, "presets/gone.preset", true, false, "", ""},
  };
  for (const auto& c : cases) {
    // A new fixture per row, so "b" is back at 1 and both strings are empty before the drop.
    SFileFixture x;
    const std::string folder = x.f.folder.string();
    // Replaces just a leading "@", since the folder's name is not known until the fixture exists.
    // An empty text passes through unchanged.
    auto expand = [&](std::string text) {
      if (!text.empty() && text[0] == '@')
        text.replace(0, 1, folder);
      return text;
    };
    std::vector<std::string> roots;
    for (const std::string& r : c.roots)
      roots.push_back(expand(r));
    auto receiver = x.Receiver(c.types, roots);
    auto data = Dropped({folder + "/" + c.file});
    // As a drop asks: only an accepted drop is received.
    EXPECT_EQ(receiver->CanReceive(*data), c.accepted) << c.file << " " << c.types;
    // The && skips Receive for a refused drop, so a row with accepted false must also have loaded
    // false.
    EXPECT_EQ(c.accepted && receiver->Receive(*data), c.loaded) << c.file;
    EXPECT_EQ(Param(x.f, "b")->GetValue(), c.loaded ? 7.0 : 1.0) << c.file;
    EXPECT_EQ(std::string(Text(x.f, "path")->GetValue()), c.loaded ? expand(c.path) : "") << c.file;
    EXPECT_EQ(std::string(Text(x.f, "name")->GetValue()), c.name) << c.file;
  }
}

TEST(SkinUIDroppedFiles, BadDropsWriteNothing) {
  SFileFixture x;
  const std::string sub = (x.root / "sub").string();
  // Thousands of files: the first is the one loaded.
  std::vector<std::string> many{sub + "/x.preset"};
  // Of the 5001 paths only the first exists. Receiving succeeds, so the missing ones neither fail
  // the drop nor replace the object loaded first.
  for (int i = 0; i < 5000; ++i)
    many.push_back(sub + "/missing" + std::to_string(i) + ".preset");
  {
    auto receiver = x.Receiver("*.preset", {});
    auto data = Dropped(many);
    EXPECT_TRUE(receiver->Receive(*data));
    EXPECT_EQ(Param(x.f, "b")->GetValue(), 7.0);
    // Puts back the values that the rows below compare against; without this, "b" would still read
    // 7 and "name" would hold "x.preset".
    Writable(x.f, "b")->SetValue(1.0);
    Text(x.f, "name")->SetValue("");
  }
  const struct {
    const char* label;
    std::vector<std::string> paths;
  } cases[] = {
      {"not UTF-8", {sub + "/\xff\xfe.preset"}},
      {"vanished", {sub + "/vanished.preset"}},
      {"nothing", {}},
  };
  for (const auto& c : cases) {
    // "*.*" takes any file type, so these rows fail because of the path or the empty list and not
    // because of the type filter.
    auto receiver = x.Receiver("*.*", {});
    auto data = Dropped(c.paths);
    EXPECT_FALSE(receiver->Receive(*data)) << c.label;
    // A failed drop must leave the old value and the old name in place, not a half-applied state.
    EXPECT_EQ(Param(x.f, "b")->GetValue(), 1.0) << c.label;
    EXPECT_STREQ(Text(x.f, "name")->GetValue(), "") << c.label;
  }
  // Other applicative types and data types are refused.
  const struct {
    const char* type;
    const char* target;
    bool loaded;
  } types[] = {{"EQ", "b", true}, {"", "b", true}, {"Curve", "b", false}, {"", "name", false}};
  // Uses the loader directly, without a receiver. The file was saved as "EQ": the same type or an
  // empty one loads it and "Curve" does not. "name" is a STRING and refuses a parameter's data
  // whatever the type.
  for (const auto& t : types) {
    CObjectFileLoader loader;
    loader.SetApplicativeType(t.type);
    loader.SetObject(x.f.ui.model.GetObjects().FindObject(t.target));
    EXPECT_EQ(loader.LoadFromFile((sub + "/x.preset").c_str()), t.loaded) << t.type << " " << t.target;
  }
  // Foreign types of data are refused.
  System::CMemClipboard text;
  // The size 6 counts the five letters and the terminating zero.
  text.SetData("hello", 6, System::IClipboard::kTextFormat);
  EXPECT_FALSE(x.Receiver("*.*", {})->CanReceive(text));
}

// --- Whole drags ------------------------------------------------------------

/// Two skins' fixtures on one UI thread: the scene goes last.
struct SDragScene {
  // As the first member it is destroyed last, after the listeners and the skins.
  Wicker::Testing::CWidgetScene scene;
  // Held by pointer so that the references returned by Load stay valid when a second Load makes
  // the vector grow.
  std::vector<std::unique_ptr<SSkinFixture>> skins;
  // Sums over all skins of the scene; the arrays below split the same events by skin.
  int begins = 0;
  int ends = 0;
  // Per skin, in load order.
  int skinBegins[2] = {0, 0};
  // Two slots, indexed by load order, so a scene can load at most two skins.
  int skinEnds[2] = {0, 0};
  // Two entries per skin: skin i has its begin listener at 2 * i and its end listener at 2 * i +
  // 1. The destructor depends on this order.
  std::vector<std::unique_ptr<Wicker::Testing::CCountingCommand>> listeners;

  SSkinFixture& Load(const std::string& text) {
    skins.push_back(std::make_unique<SSkinFixture>());
    SSkinFixture& f = *skins.back();
    EXPECT_TRUE(f.factory->ParseSkinString(text.c_str(), nullptr)) << f.log.Lines(0);
    const std::size_t index = skins.size() - 1;
    // Added after the parse, so gestures during loading are not counted. The command keeps the
    // address of a slot and this pointer, so the scene must stay where it was built.
    listeners.push_back(
        std::make_unique<Wicker::Testing::CCountingCommand>(&skinBegins[index], nullptr, [this] { ++begins; }));
    f.ui.capture.GetBeginCaptureEvent()->AddListener(listeners.back().get());
    listeners.push_back(
        std::make_unique<Wicker::Testing::CCountingCommand>(&skinEnds[index], nullptr, [this] { ++ends; }));
    f.ui.capture.GetEndCaptureEvent()->AddListener(listeners.back().get());
    return f;
  }
  /// The element's widget as a root window at x.
  void Show(SSkinFixture& f, const char* id, int x) {
    // at throws for an id that was not registered, so a misspelt id ends the test here.
    auto* widget = dynamic_cast<GUI::CWidgetBase*>(f.ui.widgets.at(id));
    ASSERT_NE(widget, nullptr);
    // Each window is 100 by 100 at the top edge. Windows shown at 0 and 300 do not overlap, so a
    // point belongs to one of them.
    ASSERT_NE(scene.Create(*widget, nullptr, Rect::ofSize(x, 0, 100, 100)), nullptr);
  }
  /// Presses at (5, 5) of the source's window and drags to (x + 10, 10).
  void Drag(SSkinFixture& f, const char* id, int x) {
    // Must be set before the messages are sent, as this function plays the user's part once the
    // drag starts. For x = 300 the pointer goes to (305, 5), then (310, 10), and is released
    // there, inside a target that spans 300 to 400.
    GUI::CWin32DragDropHelper::SetDragLoop([x](platform::gui::DragSession& session) {
      session.pointerMoved(x + 5, 5, platform::gui::mods::kLButton);
      session.pointerMoved(x + 10, 10, platform::gui::mods::kLButton);
      session.released(x + 10, 10, 0);
      return true;
    });
    // Needs Show to have run for this id, since the handle comes from the window made there.
    platform::gui::Window* window = GUI::FindWindow(dynamic_cast<GUI::CWidgetBase*>(f.ui.widgets.at(id))->GetHandle());
    ASSERT_NE(window, nullptr);
    window->send(msg::kLButtonDown, platform::gui::mk::kLButton, platform::gui::makeLParam(5, 5));
    // With the button held, going from x 5 to x 9 is what turns the press into a drag.
    window->send(msg::kMouseMove, platform::gui::mk::kLButton, platform::gui::makeLParam(9, 5));
    window->send(msg::kLButtonUp, 0, platform::gui::makeLParam(9, 5));
    // The loop is a static setting shared by all widgets, so it is cleared to keep it from driving
    // a later test's drag.
    GUI::CWin32DragDropHelper::SetDragLoop({});
  }
  ~SDragScene() {
    for (std::size_t i = 0; i < skins.size(); ++i) {
      // Listeners come off while the skins that own the events still exist; the commands
      // themselves are freed later, with the members.
      skins[i]->ui.capture.GetBeginCaptureEvent()->RemoveListener(listeners[2 * i].get());
      skins[i]->ui.capture.GetEndCaptureEvent()->RemoveListener(listeners[2 * i + 1].get());
    }
    skins.clear();
  }
};

// The defaults 2 and 1 differ from each other and from the values dragged (7 and 9), so a copy, a
// reset and an untouched parameter each read as a different number.
const char* kDragModel = "<PARAM id='a' max='10' default='2'/><PARAM id='b' max='10' default='1'/>";

// With copy alone the source keeps its 7. With copy and move both allowed, and no modifier key
// held, the drop is a move: the target gets 7 and the source returns to 2.
TEST(SkinUIWholeDrags, AParameterDraggedOntoAnotherWidgetCopiesOrMovesItsValue) {
  const struct {
    const char* operations;
    double source;
    double target;
  } cases[] = {
      {"copy", 7.0, 7.0},
      // A move resets the source to its default.
      {"copy;move", 2.0, 7.0},
  };
  for (const auto& c : cases) {
    SDragScene d;
    SSkinFixture& f = d.Load(Skin(kDragModel, std::string(R"(<WIDGET id="from" drag_operations=")") + c.operations +
                                                  R"(" drag_source_ids="a"/><WIDGET id="to" drop_target_ids="b"/>)"));
    d.Show(f, "from", 0);
    d.Show(f, "to", 300);
    // Set after loading, so that the source's value differs from the default a move would restore.
    Writable(f, "a")->SetValue(7.0);
    d.Drag(f, "from", 300);
    EXPECT_EQ(Param(f, "a")->GetValue(), c.source) << c.operations;
    EXPECT_EQ(Param(f, "b")->GetValue(), c.target) << c.operations;
    // A move writes two parameters of one model, the target and the reset source, yet both writes
    // fall into one gesture.
    EXPECT_EQ(d.begins, 1) << c.operations;
    EXPECT_EQ(d.ends, 1) << c.operations;
    EXPECT_FALSE(f.ui.capture.IsCapturing());
  }
}

// Both models have an "a" and a "b" of their own, so the value must travel from one model to the
// other. The source names no drag_operations, and the outcome is still a move.
TEST(SkinUIWholeDrags, BetweenTheEditorsOfOneModule) {
  SDragScene d;
  SSkinFixture& first = d.Load(Skin(kDragModel, R"(<WIDGET id="from" drag_source_ids="a"/>)"));
  SSkinFixture& second = d.Load(Skin(kDragModel, R"(<WIDGET id="to" drop_target_ids="b"/>)"));
  d.Show(first, "from", 0);
  d.Show(second, "to", 300);
  Writable(first, "a")->SetValue(9.0);
  d.Drag(first, "from", 300);
  EXPECT_EQ(Param(second, "b")->GetValue(), 9.0);
  EXPECT_EQ(Param(first, "a")->GetValue(), 2.0) << "moved: the source is back at its default";
  // Each editor's model sees one gesture.
  EXPECT_EQ(d.skinBegins[0], 1);
  EXPECT_EQ(d.skinEnds[0], 1);
  EXPECT_EQ(d.skinBegins[1], 1);
  EXPECT_EQ(d.skinEnds[1], 1);
}

// The applicative type is part of the format name, so "EQ" data does not match a "Comp" target.
// Nothing is dropped, and the source must not be reset either: "a" stays at 7 and "b" at 1.
TEST(SkinUIWholeDrags, ForeignApplicativeTypesAreRefused) {
  SDragScene d;
  SSkinFixture& f = d.Load(Skin(kDragModel, R"(<WIDGET id="from" drag_source_ids="a" drag_applicative_types="EQ"/>)"
                                            R"(<WIDGET id="to" drop_target_ids="b" drop_applicative_types="Comp"/>)"));
  d.Show(f, "from", 0);
  d.Show(f, "to", 300);
  Writable(f, "a")->SetValue(7.0);
  d.Drag(f, "from", 300);
  EXPECT_EQ(Param(f, "b")->GetValue(), 1.0);
  EXPECT_EQ(Param(f, "a")->GetValue(), 7.0);
}

} // namespace
} // namespace Wicker::AppEngine::Testing

namespace Wicker::AppEngine::Testing {
namespace {

// The id clash fails the load, but the second state is still published and the widget keeps its
// source.
TEST(SkinUIDragDrop, ARefusedPublicationStillTriesTheNextAndFails) {
  SSkinFixture f;
  // The model holds "w.dragging" already: the widget's own is refused.
  EXPECT_FALSE(f.factory->ParseSkinString(Skin("<PARAM id='a'/><PARAM id='w.dragging' default='1'/>",
                                               R"(<WIDGET id="w" drag_source_ids="a"/>)", "w.dragging;w.drag_operation")
                                              .c_str(),
                                          nullptr));
  // The objects can be examined although the parse returned false: a failed load leaves them in
  // the model.
  ASSERT_NE(Param(f, "w.drag_operation"), nullptr);
  // The model's PARAM is writable and a published state is not, so a non-null result shows which
  // of the two holds the id.
  EXPECT_NE(Writable(f, "w.dragging"), nullptr) << "the model's own object stays" << f.log.Lines(0);
  EXPECT_EQ(Parts(f, "w").sources, 1u);
}

} // namespace
} // namespace Wicker::AppEngine::Testing

namespace Wicker::AppEngine::Testing {
namespace {

// The same move as with parameters, for text: "edited" arrives at the target and the source
// returns to "start". The reset goes to the declared default, not to an empty string.
TEST(SkinUIWholeDrags, AMovedStringGoesBackToItsDefault) {
  SDragScene d;
  SSkinFixture& f = d.Load(Skin("<STRING id='from_text' default='start'/><STRING id='to_text'/>",
                                R"(<WIDGET id="from" drag_source_ids="from_text"/>)"
                                R"(<WIDGET id="to" drop_target_ids="to_text"/>)"));
  d.Show(f, "from", 0);
  d.Show(f, "to", 300);
  Text(f, "from_text")->SetValue("edited");
  d.Drag(f, "from", 300);
  EXPECT_STREQ(Text(f, "to_text")->GetValue(), "edited");
  EXPECT_STREQ(Text(f, "from_text")->GetValue(), "start");
  EXPECT_EQ(d.begins, 1);
  EXPECT_EQ(d.ends, 1);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
