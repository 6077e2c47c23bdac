// The pre-parse handlers (which ids something refers to), the id-list
// elements (PERSISTENT_PARAMS, PERSISTENT_OBJECTS, EXPOSED_OBJECTS,
// REQUIRED_OBJECTS) and the two ends of COLLECTION and FOREACH.

#include <memory>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/CheckFormulaReferences.h"
#include "Wicker/AppEngine/ConnectLinkEndpoints.h"
#include "Wicker/AppEngine/Formula/FormulaBuilders.h"
#include "Wicker/AppEngine/IParsedTemplate.h"

namespace Wicker::AppEngine {

void CSkinModelFactory::BeginRecording(const TAttributes& attributes) {
  // The parser hands the map back with the content; a nested element
  // (ignored while a recording runs) gets its map back at its own end.
  mRecordedAttributes.push_back(std::make_unique<Containers::CNamedAttributes>(attributes));
  mParser->BeginRecordingContent(mRecordedAttributes.back().get());
}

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
  std::unique_ptr<Math::TIParametrizedFunction<T>> function(built);
  const char* id = attributes.GetValue("id");
  if (id == nullptr || id[0] == 0)
    return true;
  return CheckFormulaReferences<T>(id, function.get(), factory.GetRequiredIds(), factory.GetMessageLog());
}
const char* VariableOf(const Containers::IConstNamedAttributes& attributes, const char* name, const char* fallback) {
  const char* variable = attributes.GetValue(name);
  return variable != nullptr && variable[0] != 0 ? variable : fallback;
}
} // namespace

bool CSkinModelFactory::PreFormulaParam(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  bool result = true;
  if (id != nullptr && id[0] != 0)
    result = CheckFormula(*this, attributes, CreateParametrizedConstantFromFormula(attributes.GetValue("formula")));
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

bool CSkinModelFactory::PreFormulaSurface(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  bool result = true;
  if (id != nullptr && id[0] != 0)
    result = CheckFormula(*this, attributes,
                          CreateParametrizedBinaryFunctionFromFormula(attributes.GetValue("formula"), "x", "y"));
  return PreObjectId(attributes) && result;
}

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

bool CSkinModelFactory::PreIdLists(const TAttributes& attributes) {
  AddRequiredIds(attributes.GetValue("object_ids"));
  AddRequiredIds(attributes.GetValue("param_ids"));
  return true;
}

bool CSkinModelFactory::PreLink(const TAttributes& attributes) {
  // Each end is one id, whatever it contains.
  std::string from, to;
  if (ReadLinkIds(attributes, from, to)) {
    mRequiredIds->AddId(from.c_str());
    mRequiredIds->AddId(to.c_str());
  }
  return true;
}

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

bool CSkinModelFactory::PreActionTrigger(const TAttributes& attributes) {
  RequireAttributeId(attributes, "action_id");
  AddRequiredIds(attributes.GetValue("event_id"));
  AddRequiredIds(attributes.GetValue("event_ids"));
  AddRequiredIds(attributes.GetValue("requires"));
  if (const char* condition = attributes.GetValue("condition_formula"))
    CheckFormulaReferences<Math::IConstant>(
        "ACTION_TRIGGER",
        std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>>(CreateParametrizedConstantFromFormula(condition))
            .get(),
        *mRequiredIds, mLog);
  return true;
}

bool CSkinModelFactory::PreGroup(const TAttributes& attributes) {
  AddRequiredIds(attributes.GetValue("object_ids"));
  return PreObjectId(attributes);
}

bool CSkinModelFactory::PreCollection(const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (id != nullptr &&
      (AttributeEquals(attributes, "persistent", "true") || AttributeEquals(attributes, "exposed", "true")))
    mRequiredIds->AddId((std::string(id) + ".count").c_str());
  BeginRecording(attributes);
  return true;
}

namespace {
// Takes what the parser recorded for the element that ends, with the
// element's attributes (owned from here).
struct SRecorded {
  std::unique_ptr<IParsedTemplate> content;
  std::unique_ptr<Containers::CNamedAttributes> attributes;
  SRecorded(CSkinParser& parser, std::list<std::unique_ptr<Containers::CNamedAttributes>>& owned) {
    Containers::INamedAttributes* taken = nullptr;
    content.reset(parser.TakeRecordedContent(taken));
    for (auto it = owned.begin(); it != owned.end(); ++it)
      if (it->get() == taken) {
        attributes = std::move(*it);
        owned.erase(it);
        break;
      }
  }
};
} // namespace

bool CSkinModelFactory::PreCollectionEnd() {
  SRecorded recorded(*mParser, mRecordedAttributes);
  if (!recorded.content || !recorded.attributes)
    return true;
  const Containers::CNamedAttributes& a = *recorded.attributes;
  const char* id = a.GetValue("id");
  const char* itemName = a.GetValue("item_name");
  const std::string item = itemName != nullptr ? std::string(itemName) + "_id" : "item_id";
  // Every item's ids become the pattern "<id>[*]...".
  Containers::CNamedAttributes defines;
  defines.SetAttribute(item.c_str(), (std::string(id != nullptr ? id : "") + "[*]").c_str());
  if (a.GetValue("collection_id") != nullptr) {
    for (const std::string& source : SplitIds(a.GetValue("collection_id")))
      if (!source.empty())
        defines.SetAttribute((source + "_" + item).c_str(), (source + "[*]").c_str());
  }
  std::unique_ptr<IParsedTemplateInstance> instance(recorded.content->Instantiate(&defines, mParser));
  if (instance)
    instance->Play();
  return true;
}

bool CSkinModelFactory::PreForEachEnd() {
  return PreCollectionEnd();
}

bool CSkinModelFactory::OnCollection(const TAttributes& attributes) {
  // The items are built by a collection item factory; until one is
  // attached the content is recorded and released unbuilt.
  BeginRecording(attributes);
  const char* id = attributes.GetValue("id");
  if (id == nullptr || id[0] == 0) {
    Log(0, "Cannot create collection, id field is empty.");
    return false;
  }
  return true;
}

bool CSkinModelFactory::OnForEach(const TAttributes& attributes) {
  const char* sources = attributes.GetValue("collection_id");
  if (sources == nullptr || sources[0] == 0)
    Log(0, "Cannot create \"foreach\" collection, collection_id field is empty.");
  BeginRecording(attributes);
  return true;
}

bool CSkinModelFactory::OnCollectionEnd() {
  SRecorded recorded(*mParser, mRecordedAttributes);
  mCurrentCollection = nullptr;
  mCurrentForEach = nullptr;
  return true;
}

bool CSkinModelFactory::OnPersistentObjects(const TAttributes& attributes) {
  AddRequiredIds(attributes.GetValue("object_ids"), &mPersistentIds);
  AddRequiredIds(attributes.GetValue("param_ids"), &mPersistentIds);
  return true;
}

bool CSkinModelFactory::OnExposedObjects(const TAttributes& attributes) {
  AddRequiredIds(attributes.GetValue("object_ids"), mExposedIds);
  return true;
}

} // namespace Wicker::AppEngine
