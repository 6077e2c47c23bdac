/*
 * Carries part of one parser's state over to another. The mask turns into public-state flags once
 * per direction, so the constructor's Serialize and a later Import's DeSerialize agree on which
 * parts the data object holds. Import reads from the subscriber passed in, not from mState.
 */
#include "Wicker/AppEngine/CSkinParserImportContext.h"

#include "Wicker/AppEngine/CSkinParserPublicState.h"

namespace Wicker::AppEngine {

std::shared_ptr<const CSkinParser::CImportContext> CSkinParser::CreateImportContext(int mask) {
  return std::make_shared<const CImportContext>(*this, mask);
}

int CSkinParser::CImportContext::FlagsOf(int mask) {
  int flags = CPublicState::kPaths;
  if ((mask & kNoVariables) == 0)
    flags |= CPublicState::kVariables;
  if ((mask & kNoTemplates) == 0)
    flags |= CPublicState::kTemplates;
  if ((mask & kNoDefines) == 0)
    flags |= CPublicState::kDefines;
  return flags;
}

// Inverse of FlagsOf for everything but the paths, which are let through regardless: flags 7 (no
// defines) give mask 1 | 8 = 9, and FlagsOf(9) gives 7 again.
int CSkinParser::CImportContext::MaskOf(int flags) {
  int mask = kAlways;
  if ((flags & CPublicState::kVariables) == 0)
    mask |= kNoVariables;
  if ((flags & CPublicState::kTemplates) == 0)
    mask |= kNoTemplates;
  if ((flags & CPublicState::kDefines) == 0)
    mask |= kNoDefines;
  return mask;
}

CSkinParser::CImportContext::CImportContext(CSkinParser& parser, int mask) : mMask(mask | kAlways) {
  CPublicState(parser, FlagsOf(mMask)).Serialize(&mState);
}

std::unique_ptr<Serialization::CMemDataObject> CSkinParser::CImportContext::Subscribe() const {
  return std::make_unique<Serialization::CMemDataObject>(mState);
}

bool CSkinParser::CImportContext::Import(Serialization::CMemDataObject& subscriber, CSkinParser& parser) const {
  return CPublicState(parser, FlagsOf(mMask)).DeSerialize(&subscriber);
}

} // namespace Wicker::AppEngine
