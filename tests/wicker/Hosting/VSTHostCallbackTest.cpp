// The host callback every hosted VST2 plug-in gets: what it answers without
// a plug-in, while one is being built (its effOpen) and once it is ready.
#include <gtest/gtest.h>

#include <cstring>

#include "HostingFixtures.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/VSTHostCallback.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::Recorder;

// Calls HostCallback directly, with no effect or one bound to nothing, and also from inside the
// recording plug-in, which logs each query as "host", opcode, index and answer. The answers turn
// on readiness: during effOpen and again once destruction has begun, the plug-in hears fixed
// defaults, and in between its own processor's values. callHost makes the loaded plug-in put one
// query on demand, while the queryHost switches make it ask a whole series at a set moment.
TEST(VSTHostCallback, AnswersIdentityAndVersionToAnyone) {
  struct Case {
    VstInt32 opcode;
    VstIntPtr answer;
  };
  // With no plug-in to ask, rate and block size fall back to 44100 and 512, and requests that need
  // a plug-in, such as time, events or automation, answer 0.
  const Case cases[] = {
      {audioMasterVersion, 2400},     {audioMasterGetVendorVersion, 1000},
      {audioMasterCurrentId, 0},      {audioMasterGetLanguage, kVstLangEnglish},
      {audioMasterSizeWindow, 1},     {audioMasterGetSampleRate, 44100},
      {audioMasterGetBlockSize, 512}, {audioMasterGetTime, 0},
      {audioMasterProcessEvents, 0},  {audioMasterAutomate, 0},
      {audioMasterBeginEdit, 0},      {audioMasterIdle, 0},
      {audioMasterIOChanged, 0},      {audioMasterWantMidi, 0},
  };
  // Value-initialised, so its pointers are all null. The callback must notice that no adapter is
  // attached instead of following one, and answer as it does for a null effect.
  AEffect unbound{};
  for (const Case& c : cases) {
    EXPECT_EQ(HostCallback(nullptr, c.opcode, 0, 0, nullptr, 0.0f), c.answer) << "opcode " << c.opcode;
    EXPECT_EQ(HostCallback(&unbound, c.opcode, 0, 0, nullptr, 0.0f), c.answer) << "opcode " << c.opcode;
  }
}

TEST(VSTHostCallback, FillsTheIdentityStringsAndAnswersZero) {
  char vendor[64];
  char product[64];
  // Filled with x so that the terminator has to come from the callback; without one the string
  // comparison would run on into the filler.
  std::memset(vendor, 'x', sizeof vendor);
  std::memset(product, 'x', sizeof product);
  EXPECT_EQ(HostCallback(nullptr, audioMasterGetVendorString, 0, 0, vendor, 0.0f), 0);
  EXPECT_EQ(HostCallback(nullptr, audioMasterGetProductString, 0, 0, product, 0.0f), 0);
  EXPECT_STREQ(vendor, "Fennick Audio");
  EXPECT_STREQ(product, "Fennick's VST Host");
  // With no buffer to fill, the answer is the same 0, so the return value does not tell whether a
  // string was written.
  EXPECT_EQ(HostCallback(nullptr, audioMasterGetVendorString, 0, 0, nullptr, 0.0f), 0);
}

TEST(VSTHostCallback, CanDoAnswersExactlyItsList) {
  struct Case {
    const char* text;
    VstIntPtr answer;
  };
  // The whole text must match, case included: "SizeWindow" and "sizeWindow " with a space at its
  // end both get 0 although "sizeWindow" gets 1.
  const Case cases[] = {
      {"sizeWindow", 1},
      {"sendVstEvents", 1},
      {"sendVstMidiEvent", 1},
      {"receiveVstMidiEvent", 1},
      {"receiveVstEvents", 1},
      {"shellCategory", 1},
      {"sendVstTimeInfo", 1},
      {"receiveVstTimeInfo", 0},
      {"SizeWindow", 0},
      {"sizeWindow ", 0},
      {"", 0},
      {"openFileSelector", 0},
  };
  for (const Case& c : cases) {
    // The callback takes a pointer that is not const, so each text is copied into a writable
    // buffer. The longest, "receiveVstMidiEvent", needs 20 of the 64 bytes.
    char text[64];
    std::strcpy(text, c.text);
    EXPECT_EQ(HostCallback(nullptr, audioMasterCanDo, 0, 0, text, 0.0f), c.answer) << '"' << c.text << '"';
  }
  EXPECT_EQ(HostCallback(nullptr, audioMasterCanDo, 0, 0, nullptr, 0.0f), 0);
}

TEST(VSTHostCallback, APluginCallingBackFromItsOpenGetsTheAnswersOfOneNotReady) {
  Recorder recorder;
  // Must come before loading, because effOpen runs inside LoadVSTPlugin. For the same reason the
  // log is not cleared afterwards.
  recorder.queryHostInOpen(true);
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  // The queries the plug-in made from effOpen, in its order.
  const std::vector<std::string> expected = {
      "host 2 0 -> 0", // the entry call's audioMasterCurrentId
      "host 16 0 -> 44100", "host 17 0 -> 512", "host 7 0 -> 0",  "host 2 0 -> 0",
      "host 1 0 -> 2400",   "host 0 0 -> 0",    "host 37 0 -> 1",
  };
  // Eight lines in all, one from the entry call and seven from effOpen. The whole list is
  // compared, so a changed order fails as well.
  EXPECT_EQ(linesStartingWith(recorder.log(), "host"), expected);
}

TEST(VSTHostCallback, APluginCallingBackWhileItsEditorClosesAtTheEndGetsTheAnswersOfOneNotReady) {
  Recorder recorder;
  recorder.setEditor(300, 200);
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  ASSERT_TRUE(plugin->GetEditor());
  int parent = 0;
  ASSERT_TRUE(plugin->GetEditor()->Open(&parent));
  // Switched on after the editor is open and followed by a clear, so the log holds only what is
  // asked during destruction.
  recorder.queryHostInEditClose(true);
  recorder.clear();
  // Destroying the plug-in closes the open editor on the way. The adapter must stop counting as
  // ready before that close, or the queries would still reach the processor.
  plugin.reset();
  recorder.queryHostInEditClose(false);
  // A ready plug-in would hear 1024 samples per block and get a time record.
  const std::vector<std::string> expected = {
      "host 16 0 -> 44100", "host 17 0 -> 512", "host 7 0 -> 0",  "host 2 0 -> 0",
      "host 1 0 -> 2400",   "host 0 0 -> 0",    "host 37 0 -> 1",
  };
  EXPECT_EQ(linesStartingWith(recorder.log(), "host"), expected);
}

TEST(VSTHostCallback, AReadyPluginGetsItsProcessorsRateBlockSizeAndTimeRecord) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  // Never given a block size: 1024; the rate before Init: 44100.
  EXPECT_EQ(recorder.callHost(audioMasterGetBlockSize), 1024);
  EXPECT_EQ(recorder.callHost(audioMasterGetSampleRate), 44100);
  const VstIntPtr time = recorder.callHost(audioMasterGetTime);
  EXPECT_NE(time, 0);
  // The same address comes back both times: the plug-in is lent one record that the host reuses,
  // so a pointer from an earlier call sees later contents.
  EXPECT_EQ(recorder.callHost(audioMasterGetTime), time);
  // Checked after the plug-in has asked for the time, when the processor must know that the record
  // is in use.
  EXPECT_TRUE(plugin->GetVSTProcessor().IsTimeInfoWanted());
  // The callback returns the record's address as an integer, hence the cast. The rate inside
  // agrees with the 44100 answered before Init.
  EXPECT_EQ(reinterpret_cast<VstTimeInfo*>(time)->sampleRate, 44100.0);

  Audio::Plugin::InitParams params;
  params.maxBlockSize = 256;
  params.inputs = 2;
  params.outputs = 2;
  // From here on both answers follow Init: 48000 replaces 44100 and 256 replaces 1024.
  plugin->GetAudioProcessor().Init(48000.0, params);
  EXPECT_EQ(recorder.callHost(audioMasterGetSampleRate), 48000);
  EXPECT_EQ(recorder.callHost(audioMasterGetBlockSize), 256);
  // An empty event list is not taken.
  VstEvents none{};
  // The list is zeroed and so counts no events; 0 tells the plug-in that nothing was accepted.
  EXPECT_EQ(recorder.callHost(audioMasterProcessEvents, 0, 0, &none), 0);
}

TEST(VSTHostCallback, SizeWindowIsKeptForAPluginWithAnEditor) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  // False until the plug-in shows that it knows sizeWindow. The canDo question below is enough to
  // turn it true, before any size has been sent.
  EXPECT_FALSE(plugin->EditorAnnouncesSize());
  char sizeWindow[] = "sizeWindow";
  EXPECT_EQ(recorder.callHost(audioMasterCanDo, 0, 0, sizeWindow), 1);
  EXPECT_TRUE(plugin->EditorAnnouncesSize());
  // The width travels in the index argument and the height in the value. Both are kept on the
  // adapter although no editor has been opened in this test.
  EXPECT_EQ(recorder.callHost(audioMasterSizeWindow, 640, 480), 1);
  EXPECT_EQ(plugin->GetRequestedEditorWidth(), 640);
  EXPECT_EQ(plugin->GetRequestedEditorHeight(), 480);
}

} // namespace
} // namespace Wicker::Audio::VSTHost
