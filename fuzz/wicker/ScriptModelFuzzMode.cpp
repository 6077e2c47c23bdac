// The model mode of ScriptEvalFuzz: the bytes pick words of a fixed skin
// model's script vocabulary (its objects, their members and elements, the
// operators of their types, getObjectById, event delegates, an action that
// grows or shrinks the collection) and the words run as one snippet on an
// application script engine over that model. Every 256 runs the engine
// starts over, so callbacks and handles kept by scripts stay bounded.

#include "ScriptModelFuzzMode.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AngelScriptEngine/CASAppScriptEngine.h"
#include "Wicker/AppEngine/CAppObjectsDictionary.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/DataModel/CaptureDynamicObjects.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/FunctionsLibrary.h"
#include "Wicker/Runtime/CDynamicObject.h"

using namespace Wicker;

namespace {

// Drops what it is given, so word sequences that do not compile produce no output.
struct CQuiet : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

// Lets a lambda serve as the command behind a CAction. Execute on an empty function would throw
// std::bad_function_call, so one must be passed in.
class CFunctionCommand : public Core::ICommand {
public:
  explicit CFunctionCommand(std::function<void()> function) : mFunction(std::move(function)) {}
  void Execute() override { mFunction(); }

private:
  std::function<void()> mFunction;
};

// Holds just the count and the two events. The items themselves are dictionary objects named
// "items[0].name", "items[0].level" and so on, which onCount adds and removes.
class CItems : public virtual DataModel::ICollection {
public:
  int GetCount() const override { return mCount; }
  // The order matters to listeners. During countChanging, GetCount still gives the old number and
  // the old items are in place; onCount then adds or removes objects; changed comes last, when the
  // dictionary already matches the new count. Setting the count it already has still notifies both
  // events.
  void SetCount(int count) override {
    countChanging.Notify(count);
    mCount = count;
    // Calling an empty std::function throws, and the function is empty until CModel's constructor
    // sets it.
    if (onCount)
      onCount(count);
    changed.Notify();
  }
  Core::TIArgEventProvider<int>* GetCountChangingEvent() override { return &countChanging; }
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  bool Compile() override { return true; }
  void Disconnect() override {}

  Core::TArgEventProvider<int> countChanging;
  Core::CEventProvider changed;
  std::function<void(int)> onCount;

private:
  int mCount = 0;
};

/// The fixed model and an engine over it.
class CModel {
public:
  // Fills the dictionary but makes no engine: mEngine stays null until the first Restart. The
  // lambdas here and in the commands below capture this, so a CModel must stay at the address
  // where it was built.
  CModel() {
    AddParam("p", false);
    AddParam("q", false);
    AddParam("meter", true);
    AddParam("dsp.gain", false);
    AddParam("dsp.mix", false);
    AddParam("preset.default", false);
    AddString("label", false);
    AddString("fixed", true);
    auto* curve = new DataModel::Objects::CCaptureCurve(new Math::CConstantFunction(0.5), true);
    Add("c", DataModel::CreateCaptureDynamicObject(static_cast<DataModel::ICaptureCurve*>(curve), true, 0));
    auto* surface = new DataModel::Objects::CCaptureSurface(
        Math::SharedBinaryFunction<Math::FunctionsLibrary::Sum>().Clone(), true);
    Add("s", DataModel::CreateCaptureDynamicObject(static_cast<DataModel::ICaptureSurface*>(surface), true, 0));
    // The interface is spelled out because deduction would take the concrete type, such as
    // CAction, and register the object under that instead.
    AddFace<DataModel::Objects::IConstAction>("go", &mGo);
    AddFace<DataModel::Objects::IConstAction>("grow", &mGrow);
    AddFace<Core::IEventProvider>("tick", &mTick);
    AddFace<DataModel::IConstCollection>("items", &mItems);
    mItems.onCount = [this](int count) { SetItems(count); };
    SetItems(2);
  }

  // Replaces the engine and with it the script globals, while the dictionary, its values and the
  // present number of items carry over. The new engine is built before the assignment destroys the
  // old one, so for a moment two exist.
  void Restart() {
    mEngine = std::make_unique<AppEngineAngelScript::CASAppScriptEngine>();
    if (!mEngine->Init())
      __builtin_trap();
    // The limit belongs to one engine, so it has to be set again at each restart.
    mEngine->GetEngine().SetRunTimeLimit(std::chrono::milliseconds(50));
    mEngine->PreCompile(mDictionary, &mLog);
    mEngine->BuildModel(mDictionary);
    // The words in kWords rely on these names: h, t, r, o.m, f and calls. Renaming one here
    // without changing its word there leaves snippets that no longer compile.
    mEngine->LoadScriptText("model",
                            "int calls = 0;\nvoid f() { calls++; }\n"
                            "class O { int n = 0; void m() { n++; } }\nO o;\n"
                            "Wk::Param@ h;\nWk::String@ t;\nref@ r;\n",
                            &mLog, 0);
    mEngine->Compile(&mLog);
  }

  // Dereferences null before the first Restart; RunScriptModelMode restarts on its very first run
  // for this reason.
  AppEngineAngelScript::CASAppScriptEngine& Engine() { return *mEngine; }
  /// Every run starts from the same values, the items' among them: a run
  /// may double a string a few times ("s += s += s"), and kept from run to
  /// run that would grow without bound.
  void Reset() {
    // Writes through the concrete objects, so the read-only "meter" and "fixed" are reset too. The
    // number of items is left as the last run had it, and script globals keep their contents until
    // the next Restart, so a run can depend on the ones before it.
    for (auto* param : mParams)
      param->SetValue(0.5);
    for (auto* string : mStrings)
      string->SetValue("abc");
    for (auto& item : mItemParams)
      item.second->SetValue(0.5);
    for (auto& item : mItemStrings)
      item.second->SetValue("abc");
  }
  /// The engine first, then the objects it binds.
  ~CModel() { mEngine.reset(); }

private:
  // Items come and go: they are kept for Reset by id while present.
  void AddParam(const char* id, bool readOnly, bool item = false) {
    auto* param = new DataModel::Objects::CCaptureParam();
    param->GetEditableInfo().SetMin(-1e6);
    param->GetEditableInfo().SetMax(1e6);
    // Fixed parameters stay for the model's whole life, so a plain list will do; an item's must be
    // found again by id when the item goes.
    if (!item)
      mParams.push_back(param);
    else
      mItemParams[id] = param;
    // The cast decides what scripts get: the const interface for "meter", the writable one for the
    // others. AddString does the same for "fixed".
    Add(id, readOnly ? DataModel::CreateConstCaptureDynamicObject(static_cast<DataModel::IConstCaptureParam*>(param),
                                                                  true, 0)
                     : DataModel::CreateCaptureDynamicObject(static_cast<DataModel::ICaptureParam*>(param), true, 0));
  }
  void AddString(const char* id, bool readOnly, bool item = false) {
    auto* string = new DataModel::Objects::CCaptureString("abc");
    if (!item)
      mStrings.push_back(string);
    else
      mItemStrings[id] = string;
    Add(id, readOnly ? DataModel::CreateConstCaptureDynamicObject(static_cast<DataModel::IConstCaptureString*>(string),
                                                                  true, 0)
                     : DataModel::CreateCaptureDynamicObject(static_cast<DataModel::ICaptureString*>(string), true, 0));
  }
  // The faces passed in are members of CModel, not heap objects, so nothing may delete them
  // through the dictionary.
  template <class I> void AddFace(const char* id, I* face) {
    auto* object = new Runtime::CDynamicObject();
    object->AddInterfaceOf<I>(face, false);
    Add(id, object);
  }
  void Add(const std::string& id, Runtime::IDynamicObject* object) { mDictionary.AddObject(id.c_str(), object, 1); }
  // Items 0..count-1, each with a name and a level; the ones beyond go.
  void SetItems(int count) {
    // Four is the highest count mGrowCommand produces; a larger one would need this bound raised.
    // Items on the right side of the count are left alone: going from 2 to 3 adds just
    // "items[2].name" and "items[2].level".
    for (int i = 0; i < 4; ++i) {
      const std::string base = "items[" + std::to_string(i) + "]";
      const bool wanted = i < count;
      // The name stands for the pair, since name and level are added and removed together.
      const bool present = mDictionary.FindObject((base + ".name").c_str()) != nullptr;
      if (wanted && !present) {
        AddString((base + ".name").c_str(), false, true);
        AddParam((base + ".level").c_str(), false, true);
      } else if (!wanted && present) {
        mDictionary.RemoveObject((base + ".name").c_str());
        mDictionary.RemoveObject((base + ".level").c_str());
        // These entries must go along with the objects, or the next Reset would write through
        // pointers to items that were removed.
        mItemStrings.erase(base + ".name");
        mItemParams.erase(base + ".level");
      }
    }
  }

  CQuiet mLog;
  AppEngine::CAppObjectsDictionary mDictionary;
  std::vector<DataModel::Objects::CCaptureParam*> mParams;
  std::vector<DataModel::Objects::CCaptureString*> mStrings;
  std::map<std::string, DataModel::Objects::CCaptureParam*> mItemParams;
  std::map<std::string, DataModel::Objects::CCaptureString*> mItemStrings;
  // Running "go" notifies "tick", so a snippet can set off callbacks attached to that event while
  // it is still running.
  CFunctionCommand mGoCommand{[this] { mTick.Notify(); }};
  // Counts run 0, 1, 2, 3, 4 and back to 0: at 4, (4 + 1) % 5 is 0 and all the items go at once,
  // even under a script that still holds handles to them.
  CFunctionCommand mGrowCommand{[this] { mItems.SetCount((mItems.GetCount() + 1) % 5); }};
  // The actions point at the commands declared above them; members are destroyed in reverse order,
  // so the commands outlive the actions.
  DataModel::Objects::CAction mGo{&mGoCommand, false};
  DataModel::Objects::CAction mGrow{&mGrowCommand, false};
  Core::CEventProvider mTick;
  CItems mItems;
  std::unique_ptr<AppEngineAngelScript::CASAppScriptEngine> mEngine;
};

// A byte picks by position, so inserting, removing or moving a word changes what saved inputs
// mean. Some words open a bracket or block that another must close, and the one loop word never
// iterates. "[3]" names an item only while the count is 4.
constexpr const char* kWords[] = {"p",
                                  "q",
                                  "meter",
                                  "dsp",
                                  "dsp.gain",
                                  "dsp.mix",
                                  "preset.defaultValue",
                                  "label",
                                  "fixed",
                                  "c",
                                  "s",
                                  "go",
                                  "grow",
                                  "tick",
                                  "items",
                                  "[0]",
                                  "[1]",
                                  "[3]",
                                  "[4294967295]",
                                  ".name",
                                  ".level",
                                  "++",
                                  "--",
                                  "=",
                                  "+=",
                                  "-=",
                                  "*=",
                                  "/=",
                                  "+",
                                  "-",
                                  "*",
                                  "/",
                                  "(",
                                  ")",
                                  ",",
                                  ";",
                                  "1",
                                  "0.25",
                                  "-7",
                                  "true",
                                  "\"x\"",
                                  "h",
                                  "@h",
                                  "t",
                                  "@t",
                                  "@r",
                                  "null",
                                  "is",
                                  "getObjectById(\"dsp.gain\")",
                                  "getObjectById(\"items\")",
                                  "cast<Wk::Param>(r)",
                                  "Wk::CallbackFunc(o.m)",
                                  "f",
                                  "double(",
                                  "string(",
                                  "if (",
                                  "while (false)",
                                  "{",
                                  "}",
                                  "try {",
                                  "} catch {}",
                                  "Wk::Param@ x = ",
                                  "Wk::Object@ b = ",
                                  "Wk::ConstParam@ y = ",
                                  "calls",
                                  "print(",
                                  "items[0].name",
                                  "r",
                                  "ref@ z = "};
// With 69 words, bytes 0 and 69 both give "p", and 255 gives index 48, the getObjectById call for
// "dsp.gain".
constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

} // namespace

void RunScriptModelMode(const std::uint8_t* data, std::size_t size) {
  // Built on the first call and never deleted, so its destructor does not run at exit.
  static CModel* model = new CModel();
  static unsigned runs = 0;
  // Post-increment makes the first call restart, which creates the engine; after that runs 256,
  // 512 and so on do. The unsigned wrap keeps the rhythm, as 256 divides its range.
  if (runs++ % 256 == 0)
    model->Restart();
  model->Reset();
  std::string code;
  // Bytes after the 64th are ignored, which bounds the snippet's length; no bytes at all give an
  // empty snippet. For example, 0, 23, 37, 35 becomes "p = 0.25 ; ".
  for (std::size_t i = 0; i < size && i < 64; ++i) {
    code += kWords[data[i] % kWordCount];
    // The space keeps neighbouring words apart: two "+" words stay two operators instead of
    // merging into "++".
    code += ' ';
  }
  CQuiet log;
  std::unique_ptr<AngelScriptEngine::IASScript> script(model->Engine().GetEngine().Compile(code.c_str(), &log));
  // Null means the words did not compile, an ordinary outcome here and no reason to stop.
  if (script != nullptr)
    script->Execute(&log);
  // Runs whether or not the snippet compiled, so cycles left by scripts do not pile up until the
  // next restart.
  model->Engine().GetEngine().GarbageCollect();
}
