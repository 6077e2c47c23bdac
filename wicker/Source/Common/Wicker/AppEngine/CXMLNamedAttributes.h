#pragma once

#include <cstddef>
#include <cstdint>

#include "Wicker/Containers/CNamedAttributes.h"

namespace Wicker::AppEngine {

/// The attributes of one element as the XML reader hands them to the
/// preprocessor: names and values in UTF-8.
class CXMLNamedAttributes : public Containers::CNamedAttributes {
public:
  std::uint32_t GetCount() const override { return Containers::CNamedAttributes::GetCount(); }
  /// Every write notes whether its value holds a "$", so that maps without
  /// one skip reference expansion.
  void SetAttribute(const char* name, const char* value) override;
  bool MayHoldReferences() const { return mMayHoldReferences; }
  /// Converts the reader's UTF-16 texts to UTF-8 and inserts them; a name
  /// given twice keeps the later value. The XML library must be started.
  void AddXMLAttribute(const char16_t* name, const char16_t* value);
  /// The longest value added so far, in bytes, and its attribute's name.
  std::size_t GetLongestValueLength() const { return mLongest; }
  const char* GetLongestValueName() const { return mLongestName.CStr(); }

private:
  std::size_t mLongest = 0;
  bool mMayHoldReferences = false;
  Core::CCharString mLongestName;
  Core::CString mNameScratch;
};

} // namespace Wicker::AppEngine
