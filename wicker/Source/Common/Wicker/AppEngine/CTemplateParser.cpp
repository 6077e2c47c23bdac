/*
 * Records start and end elements as named template trees and keeps them in a map that can be
 * stored. Defining a template puts its root into the map and on the stack; each element started is
 * hung under the stack's top and becomes the new top until its end pops it. The map owns the trees
 * and the stack only points into them, so starts and ends must pair up, and a template must stay
 * in the map while it is being recorded.
 */
#include "Wicker/AppEngine/CTemplateParser.h"

#include <string>

#include "Wicker/AppEngine/CNamedAttributesSerializer.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/TStdContainerSerializer.h"

namespace Wicker::AppEngine {

IParsedTemplate* CTemplateParser::CTemplatesMap::Detach(const char* name) {
  if (name == nullptr)
    return nullptr;
  // Passing the hash and equality lets the map search by the raw text, without building a key
  // string.
  auto found = mTemplates.find(name, Core::CTextHash(), Core::CTextEqual());
  if (found == mTemplates.end())
    return nullptr;
  // Released before the erase, which would otherwise delete the root; the caller owns it from
  // here.
  CTemplateRootNode* root = found->second.release();
  mTemplates.erase(found);
  return root;
}

CTemplateRootNode* CTemplateParser::CTemplatesMap::FindRoot(const char* name) const {
  if (name == nullptr || mTemplates.empty())
    return nullptr;
  auto found = mTemplates.find(name, Core::CTextHash(), Core::CTextEqual());
  return found == mTemplates.end() ? nullptr : found->second.get();
}

bool CTemplateParser::CTemplatesMap::Add(std::unique_ptr<CTemplateRootNode> root) {
  if (FindRoot(root->GetName().CStr()) != nullptr)
    return false;
  // The name is copied first, because the node is no longer reachable through root once it is
  // moved.
  Core::CCharString name = root->GetName();
  mTemplates.emplace(name, std::move(root));
  return true;
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  if (!stream->WriteInt("itemsCount", static_cast<std::int32_t>(mTemplates.size())))
    return false;
  std::int64_t index = 0;
  // Items come in the hash map's own order, so an item's number carries no meaning; the name in
  // the record restores its key.
  for (const auto& entry : mTemplates) {
    Serialization::TSerializableNamedPointer item(entry.first.CStr(), entry.second.get());
    if (!stream->WriteObject(Serialization::ListItemKey("item", index++).c_str(), item))
      return false;
  }
  return true;
}

bool CTemplateParser::CTemplatesMap::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  std::int32_t count = 0;
  if (!stream->ReadInt("itemsCount", count))
    return false;
  for (std::int32_t index = 0; index < count; ++index) {
    auto root = std::make_unique<CTemplateRootNode>("", nullptr);
    Serialization::TSerializableNamedPointer item("", root.get());
    // A record that fails ends the read, but the templates added before it stay in the map.
    if (!stream->ReadObject(Serialization::ListItemKey("item", index).c_str(), item))
      return false;
    // The record's name is the key; the node's own name is what it plays.
    if (item.name.GetLength() > 0 && FindRoot(item.name.CStr()) == nullptr)
      mTemplates.emplace(item.name, std::move(root));
  }
  return true;
}

CTemplateParser::CTemplateParser(Core::IMessageLog* log, const char* templateElement, const char* innerContentElement)
    : mLog(log), mTemplateElement(templateElement), mInnerContentElement(innerContentElement) {}

bool CTemplateParser::BeginTemplate(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (id == nullptr) {
    if (mLog == nullptr)
      return true;
    mLog->Log(Core::IMessageLog::kError, "id attribute missing in template definition.", 0);
    return false;
  }
  if (DefineTemplate(id, attributes))
    return true;
  if (mLog == nullptr)
    return true;
  const std::string message = std::string("'") + id + "': " + "template already defined.";
  mLog->Log(Core::IMessageLog::kError, message.c_str(), 0);
  return false;
}

bool CTemplateParser::DefineTemplate(const char* name, const Containers::IConstNamedAttributes& attributes) {
  auto root = std::make_unique<CTemplateRootNode>(name, &attributes);
  // The id is the template's name; the attributes left are the parameter defaults its instances
  // start from.
  root->GetAttributes().Remove("id");
  CTemplateRootNode* recorded = root.get();
  // When the name is taken the new root is destroyed and nothing is pushed, so with no other
  // recording open the body's elements are dropped.
  if (!mTemplates.Add(std::move(root)))
    return false;
  mStack.push_back(recorded);
  return true;
}

void CTemplateParser::RecordStartElement(const char* name, const Containers::IConstNamedAttributes& attributes) {
  // Counted even when nothing is being recorded, as RecordEndElement does too, so the count stays
  // paired through a discarded body.
  if (mTemplateElement.GetLength() > 0 && mTemplateElement == name)
    ++mNestingCount;
  if (mStack.empty())
    return;
  std::unique_ptr<CTemplateNode> node;
  // A marker inside a nested definition belongs to that one: the nested start has raised the count
  // to 1, so the marker is recorded as a plain element.
  if (mInnerContentElement.GetLength() > 0 && mInnerContentElement == name && mNestingCount == 0) {
    if (mInnerContentSeen && mLog != nullptr) {
      const std::string message = std::string(mInnerContentElement.CStr()) + ": cannot be used multiple times within a TEMPLATE";
      mLog->Log(Core::IMessageLog::kWarning, message.c_str(), 0);
      node = std::make_unique<CTemplateNode>(name, &attributes);
    } else {
      node = std::make_unique<CTemplateContentNode>(name, &attributes);
      mInnerContentSeen = true;
    }
  } else {
    node = std::make_unique<CTemplateNode>(name, &attributes);
  }
  // The raw pointer stays valid when the parent's vector grows, since only the owning pointers
  // move.
  CTemplateNode* recorded = node.get();
  mStack.back()->AppendChild(std::move(node));
  mStack.push_back(recorded);
}

void CTemplateParser::RecordEndElement(const char* name) {
  if (!mStack.empty())
    mStack.pop_back();
  // The check for a positive count keeps an unmatched end from taking it below zero.
  if (mTemplateElement.GetLength() > 0 && mTemplateElement == name && mNestingCount > 0)
    --mNestingCount;
}

bool CTemplateParser::EndTemplate() {
  if (!mStack.empty())
    mStack.pop_back();
  mInnerContentSeen = false;
  return true;
}

void CTemplateParser::Clear() {
  mTemplates.Clear();
  // The stack points into the trees just freed, so it must be emptied together with the map.
  mStack.clear();
  mNestingCount = 0;
  mInnerContentSeen = false;
}

} // namespace Wicker::AppEngine
