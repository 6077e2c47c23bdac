/*
 * Checks the stream classes, the collections that hold them, and the two ways of reading them: a
 * view of one stream and an access object over a collection. The silent flag runs through all of
 * it: setting it zeroes the samples, asking for writable samples clears it, and reading leaves it
 * alone. The tests also fix who owns memory when streams are copied or repointed. Where a stream
 * borrows, its memory is a local array, so changes can be seen from outside the stream.
 */
#include "Wicker/Audio/DSP/CAudioStream.h"
#include "Wicker/Audio/DSP/CAudioStreamToStreams.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/DSP/CDynamicAudioStream.h"
#include "Wicker/Audio/DSP/CEmptyStreams.h"
#include "Wicker/Audio/DSP/StreamsAccess.h"

#include <gtest/gtest.h>

using namespace Wicker::Audio::DSP;

TEST(CDynamicAudioStream, SilentFlagRules) {
  CDynamicAudioStream s;
  EXPECT_EQ(s.GetSamples(), nullptr);
  EXPECT_EQ(s.GetLength(), 0);
  s.SetSize(4, false);
  for (int i = 0; i < 4; ++i)
    s.GetSamples()[i] = 1.0f + i;
  s.SetSilent(true); // zeroes
  EXPECT_TRUE(s.IsSilent());
  EXPECT_EQ(s.GetConstSamples()[2], 0.0f);
  EXPECT_TRUE(s.IsSilent()); // reading keeps the flag
  s.SetSilent(true); // same value: nothing
  EXPECT_TRUE(s.IsSilent());
  // Asking for the writable pointer is enough to clear the flag, even if nothing is written, since
  // the stream cannot see later writes through it.
  EXPECT_EQ(s.GetSamples()[0], 0.0f); // writing clears it
  EXPECT_FALSE(s.IsSilent());
  s.GetSamples()[1] = 5.0f;
  // The flag was already cleared by GetSamples, so this call must not zero the 5 just written.
  s.SetSilent(false); // same value: nothing
  EXPECT_EQ(s.GetConstSamples()[1], 5.0f);
  s.SetSilent(true);
  s.GetConstSamples();
  // The write goes through the const pointer because GetSamples would clear the flag, and the next
  // call would then have nothing to change.
  const_cast<float*>(s.GetConstSamples())[3] = 9.0f; // break the invariant on purpose
  s.SetSilent(false); // leaving silence zeroes too
  EXPECT_EQ(s.GetConstSamples()[3], 0.0f);
  EXPECT_EQ(s.GetStride(), 1);
}

TEST(CDynamicAudioStream, GrowingASilentStreamClearsSilence) {
  CDynamicAudioStream s;
  s.SetSize(2, false);
  s.GetSamples()[0] = s.GetSamples()[1] = 3.0f;
  s.SetSilent(true);
  // Growing drops the flag, but the two old samples keep the zeros that silencing gave them. The
  // four new samples are not checked.
  s.SetSize(6, false);
  EXPECT_FALSE(s.IsSilent());
  EXPECT_EQ(s.GetLength(), 6);
  EXPECT_EQ(s.GetConstSamples()[0], 0.0f);
  EXPECT_EQ(s.GetConstSamples()[1], 0.0f);
  s.GetSamples()[0] = 4.0f;
  s.SetSize(1, false); // shrinking keeps the first samples
  EXPECT_EQ(s.GetConstSamples()[0], 4.0f);
  CDynamicAudioStream copy;
  copy = s;
  EXPECT_EQ(copy.GetLength(), 1);
  EXPECT_EQ(copy.GetConstSamples()[0], 4.0f);
  s.Clear();
  EXPECT_EQ(s.GetConstSamples()[0], 0.0f);
}

TEST(CAudioStream, SilentFlagRules) {
  float mem[6] = {1, 2, 3, 4, 5, 6};
  // The arguments after the memory are length, offset, stride and ownership, so this view covers
  // mem[1], mem[3] and mem[5]. Silencing must leave the floats between them untouched.
  CAudioStream s(mem, 3, 1, 2, false); // samples 2, 4, 6
  EXPECT_EQ(s.GetConstSamples()[0], 2.0f);
  s.SetSilent(true);
  const float expected[6] = {1, 0, 3, 0, 5, 0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(mem[i], expected[i]) << i;
  // Writing to the memory directly bypasses the stream, so its flag stays set and a repeated
  // SetSilent(true) has no effect.
  mem[1] = 8.0f;
  s.SetSilent(true); // same value: nothing
  EXPECT_EQ(mem[1], 8.0f);
  // This differs from CDynamicAudioStream, which zeroes its samples when it leaves silence.
  s.SetSilent(false); // clearing the flag keeps the samples
  EXPECT_EQ(mem[1], 8.0f);
  EXPECT_FALSE(s.IsSilent());
  s.SetSilent(true);
  s.GetSamples();
  EXPECT_FALSE(s.IsSilent());

  float one = 7.0f;
  // The length is 100 but the memory is a single float, so silencing must follow the stride of 0
  // and write only that one.
  CAudioStream constant(&one, 100, 0, 0, false);
  constant.SetSilent(true);
  EXPECT_EQ(one, 0.0f);
  CAudioStream none;
  none.SetSilent(true);
  EXPECT_EQ(none.GetSamples(), nullptr);
}

TEST(CAudioStream, CopiesOwnOrShareMemory) {
  auto* owned = new CAudioStream(new float[4]{1, 2, 3, 4}, 2, 1, 2, true); // covers 2 and 4
  // An owning stream is copied with its memory, which lets the copy outlive the source. The
  // pointer it returns includes the offset but not the stride, so the second sample is read at
  // index 2.
  CAudioStream copy(*owned);
  delete owned;
  EXPECT_EQ(copy.GetConstSamples()[0], 2.0f);
  EXPECT_EQ(copy.GetConstSamples()[2], 4.0f);
  float mem[2] = {1, 2};
  CAudioStream borrowed(mem, 2, 0, 1, false);
  CAudioStream shared(borrowed);
  EXPECT_EQ(shared.GetConstSamples(), mem);
}

TEST(CAudioStream, BorrowRepointsInPlaceAsAnAssignmentWould) {
  float mem[3] = {5, 6, 7};
  // From an owning, offset, strided, silent stream: the owned memory goes
  // (LeakSanitizer checks), the view becomes the borrowed one.
  CAudioStream s(new float[4]{1, 2, 3, 4}, 2, 1, 2, true);
  s.SetSilent(true);
  // Borrow replaces the whole view: offset 0, stride 1, the new length and no silent flag. The
  // borrowed samples are not zeroed, although the stream was silent before.
  s.Borrow(mem, 3);
  EXPECT_EQ(s.GetConstSamples(), mem);
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(s.GetStride(), 1);
  EXPECT_FALSE(s.IsSilent());
  const CAudioStream copy(s); // a borrowing stream's copy shares its memory
  EXPECT_EQ(copy.GetConstSamples(), mem);
  // Repointing also works on a stream that already borrows, and needs no new object.
  s.Borrow(mem + 1, 2);
  EXPECT_EQ(s.GetConstSamples()[0], 6.0f);
  EXPECT_EQ(s.GetLength(), 2);
}

TEST(StreamCollections, CountsAndItems) {
  CEmptyStreams empty(2, 512);
  EXPECT_EQ(empty.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    IAudioStream& s = empty.GetItem(i);
    EXPECT_EQ(s.GetLength(), 512);
    // Stride 0 lets one stored value stand for all 512 samples.
    EXPECT_EQ(s.GetStride(), 0);
    EXPECT_TRUE(s.IsSilent());
    s.GetSamples()[0] = 5.0f; // written values never show
    EXPECT_EQ(s.GetConstSamples()[0], 0.0f);
    EXPECT_TRUE(s.IsSilent());
  }
  CAudioStreamToStreams none(nullptr, false);
  EXPECT_EQ(none.GetCount(), 0);
  // A null array counts as empty whatever count is passed, so loops over GetCount never reach it.
  CAudioStreams nullArray(5, nullptr, false);
  EXPECT_EQ(nullArray.GetCount(), 0);
  float mem[2] = {1, 2};
  // The collection owns the array of streams, but the streams only borrow mem, so destroying it
  // does not free the local array.
  CAudioStreams two(2, new CAudioStream[2]{CAudioStream(mem, 1, 0, 1, false), CAudioStream(mem, 1, 1, 1, false)}, true);
  EXPECT_EQ(two.GetCount(), 2);
  EXPECT_EQ(two.GetItem(1).GetConstSamples()[0], 2.0f);
  CAudioStreamToStreams one(new CDynamicAudioStream, true);
  EXPECT_EQ(one.GetCount(), 1);
  // The wrapper holds one stream and returns it for index 3 as well as 0.
  EXPECT_EQ(&one.GetItem(0), &one.GetItem(3));
}

// The one-call view answers what the three getters answer, whatever the
// class (its own view or the interface's default) and the stream's state;
// reading it keeps the silent flag.
TEST(StreamViews, TheViewEqualsTheGetters) {
  float memory[8] = {};
  CAudioStream borrowed(memory, 6, 2, 1, false);
  CAudioStream strided(memory, 3, 1, 2, false);
  CAudioStream constant(memory, 8, 0, 0, false);
  CAudioStream empty;
  CDynamicAudioStream dynamic;
  dynamic.SetSize(5, false);
  CDynamicAudioStream unsized;
  const struct {
    const char* what;
    IAudioStream* stream;
  } cases[] = {{"borrowed, offset", &borrowed}, {"stride 2", &strided}, {"stride 0", &constant},
               {"no memory", &empty},           {"dynamic", &dynamic},  {"dynamic, unsized", &unsized}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The non-silent pass comes first; GetSamples serves there only to clear the flag.
    for (const bool silent : {false, true}) {
      if (silent)
        c.stream->SetSilent(true);
      else
        c.stream->GetSamples();
      // The view is taken before the getters are called, and the silent state is compared last, so
      // a getter that cleared the flag would show up as a mismatch.
      const SConstStreamView view = c.stream->GetConstView();
      EXPECT_EQ(view.samples, c.stream->GetConstSamples());
      EXPECT_EQ(view.length, c.stream->GetLength());
      EXPECT_EQ(view.stride, c.stream->GetStride());
      EXPECT_EQ(view.silent, c.stream->IsSilent());
      if (silent) {
        // A stream without memory need not hold the flag, so a null pointer is accepted in its
        // place.
        EXPECT_TRUE(c.stream->IsSilent() || view.samples == nullptr);
      }
    }
  }
  // The pointer in a view already includes the stream's offset of 2.
  EXPECT_EQ(borrowed.GetConstView().samples, memory + 2);
}

// A block's access answers what the collection and its streams answer, read
// straight from a CAudioStreams array or through any other collection's
// interfaces; only GetSamples clears a silent flag.
TEST(StreamViews, TheAccessAnswersAsTheStreams) {
  float memory[12] = {};
  // The three streams differ in offset, stride and length and use separate floats: 0 to 3, then 5,
  // 7 and 9, then 8. They live on the stack, so the collection must not own them.
  CAudioStream plain[3] = {CAudioStream(memory, 4, 0, 1, false), CAudioStream(memory, 3, 5, 2, false),
                           CAudioStream(memory + 8, 1, 0, 0, false)};
  CAudioStreams array(3, plain, false);
  CAudioStream single(memory + 4, 4, 0, 1, false);
  CAudioStreamToStreams other(&single, false);
  CEmptyStreams none(0, 4);
  const struct {
    const char* what;
    Wicker::Containers::IVector<IAudioStream>* streams;
  } cases[] = {
      {"an array of streams", &array}, {"another collection", &other}, {"no streams", &none}, {"none at all", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int count = c.streams != nullptr ? c.streams->GetCount() : 0;
    // The cast selects the constructor for read-only collections, while the line below passes the
    // same pointer as writable. Both must accept null and then report a count of 0.
    const CStreamsAccess reading(static_cast<const Wicker::Containers::IConstVector<IAudioStream>*>(c.streams));
    CStreamsAccess writing(c.streams);
    EXPECT_EQ(reading.GetCount(), count);
    EXPECT_EQ(writing.GetCount(), count);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      IAudioStream& stream = c.streams->GetItem(i);
      // Each stream is made silent first, so that a read which wrongly cleared the flag would be
      // noticed.
      stream.SetSilent(true);
      const SConstStreamView own = stream.GetConstView();
      for (const SConstStreamView view : {reading.GetView(i), writing.GetView(i)}) {
        EXPECT_EQ(view.samples, own.samples);
        EXPECT_EQ(view.length, own.length);
        EXPECT_EQ(view.stride, own.stride);
        EXPECT_TRUE(view.silent);
      }
      EXPECT_EQ(&reading.GetItem(i), &stream);
      EXPECT_EQ(&writing.GetItem(i), &stream);
      EXPECT_TRUE(stream.IsSilent()); // looking kept the flag
      // This has to follow the view checks, because GetSamples clears the flag they expect to find
      // set. A view taken afterwards must show the new state, so the access object may not keep an
      // old one.
      EXPECT_EQ(writing.GetSamples(i), stream.GetConstSamples());
      EXPECT_FALSE(stream.IsSilent());
      EXPECT_FALSE(writing.GetView(i).silent);
    }
  }
}
