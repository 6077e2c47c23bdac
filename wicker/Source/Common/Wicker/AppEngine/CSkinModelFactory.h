#pragma once

// Builds a skin model from the MODEL part of a skin or from a model file:
// a pre-parse pass records which ids something refers to, the build pass
// creates the wanted objects and queues their references, and the end of
// MODEL runs the build stages that link and enable the model.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "Wicker/AppEngine/CObjectFinder.h"
#include "Wicker/AppEngine/CSkinModelExposure.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/SkinRefreshTimes.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/ICapture.h"
#include "Wicker/Core/TReturnCommand.h"
#include "Wicker/DataModel/ICollection.h"

namespace Wicker::DataModel::Objects {
class CParamValueToText;
class IParamInfo;
} // namespace Wicker::DataModel::Objects
namespace Wicker::DataModel {
class IObjectInfo;
}
namespace Wicker::Core {
class IRefreshTime;
}

namespace Wicker::AppEngine {

class CSkinModelFactory;

/// A registered action type: its name, its factory (owned or not) and the
/// model factory it belongs to.
class CCustomActionType {
public:
  CCustomActionType(CSkinModelFactory* owner, const char* name, ICustomActionFactory* factory, bool owned);
  ~CCustomActionType();
  CCustomActionType(const CCustomActionType&) = delete;
  CCustomActionType& operator=(const CCustomActionType&) = delete;
  const char* GetName() const { return mName.c_str(); }
  /// Creates an action, connects it once with every id it names made
  /// required, and destroys it; false when none can be made.
  bool PreParseAction(const Containers::IConstNamedAttributes& attributes);
  /// Creates the action under "id" and queues its connection.
  bool BuildAction(const Containers::IConstNamedAttributes& attributes);

private:
  CSkinModelFactory* mOwner;
  std::string mName;
  ICustomActionFactory* mFactory;
  bool mOwned;
};

/// The model factory. Never owns the parser, the log or the models; one
/// thread. A factory is destroyed together with, or after the last pass
/// of, its parser (the parser keeps handlers that refer to it).
class CSkinModelFactory : public virtual ICustomAppModel {
public:
  using TCommand = Core::TIReturnCommand<bool>;
  using TAttributes = Containers::IConstNamedAttributes;

  /// parent: the model this one is built inside (a collection item), or
  /// null. Registers the build handlers on the parser.
  CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model, ISkinModel* parent);
  virtual ~CSkinModelFactory();
  CSkinModelFactory(const CSkinModelFactory&) = delete;
  CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;

  /// Forwards to the parent model if any, else the model; answers the
  /// previous factory.
  virtual IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory);

  bool RegisterCustomActionFactory(const char* type, ICustomActionFactory* factory, bool owned) override;
  void SetDefine(const char* name, const char* value) override;
  const Containers::CNamedAttributes& GetDefines() const { return mDefines; }

  void SetParentModel(ISkinModel* parent);
  /// Parses a model file; with preParse (and no earlier successful
  /// pre-parse) runs PreParseModel first, else every object is built.
  bool ParseModel(const char* path, bool preParse);
  bool PreParseModel(const char* path);
  /// The build stages; the end of MODEL in the build pass.
  bool BuildModel();
  /// The MODEL start of a build pass.
  bool BeginModel(const TAttributes& attributes, bool dryBuild);
  /// The SKIN start: its "refresh_time_ms" and "<id>_refresh_time" go to
  /// the refreshed objects there are, those the host put in the model
  /// (MODEL's start does the same with its own). Objects the skin makes
  /// later keep their elements' times.
  void ReadSkinAttributes(const TAttributes& attributes);
  void RegisterPreParseHandlers();
  void RegisterBuildHandlers();
  /// The COLLECTION and FOREACH starts of the build pass, which the GUI
  /// element handler's starts are too.
  bool BuildCollectionStart(const TAttributes& attributes) { return OnCollection(attributes); }
  bool BuildForEachStart(const TAttributes& attributes) { return OnForEach(attributes); }
  /// A COLLECTION start the build refuses: its content is recorded, so that
  /// nothing inside is built, and dropped at its end; no collection is made.
  void SkipCollectionStart(const TAttributes& attributes) {
    BeginRecording(attributes);
    mCurrentCollection = nullptr;
    mCurrentForEach = nullptr;
  }
  /// At the end of a COLLECTION or FOREACH: its recorded content (the
  /// caller owns it; null when none) and the collection waiting for an
  /// item factory (null when the start refused the element).
  IParsedTemplate* TakeCollectionContent(class CSkinCollectionBase*& pending);
  /// A GUI action type; false when the name is taken (the first stays).
  bool RegisterActionType(const char* name, ICustomActionFactory* factory, bool owned);
  void SetCaptureTracker(Core::ICapture* tracker) { mCaptureTracker = tracker; }
  void SetStoredState(const CModelState* state) { mStoredState = state; }
  /// Empties the persistent ids, the pre-parsed flag, the script counters
  /// and every queued command.
  void ResetBuildState();

  // Operations for the element handlers (and the GUI side).
  /// Every ';' piece of ids (null: nothing) into record (null: required).
  void AddRequiredIds(const char* ids, ISkinModelExposure* record = nullptr);
  const char* RequireAttributeId(const TAttributes& attributes, const char* name);
  void AddPersistentId(const char* id) { mPersistentIds.AddId(id); }
  void QueueLinkCommand(TCommand* command);
  void QueuePostBuildCommand(TCommand* command);
  bool ReadConnectionIds(const TAttributes& attributes, std::string& first, std::string& second);
  bool ReadLinkIds(const TAttributes& attributes, std::string& from, std::string& to);
  /// The target model's engine (made on first use), given the folders its
  /// scripts' files may lie in: the skin's root folder, then the plug-in's
  /// user documents folder (PLUGIN_USER_DOCUMENTS_PATH).
  IAppScriptEngine* GetOrCreateScriptEngine();
  IAppScriptEngine* GetScriptEngine() const;

  // The common attribute readers.
  void ApplyPersistenceFlags(const char* id, const TAttributes& attributes);
  bool ReadObjectInfo(DataModel::IObjectInfo& info, const TAttributes& attributes, const char* prefix);
  bool ReadParamInfo(DataModel::Objects::IParamInfo& info, const TAttributes& attributes, const char* prefix);
  bool ReadValueFormat(DataModel::Objects::CParamValueToText& converter, const TAttributes& attributes);
  bool ExposeEnabled(Core::IEnable& object, const TAttributes& attributes, const char* prefix);
  bool ExposeReverse(DataModel::IReverse& object, const TAttributes& attributes, const char* prefix);
  bool ExposeRefreshTime(Core::IRefreshTime& object, const TAttributes& attributes, const char* name);
  /// The whole file as a new[] block with a 0 after it (null for an empty
  /// file), read only inside the parser's folders and up to the parse's
  /// file limit; the caller delete[]s it.
  bool LoadFileContent(const char* path, char*& out);

  ISkinModel& GetModel() const { return *mModel; }
  ISkinModel* GetParentModel() const { return mParentModel; }
  /// The model that receives published objects and owns them.
  ISkinModel& GetTargetModel() const { return mParentModel != nullptr ? *mParentModel : *mModel; }
  IAppObjectsDictionary& GetObjectsDictionary() const { return *mObjects; }
  /// What the queued commands look ids up with (the factory's dictionary
  /// and log); lives as long as the factory.
  const CObjectFinder* GetFinder() const { return mFinder.get(); }
  ISkinModelExposure& GetRequiredIds() const { return *mRequiredIds; }
  ISkinModelExposure& GetExposedIds() const { return *mExposedIds; }
  const CSkinModelExposure& GetPersistentIds() const { return mPersistentIds; }
  Core::IMessageLog* GetMessageLog() const { return mLog; }
  CSkinParser& GetParser() const { return *mParser; }
  /// The folder of the file the parser reads now (the root folder when it
  /// names none): what an element's relative paths are read against.
  std::string GetElementFolder() const;
  bool IsPreParsed() const { return mPreParsed; }
  bool IsDryBuild() const { return mDryBuild; }
  /// Whether the required ids want id (a null or empty id: no).
  bool IsWanted(const char* id) const;
  void Log(int level, const std::string& text) const;

  /// The largest finite double in "%f" form, the value of "_PARAM_MAX_".
  static std::string MaxParamText();

private:
  struct SActionTypeMaps;
  using TTypeMap = std::unordered_map<std::string, std::unique_ptr<CCustomActionType>>;

  void HandDefinesToParser();
  /// "alive": a boolean over the model's enabled state.
  bool PublishAlive();
  /// A switch of an object as the parameter "<id>.<prefix><word>" when the
  /// element has an id and the required ids want the name (else true).
  template <class T> bool PublishSwitch(const TAttributes& attributes, const char* prefix, const char* word,
                                        std::function<T()> get, std::function<void(T)> set,
                                        Core::IEventProvider* changed);
  bool RunCommands(std::list<TCommand*>& commands);
  static void DestroyCommands(std::list<TCommand*>& commands);
  void BeginRecording(const TAttributes& attributes);
  const CCustomActionType* FindActionType(const char* name) const;
  bool InsertActionType(TTypeMap& map, const char* name, ICustomActionFactory* factory, bool owned);

  // Pre-parse handlers.
  bool PreModel(const TAttributes& attributes);
  bool PreObjectId(const TAttributes& attributes);
  bool PreFormulaParam(const TAttributes& attributes);
  bool PreFormulaCurve(const TAttributes& attributes);
  bool PreFormulaSurface(const TAttributes& attributes);
  bool PreCurveValueParam(const TAttributes& attributes);
  bool PreSurfaceValueParam(const TAttributes& attributes);
  bool PreParamIdObject(const TAttributes& attributes);
  bool PreCurveIdObject(const TAttributes& attributes);
  bool PreIdLists(const TAttributes& attributes);
  bool PreLink(const TAttributes& attributes);
  bool PreMultiLink(const TAttributes& attributes);
  bool PreConnection(const TAttributes& attributes);
  bool PreAction(const TAttributes& attributes);
  bool PreFunctionInvokeAction(const TAttributes& attributes);
  bool PreActionTrigger(const TAttributes& attributes);
  bool PreScript(const TAttributes& attributes);
  bool PreCollection(const TAttributes& attributes);
  bool PreGroup(const TAttributes& attributes);
  bool PreCollectionEnd();
  bool PreForEachEnd();

  // Build handlers.
  bool OnModel(const TAttributes& attributes) { return BeginModel(attributes, false); }
  bool OnParam(const TAttributes& attributes);
  bool OnFormulaParam(const TAttributes& attributes);
  bool OnCurveValueParam(const TAttributes& attributes);
  bool OnSurfaceValueParam(const TAttributes& attributes);
  bool OnCurveFromParamOverTime(const TAttributes& attributes);
  bool OnSurfaceFromCurveOverTime(const TAttributes& attributes);
  bool OnCurve(const TAttributes& attributes);
  bool OnFormulaCurve(const TAttributes& attributes);
  bool OnSurface(const TAttributes& attributes);
  bool OnFormulaSurface(const TAttributes& attributes);
  bool OnString(const TAttributes& attributes);
  bool OnProperty(const TAttributes& attributes);
  bool OnConstPropertySelector(const TAttributes& attributes);
  bool OnParamLink(const TAttributes& attributes);
  bool OnParamToStringLink(const TAttributes& attributes);
  bool OnParamAnimatedLink(const TAttributes& attributes);
  /// A one-to-one link whose ends are its source and target kinds.
  template <class TLink> bool OnPlainLink(const TAttributes& attributes);
  bool OnStringMultiLink(const TAttributes& attributes);
  bool OnCurveMultiLink(const TAttributes& attributes);
  bool OnParamAnimator(const TAttributes& attributes);
  bool OnParamMultiLink(const TAttributes& attributes);
  bool OnParamConnection(const TAttributes& attributes);
  bool OnAction(const TAttributes& attributes);
  bool OnFunctionInvokeAction(const TAttributes& attributes);
  bool OnTimer(const TAttributes& attributes);
  bool OnScript(const TAttributes& attributes);
  bool OnScriptObjectClass(const TAttributes& attributes);
  bool OnCollection(const TAttributes& attributes);
  bool OnForEach(const TAttributes& attributes);
  bool OnCollectionEnd();
  bool OnGroup(const TAttributes& attributes);
  bool OnActionTrigger(const TAttributes& attributes);
  bool OnPersistentObjects(const TAttributes& attributes);
  bool OnExposedObjects(const TAttributes& attributes);

  const CModelState* mStoredState = nullptr;
  std::list<TCommand*> mPreLinkCommands;
  std::list<DataModel::IConstCollection*> mCollections;
  std::list<TCommand*> mCollectionCountCommands;
  std::list<TCommand*> mLinkCommands;
  std::list<TCommand*> mPostBuildCommands;
  CSkinModelExposure mPersistentIds;
  Core::IMessageLog* mLog;
  CSkinParser* mParser;
  ISkinModel* mModel;
  ISkinModel* mParentModel = nullptr;
  IAppObjectsDictionary* mObjects = nullptr;
  ISkinModelExposure* mRequiredIds = nullptr;
  ISkinModelExposure* mExposedIds = nullptr;
  bool mPreParsed = false;
  DataModel::IConstCollection* mCurrentForEach = nullptr;
  DataModel::ICollection* mCurrentCollection = nullptr;
  Containers::CNamedAttributes mDefines;
  std::map<std::string, int> mInlineScriptCounters;
  TTypeMap mApplicationActionTypes;
  TTypeMap mBuiltInActionTypes;
  bool mEnableAtEnd = true;
  Core::ICapture* mCaptureTracker = nullptr;
  bool mDryBuild = false;
  // The attributes of the COLLECTION or FOREACH elements whose content is
  // being recorded.
  std::list<std::unique_ptr<Containers::CNamedAttributes>> mRecordedAttributes;
  std::unique_ptr<CObjectFinder> mFinder;
  // A root element's refresh times, to the refreshed objects there are.
  void ApplyRefreshTimes(const CSkinRefreshTimes& times);
};

} // namespace Wicker::AppEngine
