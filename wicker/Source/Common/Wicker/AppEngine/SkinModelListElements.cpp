// The pre-parse handlers (which ids something refers to), the id-list
// elements (PERSISTENT_PARAMS, PERSISTENT_OBJECTS, EXPOSED_OBJECTS,
// REQUIRED_OBJECTS), COLLECTION and FOREACH with both their ends, and
// GROUP.

#include <algorithm>
#include <memory>
#include <vector>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/CheckFormulaReferences.h"
#include "Wicker/AppEngine/ConnectLinkEndpoints.h"
#include "Wicker/AppEngine/Formula/FormulaBuilders.h"
#include "Wicker/AppEngine/CForEachSkinCollection.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/CSkinModelCollectionItemFactory.h"
#include "Wicker/AppEngine/CSkinParserPublicState.h"
#include "Wicker/AppEngine/IParsedTemplate.h"
#include "Wicker/AppEngine/PublishedProperties.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/AppEngine/SkinModelSwitchParam.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/CObjectsGroup.h"

namespace Wicker::AppEngine {

// The attributes are copied because they are needed again at the end of the element. Each copy has
// its own heap allocation, so its address stays the same while the list grows and shrinks;
// SRecorded later finds the entry by that address.
void CSkinModelFactory::BeginRecording(const TAttributes& attributes) {
  // The parser hands the map back with the content; a nested element
  // (ignored while a recording runs) gets its map back at its own end.
  mRecordedAttributes.push_back(std::make_unique<Containers::CNamedAttributes>(attributes));
  // The parser gets only a raw pointer. The entry must therefore stay in mRecordedAttributes until
  // the matching end handler takes it out.
  mParser->BeginRecordingContent(mRecordedAttributes.back().get());
}

// An object marked persistent or exposed is needed for its own sake, even when nothing else refers
// to it, so its id is recorded as required. Other objects are recorded only when something names
// them. The result is true on every path.
bool CSkinModelFactory::PreObjectId(const TAttributes& attributes) {
  if (!AttributeEquals(attributes, "persistent", "true") && !AttributeEquals(attributes, "exposed", "true"))
    return true;
  // Present, even empty, is recorded.
  if (const char* id = attributes.GetValue("id"))
    mRequiredIds->AddId(id);
  return true;
}

namespace {
template <class T> bool CheckFormula(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes,
                                     Math::TIParametrizedFunction<T>* built) {
  // Ownership is taken before the id test, so the function is freed on the early return too. One
  // that did not build arrives as null and is passed on as such to CheckFormulaReferences.
  std::unique_ptr<Math::TIParametrizedFunction<T>> function(built);
  const char* id = attributes.GetValue("id");
  if (id == nullptr || id[0] == 0)
    return true;
  return CheckFormulaReferences<T>(id, function.get(), factory.GetRequiredIds(), factory.GetMessageLog());
}
// An empty name counts as missing here, the same rule ReadResponse applies to a link's variable.
const char* VariableOf(const Containers::IConstNamedAttributes& attributes, const char* name, const char* fallback) {
  const char* variable = attributes.GetValue(name);
  return variable != nullptr && variable[0] != 0 ? variable : fallback;
}
} // namespace

// A formula object without an id is not built or checked in this pass, but PreObjectId still sees
// its attributes.
bool CSkinModelFactory::PreFormulaParam(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  bool result = true;
  if (id != nullptr && id[0] != 0)
    result = CheckFormula(*this, attributes, CreateParametrizedConstantFromFormula(attributes.GetValue("formula")));
  // PreObjectId stands first so that the id is recorded even when the formula was refused; the
  // false result is kept all the same.
  return PreObjectId(attributes) && result;
}

bool CSkinModelFactory::PreFormulaCurve(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  bool result = true;
  if (id != nullptr && id[0] != 0)
    result = CheckFormula(
        *this, attributes,
        CreateParametrizedFunctionFromFormula(attributes.GetValue("formula"), VariableOf(attributes, "variable", "x")));
  return PreObjectId(attributes) && result;
}

// The two variable names fall back independently: x_variable="u" alone gives a formula over u and
// y.
bool CSkinModelFactory::PreFormulaSurface(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  bool result = true;
  if (id != nullptr && id[0] != 0)
    result = CheckFormula(*this, attributes,
                          CreateParametrizedBinaryFunctionFromFormula(attributes.GetValue("formula"),
                                                                      VariableOf(attributes, "x_variable", "x"),
                                                                      VariableOf(attributes, "y_variable", "y")));
  return PreObjectId(attributes) && result;
}

// The curve and the x param are inputs of this object, so their ids are marked as required whether
// or not the object itself turns out to be wanted.
bool CSkinModelFactory::PreCurveValueParam(const TAttributes& attributes) {
  RequireAttributeId(attributes, "curve_id");
  RequireAttributeId(attributes, "x_param_id");
  return PreObjectId(attributes);
}

bool CSkinModelFactory::PreSurfaceValueParam(const TAttributes& attributes) {
  RequireAttributeId(attributes, "surface_id");
  RequireAttributeId(attributes, "x_param_id");
  RequireAttributeId(attributes, "y_param_id");
  return PreObjectId(attributes);
}

bool CSkinModelFactory::PreParamIdObject(const TAttributes& attributes) {
  RequireAttributeId(attributes, "param_id");
  return PreObjectId(attributes);
}

bool CSkinModelFactory::PreCurveIdObject(const TAttributes& attributes) {
  RequireAttributeId(attributes, "curve_id");
  return PreObjectId(attributes);
}

// Only the two lists matter for these elements; they have no object of their own, so PreObjectId
// is not called.
bool CSkinModelFactory::PreIdLists(const TAttributes& attributes) {
  AddRequiredIds(attributes.GetValue("object_ids"));
  AddRequiredIds(attributes.GetValue("param_ids"));
  return true;
}

bool CSkinModelFactory::PreLink(const TAttributes& attributes) {
  // Each end is one id, whatever it contains.
  std::string from, to;
  // Unreadable ids are passed over without failing the pre-parse. The On... handlers read them
  // again and return false there.
  if (ReadLinkIds(attributes, from, to)) {
    mRequiredIds->AddId(from.c_str());
    mRequiredIds->AddId(to.c_str());
  }
  return true;
}

// Here the ends are lists and go through AddRequiredIds, in step with the multi-link handlers,
// which connect every piece separately. A link type moved between PreLink and this handler must
// change its On... handler in the same way.
bool CSkinModelFactory::PreMultiLink(const TAttributes& attributes) {
  std::string from, to;
  if (ReadLinkIds(attributes, from, to)) {
    AddRequiredIds(from.c_str());
    AddRequiredIds(to.c_str());
  }
  return true;
}

bool CSkinModelFactory::PreConnection(const TAttributes& attributes) {
  std::string first, second;
  if (ReadConnectionIds(attributes, first, second)) {
    mRequiredIds->AddId(first.c_str());
    mRequiredIds->AddId(second.c_str());
  }
  return true;
}

// All ids the trigger refers to are recorded before the condition is checked, so a condition that
// fails does not lose them.
bool CSkinModelFactory::PreActionTrigger(const TAttributes& attributes) {
  RequireAttributeId(attributes, "action_id");
  AddRequiredIds(attributes.GetValue("event_id"));
  AddRequiredIds(attributes.GetValue("event_ids"));
  AddRequiredIds(attributes.GetValue("requires"));
  // A condition that does not build fails the pre-parse, as a formula
  // object's does.
  if (const char* condition = attributes.GetValue("condition_formula"))
    return CheckFormulaReferences<Math::IConstant>(
        "ACTION_TRIGGER",
        std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>>(CreateParametrizedConstantFromFormula(condition))
            .get(),
        *mRequiredIds, mLog);
  return true;
}

bool CSkinModelFactory::PreGroup(const TAttributes& attributes) {
  // The members are recorded without asking whether the group is wanted; that question is settled
  // later by IsWanted in OnGroup.
  AddRequiredIds(attributes.GetValue("object_ids"));
  return PreObjectId(attributes);
}

bool CSkinModelFactory::PreCollection(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  // What gets recorded is the count param and not the collection: id="voices" with exposed="true"
  // adds "voices.count". This is what later makes OnCollection create that param.
  if (id != nullptr && id[0] != 0 &&
      (AttributeEquals(attributes, "persistent", "true") || AttributeEquals(attributes, "exposed", "true")))
    mRequiredIds->AddId((std::string(id) + ".count").c_str());
  // Recording starts for every collection, with or without an id, because the end handler expects
  // to take the content back.
  BeginRecording(attributes);
  return true;
}

namespace {
// Takes what the parser recorded for the element that ends, with the
// element's attributes (owned from here).
struct SRecorded {
  // Both members stay null when the parser has nothing to hand back, so users of this struct test
  // them first.
  std::unique_ptr<IParsedTemplate> content;
  std::unique_ptr<Containers::CNamedAttributes> attributes;
  SRecorded(CSkinParser& parser, std::list<std::unique_ptr<Containers::CNamedAttributes>>& owned) {
    // The parser reports which map belongs to the content by pointer. Starting from null means
    // that no list entry matches if it sets nothing.
    Containers::INamedAttributes* taken = nullptr;
    content.reset(parser.TakeRecordedContent(taken));
    for (auto it = owned.begin(); it != owned.end(); ++it)
      if (it->get() == taken) {
        // The map is moved out before its list entry is erased, so the erase only drops an empty
        // pointer. The loop must stop there because the iterator is no longer valid.
        attributes = std::move(*it);
        owned.erase(it);
        break;
      }
  }
};
} // namespace

// Plays the recorded content once with pattern ids, so that the pre-parse handlers see the
// elements inside and record what they refer to. No real items are needed for this.
bool CSkinModelFactory::PreCollectionEnd() {
  SRecorded recorded(*mParser, mRecordedAttributes);
  if (!recorded.content || !recorded.attributes)
    return true;
  const Containers::CNamedAttributes& a = *recorded.attributes;
  const char* id = a.GetValue("id");
  const char* itemName = a.GetValue("item_name");
  // The name under which the content refers to its item: item_name="voice" gives "voice_id", and
  // without the attribute it is "item_id".
  const std::string item = itemName != nullptr ? std::string(itemName) + "_id" : "item_id";
  // Every item's ids become the pattern "<id>[*]...".
  Containers::CNamedAttributes defines;
  // For id="voices" and item_name="voice" this defines voice_id as "voices[*]", so an element
  // inside with an id built from voice_id is recorded in its pattern form.
  defines.SetAttribute(item.c_str(), (std::string(id != nullptr ? id : "") + "[*]").c_str());
  // A FOREACH also offers its content one name per source collection. With collection_id="osc" and
  // item_name="voice", osc_voice_id becomes "osc[*]". Empty pieces of the list are skipped.
  if (a.GetValue("collection_id") != nullptr) {
    for (const std::string& source : SplitIds(a.GetValue("collection_id")))
      if (!source.empty())
        defines.SetAttribute((source + "_" + item).c_str(), (source + "[*]").c_str());
  }
  // Declared after the recording and the defines, the instance is destroyed before both of them.
  std::unique_ptr<IParsedTemplateInstance> instance(recorded.content->Instantiate(&defines, mParser));
  if (instance)
    instance->Play();
  return true;
}

bool CSkinModelFactory::PreForEachEnd() {
  // The two elements share one routine because the "collection_id" branch there only acts when
  // that attribute is present.
  return PreCollectionEnd();
}

namespace {
// The count range of a COLLECTION: what the element asks, kept within what
// a collection may hold (a "max_count" above it is lowered to it).
struct SCountRange {
  int lo, hi, count;
  explicit SCountRange(const Containers::IConstNamedAttributes& a) {
    const int most = SkinItemBounds::PerCollection();
    // The fallback is the largest int, so a missing "max_count" always yields the collection
    // limit.
    hi = std::min(GetIntAttribute(a, "max_count", 2147483647), most);
    lo = std::clamp(GetIntAttribute(a, "min_count", 0), 0, most);
    // The count is raised to the minimum first and lowered to the maximum second, so the maximum
    // wins in a conflict. With min_count="2", max_count="8" and count="20" the range is 2 to 8 and
    // the count 8, given a limit of at least 8; with min_count="10" and max_count="4" the count is
    // 4.
    count = std::max(GetIntAttribute(a, "count", 0), lo);
    count = std::min(count, hi);
    // Needed for a negative maximum: max_count="-1" would otherwise leave a count of -1.
    count = std::max(count, 0);
  }
};

// Sets a collection's first count at "Setting up collections count...".
class CCountCommand : public Core::TIReturnCommand<bool> {
public:
  // When OnCollection creates this command the collection has no item factory yet; that arrives
  // with OnCollectionEnd. Hence the count is stored here and set later. The collection is held by
  // raw pointer and must still exist when the command runs.
  CCountCommand(CSkinCollection* collection, int count) : mCollection(collection), mCount(count) {}
  bool Execute() override {
    mCollection->SetCount(mCount);
    return true;
  }

private:
  CSkinCollection* mCollection;
  int mCount;
};

// Adds one member to a group at link time, under its alias when it has one.
class CGroupMemberCommand : public Core::TIReturnCommand<bool> {
public:
  // The id and alias are copied into strings, since the alias pointer refers to a vector local to
  // OnGroup that is gone when the command runs.
  CGroupMemberCommand(const CObjectFinder* finder, DataModel::CObjectsGroup* group, const std::string& id,
                      const std::string* alias)
      : mFinder(finder), mGroup(group), mId(id), mHasAlias(alias != nullptr), mAlias(alias ? *alias : "") {}
  bool Execute() override {
    Runtime::IDynamicObject* object = mFinder->Find<Runtime::IDynamicObject>(mId.c_str(), true);
    // A member that cannot be found fails this command only; the group itself stays, without that
    // entry.
    if (object == nullptr)
      return false;
    // The group knows the member by its alias if it has one: member "gain_1" with alias "gain" is
    // added as "gain", without an alias as "gain_1".
    mGroup->AddObject(mHasAlias ? mAlias.c_str() : mId.c_str(), object);
    return true;
  }

private:
  const CObjectFinder* mFinder;
  DataModel::CObjectsGroup* mGroup;
  std::string mId;
  bool mHasAlias;
  std::string mAlias;
};

template <class T>
DataModel::ICaptureParam* MakeCountParam(T* collection, const std::string& name, int lo, int hi, int initial) {
  // The param stores no count of its own. It reads from and writes to the collection through raw
  // pointers, and the collection's changed event is passed along, so the collection has to outlive
  // the param's use.
  auto* param = new Detail::TSwitchParam<int>([collection] { return collection->GetCount(); },
                                              [collection](int count) {
                                                // Lets one template serve both collection classes.
                                                // For a type without SetCount the setter does
                                                // nothing, and the casts merely keep the unused
                                                // names from causing warnings.
                                                if constexpr (requires { collection->SetCount(count); })
                                                  collection->SetCount(count);
                                                else
                                                  static_cast<void>(collection), static_cast<void>(count);
                                              },
                                              collection->GetChangedEvent());
  DataModel::Objects::CParamInfo& info = param->GetEditableInfo();
  // The "model"/"count" entry must exist in the published properties, as the pointer is
  // dereferenced directly. The range and default are set after this call so that this collection's
  // own values have the last word.
  ApplyPublishedProperty(*FindPublishedProperty("model", "count"), name.c_str(), initial, info);
  info.SetMin(lo);
  info.SetMax(hi);
  info.SetDefault(initial);
  return param;
}
} // namespace

bool CSkinModelFactory::OnCollection(const TAttributes& attributes) {
  // Recorded in every case: the items are built only by the collection's
  // item factory, never as elements of this model.
  BeginRecording(attributes);
  const char* id = attributes.GetValue("id");
  // Recording has already begun at this point, so the end handler still takes the content and,
  // finding no pending collection, drops it.
  if (id == nullptr || id[0] == 0) {
    Log(0, "Cannot create collection, id field is empty.");
    return false;
  }
  auto* collection = new CSkinCollection(id);
  // At most one of the two current pointers is set at a time; TakeCollectionContent uses them to
  // find which collection the end tag belongs to.
  mCurrentCollection = collection;
  mCurrentForEach = nullptr;
  if (const char* item = attributes.GetValue("item_name"))
    collection->SetItemName(item);
  GetTargetModel().AddCollection(id, static_cast<DataModel::ICollection*>(collection), nullptr, true);
  ApplyPersistenceFlags(id, attributes);
  const std::string countName = std::string(id) + ".count";
  // The count param is listed as exposed under its own id, since it is an object separate from the
  // collection.
  if (AttributeEquals(attributes, "exposed", "true"))
    mExposedIds->AddId(countName.c_str());
  const SCountRange range(attributes);
  bool result = true;
  // The count param is made only when its id is among the required ones. The collection and its
  // first count do not depend on it.
  if (mRequiredIds->IsExposed(countName.c_str()))
    result = GetTargetModel().AddParam(
        countName.c_str(), MakeCountParam(collection, countName, range.lo, range.hi, range.count), mRequiredIds, true);
  mCollections.push_back(collection);
  mCollectionCountCommands.push_back(new CCountCommand(collection, range.count));
  return result;
}

bool CSkinModelFactory::OnForEach(const TAttributes& attributes) {
  BeginRecording(attributes);
  const char* sources = attributes.GetValue("collection_id");
  // Only a missing attribute is refused. An empty "collection_id" gives a valid FOREACH without
  // sources.
  if (sources == nullptr) {
    Log(0, "Cannot create \"foreach\" collection, collection_id field is empty.");
    return false;
  }
  const char* given = attributes.GetValue("id");
  const std::string id = given != nullptr ? given : "";
  auto* collection = new CForEachSkinCollection(id.c_str());
  mCurrentForEach = collection;
  mCurrentCollection = nullptr;
  if (const char* item = attributes.GetValue("item_name"))
    collection->SetItemName(item);
  // Unlike COLLECTION, a FOREACH may go without an id. It then cannot be registered by name, but
  // the model still has to hold it, so it is added as a disconnectable only.
  if (!id.empty())
    GetTargetModel().AddConstCollection(id.c_str(), static_cast<DataModel::IConstCollection*>(collection), nullptr,
                                        true);
  else
    GetTargetModel().AddDisconnectable(collection, true);
  const std::string countName = id + ".count";
  if (AttributeEquals(attributes, "exposed", "true"))
    mExposedIds->AddId(countName.c_str());
  bool result = true;
  // The count of a FOREACH is registered as a const param, with the range 0 up to the largest int:
  // its class is only iterated over the source collections and takes no "count" attribute.
  if (mRequiredIds->IsExposed(countName.c_str()))
    result = GetTargetModel().AddConstParam(countName.c_str(),
                                            static_cast<DataModel::IConstCaptureParam*>(MakeCountParam(
                                                collection, countName, 0, 2147483647, collection->GetCount())),
                                            mRequiredIds, true);
  // An empty list names no source (rather than the empty id).
  if (sources[0] != 0) {
    // Sources are looked up later through mPreLinkCommands, a list apart from the one
    // QueueLinkCommand serves.
    for (const std::string& source : SplitIds(sources))
      mPreLinkCommands.push_back(new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
          GetFinder(), collection, &CForEachSkinCollection::AddSource, source.c_str(), nullptr));
  }
  // No count command is queued here, in contrast to OnCollection.
  mCollections.push_back(collection);
  return result;
}

// Hands over both halves of a finished element: the recorded content as the return value, owned by
// the caller, and the collection it belongs to through "pending". The copied attributes are freed
// when this returns.
IParsedTemplate* CSkinModelFactory::TakeCollectionContent(CSkinCollectionBase*& pending) {
  SRecorded recorded(*mParser, mRecordedAttributes);
  // With neither pointer set, the cast of null gives null, which is how a refused element shows up
  // in OnCollectionEnd.
  pending = mCurrentCollection != nullptr ? dynamic_cast<CSkinCollectionBase*>(mCurrentCollection)
                                          : dynamic_cast<CSkinCollectionBase*>(mCurrentForEach);
  // Both are cleared so that a later end tag cannot attach its content to this collection again.
  mCurrentCollection = nullptr;
  mCurrentForEach = nullptr;
  return recorded.content.release();
}

bool CSkinModelFactory::OnCollectionEnd() {
  // The content goes to an item factory of the collection the start made;
  // a refused element's content is dropped.
  CSkinCollectionBase* pending = nullptr;
  std::unique_ptr<IParsedTemplate> content(TakeCollectionContent(pending));
  if (!content || pending == nullptr)
    return true;
  // Items of collections inside items hang off the same top-level model.
  std::unique_ptr<CSkinParser::CPublicState> state(mParser->CreatePublicState(CSkinParser::CPublicState::kAll));
  // The content is released to the item factory, so nothing here deletes it after this line.
  pending->SetItemFactory(new CSkinModelCollectionItemFactory(GetTargetModel(), content.release(), *state));
  return true;
}

bool CSkinModelFactory::OnGroup(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (id == nullptr || id[0] == 0) {
    Log(0, "Cannot create group, id field is empty.");
    return false;
  }
  // A group nobody asked for is left out without an error.
  if (!IsWanted(id))
    return true;
  auto* group = new DataModel::CObjectsGroup;
  bool result = ReadObjectInfo(group->GetEditableInfo(), attributes, nullptr);
  const char* ids = attributes.GetValue("object_ids");
  const char* aliasText = attributes.GetValue("object_aliases");
  // Aliases are matched to members by position. With three ids and two aliases, the third member
  // goes under its own id; surplus aliases are ignored.
  const std::vector<std::string> aliases = aliasText != nullptr ? SplitIds(aliasText) : std::vector<std::string>();
  if (ids != nullptr) {
    const std::vector<std::string> members = SplitIds(ids);
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::string* alias = i < aliases.size() ? &aliases[i] : nullptr;
      // An empty alias fails the element, yet the member is still queued under its own id, so the
      // group is as complete as it can be.
      if (alias != nullptr && alias->empty()) {
        Log(0, "Cannot create group with empty alias.");
        result = false;
        alias = nullptr;
      }
      // Members are resolved at link time, so a group may name objects that stand after it. The
      // commands hold the raw group pointer, which the model receives just below.
      QueueLinkCommand(new CGroupMemberCommand(GetFinder(), group, members[i], alias));
    }
  }
  GetTargetModel().AddObjectsGroup(id, group, mRequiredIds, true);
  // Its members are dropped before the model destroys them.
  GetTargetModel().AddDisconnectable(group, false);
  ApplyPersistenceFlags(id, attributes);
  return result;
}

bool CSkinModelFactory::OnPersistentObjects(const TAttributes& attributes) {
  const char* params = attributes.GetValue("param_ids");
  // "param_ids" takes precedence by being present: even when it is empty, "object_ids" is not
  // read. The ids are directed to mPersistentIds by the second argument.
  AddRequiredIds(params != nullptr ? params : attributes.GetValue("object_ids"), &mPersistentIds);
  return true;
}

bool CSkinModelFactory::OnExposedObjects(const TAttributes& attributes) {
  // Same reader as for the required ids, but pointed at the exposed list, the one the count params
  // of exposed collections are added to as well.
  AddRequiredIds(attributes.GetValue("object_ids"), mExposedIds);
  return true;
}

} // namespace Wicker::AppEngine
