// The skin loader's passes: their messages, the pre-parsed flag, failures,
// the MODEL stages run twice, the post-open stage and the pre-parse ids.

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/GUIActionFactories.h"

namespace Wicker::AppEngine::Testing {
namespace {

// The stage messages of one load of an empty skin after its pass names.
const std::string kBuildStages = "Pre-Linking objects (managing dynamic collections)...\n"
                                 "Pre-Compiling Collections...\n"
                                 "Storing objects information...\n"
                                 "Setting up collections count...\n"
                                 "Linking objects...\n"
                                 "Executing Post Build Commands\n"
                                 "Cleaning...\n"
                                 "Executing Post Open Commands\n"
                                 "Building widgets...\n";

// ParseSkinFile finds no finished pre-parse, so it runs that pass itself before the build. The
// flag is false again after the load; if it stayed set, the second load would skip its pre-parse
// and the second comparison would miss the first message.
TEST(SkinUIFactory, FileParseWithoutPreParseRunsBothPassesAndClearsTheFlag) {
  SSkinFixture f;
  const std::string path = f.Write("skin.xml", "<SKIN/>");
  EXPECT_TRUE(f.factory->ParseSkinFile(path.c_str(), nullptr));
  EXPECT_EQ(f.Stages(), "Pre-Parsing the model...\nParsing the skin...\n" + kBuildStages);
  EXPECT_FALSE(f.factory->IsPreParsed());
  // A second load pre-parses again.
  f.log.entries.clear();
  EXPECT_TRUE(f.factory->ParseSkinFile(path.c_str(), nullptr));
  EXPECT_EQ(f.Stages(), "Pre-Parsing the model...\nParsing the skin...\n" + kBuildStages);
  EXPECT_EQ(f.log.Count(0), 0);
}

// The explicit pre-parse sets the flag, and the load then goes straight to its build pass. The log
// is cleared in between so that the comparison sees the load's messages alone.
TEST(SkinUIFactory, ExplicitPreParseIsNotRepeated) {
  SSkinFixture f;
  const std::string path = f.Write("skin.xml", "<SKIN/>");
  EXPECT_TRUE(f.factory->PreParseSkinFile(path.c_str()));
  EXPECT_TRUE(f.factory->IsPreParsed());
  f.log.entries.clear();
  EXPECT_TRUE(f.factory->ParseSkinFile(path.c_str(), nullptr));
  EXPECT_EQ(f.Stages(), "Parsing the skin...\n" + kBuildStages);
}

// String loads run the same stages as file loads but word both passes differently, so the messages
// tell which entry point was used. The flag is cleared here as well.
TEST(SkinUIFactory, StringPassesHaveTheirOwnNames) {
  SSkinFixture f;
  EXPECT_TRUE(f.factory->ParseSkinString("<SKIN/>", nullptr));
  EXPECT_EQ(f.Stages(), "Pre-Parsing the skin...\nParsing the string...\n" + kBuildStages);
  EXPECT_FALSE(f.factory->IsPreParsed());
}

// ROW is never closed, so the XML is malformed and the pre-parse fails. The load must stop there:
// no build message, no top-level cell and no window call.
TEST(SkinUIFactory, FailingPreParseLogsOnceAndBuildsNothing) {
  SSkinFixture f;
  const std::string path = f.Write("skin.xml", "<SKIN><ROW></SKIN>");
  EXPECT_FALSE(f.factory->ParseSkinFile(path.c_str(), nullptr));
  int fatal = 0;
  // Entries are counted instead of just looked up, because a failure reported by both the
  // pre-parse and its caller would still pass a simple presence check.
  for (const auto& e : f.log.entries)
    fatal += e.text == "Fatal error: skin loading failed" ? 1 : 0;
  EXPECT_EQ(fatal, 1);
  EXPECT_FALSE(f.log.Has("Parsing the skin..."));
  EXPECT_TRUE(f.ui.topLevel.empty());
  EXPECT_EQ(f.ui.windowCalls, 0);
  // The loader stays usable.
  f.log.entries.clear();
  EXPECT_TRUE(f.factory->ParseSkinString("<SKIN><ROW/></SKIN>", nullptr));
  EXPECT_EQ(f.log.Count(0), 0);
}

// The linking message stands for the whole group of model stages: it appears once when MODEL
// closes and once more when SKIN closes, hence 2. SKIN has no id here, so the name "m" can only
// come from the MODEL element.
TEST(SkinUIFactory, ModelStagesRunAtModelEndAndAgainAtSkinEnd) {
  SSkinFixture f;
  EXPECT_TRUE(
      f.factory->ParseSkinString("<SKIN><MODEL id=\"m\"><PARAM id=\"gain\" default=\"3\"/></MODEL></SKIN>", nullptr));
  int linking = 0;
  for (const auto& e : f.log.entries)
    linking += e.text == "Linking objects..." ? 1 : 0;
  EXPECT_EQ(linking, 2);
  EXPECT_STREQ(f.ui.model.GetName(), "m");
  EXPECT_TRUE(f.ui.model.IsEnabled());
}

// After the load the cells have moved from the handler to the UI: the handler's list is empty and
// the UI holds one. That cell has no size of its own, so layout gives it the 30 by 12 of its only
// widget.
TEST(SkinUIFactory, PostOpenHandsTheBaseWindowAndLaysOutTopLevelCells) {
  SSkinFixture f;
  EXPECT_TRUE(
      f.factory->ParseSkinString("<SKIN id=\"root\"><WIDGET id=\"w\" width=\"30\" height=\"12\"/></SKIN>", nullptr));
  // The window is the null passed to ParseSkinString. The call count is checked too, since a null
  // window alone would not show that the call was made.
  EXPECT_EQ(f.ui.windowCalls, 1);
  EXPECT_EQ(f.ui.lastWindow, nullptr);
  // An ASSERT, because topLevel[0] is indexed below and must exist.
  ASSERT_EQ(f.ui.topLevel.size(), 1u);
  EXPECT_TRUE(f.Handler().GetTopLevelCells().empty());
  EXPECT_EQ(f.ui.Cell("w")->GetSize(), Core::C2DSize(30, 12));
  EXPECT_EQ(f.ui.topLevel[0]->GetSize(), Core::C2DSize(30, 12));
}

// The switch is set before the load because layout belongs to the post-open stage at its end.
// Turning it off skips only the layout: the cell is still handed to the UI.
TEST(SkinUIFactory, LayOutOnOpenOffLeavesTheCellsUnlaidOut) {
  SSkinFixture f;
  f.Handler().SetLayOutOnOpen(false);
  EXPECT_TRUE(f.factory->ParseSkinString("<SKIN><WIDGET id=\"w\" width=\"30\" height=\"12\"/></SKIN>", nullptr));
  ASSERT_EQ(f.ui.topLevel.size(), 1u);
  EXPECT_FALSE(f.ui.topLevel[0]->IsLayoutEnabled());
}

TEST(SkinUIFactory, PostOpenCommandsRunOnceAndAFalseOneFailsTheLoad) {
  struct SCommand : Core::TIReturnCommand<bool> {
    // The parameters hide the members of the same name, so each initializer copies the parameter
    // into the member. The counter is a pointer because the test reads it after the command itself
    // may be gone.
    SCommand(int* runs, bool result) : runs(runs), result(result) {}
    bool Execute() override {
      ++*runs;
      return result;
    }
    int* runs;
    bool result;
  };
  SSkinFixture f;
  int runs = 0;
  // The failing command is queued first on purpose: if execution stopped at the first false, runs
  // would be 1 instead of 2. The handler takes over both commands, so the test never deletes them.
  f.Handler().AddPostOpenCommand(new SCommand(&runs, false));
  f.Handler().AddPostOpenCommand(new SCommand(&runs, true));
  EXPECT_FALSE(f.Handler().ExecutePostOpenCommands());
  EXPECT_EQ(runs, 2);
  // The first call emptied the queue, so this one has nothing to run. It returns true and the
  // earlier failure does not carry over.
  EXPECT_TRUE(f.Handler().ExecutePostOpenCommands());
  EXPECT_EQ(runs, 2);
  // Never run: destroyed by the reset (LSan watches).
  f.Handler().AddPostOpenCommand(new SCommand(&runs, true));
  f.Handler().ResetContext();
  EXPECT_TRUE(f.Handler().ExecutePostOpenCommands());
  EXPECT_EQ(runs, 2);
}

// The true given to BeginModel makes this a dry build. Elements are then fed to the parser by
// hand, which lets the test look at the handler while WINDOW is still open.
TEST(SkinUIFactory, DryBuildLeavesLayoutWindowStackAndWindowAlone) {
  SSkinFixture f;
  CSkinUIElementsHandler& h = f.Handler();
  Containers::CNamedAttributes none;
  EXPECT_TRUE(h.GetModelFactory().BeginModel(none, true));
  Containers::CNamedAttributes window;
  window.SetAttribute("id", "win");
  EXPECT_TRUE(f.parser.StartElement("WINDOW", window));
  // The depth is zero both here and after the end element. The start pushes nothing in a dry
  // build, so the end must not pop either.
  EXPECT_EQ(h.GetStackDepths()[9], 0u);
  // The post-open stage still reports success but makes no window call, and the handler keeps its
  // one top-level cell, where a real load would leave the list empty.
  EXPECT_TRUE(h.ExecutePostOpenCommands());
  EXPECT_EQ(f.ui.windowCalls, 0);
  ASSERT_FALSE(f.ui.topLevel.empty());
  // This fails only when the cell has its layout enabled and also a size other than the default;
  // either one alone is accepted.
  EXPECT_FALSE(f.ui.topLevel[0]->IsLayoutEnabled() && f.ui.topLevel[0]->GetSize() != Core::C2DSize());
  EXPECT_EQ(h.GetTopLevelCells().size(), 1u);
  EXPECT_TRUE(f.parser.EndElement("WINDOW"));
  EXPECT_EQ(h.GetStackDepths()[9], 0u);
}

TEST(SkinUIFactory, GUIActionTypesAreRegisteredOnce) {
  SSkinFixture f;
  int count = 0;
  GUIActions::GetGUIActionTypeNames(count);
  EXPECT_EQ(count, 12);
  // The handler registered all twelve: a second registration takes none.
  EXPECT_EQ(RegisterGUIActionFactories(f.Handler().GetModelFactory()), 0);
  // A registered type is used from end to end: MODEL creates the OpenUrl action under the id
  // "open", the button refers to it by that id, and the model must still list the object after the
  // load.
  EXPECT_TRUE(f.factory->ParseSkinString(
      "<SKIN><MODEL><ACTION id=\"open\" type=\"OpenUrl\" url=\"https://example.org\"/></MODEL>"
      "<INVISIBLE_ACTION_BUTTON action_id=\"open\"/></SKIN>",
      nullptr));
  EXPECT_EQ(f.log.Lines(0), "");
  EXPECT_NE(f.ui.model.GetObjects().FindObject("open"), nullptr);
}

// The scope sets a scale of 1.25 and the host reports 2, so the variable becomes 2.5 and the id
// reads "s2.5". The scale has to survive ResetContext for this result.
TEST(SkinUIFactory, PixelScaleFactorIsTheCurrentScaleTimesTheHost) {
  SSkinFixture f;
  f.ui.pixelScale = 2.0;
  Containers::CNamedAttributes scaled;
  scaled.SetAttribute("scaling", "1.25");
  f.Handler().StartElementScope(scaled);
  f.Handler().ResetContext();
  EXPECT_TRUE(f.factory->PreParseSkinString("<SKIN><TEXT string_id=\"s$PIXEL_SCALE_FACTOR$\"/></SKIN>"));
  // The id record also knows every part before a '.'.
  EXPECT_EQ(f.RequiredIds(), "s2\ns2.5\n");
  // The build pass: an element's own scaling changes it for what it holds.
  f.ui.pixelScale = 1.0;
  // ROW's scaling of 3 times a host scale of 1 gives 3, which the widget inside takes as its
  // width.
  EXPECT_TRUE(f.factory->ParseSkinString(
      "<SKIN><ROW scaling=\"3\"><WIDGET id=\"w\" width=\"$PIXEL_SCALE_FACTOR$\" height=\"1\"/></ROW></SKIN>", nullptr));
  EXPECT_EQ(f.ui.Cell("w")->GetSize().GetWidth(), 3);
}

// 1.25 and 2 are exact in binary and print without padding zeros. 0.1 is not, so twenty
// significant digits show the value the double really holds.
TEST(SkinUIFactory, FormatNumberKeepsTwentyDigitsInTheCLocale) {
  EXPECT_EQ(CSkinUIElementsHandler::FormatNumber(1.25), "1.25");
  EXPECT_EQ(CSkinUIElementsHandler::FormatNumber(2), "2");
  EXPECT_EQ(CSkinUIElementsHandler::FormatNumber(0.1), "0.10000000000000000555");
}

// One element to put inside SKIN and the ids expected from it. The ids are sorted, not in
// attribute order, and each ends with a newline, so a line with nothing on it is an empty id.
struct SPreParseCase {
  const char* element;
  const char* ids;
};

class SkinUIPreParse : public ::testing::TestWithParam<SPreParseCase> {};

TEST_P(SkinUIPreParse, MarksTheIdsItsElementNames) {
  SSkinFixture f;
  const std::string skin = std::string("<SKIN>") + GetParam().element + "</SKIN>";
  EXPECT_TRUE(f.factory->PreParseSkinString(skin.c_str()));
  EXPECT_EQ(f.RequiredIds(), GetParam().ids);
}

// Lists split at ';' and keep empty parts, so "a;b;;c" also marks an empty id. A drop_target_ids
// attribute adds "alive", and the dropped_file ids count only beside it. Values named "no" sit in
// attributes their element does not read. VIEW_3D marks its transform and six parts only with an
// id and the exact text "true"; "v" itself comes from the rule about parts before a '.'.
INSTANTIATE_TEST_SUITE_P(
    Elements, SkinUIPreParse,
    ::testing::Values(
        SPreParseCase{"<WIDGET drag_source_ids=\"a;b;;c\"/>", "\na\nb\nc\n"},
        SPreParseCase{"<IMAGE drop_target_ids=\"\"/>", "\nalive\n"},
        SPreParseCase{"<WIDGET drop_target_ids=\"t\" dropped_file_name_string_ids=\"n1;n2\" "
                      "dropped_file_path_string_ids=\"p\"/>",
                      "alive\nn1\nn2\np\nt\n"},
        SPreParseCase{"<WIDGET dropped_file_name_string_ids=\"n\"/>", ""},
        SPreParseCase{"<TEXT string_id=\"s\" value=\"x\"/>", "s\n"},
        SPreParseCase{"<IMAGE_PARAM_KNOB param_id=\"gain\"/>", "gain\n"},
        SPreParseCase{"<XY_PARAM_PAD x_param_id=\"x\" y_param_id=\"y\" z_param_id=\"z\" param_id=\"no\"/>",
                      "x\ny\nz\n"},
        SPreParseCase{"<XY_ZOOM_SELECT_PAD x_param_id=\"x\" z_param_id=\"no\" x_zoom_param_id=\"zx\" "
                      "y_offset_param_id=\"oy\"/>",
                      "oy\nx\nzx\n"},
        SPreParseCase{"<GRID x_param_info_id=\"gx\" z_param_info_id=\"gz\"/>", "gx\ngz\n"},
        SPreParseCase{"<RULER param_info_id=\"r\"/>", "r\n"},
        SPreParseCase{"<XY_CURVES_GRAPH x_curve_id=\"cx\" y_curve_id=\"cy\"/>", "cx\ncy\n"},
        SPreParseCase{"<CURVE_GRAPH curve_id=\"c\"/>", "c\n"},
        SPreParseCase{"<SURFACE_COLORMAP_2DPLOT surface_id=\"s\"/>", "s\n"},
        SPreParseCase{"<IMAGE_ACTION_BUTTON action=\"a\" action_id=\"b\"/>", "a\nb\n"},
        SPreParseCase{"<MENU_ITEM action_id=\"m\" checked_param_id=\"c\" drag_source_ids=\"d\"/>", "c\nd\nm\n"},
        SPreParseCase{"<FILE_SELECT_MENU file_name_string_id=\"n\" file_path_string_id=\"p\" "
                      "drag_source_ids=\"no\"/>",
                      "n\np\n"},
        SPreParseCase{"<FILE_SELECT_MENU root_path_index_param_id=\"r\" checked_param_id=\"c\" "
                      "action_id=\"no\"/>",
                      "c\nr\n"},
        SPreParseCase{"<CANVAS requires=\"r1;r2\"/>", "r1\nr2\n"},
        SPreParseCase{"<GL_OBJECT_3D requires=\"g\" drag_source_ids=\"no\"/>", "g\n"},
        SPreParseCase{"<VIEW_3D id=\"v\" persistent_viewpoint=\"true\"/>",
                      "v\nv.transform\nv.transform.rx\nv.transform.ry\nv.transform.rz\nv.transform.tx\nv.transform.ty\n"
                      "v.transform.tz\n"},
        SPreParseCase{"<VIEW_3D persistent_viewpoint=\"true\"/>", ""},
        SPreParseCase{"<VIEW_3D id=\"v\" persistent_viewpoint=\"TRUE\"/>", ""},
        SPreParseCase{"<SKARN_WIDGET drag_source_ids=\"d\"/>", "d\n"},
        SPreParseCase{"<SKARN_WINDOW id=\"w\" drag_source_ids=\"d\"/>", "d\n"},
        SPreParseCase{"<ROW><COLUMN><TEXT string_id=\"deep\"/></COLUMN></ROW>", "deep\n"}));

// Only the pre-parse runs here, so the model is already named before any build pass.
TEST(SkinUIPreParseSkin, ModelNameIsTheSkinsId) {
  SSkinFixture f;
  EXPECT_TRUE(f.factory->PreParseSkinString("<SKIN id=\"editor\"/>"));
  EXPECT_STREQ(f.ui.model.GetName(), "editor");
}

// Attributes are copied except the five that stay with the window itself. The id gains the suffix
// ".content", and mouse_sensitive is added although the input lacks it.
TEST(SkinUIWindowContent, ContentAttributesLeaveTheWindowsOwn) {
  Containers::CNamedAttributes in;
  for (const char* name : {"display", "visible", "opacity", "h_position", "v_position", "width"})
    in.SetAttribute(name, "1");
  in.SetAttribute("id", "w");
  Containers::CNamedAttributes out;
  CSkinUIElementsHandler::MakeWindowContentAttributes(out, in);
  EXPECT_STREQ(out.GetValue("id"), "w.content");
  EXPECT_STREQ(out.GetValue("mouse_sensitive"), "true");
  EXPECT_STREQ(out.GetValue("width"), "1");
  for (const char* name : {"display", "visible", "opacity", "h_position", "v_position"})
    EXPECT_EQ(out.GetValue(name), nullptr) << name;
  Containers::CNamedAttributes anonymous;
  anonymous.SetAttribute("id", "");
  // The same output object is reused and still holds "w.content", so the call must replace the old
  // id. An empty id stays empty and gets no suffix.
  CSkinUIElementsHandler::MakeWindowContentAttributes(out, anonymous);
  EXPECT_STREQ(out.GetValue("id"), "");
}

// A sub-skin comes from the file in src or from escaped text in innerSKARN. An element with
// neither is accepted and marks nothing, while a src that cannot be found fails the pre-parse.
TEST(SkinUISubSkinPreParse, TheIdsASubSkinNamesAreMarkedInThisSkin) {
  const struct {
    const char* element; // "$F" stands for the sub-skin file
    const char* ids;
  } cases[] = {
      // Ids under this model's name ("editor") are this model's own.
      {"<SKARN_WIDGET src='sub.xml'/>", "editor\ngain\nsub\nsub.s\n"},
      {"<SKARN_WIDGET src='' innerSKARN='&lt;SKIN&gt;&lt;TEXT string_id=\"in\"/&gt;&lt;/SKIN&gt;'/>", "in\n"},
      {"<SKARN_WINDOW id='w' src='sub.xml'/>", "editor\ngain\nsub\nsub.s\n"},
      {"<SKARN_WIDGET src='missing.xml'/>", ""},
      {"<SKARN_WIDGET/>", ""},
  };
  for (const auto& c : cases) {
    SSkinFixture f;
    // "sub.s" marks itself and its part "sub". "editor.gain" begins with the outer skin's name, so
    // it is marked as plain "gain", along with the part "editor".
    f.Write("sub.xml", "<SKIN><TEXT string_id='sub.s'/><IMAGE_PARAM_KNOB param_id='editor.gain'/></SKIN>");
    const std::string path = f.Write("skin.xml", std::string("<SKIN id='editor'>") + c.element + "</SKIN>");
    const bool missing = std::string(c.element).find("missing") != std::string::npos;
    EXPECT_EQ(f.factory->PreParseSkinFile(path.c_str()), !missing) << c.element << f.log.Lines(0);
    EXPECT_EQ(f.RequiredIds(), c.ids) << c.element;
  }
}

// The outer skin.xml does not count towards the limit: s1.xml is level 1, so a chain ending in
// s8.xml loads and one reaching s9.xml is refused.
TEST(SkinUISubSkinPreParse, SubSkinsNestedMoreThanEightDeepStopTheLoad) {
  const struct {
    int depth;
    bool loads;
  } cases[] = {{8, true}, {9, false}};
  for (const auto& c : cases) {
    SSkinFixture f;
    // s1.xml holds s2.xml ... up to the last, which holds a text only.
    for (int level = 1; level <= c.depth; ++level) {
      const std::string inner = level < c.depth ? "<SKARN_WIDGET src='s" + std::to_string(level + 1) + ".xml'/>"
                                                : std::string("<TEXT string_id='deepest'/>");
      f.Write("s" + std::to_string(level) + ".xml", "<SKIN>" + inner + "</SKIN>");
    }
    const std::string path = f.Write("skin.xml", "<SKIN><SKARN_WIDGET src='s1.xml'/></SKIN>");
    EXPECT_EQ(f.factory->ParseSkinFile(path.c_str(), nullptr), c.loads) << c.depth << f.log.Lines(0);
    if (c.loads) {
      EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
      // A fresh pre-parse after the load collects the ids, showing that the text in s8.xml is
      // marked in the outermost skin.
      EXPECT_TRUE(f.factory->PreParseSkinFile(path.c_str()));
      EXPECT_EQ(f.RequiredIds(), "deepest\n");
    } else {
      // The limit is reported once, naming the file that was refused, followed by one fatal line;
      // the eight enclosing levels add no messages of their own.
      EXPECT_EQ(f.log.Lines(0), "'s9.xml': sub-skins nested more than 8 deep, reading stopped.\n"
                                "Fatal error: skin loading failed\n");
    }
  }
}

// The depth limit is what ends the recursion: self.xml is read inside itself eight times and the
// ninth is refused. ROW stands before the sub-skin, so it would exist if building had started
// before the limit was hit.
TEST(SkinUISubSkinPreParse, ASelfIncludingSubSkinStopsAndTheFactoryLoadsAGoodSkinNext) {
  SSkinFixture f;
  const std::string self = f.Write("self.xml", "<SKIN><ROW id='r'/><SKARN_WIDGET src='self.xml'/></SKIN>");
  EXPECT_FALSE(f.factory->ParseSkinFile(self.c_str(), nullptr));
  EXPECT_EQ(f.log.Lines(0), "'self.xml': sub-skins nested more than 8 deep, reading stopped.\n"
                            "Fatal error: skin loading failed\n");
  // Nothing of the stopped load was built.
  EXPECT_EQ(f.ui.Cell("r"), nullptr);
  EXPECT_EQ(f.ui.windowCalls, 0);
  f.log.entries.clear();
  // The same factory is used again, so the stopped load must leave nothing behind that blocks or
  // alters the next one.
  const std::string good = f.Write("good.xml", "<SKIN><ROW id='g'/></SKIN>");
  EXPECT_TRUE(f.factory->ParseSkinFile(good.c_str(), nullptr)) << f.log.Lines(0);
  EXPECT_NE(f.ui.Cell("g"), nullptr);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
