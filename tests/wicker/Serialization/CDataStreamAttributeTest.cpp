/*
 * Writes and reads single values through attributes bound to a stream and an entry name, with an
 * XML data object as the stream. An empty name addresses the stream itself, so an object's fields
 * land there directly.
 */
#include "Wicker/Serialization/CReadDataStreamAttribute.h"
#include "Wicker/Serialization/CWriteDataStreamAttribute.h"

#include <gtest/gtest.h>

#include "SampleValues.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker::Serialization;

TEST(CDataStreamAttribute, ValuesGoThroughOneNamedEntry) {
  CXmlDataObject xml;
  CWriteDataStreamAttribute gain(xml, "gain");
  ASSERT_TRUE(gain.SetDouble(-6.5));
  CReadDataStreamAttribute read(xml, "gain");
  double value = 0;
  ASSERT_TRUE(read.GetDouble(value));
  EXPECT_EQ(value, -6.5);
  EXPECT_FALSE(read.IsPartial());
  // Set after the reader was built, so the reader must ask the stream afresh.
  xml.SetPartial(true);
  EXPECT_TRUE(read.IsPartial());

  // An object through an empty name lands in the stream itself.
  WickerTest::CSampleValues sample;
  sample.i32 = 9;
  sample.text = "t";
  CWriteDataStreamAttribute whole(xml, "");
  ASSERT_TRUE(whole.SetObject(sample));
  EXPECT_TRUE(xml.Contains("i32"));
  WickerTest::CSampleValues back;
  ASSERT_TRUE(CReadDataStreamAttribute(xml, "").GetObject(back));
  EXPECT_EQ(back.i32, 9);
  EXPECT_EQ(back.text, "t");
}
