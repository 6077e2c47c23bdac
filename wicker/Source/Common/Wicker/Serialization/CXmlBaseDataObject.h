#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Serialization/IDataStream.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Wicker::Serialization {

/// Named, typed values on one element of an XML document. In attribute mode
/// (0, what the system uses) a value is an attribute of the element and a
/// nested object a child element named after it; mode 1 makes every value a
/// child element holding its text, mode 2 a child element named by its type
/// ("INTEGER", "INTEGER64", "FLOAT", "DOUBLE", "BOOL", "STRING", "DATA",
/// "OBJECT") with the name in its "name" attribute. Numbers use the classic
/// locale: Float32 "%.11g", Float64 "%.20g" (NaN and infinities as "nan",
/// "inf", "-inf"), bools "1"/"0", bytes standard base64; texts are UTF-8.
///
/// The document is outside data: a read finds its text or answers false, and
/// malformed numbers read as 0 (a log entry notes them); nested objects
/// deeper than kMaxDepth are refused with a log entry. Every write removes
/// the old value of the name first, so a rewritten value moves last. The
/// element is not owned; while this object lives its element's child
/// elements change only through it. One thread at a time; no lock.
class CXmlBaseDataObject : public virtual IReadWriteDataStream {
public:
  static constexpr int kMaxDepth = 64;

  CXmlBaseDataObject(tinyxml2::XMLElement* element, std::int32_t mode = 0,
                     const Containers::IConstNamedAttributes* context = nullptr, bool partial = false);
  CXmlBaseDataObject(const CXmlBaseDataObject&) = delete;
  CXmlBaseDataObject& operator=(const CXmlBaseDataObject&) = delete;
  ~CXmlBaseDataObject() override = default;

  virtual bool Contains(const char* name) const;
  /// Mode 0: the attribute, then the first child of that name. True.
  virtual bool Remove(const char* name);
  virtual void Clear();

  void SetContext(const Containers::IConstNamedAttributes* context) { mContext = context; }
  void SetPartial(bool partial) { mPartial = partial; }
  /// Where problems of the data go (not owned; null: nowhere). Nested
  /// objects report to the same log.
  void SetMessageLog(Core::IMessageLog* log) { mLog = log; }
  Core::IMessageLog* GetMessageLog() const { return mLog; }
  tinyxml2::XMLElement* GetElement() const { return mElement; }
  std::int32_t GetMode() const { return mMode; }

  // IReadDataStream
  bool IsPartial() const override { return mPartial; }
  bool ReadObject(const char* name, IDeSerialize& object) const override;
  bool ReadData(const char* name, void*& data, std::uint64_t& size) const override;
  bool ReadData(const char* name, void*& data, std::int32_t& size) const override;
  bool ReadString(const char* name, char*& text) const override;
  bool ReadDouble(const char* name, double& value) const override;
  bool ReadFloat(const char* name, float& value) const override;
  bool ReadInt64(const char* name, std::int64_t& value) const override;
  bool ReadInt(const char* name, std::int32_t& value) const override;
  bool ReadBool(const char* name, bool& value) const override;
  bool ReadDataInto(const char* name, void* buffer, std::uint64_t& size) const override;
  const Containers::IConstNamedAttributes* GetContext() const override { return mContext; }

  // IWriteDataStream
  bool WriteObject(const char* name, const ISerialize& object) override;
  bool WriteData(const char* name, const void* data, std::uint64_t size) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteInt64(const char* name, const std::int64_t& value) override;
  bool WriteInt(const char* name, const std::int32_t& value) override;
  bool WriteBool(const char* name, const bool& value) override;

protected:
  void SetElement(tinyxml2::XMLElement* element) {
    mElement = element;
    mIndexed = false;
    mIndex.clear();
  }
  void Log(int severity, const char* what, const char* name) const;

private:
  tinyxml2::XMLElement* FindChild(const char* name) const;
  /// The text of a value: the attribute (mode 0) or the child's content;
  /// null when absent or empty.
  const char* FindText(const char* name) const;
  bool WriteText(const char* name, const char* text, const char* typeName);
  template <class T> bool ReadNumber(const char* name, T& value) const;

  tinyxml2::XMLElement* mElement;
  // The first child of each name, built on the first lookup and kept up to
  // date by this object's writes, so a list of n items costs n lookups and
  // not n*n/2 comparisons. Only this object changes its element's children
  // while it lives (nested objects work on other elements).
  mutable std::unordered_map<std::string, tinyxml2::XMLElement*> mIndex;
  mutable bool mIndexed = false;
  void Indexed(const char* name, tinyxml2::XMLElement* child);
  std::int32_t mMode;
  const Containers::IConstNamedAttributes* mContext;
  bool mPartial;
  int mDepth = 0;
  Core::IMessageLog* mLog = nullptr;
};

} // namespace Wicker::Serialization
