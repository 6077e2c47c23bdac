// The table of deferred connections, row by row through the MODEL elements
// that queue them: a reference to an object of the row's kind connects, one
// to an object of another kind logs the wrong-type message with the row's
// word, and a missing id the does-not-exist message; the build answers
// false for either failure.

#include <string>

#include "SkinModelFactoryTestSupport.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;

namespace {

// One object of each kind the rows look up ("t.elapsed" is the event, "coll"
// the read-only collection, "act" the action).
const char* const kObjects = "<PARAM id='p' max='10'/><PARAM id='p2' max='10'/><CURVE id='c'/><CURVE id='c2'/>"
                             "<SURFACE id='sf'/><SURFACE id='sf2'/><STRING id='s'/><STRING id='s2'/>"
                             "<PROPERTY id='cp'/><PROPERTY id='cp2'/><TIMER id='t' refresh_time_ms='100'/>"
                             "<FUNCTION_INVOKE_ACTION id='act' function='OpenUrl' arg_url=\"'https://a.example/'\"/>"
                             "<COLLECTION id='coll' count='1'><PARAM id='$item_id$.x'/></COLLECTION>";

// One row drives three builds of the same element, which differ in the id put in place of "@". The
// other ids written into the element are fixed and must name objects of the right kind in
// kObjects, so that the id under test is the sole lookup that can fail.
struct SConnectionRow {
  // Becomes the last part of the generated test's name, so GoogleTest needs it unique within the
  // table and made of letters, digits or underscores.
  const char* name;
  const char* element; ///< "@" stands for the id under test
  const char* good;    ///< an id of the row's kind
  // With null the wrong-kind build is skipped for the row; the good and the missing id are still
  // tested.
  const char* wrong;   ///< an id of another kind; null when none exists
  // Goes between "Unknown " and " identifier" in the expected message, so it has to match the
  // logged wording exactly, including the "read only" that the link sources carry and their
  // targets do not.
  const char* word;    ///< the kind's word in the wrong-type message
};

// A new row needs a good id, a wrong id that exists in kObjects under another kind, and the logged
// word. ParamLinkSource, for example, builds from='p' without errors, then from='s', which must
// log "s: Unknown read only parameter identifier (wrong object type).", then from='zz', which
// exists nowhere.
const SConnectionRow kRows[] = {
    {"ParamLinkSource", "<PARAM_LINK from='@' to='p2'/>", "p", "s", "read only parameter"},
    {"ParamLinkTarget", "<PARAM_LINK from='p' to='@'/>", "p2", "s", "parameter"},
    {"AnimatedLinkSource", "<PARAM_ANIMATED_LINK from='@' to='p2'/>", "p", "c", "read only parameter"},
    {"AnimatedLinkTarget", "<PARAM_ANIMATED_LINK from='p' to='@'/>", "p2", "c", "parameter"},
    {"MultiLinkSource", "<PARAM_MULTI_LINK from='@' to='p2' mux_function='max'/>", "p", "s", "read only parameter"},
    {"MultiLinkTarget", "<PARAM_MULTI_LINK from='p' to='@' mux_function='max'/>", "p2", "s", "parameter"},
    {"ConnectionFirst", "<PARAM_CONNECTION id1='@' id2='p2'/>", "p", "s", "parameter"},
    {"ConnectionSecond", "<PARAM_CONNECTION id1='p' id2='@'/>", "p2", "s", "parameter"},
    {"ParamToStringSource", "<PARAM_TO_STRING_LINK from='@' to='s'/>", "p", "s2", "read only parameter"},
    {"ParamToStringTarget", "<PARAM_TO_STRING_LINK from='p' to='@'/>", "s", "p2", "string"},
    {"CurveLinkSource", "<CURVE_LINK from='@' to='c2'/>", "c", "p", "read only curve"},
    {"CurveLinkTarget", "<CURVE_LINK from='c' to='@'/>", "c2", "p", "curve"},
    {"CurveMultiLinkSource", "<CURVE_MULTI_LINK from='@' to='c2' mux_function='+'/>", "c", "p", "read only curve"},
    {"CurveMultiLinkTarget", "<CURVE_MULTI_LINK from='c' to='@' mux_function='+'/>", "c2", "p", "curve"},
    {"SurfaceLinkSource", "<SURFACE_LINK from='@' to='sf2'/>", "sf", "c", "read only surface"},
    {"SurfaceLinkTarget", "<SURFACE_LINK from='sf' to='@'/>", "sf2", "c", "surface"},
    {"StringLinkSource", "<STRING_LINK from='@' to='s2'/>", "s", "p", "read only string"},
    {"StringLinkTarget", "<STRING_LINK from='s' to='@'/>", "s2", "p", "string"},
    {"StringMultiLinkSource", "<STRING_MULTI_LINK from='@' to='s2'/>", "s", "p", "read only string"},
    {"StringMultiLinkTarget", "<STRING_MULTI_LINK from='s' to='@'/>", "s2", "p", "string"},
    {"PropertyLinkSource", "<PROPERTY_LINK from='@' to='cp2'/>", "cp", "p", "read only custom property"},
    {"PropertyLinkTarget", "<PROPERTY_LINK from='cp' to='@'/>", "cp2", "p", "custom property"},
    {"CurveValueCurve", "<CURVE_VALUE_PARAM id='v' curve_id='@' x_param_id='p'/>", "c", "p", "read only curve"},
    {"CurveValueX", "<CURVE_VALUE_PARAM id='v' curve_id='c' x_param_id='@'/>", "p", "c", "read only parameter"},
    {"SurfaceValueSurface", "<SURFACE_VALUE_PARAM id='v' surface_id='@' x_param_id='p' y_param_id='p2'/>", "sf", "c",
     "read only surface"},
    {"SurfaceValueX", "<SURFACE_VALUE_PARAM id='v' surface_id='sf' x_param_id='@' y_param_id='p2'/>", "p", "sf",
     "read only parameter"},
    {"SurfaceValueY", "<SURFACE_VALUE_PARAM id='v' surface_id='sf' x_param_id='p' y_param_id='@'/>", "p2", "s",
     "read only parameter"},
    {"CurveOverTime", "<CURVE_FROM_PARAM_OVER_TIME id='h' param_id='@'/>", "p", "c", "read only parameter"},
    {"SurfaceOverTime", "<SURFACE_FROM_CURVE_OVER_TIME id='h' curve_id='@'/>", "c", "p", "read only curve"},
    {"Animator", "<PARAM_ANIMATOR id='an' param_id='@'/>", "p", "s", "parameter"},
    {"FormulaParamParam", "<FORMULA_PARAM id='f' formula='@+1'/>", "p", "s", "read only parameter"},
    {"FormulaParamCurve", "<FORMULA_PARAM id='f' formula='@(1)'/>", "c", "p", "read only curve"},
    {"FormulaParamSurface", "<FORMULA_PARAM id='f' formula='@(1,2)'/>", "sf", "c", "read only surface"},
    {"FormulaCurveParam", "<FORMULA_CURVE id='f' formula='@*x'/>", "p", "s", "read only parameter"},
    {"FormulaCurveCurve", "<FORMULA_CURVE id='f' formula='@(x)'/>", "c", "p", "read only curve"},
    {"FormulaCurveSurface", "<FORMULA_CURVE id='f' formula='@(x,1)'/>", "sf", "c", "read only surface"},
    {"FormulaSurfaceParam", "<FORMULA_SURFACE id='f' formula='@*x*y'/>", "p", "s", "read only parameter"},
    {"FormulaSurfaceCurve", "<FORMULA_SURFACE id='f' formula='@(x)+y'/>", "c", "p", "read only curve"},
    {"FormulaSurfaceSurface", "<FORMULA_SURFACE id='f' formula='@(y,x)'/>", "sf", "c", "read only surface"},
    {"TriggerCondition", "<ACTION_TRIGGER action_id='act' event_id='t.elapsed' condition_formula='@>1'/>", "p", "s",
     "read only parameter"},
    {"PropertySelector", "<CONST_PROPERTY_SELECTOR id='sel' object_ids='@' param_ids='p'/>", "cp", "p",
     "read only custom property"},
    {"TriggerAction", "<ACTION_TRIGGER action_id='@' event_id='t.elapsed'/>", "act", "p", "action"},
    {"TriggerEvent", "<ACTION_TRIGGER action_id='act' event_id='@'/>", "t.elapsed", "act", "event"},
    {"OpenUrlString", "<FUNCTION_INVOKE_ACTION id='o' function='OpenUrl' arg_url='@'/>", "s", "p", "read only string"},
    {"ForEachCollection", "<FOREACH id='fe' collection_id='@'><PARAM id='$item_id$.y'/></FOREACH>", "coll", "p",
     "read only collection"},
    // Any object is an object: the group's lookup has no wrong kind.
    {"GroupMember", "<GROUP id='g' object_ids='@'/>", "p", nullptr, "object"},
};

// Makes a complete model: the shared objects first, then the element with its "@" replaced.
// "<PARAM_LINK from='@' to='p2'/>" with "p" ends as "<PARAM_LINK from='p' to='p2'/>" behind the
// objects. An element without "@" passes unchanged, which the values test below relies on.
std::string With(const char* element, const char* id) {
  std::string text = element;
  // The search resumes one character after the start of the inserted id, not behind its end, so an
  // id must not itself contain "@".
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
    text.replace(at, 1, id);
  return std::string("<MODEL>") + kObjects + text + "</MODEL>";
}

// The errors a failed build logged beside the parse's closing line.
int LookupErrors(const CFactoryLog& log) {
  // A failed parse adds its own closing error at level 0. Leaving that line out makes one bad
  // reference count as 1 instead of 2. The text is compared whole, so a change to its wording in
  // the factory would raise the counts here.
  int n = 0;
  for (const CFactoryLog::SEntry& e : log.entries)
    n += e.level == 0 && e.text != "Fatal error: model parsing failed" ? 1 : 0;
  return n;
}

// Holds no state: the test body makes a new fixture for each build, so objects and log entries of
// one build cannot reach the next.
class ConnectionTable : public ::testing::TestWithParam<SConnectionRow> {};

// Runs once per row and builds up to three models: the right kind, the wrong kind and the missing
// object. Both failures must log exactly one lookup error, which shows that the fixed references
// in the element still connected and that nothing was reported twice.
TEST_P(ConnectionTable, ConnectsItsKindAndNamesTheOthers) {
  const SConnectionRow& row = GetParam();
  // Declared outside the blocks so that it outlives the fixtures that are given its address. The
  // animated link rows need it, since such a link is refused in a model without timers.
  CTimerRecorder timers;
  {
    SFactoryFixture f(nullptr, &timers);
    EXPECT_TRUE(f.Parse(With(row.element, row.good))) << f.log.Lines(0);
    // Checked besides the return value, because a build can log an error at level 0 and still
    // answer true.
    EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  }
  // GroupMember is the row that skips this block.
  if (row.wrong != nullptr) {
    SFactoryFixture f(nullptr, &timers);
    EXPECT_FALSE(f.Parse(With(row.element, row.wrong)));
    EXPECT_TRUE(f.log.Has(std::string(row.wrong) + ": Unknown " + row.word + " identifier (wrong object type).", 0))
        << f.log.Lines(0);
    EXPECT_EQ(LookupErrors(f.log), 1) << f.log.Lines(0);
  }
  {
    SFactoryFixture f(nullptr, &timers);
    // "zz" is declared nowhere in kObjects. In the formula rows it becomes part of the expression,
    // as in "zz+1" or "zz(x,1)", so the same message is expected for names found inside a formula.
    EXPECT_FALSE(f.Parse(With(row.element, "zz")));
    EXPECT_TRUE(f.log.Has("zz: Unknown identifier (object does not exist).", 0)) << f.log.Lines(0);
    EXPECT_EQ(LookupErrors(f.log), 1) << f.log.Lines(0);
  }
}

// The lambda names the instances after their rows, as in
// "SkinModel/ConnectionTable.ConnectsItsKindAndNamesTheOthers/CurveLinkSource", so a failure
// points to its row without counting indices.
INSTANTIATE_TEST_SUITE_P(SkinModel, ConnectionTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// What a good reference connects carries values: one row of each target
// family read back after the build.
TEST(ConnectionTableValues, FoundObjectsCarryTheirValues) {
  CTimerRecorder timers;
  SFactoryFixture f(nullptr, &timers);
  // The text has no "@", so the empty id is never inserted and With just adds the shared objects.
  // The string "joined" is declared after the link that writes to it, which works because
  // connections wait until the elements have been read.
  ASSERT_TRUE(f.Parse(With("<PARAM_CONNECTION id1='p' id2='p2'/><FORMULA_CURVE id='fc' "
                           "formula='2*x'/><CURVE_VALUE_PARAM id='v' curve_id='fc' "
                           "x_param_id='p'/><STRING_MULTI_LINK from='s;s2' to='joined' separator='+'/>"
                           "<STRING id='joined'/>",
                           "")))
      << f.log.Lines(0);
  // One write is followed along two paths: the connection copies 3 to p2, and v reads the curve
  // 2*x at x = p, giving 2*3 = 6.
  f.Get<DataModel::ICaptureParam>("p")->SetValue(3);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureParam>("p2")->GetValue(), 3.0);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureParam>("v")->GetValue(), 6.0);
  f.Get<DataModel::ICaptureString>("s")->SetValue("a");
  f.Get<DataModel::ICaptureString>("s2")->SetValue("b");
  EXPECT_STREQ(f.Get<DataModel::IConstCaptureString>("joined")->GetValue(), "a+b");
}

} // namespace
