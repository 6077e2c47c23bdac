/*
 * Plays recorded element trees back into a handler, and stores and reads such trees. A node's
 * instance feeds its start, its children and its end, but stops halfway at an inner-content
 * marker. The unfinished instances then hang on one another through mPending, from the root down
 * to the marker, and the next Play on the root goes down that chain and resumes each level where
 * it stopped. Instances only point to their nodes and handler, so both must outlive them.
 */
#include "Wicker/AppEngine/CTemplateNode.h"

#include "Wicker/AppEngine/CNamedAttributesSerializer.h"
#include "Wicker/AppEngine/ReferenceExpansion.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/TStdContainerSerializer.h"

namespace Wicker::AppEngine {

bool IParserElementHandler::ExpandParameters(const Containers::IConstNamedAttributes& parameters,
                                             Containers::CNamedAttributes& attributes) {
  return ExpandAttributeReferences(parameters, attributes, '$');
}

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes) : mName(name) {
  if (attributes != nullptr)
    mAttributes = *attributes;
}

CParsedTemplateNodeInstance* CTemplateNode::CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                           IParserElementHandler* handler) const {
  auto instance = std::make_unique<CParsedTemplateNodeInstance>(this, handler);
  // True means the node played to its end and the instance can go; otherwise it passes to the
  // caller, and PlayChildren keeps it in mPending.
  if (instance->Play(parameters))
    return nullptr;
  return instance.release();
}

// The instance comes back unplayed and non-null, which makes PlayChildren stop. Its own Play then
// answers true at once, so the next round goes on behind the marker.
CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const Containers::IConstNamedAttributes&,
                                                                  IParserElementHandler* handler) const {
  // Nothing is played: the marker's own attributes and children never are.
  return new CParsedTemplateContentNodeInstance(this, handler);
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteString("name", mName.CStr());
  // The call stands left of "&& ok", so the attributes and the count are written even after an
  // earlier write failed.
  ok = stream->WriteObject("attributes", Serialization::CNamedAttributesSerializer(mAttributes)) && ok;
  ok = stream->WriteInt("childrenCount", static_cast<std::int32_t>(mChildren.size())) && ok;
  std::int64_t index = 0;
  for (const auto& child : mChildren)
    stream->WriteObject(Serialization::ListItemKey("child", index++).c_str(), *child);
  return ok;
}

namespace {
/// Reads one child node with its depth, so a stored tree cannot nest the
/// reader's recursion without bound.
class CChildReader : public Serialization::IDeSerialize {
public:
  CChildReader(CTemplateNode& node, int depth, bool (*read)(CTemplateNode&, Serialization::IReadDataStream*, int))
      : mNode(node), mDepth(depth), mRead(read) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override { return mRead(mNode, stream, mDepth); }

private:
  CTemplateNode& mNode;
  int mDepth;
  // A function pointer, because ReadNode is protected: the lambda passed in is written inside a
  // member of CTemplateNode and may call it, while this class may not.
  bool (*mRead)(CTemplateNode&, Serialization::IReadDataStream*, int);
};
} // namespace

bool CTemplateNode::DeSerialize(Serialization::IReadDataStream* stream) { return ReadNode(stream, 0); }

// The top node reads at depth 0 and each child one deeper, so depth 256 still reads and 257 is
// refused.
bool CTemplateNode::ReadNode(Serialization::IReadDataStream* stream, int depth) {
  if (stream == nullptr || depth > kMaxStoredDepth)
    return false;
  char* text = nullptr;
  const bool nameOk = stream->ReadString("name", text);
  if (nameOk) {
    if (text != nullptr)
      mName.Attach(text);
    else
      mName = "";
  }
  Serialization::CNamedAttributesDeSerializer attributes(mAttributes, mAttributes);
  const bool attributesOk = stream->ReadObject("attributes", attributes);
  std::int32_t count = 0;
  const bool countOk = stream->ReadInt("childrenCount", count);
  bool ok = nameOk && attributesOk && countOk;
  // A zero or negative count means a node without children, not an error.
  if (!ok || count <= 0)
    return ok;
  for (std::int32_t index = 0; index < count; ++index) {
    auto child = std::make_unique<CTemplateNode>("", nullptr);
    CChildReader reader(*child, depth + 1, [](CTemplateNode& node, Serialization::IReadDataStream* s, int d) {
      return static_cast<CTemplateNode&>(node).ReadNode(s, d);
    });
    // With a count of 3 and a second child that fails, child 0 is kept, child 2 is never tried and
    // the result is false.
    const bool read = stream->ReadObject(Serialization::ListItemKey("child", index).c_str(), reader);
    ok = read && ok;
    // A stored count says nothing about what follows: the first child that
    // does not read ends the list, so a huge count costs one lookup.
    if (!read)
      break;
    mChildren.push_back(std::move(child));
  }
  return ok;
}

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const Containers::IConstNamedAttributes* attributes,
                                                        IParserElementHandler* handler) {
  return new CParsedTemplateRootNodeInstance(this, attributes, handler);
}

bool CParsedTemplateNodeInstance::PlayChildren(const Containers::IConstNamedAttributes& parameters) {
  const auto& children = mNode->GetChildren();
  while (mPosition < children.size()) {
    // A stopped reader counts as finished, so no level stays pending; Play still feeds the end of
    // elements already started.
    if (mHandler->IsReadingStopped())
      return true;
    // The position moves on before the child plays, so a resumed call starts at the next sibling.
    // For children A, marker, B the first call plays A and stops with position 2; the next one
    // starts at B.
    CParsedTemplateNodeInstance* child = children[mPosition++]->CreateInstance(parameters, mHandler);
    if (child != nullptr) {
      mPending.reset(child);
      return false;
    }
  }
  return true;
}

bool CParsedTemplateNodeInstance::Play(const Containers::IConstNamedAttributes& parameters) {
  if (!mStarted) {
    mStarted = true;
    // The expansion works on a copy: the recorded attributes keep their references for later
    // instances with other parameters.
    Containers::CNamedAttributes attributes(mNode->GetAttributes());
    // A failed expansion skips the whole node: neither start, children nor end is fed, and the
    // parent goes on as if it had finished.
    if (!mHandler->ExpandParameters(parameters, attributes))
      return true;
    mHandler->StartElement(mNode->GetName().CStr(), attributes);
  } else if (mPending) {
    if (!mPending->Play(parameters))
      return false;
    mPending.reset();
  }
  if (!PlayChildren(parameters))
    return false;
  mHandler->EndElement(mNode->GetName().CStr());
  return true;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(CTemplateRootNode* root,
                                                                 const Containers::IConstNamedAttributes* attributes,
                                                                 IParserElementHandler* handler)
    : CParsedTemplateNodeInstance(root, handler), mRoot(root), mParameters(root->GetAttributes()) {
  // Counted before the early returns below, since the destructor counts down in every case.
  ++mRoot->mInstanceCount;
  if (attributes == nullptr)
    return;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes->CreateNameIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes->CreateValueIterator());
  if (!names || !values)
    return;
  // The iterators step together, pairing each name with its value. The template's defaults were
  // copied into mParameters first, so a value given here is set over the default of the same name.
  for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
    mParameters.SetAttribute(names->GetValue(), values->GetValue());
}

CParsedTemplateRootNodeInstance::~CParsedTemplateRootNodeInstance() { --mRoot->mInstanceCount; }

// Unlike an ordinary node, the root feeds no start or end of its own, only its children.
bool CParsedTemplateRootNodeInstance::Play() {
  if (mPending) {
    if (!mPending->Play(mParameters))
      return false;
    mPending.reset();
  }
  return PlayChildren(mParameters);
}

char* CParsedTemplateRootNodeInstance::ResolveText(const char* text) {
  Core::CString result(text);
  ExpandReferences(mParameters, result, '$');
  return result.Duplicate();
}

} // namespace Wicker::AppEngine
