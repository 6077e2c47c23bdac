/*
 * Builds a speaker arrangement for several channel counts and checks the record that a plug-in
 * would receive by pointer. Counts 0, 1 and 2 get their own type and larger ones are user defined.
 * The same pointer is also offered as an integer, the form in which an opcode's value argument
 * carries it.
 */
#include "platform/vst2/host/SpeakerArrangementBuffer.h"

#include <gtest/gtest.h>

namespace platform::vst2::host {
namespace {

TEST(SpeakerArrangementBuffer, TypeFollowsTheCountAndSpeakersAreUndefined) {
  struct Case {
    VstInt32 channels;
    VstInt32 count;
    VstInt32 type;
  };
  const Case cases[] = {{0, 0, kSpeakerArrEmpty},        {1, 1, kSpeakerArrMono},
                        {2, 2, kSpeakerArrStereo},       {3, 3, kSpeakerArrUserDefined},
                        {8, 8, kSpeakerArrUserDefined},  {12, 12, kSpeakerArrUserDefined},
                        {-4, 0, kSpeakerArrEmpty}};
  // A negative request is treated as zero: -4 gives count 0 and the empty type, so the speaker
  // loop below does not run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    SpeakerArrangementBuffer buffer(c.channels);
    VstSpeakerArrangement* a = buffer.get();
    EXPECT_EQ(buffer.asValue(), reinterpret_cast<VstIntPtr>(a));
    EXPECT_EQ(a->numChannels, c.count);
    EXPECT_EQ(a->type, c.type);
    // Speakers past 8 live in the record's extension (ASan checks the length).
    auto* speakers = reinterpret_cast<VstSpeakerProperties*>(
        reinterpret_cast<char*>(a) + offsetof(VstSpeakerArrangement, speakers));
    // For 12 channels this reads indices 8 to 11, beyond the declared array, which is why the
    // speakers are reached through a computed pointer.
    for (VstInt32 i = 0; i < c.count; ++i) {
      EXPECT_EQ(speakers[i].type, kSpeakerUndefined);
      EXPECT_EQ(speakers[i].name[0], 0);
      EXPECT_EQ(speakers[i].azimuth, 0.0f);
      EXPECT_EQ(speakers[i].elevation, 0.0f);
      EXPECT_EQ(speakers[i].radius, 0.0f);
    }
  }
}

}  // namespace
}  // namespace platform::vst2::host
