/*
 * Moves the flagged parts of a parser's state through a data stream. Both directions go through
 * the parts in the same order and carry on after a failed one, so a single bad entry costs the
 * result but not the other parts.
 */
#include "Wicker/AppEngine/CSkinParserPublicState.h"

#include "Wicker/AppEngine/CNamedAttributesSerializer.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::AppEngine {

// The caller owns the returned object.
CSkinParser::CPublicState* CSkinParser::CreatePublicState(int flags) { return new CPublicState(*this, flags); }

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = true;
  if (mFlags & kPaths) {
    // The call stands left of "&& ok" so that it runs even when an earlier write failed.
    ok = stream->WriteString("rootFilePath", mParser.mRootFolder.CStr()) && ok;
    ok = stream->WriteString("currentFile", mParser.mCurrentFile.CStr()) && ok;
  }
  if (mFlags & kDefines)
    ok = stream->WriteObject("defines", mParser.mDefinitions) && ok;
  if (mFlags & kTemplates)
    ok = stream->WriteObject("templates", mParser.mTemplates.GetTemplates()) && ok;
  if (mFlags & kVariables)
    ok = stream->WriteObject("variables", Serialization::CNamedAttributesSerializer(mParser.mVariables)) && ok;
  return ok;
}

bool CSkinParser::CPublicState::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  bool ok = true;
  if (mFlags & kPaths) {
    // Moved on before the paths are read, so it changes even if reading them fails.
    ++mParser.mFileLookupSerial;
    char* text = nullptr;
    if (stream->ReadString("rootFilePath", text)) {
      if (text != nullptr)
        mParser.mRootFolder.Attach(text);
      else
        mParser.mRootFolder = "";
    } else {
      ok = false;
    }
    // The first buffer now belongs to mRootFolder; the stale pointer must not reach the second
    // Attach.
    text = nullptr;
    if (stream->ReadString("currentFile", text)) {
      if (text != nullptr)
        mParser.mCurrentFile.Attach(text);
      else
        mParser.mCurrentFile = "";
    } else {
      ok = false;
    }
  }
  if (mFlags & kDefines)
    ok = stream->ReadObject("defines", mParser.mDefinitions) && ok;
  if (mFlags & kTemplates)
    ok = stream->ReadObject("templates", mParser.mTemplates.GetTemplates()) && ok;
  if (mFlags & kVariables) {
    Serialization::CNamedAttributesDeSerializer variables(mParser.mVariables, mParser.mVariables);
    ok = stream->ReadObject("variables", variables) && ok;
  }
  // A partial stream may lack entries, so failed reads are accepted there.
  return ok || stream->IsPartial();
}

} // namespace Wicker::AppEngine
