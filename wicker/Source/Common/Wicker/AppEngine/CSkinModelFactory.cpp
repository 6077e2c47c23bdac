/*
 * Builds a skin model from the elements a parser reports. A model file is normally read twice: the
 * first pass collects the ids that elements refer to, the second creates the objects and queues
 * commands for work that needs other objects to exist. The end of the MODEL element then runs
 * BuildModel, which publishes, compiles, links and finally enables the model in a fixed order. A
 * collection item has no file pass of its own: its creator calls BeginModel, replays the recorded
 * content and calls BuildModel directly. With a parent model set, object lookup and the required
 * and exposed id records are the parent's, so items and parent share one set of names.
 */
#include "Wicker/AppEngine/CSkinModelFactory.h"

#include "Wicker/AppEngine/CSkinCollectionBase.h"

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CASAppScriptEngineFactory.h"
#include "Wicker/AppEngine/ConnectLinkEndpoints.h"
#include "Wicker/AppEngine/IParsedTemplate.h"
#include "Wicker/DataModel/Objects/CCaptureCurveLink.h"
#include "Wicker/DataModel/Objects/CCaptureCustomPropertyLink.h"
#include "Wicker/DataModel/Objects/CCaptureStringLink.h"
#include "Wicker/DataModel/Objects/CCaptureSurfaceLink.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::AppEngine {

namespace {

// Walks a dictionary's ids with their objects, in dictionary order; the
// pairs are copied first so the callback may add to another dictionary.
std::vector<std::pair<std::string, Runtime::IDynamicObject*>>
Entries(const Runtime::IConstDynamicObjectsDictionary& objects) {
  // The pairs hold plain object pointers, so a list is good only while the dictionary's objects
  // live.
  std::vector<std::pair<std::string, Runtime::IDynamicObject*>> entries;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  for (; ids && !ids->IsEnd(); ids->Next()) {
    const char* id = ids->GetValue();
    entries.emplace_back(id, objects.FindObject(id));
  }
  return entries;
}

} // namespace

std::string CSkinModelFactory::MaxParamText() {
  // "%f" of DBL_MAX in the C locale, written without touching the process
  // locale: the integer digits cannot carry a decimal separator, and the
  // fraction of an integer-valued double is six zeros.
  char digits[400];
  // DBL_MAX is about 1.8e308, which prints as 309 digits, so 400 characters hold it with the
  // terminator.
  std::snprintf(digits, sizeof digits, "%.0f", DBL_MAX);
  return std::string(digits) + ".000000";
}

// The parser's variables are copied before _PARAM_MAX_ is set, so the value set here is the later
// one. Only a model without a parent is given the script engine factory. The build handlers are
// registered at once because a collection item replays its content without going through
// ParseModel.
CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model, ISkinModel* parent)
    : mLog(log), mParser(parser), mModel(model) {
  SetParentModel(parent);
  if (parent == nullptr)
    mModel->SetScriptEngineFactory(&CASAppScriptEngineFactory::Instance());
  const Containers::CNamedAttributes& existing = mParser->GetVariables();
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(existing.CreateNameIterator());
  for (; names && !names->IsEnd(); names->Next())
    mDefines.SetAttribute(names->GetValue(), existing.GetValue(names->GetValue()));
  mDefines.SetAttribute("_PARAM_MAX_", MaxParamText().c_str());
  RegisterBuildHandlers();
}

// ResetBuildState leaves the post-build commands alone, so they are deleted separately here.
// Commands still queued at this point are dropped without being run.
CSkinModelFactory::~CSkinModelFactory() {
  ResetBuildState();
  DestroyCommands(mPostBuildCommands);
  mApplicationActionTypes.clear();
  mBuiltInActionTypes.clear();
}

// Drops what one build has gathered, without executing any queued command. The post-build commands
// and the list of collections are not touched; a caller that abandons the build has to empty those
// itself, as ParseModel does after a stop.
void CSkinModelFactory::ResetBuildState() {
  mPersistentIds.Clear();
  mPreParsed = false;
  mInlineScriptCounters.clear();
  DestroyCommands(mPreLinkCommands);
  DestroyCommands(mCollectionCountCommands);
  DestroyCommands(mLinkCommands);
}

void CSkinModelFactory::DestroyCommands(std::list<TCommand*>& commands) {
  for (TCommand* command : commands)
    delete command;
  commands.clear();
}

// Runs the commands in queue order and deletes each after its turn. A failure does not end the
// run: Execute stands left of the &&, so with answers true, false, true all three run and the
// result is false.
bool CSkinModelFactory::RunCommands(std::list<TCommand*>& commands) {
  bool all = true;
  // A command may queue another (a link that publishes); run until empty.
  while (!commands.empty()) {
    // The command leaves the list before it runs, so the list holds only waiting commands while
    // Execute may append to it.
    std::unique_ptr<TCommand> command(commands.front());
    commands.pop_front();
    all = command->Execute() && all;
  }
  return all;
}

// Chooses whose dictionary and id records the build works on: the parent's if there is one,
// otherwise the model's own. mModel must already be set, since a null parent makes it the source.
// The finder is made anew because it is bound to the dictionary chosen here.
void CSkinModelFactory::SetParentModel(ISkinModel* parent) {
  mParentModel = parent;
  ISkinModel& source = parent != nullptr ? *parent : *mModel;
  mObjects = &source.GetObjects();
  mRequiredIds = &source.GetRequiredObjects();
  mExposedIds = &source.GetExposedIds();
  mFinder = std::make_unique<CObjectFinder>(mObjects, mLog);
}

IAppScriptEngineFactory* CSkinModelFactory::SetScriptEngineFactory(IAppScriptEngineFactory* factory) {
  return GetTargetModel().SetScriptEngineFactory(factory);
}

IAppScriptEngine* CSkinModelFactory::GetOrCreateScriptEngine() {
  IAppScriptEngine* engine = GetTargetModel().GetOrCreateScriptEngine();
  if (engine == nullptr)
    return nullptr;
  // A skin is downloaded: every script it runs (its SCRIPT sections, its
  // actions, triggers, value-change and canvas scripts) reaches files in
  // its own folder and the plug-in's user documents folder, and nowhere
  // else. Handed whenever an element asks for the engine, so the folders
  // are there whichever element comes first.
  std::vector<std::string> folders;
  // A null or empty path adds no folder, so the engine may be handed an empty list. The list is
  // built anew on each request and follows the current root folder and define.
  if (const char* root = mParser->GetRootFolder(); root != nullptr && *root != 0)
    folders.emplace_back(root);
  if (const char* documents = mDefines.GetValue("PLUGIN_USER_DOCUMENTS_PATH"); documents != nullptr && *documents != 0)
    folders.emplace_back(documents);
  engine->SetFileFolders(folders);
  return engine;
}

IAppScriptEngine* CSkinModelFactory::GetScriptEngine() const {
  return GetTargetModel().GetScriptEngine();
}

void CSkinModelFactory::Log(int level, const std::string& text) const {
  if (mLog != nullptr)
    mLog->Log(level, text.c_str(), 0);
}

// The empty id is ruled out first, because the pattern "*" in the required record would match it
// too.
bool CSkinModelFactory::IsWanted(const char* id) const {
  return id != nullptr && id[0] != 0 && mRequiredIds->IsExposed(id);
}

// For a current file "skins/blue/model.xml" this gives "skins/blue"; a file name without '/' gives
// the parser's root folder.
std::string CSkinModelFactory::GetElementFolder() const {
  const std::string file = mParser->GetCurrentFile();
  return file.find('/') != std::string::npos ? file.substr(0, file.rfind('/')) : std::string(mParser->GetRootFolder());
}

// A null value is stored as an empty text. The define reaches the parser at the next
// HandDefinesToParser, which runs before each file pass, so one set during a pass is not seen by
// the parser through this route until the next.
void CSkinModelFactory::SetDefine(const char* name, const char* value) {
  if (name != nullptr)
    mDefines.SetAttribute(name, value != nullptr ? value : "");
}

void CSkinModelFactory::HandDefinesToParser() {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(mDefines.CreateNameIterator());
  for (; names && !names->IsEnd(); names->Next())
    mParser->SetVariable(names->GetValue(), mDefines.GetValue(names->GetValue()));
}

// Returns false for a null factory, a null name or a name already in this map; the first
// registration of a name stays. An owned factory is given up by the caller even when the name is
// refused.
bool CSkinModelFactory::InsertActionType(TTypeMap& map, const char* name, ICustomActionFactory* factory, bool owned) {
  if (factory == nullptr)
    return false;
  factory->SetMessageLog(mLog);
  // The entry is made before the name is checked so that its destructor can release a refused
  // factory.
  auto entry = std::make_unique<CCustomActionType>(this, name, factory, owned);
  if (name == nullptr || map.count(name) != 0)
    return false; // the entry releases the factory as its ownership says
  map.emplace(name, std::move(entry));
  return true;
}

bool CSkinModelFactory::RegisterCustomActionFactory(const char* type, ICustomActionFactory* factory, bool owned) {
  return InsertActionType(mApplicationActionTypes, type, factory, owned);
}

bool CSkinModelFactory::RegisterActionType(const char* name, ICustomActionFactory* factory, bool owned) {
  return InsertActionType(mBuiltInActionTypes, name, factory, owned);
}

// The application's types are searched first, so one of them hides a built-in type of the same
// name. The two maps are filled separately, and a name may therefore stand in both.
const CCustomActionType* CSkinModelFactory::FindActionType(const char* name) const {
  if (name == nullptr)
    return nullptr;
  for (const TTypeMap* map : {&mApplicationActionTypes, &mBuiltInActionTypes}) {
    auto it = map->find(name);
    if (it != map->end())
      return it->second.get();
  }
  return nullptr;
}

// Splits the text into ids and adds each to the given record, or to the required ids when the
// record is null.
void CSkinModelFactory::AddRequiredIds(const char* ids, ISkinModelExposure* record) {
  if (ids == nullptr)
    return;
  ISkinModelExposure& target = record != nullptr ? *record : *mRequiredIds;
  for (const std::string& id : SplitIds(ids))
    target.AddId(id.c_str());
}

// Marks the object an attribute refers to as required and hands the attribute's value back, null
// if it is absent.
const char* CSkinModelFactory::RequireAttributeId(const TAttributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  if (value != nullptr)
    mRequiredIds->AddId(value);
  return value;
}

// The factory owns the command from here on and deletes it after running it or when the build is
// dropped. A null command is ignored.
void CSkinModelFactory::QueueLinkCommand(TCommand* command) {
  if (command != nullptr)
    mLinkCommands.push_back(command);
}

// Ownership is as for link commands, but these run after the links, so they can count on the link
// stage having been carried out.
void CSkinModelFactory::QueuePostBuildCommand(TCommand* command) {
  if (command != nullptr)
    mPostBuildCommands.push_back(command);
}

namespace {
// Both texts are set even on failure, with an absent attribute read as empty. If only the first is
// missing the message names the first; if both are missing it names the second.
bool ReadTwoIds(const CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                const char* firstName, const char* secondName, const char* what, std::string& first,
                std::string& second) {
  const char* a = attributes.GetValue(firstName);
  const char* b = attributes.GetValue(secondName);
  first = a != nullptr ? a : "";
  second = b != nullptr ? b : "";
  if (!first.empty() && !second.empty())
    return true;
  // The missing end named is the first when the second is there.
  factory.Log(0, std::string(factory.GetParser().GetCurrentElementName()) + ": invalid " + what + ", missing " +
                     (!second.empty() ? firstName : secondName) + " attribute.");
  return false;
}
} // namespace

bool CSkinModelFactory::ReadConnectionIds(const TAttributes& attributes, std::string& first, std::string& second) {
  return ReadTwoIds(*this, attributes, "id1", "id2", "connection", first, second);
}

bool CSkinModelFactory::ReadLinkIds(const TAttributes& attributes, std::string& from, std::string& to) {
  return ReadTwoIds(*this, attributes, "from", "to", "link", from, to);
}

// Reads the file once just to collect ids. Clearing the handlers first keeps the build handlers,
// registered since construction, from creating objects in this pass. mPreParsed becomes true only
// if the file was parsed and the parser was not stopped.
bool CSkinModelFactory::PreParseModel(const char* path) {
  mParser->ResetElementHandlers();
  mParser->SetRootElementName("MODEL");
  Log(2, "Pre-Parsing the model...");
  RegisterPreParseHandlers();
  HandDefinesToParser();
  mPreParsed = mParser->ParseFile(path) && !mParser->WasStopped();
  return mPreParsed;
}

// Returns whether the file was parsed, not whether BuildModel succeeded by its own account:
// BuildModel runs inside the second ParseFile, as the end handler of MODEL. Defines and handlers
// must therefore be in place before that call.
bool CSkinModelFactory::ParseModel(const char* path, bool preParse) {
  if (mPreParsed || !preParse) {
    // When this call runs no pre-parse of its own, "*" makes IsWanted accept any id that is not
    // empty.
    mRequiredIds->AddId("*");
  } else if (!PreParseModel(path)) {
    // A stopped pre-parse leaves nothing half-built behind: the build
    // pass never runs and the model is emptied.
    ResetBuildState();
    if (mParser->WasStopped()) {
      mModel->SetEnabled(false);
      mModel->Clear();
    }
    Log(0, "Fatal error: model parsing failed");
    return false;
  }
  Log(2, "Parsing the model...");
  // The pre-parse handlers have to go before the build handlers come, as many elements have one in
  // both passes.
  mParser->ResetElementHandlers();
  mParser->SetRootElementName("MODEL");
  RegisterBuildHandlers();
  HandDefinesToParser();
  const bool parsed = mParser->ParseFile(path);
  if (mParser->WasStopped()) {
    // The stages did not run: the queued commands refer to objects of a
    // model that is now emptied (a sub-model only itself; the parent's
    // dictionary keeps what it had).
    ResetBuildState();
    // ResetBuildState does not empty these two lists. Both are emptied before Clear takes away the
    // model's objects, since mCollections holds plain pointers.
    DestroyCommands(mPostBuildCommands);
    mCollections.clear();
    mModel->SetEnabled(false);
    mModel->Clear();
    Log(0, "Fatal error: model parsing failed");
    return false;
  }
  // A parse that failed without a stop does not clear the model; only the answer and the log tell
  // of it.
  if (!parsed) {
    Log(0, "Fatal error: model parsing failed");
    return false;
  }
  return true;
}

// Carries out the stages in order and returns whether they all succeeded. Each stage stands left
// of "&& result", so it still runs after an earlier failure and can log its own errors; only
// setting the collection counts depends on the result so far. BeginModel must have run before,
// because it sets mDryBuild.
bool CSkinModelFactory::BuildModel() {
  bool result = true;
  ISkinModel& target = GetTargetModel();
  // 1. A sub-model publishes its objects in its parent.
  if (mParentModel != nullptr) {
    // Object lookup in a sub-model goes to the parent's dictionary, so its own links can find its
    // objects only after this step. A refused id makes the result false, but the remaining objects
    // are still added.
    for (const auto& [id, object] : Entries(mModel->GetObjects()))
      result = mParentModel->GetObjects().AddObject(id.c_str(), object, 0) && result;
  }
  // 2. FOREACH connections to the collections they iterate.
  Log(2, "Pre-Linking objects (managing dynamic collections)...");
  result = RunCommands(mPreLinkCommands) && result;
  // 3. Collections and the script model are pre-compiled once, by the
  // top model (or by a dry build that exists only for that).
  if (mParentModel == nullptr || mDryBuild) {
    Log(2, "Pre-Compiling Collections...");
    for (DataModel::IConstCollection* collection : mCollections)
      result = collection->Compile() && result;
    IAppScriptEngine* engine = mModel->GetScriptEngine();
    if (engine != nullptr && mParentModel == nullptr) {
      Log(2, "Pre-Compiling Script Model...");
      // A temporary dictionary of what scripts may name: the model's objects whose ids are in the
      // exposed record, then the objects already listed as exposed. An id may come up in both
      // walks; the answer of AddObject is not counted as an error.
      CAppObjectsDictionary visible;
      for (const auto& [id, object] : Entries(mModel->GetObjects()))
        if (mExposedIds->IsExposed(id.c_str()))
          visible.AddObject(id.c_str(), object, 0);
      for (const auto& [id, object] : Entries(mModel->GetExposedObjects()))
        visible.AddObject(id.c_str(), object, 0);
      result = engine->PreCompile(visible, mLog) && result;
    }
    // The placeholders reported the content's errors once and showed the
    // script model every item's objects; a real build drops them (all
    // disconnected first) before the counts make the real items.
    if (!mDryBuild) {
      // Collections that are not a CSkinCollectionBase are passed over in both loops.
      for (DataModel::IConstCollection* collection : mCollections)
        if (auto* base = dynamic_cast<CSkinCollectionBase*>(collection))
          base->DisconnectPlaceholder();
      for (DataModel::IConstCollection* collection : mCollections)
        if (auto* base = dynamic_cast<CSkinCollectionBase*>(collection))
          base->DiscardPlaceholder();
    }
    mCollections.clear();
  }
  // 4. Persistent and exposed objects, then the scripts.
  if (!mDryBuild) {
    Log(2, "Storing objects information...");
    // The walk covers only this model's own objects, while the lists they go into belong to the
    // target model. The persistent ids are gathered by this factory; the exposed ids are the
    // parent's when there is one.
    for (const auto& [id, object] : Entries(mModel->GetObjects())) {
      if (mPersistentIds.IsExposed(id.c_str()))
        target.AddPersistentObject(id.c_str(), object, true);
      if (mExposedIds->IsExposed(id.c_str()))
        target.AddExposedObject(id.c_str(), object);
    }
    if (IAppScriptEngine* engine = target.GetScriptEngine()) {
      // The top model alone builds the script model, from the exposed objects just stored, and
      // does so before the scripts are compiled.
      if (mParentModel == nullptr) {
        Log(2, "Building Script Model...");
        result = engine->BuildModel(target.GetExposedObjects()) && result;
      }
      Log(2, "Compiling Scripts...");
      result = engine->Compile(mLog) && result;
    }
  }
  // 5. Collection counts only for a sound, real build.
  Log(2, "Setting up collections count...");
  // A script that fails to compile leaves the counts unset, so no items are made for a model
  // already known to be faulty. The commands' own answers are not added to the result.
  if (!mDryBuild && result) {
    for (TCommand* command : mCollectionCountCommands)
      command->Execute();
  }
  DestroyCommands(mCollectionCountCommands);
  // 6.-7. References, then what waits for them.
  Log(2, "Linking objects...");
  // Links run in dry builds and after failures too. A link command may still queue a post-build
  // command, which the next stage picks up.
  result = RunCommands(mLinkCommands) && result;
  Log(2, "Executing Post Build Commands");
  // A link command queued during this stage is not run any more: the cleaning below deletes it.
  result = RunCommands(mPostBuildCommands) && result;
  // 8.
  Log(2, "Cleaning...");
  mPersistentIds.Clear();
  // The next ParseModel with pre-parsing asked for will read the file twice again.
  mPreParsed = false;
  mInlineScriptCounters.clear();
  DestroyCommands(mPreLinkCommands);
  DestroyCommands(mCollectionCountCommands);
  DestroyCommands(mLinkCommands);
  // 9.
  if (!mDryBuild) {
    // Stored values go in while the model is still disabled from BeginModel, so it starts with
    // them in place. Neither step depends on the result.
    if (mStoredState != nullptr)
      mModel->RestoreState(*mStoredState);
    if (mEnableAtEnd)
      mModel->SetEnabled(true);
  }
  return result;
}

// Disables the model for the time of the build; BuildModel enables it again if mEnableAtEnd is set
// and the build is not dry. The dry flag is kept for BuildModel, which skips the storing, script,
// count, restore and enable steps on it.
bool CSkinModelFactory::BeginModel(const TAttributes& attributes, bool dryBuild) {
  mDryBuild = dryBuild;
  mModel->SetEnabled(false);
  CSkinRefreshTimes times;
  times.SetModelAttributes(attributes);
  ApplyRefreshTimes(times);
  mModel->SetName(attributes.GetValue("id"));
  // The required record must be filled before the MODEL element starts, by a pre-parse or by "*".
  // A sub-model leaves this object to its parent.
  if (mParentModel == nullptr && mRequiredIds->IsExposed("alive"))
    PublishAlive();
  return true;
}

void CSkinModelFactory::ReadSkinAttributes(const TAttributes& attributes) {
  CSkinRefreshTimes times;
  times.SetSkinAttributes(attributes);
  ApplyRefreshTimes(times);
}

void CSkinModelFactory::ApplyRefreshTimes(const CSkinRefreshTimes& times) {
  // The objects there are now, those the host put in the model; an object
  // made later has only its own element's time (ExposeRefreshTime).
  for (const auto& [id, object] : Entries(mModel->GetObjects())) {
    auto* refresh = Runtime::GetInterface<Core::IRefreshTime>(object);
    if (refresh == nullptr)
      continue;
    // An answer of -1 leaves the object's own refresh time as it is.
    const int time = times.TimeFor(id);
    if (time != -1)
      refresh->SetRefreshTime(time);
  }
}

// Takes only the name; the enabled state, the refresh times and the "alive" object are left to the
// build pass.
bool CSkinModelFactory::PreModel(const TAttributes& attributes) {
  mModel->SetName(attributes.GetValue("id"));
  return true;
}

// Handlers for the pass that collects ids. MODEL has no end handler here, so BuildModel does not
// run in this pass. An element that refers to objects by id needs an entry here as well as in
// RegisterBuildHandlers, or the objects it names may not count as required.
void CSkinModelFactory::RegisterPreParseHandlers() {
  CSkinParser& p = *mParser;
  p.RegisterStartHandler("MODEL", this, &CSkinModelFactory::PreModel);
  for (const char* name : {"PARAM", "CURVE", "SURFACE", "STRING", "PROPERTY"})
    p.RegisterStartHandler(name, this, &CSkinModelFactory::PreObjectId);
  p.RegisterStartHandler("FORMULA_PARAM", this, &CSkinModelFactory::PreFormulaParam);
  p.RegisterStartHandler("FORMULA_CURVE", this, &CSkinModelFactory::PreFormulaCurve);
  p.RegisterStartHandler("FORMULA_SURFACE", this, &CSkinModelFactory::PreFormulaSurface);
  p.RegisterStartHandler("CURVE_VALUE_PARAM", this, &CSkinModelFactory::PreCurveValueParam);
  p.RegisterStartHandler("SURFACE_VALUE_PARAM", this, &CSkinModelFactory::PreSurfaceValueParam);
  for (const char* name : {"PARAM_ANIMATOR", "CURVE_FROM_PARAM_OVER_TIME"})
    p.RegisterStartHandler(name, this, &CSkinModelFactory::PreParamIdObject);
  p.RegisterStartHandler("SURFACE_FROM_CURVE_OVER_TIME", this, &CSkinModelFactory::PreCurveIdObject);
  for (const char* name :
       {"CONST_PROPERTY_SELECTOR", "PERSISTENT_PARAMS", "PERSISTENT_OBJECTS", "EXPOSED_OBJECTS", "REQUIRED_OBJECTS"})
    p.RegisterStartHandler(name, this, &CSkinModelFactory::PreIdLists);
  for (const char* name : {"PARAM_LINK", "PARAM_TO_STRING_LINK", "PARAM_ANIMATED_LINK", "CURVE_LINK", "SURFACE_LINK",
                           "STRING_LINK", "PROPERTY_LINK"})
    p.RegisterStartHandler(name, this, &CSkinModelFactory::PreLink);
  for (const char* name : {"PARAM_MULTI_LINK", "CURVE_MULTI_LINK", "STRING_MULTI_LINK"})
    p.RegisterStartHandler(name, this, &CSkinModelFactory::PreMultiLink);
  p.RegisterStartHandler("PARAM_CONNECTION", this, &CSkinModelFactory::PreConnection);
  p.RegisterStartHandler("ACTION", this, &CSkinModelFactory::PreAction);
  p.RegisterStartHandler("FUNCTION_INVOKE_ACTION", this, &CSkinModelFactory::PreFunctionInvokeAction);
  p.RegisterStartHandler("ACTION_TRIGGER", this, &CSkinModelFactory::PreActionTrigger);
  p.RegisterStartHandler("SCRIPT", this, &CSkinModelFactory::PreScript);
  for (const char* name : {"COLLECTION", "FOREACH"})
    p.RegisterStartHandler(name, this, &CSkinModelFactory::PreCollection);
  // COLLECTION and FOREACH share their start handler in this pass but end differently; in the
  // build pass it is the other way round.
  p.RegisterEndHandler("COLLECTION", this, &CSkinModelFactory::PreCollectionEnd);
  p.RegisterEndHandler("FOREACH", this, &CSkinModelFactory::PreForEachEnd);
  p.RegisterStartHandler("GROUP", this, &CSkinModelFactory::PreGroup);
}

// Handlers for the pass that creates objects. REQUIRED_OBJECTS is absent because its ids serve
// only the first pass, while TIMER and SCRIPT_OBJECT_CLASS appear only here.
void CSkinModelFactory::RegisterBuildHandlers() {
  CSkinParser& p = *mParser;
  p.RegisterStartHandler("MODEL", this, &CSkinModelFactory::OnModel);
  // Runs when the whole MODEL element has been read, so queued commands may refer to objects
  // declared later in the file than the element that queued them.
  p.RegisterEndHandler("MODEL", this, &CSkinModelFactory::BuildModel);
  p.RegisterStartHandler("PARAM", this, &CSkinModelFactory::OnParam);
  p.RegisterStartHandler("FORMULA_PARAM", this, &CSkinModelFactory::OnFormulaParam);
  p.RegisterStartHandler("CURVE_VALUE_PARAM", this, &CSkinModelFactory::OnCurveValueParam);
  p.RegisterStartHandler("SURFACE_VALUE_PARAM", this, &CSkinModelFactory::OnSurfaceValueParam);
  p.RegisterStartHandler("CURVE_FROM_PARAM_OVER_TIME", this, &CSkinModelFactory::OnCurveFromParamOverTime);
  p.RegisterStartHandler("SURFACE_FROM_CURVE_OVER_TIME", this, &CSkinModelFactory::OnSurfaceFromCurveOverTime);
  p.RegisterStartHandler("CURVE", this, &CSkinModelFactory::OnCurve);
  p.RegisterStartHandler("FORMULA_CURVE", this, &CSkinModelFactory::OnFormulaCurve);
  p.RegisterStartHandler("SURFACE", this, &CSkinModelFactory::OnSurface);
  p.RegisterStartHandler("FORMULA_SURFACE", this, &CSkinModelFactory::OnFormulaSurface);
  p.RegisterStartHandler("STRING", this, &CSkinModelFactory::OnString);
  p.RegisterStartHandler("PROPERTY", this, &CSkinModelFactory::OnProperty);
  p.RegisterStartHandler("CONST_PROPERTY_SELECTOR", this, &CSkinModelFactory::OnConstPropertySelector);
  p.RegisterStartHandler("PARAM_LINK", this, &CSkinModelFactory::OnParamLink);
  p.RegisterStartHandler("PARAM_TO_STRING_LINK", this, &CSkinModelFactory::OnParamToStringLink);
  p.RegisterStartHandler("PARAM_ANIMATED_LINK", this, &CSkinModelFactory::OnParamAnimatedLink);
  using namespace DataModel::Objects;
  // These four links differ only in the class of link they create, so one template handles them.
  p.RegisterStartHandler("STRING_LINK", this, &CSkinModelFactory::OnPlainLink<CCaptureStringLink>);
  p.RegisterStartHandler("CURVE_LINK", this, &CSkinModelFactory::OnPlainLink<CCaptureCurveLink>);
  p.RegisterStartHandler("SURFACE_LINK", this, &CSkinModelFactory::OnPlainLink<CCaptureSurfaceLink>);
  p.RegisterStartHandler("PROPERTY_LINK", this, &CSkinModelFactory::OnPlainLink<CCaptureCustomPropertyLink>);
  p.RegisterStartHandler("STRING_MULTI_LINK", this, &CSkinModelFactory::OnStringMultiLink);
  p.RegisterStartHandler("CURVE_MULTI_LINK", this, &CSkinModelFactory::OnCurveMultiLink);
  p.RegisterStartHandler("PARAM_ANIMATOR", this, &CSkinModelFactory::OnParamAnimator);
  p.RegisterStartHandler("PARAM_MULTI_LINK", this, &CSkinModelFactory::OnParamMultiLink);
  p.RegisterStartHandler("PARAM_CONNECTION", this, &CSkinModelFactory::OnParamConnection);
  p.RegisterStartHandler("ACTION", this, &CSkinModelFactory::OnAction);
  p.RegisterStartHandler("FUNCTION_INVOKE_ACTION", this, &CSkinModelFactory::OnFunctionInvokeAction);
  p.RegisterStartHandler("TIMER", this, &CSkinModelFactory::OnTimer);
  p.RegisterStartHandler("SCRIPT", this, &CSkinModelFactory::OnScript);
  p.RegisterStartHandler("SCRIPT_OBJECT_CLASS", this, &CSkinModelFactory::OnScriptObjectClass);
  p.RegisterStartHandler("COLLECTION", this, &CSkinModelFactory::OnCollection);
  p.RegisterStartHandler("FOREACH", this, &CSkinModelFactory::OnForEach);
  p.RegisterEndHandler("COLLECTION", this, &CSkinModelFactory::OnCollectionEnd);
  p.RegisterEndHandler("FOREACH", this, &CSkinModelFactory::OnCollectionEnd);
  for (const char* name : {"PERSISTENT_PARAMS", "PERSISTENT_OBJECTS"})
    p.RegisterStartHandler(name, this, &CSkinModelFactory::OnPersistentObjects);
  p.RegisterStartHandler("EXPOSED_OBJECTS", this, &CSkinModelFactory::OnExposedObjects);
  p.RegisterStartHandler("GROUP", this, &CSkinModelFactory::OnGroup);
  p.RegisterStartHandler("ACTION_TRIGGER", this, &CSkinModelFactory::OnActionTrigger);
}

} // namespace Wicker::AppEngine
