/*
 * Takes the application script engine from a model to running scripts, and checks the effect on
 * the model objects and the log. The fixture holds the model, a log and the engine. Start brings
 * them through the steps in order: prepare the declarations, attach the model, add script text,
 * compile. Run then compiles a snippet against the built module and executes it, and the test
 * reads the outcome from the C++ side of the model, the module's globals or the logged messages.
 * Objects go into the model before Start, except in the tests about later changes.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "AppScriptTestModel.h"
#include "ScriptTestSupport.h"
#include "Wicker/AngelScriptEngine/CASAppScriptEngine.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Runtime/TObjectFactory.h"
#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::AppEngineAngelScript {
namespace {

using AngelScriptEngine::Testing::Lines;
using Testing::CTestModel;
using Testing::DeclarationListing;

const std::string kFixtures = LMX_SCRIPT_FIXTURES;

std::string ReadFile(const std::string& path) {
  // Binary mode compares the golden text byte for byte. A file that cannot be opened gives an
  // empty string, so the comparison fails and shows the listing.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class AppScriptEngineTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running with an engine that did not start.
  void SetUp() override { ASSERT_TRUE(engine.Init()); }

  /// Prepares and attaches the model, adds the section (when any), builds.
  void Start(const char* section = nullptr) {
    // PreCompile declares classes and variables from the dictionary and BuildModel attaches the
    // objects to them; scripts can name the objects only after that. A failed assertion leaves
    // Start alone, and the calling test goes on.
    ASSERT_TRUE(engine.PreCompile(model.dictionary, &log));
    ASSERT_TRUE(engine.BuildModel(model.dictionary));
    if (section != nullptr) {
      ASSERT_TRUE(engine.LoadScriptText("skin.xml#1", section, &log, 0)) << Lines(log);
    }
    ASSERT_TRUE(engine.Compile(&log)) << Lines(log);
  }
  /// Runs code as a snippet; true when it finished.
  bool Run(const char* code) {
    // Compile gives null for code that does not build, so false stands for a compile error as well
    // as for an uncaught exception; the log tells which.
    std::unique_ptr<AngelScriptEngine::IASScript> script(engine.GetEngine().Compile(code, &log));
    return script != nullptr && script->Execute(&log);
  }
  int GlobalInt(const char* name) {
    AngelScript::asIScriptModule* module = engine.GetEngine().GetModule();
    // The name must be that of an int declared at the top of the section given to Start; nothing
    // is checked here.
    return *static_cast<int*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName(name)));
  }
  /// The texts of the logged script exceptions, each followed by '|'.
  std::string Exceptions() const {
    std::string texts;
    for (int i = 0; i < log.GetAllMessagesCount(); ++i) {
      const std::string text = log.GetText(i);
      // The prefix is 11 characters long, and the text ends before the first " in ", where the
      // place follows: "Exception: Index out of bounds in s" gives "Index out of bounds|".
      // Exceptions that a script catches are logged and counted too.
      if (text.rfind("Exception: ", 0) == 0)
        texts += text.substr(11, text.find(" in ") - 11) + "|";
    }
    return texts;
  }
  bool Logged(const std::string& text) const { return Lines(log).find(text) != std::string::npos; }

  // The order matters: the engine is destroyed first, while the model it is attached to and the
  // log still exist.
  CTestModel model;
  CoreUtilities::CMemMessageLog log;
  CASAppScriptEngine engine;
};

TEST_F(AppScriptEngineTest, GeneratedClassesAndGlobalsEqualTheGoldenListing) {
  model.AddParam("dsp.gain", 0.5);
  model.AddParam("dsp.mix", 0.5);
  // The same members as dsp, so the model has two groups of one shape.
  model.AddParam("fx.gain", 0.5);
  model.AddParam("fx.mix", 0.5);
  model.AddParam("x", 0.0);
  model.AddParam("meter", 0.0, false);
  // A script keyword as a member name: scripts see it as defaultValue, as the getObjectById test
  // shows.
  model.AddParam("preset.default", 0.0);
  model.AddString("preset.name", "init");
  model.AddString("label", "abc", false);
  model.AddCurve("shape", Math::CConstantFunction(7.0));
  model.AddSurface("field", Math::SharedBinaryFunction<Math::FunctionsLibrary::Sum>());
  model.AddAction("go", nullptr);
  model.AddEvent("tick");
  model.AddCollection("presets");
  model.AddString("presets[0].name", "a");
  model.AddParam("presets[0].level", 0.1);
  model.AddString("presets[1].name", "b");
  model.AddParam("presets[1].level", 0.2);
  // The empty brackets name the class for the elements of the collection, not for the collection.
  // An id takes one class only, so the second call is refused.
  ASSERT_TRUE(engine.SetObjectClass("presets[]", "Preset"));
  EXPECT_FALSE(engine.SetObjectClass("presets[]", "Other"));
  Start();
  // Compares the whole listing at once, so a change in the order of registration fails as well as
  // a change in a declaration.
  EXPECT_EQ(DeclarationListing(*engine.GetEngine().GetEngine()), ReadFile(kFixtures + "/model-declarations.golden"));
  // One block per script object outside the collection's elements, which
  // reserve their own: 11 top-level objects and 6 members of groups.
  EXPECT_EQ(engine.GetBlockCount(), 17);
  EXPECT_EQ(Lines(log), "");
}

TEST_F(AppScriptEngineTest, ParamOperatorsWriteThroughTheModelObject) {
  struct SCase {
    const char* code;
    double before;
    double after;
  };
  // The value after is p's in each row, also where the code writes q: "q = p + 1;" must leave p at
  // 2. "(p++) += 1;" gives 0.5 + 1 + 1 = 2.5, which shows that the increment hands back the
  // parameter itself and not a copy of its value.
  const SCase cases[] = {
      {"p++;", 0.5, 1.5},        {"p--;", 0.5, -0.5},   {"(p++) += 1;", 0.5, 2.5}, {"p = true;", 0.25, 1.0},
      {"p = false;", 0.25, 0.0}, {"p = 3;", 0.0, 3.0},  {"p += 2;", 1.0, 3.0},     {"p -= 2;", 1.0, -1.0},
      {"p *= 3;", 2.0, 6.0},     {"p /= 4;", 2.0, 0.5}, {"q = p + 1;", 2.0, 2.0},  {"q = p * 3 - p / 2;", 2.0, 2.0},
      {"p = 150;", 0.0, 100.0}, // the parameter's own range still holds
  };
  DataModel::Objects::CCaptureParam* p = model.AddParam("p", 0.0);
  DataModel::Objects::CCaptureParam* q = model.AddParam("q", 0.0);
  Start();
  for (const SCase& c : cases) {
    // Set from C++ before each case, so that no row depends on the one before.
    p->SetValue(c.before);
    q->SetValue(0.0);
    ASSERT_TRUE(Run(c.code)) << c.code << "\n" << Lines(log);
    EXPECT_DOUBLE_EQ(p->GetValue(), c.after) << c.code;
  }
  // Now the value that reaches q: 2 * 3 - 2 / 2 = 5, and then 2 - 0.5 = 1.5 by way of a plain
  // double.
  p->SetValue(2.0);
  ASSERT_TRUE(Run("q = p * 3 - p / 2;"));
  EXPECT_DOUBLE_EQ(q->GetValue(), 5.0);
  ASSERT_TRUE(Run("double d = p; q = d - 0.5;"));
  EXPECT_DOUBLE_EQ(q->GetValue(), 1.5);
}

TEST_F(AppScriptEngineTest, AReadOnlyParamHasNoAssignment) {
  model.AddParam("meter", 0.25, false);
  model.AddParam("q", 0.0);
  Start();
  // Fails when the snippet is compiled, not when it runs: the constant parameter offers no
  // assignment from a number. Reading it in the next line works, and the log, not cleared in
  // between, still has the error.
  EXPECT_FALSE(Run("meter = 1;"));
  EXPECT_TRUE(Run("q = meter + 1;"));
  EXPECT_TRUE(Logged("Error: Can't implicitly convert from 'const int' to 'Wk::ConstParam&'.")) << Lines(log);
}

TEST_F(AppScriptEngineTest, StringsCurvesSurfacesAndActions) {
  DataModel::Objects::CCaptureString* label = model.AddString("label", "abc");
  // A null text: scripts must read it as an empty string.
  model.AddString("fixed", nullptr, false);
  DataModel::Objects::CCaptureString* result = model.AddString("result", "");
  DataModel::Objects::CCaptureParam* q = model.AddParam("q", 0.0);
  DataModel::Objects::CCaptureCurve* curve = model.AddCurve("c", Math::CConstantFunction(7.0));
  model.AddCurve("d", Math::CConstantFunction(-2.0));
  model.AddSurface("s", Math::SharedBinaryFunction<Math::FunctionsLibrary::Sum>());
  int runs = 0;
  Testing::CFunctionCommand count([&runs] { ++runs; });
  model.AddAction("go", &count);
  Start();
  // "abc" becomes "abcd", then "abcdabcd" by adding itself; result gets that, the "!" and nothing
  // from the null text.
  ASSERT_TRUE(Run("label += \"d\"; label += label; result = label + \"!\" + fixed;")) << Lines(log);
  EXPECT_STREQ(label->GetValue(), "abcdabcd");
  EXPECT_STREQ(result->GetValue(), "abcdabcd!");
  ASSERT_TRUE(Run("string t = fixed; result = t + \"|\";"));
  EXPECT_STREQ(result->GetValue(), "|");
  // The curve is 7 everywhere and the surface adds its arguments: 7 + (2 + 3) = 12.
  ASSERT_TRUE(Run("q = c(0.3) + s(2, 3);"));
  EXPECT_DOUBLE_EQ(q->GetValue(), 12.0);
  // Assigning one curve to another replaces the function in the model object, so C++ reads -2 from
  // it too.
  ASSERT_TRUE(Run("c = d; q = c(1);"));
  EXPECT_DOUBLE_EQ(q->GetValue(), -2.0);
  EXPECT_DOUBLE_EQ(curve->GetValue().Evaluate(0.0), -2.0);
  // An action is called like a function, and each call executes its command once.
  ASSERT_TRUE(Run("go(); go();"));
  EXPECT_EQ(runs, 2);
}

TEST(CASAppScriptEngine, ThisIsReplacedAsAWholeWordOnly) {
  struct SCase {
    const char* code;
    const char* replaced;
  };
  // A letter, digit or underscore on either side keeps the word as it is. The replacement knows
  // nothing of script syntax, so comments and string literals are changed too.
  const SCase cases[] = {
      {"this.value = 1;", "gui.knob.value = 1;"},
      {"thisValue = _this + this9 + athis;", "thisValue = _this + this9 + athis;"},
      {"(this)+this", "(gui.knob)+gui.knob"},
      {"// this\n\"this\"", "// gui.knob\n\"gui.knob\""},
      {"this", "gui.knob"},
      {"thisthis this", "thisthis gui.knob"},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CASAppScriptEngine::ReplaceThis(c.code, "gui.knob"), c.replaced) << c.code;
}

TEST_F(AppScriptEngineTest, ACommandRunsItsScriptWithTheThisName) {
  DataModel::Objects::CCaptureParam* value = model.AddParam("gui.knob.value", 0.0);
  // Made before the module exists: the engine keeps the text and compiles it in Start, with "this"
  // already turned into gui.knob.
  std::unique_ptr<Core::ICommand> command(engine.CreateScriptCommand("this.value = 0.75;", "gui.knob", "skin.xml", 4));
  Start();
  command->Execute();
  EXPECT_DOUBLE_EQ(value->GetValue(), 0.75);
}

TEST_F(AppScriptEngineTest, TheModuleIsBuiltOnceAndLaterCommandsCompileOnTheNextBuild) {
  DataModel::Objects::CCaptureParam* p = model.AddParam("p", 0.0);
  Start("void twice() { p += 2; }");
  std::unique_ptr<Core::ICommand> later(engine.CreateScriptCommand("twice();", nullptr, "skin.xml", 0));
  std::unique_ptr<Core::ICommand> broken(engine.CreateScriptCommand("nothing();", nullptr, "skin.xml", 9));
  // One command that does not compile makes the result false, but the others are still compiled
  // and can run.
  EXPECT_FALSE(engine.Compile(&log));
  EXPECT_TRUE(Logged("Error: No matching symbol 'nothing' in skin.xml(10:1)")) << Lines(log);
  later->Execute();
  // Executing the command that failed to compile does nothing, so p holds the 2 from the other
  // one.
  broken->Execute();
  EXPECT_DOUBLE_EQ(p->GetValue(), 2.0);
  // The module is not built again: its one function is still there once.
  EXPECT_EQ(engine.GetEngine().GetModule()->GetFunctionCount(), 1u);
}

TEST_F(AppScriptEngineTest, EventsAddAndRemoveFunctionsAndDelegates) {
  Core::CEventProvider* tick = model.AddEvent("tick");
  // The event is raised by an action, and so from inside the running script; the notification from
  // C++ further down reaches no callback.
  Testing::CFunctionCommand fire([tick] { tick->Notify(); });
  model.AddAction("fire", &fire);
  Start("int calls = 0;\n"
        "void f() { calls++; }\n"
        "class C { int n = 0; void m() { n++; } }\n"
        "C a; C b;\n"
        "int na() { return a.n; }\nint nb() { return b.n; }\n");
  // A function added twice is called twice.
  ASSERT_TRUE(Run("tick += f; tick += f; fire();")) << Lines(log);
  EXPECT_EQ(GlobalInt("calls"), 2);
  // Takes away one of the two entries: the single call left brings calls from 2 to 3.
  ASSERT_TRUE(Run("tick -= f; fire();"));
  EXPECT_EQ(GlobalInt("calls"), 3);
  // Notified outside any script run: no callback runs.
  tick->Notify();
  EXPECT_EQ(GlobalInt("calls"), 3);
  ASSERT_TRUE(Run("tick -= f; fire();"));
  EXPECT_EQ(GlobalInt("calls"), 3);
  // Two delegates with the same method on different objects. Removing a.m must leave b.m, so the
  // object counts in the comparison and not the method alone.
  ASSERT_TRUE(
      Run("tick += Wk::CallbackFunc(a.m); tick += Wk::CallbackFunc(b.m); tick -= Wk::CallbackFunc(a.m); fire();"))
      << Lines(log);
  // Packs both counters into one number: a.n = 0 and b.n = 1 give 1, while removing the wrong
  // delegate would give 10.
  ASSERT_TRUE(Run("calls = na() * 10 + nb();"));
  EXPECT_EQ(GlobalInt("calls"), 1);
}

TEST_F(AppScriptEngineTest, CollectionsRaiseOutOfBoundsAndUninitialisedElements) {
  Testing::CTestCollection* presets = model.AddCollection("presets");
  model.AddString("presets[0].name", "a");
  // Index 1 is left out on purpose, which makes a gap inside the bounds.
  model.AddString("presets[2].name", "c");
  DataModel::Objects::CCaptureString* result = model.AddString("result", "");
  Start("Wk::String@ kept;\n"
        "string at(uint i) { try { return presets[i].name; } catch { return \"!\"; } }\n"
        "string poke() { try { kept = \"x\"; return \"alive\"; } catch { return \"!\"; } }\n");
  // The collection's own count is still 0; the elements come from the ids in the dictionary. Index
  // 1 is in bounds but empty, 3 is just past the end, and 4294967295 is the largest uint, which
  // must not wrap round to a valid index.
  ASSERT_TRUE(Run("result = at(0) + \",\" + at(1) + \",\" + at(2) + \",\" + at(3) + \",\" + at(4294967295);"))
      << Lines(log);
  EXPECT_STREQ(result->GetValue(), "a,!,c,!,!");
  EXPECT_EQ(Exceptions(), "Uninitialized element at Index|Index out of bounds|Index out of bounds|");
  log.Clear();
  // Without a try block in the script the exception ends the run, and Run reports false.
  EXPECT_FALSE(Run("result = presets[7].name;"));
  EXPECT_EQ(Exceptions(), "Index out of bounds|");

  // Growing: the new item is laid out when the collection reports its
  // change; shrinking drops the surplus elements at the count event.
  presets->onCount = [&](int count) {
    if (count == 4)
      model.AddString("presets[3].name", "d");
    if (count == 1) {
      model.Remove("presets[2].name");
      model.Remove("presets[3].name");
    }
  };
  log.Clear();
  presets->SetCount(4);
  // The depth must be back at zero once both events have been handled.
  EXPECT_EQ(engine.GetChangeDepth(), 0);
  // Also keeps a handle to the name of element 2, which the shrinking below removes.
  ASSERT_TRUE(Run("result = at(3) + at(2) + at(0); @kept = presets[2].name;")) << Lines(log);
  EXPECT_STREQ(result->GetValue(), "dca");
  ASSERT_TRUE(Run("result = poke();"));
  EXPECT_STREQ(result->GetValue(), "alive");
  // Elements 1 to 3 go; the script still holds its handle to one of them.
  presets->SetCount(1);
  ASSERT_TRUE(Run("result = at(2) + \",\" + at(0);"));
  EXPECT_STREQ(result->GetValue(), "!,a");
  // The handle is not null, but its object is dead, so writing raises an exception instead of
  // reaching the removed string.
  ASSERT_TRUE(Run("result = poke();"));
  EXPECT_STREQ(result->GetValue(), "!");
  EXPECT_EQ(Exceptions(), "Index out of bounds|Dead object access|");
}

TEST_F(AppScriptEngineTest, KilledProxiesRaiseDeadObjectAccessAndChangeNothing) {
  DataModel::Objects::CCaptureParam* p = model.AddParam("p", 0.5);
  DataModel::Objects::CCaptureString* label = model.AddString("label", "abc");
  Core::CEventProvider* tick = model.AddEvent("tick");
  int runs = 0;
  Testing::CFunctionCommand count([&runs] { ++runs; });
  model.AddAction("go", &count);
  Start("void f() {}\n");
  // What Disconnect does first: every proxy of the tree is killed.
  engine.GetTree()->KillAll();
  // Each kind of access once: assignment, increment, reading and calling. The snippets must still
  // compile, since the declarations stay when the proxies die; only running them fails.
  const char* operations[] = {"p = 1;", "p++;",      "p += 1;", "double d = p;", "label = \"x\";", "string t = label;",
                              "go();",  "tick += f;"};
  for (const char* operation : operations) {
    log.Clear();
    EXPECT_FALSE(Run(operation)) << operation;
    EXPECT_TRUE(Logged("Exception: Dead object access")) << operation << "\n" << Lines(log);
  }
  EXPECT_DOUBLE_EQ(p->GetValue(), 0.5);
  EXPECT_STREQ(label->GetValue(), "abc");
  EXPECT_EQ(runs, 0);
  // The refused "tick += f;" must have left nothing behind that this notification could call.
  tick->Notify();
}

TEST_F(AppScriptEngineTest, AHandleKeptByAScriptKeepsItsTreeUntilTheEngineGoes) {
  model.AddParam("p", 0.5);
  Start("Wk::Param@ kept;\n");
  ASSERT_TRUE(Run("@kept = p;"));
  CASObjectTree* tree = engine.GetTree();
  // One reference is the engine's and one comes from the kept handle: a handle to a single object
  // holds the whole tree.
  EXPECT_EQ(tree->GetRefCount(), 2);
  // Disconnect kills and releases the tree; the script's handle goes with
  // the module, freeing the tree (the sanitizers watch both).
  engine.Disconnect();
  EXPECT_EQ(engine.GetTree(), nullptr);
  EXPECT_EQ(engine.GetEngine().GetEngine(), nullptr);
}

TEST_F(AppScriptEngineTest, GetObjectByIdFindsNamedObjectsOnly) {
  model.AddParam("dsp.gain", 0.25);
  model.AddParam("preset.default", 0.5);
  model.AddCollection("presets");
  model.AddString("presets[0].name", "a");
  DataModel::Objects::CCaptureString* result = model.AddString("result", "");
  // Returns "null" when nothing is found, "other" for an object that is not a writable parameter,
  // and else the parameter's value as text.
  Start("string find(const string &in id) { ref@ r = getObjectById(id); if (r is null) return \"null\";"
        " Wk::Param@ p = cast<Wk::Param>(r); if (p is null) return \"other\"; return \"\" + p; }\n");
  struct SCase {
    const char* id;
    const char* found;
  };
  // A member is found by its script name, so preset.default is reached as preset.defaultValue
  // only. Groups and collections are found as objects, but an element of a collection has no id of
  // its own here.
  const SCase cases[] = {{"dsp.gain", "0.25"},
                         {"preset.defaultValue", "0.5"},
                         {"preset.default", "null"},
                         {"dsp", "other"},
                         {"dsp.nothing", "null"},
                         {"nothing", "null"},
                         {"presets[0].name", "null"},
                         {"presets", "other"},
                         {"", "null"}};
  for (const SCase& c : cases) {
    ASSERT_TRUE(Run(("result = find(\"" + std::string(c.id) + "\");").c_str())) << c.id << "\n" << Lines(log);
    EXPECT_STREQ(result->GetValue(), c.found) << c.id;
  }
}

TEST_F(AppScriptEngineTest, AnOperatorOnACastOfARefHandleNeverReachesAnotherObject) {
  model.AddParam("p", 0.5);
  DataModel::Objects::CCaptureParam* q = model.AddParam("q", 0.0);
  Start();
  // Through a variable the cast works; directly, this AngelScript hands the
  // operator the address of the cast's variable, which is no script object.
  ASSERT_TRUE(Run("Wk::Param@ x = cast<Wk::Param>(getObjectById(\"p\")); q = x * 2;")) << Lines(log);
  // 0.5 * 2 = 1. The refused snippet below must leave this value alone; had it worked, q would be
  // 2.
  EXPECT_DOUBLE_EQ(q->GetValue(), 1.0);
  log.Clear();
  EXPECT_FALSE(Run("q = cast<Wk::Param>(getObjectById(\"p\")) * 4;"));
  EXPECT_EQ(Exceptions(), "Dead object access|");
  EXPECT_DOUBLE_EQ(q->GetValue(), 1.0);
}

TEST_F(AppScriptEngineTest, APropertyTakesACurveAndSavesOnlyWithAValueWriter) {
  auto property = std::make_unique<DataModel::Objects::CCaptureCustomProperty>();
  auto* object = new Runtime::CDynamicObject();
  // The wrapper does not own the property; the local unique_ptr does.
  object->AddInterfaceOf<DataModel::ICaptureCustomProperty>(property.get(), false);
  model.Add("prop", object);
  model.AddCurve("c", Math::CConstantFunction(3.0));
  DataModel::Objects::CCaptureString* result = model.AddString("result", "");
  Start();
  // SaveTo answers false for a property without a value writer and raises no exception, as the
  // empty list below confirms.
  ASSERT_TRUE(Run("prop = c; dictionary d; result = prop.SaveTo(d) ? \"saved\" : \"not saved\";")) << Lines(log);
  EXPECT_STREQ(result->GetValue(), "not saved");
  EXPECT_EQ(Exceptions(), "");
  // The property holds a function-valued value made from the curve's.
  const auto* function =
      static_cast<const Math::IFunction*>(const_cast<DataModel::Objects::IDynamicPropertyValue&>(property->GetValue())
                                              .GetInterface(Runtime::GetInterfaceIdOf<Math::IFunction>()));
  ASSERT_NE(function, nullptr);
  EXPECT_DOUBLE_EQ(function->Evaluate(0.0), 3.0);
  // The property is a local and goes before the fixture's engine, so the engine has to let go of
  // it here.
  engine.Disconnect();
}

TEST_F(AppScriptEngineTest, AUserClassOfAnotherShapeIsRefusedWithAWarning) {
  model.AddParam("a.x", 0.0);
  model.AddParam("b.y", 0.0);
  model.AddParam("c.x", 1.0);
  // The first object, a, fixes the shape of the class: one parameter x. b has y and does not fit;
  // c has x and does.
  ASSERT_TRUE(engine.SetObjectClass("a", "Shape"));
  ASSERT_TRUE(engine.SetObjectClass("b", "Shape"));
  ASSERT_TRUE(engine.SetObjectClass("c", "Shape"));
  Start("double sum(Shape@ s) { return s.x + 0; }\n");
  EXPECT_EQ(Lines(log), "1|b is incompatible with previous definition of Shape:\n"
                        "Object{Wk::Param y;}\nvs\nObject{Wk::Param x;}\n");
  AngelScript::asIScriptEngine* e = engine.GetEngine().GetEngine();
  EXPECT_STREQ(e->GetTypeDeclaration(e->GetTypeIdByDecl("Shape"), true), "Shape");
  int typeId = 0;
  e->GetGlobalPropertyByIndex(static_cast<AngelScript::asUINT>(e->GetGlobalPropertyIndexByName("b")), nullptr, nullptr,
                              &typeId);
  // The refused object is still visible to scripts, under its generated class.
  EXPECT_STREQ(e->GetTypeDeclaration(typeId, true), "Wk::_ObjectClass2");
  // Both objects of the right shape pass as Shape@, so the refusal of b did not spoil the class
  // for c.
  EXPECT_TRUE(Run("double s = sum(a) + sum(c);"));
}

TEST_F(AppScriptEngineTest, ASecondBuildKeepsThePublishedObjectsAndAddsNewOnes) {
  DataModel::Objects::CCaptureParam* gain = model.AddParam("dsp.gain", 0.25);
  model.AddParam("dsp.mix", 0.5);
  ASSERT_TRUE(engine.SetObjectClass("dsp", "Group"));
  Start("void twice() { dsp.gain += 1; }\n");
  const std::string first = DeclarationListing(*engine.GetEngine().GetEngine());
  // The skin's GUI adds objects; the model is built again.
  DataModel::Objects::CCaptureParam* knob = model.AddParam("knob.value", 0.0);
  // The same two steps as in Start, now on a dictionary that has grown; objects already published
  // keep their declarations.
  ASSERT_TRUE(engine.PreCompile(model.dictionary, &log));
  ASSERT_TRUE(engine.BuildModel(model.dictionary));
  // Uses old and new parts together: the function from the first build, an object of the first
  // model and, through "this", the new knob. 0.25 + 1 = 1.25 ends up in both parameters.
  std::unique_ptr<Core::ICommand> command(
      engine.CreateScriptCommand("twice(); this.value = dsp.gain;", "knob", "s", 0));
  ASSERT_TRUE(engine.Compile(&log)) << Lines(log);
  command->Execute();
  EXPECT_DOUBLE_EQ(gain->GetValue(), 1.25);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.25);
  // One class more, for the new shape; the first ones are not registered
  // again.
  EXPECT_EQ(DeclarationListing(*engine.GetEngine().GetEngine()),
            "class Wk::_ObjectClass1 (Object)\n  Wk::Param@ gain\n  Wk::Param@ mix\n"
            "class Group (Object)\n  Wk::Param@ gain\n  Wk::Param@ mix\n"
            "class Wk::_ObjectClass2 (Object)\n  Wk::Param@ value\n"
            "global Group dsp\nglobal Wk::_ObjectClass2 knob\n");
  // The group had its user class from the first build on, so the second one did not have to change
  // it.
  EXPECT_NE(first.find("global Group dsp\n"), std::string::npos) << first;
  EXPECT_EQ(Lines(log), "");
}

TEST_F(AppScriptEngineTest, ObjectsMissingAtAttachKeepNullMembers) {
  model.AddParam("dsp.gain", 0.25);
  model.AddParam("dsp.mix", 0.5);
  DataModel::Objects::CCaptureString* result = model.AddString("result", "");
  // Fixes the declared members, gain as a parameter and mix, from the dictionary as it is now.
  ASSERT_TRUE(engine.PreCompile(model.dictionary, &log));
  // The attached objects differ from the prepared ones: one member is gone,
  // one is new, one changed its kind.
  model.Remove("dsp.mix");
  model.AddParam("dsp.extra", 0.0);
  model.Remove("dsp.gain");
  model.AddString("dsp.gain", "text");
  ASSERT_TRUE(engine.BuildModel(model.dictionary));
  ASSERT_TRUE(engine.LoadScriptText("s",
                                    "string probe() { string r = (dsp.mix is null) ? \"null\" : \"set\";"
                                    " try { double g = dsp.gain; r += \",live\"; } catch { r += \",dead\"; }"
                                    " return r; }\n",
                                    &log, 0));
  ASSERT_TRUE(engine.Compile(&log)) << Lines(log);
  ASSERT_TRUE(Run("result = probe();")) << Lines(log);
  // The removed mix stays declared with a null handle. gain has a proxy, but the string now under
  // its id does not fit the declared parameter, so reading it raises an exception.
  EXPECT_STREQ(result->GetValue(), "null,dead");
  EXPECT_EQ(Exceptions(), "Dead object access|");
}

// A top-level object named like a script type or function cannot be a global
// variable: it stays out of the scripts' sight with a warning, and every
// other object and script still builds.
TEST_F(AppScriptEngineTest, AnObjectNamedLikeAScriptTypeOrFunctionIsHiddenAndTheRestBuilds) {
  for (const char* name : {"file", "string", "array", "sin", "print"}) {
    SCOPED_TRACE(name);
    // Each name gets a model, log and engine of its own, since names registered with an engine
    // stay there. They are declared in the fixture's order, so the engine goes first here too.
    CTestModel clashing;
    clashing.AddParam(name, 0.0);
    DataModel::Objects::CCaptureParam* gain = clashing.AddParam("gain", 0.25);
    CoreUtilities::CMemMessageLog messages;
    CASAppScriptEngine scripts;
    ASSERT_TRUE(scripts.Init());
    ASSERT_TRUE(scripts.PreCompile(clashing.dictionary, &messages));
    ASSERT_TRUE(scripts.BuildModel(clashing.dictionary));
    // Uses the object beside the hidden one: 0.25 * 2 = 0.5 shows that the clash did not stop the
    // rest.
    ASSERT_TRUE(scripts.LoadScriptText("s", "void twice() { gain *= 2; }\n", &messages, 0));
    ASSERT_TRUE(scripts.Compile(&messages)) << Lines(messages);
    std::unique_ptr<AngelScriptEngine::IASScript> run(scripts.GetEngine().Compile("twice();", &messages));
    ASSERT_NE(run, nullptr) << Lines(messages);
    EXPECT_TRUE(run->Execute(&messages));
    EXPECT_DOUBLE_EQ(gain->GetValue(), 0.5);
    EXPECT_NE(
        Lines(messages).find(std::string(name) + " is already a script name, the object is not visible to scripts"),
        std::string::npos)
        << Lines(messages);
  }
}

} // namespace
} // namespace Wicker::AppEngineAngelScript
