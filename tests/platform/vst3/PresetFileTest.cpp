// The ".vstpreset" reader and writer over a small fake plug-in whose states
// are fixed byte strings.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/PresetFile.h"

using namespace platform::vst3;

namespace {

// Four different words, so a byte or word written out of order would show in the 32 hex digits of
// the header.
const Uid kClass = Uid::fromWords(0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00);

// Reads to the end in pieces of at most 7 bytes, so the 15 bytes of "component-state" arrive as 7,
// 7 and 1. The loop ends on a result other than kResultOk or on a count of zero. How much comes
// back is thus set by the stream alone: a chunk that ran on into its neighbour would give a longer
// string than the test expects.
std::string readAll(IBStream* stream) {
  std::string out;
  char buffer[7];
  int32_t got = 0;
  while (stream->read(buffer, sizeof buffer, &got) == kResultOk && got > 0) {
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

// The const_cast is needed because IBStream::write takes a non-const pointer. Neither the result
// nor the count is looked at here; a short write shows up later in the bytes the tests compare.
void writeText(IBStream* stream, const std::string& text) {
  int32_t written = 0;
  stream->write(const_cast<char*>(text.data()), static_cast<int32_t>(text.size()), &written);
}

// Only the calls a preset file makes; the rest answer kNotImplemented.
class FakeComponent final : public Object<IComponent> {
public:
  // The length matters: the layout test places what follows by these 15 bytes.
  std::string state = "component-state";
  // Empty until setState runs, so an empty string after a load means the component was never
  // handed a state.
  std::string received;
  // Makes setState answer kResultFalse, but only after the state has been read and recorded.
  bool refuse = false;
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult getControllerClassId(TUID) override { return kNotImplemented; }
  tresult setIoMode(IoMode) override { return kNotImplemented; }
  int32_t getBusCount(MediaType, BusDirection) override { return 0; }
  tresult getBusInfo(MediaType, BusDirection, int32_t, BusInfo&) override { return kNotImplemented; }
  tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
  tresult activateBus(MediaType, BusDirection, int32_t, TBool) override { return kNotImplemented; }
  tresult setActive(TBool) override { return kNotImplemented; }
  tresult setState(IBStream* s) override {
    received = readAll(s);
    return refuse ? kResultFalse : kResultOk;
  }
  tresult getState(IBStream* s) override {
    writeText(s, state);
    return kResultOk;
  }
};

class FakeController final : public Object<IEditController> {
public:
  std::string state = "controller";
  // When false, getState fails before it writes a byte, which is how a controller with nothing to
  // save looks to savePreset.
  bool hasState = true;
  // Kept apart from `received`, so a test can tell the component's state, passed on to the
  // controller, from the controller's own.
  std::string receivedComponent;
  std::string received;
  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  tresult setComponentState(IBStream* s) override {
    receivedComponent = readAll(s);
    return kResultOk;
  }
  tresult setState(IBStream* s) override {
    received = readAll(s);
    return kResultOk;
  }
  tresult getState(IBStream* s) override {
    if (!hasState) {
      return kResultFalse;
    }
    writeText(s, state);
    return kResultOk;
  }
  int32_t getParameterCount() override { return 0; }
  tresult getParameterInfo(int32_t, ParameterInfo&) override { return kNotImplemented; }
  tresult getParamStringByValue(ParamID, ParamValue, String128) override { return kNotImplemented; }
  tresult getParamValueByString(ParamID, TChar*, ParamValue&) override { return kNotImplemented; }
  ParamValue normalizedParamToPlain(ParamID, ParamValue v) override { return v; }
  ParamValue plainParamToNormalized(ParamID, ParamValue v) override { return v; }
  ParamValue getParamNormalized(ParamID) override { return 0; }
  tresult setParamNormalized(ParamID, ParamValue) override { return kNotImplemented; }
  tresult setComponentHandler(IComponentHandler*) override { return kNotImplemented; }
  IPlugView* createView(FIDString) override { return nullptr; }
};

// Copies with memcpy because the fields need not be aligned: with the list at 73 its count sits at
// 77. The value is taken in the host's byte order, and the caller must make sure that 4 bytes
// exist at `at`.
int32_t int32At(const std::vector<uint8_t>& b, std::size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
int64_t int64At(const std::vector<uint8_t>& b, std::size_t at) {
  int64_t v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
// Overwrites in place and never grows the vector, so a damaged file keeps its length and differs
// in this one field.
void putInt32(std::vector<uint8_t>& b, std::size_t at, int32_t v) {
  std::memcpy(b.data() + at, &v, 4);
}
void putInt64(std::vector<uint8_t>& b, std::size_t at, int64_t v) {
  std::memcpy(b.data() + at, &v, 8);
}

// Builds a preset from two fresh fakes in their default state. Without `xml` the file has two
// chunks, with it a third. The check is EXPECT_TRUE because gtest's ASSERT macros return without a
// value and so cannot be used in a function that returns one.
std::vector<uint8_t> savedPreset(const char* xml = nullptr) {
  auto component = Ptr<FakeComponent>::adopt(new FakeComponent());
  auto controller = Ptr<FakeController>::adopt(new FakeController());
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create());
  EXPECT_TRUE(PresetFile::savePreset(stream.get(), kClass, component.get(), controller.get(), xml));
  return stream->bytes();
}

} // namespace

// Pins every field by its offset, because a save and load that shared the same mistake would still
// agree with each other. The total is 121 bytes, and it is asserted first since the lines after it
// index the bytes unchecked.
TEST(Vst3PresetFile, WritesThePublishedLayout) {
  const auto b = savedPreset();
  // Header 48, "component-state" 15, "controller" 10, list 8 + 2 x 20.
  ASSERT_EQ(48u + 15 + 10 + 8 + 40, b.size());
  EXPECT_EQ("VST3", std::string(b.begin(), b.begin() + 4));
  EXPECT_EQ(1, int32At(b, 4));
  EXPECT_EQ("112233445566778899AABBCCDDEEFF00", std::string(b.begin() + 8, b.begin() + 40));
  // The list's offset is the last header field: 4 bytes of magic, 4 of version and 32 of class id
  // put it at 40, and its own 8 bytes end the header at 48.
  const int64_t list = int64At(b, 40);
  EXPECT_EQ(48 + 15 + 10, list);
  EXPECT_EQ("component-state", std::string(b.begin() + 48, b.begin() + 63));
  EXPECT_EQ("controller", std::string(b.begin() + 63, b.begin() + 73));
  EXPECT_EQ("List", std::string(b.begin() + list, b.begin() + list + 4));
  EXPECT_EQ(2, int32At(b, static_cast<std::size_t>(list + 4)));
  // Skips the list's 4-byte id and 4-byte count, so the first entry is at 73 + 8 = 81.
  const auto entry = static_cast<std::size_t>(list + 8);
  EXPECT_EQ("Comp", std::string(b.begin() + entry, b.begin() + entry + 4));
  EXPECT_EQ(48, int64At(b, entry + 4));
  EXPECT_EQ(15, int64At(b, entry + 12));
  // An entry is a 4-byte id, an 8-byte offset and an 8-byte size, 20 in all. The second one
  // therefore starts at 101 and ends at 121, the end of the file.
  EXPECT_EQ("Cont", std::string(b.begin() + entry + 20, b.begin() + entry + 24));
  EXPECT_EQ(63, int64At(b, entry + 24));
  EXPECT_EQ(10, int64At(b, entry + 32));
}

TEST(Vst3PresetFile, ReadsBackWhatItWrote) {
  const auto b = savedPreset("<MetaInfo/>");
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create(b.data(), b.size()));
  auto component = Ptr<FakeComponent>::adopt(new FakeComponent());
  auto controller = Ptr<FakeController>::adopt(new FakeController());
  std::string error;
  ASSERT_TRUE(PresetFile::loadPreset(stream.get(), kClass, component.get(), controller.get(), {}, error)) << error;
  EXPECT_EQ("component-state", component->received);
  // The controller is given the component's state as well as its own, so both of its setters must
  // have run.
  EXPECT_EQ("component-state", controller->receivedComponent);
  EXPECT_EQ("controller", controller->received);

  // A second reader on the stream that loadPreset has just used; nothing here rewinds it in
  // between.
  PresetFile file(stream.get());
  ASSERT_TRUE(file.readChunkList(error)) << error;
  ASSERT_EQ(3u, file.entries().size());
  const PresetFile::Entry* info = file.find(PresetFile::kMetaInfo);
  ASSERT_NE(nullptr, info);
  auto chunk = Ptr<IBStream>::adopt(file.openChunk(*info));
  // The chunk must end after its own 11 bytes, although the file goes on beyond it.
  EXPECT_EQ("<MetaInfo/>", readAll(chunk.get()));
}

TEST(Vst3PresetFile, AControllerWithoutStateLeavesOutItsChunk) {
  auto component = Ptr<FakeComponent>::adopt(new FakeComponent());
  auto controller = Ptr<FakeController>::adopt(new FakeController());
  controller->hasState = false;
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create());
  ASSERT_TRUE(PresetFile::savePreset(stream.get(), kClass, component.get(), controller.get()));
  PresetFile file(stream.get());
  std::string error;
  ASSERT_TRUE(file.readChunkList(error)) << error;
  // The failed getState must not fail the save, nor leave an entry of size zero behind.
  ASSERT_EQ(1u, file.entries().size());
  EXPECT_EQ(nullptr, file.find(PresetFile::kControllerState));
  // Loading it sets the component state only.
  controller->received = "untouched";
  ASSERT_TRUE(PresetFile::loadPreset(stream.get(), kClass, component.get(), controller.get(), {}, error)) << error;
  // setState replaces `received` with whatever it reads, so even a call with an empty stream would
  // have wiped out "untouched".
  EXPECT_EQ("untouched", controller->received);
}

TEST(Vst3PresetFile, AcceptsAnotherClassOnlyWhenListed) {
  const auto b = savedPreset();
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create(b.data(), b.size()));
  auto component = Ptr<FakeComponent>::adopt(new FakeComponent());
  const Uid other = Uid::fromWords(9, 9, 9, 9);
  std::string error;
  // The file holds kClass, `other` is wanted and the accepted list is empty, so the load must fail
  // before the component sees any state. The controller may be null.
  EXPECT_FALSE(PresetFile::loadPreset(stream.get(), other, component.get(), nullptr, {}, error));
  EXPECT_EQ("", component->received);
  // The matching class comes second, so a check of the first element alone would not pass.
  const Uid accepted[] = {Uid::fromWords(1, 1, 1, 1), kClass};
  EXPECT_TRUE(PresetFile::loadPreset(stream.get(), other, component.get(), nullptr, accepted, error)) << error;
  EXPECT_EQ("component-state", component->received);
  // The file is now the right one and the component turns it down: its kResultFalse must fail the
  // whole load and be named in the error.
  component->refuse = true;
  EXPECT_FALSE(PresetFile::loadPreset(stream.get(), kClass, component.get(), nullptr, {}, error));
  EXPECT_EQ("the component refused the file's state", error);
}

TEST(Vst3PresetFile, RefusesDamagedFilesWithAReason) {
  const auto good = savedPreset();
  // Taken from the undamaged file, where the list is at 73 and the first entry at 81. The lambdas
  // capture both by value and still find the fields after an earlier one has been overwritten.
  const auto list = static_cast<std::size_t>(int64At(good, 40));
  const std::size_t entry = list + 8;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* error;
  };
  // The numbers sit just beyond the limits. In a file of 121 bytes a list at 121 - 7 = 114 leaves
  // 7 bytes, one too few for its id and count. A count of 3 needs 8 + 60 bytes from 73 and would
  // end at 141. A count of 129 must be refused for the number itself, with another message than
  // the one for running past the end.
  const Case cases[] = {
      {"short", [](auto& b) { b.resize(47); }, "shorter than the 48-byte header"},
      {"magic", [](auto& b) { b[0] = 'X'; }, "no \"VST3\""},
      {"class id", [](auto& b) { b[20] = 'G'; }, "not 32 hex digits"},
      {"list before header", [](auto& b) { putInt64(b, 40, 47); }, "lies outside the file"},
      {"list past end", [](auto& b) { putInt64(b, 40, static_cast<int64_t>(b.size()) - 7); }, "lies outside the file"},
      {"list negative", [](auto& b) { putInt64(b, 40, -1); }, "lies outside the file"},
      {"list id", [=](auto& b) { b[list] = 'l'; }, "no \"List\""},
      {"count negative", [=](auto& b) { putInt32(b, list + 4, -1); }, "holds -1 entries"},
      {"count huge", [=](auto& b) { putInt32(b, list + 4, 129); }, "holds 129 entries"},
      {"count past end", [=](auto& b) { putInt32(b, list + 4, 3); }, "runs past the end"},
      {"offset negative", [=](auto& b) { putInt64(b, entry + 4, -5); }, "lies outside the file"},
      {"size negative", [=](auto& b) { putInt64(b, entry + 12, -1); }, "lies outside the file"},
      {"chunk past end", [=](auto& b) { putInt64(b, entry + 12, static_cast<int64_t>(b.size())); }, "outside"},
      {"offset + size overflows",
       [=](auto& b) {
         // 48 + INT64_MAX does not fit in 64 signed bits, so the bounds check has to reach its
         // answer without relying on that sum.
         putInt64(b, entry + 4, 48);
         putInt64(b, entry + 12, INT64_MAX);
       },
       "lies outside the file"},
      {"no component chunk", [=](auto& b) { b[entry] = 'X'; }, "has no component state"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so damage does not add up and the error can only come from this
    // one change.
    auto bytes = good;
    c.damage(bytes);
    auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create(bytes.data(), bytes.size()));
    auto component = Ptr<FakeComponent>::adopt(new FakeComponent());
    std::string error;
    EXPECT_FALSE(PresetFile::loadPreset(stream.get(), kClass, component.get(), nullptr, {}, error)) << c.name;
    // Looks for a part of the message, so the wording around it is free to change.
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.name << ": " << error;
    // Each of these faults must be found before setState is called, so a damaged file leaves the
    // plug-in as it was.
    EXPECT_EQ("", component->received) << c.name;
  }
}
