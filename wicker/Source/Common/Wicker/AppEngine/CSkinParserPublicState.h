#pragma once

#include "Wicker/AppEngine/CSkinParser.h"

namespace Wicker::AppEngine {

/// A serialisable view of a parser's state, for another parser that reads
/// inside the same skin (sub-skins, collection items, inline markup).
/// Written: "rootFilePath" and "currentFile" (flag 1), "defines" (8),
/// "templates" (4), "variables" (2), in that order. Read into a parser, it
/// adds to what that parser holds (variables are replaced). Must not
/// outlive its parser. One thread at a time.
class CSkinParser::CPublicState : public virtual Serialization::ISerializable {
public:
  enum : int { kPaths = 1, kVariables = 2, kTemplates = 4, kDefines = 8, kAll = 15 };
  CPublicState(CSkinParser& parser, int flags) : mParser(parser), mFlags(flags) {}
  int GetFlags() const { return mFlags; }
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

private:
  CSkinParser& mParser;
  int mFlags;
};

} // namespace Wicker::AppEngine
