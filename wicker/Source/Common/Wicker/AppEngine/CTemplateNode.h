#pragma once

// Recorded markup: a tree of element names and attribute copies, played
// back into an element handler with parameters expanded.

#include <memory>
#include <vector>

#include "Wicker/AppEngine/IParsedTemplate.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::AppEngine {

class CParsedTemplateNodeInstance;

/// One recorded element. Stored form: "name", "attributes", "childrenCount"
/// and "child<i>"; read back, every node is an ordinary one.
class CTemplateNode : public virtual Serialization::ISerializable {
public:
  CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes);
  ~CTemplateNode() override = default;
  CTemplateNode(const CTemplateNode&) = delete;
  CTemplateNode& operator=(const CTemplateNode&) = delete;

  /// Plays the node at once; null when it finished, else the unfinished
  /// instance (owned by the caller) waiting behind an inner-content marker.
  virtual CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                                      IParserElementHandler* handler) const;

  const Core::CCharString& GetName() const { return mName; }
  const Containers::CNamedAttributes& GetAttributes() const { return mAttributes; }
  Containers::CNamedAttributes& GetAttributes() { return mAttributes; }
  const std::vector<std::unique_ptr<CTemplateNode>>& GetChildren() const { return mChildren; }
  void AppendChild(std::unique_ptr<CTemplateNode> child) { mChildren.push_back(std::move(child)); }

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

protected:
  /// Stored trees come from outside: deeper than this they do not read.
  static constexpr int kMaxStoredDepth = 256;
  bool ReadNode(Serialization::IReadDataStream* stream, int depth);

  Core::CCharString mName;
  Containers::CNamedAttributes mAttributes;
  std::vector<std::unique_ptr<CTemplateNode>> mChildren;
};

/// The inner-content marker: its instance stops its parents' playback.
class CTemplateContentNode : public CTemplateNode {
public:
  using CTemplateNode::CTemplateNode;
  CParsedTemplateNodeInstance* CreateInstance(const Containers::IConstNamedAttributes& parameters,
                                              IParserElementHandler* handler) const override;
};

/// A template: its name, its parameter defaults and its body.
class CTemplateRootNode : public CTemplateNode, public IParsedTemplate {
public:
  using CTemplateNode::CTemplateNode;
  IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes* attributes,
                                       IParserElementHandler* handler) override;
  int GetInstanceCount() const override { return mInstanceCount; }

private:
  friend class CParsedTemplateRootNodeInstance;
  int mInstanceCount = 0;
};

/// The playback of one node: its start, its children, its end.
class CParsedTemplateNodeInstance {
public:
  CParsedTemplateNodeInstance(const CTemplateNode* node, IParserElementHandler* handler)
      : mNode(node), mHandler(handler) {}
  virtual ~CParsedTemplateNodeInstance() = default;
  /// True when the node's end was fed.
  virtual bool Play(const Containers::IConstNamedAttributes& parameters);

protected:
  /// Creates and plays the children from the position on; false when one
  /// is left pending.
  bool PlayChildren(const Containers::IConstNamedAttributes& parameters);

  const CTemplateNode* mNode;
  IParserElementHandler* mHandler;
  std::size_t mPosition = 0;
  bool mStarted = false;
  std::unique_ptr<CParsedTemplateNodeInstance> mPending;
};

/// The marker's instance: nothing to play.
class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance {
public:
  using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
  bool Play(const Containers::IConstNamedAttributes&) override { return true; }
};

/// The playback of a whole template with its parameter values. Counted in
/// its root's live instances while it exists.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance {
public:
  CParsedTemplateRootNodeInstance(CTemplateRootNode* root, const Containers::IConstNamedAttributes* attributes,
                                  IParserElementHandler* handler);
  ~CParsedTemplateRootNodeInstance() override;
  using CParsedTemplateNodeInstance::Play;
  bool Play() override;
  char* ResolveText(const char* text) override;
  const Containers::CNamedAttributes& GetParameters() const { return mParameters; }

private:
  CTemplateRootNode* mRoot;
  Containers::CNamedAttributes mParameters;
};

} // namespace Wicker::AppEngine
