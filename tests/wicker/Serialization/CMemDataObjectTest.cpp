/*
 * Writes values into the in-memory data object through its stream interface and reads them back
 * directly, from a copy and by way of XML. FindBuffer gives the tests a view of the stored kind
 * and value without a reading method in between. Serialising such an object produces a
 * self-describing form that keeps names and types beside the values, and the partial reads rest on
 * that form. The final test works on a lone CDataBuffer.
 */
#include "Wicker/Serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "SampleValues.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker::Serialization;
using WickerTest::CSampleValues;

TEST(CMemDataObject, EveryKindRoundTripsIncludingEdgeCases) {
  for (const auto& sample : WickerTest::EdgeSamples()) {
    SCOPED_TRACE(sample->text);
    CMemDataObject memory;
    ASSERT_TRUE(sample->Serialize(&memory));
    CSampleValues back;
    ASSERT_TRUE(back.DeSerialize(&memory));
    WickerTest::ExpectSame(*sample, back);
    // A copy carries the same values.
    CMemDataObject copy(memory);
    CSampleValues fromCopy;
    ASSERT_TRUE(fromCopy.DeSerialize(&copy));
    WickerTest::ExpectSame(*sample, fromCopy);
  }
}

TEST(CMemDataObject, ReadsNeverConvertBetweenKinds) {
  CMemDataObject memory;
  memory.WriteInt("n", 5);
  // Preset to a value that neither 5 nor 0 could explain, so the check after the refused read
  // proves that f was left alone.
  float f = 1.5f;
  EXPECT_FALSE(memory.ReadFloat("n", f));
  EXPECT_EQ(f, 1.5f);
  std::int64_t l = 9;
  EXPECT_FALSE(memory.ReadInt64("n", l));
  EXPECT_EQ(l, 9);
  std::int32_t i = 0;
  EXPECT_TRUE(memory.ReadInt("n", i));
  EXPECT_EQ(i, 5);
  EXPECT_FALSE(memory.ReadInt("absent", i));
}

TEST(CMemDataObject, WritingANameAgainKeepsOnlyTheLastValueAndType) {
  CMemDataObject memory;
  memory.WriteInt("v", 1);
  memory.WriteString("v", "text");
  // One entry shows that the string took the place of the integer instead of being stored beside
  // it under another type.
  EXPECT_EQ(memory.GetCount(), 1u);
  std::int32_t i = 0;
  EXPECT_FALSE(memory.ReadInt("v", i));
  char* text = nullptr;
  ASSERT_TRUE(memory.ReadString("v", text));
  EXPECT_STREQ(text, "text");
  // ReadString hands over a new array, and the caller has to release it with delete[].
  delete[] text;
  // A null or empty name stores nothing and still answers true.
  EXPECT_TRUE(memory.WriteInt("", 3));
  EXPECT_TRUE(memory.WriteInt(nullptr, 3));
  EXPECT_EQ(memory.GetCount(), 1u);
}

TEST(CMemDataObject, NullStringIsAStringWithoutText) {
  CMemDataObject memory;
  memory.WriteString("s", nullptr);
  // A non-null start value makes the null check below meaningful: ReadString must have assigned
  // the pointer. The address is never dereferenced.
  char* text = reinterpret_cast<char*>(1);
  ASSERT_TRUE(memory.ReadString("s", text));
  EXPECT_EQ(text, nullptr);
  CMemDataObject other;
  // The entry exists, so FindBuffer finds it, but there is no text to pass on and WriteTo answers
  // false.
  EXPECT_FALSE(memory.FindBuffer("s")->WriteTo(other, "s"));
  // ... so a copy drops it.
  CMemDataObject copy(memory);
  EXPECT_FALSE(copy.Contains("s"));
}

TEST(CMemDataObject, ReadDataIntoReportsTheSizeNeeded) {
  CMemDataObject memory;
  memory.WriteData("b", "12345", 5);
  std::uint64_t size = 0;
  // With a null destination the call is a pure size query: it succeeds and sets size to 5.
  EXPECT_TRUE(memory.ReadDataInto("b", nullptr, size));
  EXPECT_EQ(size, 5u);
  char small[3];
  // The size goes in as the capacity and comes out as the size needed. Here 3 is less than 5, so
  // the read fails, yet size still becomes 5 and the caller can retry with a larger array.
  size = sizeof small;
  EXPECT_FALSE(memory.ReadDataInto("b", small, size));
  EXPECT_EQ(size, 5u);
  char big[8] = {};
  size = sizeof big;
  EXPECT_TRUE(memory.ReadDataInto("b", big, size));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(std::memcmp(big, "12345", 5), 0);
}

TEST(CMemDataObject, SerialisesAsSortedIdsAndTypedData) {
  CMemDataObject memory;
  // Written in the order b, a, so finding "a" under id0 later proves sorting rather than order of
  // insertion.
  memory.WriteInt("b", 1);
  memory.WriteString("a", "x");
  CMemDataObject out;
  ASSERT_TRUE(memory.Serialize(&out));
  // The output has two nested objects. "ids" holds idCount and the numbered names, here 2, "a" and
  // "b"; "data" holds one object per name with its type and value.
  CMemDataObject* ids = out.FindBuffer("ids")->GetNestedObject();
  ASSERT_NE(ids, nullptr);
  EXPECT_TRUE(ids->FindBuffer("idCount")->IsEqual(std::int32_t(2)));
  EXPECT_TRUE(ids->FindBuffer("id0")->IsEqual("a"));
  EXPECT_TRUE(ids->FindBuffer("id1")->IsEqual("b"));
  CMemDataObject* data = out.FindBuffer("data")->GetNestedObject();
  ASSERT_NE(data, nullptr);
  CMemDataObject* a = data->FindBuffer("a")->GetNestedObject();
  CMemDataObject* b = data->FindBuffer("b")->GetNestedObject();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->FindBuffer("type")->IsEqual("String"));
  EXPECT_TRUE(a->FindBuffer("value")->IsEqual("x"));
  EXPECT_TRUE(b->FindBuffer("type")->IsEqual("Int32"));
  EXPECT_TRUE(b->FindBuffer("value")->IsEqual(std::int32_t(1)));
}

TEST(CMemDataObject, SelfDescribingFormRoundTripsThroughXml) {
  CMemDataObject memory;
  // Each write adds one entry, so the count before it yields s0, s1 and so on. The reading loop
  // rebuilds the same names from its index, which is why "big" may only be added afterwards.
  for (const auto& sample : WickerTest::EdgeSamples())
    memory.WriteObject(("s" + std::to_string(memory.GetCount())).c_str(), *sample);
  memory.WriteInt64("big", std::numeric_limits<std::int64_t>::min());
  CXmlDataObject xml("Root");
  ASSERT_TRUE(xml.WriteObject("state", memory));
  char* text = nullptr;
  xml.ToText(text);
  CXmlDataObject parsed;
  ASSERT_TRUE(parsed.Parse(text));
  delete[] text;
  CMemDataObject back;
  // An entry that the document lacks shows that a read which is not partial replaces the old
  // content instead of merging into it.
  back.WriteInt("stale", 1);
  ASSERT_TRUE(parsed.ReadObject("state", back));
  EXPECT_FALSE(back.Contains("stale"));
  EXPECT_TRUE(back.FindBuffer("big")->IsEqual(std::numeric_limits<std::int64_t>::min()));
  const auto samples = WickerTest::EdgeSamples();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(i);
    CSampleValues value;
    ASSERT_TRUE(back.ReadObject(("s" + std::to_string(i)).c_str(), value));
    WickerTest::ExpectSame(*samples[i], value);
  }
}

TEST(CMemDataObject, PartialReadKeepsAValueWhoseEntryIsMissing) {
  // Stored: the type of "v" but no value.
  CXmlDataObject xml("Root");
  // The flag belongs to the source, so one document and one target can be read both ways below.
  xml.SetPartial(true);
  CMemDataObject ids;
  ids.WriteInt("idCount", 1);
  ids.WriteString("id0", "v");
  CMemDataObject entry;
  entry.WriteString("type", "Int32");
  CMemDataObject data;
  // The writer wrapper stores the entries of the object directly as members, whereas passing the
  // object itself would give the ids and data form. That makes it possible to build an incomplete
  // form by hand.
  data.WriteObject("v", CMemDataObjectWriter(&entry));
  xml.WriteObject("ids", CMemDataObjectWriter(&ids));
  xml.WriteObject("data", CMemDataObjectWriter(&data));

  CMemDataObject target;
  target.WriteInt("v", 42);
  EXPECT_TRUE(target.DeSerialize(&xml));
  EXPECT_TRUE(target.FindBuffer("v")->IsEqual(std::int32_t(42)));

  // Without the flag a missing value is still no error, but the 42 is lost: "v" stays as an entry
  // of kind kNone.
  xml.SetPartial(false);
  EXPECT_TRUE(target.DeSerialize(&xml));
  EXPECT_EQ(target.FindBuffer("v")->GetType(), CDataBuffer::kNone);
}

TEST(CMemDataObject, CopyIsIndependentOfItsSource) {
  CMemDataObject inner;
  inner.WriteInt("x", 1);
  CMemDataObject source;
  source.WriteObject("inner", CMemDataObjectWriter(&inner));
  CMemDataObject copy(source);
  // Changes the nested object through the copy. If the copy had taken over just the pointer, the
  // source would read 2 as well.
  copy.FindBuffer("inner")->GetNestedObject()->WriteInt("x", 2);
  EXPECT_TRUE(source.FindBuffer("inner")->GetNestedObject()->FindBuffer("x")->IsEqual(std::int32_t(1)));
  EXPECT_TRUE(copy.FindBuffer("inner")->GetNestedObject()->FindBuffer("x")->IsEqual(std::int32_t(2)));
}

TEST(CDataBuffer, RewritingAFixedWidthValueReusesItsStorage) {
  CDataBuffer buffer;
  buffer.SetDouble(1.0);
  double value = 0;
  buffer.SetDouble(2.0);
  ASSERT_TRUE(buffer.GetDouble(value));
  EXPECT_EQ(value, 2.0);
  // Still the width of one double after two writes, not 16.
  EXPECT_EQ(buffer.GetSize(), 8u);
  // The comparison respects case, so the lower-case letters inside the id are part of what is
  // expected.
  EXPECT_STREQ(buffer.GetTypeId(), "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
  EXPECT_EQ(CDataBuffer::FindTypeName("Float64"), CDataBuffer::kFloat64);
  EXPECT_EQ(CDataBuffer::FindTypeName("float64"), -1);
}
