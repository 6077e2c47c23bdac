/*
 * Supplies the data that the stream tests share. A test takes the objects from EdgeSamples, sends
 * each through a stream into a fresh object and passes both to ExpectSame, which reports
 * differences through gtest. Values are found by name, so the writing and reading methods must
 * agree on their names. Writing, reading and comparing all recurse into the optional child.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Wicker/Serialization/IDataStream.h"

namespace WickerTest {

using namespace Wicker::Serialization;

/// One value of every kind, with a nested object, written and read by name.
struct CSampleValues : public virtual ISerializable {
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  float f32 = 0;
  double f64 = 0;
  bool flag = false;
  std::string text;
  std::string bytes;
  std::unique_ptr<CSampleValues> child;

  bool Serialize(IWriteDataStream* s) const override {
    bool ok = s->WriteInt("i32", i32) && s->WriteInt64("i64", i64) && s->WriteFloat("f32", f32) &&
              s->WriteDouble("f64", f64) && s->WriteBool("flag", flag) && s->WriteString("text", text.c_str()) &&
              s->WriteData("bytes", bytes.data(), bytes.size());
    // The call stands to the left of ok, so the child is written even when an earlier value
    // failed. Without a child no entry is written.
    if (child)
      ok = s->WriteObject("child", *child) && ok;
    return ok;
  }
  bool DeSerialize(IReadDataStream* s) override {
    // Both reads hand over arrays that must be deleted here. Starting from null keeps the copies
    // and deletes below valid when the && chain stops before reaching them.
    char* t = nullptr;
    void* d = nullptr;
    std::uint64_t size = 0;
    bool ok = s->ReadInt("i32", i32) && s->ReadInt64("i64", i64) && s->ReadFloat("f32", f32) &&
              s->ReadDouble("f64", f64) && s->ReadBool("flag", flag) && s->ReadString("text", t) &&
              s->ReadData("bytes", d, size);
    text = t != nullptr ? t : "";
    // The explicit size preserves zero bytes inside the data.
    bytes = d != nullptr ? std::string(static_cast<const char*>(d), size) : std::string();
    delete[] t;
    delete[] static_cast<char*>(d);
    CSampleValues nested;
    // A missing child is normal and does not affect the result. It clears the old child, so
    // reading into a used object leaves nothing behind.
    if (s->ReadObject("child", nested))
      child = std::make_unique<CSampleValues>(std::move(nested));
    else
      child.reset();
    return ok;
  }
  // Declaring the move constructor suppresses the implicit default one, so it has to be requested.
  // The unique_ptr member rules out copying, which is why DeSerialize moves the nested object.
  CSampleValues() = default;
  CSampleValues(CSampleValues&&) = default;
};

inline bool SameReal(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0 || a == b;
}

inline void ExpectSame(const CSampleValues& a, const CSampleValues& b) {
  EXPECT_EQ(a.i32, b.i32);
  EXPECT_EQ(a.i64, b.i64);
  EXPECT_TRUE(SameReal(a.f32, b.f32)) << a.f32 << " vs " << b.f32;
  EXPECT_TRUE(SameReal(a.f64, b.f64)) << a.f64 << " vs " << b.f64;
  EXPECT_EQ(a.flag, b.flag);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.bytes, b.bytes);
  // ASSERT returns from this function on a mismatch, so the recursion below never dereferences a
  // child that exists on one side only.
  ASSERT_EQ(a.child != nullptr, b.child != nullptr);
  if (a.child)
    ExpectSame(*a.child, *b.child);
}

/// The edge cases every stream must carry exactly.
inline std::vector<std::unique_ptr<CSampleValues>> EdgeSamples() {
  std::vector<std::unique_ptr<CSampleValues>> all;
  auto add = [&](std::int32_t i, std::int64_t l, float f, double d, bool b, std::string t, std::string bytes) {
    auto v = std::make_unique<CSampleValues>();
    v->i32 = i, v->i64 = l, v->f32 = f, v->f64 = d, v->flag = b, v->text = std::move(t), v->bytes = std::move(bytes);
    all.push_back(std::move(v));
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  add(0, 0, 0.0f, 0.0, false, "", "");
  // The length of 3 keeps the leading zero byte; built from the literal alone, the string would be
  // empty.
  add(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int64_t>::min(), 0.1f, 0.1, true, "x",
      std::string("\0\1\2", 3));
  add(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max(),
      std::numeric_limits<float>::max(), std::numeric_limits<double>::max(), true, "a \"quoted\" <text> & more",
      std::string(300, '\xFF'));
  // This sample and the next two hold 2, 1 and 3 bytes, so Base64 has to end with one, two and no
  // padding characters.
  add(-1, -1, static_cast<float>(inf), inf, false, "caf\xC3\xA9", "ab");
  add(1, 1, -static_cast<float>(inf), -inf, true, " spaced ", "a");
  // Line breaks and tabs in an XML attribute become blanks under the standard's normalisation
  // unless they are written as character references.
  add(7, 1ll << 53, static_cast<float>(nan), nan, false, "line\nbreak\ttab", "abc");
  add(3, -(1ll << 62), std::numeric_limits<float>::denorm_min(), std::numeric_limits<double>::denorm_min(), true,
      "-0", "");
  add(2, 2, -0.0f, -0.0, true, "deep", "");
  // Nested objects, three levels down.
  CSampleValues* last = all.back().get();
  // Each round hangs a new object below the previous one, so "level 0" is the child of "deep" and
  // "level 2" is the innermost. The raw pointer stays valid because each object is owned by its
  // parent.
  for (int level = 0; level < 3; ++level) {
    last->child = std::make_unique<CSampleValues>();
    last = last->child.get();
    last->i32 = level;
    last->text = "level " + std::to_string(level);
  }
  return all;
}

} // namespace WickerTest
