// The action, timer and script elements of a model: ACTION (scripts and
// the registered types), FUNCTION_INVOKE_ACTION, ACTION_TRIGGER, TIMER,
// SCRIPT and
// SCRIPT_OBJECT_CLASS; and the objects through which a custom action type
// finds the model.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CActionTrigger.h"
#include "Wicker/AppEngine/CAppEngineTimer.h"
#include "Wicker/AppEngine/CCustomActionWrapper.h"
#include "Wicker/AppEngine/COpenUrlFunctionWrapperCommand.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/ConnectLinkEndpoints.h"
#include "Wicker/AppEngine/Formula/FormulaBuilders.h"
#include "Wicker/AppEngine/Formula/FormulaCaptureObjects.h"
#include "Wicker/AppEngine/SkinPaths.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"

namespace Wicker::AppEngine {

namespace {

const char* IdOf(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && id[0] != 0 ? id : nullptr;
}

/// The pre-parse view: every id asked for becomes required.
class CPreProAppModel : public IAppModelConnect {
public:
  explicit CPreProAppModel(CSkinModelFactory& factory) : mFactory(factory) {}
  Runtime::IDynamicObject* FindObject(const char* id) override {
    mFactory.GetRequiredIds().AddId(id);
    return nullptr;
  }
  System::IThreadInvoker* GetThreadInvoker() override { return mFactory.GetModel().GetThreadInvoker(); }
  System::ITimerProvider* GetTimerProvider() override { return mFactory.GetModel().GetTimerProvider(); }

private:
  CSkinModelFactory& mFactory;
};

/// The link-time view: ids are looked up in the factory's dictionary.
class CLinkAppModel : public IAppModelConnect {
public:
  explicit CLinkAppModel(CSkinModelFactory& factory) : mFactory(factory) {}
  Runtime::IDynamicObject* FindObject(const char* id) override {
    return id != nullptr ? mFactory.GetObjectsDictionary().FindObject(id) : nullptr;
  }
  System::IThreadInvoker* GetThreadInvoker() override { return mFactory.GetModel().GetThreadInvoker(); }
  System::ITimerProvider* GetTimerProvider() override { return mFactory.GetModel().GetTimerProvider(); }

private:
  CSkinModelFactory& mFactory;
};

/// Connects a custom action at "Linking objects...", with the factory's
/// log lent for the call.
class CCustomActionConnect : public Core::TIReturnCommand<bool> {
public:
  CCustomActionConnect(CSkinModelFactory& factory, ICustomAction& action) : mFactory(factory), mAction(action) {}
  bool Execute() override {
    CLinkAppModel model(mFactory);
    Core::IMessageLog* previous = mAction.SetMessageLog(mFactory.GetMessageLog());
    const bool connected = mAction.Connect(model);
    mAction.SetMessageLog(previous);
    return connected;
  }

private:
  CSkinModelFactory& mFactory;
  ICustomAction& mAction;
};

// The n-th script section of a file (counting from 1).
std::string NextSection(std::map<std::string, int>& counters, const std::string& key) {
  return key + "#" + std::to_string(++counters[key]);
}

} // namespace

CCustomActionType::CCustomActionType(CSkinModelFactory* owner, const char* name, ICustomActionFactory* factory,
                                     bool owned)
    : mOwner(owner), mName(name != nullptr ? name : ""), mFactory(factory), mOwned(owned) {}

CCustomActionType::~CCustomActionType() {
  if (mOwned)
    delete mFactory;
}

bool CCustomActionType::PreParseAction(const Containers::IConstNamedAttributes& attributes) {
  std::unique_ptr<ICustomAction> action(mFactory->CreateActionIn(attributes, mOwner->GetElementFolder()));
  if (!action)
    return false;
  CPreProAppModel model(*mOwner);
  Core::IMessageLog* previous = action->SetMessageLog(nullptr);
  action->Connect(model);
  action->Release();
  action->SetMessageLog(previous);
  return true;
}

bool CCustomActionType::BuildAction(const Containers::IConstNamedAttributes& attributes) {
  ICustomAction* created = mFactory->CreateActionIn(attributes, mOwner->GetElementFolder());
  if (created == nullptr)
    return false;
  // The wrapper owns the action and, when the model disconnects, makes it
  // forget the objects it connected to.
  auto wrapper = std::make_unique<CCustomActionWrapper>(created);
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    mOwner->Log(0, "Cannot create action of type " + mName + ": id field is empty.");
    return false;
  }
  if (!mOwner->IsWanted(id))
    return true;
  mOwner->QueueLinkCommand(new CCustomActionConnect(*mOwner, *created));
  mOwner->ExposeEnabled(*wrapper, attributes, nullptr);
  mOwner->ReadObjectInfo(wrapper->GetWritableInfo(), attributes, nullptr);
  mOwner->GetTargetModel().AddAction(id, static_cast<DataModel::Objects::IConstActionWrapper*>(wrapper.release()),
                                     &mOwner->GetRequiredIds(), true);
  return true;
}

bool CSkinModelFactory::PreAction(const TAttributes& attributes) {
  bool result = true;
  if (AttributeEquals(attributes, "type", "Script")) {
    AddRequiredIds(attributes.GetValue("requires"));
  } else if (const CCustomActionType* type = FindActionType(attributes.GetValue("type"))) {
    result = const_cast<CCustomActionType*>(type)->PreParseAction(attributes);
  } else {
    const char* name = attributes.GetValue("type");
    Log(0, std::string(name != nullptr ? name : "") + ": unkown action type");
    result = false;
  }
  return PreObjectId(attributes) && result;
}

bool CSkinModelFactory::OnAction(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (AttributeEquals(attributes, "type", "Script")) {
    IAppScriptEngine* engine = GetOrCreateScriptEngine();
    if (engine == nullptr) {
      Log(0, "no script engine available, cannot use script actions.");
      return false;
    }
    if (id == nullptr) {
      Log(0, "cannot create script action, id field is empty");
      return false;
    }
    AddRequiredIds(attributes.GetValue("requires"), mExposedIds);
    if (!IsWanted(id))
      return true;
    Core::ICommand* command = nullptr;
    if (!mDryBuild)
      command = engine->CreateScriptCommand(attributes.GetValue("script"), id, mParser->GetCurrentFile(),
                                            mParser->GetCurrentLine() - 1);
    auto* action = new DataModel::Objects::CAction(command, true);
    ExposeEnabled(*action, attributes, nullptr);
    ReadObjectInfo(action->GetWritableInfo(), attributes, nullptr);
    GetTargetModel().AddAction(id, static_cast<DataModel::Objects::IConstActionWrapper*>(action), mRequiredIds, true);
    ApplyPersistenceFlags(id, attributes);
    return true;
  }
  const CCustomActionType* type = FindActionType(attributes.GetValue("type"));
  if (id != nullptr)
    ApplyPersistenceFlags(id, attributes);
  if (type != nullptr)
    return const_cast<CCustomActionType*>(type)->BuildAction(attributes);
  const char* name = attributes.GetValue("type");
  Log(0, std::string(name != nullptr ? name : "") + ": unkown action type");
  return false;
}

namespace {
bool IsQuotedLiteral(const char* text) {
  const std::size_t length = std::strlen(text);
  return length >= 2 && text[0] == '\'' && text[length - 1] == '\'';
}
} // namespace

bool CSkinModelFactory::PreFunctionInvokeAction(const TAttributes& attributes) {
  const char* url = attributes.GetValue("arg_url");
  if (AttributeEquals(attributes, "function", "OpenUrl") && url != nullptr && !IsQuotedLiteral(url))
    mRequiredIds->AddId(url);
  return true;
}

bool CSkinModelFactory::OnFunctionInvokeAction(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create action, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  const char* function = attributes.GetValue("function");
  if (function == nullptr || function[0] == 0) {
    Log(0, "Cannot create action, 'function' field is empty.");
    return false;
  }
  if (std::strcmp(function, "OpenUrl") != 0) {
    Log(0, std::string(function) + ": unkown function");
    return false;
  }
  const char* url = attributes.GetValue("arg_url");
  if (url == nullptr) {
    Log(0, "Cannot create action, 'arg_url' field is empty.");
    return false;
  }
  // The command opens only web and mail addresses, never a local file.
  auto* command = new COpenUrlFunctionWrapperCommand;
  GetTargetModel().AddDisconnectable(command, false);
  if (IsQuotedLiteral(url)) {
    auto* literal = new DataModel::Objects::CCaptureString(std::string(url + 1, std::strlen(url) - 2).c_str());
    AddOwnedObject(GetTargetModel(), literal);
    command->Connect(literal);
  } else {
    QueueLinkCommand(new TConnectCommand<COpenUrlFunctionWrapperCommand, DataModel::IConstCaptureString>(
        GetFinder(), command, &COpenUrlFunctionWrapperCommand::Connect, url));
  }
  auto* action = new DataModel::Objects::CAction(command, true);
  GetTargetModel().AddAction(id, static_cast<DataModel::Objects::IConstActionWrapper*>(action), mRequiredIds, true);
  return true;
}

bool CSkinModelFactory::OnActionTrigger(const TAttributes& attributes) {
  const char* actionId = attributes.GetValue("action_id");
  const char* script = attributes.GetValue("script");
  if ((actionId == nullptr || actionId[0] == 0) && (script == nullptr || script[0] == 0)) {
    Log(0, "Cannot create action trigger: empty 'action_id' and 'script' attributes.");
    return false;
  }
  const char* eventIds = attributes.GetValue("event_ids");
  const char* eventId = attributes.GetValue("event_id");
  if ((eventIds == nullptr || eventIds[0] == 0) && (eventId == nullptr || eventId[0] == 0)) {
    Log(0, "Cannot create action trigger: 'event_id' field is empty.");
    return false;
  }
  bool result = true;
  DataModel::Objects::CAction* scriptAction = nullptr;
  // A script, even an empty one, wins over "action_id".
  if (script != nullptr) {
    IAppScriptEngine* engine = GetOrCreateScriptEngine();
    if (engine == nullptr) {
      Log(0, "no script engine available, cannot use script actions.");
    } else {
      AddRequiredIds(attributes.GetValue("requires"), mExposedIds);
      Core::ICommand* command = nullptr;
      if (!mDryBuild)
        command =
            engine->CreateScriptCommand(script, nullptr, mParser->GetCurrentFile(), mParser->GetCurrentLine() - 1);
      scriptAction = new DataModel::Objects::CAction(command, true);
      GetTargetModel().AddDisconnectable(scriptAction, true);
    }
  }
  DataModel::IConstCaptureParam* condition = nullptr;
  if (const char* formula = attributes.GetValue("condition_formula")) {
    std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> function(
        CreateParametrizedConstantFromFormula(formula));
    if (!function) {
      Log(0, "Cannot create action trigger, invalid condition formula.");
      result = false;
    } else {
      auto* object = new DataModel::Objects::CFormulaParam(function.release());
      using TConnect = TConnectByRefWithIdCommand<DataModel::Objects::CFormulaParam, DataModel::IConstCaptureParam>;
      using TConnectCurve =
          TConnectByRefWithIdCommand<DataModel::Objects::CFormulaParam, DataModel::IConstCaptureCurve>;
      using TConnectSurface =
          TConnectByRefWithIdCommand<DataModel::Objects::CFormulaParam, DataModel::IConstCaptureSurface>;
      using TNames = Containers::IConstValueIterator<const char*>;
      auto& pf = object->GetParametrizedFunction();
      for (std::unique_ptr<TNames> n(pf.CreateParameterNamesIterator()); n && !n->IsEnd(); n->Next())
        QueueLinkCommand(new TConnect(GetFinder(), object, &DataModel::Objects::CFormulaParam::ConnectParam,
                                      n->GetValue(), nullptr));
      for (std::unique_ptr<TNames> n(pf.CreateFunctionParameterNamesIterator()); n && !n->IsEnd(); n->Next())
        QueueLinkCommand(new TConnectCurve(GetFinder(), object, &DataModel::Objects::CFormulaParam::ConnectCurve,
                                           n->GetValue(), nullptr));
      for (std::unique_ptr<TNames> n(pf.CreateBinaryFunctionParameterNamesIterator()); n && !n->IsEnd(); n->Next())
        QueueLinkCommand(new TConnectSurface(GetFinder(), object, &DataModel::Objects::CFormulaParam::ConnectSurface,
                                             n->GetValue(), nullptr));
      GetTargetModel().AddDisconnectable(object, true);
      condition = object;
    }
  }
  const char* events = eventIds != nullptr && eventIds[0] != 0 ? eventIds : eventId;
  for (const std::string& event : SplitIds(events)) {
    auto* trigger = new CActionTrigger(GetTargetModel().GetThreadInvoker(), mCaptureTracker);
    GetTargetModel().AddPausable(trigger, true);
    trigger->SetAsync(AttributeEquals(attributes, "async", "true"));
    trigger->SetCondition(condition);
    // Without a script action (no script, or no engine to run it) the
    // trigger runs the action named by "action_id".
    if (scriptAction != nullptr)
      trigger->SetAction(scriptAction);
    else
      QueueLinkCommand(new TConnectCommand<CActionTrigger, DataModel::Objects::IConstAction>(
          GetFinder(), trigger, &CActionTrigger::SetAction, actionId));
    QueueLinkCommand(new TConnectCommand<CActionTrigger, Core::IEventProvider>(
        GetFinder(), trigger, &CActionTrigger::SetEvent, event.c_str()));
  }
  return result;
}

bool CSkinModelFactory::OnTimer(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create timer, id field is empty.");
    return false;
  }
  auto* timer = new CAppEngineTimer(GetTargetModel().GetTimerProvider());
  // The model owns the timer before anything can refuse it.
  AddOwnedObject(GetTargetModel(), timer);
  ExposeEnabled(*timer, attributes, nullptr);
  ExposeRefreshTime(*timer, attributes, "refresh_time_ms");
  GetTargetModel().AddEventProvider((std::string(id) + ".elapsed").c_str(), timer->GetElapsedEvent(), mRequiredIds,
                                    false);
  return true;
}

bool CSkinModelFactory::PreScript(const TAttributes& attributes) {
  AddRequiredIds(attributes.GetValue("requires"));
  return true;
}

bool CSkinModelFactory::OnScript(const TAttributes& attributes) {
  const char* src = attributes.GetValue("src");
  const char* script = attributes.GetValue("script");
  if (src == nullptr && script == nullptr) {
    Log(0, "SCRIPT: missing mandatory src attribute.");
    return false;
  }
  IAppScriptEngine* engine = GetOrCreateScriptEngine();
  if (engine == nullptr) {
    Log(1, "SCRIPT: current engine does not supports scripts.");
    return false;
  }
  if (mParentModel != nullptr) {
    Log(0, "cannot use SCRIPT tag inside of a collection - tag is ignored.");
    return false;
  }
  AddRequiredIds(attributes.GetValue("requires"), mExposedIds);
  if (script != nullptr && script[0] != 0) {
    const std::string section = NextSection(mInlineScriptCounters, mParser->GetCurrentFile());
    return engine->LoadScriptText(section.c_str(), script, mLog, mParser->GetCurrentLine() - 1);
  }
  if (src != nullptr && src[0] != 0) {
    const std::string path = mParser->LocateFile(SkinPaths::MakeAbsolute(src, mParser->GetRootFolder()));
    if (!AttributeEquals(attributes, "preprocess", "true"))
      return engine->LoadScriptFile(path.c_str(), mLog);
    char* raw = nullptr;
    if (!LoadFileContent(path.c_str(), raw)) {
      delete[] raw;
      return true;
    }
    std::unique_ptr<char[]> text(raw);
    std::unique_ptr<char[]> resolved(mParser->ResolveText(text ? text.get() : ""));
    const std::string section = NextSection(mInlineScriptCounters, path);
    return engine->LoadScriptText(section.c_str(), resolved ? resolved.get() : "", mLog, 0);
  }
  return true;
}

bool CSkinModelFactory::OnScriptObjectClass(const TAttributes& attributes) {
  IAppScriptEngine* engine = GetOrCreateScriptEngine();
  if (engine == nullptr) {
    // Nothing records the class without an engine.
    Log(1, "SCRIPT_OBJECT_CLASS: no script engine, class not recorded.");
    return false;
  }
  return engine->SetObjectClass(attributes.GetValue("object_id"), attributes.GetValue("class_name"));
}

} // namespace Wicker::AppEngine
