// The parameter listener's coalesced deliveries: what one delivery hands
// over for each window of notices, one post in flight, and a delivery that
// arrives after Detach; the mapped parameter's value carried through both
// position mappers.
#include <gtest/gtest.h>

#include <string>

#include "SlotFixtures.h"
#include "Wicker/Hosting/CMappedParameter.h"
#include "Wicker/Hosting/CParameterListener.h"

namespace lmx::hosting_test {
namespace {

using Audio::PluginHost::CMappedParameter;
using Audio::PluginHost::CParameterListener;

// Turns each callback into a letter, so the order and the number of deliveries can be compared as
// one string.
class LoggingListener : public CParameterListener {
public:
  using CParameterListener::CParameterListener;
  std::string log;

protected:
  void OnBeginCapture() override { log += "B"; }
  void OnValueChanged() override { log += "V"; }
  void OnEndCapture() override { log += "E"; }
};

struct Notice {
  const char* notices; // B begin, V value change, E end, | a delivery
  const char* delivered;
};

TEST(ParameterListener, EachDeliveryHandsOverItsWindowInGestureOrder) {
  // Value changes within a window merge into one, handed over before an end that closes a gesture
  // already delivered as begun. In "B|EBV" the second window therefore gives "VEB", although the V
  // was noticed last. An end with no begin before it delivers nothing.
  const Notice cases[] = {
      {"BVVVE", "BVE"},      {"V", "V"},        {"VVV|V", "VV"},    {"B|VV|E", "BVE"},
      {"B|VE", "BVE"},       {"B|EBV", "BVEB"}, {"BE", "BE"},       {"B|EB", "BEB"},
      {"BVE|BVE", "BVEBVE"}, {"E", ""},         {"B|V|EV", "BVVE"},
  };
  for (const Notice& c : cases) {
    ModelThread thread;
    CCaptureParam source;
    source.GetEditableInfo().SetMax(1.0);
    LoggingListener listener(&thread, &source);
    for (const char* n = c.notices; *n != '\0'; ++n) {
      switch (*n) {
      case 'B':
        source.BeginCapture();
        break;
      case 'V':
        // Alternates between 0.75 and 0.25, both within the range, so each V really changes the
        // value.
        source.SetValue(source.GetValue() > 0.5 ? 0.25 : 0.75);
        break;
      case 'E':
        source.EndCapture();
        break;
      default:
        thread.drain();
      }
    }
    // Each row ends in a notice rather than a delivery, so something must still be waiting here;
    // the lone "E" may leave nothing to post.
    EXPECT_TRUE(listener.IsPending() || std::string(c.notices) == "E") << c.notices;
    thread.drain();
    EXPECT_FALSE(listener.IsPending());
    EXPECT_EQ(listener.log, c.delivered) << c.notices;
    EXPECT_LE(thread.mostHeldByOneCommand(), 1) << c.notices;
    listener.Detach();
  }
}

TEST(ParameterListener, ADeliveryAfterDetachFindsNoSource) {
  ModelThread thread;
  CCaptureParam source, target;
  source.GetEditableInfo().SetMax(100.0);
  target.GetEditableInfo().SetMax(1.0);
  CMappedParameter mapped(&thread, &source, &target);
  source.BeginCapture();
  thread.drain();
  source.SetValue(25.0);
  thread.drain();
  EXPECT_DOUBLE_EQ(target.GetValue(), 0.25) << "25 of 0..100 is a quarter of 0..1";
  // Left undelivered on purpose: the drain after Detach must not carry it over, or the target
  // would move from 0.25 to 0.5.
  source.SetValue(50.0);
  mapped.Detach();
  EXPECT_FALSE(target.IsCapturing()) << "detaching in a gesture ends the target's";
  thread.drain();
  EXPECT_DOUBLE_EQ(target.GetValue(), 0.25);
  // Detach ended only the target's capture; the source's is still open and is closed here.
  source.EndCapture();
}

} // namespace
} // namespace lmx::hosting_test
