#pragma once

#include <string>

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/TMultipleCaptureObjectLink.h"

namespace Wicker::DataModel::Objects {

/// Joins its source texts in list order, the separator between two texts,
/// and writes the result into every target (none skipped). No sources give
/// the empty text; a source without text counts as empty.
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstCaptureString, ICaptureString> {
public:
  /// Stores a copy when it differs (null is the empty text).
  void SetSeparator(const char* separator);
  const char* GetSeparator() const { return mSeparator.c_str(); }

protected:
  void Update(IConstCaptureString* changedSource) override;

private:
  std::string mSeparator;
  std::string mJoined;
};

} // namespace Wicker::DataModel::Objects
