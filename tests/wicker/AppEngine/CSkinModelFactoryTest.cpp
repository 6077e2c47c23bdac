// The model factory's passes and build stages, the pre-parse id rule, the
// action-type registry and the references resolved at the end of MODEL.

#include <cfloat>
#include <cstdio>

#include "SkinModelFactoryTestSupport.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/Containers/CNamedAttributes.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;

namespace {

// Progress messages that a build without a script engine logs at level 2, in the order they must
// appear.
const char* const kStages[] = {"Pre-Linking objects (managing dynamic collections)...",
                               "Pre-Compiling Collections...",
                               "Storing objects information...",
                               "Setting up collections count...",
                               "Linking objects...",
                               "Executing Post Build Commands",
                               "Cleaning..."};

// Ends each line with a newline, including the last, to match the form in which the log returns
// its lines.
std::string Join(std::initializer_list<const char*> lines) {
  std::string all;
  for (const char* line : lines)
    all += std::string(line) + "\n";
  return all;
}

TEST(CSkinModelFactory, AnEmptyModelRunsTheStagesInOrderAndEndsEnabled) {
  SFactoryFixture f;
  // The second argument asks for a pre-parse, which adds the first of the two pass messages ahead
  // of the build stages.
  EXPECT_TRUE(f.Parse("<MODEL/>", true));
  std::string expected = Join({"Pre-Parsing the model...", "Parsing the model..."});
  for (const char* stage : kStages)
    expected += std::string(stage) + "\n";
  EXPECT_EQ(f.log.Lines(2), expected);
  EXPECT_TRUE(f.model.IsEnabled());
  EXPECT_EQ(f.log.Count(0), 0);
}

TEST(CSkinModelFactory, AScriptEngineAddsItsStagesInTheirPlaces) {
  SFactoryFixture f;
  CScriptRecorderFactory engines;
  f.factory->SetScriptEngineFactory(&engines);
  EXPECT_TRUE(f.Parse("<MODEL><SCRIPT script='x = 1;'/></MODEL>", true));
  // Three stages join the list: pre-compiling the script while the collection placeholders exist,
  // then building and compiling it once the object information is stored.
  EXPECT_EQ(
      f.log.Lines(2),
      Join({"Pre-Parsing the model...", "Parsing the model...", "Pre-Linking objects (managing dynamic collections)...",
            "Pre-Compiling Collections...", "Pre-Compiling Script Model...", "Storing objects information...",
            "Building Script Model...", "Compiling Scripts...", "Setting up collections count...", "Linking objects...",
            "Executing Post Build Commands", "Cleaning..."}));
  ASSERT_EQ(engines.calls.size(), 4u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // call begins with the file's path and "#1 "; the rest is not checked.
  EXPECT_EQ(engines.calls[0].rfind("text " + (f.folder / "model.xml").string() + "#1 ", 0), 0u) << engines.calls[0];
  EXPECT_EQ(engines.calls[1], "precompile");
  EXPECT_EQ(engines.calls[2], "build");
  EXPECT_EQ(engines.calls[3], "compile");
}

TEST(CSkinModelFactory, TheScriptModelIsPreCompiledWhileTheCollectionPlaceholdersStand) {
  SFactoryFixture f;
  CScriptRecorderFactory engines;
  f.factory->SetScriptEngineFactory(&engines);
  // A count of 0 means no real item is ever made. Any band[] object the script engine sees must
  // therefore be the placeholder, in which $item_id$ expands to band[].
  EXPECT_TRUE(f.Parse("<MODEL><SCRIPT script='x = 1;'/><COLLECTION id='band' count='0'>"
                      "<PARAM id='$item_id$.gain' exposed='true'/></COLLECTION></MODEL>",
                      true));
  std::string seen;
  for (const std::string& id : engines.preCompiled)
    seen += id + ";";
  EXPECT_NE(seen.find("band[].gain;"), std::string::npos) << seen;
  // Gone before the real items are made.
  EXPECT_FALSE(f.Has("band[].gain"));
}

TEST(CSkinModelFactory, ASubModelSkipsThePreCompilationAndPublishesInItsParent) {
  CFactoryLog parentLog;
  CSkinModel parent(nullptr, nullptr, nullptr, &parentLog);
  // Passing a parent turns the fixture's model into a sub-model, so its objects have to be looked
  // up in the parent.
  SFactoryFixture f(&parent);
  EXPECT_TRUE(f.Parse("<MODEL id='item'><PARAM id='gain' max='4' default='2'/></MODEL>"));
  EXPECT_FALSE(f.log.Has("Pre-Compiling Collections..."));
  EXPECT_TRUE(f.log.Has("Storing objects information..."));
  // Created in the parent; the sub-model has no "alive".
  EXPECT_NE(parent.GetObjects().FindObject("gain"), nullptr);
  EXPECT_EQ(parent.GetObjects().FindObject("alive"), nullptr);
  EXPECT_STREQ(f.model.GetName(), "item");
}

TEST(CSkinModelFactory, ADryBuildLinksButLeavesTheModelDisabled) {
  SFactoryFixture f;
  Containers::CNamedAttributes none;
  // No pre-parse runs here to fill the record of required ids, so the star makes any id count as
  // required.
  f.model.GetRequiredObjects().AddId("*");
  // BeginModel and BuildModel are called directly because the second argument of BeginModel
  // selects the dry build. Linking still happens, while storing object information and enabling
  // the model do not.
  ASSERT_TRUE(f.factory->BeginModel(none, true));
  EXPECT_TRUE(f.factory->IsDryBuild());
  EXPECT_TRUE(f.factory->BuildModel());
  EXPECT_FALSE(f.log.Has("Storing objects information..."));
  EXPECT_TRUE(f.log.Has("Linking objects..."));
  EXPECT_FALSE(f.model.IsEnabled());
}

TEST(CSkinModelFactory, AFailingLinkStillRunsTheLastStagesAndEnablesTheModel) {
  SFactoryFixture f;
  // The unresolved end makes the overall result false, but it does not cut the build short: the
  // remaining stages run and the parameter stays available.
  EXPECT_FALSE(f.Parse("<MODEL><PARAM id='a'/><PARAM_LINK from='nowhere' to='a'/></MODEL>"));
  EXPECT_TRUE(f.log.Has("nowhere: Unknown identifier (object does not exist).", 0));
  EXPECT_TRUE(f.log.Has("Executing Post Build Commands"));
  EXPECT_TRUE(f.log.Has("Cleaning..."));
  EXPECT_TRUE(f.model.IsEnabled());
  EXPECT_TRUE(f.Has("a"));
}

TEST(CSkinModelFactory, WithoutThePreParseEveryObjectIsBuilt) {
  SFactoryFixture f;
  EXPECT_TRUE(f.Parse("<MODEL><PARAM id='lonely'/></MODEL>", false));
  EXPECT_FALSE(f.log.Has("Pre-Parsing the model..."));
  EXPECT_TRUE(f.Has("lonely"));
  EXPECT_TRUE(f.Has("alive"));
}

TEST(CSkinModelFactory, ThePreParseBuildsOnlyWhatIsReferred) {
  SFactoryFixture f;
  // Persistent keeps one parameter, and the link keeps its two ends. Nothing refers to lonely, so
  // it is left out, and alive is missing for the same reason.
  EXPECT_TRUE(f.Parse("<MODEL><PARAM id='lonely'/><PARAM id='kept' persistent='true'/>"
                      "<PARAM id='a'/><PARAM id='b'/><PARAM_LINK from='a' to='b'/></MODEL>",
                      true));
  EXPECT_FALSE(f.Has("lonely"));
  EXPECT_TRUE(f.Has("kept"));
  EXPECT_TRUE(f.Has("a"));
  EXPECT_TRUE(f.Has("b"));
  EXPECT_FALSE(f.Has("alive"));
}

TEST(CSkinModelFactory, AnExplicitPreParseIsNotRepeated) {
  SFactoryFixture f;
  const std::string path = f.Write("m.xml", "<MODEL><PARAM id='p' exposed='true'/><PARAM id='q'/></MODEL>");
  // Running the first pass by hand sets the pre-parsed flag, which tells the following ParseModel
  // to skip its own even though it is asked for one.
  ASSERT_TRUE(f.factory->PreParseModel(path.c_str()));
  EXPECT_TRUE(f.factory->IsPreParsed());
  ASSERT_TRUE(f.factory->ParseModel(path.c_str(), true));
  int preParses = 0;
  for (const auto& e : f.log.entries)
    preParses += e.text == "Pre-Parsing the model..." ? 1 : 0;
  EXPECT_EQ(preParses, 1);
  // After a pre-parse every object is built, as without one.
  EXPECT_TRUE(f.Has("p"));
  EXPECT_TRUE(f.Has("q"));
  // ParseModel clears the flag, so one explicit pre-parse serves a single parse.
  EXPECT_FALSE(f.factory->IsPreParsed());
}

TEST(CSkinModelFactory, ThePreParseIdRule) {
  struct SCase {
    const char* element;
    const char* id;
    bool required;
  };
  // Only the exact text 'true' counts, so 'True' does not. A persistent parameter needs an id,
  // whereas an exposed one is recorded even under an empty id. Collections record their count
  // instead, c giving c.count, and nothing at all when the id is empty.
  const SCase cases[] = {{"<PARAM id='a' persistent='true'/>", "a", true},
                         {"<PARAM id='a'/>", "a", false},
                         {"<PARAM persistent='true'/>", "", false},
                         {"<PARAM id='' exposed='true'/>", "", true},
                         {"<PARAM id='a' persistent='True'/>", "a", false},
                         // A collection's count, only under an id.
                         {"<COLLECTION id='c' exposed='true'/>", "c.count", true},
                         {"<FOREACH id='c' persistent='true'/>", "c.count", true},
                         {"<COLLECTION id='' persistent='true'/>", ".count", false},
                         {"<FOREACH id='' exposed='true'/>", ".count", false}};
  for (const SCase& c : cases) {
    // A new fixture for each case keeps ids required by one element from answering for the next.
    SFactoryFixture f;
    const std::string path = f.Write("m.xml", std::string("<MODEL>") + c.element + "</MODEL>");
    f.factory->PreParseModel(path.c_str());
    EXPECT_EQ(f.model.GetRequiredObjects().IsExposed(c.id), c.required) << c.element;
  }
}

TEST(CSkinModelFactory, ATriggerConditionThatDoesNotBuildFailsThePreParse) {
  struct SCase {
    const char* condition;
    bool result;
  };
  // The complete condition makes gain a required object. The unfinished one fails the pre-parse,
  // logs an error and must not leave gain in the record.
  for (const SCase& c : {SCase{"gain > 1", true}, SCase{"gain >", false}}) {
    SFactoryFixture f;
    const std::string path =
        f.Write("m.xml", std::string("<MODEL><ACTION_TRIGGER condition_formula='") + c.condition + "'/></MODEL>");
    EXPECT_EQ(f.factory->PreParseModel(path.c_str()), c.result) << c.condition;
    EXPECT_EQ(f.log.Has("ACTION_TRIGGER: cannot create object (invalid formula)", 0), !c.result) << c.condition;
    EXPECT_EQ(f.model.GetRequiredObjects().IsExposed("gain"), c.result) << c.condition;
  }
}

TEST(CSkinModelFactory, OneToOneLinksRequireTheirEndsWholeAndMultiLinksSplitThem) {
  for (const char* element : {"PARAM_LINK", "PARAM_MULTI_LINK"}) {
    SFactoryFixture f;
    // The one-to-one link takes 'a;b' as a single id, while the multi link splits it at the
    // semicolon into a and b. The target is required in both.
    const std::string path = f.Write("m.xml", std::string("<MODEL><") + element + " from='a;b' to='c'/></MODEL>");
    ASSERT_TRUE(f.factory->PreParseModel(path.c_str()));
    const ISkinModelExposure& required = f.model.GetRequiredObjects();
    const bool multi = std::string(element) == "PARAM_MULTI_LINK";
    EXPECT_EQ(required.IsExposed("a;b"), !multi) << element;
    EXPECT_EQ(required.IsExposed("a"), multi) << element;
    EXPECT_EQ(required.IsExposed("b"), multi) << element;
    EXPECT_TRUE(required.IsExposed("c")) << element;
  }
}

TEST(CSkinModelFactory, MissingEndsAreNamed) {
  struct SCase {
    const char* element;
    const char* message;
  };
  // When both ends are missing, the one named first is to for a link and id2 for a connection.
  const SCase cases[] = {
      {"<PARAM_LINK from='a'/>", "PARAM_LINK: invalid link, missing to attribute."},
      {"<PARAM_LINK to='a'/>", "PARAM_LINK: invalid link, missing from attribute."},
      {"<PARAM_LINK/>", "PARAM_LINK: invalid link, missing to attribute."},
      {"<PARAM_CONNECTION/>", "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
      {"<PARAM_CONNECTION id2='x'/>", "PARAM_CONNECTION: invalid connection, missing id1 attribute."},
  };
  for (const SCase& c : cases) {
    SFactoryFixture f;
    const std::string path = f.Write("m.xml", std::string("<MODEL>") + c.element + "</MODEL>");
    // The pre-parse reads the ends and reports, yet answers true.
    EXPECT_TRUE(f.factory->PreParseModel(path.c_str())) << c.element;
    EXPECT_TRUE(f.log.Has(c.message, 0)) << c.element << "\n" << f.log.Lines(0);
  }
}

TEST(CSkinModelFactory, TheLargestParameterIsDefined) {
  SFactoryFixture f;
  const std::string text = f.factory->GetDefines().GetValue("_PARAM_MAX_");
  // DBL_MAX has 309 digits before the decimal point, and the point with six zeros adds 7. As no
  // digit is dropped, strtod returns exactly the same double.
  EXPECT_EQ(text.size(), 309u + 7u);
  EXPECT_EQ(text.substr(text.size() - 7), ".000000");
  EXPECT_EQ(std::strtod(text.c_str(), nullptr), DBL_MAX);
  // Handed to the parser: a model may use it.
  EXPECT_TRUE(f.Parse("<MODEL><PARAM id='p' max='$_PARAM_MAX_$' default='5'/></MODEL>"));
  const auto* p = f.Get<DataModel::IConstCaptureParam>("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetInfo()->GetMax(), DBL_MAX);
}

TEST(CSkinModelFactory, AForwardReferenceLinksAndAFormulaFollowsItsParameter) {
  SFactoryFixture f;
  // The link comes before both of its parameters, and the formula before its source, so none of
  // them can be resolved until the whole MODEL has been read.
  ASSERT_TRUE(f.Parse("<MODEL>"
                      "<PARAM_LINK from='source' to='target'/>"
                      "<FORMULA_PARAM id='twice' formula='2*source + 1' max='1000'/>"
                      "<PARAM id='source' max='100' default='3'/>"
                      "<PARAM id='target' max='100'/>"
                      "</MODEL>"));
  auto* source = f.Get<DataModel::ICaptureParam>("source");
  auto* target = f.Get<DataModel::IConstCaptureParam>("target");
  auto* twice = f.Get<DataModel::IConstCaptureParam>("twice");
  ASSERT_TRUE(source && target && twice);
  // Linking copies the source's default of 3 at once, and the formula gives 2*3 + 1 = 7. Setting
  // the source to 10 later carries through to 10 and 21.
  EXPECT_EQ(target->GetValue(), 3.0);
  EXPECT_EQ(twice->GetValue(), 7.0);
  source->SetValue(10);
  EXPECT_EQ(target->GetValue(), 10.0);
  EXPECT_EQ(twice->GetValue(), 21.0);
}

TEST(CSkinModelFactory, AWrongKindFailsTheBuildWhileLaterLinksConnect) {
  SFactoryFixture f;
  // A curve cannot feed a parameter, so the first link is an error and the build returns false.
  // The second link must still be made, which b shows by taking the default of a, 4.
  EXPECT_FALSE(f.Parse("<MODEL><CURVE id='c'/><PARAM id='a' max='9' default='4'/><PARAM id='b' max='9'/>"
                       "<PARAM_LINK from='c' to='b'/><PARAM_LINK from='a' to='b'/></MODEL>"));
  EXPECT_TRUE(f.log.Has("c: Unknown read only parameter identifier (wrong object type).", 0));
  EXPECT_EQ(f.Get<DataModel::IConstCaptureParam>("b")->GetValue(), 4.0);
}

TEST(CSkinModelFactory, AFormulaQueuesItsParametersBeforeItsCurves) {
  SFactoryFixture f;
  // None of the three names exists, so each produces one unknown-identifier message, and the order
  // of the messages reveals the order of the queue. The call syntax marks g as a curve.
  EXPECT_FALSE(f.Parse("<MODEL><FORMULA_PARAM id='f' formula='g(p) + q'/></MODEL>"));
  std::vector<std::string> unknown;
  for (const auto& e : f.log.entries)
    if (e.level == 0 && e.text.find("Unknown identifier") != std::string::npos)
      unknown.push_back(e.text.substr(0, e.text.find(':')));
  // The two parameters (in the formula's own order), then the curve.
  ASSERT_EQ(unknown.size(), 3u);
  EXPECT_EQ(unknown[2], "g");
  EXPECT_TRUE((unknown[0] == "p" && unknown[1] == "q") || (unknown[0] == "q" && unknown[1] == "p"));
}

TEST(CSkinModelFactory, MODELSetsNameAndAliveFollowsTheModel) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse("<MODEL id='main'/>"));
  EXPECT_STREQ(f.model.GetName(), "main");
  auto* alive = f.Get<DataModel::ICaptureParam>("alive");
  ASSERT_NE(alive, nullptr);
  EXPECT_EQ(alive->GetValue(), 1.0);
  // The connection works both ways: writing 0 disables the model, and enabling the model writes 1
  // back into the parameter.
  alive->SetValue(0);
  EXPECT_FALSE(f.model.IsEnabled());
  f.model.SetEnabled(true);
  EXPECT_EQ(alive->GetValue(), 1.0);
}

TEST(CSkinModelFactory, AStoppedParseLeavesAnEmptyDisabledModelAndTheFactoryGoesOn) {
  SFactoryFixture f;
  // The file includes itself, so reading it would never finish and the parser has to stop.
  // Parameter a comes before the include, which shows that objects already created are thrown away
  // as well.
  f.Write("self.xml", "<MODEL><PARAM id='a'/><INCLUDE file='self.xml'/></MODEL>");
  EXPECT_FALSE(f.factory->ParseModel((f.folder / "self.xml").c_str(), false));
  ASSERT_FALSE(f.log.entries.empty());
  EXPECT_EQ(f.log.entries.back().text, "Fatal error: model parsing failed");
  EXPECT_TRUE(f.parser.WasStopped());
  EXPECT_FALSE(f.model.IsEnabled());
  EXPECT_EQ(ListModel(f.model), "");
  f.log.entries.clear();
  // Uses the same factory and parser again, so neither the stopped state nor any leftovers of the
  // failed model may carry over.
  EXPECT_TRUE(f.Parse("<MODEL><PARAM id='good' default='0.5'/></MODEL>"));
  EXPECT_TRUE(f.Has("good"));
  EXPECT_TRUE(f.model.IsEnabled());
}

} // namespace
