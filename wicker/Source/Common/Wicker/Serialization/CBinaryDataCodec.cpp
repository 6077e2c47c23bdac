#include "Wicker/Serialization/CBinaryDataCodec.h"

#include <cstring>
#include <string>

namespace Wicker::Serialization {

namespace {

const char kMagic[4] = {'W', 'D', 'B', '1'};
constexpr std::uint32_t kNoText = 0xFFFFFFFFu;

// Grown by resize and filled by memcpy: GCC 12 at -O2 reads the inlined
// reallocation of vector::insert over a just-cleared vector as writing past
// the new block (-Warray-bounds, -Wstringop-overflow), a false alarm this
// form does not raise.
void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  if (size == 0)
    return;
  const std::size_t at = out.size();
  out.resize(at + size);
  std::memcpy(out.data() + at, data, size);
}

template <class T> void PutLittle(std::vector<std::uint8_t>& out, T value) {
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  PutBytes(out, bytes, sizeof(T)); // x86-64 is little endian
}

void WriteObject(const CMemDataObject& object, std::vector<std::uint8_t>& out) {
  const std::vector<std::string> names = object.GetSortedNames();
  std::vector<const std::string*> kept;
  for (const std::string& name : names) {
    const CDataBuffer* b = object.FindBuffer(name.c_str());
    if (b != nullptr && b->GetType() != CDataBuffer::kNone && name.size() <= 0xFFFF)
      kept.push_back(&name);
  }
  PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(kept.size()));
  for (const std::string* name : kept) {
    const CDataBuffer& b = *object.FindBuffer(name->c_str());
    PutLittle<std::uint16_t>(out, static_cast<std::uint16_t>(name->size()));
    PutBytes(out, name->data(), name->size());
    out.push_back(static_cast<std::uint8_t>(b.GetType()));
    switch (b.GetType()) {
    case CDataBuffer::kBool: {
      bool v = false;
      b.GetBool(v);
      out.push_back(v ? 1 : 0);
      break;
    }
    case CDataBuffer::kInt32: {
      std::int32_t v = 0;
      b.GetInt(v);
      PutLittle(out, v);
      break;
    }
    case CDataBuffer::kFloat32: {
      float v = 0;
      b.GetFloat(v);
      PutLittle(out, v);
      break;
    }
    case CDataBuffer::kFloat64: {
      double v = 0;
      b.GetDouble(v);
      PutLittle(out, v);
      break;
    }
    case CDataBuffer::kInt64: {
      std::int64_t v = 0;
      b.GetInt64(v);
      PutLittle(out, v);
      break;
    }
    case CDataBuffer::kString: {
      char* text = nullptr;
      b.GetString(text);
      if (text == nullptr) {
        PutLittle<std::uint32_t>(out, kNoText);
      } else {
        const std::size_t length = std::strlen(text);
        PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(length));
        PutBytes(out, text, length);
      }
      delete[] text;
      break;
    }
    case CDataBuffer::kBytes: {
      void* data = nullptr;
      std::uint64_t size = 0;
      b.GetBytes(data, size);
      PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(size));
      PutBytes(out, data, static_cast<std::size_t>(size));
      delete[] static_cast<std::uint8_t*>(data);
      break;
    }
    case CDataBuffer::kObject:
      WriteObject(*b.GetNestedObject(), out);
      break;
    default:
      break;
    }
  }
}

class CReader {
public:
  CReader(const std::uint8_t* data, std::size_t size) : mData(data), mLeft(size) {}
  std::size_t Left() const { return mLeft; }
  bool Take(void* out, std::size_t size) {
    if (size > mLeft)
      return false;
    std::memcpy(out, mData, size);
    mData += size;
    mLeft -= size;
    return true;
  }
  const std::uint8_t* Skip(std::size_t size) {
    if (size > mLeft)
      return nullptr;
    const std::uint8_t* at = mData;
    mData += size;
    mLeft -= size;
    return at;
  }
  template <class T> bool Get(T& value) { return Take(&value, sizeof(T)); }

private:
  const std::uint8_t* mData;
  std::size_t mLeft;
};

/// The writer that replays a nested object read from bytes.
class CCopyWriter : public virtual ISerialize {
public:
  explicit CCopyWriter(const CMemDataObject& from) : mFrom(from) {}
  bool Serialize(IWriteDataStream* stream) const override { return mFrom.WriteEntriesTo(*stream); }

private:
  const CMemDataObject& mFrom;
};

bool ReadObject(CReader& in, CMemDataObject& object, int depth, const char*& problem) {
  if (depth > CBinaryDataCodec::kMaxDepth) {
    problem = "objects nested too deeply";
    return false;
  }
  std::uint32_t count = 0;
  if (!in.Get(count)) {
    problem = "truncated entry count";
    return false;
  }
  // Every entry takes at least 3 bytes (name length and type), so a count
  // beyond that cannot be real.
  if (count > in.Left() / 3) {
    problem = "entry count larger than the data";
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint16_t nameLength = 0;
    std::uint8_t type = 0;
    const std::uint8_t* name = nullptr;
    if (!in.Get(nameLength) || (name = in.Skip(nameLength)) == nullptr || !in.Get(type)) {
      problem = "truncated entry";
      return false;
    }
    const std::string key(reinterpret_cast<const char*>(name), nameLength);
    if (key.empty() || key.find('\0') != std::string::npos) {
      problem = "invalid entry name";
      return false;
    }
    bool ok = false;
    switch (type) {
    case CDataBuffer::kBool: {
      std::uint8_t v = 0;
      ok = in.Get(v) && v <= 1 && object.WriteBool(key.c_str(), v == 1);
      break;
    }
    case CDataBuffer::kInt32: {
      std::int32_t v = 0;
      ok = in.Get(v) && object.WriteInt(key.c_str(), v);
      break;
    }
    case CDataBuffer::kFloat32: {
      float v = 0;
      ok = in.Get(v) && object.WriteFloat(key.c_str(), v);
      break;
    }
    case CDataBuffer::kFloat64: {
      double v = 0;
      ok = in.Get(v) && object.WriteDouble(key.c_str(), v);
      break;
    }
    case CDataBuffer::kInt64: {
      std::int64_t v = 0;
      ok = in.Get(v) && object.WriteInt64(key.c_str(), v);
      break;
    }
    case CDataBuffer::kString: {
      std::uint32_t length = 0;
      if (!in.Get(length))
        break;
      if (length == kNoText) {
        ok = object.WriteString(key.c_str(), nullptr);
        break;
      }
      const std::uint8_t* text = in.Skip(length);
      if (text == nullptr)
        break;
      const std::string value(reinterpret_cast<const char*>(text), length);
      ok = value.find('\0') == std::string::npos && object.WriteString(key.c_str(), value.c_str());
      break;
    }
    case CDataBuffer::kBytes: {
      std::uint32_t length = 0;
      const std::uint8_t* bytes = nullptr;
      ok = in.Get(length) && (bytes = in.Skip(length)) != nullptr && object.WriteData(key.c_str(), bytes, length);
      break;
    }
    case CDataBuffer::kObject: {
      CMemDataObject nested;
      if (!ReadObject(in, nested, depth + 1, problem))
        return false;
      ok = object.WriteObject(key.c_str(), CCopyWriter(nested));
      break;
    }
    default:
      problem = "unknown value type";
      return false;
    }
    if (!ok) {
      if (problem == nullptr)
        problem = "truncated or invalid value";
      return false;
    }
  }
  return true;
}

} // namespace

void CBinaryDataCodec::Write(const CMemDataObject& object, std::vector<std::uint8_t>& out) {
  out.clear();
  PutBytes(out, kMagic, sizeof kMagic);
  WriteObject(object, out);
}

bool CBinaryDataCodec::Read(const void* data, std::size_t size, CMemDataObject& object, Core::IMessageLog* log) {
  object.Clear();
  const char* problem = nullptr;
  CReader in(static_cast<const std::uint8_t*>(data), data != nullptr ? size : 0);
  char magic[4] = {};
  if (!in.Take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
    problem = "not a data block";
  else if (ReadObject(in, object, 0, problem) && in.Left() != 0)
    problem = "bytes after the data";
  if (problem == nullptr)
    return true;
  object.Clear();
  if (log != nullptr)
    log->Log(Core::IMessageLog::kError, (std::string("Cannot read the data block: ") + problem).c_str(), 0);
  return false;
}

} // namespace Wicker::Serialization
