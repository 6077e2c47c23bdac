#include "Wicker/Serialization/CDataBuffer.h"

#include <cstring>

#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::Serialization {

namespace {
const char* const kTypeNames[CDataBuffer::kTypeCount] = {"None",    "Object", "Bool",  "Int32", "Float32",
                                                         "Float64", "String", "Bytes", "Int64"};

char* CopyBlock(const void* data, std::uint64_t size) {
  if (data == nullptr || size == 0)
    return nullptr;
  char* copy = new char[size];
  std::memcpy(copy, data, size);
  return copy;
}
} // namespace

const char* CDataBuffer::GetTypeName(std::int32_t type) {
  return type >= 0 && type < kTypeCount ? kTypeNames[type] : nullptr;
}

std::int32_t CDataBuffer::FindTypeName(const char* name) {
  if (name == nullptr)
    return -1;
  for (std::int32_t i = 0; i < kTypeCount; ++i)
    if (std::strcmp(kTypeNames[i], name) == 0)
      return i;
  return -1;
}

CDataBuffer::CDataBuffer(std::uint64_t initialSize, const Containers::IConstNamedAttributes* context)
    : mContext(context) {
  if (initialSize > 0)
    mData = new char[initialSize];
}

CDataBuffer::~CDataBuffer() { Clear(); }

CMemDataObject* CDataBuffer::GetNestedObject() const {
  return mType == kObject ? static_cast<CMemDataObject*>(mData) : nullptr;
}

void CDataBuffer::Clear() {
  if (mType == kObject)
    delete static_cast<CMemDataObject*>(mData);
  else
    delete[] static_cast<char*>(mData);
  mData = nullptr;
  mSize = 0;
  mType = kNone;
}

template <class T> bool CDataBuffer::GetFixed(std::int32_t type, T& value) const {
  if (mType != type || mSize != sizeof(T) || mData == nullptr)
    return false;
  std::memcpy(&value, mData, sizeof(T));
  return true;
}

template <class T> void CDataBuffer::SetFixed(std::int32_t type, const T& value) {
  if (mType != type || mSize != sizeof(T) || mData == nullptr) {
    Clear();
    mData = new char[sizeof(T)];
    mSize = sizeof(T);
    mType = type;
  }
  std::memcpy(mData, &value, sizeof(T));
}

template <class T> bool CDataBuffer::IsEqualFixed(std::int32_t type, const T& value) const {
  T held{};
  return GetFixed(type, held) && held == value;
}

void CDataBuffer::AdoptBytes(void* data, std::uint64_t size) {
  Clear();
  mType = kBytes;
  mData = data;
  mSize = data != nullptr ? size : 0;
}

bool CDataBuffer::CopyBytesTo(void* buffer, std::uint64_t& size) const {
  if (mType != kBytes)
    return false;
  if (buffer == nullptr) {
    size = mSize;
    return true;
  }
  if (mData == nullptr) {
    size = 0;
    return true;
  }
  if (size < mSize) {
    size = mSize;
    return false;
  }
  std::memcpy(buffer, mData, mSize);
  size = mSize;
  return true;
}

bool CDataBuffer::IsEqual(const void* bytes, std::uint64_t size) const {
  if (mType != kBytes)
    return false;
  if (bytes == nullptr && mData == nullptr)
    return true;
  if (bytes == nullptr || mData == nullptr)
    return false;
  return size == mSize && std::memcmp(bytes, mData, mSize) == 0;
}

bool CDataBuffer::IsEqual(const char* text) const {
  if (mType != kString)
    return false;
  if (text == nullptr && mData == nullptr)
    return true;
  if (mSize == 0 || text == nullptr || mData == nullptr)
    return false;
  return std::strcmp(text, static_cast<const char*>(mData)) == 0;
}

bool CDataBuffer::IsEqual(double value) const { return IsEqualFixed(kFloat64, value); }
bool CDataBuffer::IsEqual(float value) const { return IsEqualFixed(kFloat32, value); }
bool CDataBuffer::IsEqual(std::int64_t value) const { return IsEqualFixed(kInt64, value); }
bool CDataBuffer::IsEqual(std::int32_t value) const { return IsEqualFixed(kInt32, value); }
bool CDataBuffer::IsEqual(bool value) const {
  std::uint8_t held = 0;
  return GetFixed(kBool, held) && (held != 0) == value;
}

bool CDataBuffer::GetObject(IDeSerialize& reader) const {
  CMemDataObject* nested = GetNestedObject();
  return nested != nullptr && reader.DeSerialize(nested);
}

bool CDataBuffer::GetBytes(void*& data, std::uint64_t& size) const {
  if (mType != kBytes)
    return false;
  data = CopyBlock(mData, mSize);
  size = data != nullptr ? mSize : 0;
  return true;
}

bool CDataBuffer::GetBytes(void*& data, std::int32_t& size) const {
  std::uint64_t wide = 0;
  if (!GetBytes(data, wide))
    return false;
  size = static_cast<std::int32_t>(wide);
  return true;
}

bool CDataBuffer::GetString(char*& text) const {
  if (mType != kString)
    return false;
  text = CopyBlock(mData, mSize);
  return true;
}

bool CDataBuffer::GetDouble(double& value) const { return GetFixed(kFloat64, value); }
bool CDataBuffer::GetFloat(float& value) const { return GetFixed(kFloat32, value); }
bool CDataBuffer::GetInt64(std::int64_t& value) const { return GetFixed(kInt64, value); }
bool CDataBuffer::GetInt(std::int32_t& value) const { return GetFixed(kInt32, value); }
bool CDataBuffer::GetBool(bool& value) const {
  std::uint8_t held = 0;
  if (!GetFixed(kBool, held))
    return false;
  value = held != 0;
  return true;
}

bool CDataBuffer::SetObject(const ISerialize& writer) {
  if (CMemDataObject* nested = GetNestedObject()) {
    writer.Serialize(nested);
    return true;
  }
  Clear();
  auto* nested = new CMemDataObject(mContext);
  mData = nested;
  mType = kObject;
  writer.Serialize(nested);
  return true;
}

bool CDataBuffer::SetBytes(const void* data, std::uint64_t size) {
  if (data == nullptr)
    size = 0;
  if (!(mType == kBytes && mSize == size && (mData != nullptr || size == 0))) {
    Clear();
    mType = kBytes;
    if (size > 0)
      mData = new char[size];
    mSize = size;
  }
  if (size > 0)
    std::memcpy(mData, data, size);
  return true;
}

bool CDataBuffer::SetString(const char* text) {
  Clear();
  mType = kString;
  if (text != nullptr) {
    mSize = std::strlen(text) + 1;
    mData = CopyBlock(text, mSize);
  }
  return true;
}

bool CDataBuffer::SetDouble(const double& value) {
  SetFixed(kFloat64, value);
  return true;
}
bool CDataBuffer::SetFloat(const float& value) {
  SetFixed(kFloat32, value);
  return true;
}
bool CDataBuffer::SetInt64(const std::int64_t& value) {
  SetFixed(kInt64, value);
  return true;
}
bool CDataBuffer::SetInt(const std::int32_t& value) {
  SetFixed(kInt32, value);
  return true;
}
bool CDataBuffer::SetBool(const bool& value) {
  SetFixed(kBool, static_cast<std::uint8_t>(value ? 1 : 0));
  return true;
}

bool CDataBuffer::WriteTo(IWriteDataStream& stream, const char* name) const {
  if (mData == nullptr && mType != kBytes)
    return false;
  switch (mType) {
  case kObject: {
    CMemDataObjectWriter writer(GetNestedObject());
    return stream.WriteObject(name, writer);
  }
  case kBool: {
    bool value = false;
    return GetBool(value) && stream.WriteBool(name, value);
  }
  case kInt32: {
    std::int32_t value = 0;
    return GetInt(value) && stream.WriteInt(name, value);
  }
  case kFloat32: {
    float value = 0;
    return GetFloat(value) && stream.WriteFloat(name, value);
  }
  case kFloat64: {
    double value = 0;
    return GetDouble(value) && stream.WriteDouble(name, value);
  }
  case kInt64: {
    std::int64_t value = 0;
    return GetInt64(value) && stream.WriteInt64(name, value);
  }
  case kString:
    return stream.WriteString(name, static_cast<const char*>(mData));
  case kBytes:
    return stream.WriteData(name, mData, mSize);
  default:
    return false;
  }
}

bool CDataBuffer::Serialize(IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool r = stream->WriteString("type", GetTypeName(mType));
  switch (mType) {
  case kNone:
    return r;
  case kObject:
    if (CMemDataObject* nested = GetNestedObject())
      r = stream->WriteObject("value", *nested) && r;
    return r;
  case kString:
    return stream->WriteString("value", static_cast<const char*>(mData)) && r;
  case kBytes:
    return stream->WriteData("value", mData, mSize) && r;
  default:
    return WriteTo(*stream, "value") && r;
  }
}

bool CDataBuffer::DeSerialize(IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  char* typeName = nullptr;
  std::int32_t type = -1;
  if (stream->ReadString("type", typeName))
    type = FindTypeName(typeName);
  delete[] typeName;
  const bool matched = type >= 0;
  if (!matched) {
    if (!partial)
      return false;
    type = mType;
  }
  // A value that is missing keeps the old one only on a partial stream and
  // only when the type did not change.
  const bool keep = partial && mType == type;
  switch (type) {
  case kNone:
    Clear();
    return true;
  case kBool: {
    bool v = false;
    if (stream->ReadBool("value", v))
      return SetBool(v);
    break;
  }
  case kInt32: {
    std::int32_t v = 0;
    if (stream->ReadInt("value", v))
      return SetInt(v);
    break;
  }
  case kFloat32: {
    float v = 0;
    if (stream->ReadFloat("value", v))
      return SetFloat(v);
    break;
  }
  case kFloat64: {
    double v = 0;
    if (stream->ReadDouble("value", v))
      return SetDouble(v);
    break;
  }
  case kInt64: {
    std::int64_t v = 0;
    if (stream->ReadInt64("value", v))
      return SetInt64(v);
    break;
  }
  case kString: {
    char* text = nullptr;
    if (stream->ReadString("value", text)) {
      SetString(text);
      delete[] text;
      return matched;
    }
    if (keep)
      return matched;
    Clear();
    return false;
  }
  case kBytes: {
    void* data = nullptr;
    std::int32_t size = 0;
    if (stream->ReadData("value", data, size)) {
      AdoptBytes(data, size < 0 ? 0 : static_cast<std::uint64_t>(size));
      return matched;
    }
    if (keep)
      return matched;
    Clear();
    return false;
  }
  case kObject: {
    CMemDataObject* nested = GetNestedObject();
    const bool isNew = nested == nullptr;
    if (isNew) {
      Clear();
      nested = new CMemDataObject(mContext);
      mData = nested;
      mType = kObject;
    }
    if (stream->ReadObject("value", *nested))
      return matched;
    if (partial && !isNew)
      return matched;
    Clear();
    return false;
  }
  default:
    return false;
  }
  // A fixed-width value that could not be read.
  if (!keep)
    Clear();
  return false;
}

} // namespace Wicker::Serialization
