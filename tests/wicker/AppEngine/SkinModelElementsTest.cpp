// The MODEL elements one by one: descriptions and value texts, published
// switches, actions of the registered types, scripts through a recording
// engine, timers and the id lists.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SkinModelFactoryTestSupport.h"
#include "SkinModelTestObjects.h"
#include "Wicker/AppEngine/CAppEngineTimer.h"
#include "Wicker/AppEngine/CForEachSkinCollection.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/DataModel/IObjectsGroup.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValueLoader.h"
#include "Wicker/Runtime/TObjectFactory.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;
using DataModel::ICaptureParam;
using DataModel::IConstCaptureParam;
using DataModel::IConstCaptureString;

namespace {

// Joins the pieces without checking them, so a body may be several elements or deliberately bad
// ones.
std::string Model(const std::string& body) {
  return "<MODEL>" + body + "</MODEL>";
}

/// Fires the event published under id (a timer's "<id>.elapsed").
void Fire(const SFactoryFixture& f, const char* id) {
  // The model publishes an event as a provider that can be listened to; firing it takes the
  // notifying interface of the same object, hence the cast. A failed assertion here leaves this
  // helper alone, and the calling test goes on.
  auto* event = dynamic_cast<Core::INotify*>(f.Get<Core::IEventProvider>(id));
  ASSERT_NE(event, nullptr) << id;
  event->Notify();
}

// ValueToText hands back a buffer allocated with new[], which the caller has to release. It is
// copied into a string first, and a null result reads as an empty text.
std::string Text(const IConstCaptureParam* param, double value) {
  char* text = nullptr;
  param->GetInfo()->GetValueToText()->ValueToText(value, &text);
  std::string copy = text != nullptr ? text : "";
  delete[] text;
  return copy;
}

// For an enumeration the list of names decides the maximum: min plus the number of names minus
// one. Three names from 0 give 0 to 2, and from 1 give 1 to 3. An explicit max that disagrees,
// such as 5, is overruled with a warning. An integer ignores the list, and a boolean's maximum of
// 1 is just a default that max='3' replaces.
TEST(SkinModelParamElements, DescriptionsFromTheAttributes) {
  struct SCase {
    const char* attributes;
    double min, max;
    bool warned;
  };
  // Looked up at level 1, the warnings: the mismatch does not make the build fail.
  const char* const kWarning = "the number of values in the enumeration list is different from specified min/max range";
  const SCase cases[] = {
      {"type='enumeration' enum_values='a;b;c' min='0'", 0, 2, false},
      {"type='enumeration' enum_values='a;b;c' min='0' max='5'", 0, 2, true},
      {"type='enumeration' enum_values='a;b;c' min='1' max='3'", 1, 3, false},
      {"type='integer' enum_values='a;b;c' max='10'", 0, 10, false},
      {"type='boolean'", 0, 1, false},
      {"type='boolean' max='3'", 0, 3, false},
      {"min='-2' max='2'", -2, 2, false},
  };
  for (const SCase& c : cases) {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(Model(std::string("<PARAM id='p' ") + c.attributes + "/>"))) << c.attributes;
    const auto* p = f.Get<IConstCaptureParam>("p");
    ASSERT_NE(p, nullptr) << c.attributes;
    EXPECT_EQ(p->GetInfo()->GetMin(), c.min) << c.attributes;
    EXPECT_EQ(p->GetInfo()->GetMax(), c.max) << c.attributes;
    EXPECT_EQ(f.log.Has(kWarning, 1), c.warned) << c.attributes;
  }
}

// Values index the names from 0, so 2 shows as "fast" and the default 1 stands for "slow". The
// list is also published as a string of its own under "<id>.enum_values", in the form the
// attribute had.
TEST(SkinModelParamElements, EnumerationTextsNameTheValues) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse(Model("<PARAM id='mode' type='enumeration' enum_values='off;slow;fast' default='1'/>")));
  const auto* mode = f.Get<IConstCaptureParam>("mode");
  EXPECT_EQ(mode->GetValue(), 1.0);
  EXPECT_EQ(Text(mode, 2), "fast");
  const auto* texts = f.Get<IConstCaptureString>("mode.enum_values");
  ASSERT_NE(texts, nullptr);
  EXPECT_STREQ(texts->GetValue(), "off;slow;fast");
}

// The value 1.2345 shows as "1.23" with two decimals and as "1.2" with the default of one. An
// unreadable format falls back to that default with a warning, while an empty or absent one does
// so silently.
TEST(SkinModelParamElements, ValueFormats) {
  struct SCase {
    const char* format;
    const char* shown;
    bool warned;
  };
  const SCase cases[] = {{"value_format='.2'", "1.23", false},
                         {"value_format='abc'", "1.2", true},
                         {"", "1.2", false},
                         {"value_format=''", "1.2", false}};
  for (const SCase& c : cases) {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(Model(std::string("<PARAM id='p' max='9' ") + c.format + "/>")));
    EXPECT_EQ(Text(f.Get<IConstCaptureParam>("p"), 1.2345), c.shown) << c.format;
    EXPECT_EQ(f.log.Has("PARAM, 'abc' : Invalid value format. Using default.", 1), c.warned) << c.format;
  }
}

// A format written through "<id>.value_format" changes the texts, and the
// description tells its listeners (the views showing its texts) at once.
TEST(SkinModelParamElements, APublishedValueFormatRebuildsTheTexts) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse(Model("<PARAM id='p' max='9' value_format='.2'/>")));
  const auto* p = f.Get<IConstCaptureParam>("p");
  auto* format = f.Get<DataModel::ICaptureString>("p.value_format");
  ASSERT_NE(format, nullptr);
  EXPECT_STREQ(format->GetValue(), ".2");
  // One counter listens to the description and the other to the published string, so the loop can
  // check that both tell of a change equally often. They are declared after the fixture and so are
  // destroyed before it.
  Testing::CCounter texts, formats;
  Core::IEventProvider* infoEvents = p->GetInfo()->GetEventProvider();
  infoEvents->AddListener(&texts);
  format->GetValueChangedEvent()->AddListener(&formats);
  // toldAfter is the running total of notifications, not the number for that step.
  struct SStep {
    const char* written;
    const char* shown;
    int toldAfter;
  };
  // The same format again, and one refused as empty, change nothing more.
  const SStep steps[] = {{".3", "1.235", 1}, {".3", "1.235", 1}, {"", "1.2", 2}, {"abc", "1.2", 2}, {"+.1", "+1.2", 3}};
  for (const SStep& step : steps) {
    format->SetValue(step.written);
    EXPECT_EQ(Text(p, 1.2346), step.shown) << step.written;
    EXPECT_EQ(texts.count, step.toldAfter) << step.written;
    EXPECT_EQ(formats.count, step.toldAfter) << step.written;
  }
  // Both listeners are taken off before the function ends, because the counters are locals and the
  // objects they listen to live on until the fixture goes.
  infoEvents->RemoveListener(&texts);
  format->GetValueChangedEvent()->RemoveListener(&formats);
}

// MODEL's "refresh_time_ms" sets every such object's period, "<id>_refresh_time"
// one object's; without either the periods stay. Only the objects there at
// the start take them: timer t, made inside, keeps its own (0).
TEST(SkinModelElements, TheModelSetsTheRefreshTimesOfTheHostsObjects) {
  // a and b are the expected periods of the two host objects after the build.
  struct SCase {
    const char* attributes;
    int a, b;
  };
  // In the first row a's own attribute beats the general one, 20 against 50, while b takes the
  // general 50. The attribute for t has no effect, since t does not exist yet when the periods are
  // handed out. Without a matching attribute an object stays at 100.
  const SCase cases[] = {{"refresh_time_ms='50' a_refresh_time='20' t_refresh_time='30'", 20, 50},
                         {"a_refresh_time='20'", 20, 100},
                         {"refresh_time_ms='50'", 50, 50},
                         {"", 100, 100}};
  for (const SCase& c : cases) {
    SFactoryFixture f;
    // The host's objects must be in the model before Parse, because that is when the MODEL
    // attributes are applied. The raw pointers are kept to read the periods afterwards, while the
    // fixture is still alive.
    auto* a = new CTimedParam;
    auto* b = new CTimedParam;
    ASSERT_TRUE(f.model.AddParam("a", static_cast<DataModel::ICaptureParamTimerProxy*>(a), nullptr, true));
    ASSERT_TRUE(f.model.AddParam("b", static_cast<DataModel::ICaptureParamTimerProxy*>(b), nullptr, true));
    ASSERT_TRUE(f.Parse(std::string("<MODEL ") + c.attributes + "><TIMER id='t'/></MODEL>")) << c.attributes;
    EXPECT_EQ(a->refresh, c.a) << c.attributes;
    EXPECT_EQ(b->refresh, c.b) << c.attributes;
    auto* t = f.Get<DataModel::ICaptureParam>("t.refresh_time_ms");
    ASSERT_NE(t, nullptr);
    // Expected to be 0 in all the rows, including the one that names t directly.
    EXPECT_EQ(t->GetValue(), 0.0) << c.attributes;
  }
}

// The name of the wanted attribute comes from the pattern's extension: "*.wav" asks for
// wav_file_loader and "*.*" for ANY_file_loader. Both are reported by the same build, so the check
// does not stop at the first missing one.
TEST(SkinModelParamElements, FileTypesNameTheirLoaderAttributes) {
  SFactoryFixture f;
  EXPECT_FALSE(f.Parse(Model("<STRING id='s' load_file_types='*.wav;*.*'/>")));
  EXPECT_TRUE(f.log.Has("missing wav_file_loader attribute", 0));
  EXPECT_TRUE(f.log.Has("missing ANY_file_loader attribute", 0));
}

constexpr const char* kLoaderInterface = "{B65A11D7-5588-436B-9418-4E0C965068B1}";
constexpr const char* kWavLoaderClass = "{0D6B3C2E-71A4-4E58-9F13-6C2A8B5E4D90}";

// A stand-alone loader that never loads. The metadata test needs just a class that can be created
// and destroyed by its id, so Load is there to satisfy the interface and returns null.
class CWavLoader : public DataModel::Objects::IDynamicPropertyValueLoader {
public:
  // Has to be the same id as the one given to the registration below and written into the
  // wav_file_loader attribute, or the loader would not be found.
  static const char* GetClassId() { return kWavLoaderClass; }
  DataModel::Objects::IDynamicPropertyValue*
  Load(const char*, Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>*) override {
    return nullptr;
  }
};
// Registration runs while the program's globals are initialised, before the tests start. Its
// result is kept so that the metadata test can assert it first and not report a failed
// registration as a loader error.
const bool gWavLoaderRegistered = Runtime::RegisterObjectFactory(
    kWavLoaderClass, kLoaderInterface,
    Runtime::TObjectFactory<CWavLoader, DataModel::Objects::IDynamicPropertyValueLoader>::GetFactory());

// Null has three causes here: no string under the id, a description without metadata, or metadata
// of another class. A test that has to tell them apart must read GetMetadata itself, as the plain
// string below does.
const DataModel::Objects::CMTSharedMetadata* MetadataOf(const SFactoryFixture& f, const char* id) {
  const auto* object = f.Get<IConstCaptureString>(id);
  return object != nullptr
             ? dynamic_cast<const DataModel::Objects::CMTSharedMetadata*>(object->GetInfo()->GetMetadata())
             : nullptr;
}

// "locked", the contexts and the file loaders become the description's
// metadata; a description that names none has no metadata.
TEST(SkinModelParamElements, MetadataFromTheAttributes) {
  // Without the registered class the last row could not create its loader.
  ASSERT_TRUE(gWavLoaderRegistered);
  struct SCase {
    std::string attributes;
    double locked; // -1: no "locked" item
    bool lockedWritable;
    const char* lockContext;
    const char* persistenceContext;
    bool wavLoader;
  };
  // "true" and "no" make a locked item that can be written, with the values 1 and 0. "always"
  // gives 1 too, but the item offers only the read interface. Rows with -1 expect that no such
  // item exists, not one with a negative value.
  const SCase cases[] = {
      {"locked='true'", 1, true, nullptr, nullptr, false},
      {"locked='no'", 0, true, nullptr, nullptr, false},
      {"locked='always'", 1, false, nullptr, nullptr, false},
      {"lock_context='a;b' persistence_context='presets'", -1, false, "a;b", "presets", false},
      {std::string("load_file_types='*.wav' wav_file_loader='") + kWavLoaderClass + "'", -1, false, nullptr, nullptr,
       true},
  };
  for (const SCase& c : cases) {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(Model("<STRING id='s' " + c.attributes + "/>"))) << c.attributes;
    const auto* metadata = MetadataOf(f, "s");
    ASSERT_NE(metadata, nullptr) << c.attributes;
    // FindItem answers null for an item the attributes did not ask for, and the expected -1 is
    // matched against exactly that.
    Runtime::IDynamicObject* locked = metadata->FindItem("locked");
    EXPECT_EQ(locked != nullptr, c.locked >= 0) << c.attributes;
    if (locked != nullptr) {
      EXPECT_EQ(Runtime::GetInterface<IConstCaptureParam>(locked)->GetValue(), c.locked) << c.attributes;
      // Whether the lock can be changed is read from the interfaces the item offers: a permanent
      // lock has no writable one.
      EXPECT_EQ(Runtime::GetInterface<ICaptureParam>(locked) != nullptr, c.lockedWritable) << c.attributes;
    }
    // Runs the same check for both contexts. The wanted text doubles as the expectation that the
    // item exists, since null stands for an absent item.
    for (const auto& [name, want] :
         {std::pair{"lock_context", c.lockContext}, std::pair{"persistence_context", c.persistenceContext}}) {
      Runtime::IDynamicObject* item = metadata->FindItem(name);
      ASSERT_EQ(item != nullptr, want != nullptr) << c.attributes << " " << name;
      if (item != nullptr) {
        EXPECT_STREQ(Runtime::GetInterface<IConstCaptureString>(item)->GetValue(), want) << c.attributes;
      }
    }
    // Asking for the loader by attribute name creates an object, so a null result means the
    // description has no such loader. What was created goes back through DestroyObject with the
    // same interface id, not through delete.
    void* loader = metadata->CreateObject("wav_file_loader", kLoaderInterface, 0);
    EXPECT_EQ(loader != nullptr, c.wavLoader) << c.attributes;
    if (loader != nullptr) {
      EXPECT_TRUE(metadata->DestroyObject(loader, kLoaderInterface));
    }
  }
  SFactoryFixture plain;
  ASSERT_TRUE(plain.Parse(Model("<STRING id='s'/>")));
  // Asserted first, so that the null metadata checked next belongs to a string that really exists.
  ASSERT_NE(plain.Get<IConstCaptureString>("s"), nullptr);
  EXPECT_EQ(plain.Get<IConstCaptureString>("s")->GetInfo()->GetMetadata(), nullptr);
  SFactoryFixture unknown;
  // An id that names no registered class fails the build, just as a missing loader attribute does.
  EXPECT_FALSE(unknown.Parse(Model("<STRING id='s' load_file_types='*.wav' wav_file_loader='{nothing}'/>")));
  EXPECT_TRUE(unknown.log.Has("{nothing}: invalid file loader type", 0));
}

// The builds here answer false, but they differ in what remains. kept names an object that must
// still exist after the failure: the CURVE_VALUE_PARAM without x_param_id is reported, yet "v"
// stays in the model.
TEST(SkinModelParamElements, RefusedIdsAndMissingInputs) {
  struct SCase {
    const char* body;
    const char* message;
    const char* kept;
  };
  // Action types are told apart by case: "script" is an unknown type, while "Script" is known and
  // fails just for want of an engine. A missing type reads as an empty name, which leaves the
  // message starting with the colon.
  const SCase cases[] = {
      {"<PARAM/>", "Cannot create parameter, id field is empty.", nullptr},
      {"<FORMULA_PARAM id=''/>", "Cannot create param, id field is empty.", nullptr},
      {"<FORMULA_PARAM id='f' formula='1 +'/>", "Cannot create param, invalid formula.", nullptr},
      {"<FORMULA_CURVE id='f' formula='(x'/>", "Cannot create curve, invalid formula.", nullptr},
      {"<CURVE_VALUE_PARAM id='v' curve_id='c'/><CURVE id='c'/>", "Cannot create curve, an id field is missing.", "v"},
      {"<STRING/>", "Cannot create string, id field is empty.", nullptr},
      {"<TIMER/>", "Cannot create timer, id field is empty.", nullptr},
      {"<FUNCTION_INVOKE_ACTION id='a' function='Shutdown' arg_url='x'/>", "Shutdown: unkown function", nullptr},
      {"<FUNCTION_INVOKE_ACTION id='a' arg_url='x'/>", "Cannot create action, 'function' field is empty.", nullptr},
      {"<FUNCTION_INVOKE_ACTION id='a' function='OpenUrl'/>", "Cannot create action, 'arg_url' field is empty.",
       nullptr},
      {"<ACTION type='script' id='a'/>", "script: unkown action type", nullptr},
      {"<ACTION id='a'/>", ": unkown action type", nullptr},
      {"<ACTION type='Script' id='a'/>", "no script engine available, cannot use script actions.", nullptr},
  };
  for (const SCase& c : cases) {
    SFactoryFixture f;
    // Takes the script engine away explicitly, which the "Script" row depends on.
    f.factory->SetScriptEngineFactory(nullptr);
    EXPECT_FALSE(f.Parse(Model(c.body))) << c.body;
    EXPECT_TRUE(f.log.Has(c.message, 0)) << c.body << "\n" << f.log.Lines(0);
    if (c.kept != nullptr) {
      EXPECT_TRUE(f.Has(c.kept)) << c.body;
    }
  }
}

TEST(SkinModelParamElements, AStringWhoseIdIsTakenAnswersItsReaders) {
  SFactoryFixture f;
  // The model refuses and reports the duplicate; the element itself only
  // answers for its description.
  EXPECT_TRUE(f.Parse(Model("<PARAM id='s' default='0.5' max='1'/><STRING id='s' default='text'/>")));
  // The parameter comes first in the document and keeps the id; the lookup as a string then finds
  // nothing, since the object under "s" is no string.
  EXPECT_NE(f.Get<IConstCaptureParam>("s"), nullptr);
  EXPECT_EQ(f.Get<IConstCaptureString>("s"), nullptr);
}

// With k = 2 the curve k*t gives 6 at 3 and the surface k*u + v gives 5 at (2, 1). Setting k to 3
// turns them into 9 and 7, which shows that formulas follow their parameters after the build. The
// plain curve and surface are flat at their defaults, so the points chosen for them do not matter.
TEST(SkinModelCurveElements, CurvesAndSurfacesStartFromTheirAxesAndFollowTheirFormulas) {
  SFactoryFixture f;
  // The variable attributes rename the formula's arguments. Without them the other tests here
  // write x for curves, and x and y for surfaces.
  ASSERT_TRUE(f.Parse(Model("<PARAM id='k' max='10' default='2'/><CURVE id='c' y_max='1' y_default='0.5'/>"
                            "<FORMULA_CURVE id='fc' formula='k*t' variable='t'/>"
                            "<SURFACE id='s' z_max='1' z_default='0.25'/>"
                            "<FORMULA_SURFACE id='fs' formula='k*u + v' x_variable='u' y_variable='v'/>")))
      << f.log.Lines(0);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureCurve>("c")->GetValue().Evaluate(0.9), 0.5);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureCurve>("fc")->GetValue().Evaluate(3), 6.0);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureSurface>("s")->GetValue().Evaluate(0.3, 0.7), 0.25);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureSurface>("fs")->GetValue().Evaluate(2, 1), 5.0);
  f.Get<ICaptureParam>("k")->SetValue(3);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureCurve>("fc")->GetValue().Evaluate(3), 9.0);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureSurface>("fs")->GetValue().Evaluate(2, 1), 7.0);
}

TEST(SkinModelParamElements, ASelectorPublishesItsIndexWithinItsCandidates) {
  SFactoryFixture f;
  // The properties are declared after the selector that names them, so the candidates can be
  // looked up only once the whole model has been read.
  ASSERT_TRUE(f.Parse(Model("<CONST_PROPERTY_SELECTOR id='pick' object_ids='a;b;c'/>"
                            "<PROPERTY id='a'/><PROPERTY id='b'/><PROPERTY id='c'/>")))
      << f.log.Lines(0);
  auto* index = f.Get<ICaptureParam>("pick.selected_index");
  ASSERT_NE(index, nullptr);
  // The range runs from -1, one below the first candidate, to the last index: three candidates
  // give a maximum of 2.
  EXPECT_EQ(index->GetInfo()->GetMin(), -1.0);
  EXPECT_EQ(index->GetInfo()->GetMax(), 2.0);
  struct SCase {
    double asked, selected;
  };
  // Indices out of range are clamped and not refused: 7 becomes 2 and -5 becomes -1. The rows
  // share one selector, so the final 0 also shows that it can move on from -1.
  for (const SCase c : {SCase{1, 1}, SCase{7, 2}, SCase{-5, -1}, SCase{0, 0}}) {
    index->SetValue(c.asked);
    EXPECT_EQ(index->GetValue(), c.selected) << c.asked;
  }
  SFactoryFixture g;
  EXPECT_FALSE(g.Parse(Model("<CONST_PROPERTY_SELECTOR id='pick'/>")));
  EXPECT_TRUE(g.log.Has("Cannot create property selector, custom_prop_ids field is empty.", 0));
  SFactoryFixture h;
  // Nobody refers to it: nothing is made and the element answers false.
  EXPECT_FALSE(h.Parse(Model("<CONST_PROPERTY_SELECTOR id='pick' object_ids='a'/><PROPERTY id='a'/>"), true));
  EXPECT_FALSE(h.Has("pick"));
}

TEST(SkinModelCurveElements, HistoriesAndSurfaceReadings) {
  // Shared by several fixtures below and declared before them, so it is still there when they are
  // destroyed.
  CTimerRecorder timers;
  SFactoryFixture f(nullptr, &timers);
  // The reading "at" follows two parameters into the surface x + 2*y: with x0 = 1 and y0 = 3 it
  // gives 1 + 2*3 = 7.
  ASSERT_TRUE(f.Parse(Model("<PARAM id='level' max='1' default='0.5'/>"
                            "<CURVE_FROM_PARAM_OVER_TIME id='h' param_id='level' paused='true' refresh_time_ms='40'/>"
                            "<FORMULA_SURFACE id='s' formula='x + 2*y'/><PARAM id='x0' max='9' default='1'/>"
                            "<PARAM id='y0' max='9' default='3'/>"
                            "<SURFACE_VALUE_PARAM id='at' surface_id='s' x_param_id='x0' y_param_id='y0'/>")))
      << f.log.Lines(0);
  EXPECT_EQ(f.Get<IConstCaptureParam>("h.paused")->GetValue(), 1.0);
  EXPECT_EQ(f.Get<IConstCaptureParam>("h.refresh_time_ms")->GetValue(), 40.0);
  // Without "duration_ms" the histories keep 5000 ms: the time axis starts 5 s back.
  EXPECT_EQ(f.Get<DataModel::IConstCaptureCurve>("h")->GetInfo()->GetXInfo()->GetMin(), -5.0);
  EXPECT_EQ(f.Get<IConstCaptureParam>("at")->GetValue(), 7.0);
  // An animator moves its target over time (the recorder never ticks: it
  // only has to be running).
  SFactoryFixture a(nullptr, &timers);
  ASSERT_TRUE(
      a.Parse(Model("<PARAM id='level' max='1'/><PARAM_ANIMATOR id='glide' param_id='level' "
                    "duration_ms='200' refresh_time_ms='20'/>"
                    "<CURVE_MULTI_LINK from='c1;c2' to='sum' mux_function='+'/>"
                    "<FORMULA_CURVE id='c1' formula='x'/><FORMULA_CURVE id='c2' formula='2*x'/><CURVE id='sum'/>")))
      << a.log.Lines(0);
  EXPECT_NE(a.Get<ICaptureParam>("glide"), nullptr);
  SFactoryFixture b(nullptr, &timers);
  ASSERT_TRUE(b.Parse(Model("<CURVE id='c'/><SURFACE_FROM_CURVE_OVER_TIME id='sh' curve_id='c'/>"))) << b.log.Lines(0);
  // Without the paused attribute a history starts running, so the published switch reads 0.
  EXPECT_EQ(b.Get<IConstCaptureParam>("sh.paused")->GetValue(), 0.0);
  EXPECT_EQ(b.Get<DataModel::IConstCaptureSurface>("sh")->GetInfo()->GetXInfo()->GetMin(), -5.0);
  // A second parse into the same fixture; without an id the history is refused.
  EXPECT_FALSE(b.Parse(Model("<SURFACE_FROM_CURVE_OVER_TIME curve_id='c'/>")));
  // The multi link adds its two curves point by point: at 2, x gives 2 and 2*x gives 4, so the sum
  // is 6. The link stands before the three curves it names.
  EXPECT_EQ(a.Get<DataModel::IConstCaptureCurve>("sum")->GetValue().Evaluate(2), 6.0);
  SFactoryFixture g;
  // y_param_id is missing here. As with the curve reading, the build fails and the error is
  // logged, but the parameter "at" has been made and stays.
  EXPECT_FALSE(g.Parse(Model("<SURFACE id='s'/><SURFACE_VALUE_PARAM id='at' surface_id='s' x_param_id='s'/>")));
  EXPECT_TRUE(g.log.Has("Cannot create surface, an id field is missing.", 0));
  EXPECT_TRUE(g.Has("at"));
}

// An animator reads its own description, which its target's replaces at
// the link; without a target it keeps its own.
TEST(SkinModelParamElements, AnAnimatorReadsItsOwnDescription) {
  CTimerRecorder timers;
  SFactoryFixture f(nullptr, &timers);
  // The target does not exist, so no link replaces the description and the animator's own name and
  // comment can be read. The missing loader is expected in the log as well: the animator reads the
  // file type attributes like a plain parameter does.
  EXPECT_FALSE(f.Parse(Model("<PARAM_ANIMATOR id='an' param_id='nowhere' name='Glide' comment='c' "
                             "load_file_types='*.wav'/>")));
  EXPECT_TRUE(f.log.Has("missing wav_file_loader attribute", 0)) << f.log.Lines(0);
  const auto* an = f.Get<IConstCaptureParam>("an");
  ASSERT_NE(an, nullptr);
  EXPECT_STREQ(an->GetInfo()->GetName(), "Glide");
  EXPECT_STREQ(an->GetInfo()->GetComment(), "c");
  SFactoryFixture g(nullptr, &timers);
  ASSERT_TRUE(g.Parse(Model("<PARAM id='level' name='Level'/><PARAM_ANIMATOR id='an' param_id='level' name='Glide'/>")))
      << g.log.Lines(0);
  // Once connected, the animator answers with its target's description, so "Glide" gives way to
  // "Level".
  EXPECT_STREQ(g.Get<IConstCaptureParam>("an")->GetInfo()->GetName(), "Level");
}

TEST(SkinModelParamElements, AStringStartsAtItsDefault) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse(Model("<STRING id='s' default='hello' name='Greeting'/>")));
  const auto* s = f.Get<IConstCaptureString>("s");
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->GetValue(), "hello");
  EXPECT_STREQ(s->GetInfo()->GetName(), "Greeting");
}

// The id "l" is what makes the link publish "l.enabled" and "l.mode".
TEST(SkinModelLinkElements, EnabledSwitchesAndModes) {
  struct SCase {
    const char* attributes;
    double enabled;
    double mode;
  };
  // Switching off takes the exact lower-case text "false"; "False" leaves the link enabled. The
  // mode is published as a number, 0 by default and 1 for "diff".
  const SCase cases[] = {{"", 1, 0}, {"enabled='False'", 1, 0}, {"enabled='false'", 0, 0}, {"mode='diff'", 1, 1}};
  for (const SCase& c : cases) {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(
        Model(std::string("<PARAM id='a'/><PARAM id='b'/><PARAM_LINK id='l' from='a' to='b' ") + c.attributes + "/>")));
    ASSERT_NE(f.Get<IConstCaptureParam>("l.enabled"), nullptr);
    EXPECT_EQ(f.Get<IConstCaptureParam>("l.enabled")->GetValue(), c.enabled) << c.attributes;
    EXPECT_EQ(f.Get<IConstCaptureParam>("l.mode")->GetValue(), c.mode) << c.attributes;
  }
}

// With "modify" the build itself copies nothing: b stays at 0 although a starts at 3. With an
// empty condition or the differently spelt "Modify" the target has 3 straight away. After a moves
// to 4 the three cases agree.
TEST(SkinModelLinkElements, OnlyModifyHoldsTheValueBackUntilTheSourceMoves) {
  struct SCase {
    const char* condition;
    double target; // after the build
  };
  for (const SCase& c : {SCase{"modify", 0}, SCase{"Modify", 3}, SCase{"", 3}}) {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(Model(std::string("<PARAM id='a' max='10' default='3'/><PARAM id='b' max='10'/>"
                                          "<PARAM_LINK from='a' to='b' trigger_condition='") +
                              c.condition + "'/>")));
    EXPECT_EQ(f.Get<IConstCaptureParam>("b")->GetValue(), c.target) << c.condition;
    f.Get<ICaptureParam>("a")->SetValue(4);
    EXPECT_EQ(f.Get<IConstCaptureParam>("b")->GetValue(), 4.0) << c.condition;
  }
}

TEST(SkinModelLinkElements, AFormulaWinsOverTheResponseCurve) {
  // The target after the source moved to 3, for a link's response settings.
  auto follow = [](const char* response) {
    SFactoryFixture f;
    EXPECT_TRUE(f.Parse(Model(std::string("<PARAM id='a' max='10'/><PARAM id='b' max='100'/>"
                                          "<PARAM_LINK from='a' to='b' ") +
                              response + "/>")));
    f.Get<ICaptureParam>("a")->SetValue(3);
    return f.Get<IConstCaptureParam>("b")->GetValue();
  };
  const double formula = follow("formula='2*x'");
  EXPECT_EQ(follow("formula='2*x' response_curve='square'"), formula);
  // Keeps the comparison above meaningful: if the square curve changed nothing by itself, the
  // equal results would not show that the formula takes precedence.
  EXPECT_NE(follow("response_curve='square'"), follow(""));
}

// The link has a mode and an enabled attribute but no id under which they could be published, so
// the model may list nothing beyond its two parameters.
TEST(SkinModelLinkElements, ALinkWithoutIdPublishesNoSwitches) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse(Model("<PARAM id='a'/><PARAM id='b'/><PARAM_LINK from='a' to='b' mode='diff' enabled='false'/>"
                            "<PARAM_CONNECTION id1='a' id2='b'/>")));
  // The caller owns the iterator that CreateIdIterator returns.
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(f.model.GetObjects().CreateIdIterator());
  std::vector<std::string> published;
  // Everything but the parameters' own sub-objects and the model's "alive".
  for (ids->First(); !ids->IsEnd(); ids->Next()) {
    const std::string id = ids->GetValue();
    // rfind with position 0 can match just at the start, so this tests for a prefix: "a.min" would
    // be left out, while the plain "a" is kept.
    if (id.rfind("a.", 0) != 0 && id.rfind("b.", 0) != 0 && id.rfind("alive", 0) != 0)
      published.push_back(id);
  }
  // Sorted, so that the test does not depend on the order in which the model lists its ids.
  std::sort(published.begin(), published.end());
  EXPECT_EQ(published, std::vector<std::string>({"a", "b"}));
}

// An attribute that is present but empty acts as a threshold of zero, unlike an absent one. When
// the source falls from 2 to -5, the empty case leaves the target at 2. The absent attribute and
// '-6' both let -5 through, the latter because -5 is above -6.
TEST(SkinModelLinkElements, AnEmptyTriggerMinHoldsBackSourcesBelowZero) {
  struct SCase {
    const char* attributes;
    double afterNegative; // the target once the source went to -5
  };
  for (const SCase& c : {SCase{"", -5}, SCase{"trigger_min=''", 2}, SCase{"trigger_min='-6'", -5}}) {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(Model(std::string("<PARAM id='a' min='-10' max='10' default='1'/>"
                                          "<PARAM id='out' min='-10' max='10'/>"
                                          "<PARAM_MULTI_LINK from='a' to='out' mux_function='max' ") +
                              c.attributes + "/>")))
        << f.log.Lines(0);
    f.Get<ICaptureParam>("a")->SetValue(2);
    EXPECT_EQ(f.Get<IConstCaptureParam>("out")->GetValue(), 2.0) << c.attributes;
    f.Get<ICaptureParam>("a")->SetValue(-5);
    EXPECT_EQ(f.Get<IConstCaptureParam>("out")->GetValue(), c.afterNegative) << c.attributes;
    // Shows that holding a value back does not stop the link: a later value above the threshold
    // arrives again.
    f.Get<ICaptureParam>("a")->SetValue(5);
    EXPECT_EQ(f.Get<IConstCaptureParam>("out")->GetValue(), 5.0) << c.attributes;
  }
}

// Writing 8 to wide reaches narrow as 5, the end of its range. A constrained connection then pulls
// wide back to 5, while a free one leaves it at 8. The exact text "false" is needed to free it;
// "no" and "False" still constrain.
TEST(SkinModelLinkElements, OnlyConstraintFalseFreesAConnection) {
  struct SCase {
    const char* constraint; // null: absent
    bool constrained;
  };
  for (const SCase& c : {SCase{nullptr, true}, SCase{"no", true}, SCase{"False", true}, SCase{"false", false}}) {
    SFactoryFixture f;
    std::string element = "<PARAM_CONNECTION id1='wide' id2='narrow' ";
    // Left out entirely for null, since an absent attribute is a case of its own beside the
    // written values.
    if (c.constraint != nullptr)
      element += std::string("constraint='") + c.constraint + "'";
    ASSERT_TRUE(
        f.Parse(Model("<PARAM id='wide' min='0' max='10'/><PARAM id='narrow' min='0' max='5'/>" + element + "/>")))
        << f.log.Lines(0);
    f.Get<ICaptureParam>("wide")->SetValue(8);
    const double narrow = f.Get<IConstCaptureParam>("narrow")->GetValue();
    EXPECT_EQ(narrow, 5.0) << (c.constraint ? c.constraint : "(absent)");
    // Constrained, the first end is held where the second could follow.
    EXPECT_EQ(f.Get<IConstCaptureParam>("wide")->GetValue(), c.constrained ? narrow : 8.0)
        << (c.constraint ? c.constraint : "(absent)");
  }
}

// STRING_LINK does not split its attributes at semicolons, so "a;b" is looked up as one id and not
// found, even though a and b both exist. The target stays empty and does not receive a's "x".
TEST(SkinModelLinkElements, AOneToOneLinkTakesItsEndsWhole) {
  SFactoryFixture f;
  EXPECT_FALSE(f.Parse(Model("<STRING id='a' default='x'/><STRING id='b'/><STRING id='c'/>"
                             "<STRING_LINK from='a;b' to='c'/>")));
  EXPECT_TRUE(f.log.Has("a;b: Unknown identifier (object does not exist).", 0)) << f.log.Lines(0);
  EXPECT_STREQ(f.Get<IConstCaptureString>("c")->GetValue(), "");
}

// Unlike the one-to-one link, this one splits "a;b" into two sources. The maximum of 2 and 6 is 6,
// and raising a to 9 makes the target follow the other source.
TEST(SkinModelLinkElements, AMultiLinkMixesItsSources) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse(Model("<PARAM id='a' max='10' default='2'/><PARAM id='b' max='10' default='6'/>"
                            "<PARAM id='out' max='10'/><PARAM_MULTI_LINK from='a;b' to='out' mux_function='max'/>")));
  EXPECT_EQ(f.Get<IConstCaptureParam>("out")->GetValue(), 6.0);
  f.Get<ICaptureParam>("a")->SetValue(9);
  EXPECT_EQ(f.Get<IConstCaptureParam>("out")->GetValue(), 9.0);
}

TEST(SkinModelLinkElements, AStringLinkCopiesItsSource) {
  SFactoryFixture f;
  // The link comes before both of its strings, so it can connect only after the rest of the model
  // has been read.
  ASSERT_TRUE(f.Parse(Model("<STRING_LINK from='a' to='b'/><STRING id='a' default='x'/><STRING id='b'/>")));
  EXPECT_STREQ(f.Get<IConstCaptureString>("b")->GetValue(), "x");
}

TEST(SkinModelLinkElements, CurveAndStringListLinks) {
  SFactoryFixture f;
  // The separator is used as written, including its blank: "left" and "right" become "left,
  // right".
  ASSERT_TRUE(f.Parse(Model("<CURVE_LINK from='src' to='dst'/><FORMULA_CURVE id='src' formula='3*x'/><CURVE id='dst'/>"
                            "<STRING_MULTI_LINK from='a;b' to='both' separator=', '/>"
                            "<STRING id='a' default='left'/><STRING id='b' default='right'/><STRING id='both'/>")))
      << f.log.Lines(0);
  EXPECT_EQ(f.Get<DataModel::IConstCaptureCurve>("dst")->GetValue().Evaluate(2), 6.0);
  EXPECT_STREQ(f.Get<IConstCaptureString>("both")->GetValue(), "left, right");
  SFactoryFixture g;
  // p exists but is a parameter, so the message is the one for a wrong kind and not the one for a
  // missing object, even though p is declared after the link.
  EXPECT_FALSE(g.Parse(Model("<SURFACE_LINK from='p' to='q'/><PARAM id='p'/><SURFACE id='q'/>")));
  EXPECT_TRUE(g.log.Has("p: Unknown read only surface identifier (wrong object type).", 0));
}

TEST(SkinModelLinkElements, AParamToStringLinkWritesTheFormattedValue) {
  SFactoryFixture f;
  // The format applies to the number put in place of "{value}", and the rest of the content is
  // copied: 1.5 with two decimals becomes "1.50 dB". The second link has a format that cannot be
  // read, which costs a warning but not the build.
  ASSERT_TRUE(f.Parse(Model("<PARAM_TO_STRING_LINK from='a' to='s' content='{value} dB' value_format='.2'/>"
                            "<PARAM id='a' max='10' default='1.5'/><STRING id='s'/>"
                            "<PARAM_TO_STRING_LINK from='a' to='t' value_format='abc'/><STRING id='t'/>")))
      << f.log.Lines(0);
  EXPECT_STREQ(f.Get<IConstCaptureString>("s")->GetValue(), "1.50 dB");
  f.Get<ICaptureParam>("a")->SetValue(3);
  EXPECT_STREQ(f.Get<IConstCaptureString>("s")->GetValue(), "3.00 dB");
  EXPECT_TRUE(f.log.Has("PARAM_TO_STRING_LINK, 'abc' : Invalid value format. Using default.", 1));
  // The refused format keeps "%.1f"; the default template adds the (empty) unit.
  EXPECT_STREQ(f.Get<IConstCaptureString>("t")->GetValue(), "3.0 ");
}

// Every value attribute reaches the number of "{value}".
TEST(SkinModelLinkElements, AParamToStringLinkReadsEveryValueAttribute) {
  struct SCase {
    const char* attributes;
    const char* text;
  };
  // With three decimals 1234.25 is "1234.250", and dropping trailing zeros gives "1234.25". The
  // suffix divides by 1000 before the decimals are cut, giving "1.234k", with a blank before the k
  // on request. Two significant digits leave 1200.
  const SCase cases[] = {
      {"value_format='.3'", "1234.250"},
      {"value_format='.3' drop_trailing_zeros='true'", "1234.25"},
      {"value_format='.3' value_suffix='true'", "1.234k"},
      {"value_format='.3' value_suffix='true' add_space_after_value='true'", "1.234 k"},
      {"value_format='.3' significant_digits='2' drop_trailing_zeros='true'", "1200"},
  };
  for (const SCase& c : cases) {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(Model(std::string("<PARAM id='a' max='10000' default='1234.25'/><STRING id='s'/>"
                                          "<PARAM_TO_STRING_LINK from='a' to='s' content='[{value}]' ") +
                              c.attributes + "/>")))
        << f.log.Lines(0);
    // The brackets come from the content attribute and make a stray blank before or after the
    // number show up as a difference.
    EXPECT_EQ(std::string(f.Get<IConstCaptureString>("s")->GetValue()), std::string("[") + c.text + "]")
        << c.attributes;
  }
}

TEST(SkinModelLinkElements, AnAnimatedLinkGlidesOnTheModelsTimers) {
  // Outlives the inner block, so the recorder can be read after the model has been destroyed.
  CTimerRecorder timers;
  {
    SFactoryFixture f(nullptr, &timers);
    ASSERT_TRUE(f.Parse(Model("<PARAM id='a' max='10'/><PARAM id='b' max='10'/>"
                              "<PARAM_ANIMATED_LINK id='l' from='a' to='b' refresh_time_ms='20' duration_ms='0'/>")))
        << f.log.Lines(0);
    ASSERT_NE(f.Get<IConstCaptureParam>("l.refresh_time_ms"), nullptr);
    EXPECT_EQ(f.Get<IConstCaptureParam>("l.refresh_time_ms")->GetValue(), 20.0);
    EXPECT_EQ(f.Get<IConstCaptureParam>("l.enabled")->GetValue(), 1.0);
    // Without a duration the target takes the source's value at once.
    f.Get<ICaptureParam>("a")->SetValue(7);
    EXPECT_EQ(f.Get<IConstCaptureParam>("b")->GetValue(), 7.0);
  }
  // Destroying the model must have stopped the timers it started, including that of the animated
  // link.
  EXPECT_TRUE(timers.periods.empty());
  // This fixture gets no timers, and the build then fails with a message that names the element
  // instead of making a link that could not move.
  SFactoryFixture bare;
  EXPECT_FALSE(bare.Parse(Model("<PARAM id='a'/><PARAM id='b'/><PARAM_ANIMATED_LINK from='a' to='b'/>")));
  EXPECT_TRUE(bare.log.Has("PARAM_ANIMATED_LINK: cannot animate a link without the model's timers.", 0));
}

TEST(SkinModelTimerElements, PeriodsAndTheElapsedEvent) {
  struct SCase {
    const char* attributes;
    int period; // -1: not running
  };
  // Periods of 0 and -5 are both raised to the minimum, so a running timer never gets a zero or
  // negative period. A disabled timer is not started at all, which -1 stands for here.
  const SCase cases[] = {{"refresh_time_ms='25'", 25},
                         {"refresh_time_ms='0'", CAppEngineTimer::kMinPeriodMs},
                         {"refresh_time_ms='-5'", CAppEngineTimer::kMinPeriodMs},
                         {"refresh_time_ms='25' enabled='false'", -1}};
  for (const SCase& c : cases) {
    CTimerRecorder timers;
    {
      SFactoryFixture f(nullptr, &timers);
      ASSERT_TRUE(f.Parse(Model(std::string("<TIMER id='t' ") + c.attributes + "/>"))) << c.attributes;
      // The event is published for the disabled timer as well, so triggers can be connected to it
      // whether or not it runs.
      EXPECT_NE(f.model.GetObjects().FindObject("t.elapsed"), nullptr);
      if (c.period < 0) {
        EXPECT_TRUE(timers.periods.empty()) << c.attributes;
      } else {
        // Asserted before begin() is read: an empty recorder has no first entry.
        ASSERT_EQ(timers.periods.size(), 1u) << c.attributes;
        EXPECT_EQ(timers.periods.begin()->second, c.period) << c.attributes;
      }
      // The exposed time starts from the timer's own time before the
      // attribute.
      const auto* time = f.Get<IConstCaptureParam>("t.refresh_time_ms");
      ASSERT_NE(time, nullptr);
      EXPECT_EQ(time->GetInfo()->GetDefault(), 0.0);
    }
    EXPECT_TRUE(timers.periods.empty()) << "a destroyed model stops its timers";
  }
}

// The second argument of Parse asks for required objects alone. Nothing here requires the timer,
// so its refresh time parameter is left out, while the event can still be found.
TEST(SkinModelTimerElements, TheElapsedEventIsThereEvenWhenTheTimerIsNotRequired) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse(Model("<TIMER id='t' refresh_time_ms='100'/>"), true));
  EXPECT_NE(f.model.GetObjects().FindObject("t.elapsed"), nullptr);
  EXPECT_EQ(f.model.GetObjects().FindObject("t.refresh_time_ms"), nullptr);
}

TEST(SkinModelActionElements, OpenUrlTakesALiteralOrAString) {
  SFactoryFixture f;
  // The inner single quotes mark the address as literal text. Without them, as in arg_url='where',
  // the value is the id of a string, which is declared further down and looked up later.
  ASSERT_TRUE(f.Parse(Model("<FUNCTION_INVOKE_ACTION id='home' function='OpenUrl' arg_url=\"'https://a.example'\"/>"
                            "<FUNCTION_INVOKE_ACTION id='help' function='OpenUrl' arg_url='where'/>"
                            "<STRING id='where' default='file:///etc/passwd'/>")));
  EXPECT_NE(f.Get<DataModel::Objects::IConstAction>("home"), nullptr);
  EXPECT_NE(f.Get<DataModel::Objects::IConstAction>("help"), nullptr);
  // Runs with the local file as its address: the command hands only web
  // and mail addresses on, so nothing opens.
  f.Get<DataModel::Objects::IConstAction>("help")->Execute();
  SFactoryFixture g;
  // The same action without the string it names: the address is taken as a reference and reported
  // as missing, not used as the address itself.
  EXPECT_FALSE(g.Parse(Model("<FUNCTION_INVOKE_ACTION id='help' function='OpenUrl' arg_url='where'/>")));
  EXPECT_TRUE(g.log.Has("where: Unknown identifier (object does not exist).", 0));
}

// An application action: counts its runs and connects to the parameter
// named by "param".
class CNudgeAction : public ICustomAction {
public:
  // A missing attribute arrives as null, which cannot be given to std::string, so it becomes an
  // empty name.
  CNudgeAction(const char* param, std::vector<std::string>* calls) : mParam(param ? param : ""), mCalls(calls) {}
  // Returns the log set before, so that whoever lends one can put the previous one back.
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = mLog;
    mLog = log;
    return previous;
  }
  // May be called more than once, so it looks the target up afresh each time and notes whether a
  // log was lent. A missing parameter answers false but is reported only when there is a log,
  // which keeps the silent pass quiet.
  bool Connect(IAppModelConnect& model) override {
    mCalls->push_back(std::string("connect ") + (mLog != nullptr ? "with log" : "silent"));
    mTarget = Runtime::GetInterface<ICaptureParam>(model.FindObject(mParam.c_str()));
    if (mTarget == nullptr && mLog != nullptr)
      mLog->Log(0, (mParam + ": no such parameter").c_str(), 0);
    return mTarget != nullptr;
  }
  // Forgets the target without deleting it, since the parameter belongs to the model.
  void Release() override { mTarget = nullptr; }
  // Adds 1 per run, so the parameter's value counts the runs. Without a connected target it does
  // nothing, which lets an action whose connect failed stay in the model.
  void Execute() override {
    if (mTarget != nullptr)
      mTarget->SetValue(mTarget->GetValue() + 1);
  }

private:
  std::string mParam;
  // Points to the list inside the factory that made the action, so that factory must still be
  // alive whenever Connect is called.
  std::vector<std::string>* mCalls;
  Core::IMessageLog* mLog = nullptr;
  ICaptureParam* mTarget = nullptr;
};

class CNudgeFactory : public ICustomActionFactory {
public:
  // The counter is optional; a test passes one when it needs to see whether the factory was
  // deleted.
  explicit CNudgeFactory(int* destroyed = nullptr) : mDestroyed(destroyed) {}
  ~CNudgeFactory() override {
    if (mDestroyed != nullptr)
      ++*mDestroyed;
  }
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = log;
    log = nullptr;
    return previous;
  }
  // Returns a new action that reads its target from the element's own "param" attribute. The
  // actions of one factory write to the same list, so their connects appear there in call order.
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    return new CNudgeAction(attributes.GetValue("param"), &calls);
  }
  std::vector<std::string> calls;

private:
  int* mDestroyed;
};

TEST(SkinModelActionElements, ARegisteredTypeConnectsAtLinkTimeWithTheLogLent) {
  SFactoryFixture f;
  CNudgeFactory nudges;
  // The last argument says who owns the factory. With false it stays with the test, as it must for
  // an object on the stack.
  ASSERT_TRUE(f.factory->RegisterCustomActionFactory("Nudge", &nudges, false));
  // Required objects alone are built here, and "persistent" makes the action one of them. Nothing
  // in the document marks "level" as required; the action's own Connect during the pre-parse does
  // that by asking for it.
  ASSERT_TRUE(f.Parse(Model("<ACTION type='Nudge' id='up' param='level' persistent='true'/>"
                            "<PARAM id='level' max='10'/>"),
                      true));
  // The pre-parse made "level" required without a log; the link pass
  // found it with one.
  ASSERT_EQ(nudges.calls.size(), 2u);
  EXPECT_EQ(nudges.calls[0], "connect silent");
  EXPECT_EQ(nudges.calls[1], "connect with log");
  auto* up = f.Get<DataModel::Objects::IConstAction>("up");
  ASSERT_NE(up, nullptr);
  up->Execute();
  EXPECT_EQ(f.Get<IConstCaptureParam>("level")->GetValue(), 1.0);
}

TEST(SkinModelActionElements, RegisteredTypesEdgeCases) {
  SFactoryFixture f;
  int destroyed = 0;
  CNudgeFactory first;
  EXPECT_TRUE(f.factory->RegisterCustomActionFactory("Nudge", &first, false));
  // The second under that name is refused and released as owned.
  EXPECT_FALSE(f.factory->RegisterCustomActionFactory("Nudge", new CNudgeFactory(&destroyed), true));
  EXPECT_EQ(destroyed, 1);
  // The attributes are otherwise good, so the missing id is what makes this element fail.
  EXPECT_FALSE(f.Parse(Model("<PARAM id='level'/><ACTION type='Nudge' param='level'/>")));
  EXPECT_TRUE(f.log.Has("Cannot create action of type Nudge: id field is empty.", 0));
  EXPECT_FALSE(f.Parse(Model("<ACTION type='Nudge' id='up' param='nothing'/>")));
  EXPECT_TRUE(f.log.Has("nothing: no such parameter", 0));
  EXPECT_NE(f.Get<DataModel::Objects::IConstAction>("up"), nullptr) << "a failed connect keeps the action";
}

// The model has no "level" at all and still builds: an action nobody requires is not made, so its
// missing target is not reported either.
TEST(SkinModelActionElements, ACustomActionNobodyWantsBuildsNothing) {
  SFactoryFixture f;
  CNudgeFactory nudges;
  f.factory->RegisterCustomActionFactory("Nudge", &nudges, false);
  EXPECT_TRUE(f.Parse(Model("<ACTION type='Nudge' id='up' param='level'/>"), true));
  EXPECT_FALSE(f.Has("up"));
}

TEST(SkinModelScriptElements, WithoutAnEngine) {
  struct SCase {
    const char* body;
    const char* message;
    int level;
  };
  // The levels differ on purpose. A missing engine is a warning at level 1 and a missing src an
  // error at level 0, yet the build answers false in all three cases.
  const SCase cases[] = {
      {"<SCRIPT script='x'/>", "SCRIPT: current engine does not supports scripts.", 1},
      {"<SCRIPT/>", "SCRIPT: missing mandatory src attribute.", 0},
      {"<SCRIPT_OBJECT_CLASS object_id='a' class_name='K'/>",
       "SCRIPT_OBJECT_CLASS: no script engine, class not recorded.", 1},
  };
  for (const SCase& c : cases) {
    SFactoryFixture f;
    f.factory->SetScriptEngineFactory(nullptr);
    EXPECT_FALSE(f.Parse(Model(c.body))) << c.body;
    EXPECT_TRUE(f.log.Has(c.message, c.level)) << c.body << "\n" << f.log.Lines(c.level);
  }
}

TEST(SkinModelScriptElements, SectionsAreNumberedPerFile) {
  SFactoryFixture f;
  CScriptRecorderFactory engines;
  f.factory->SetScriptEngineFactory(&engines);
  f.Write("other.xml", "<SCRIPT script='c'/>");
  // "$LEVEL$" is replaced only where the element asks for preprocessing. The plain src load below
  // hands the file on by its path, without a section number.
  f.Write("lib.as", "y = $LEVEL$;");
  f.factory->SetDefine("LEVEL", "3");
  // Numbers count the inline sections of one file. "a" and "b" are #1 and #2, the included file
  // starts again at #1, and the element with an empty script and src loads nothing and uses up no
  // number, so "d" is #3. That element also has a src, but its script text comes first. The
  // preprocessed file is loaded as text under its own name with #1.
  ASSERT_TRUE(f.Parse(Model("<SCRIPT script='a'/><SCRIPT script='b'/><INCLUDE file='other.xml'/>"
                            "<SCRIPT script='' src=''/><SCRIPT script='d' src='lib.as'/>"
                            "<SCRIPT src='lib.as'/><SCRIPT src='lib.as' preprocess='true'/>"
                            "<SCRIPT_OBJECT_CLASS object_id='o' class_name='K'/>")));
  const std::string model = (f.folder / "model.xml").string();
  const std::string lib = (f.folder / "lib.as").string();
  std::vector<std::string> loads;
  // Shortens the recorded calls to what matters here: kind and section name, up to the first blank
  // after position 5, plus the last word of the content. "y = 3;" is thus compared as "3;". Class
  // records are kept whole, and other calls are ignored.
  for (const std::string& call : engines.calls)
    if (call.rfind("text ", 0) == 0 || call.rfind("file ", 0) == 0)
      loads.push_back(call.substr(0, call.find(' ', 5)) + call.substr(call.rfind(' ')));
    else if (call.rfind("class ", 0) == 0)
      loads.push_back(call);
  const std::vector<std::string> expected = {"text " + model + "#1 a",
                                             "text " + model + "#2 b",
                                             "text " + (f.folder / "other.xml").string() + "#1 c",
                                             "text " + model + "#3 d",
                                             "file " + lib + " " + lib,
                                             "text " + lib + "#1 3;",
                                             "class o K"};
  EXPECT_EQ(loads, expected);
}

// a becomes persistent through the list and c through its own attribute, while b is neither.
// EXPOSED_OBJECTS reads object_ids and takes no notice of param_ids, so b is exposed and c is not.
// The unknown tag is skipped with a message at level 2, and the build still succeeds.
TEST(SkinModelListElements, PersistentAndExposedIds) {
  SFactoryFixture f;
  ASSERT_TRUE(f.Parse(Model("<PARAM id='a'/><PARAM id='b'/><PARAM id='c' persistent='true'/>"
                            "<PERSISTENT_PARAMS param_ids='a'/><EXPOSED_OBJECTS object_ids='b' param_ids='c'/>"
                            "<REQUIRED_OBJECTS object_ids='a'/>")));
  EXPECT_NE(f.model.GetPersistentObjects().FindObject("a"), nullptr);
  EXPECT_EQ(f.model.GetPersistentObjects().FindObject("b"), nullptr);
  EXPECT_NE(f.model.GetPersistentObjects().FindObject("c"), nullptr);
  EXPECT_NE(f.model.GetExposedObjects().FindObject("b"), nullptr);
  EXPECT_EQ(f.model.GetExposedObjects().FindObject("c"), nullptr);
  EXPECT_TRUE(f.log.Has("Skipping 'REQUIRED_OBJECTS': unknown tag", 2));
}

TEST(SkinModelListElements, ACollectionRecordsItsContentAndBuildsItsItemsFromIt) {
  SFactoryFixture f;
  // "$item_id$" becomes the item's id, so a count of 2 makes "list[0].gain" and "list[1].gain".
  // The empty collection_id of the FOREACH is allowed and means no sources.
  ASSERT_TRUE(f.Parse(Model("<PARAM id='top'/><COLLECTION id='list' count='2' persistent='true'>"
                            "<PARAM id='$item_id$.gain' persistent='true'/></COLLECTION>"
                            "<FOREACH id='view' collection_id=''><PARAM id='x'/></FOREACH>"),
                      true));
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  // Not as elements of the model: as the items, one per count; a FOREACH
  // without sources has none.
  EXPECT_FALSE(f.Has("x"));
  EXPECT_TRUE(f.Has("list[0].gain"));
  EXPECT_TRUE(f.Has("list[1].gain"));
  EXPECT_FALSE(f.Has("list[2].gain"));
  // The pre-parse replayed the item with the pattern of every item.
  EXPECT_TRUE(f.model.GetRequiredObjects().IsExposed("list[7].gain"));
  // The pattern covers any index of this collection, even 7 with a count of 2, but not the items
  // of another collection.
  EXPECT_FALSE(f.model.GetRequiredObjects().IsExposed("other[7].gain"));
  SFactoryFixture g;
  // Leaving collection_id out is an error, unlike giving it an empty value.
  EXPECT_FALSE(g.Parse(Model("<FOREACH id='view'><PARAM id='x'/></FOREACH>")));
  EXPECT_TRUE(g.log.Has("Cannot create \"foreach\" collection, collection_id field is empty.", 0));
  EXPECT_FALSE(g.Has("x"));
}

// The count is limited by the range, and the range by kMaxCollectionCount. When min_count is above
// max_count the maximum wins: 3 within 2 to 1 gives 1, and the published range keeps its crossed
// ends. A maximum of 100000 is cut to the limit, and -4 is raised to 0.
TEST(SkinModelListElements, CollectionCountsStayInTheirRange) {
  struct SCase {
    const char* attributes;
    int count, lo, hi;
  };
  const SCase cases[] = {{"count='7' min_count='2' max_count='5'", 5, 2, 5},
                         {"count='3' min_count='2' max_count='1'", 1, 2, 1},
                         {"count='2147483647'", kMaxCollectionCount, 0, kMaxCollectionCount},
                         {"count='-4'", 0, 0, kMaxCollectionCount},
                         {"count='9' max_count='100000'", 9, 0, kMaxCollectionCount}};
  for (const SCase& c : cases) {
    SFactoryFixture f;
    ASSERT_TRUE(f.Parse(Model(std::string("<COLLECTION id='list' ") + c.attributes + "/>"))) << c.attributes;
    const auto* collection = f.Get<DataModel::IConstCollection>("list");
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetCount(), c.count) << c.attributes;
    // The same number is published twice, by the collection and by the parameter "<id>.count", and
    // the two must agree.
    const auto* count = f.Get<IConstCaptureParam>("list.count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetValue(), c.count) << c.attributes;
    EXPECT_EQ(count->GetInfo()->GetMin(), c.lo) << c.attributes;
    EXPECT_EQ(count->GetInfo()->GetMax(), c.hi) << c.attributes;
  }
}

TEST(SkinModelListElements, AForEachConnectsItsSourcesFirst) {
  SFactoryFixture f;
  // One of three sources does not exist. It is reported and fails the build, but the two that were
  // found stay connected. Both are declared after the FOREACH.
  EXPECT_FALSE(f.Parse(Model("<FOREACH id='view' collection_id='a;b;none'/><COLLECTION id='a' count='3'/>"
                             "<COLLECTION id='b' count='5'/>")));
  auto* view = dynamic_cast<CForEachSkinCollection*>(f.Get<DataModel::IConstCollection>("view"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetSourceCount(), 2);
  // Reported at the first stage, before anything is compiled.
  std::size_t missing = 0, compiled = 0;
  // Finds the positions of two messages in the log to compare their order. Zero also stands for
  // "not found": a lost first message fails the check for non-zero, and a lost second one fails
  // the comparison.
  for (std::size_t i = 0; i < f.log.entries.size(); ++i) {
    if (f.log.entries[i].text == "none: Unknown identifier (object does not exist).")
      missing = i;
    if (f.log.entries[i].text == "Pre-Compiling Collections...")
      compiled = i;
  }
  EXPECT_NE(missing, 0u);
  EXPECT_LT(missing, compiled);
}

TEST(SkinModelListElements, GroupsTakeTheirMembersUnderTheirAliases) {
  SFactoryFixture f;
  // Aliases pair with members by position. a becomes "first", the empty second alias is an error
  // after which b keeps its own id, and c, beyond the end of the list, keeps its id too.
  EXPECT_FALSE(f.Parse(Model("<GROUP id='g' object_ids='a;b;c' object_aliases='first;'/>"
                             "<PARAM id='a'/><PARAM id='b'/><STRING id='c'/>")));
  EXPECT_TRUE(f.log.Has("Cannot create group with empty alias.", 0));
  auto* group = f.Get<DataModel::IObjectsGroup>("g");
  ASSERT_NE(group, nullptr);
  const auto* members = group->GetConstObjectsDictionary();
  EXPECT_EQ(members->FindObject("first"), f.model.GetObjects().FindObject("a"));
  EXPECT_EQ(members->FindObject("b"), f.model.GetObjects().FindObject("b"));
  EXPECT_EQ(members->FindObject("c"), f.model.GetObjects().FindObject("c"));
  // An alias replaces the id; a cannot be reached under both names.
  EXPECT_EQ(members->FindObject("a"), nullptr);
}

// event_ids wins over event_id when it has content, and an empty event_ids falls back to event_id.
// The second and third rows therefore make one trigger each, while the first makes three.
TEST(SkinModelActionElements, TriggersRunTheirActionOnEveryEvent) {
  struct SCase {
    const char* attributes;
    int triggers; // one per event
  };
  const SCase cases[] = {{"event_ids='t1.elapsed;t2.elapsed;t3.elapsed'", 3},
                         {"event_ids='' event_id='t1.elapsed'", 1},
                         {"event_id='t2.elapsed' event_ids='t3.elapsed'", 1}};
  for (const SCase& c : cases) {
    SFactoryFixture f;
    CNudgeFactory nudges;
    f.factory->RegisterCustomActionFactory("Nudge", &nudges, false);
    ASSERT_TRUE(f.Parse(Model(std::string("<PARAM id='level' max='100'/><ACTION type='Nudge' id='up' param='level'/>"
                                          "<TIMER id='t1'/><TIMER id='t2'/><TIMER id='t3'/>"
                                          "<ACTION_TRIGGER action_id='up' ") +
                              c.attributes + "/>")))
        << f.log.Lines(0);
    f.model.SetEnabled(true);
    // Fires the three events in every row, so a trigger attached to an event that was not asked
    // for would raise the count.
    for (const char* event : {"t1.elapsed", "t2.elapsed", "t3.elapsed"})
      Fire(f, event);
    // The action adds 1 per run to a level that starts at 0, so the value equals the number of
    // triggers that fired.
    EXPECT_EQ(f.Get<IConstCaptureParam>("level")->GetValue(), c.triggers) << c.attributes;
  }
}

TEST(SkinModelActionElements, TriggerConditionsAndMissingParts) {
  SFactoryFixture f;
  CNudgeFactory nudges;
  f.factory->RegisterCustomActionFactory("Nudge", &nudges, false);
  ASSERT_TRUE(f.Parse(Model("<PARAM id='level' max='100'/><PARAM id='gate' max='1'/>"
                            "<ACTION type='Nudge' id='up' param='level'/><TIMER id='t'/>"
                            "<ACTION_TRIGGER action_id='up' event_id='t.elapsed' condition_formula='gate'/>")));
  f.model.SetEnabled(true);
  // gate is still 0, so the condition is false and the event runs nothing. After gate is set to 1
  // the same event raises the level, so the condition is read at the time of the event and not
  // just at the build.
  Fire(f, "t.elapsed");
  EXPECT_EQ(f.Get<IConstCaptureParam>("level")->GetValue(), 0.0);
  f.Get<ICaptureParam>("gate")->SetValue(1);
  Fire(f, "t.elapsed");
  EXPECT_EQ(f.Get<IConstCaptureParam>("level")->GetValue(), 1.0);
  struct SBad {
    const char* element;
    const char* message;
  };
  const SBad bad[] = {
      {"<ACTION_TRIGGER event_id='e'/>", "Cannot create action trigger: empty 'action_id' and 'script' attributes."},
      {"<ACTION_TRIGGER action_id='a'/>", "Cannot create action trigger: 'event_id' field is empty."},
      {"<ACTION_TRIGGER action_id='a' event_ids='' event_id=''/>",
       "Cannot create action trigger: 'event_id' field is empty."},
      {"<ACTION_TRIGGER action_id='a' event_id='e' condition_formula='(('/>",
       "Cannot create action trigger, invalid condition formula."},
      {"<ACTION_TRIGGER script='run();' event_id='e'/>", "no script engine available, cannot use script actions."},
  };
  for (const SBad& b : bad) {
    SFactoryFixture g;
    g.factory->SetScriptEngineFactory(nullptr);
    // The result is not checked, only the message. The ids "a" and "e" exist nowhere in these
    // models.
    g.Parse(Model(b.element));
    EXPECT_TRUE(g.log.Has(b.message, 0)) << b.element << "\n" << g.log.Lines(0);
  }
  // Without a script engine a trigger's script gives way to its action_id.
  SFactoryFixture h;
  h.factory->SetScriptEngineFactory(nullptr);
  h.factory->RegisterCustomActionFactory("Nudge", &nudges, false);
  // The missing engine is logged as an error at level 0, yet the build answers true, because the
  // trigger still has an action to run. The level of 1 at the end shows that the action named by
  // action_id ran once.
  EXPECT_TRUE(h.Parse(Model("<PARAM id='level' max='100'/><ACTION type='Nudge' id='up' param='level'/><TIMER id='t'/>"
                            "<ACTION_TRIGGER script='run();' action_id='up' event_id='t.elapsed'/>")))
      << h.log.Lines(0);
  EXPECT_TRUE(h.log.Has("no script engine available, cannot use script actions.", 0));
  h.model.SetEnabled(true);
  Fire(h, "t.elapsed");
  EXPECT_EQ(h.Get<IConstCaptureParam>("level")->GetValue(), 1.0);
}

} // namespace
