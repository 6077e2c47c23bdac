#pragma once
// What a nested skin's parser starts with: the showing parser's state at
// the element that makes the nested skin.

#include <memory>

#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::AppEngine {

/// Taken when made (a later change of the showing parser is not seen) and
/// never changed after: it may be shared by its holders. Subscribers are
/// data objects that keep a copy (a nested skin keeps one for every load).
class CSkinParser::CImportContext {
public:
  enum : int { kAlways = 1, kNoVariables = 2, kNoTemplates = 4, kNoDefines = 8 };
  /// From parser's current state; mask as CreateImportContext.
  CImportContext(CSkinParser& parser, int mask);
  CImportContext(const CImportContext&) = delete;
  CImportContext& operator=(const CImportContext&) = delete;

  int GetMask() const { return mMask; }
  /// The parts of a public state (CPublicState's flags) a mask lets through,
  /// and the mask that lets a public state's flags through.
  static int FlagsOf(int mask);
  static int MaskOf(int flags);
  /// A new subscriber: a data object holding the imported state.
  std::unique_ptr<Serialization::CMemDataObject> Subscribe() const;
  /// A subscriber's state read into parser: added to what it holds, its
  /// variables replaced.
  bool Import(Serialization::CMemDataObject& subscriber, CSkinParser& parser) const;

private:
  int mMask;
  Serialization::CMemDataObject mState;
};

} // namespace Wicker::AppEngine
