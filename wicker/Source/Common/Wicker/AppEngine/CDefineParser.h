#pragma once

#include <boost/unordered_map.hpp>
#include <memory>

#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CTextHash.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::AppEngine {

/// The element definitions of one parser: a defined name stands for its
/// "base_type" with default attributes. Names are compared byte for byte.
/// Stored form: "itemsCount" and "item<i>" records of "name" and "value"
/// (the attribute set). One thread at a time.
class CDefineParser : public virtual Serialization::ISerializable {
public:
  /// The log is not owned; without one nothing is reported.
  explicit CDefineParser(Core::IMessageLog* log = nullptr) : mLog(log) {}
  ~CDefineParser() override = default;

  /// A definition made inside DEFINE: replaces an existing one (with the
  /// override warning, written even when the new one is refused).
  virtual void AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);
  /// Stores a copy of the attributes, refusing a missing "base_type" or one
  /// equal to the name (error, nothing stored). True when stored.
  virtual bool Define(const char* name, const Containers::IConstNamedAttributes& attributes);

  /// Adds the stored attributes the element lacks; the base type, or null
  /// when the name is not defined. The text lives as long as the definition.
  const char* ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const;
  const char* GetBaseType(const char* name) const;
  bool IsDefined(const char* name) const { return GetBaseType(name) != nullptr; }
  /// An unknown name is ignored.
  void Undefine(const char* name);
  void Clear() { mDefinitions.clear(); }
  std::size_t GetCount() const { return mDefinitions.size(); }
  const Containers::CNamedAttributes* Find(const char* name) const;

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Adds what it reads; a name already defined keeps its definition.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

private:
  void Log(int level, const char* name, const char* text) const;

  Core::IMessageLog* mLog;
  boost::unordered_map<Core::CCharString, std::unique_ptr<Containers::CNamedAttributes>, Core::CTextHash,
                       Core::CTextEqual>
      mDefinitions;
};

} // namespace Wicker::AppEngine
