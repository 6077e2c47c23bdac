#pragma once

#include <boost/unordered_map.hpp>
#include <deque>
#include <memory>

#include "Wicker/AppEngine/CTemplateNode.h"
#include "Wicker/Core/CTextHash.h"
#include "Wicker/Core/IMessageLog.h"

namespace Wicker::AppEngine {

/// Records elements into named templates: the TEMPLATE bodies of a skin,
/// REPEAT bodies and content recorded for handlers. One thread at a time.
class CTemplateParser {
public:
  /// Templates by name (owned). Stored form: "itemsCount" and "item<i>"
  /// records of "name" and "value" (the root node).
  class CTemplatesMap : public virtual Serialization::ISerializable, public IParsedTemplatesMap {
  public:
    IParsedTemplate* Find(const char* name) override { return FindRoot(name); }
    IParsedTemplate* Detach(const char* name) override;
    CTemplateRootNode* FindRoot(const char* name) const;
    /// False (nothing stored) when the name is taken.
    bool Add(std::unique_ptr<CTemplateRootNode> root);
    void Clear() { mTemplates.clear(); }
    std::size_t GetCount() const { return mTemplates.size(); }

    bool Serialize(Serialization::IWriteDataStream* stream) const override;
    /// Adds what it reads; a name already taken keeps its template.
    bool DeSerialize(Serialization::IReadDataStream* stream) override;

  private:
    boost::unordered_map<Core::CCharString, std::unique_ptr<CTemplateRootNode>, Core::CTextHash, Core::CTextEqual>
        mTemplates;
  };

  /// templateElement opens a definition ("TEMPLATE", "REPEAT" or empty);
  /// innerContentElement marks the inner content (empty: none). The log is
  /// not owned and may be null.
  CTemplateParser(Core::IMessageLog* log, const char* templateElement, const char* innerContentElement);
  virtual ~CTemplateParser() = default;

  /// Starts a template named by "id"; false (with a log) when it is missing
  /// or taken, and then its body is discarded.
  virtual bool BeginTemplate(const Containers::IConstNamedAttributes& attributes);
  virtual bool EndTemplate();
  virtual void RecordStartElement(const char* name, const Containers::IConstNamedAttributes& attributes);
  virtual void RecordEndElement(const char* name);
  virtual bool DefineTemplate(const char* name, const Containers::IConstNamedAttributes& attributes);

  void Clear();
  CTemplatesMap& GetTemplates() { return mTemplates; }
  const CTemplatesMap& GetTemplates() const { return mTemplates; }
  /// Nodes open in the recording (the template's root included).
  std::size_t GetRecordingDepth() const { return mStack.size(); }
  /// Elements named like the template element open inside the recording.
  int GetNestingCount() const { return mNestingCount; }

private:
  CTemplatesMap mTemplates;
  Core::IMessageLog* mLog;
  std::deque<CTemplateNode*> mStack;
  Core::CCharString mTemplateElement;
  Core::CCharString mInnerContentElement;
  bool mInnerContentSeen = false;
  int mNestingCount = 0;
};

} // namespace Wicker::AppEngine
