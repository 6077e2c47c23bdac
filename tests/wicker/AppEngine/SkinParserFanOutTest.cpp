// Template fan-out: a template instantiating itself twice per level would
// play 2^128 elements; the element bound stops it. Plays 200000 elements,
// so it runs with the slow tests.

#include <gtest/gtest.h>

#include "SkinParserTestSupport.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

TEST(SkinParserFanOut, TemplateTwicePerLevelStopsAtTheElementBound) {
  skintest::CRecordingLog log;
  CSkinParser parser(&log);
  parser.SetRootElementName("SKIN");
  long handled = 0;
  parser.RegisterStartHandler("W", new skintest::CStartCommand([&](const Containers::IConstNamedAttributes&) {
                                ++handled;
                                return true;
                              }));
  EXPECT_FALSE(parser.ParseString("<SKIN><TEMPLATE id='T'><T/><T/><W/></TEMPLATE><T/></SKIN>"));
  EXPECT_TRUE(parser.WasStopped());
  ASSERT_EQ(1, log.Count(0)) << log.Lines();
  EXPECT_TRUE(log.Contains("more than 200000 elements, reading stopped."));
  EXPECT_GT(handled, 0);
  EXPECT_LT(handled, 200000);
  EXPECT_TRUE(parser.ParseString("<SKIN><W/></SKIN>"));
  EXPECT_FALSE(parser.WasStopped());
}
