#pragma once

#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Audio::VSTHost {

/// The last state of a hosted VST2 plug-in that is missing: the named
/// values of its state (VSTStateNames.h) copied from a stream as they are,
/// so they can be written again or applied once the plug-in is back.
class CVSTStateData : public virtual Serialization::ISerializable {
public:
  CVSTStateData() = default;
  CVSTStateData(const CVSTStateData& other) : mValues(other.mValues) {}
  CVSTStateData& operator=(const CVSTStateData&) = delete;

  /// The held values, unchanged, in the order a plug-in's state writes them
  /// (VSTStateNames.h, the parameters by index).
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Copies each state value under its own name ("version", "bypassed",
  /// "uniqueID", "chunk"; "programNumber" and "programName" from version 2;
  /// without a chunk the "p" values up to the first missing index). A value
  /// missing from a stream that is not partial is removed. True when
  /// "version", "bypassed" and "uniqueID" (for version 2 also the program
  /// number and name) were there, or for a partial stream.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  const Serialization::CMemDataObject& GetValues() const { return mValues; }

private:
  Serialization::CMemDataObject mValues;
};

} // namespace Wicker::Audio::VSTHost
