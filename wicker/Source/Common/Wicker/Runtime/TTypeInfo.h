#pragma once

#include <cstdint>

#include "Wicker/Core/CTextHash.h"
#include "Wicker/Runtime/IRTTypeInfo.h"

namespace Wicker::Runtime {

/// Name and id of an interface type; each interface header specialises it
/// with WICKER_DECLARE_TYPE_INFO. Ids are brace-enclosed GUID texts compared
/// byte by byte, so the case of each digit matters.
template <class T> struct TTypeTraits;

/// The process-wide type record of T: one instance per type (compare by
/// address), created on first use, destroyed at exit.
template <class T> class TTypeInfo : public IRTTypeInfo {
public:
  static const TTypeInfo& GetInstance() {
    static const TTypeInfo instance;
    return instance;
  }
  const char* GetTypeName() const override { return TTypeTraits<T>::kName; }
  const char* GetTypeId() const override { return TTypeTraits<T>::kId; }
  /// The id without going through the instance.
  static const char* GetId() { return TTypeTraits<T>::kId; }
  /// Core::HashText of the id, computed once at compile time.
  static constexpr std::uint64_t GetIdHash() { return kIdHash; }

private:
  static constexpr std::uint64_t kIdHash = Core::HashText(TTypeTraits<T>::kId);
  TTypeInfo() = default;
};

} // namespace Wicker::Runtime

/// Gives Type its name and id text; use at global scope after Type is declared.
#define WICKER_DECLARE_TYPE_INFO(Type, NameText, IdText)                                    \
  template <> struct Wicker::Runtime::TTypeTraits<Type> {                                   \
    static constexpr const char* kName = NameText;                                          \
    static constexpr const char* kId = IdText;                                              \
  };
