// Split streams: one ring per source, master fetches, slaves follow.
#include "../BassTestSupport.h"

using namespace bass_test;

namespace {
constexpr DWORD kDecode = BASS_STREAM_DECODE;
constexpr DWORD kSlave = BASS_STREAM_DECODE | BASS_SPLIT_SLAVE;
}  // namespace

class SplitStream : public ::testing::Test {
protected:
  void SetUp() override { initNoSound(); }
};

TEST_F(SplitStream, SlaveReadsOnlyWhatTheMasterFetched) {
  HSTREAM src = makePush(44100, 2);
  HSTREAM master = BASS_Split_StreamCreate(src, kDecode, nullptr);
  HSTREAM slave = BASS_Split_StreamCreate(src, kSlave, nullptr);
  ASSERT_NE(master, 0u);
  ASSERT_NE(slave, 0u);
  auto in = frames(300, 2, ramp);
  put(src, in);
  EXPECT_TRUE(pull(slave, 100, 2).empty());  // nothing fetched yet
  auto m = pull(master, 100, 2);
  ASSERT_EQ(m.size(), 200u);
  EXPECT_EQ(m, std::vector<float>(in.begin(), in.begin() + 200));
  auto s = pull(slave, 300, 2);  // only the 100 frames the master fetched
  EXPECT_EQ(s, m);
  EXPECT_EQ(BASS_StreamPutData(src, nullptr, 0), 200u * 8);
  BASS_StreamFree(src);
}

TEST_F(SplitStream, SplitsOfSplitsWithChannelMaps) {
  // A 4-channel push stream -> root split -> pair split (channels 3, 1) -> route split.
  HSTREAM in = makePush(48000, 4);
  HSTREAM root = BASS_Split_StreamCreate(in, kDecode, nullptr);
  const int pairMap[] = {3, 1, -1};
  HSTREAM pair = BASS_Split_StreamCreate(root, kDecode, pairMap);
  const int monoMap[] = {1, -1};
  HSTREAM route = BASS_Split_StreamCreate(pair, kDecode, monoMap);
  ASSERT_NE(route, 0u);
  BASS_CHANNELINFO info{};
  ASSERT_TRUE(BASS_ChannelGetInfo(pair, &info));
  EXPECT_EQ(info.chans, 2u);
  ASSERT_TRUE(BASS_ChannelGetInfo(route, &info));
  EXPECT_EQ(info.chans, 1u);
  EXPECT_EQ(info.freq, 48000u);
  put(in, frames(64, 4, ramp));
  auto out = pull(route, 64, 1);
  ASSERT_EQ(out.size(), 64u);
  for (uint32_t f = 0; f < 64; ++f) EXPECT_EQ(out[f], ramp(f, 1)) << f;  // pair channel 1 = source 1
  auto pairOut = pull(pair, 64, 2);
  EXPECT_TRUE(pairOut.empty());  // the pair read these frames already, for its route
  const int bad[] = {4, -1};
  EXPECT_EQ(BASS_Split_StreamCreate(in, kDecode, bad), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  const int empty[] = {-1};
  EXPECT_EQ(BASS_Split_StreamCreate(in, kDecode, empty), 0u);
  BASS_StreamFree(in);
  EXPECT_FALSE(BASS_ChannelGetInfo(route, &info));  // freed with its source, recursively
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(SplitStream, GetSplits_InCreationOrder_And5ForBadSource) {
  HSTREAM src = makePush(44100, 2);
  std::vector<HSTREAM> made;
  for (int i = 0; i < 7; ++i) made.push_back(BASS_Split_StreamCreate(src, i ? kSlave : kDecode, nullptr));
  BASS_StreamFree(made[2]);
  made.erase(made.begin() + 2);
  EXPECT_EQ(BASS_Split_StreamGetSplits(src, nullptr, 0), 6u);
  std::vector<HSTREAM> got(6);
  ASSERT_EQ(BASS_Split_StreamGetSplits(src, got.data(), 6), 6u);
  EXPECT_EQ(got, made);
  HSTREAM two[2] = {};
  EXPECT_EQ(BASS_Split_StreamGetSplits(src, two, 2), 6u);
  EXPECT_EQ(two[1], made[1]);
  BASS_StreamFree(src);
  EXPECT_EQ(BASS_Split_StreamGetSplits(src, nullptr, 0), DWORD(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(SplitStream, ClearingSlaveFlagPromotes_SettingItDemotes) {
  HSTREAM src = makePush(44100, 1);
  HSTREAM a = BASS_Split_StreamCreate(src, kDecode, nullptr);
  HSTREAM b = BASS_Split_StreamCreate(src, kSlave, nullptr);
  put(src, frames(100, 1, ramp));
  EXPECT_EQ(BASS_ChannelFlags(b, 0, 0) & BASS_SPLIT_SLAVE, DWORD(BASS_SPLIT_SLAVE));
  BASS_StreamFree(a);  // the master route goes
  EXPECT_TRUE(pull(b, 10, 1).empty());
  EXPECT_EQ(BASS_ChannelFlags(b, 0, BASS_SPLIT_SLAVE) & BASS_SPLIT_SLAVE, 0u);
  auto out = pull(b, 10, 1);
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out[0], ramp(0, 0));
  EXPECT_EQ(BASS_ChannelFlags(b, BASS_SPLIT_SLAVE, BASS_SPLIT_SLAVE) & BASS_SPLIT_SLAVE,
            DWORD(BASS_SPLIT_SLAVE));
  EXPECT_TRUE(pull(b, 10, 1).empty());
  BASS_CHANNELINFO info{};
  BASS_ChannelGetInfo(b, &info);
  EXPECT_EQ(info.flags & BASS_SPLIT_SLAVE, DWORD(BASS_SPLIT_SLAVE));
  BASS_StreamFree(src);
}

TEST_F(SplitStream, ResetAndSetPositionJumpToNewestData) {
  HSTREAM src = makePush(44100, 1);
  HSTREAM master = BASS_Split_StreamCreate(src, kDecode, nullptr);
  HSTREAM slave = BASS_Split_StreamCreate(src, kSlave, nullptr);
  HSTREAM other = BASS_Split_StreamCreate(src, kSlave, nullptr);
  put(src, frames(100, 1, ramp));
  pull(master, 60, 1);
  ASSERT_TRUE(BASS_Split_StreamReset(slave));
  EXPECT_TRUE(pull(slave, 10, 1).empty());
  ASSERT_TRUE(BASS_ChannelSetPosition(other, 0, BASS_POS_BYTE));
  EXPECT_TRUE(pull(other, 10, 1).empty());
  pull(master, 40, 1);
  auto s = pull(slave, 100, 1);
  ASSERT_EQ(s.size(), 40u);
  EXPECT_EQ(s[0], ramp(60, 0));
  BASS_StreamFree(src);
}

TEST_F(SplitStream, PositionCountsDeliveredBytesAndSetPositionStartsItAgain) {
  // The delivered-bytes position of a split (frames in place and copied) and
  // of its push source; setting a split's position to 0 counts from there.
  HSTREAM src = makePush(44100, 2);
  HSTREAM split = BASS_Split_StreamCreate(src, kDecode, nullptr);
  put(src, frames(300, 2, ramp));
  EXPECT_EQ(pull(split, 100, 2).size(), 200u);
  EXPECT_EQ(BASS_ChannelGetPosition(split, BASS_POS_BYTE), QWORD(100 * 8));
  EXPECT_EQ(BASS_ChannelGetPosition(src, BASS_POS_BYTE), QWORD(100 * 8));
  ASSERT_TRUE(BASS_ChannelSetPosition(split, 0, BASS_POS_BYTE));
  EXPECT_EQ(BASS_ChannelGetPosition(split, BASS_POS_BYTE), QWORD(0));
  put(src, frames(300, 2, ramp));
  EXPECT_EQ(pull(split, 50, 2).size(), 100u);
  EXPECT_EQ(BASS_ChannelGetPosition(split, BASS_POS_BYTE), QWORD(50 * 8));
  EXPECT_EQ(BASS_ChannelGetPosition(src, BASS_POS_BYTE), QWORD(150 * 8));
  BASS_StreamFree(src);
}

TEST_F(SplitStream, SlaveFarBehindLosesOldestData) {
  HSTREAM src = makePush(8000, 1);
  HSTREAM master = BASS_Split_StreamCreate(src, kDecode, nullptr);
  HSTREAM slave = BASS_Split_StreamCreate(src, kSlave, nullptr);
  // 5 s through the master; the ring keeps 2 s (16384 frames: 4 steps minimum).
  const uint32_t n = 40000;
  const auto all = frames(n, 1, [](uint32_t f, uint32_t) { return float(f); });
  for (uint32_t at = 0; at < n; at += 8000) {
    put(src, std::vector<float>(all.begin() + at, all.begin() + at + 8000));
    ASSERT_EQ(pull(master, 8000, 1).size(), 8000u);
  }
  auto s = pull(slave, n, 1);
  ASSERT_FALSE(s.empty());
  EXPECT_LT(s.size(), n);
  EXPECT_EQ(s.back(), float(n - 1));  // the newest frame is kept
  EXPECT_EQ(s.front(), float(n - s.size()));
  BASS_StreamFree(src);
}

TEST_F(SplitStream, SourceEffectsApplyToEverySplit) {
  HSTREAM src = makePush(44100, 1);
  HSTREAM a = BASS_Split_StreamCreate(src, kDecode, nullptr);
  HSTREAM b = BASS_Split_StreamCreate(src, kSlave, nullptr);
  HFX vol = BASS_ChannelSetFX(src, BASS_FX_VOLUME, 0);
  struct { int lChannel; float fVolume; } p{0, 0.5f};
  ASSERT_TRUE(BASS_FXSetParameters(vol, &p));
  put(src, frames(8, 1, [](uint32_t, uint32_t) { return 0.75f; }));
  auto x = pull(a, 8, 1), y = pull(b, 8, 1);
  ASSERT_EQ(x.size(), 8u);
  EXPECT_EQ(x, y);
  EXPECT_EQ(x[3], 0.375f);
  BASS_StreamFree(src);
}

TEST_F(SplitStream, ASplitInAMixerShowsTheLevelsOfWhatItDelivers) {
  // A split keeps no levels of its own: a query reads its source's, through
  // the split's map. At 1 kHz, 0.05 s spans 50 frames.
  const struct {
    const char* name;
    std::vector<int> map; ///< empty: the source's channels in order
    float left, right;
  } cases[] = {{"identity", {}, 0.25f, 0.5f}, {"swapped", {1, 0, -1}, 0.5f, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HSTREAM src = makePush(1000, 2);
    HSTREAM split = BASS_Split_StreamCreate(src, kDecode, c.map.empty() ? nullptr : c.map.data());
    HSTREAM mix = BASS_Mixer_StreamCreate(1000, 2, BASS_SAMPLE_FLOAT | kDecode | 0x3000);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, split, 0x12000));
    put(src, frames(50, 2, [](uint32_t, uint32_t ch) { return ch ? -0.5f : 0.25f; }));
    ASSERT_EQ(pull(mix, 50, 2).size(), 100u);
    float levels[2] = {};
    ASSERT_TRUE(BASS_ChannelGetLevelEx(split, levels, 0.05f, 0));
    EXPECT_EQ(levels[0], c.left);
    EXPECT_EQ(levels[1], c.right);
    ASSERT_TRUE(BASS_ChannelGetLevelEx(split, levels, 0.05f, BASS_LEVEL_RMS));
    EXPECT_NEAR(levels[0], c.left, 1e-6);
    EXPECT_NEAR(levels[1], c.right, 1e-6);
    BASS_StreamFree(mix);
    BASS_StreamFree(src);
  }
}

TEST_F(SplitStream, AMeterSplitOfASplitShowsWhatThatSplitDelivers) {
  // A JACK device's input: its push stream, the device's split carrying the
  // volume (or a pair's split of it, through a map), and a meter's slave
  // split of that; a route reads the device's split through a mixer. The
  // meter reads the level after the volume, as a peak DSP on the split does.
  const struct {
    const char* name;
    bool pair; ///< a pair split of the device split (channels 2, 1) carries the volume
    float left, right;
  } cases[] = {{"device split", false, 0.125f, 0.25f}, {"pair split", true, 0.375f, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HSTREAM in = makePush(1000, 3);
    HSTREAM device = BASS_Split_StreamCreate(in, kDecode, nullptr);
    const int pairMap[] = {2, 1, -1};
    HSTREAM stream = c.pair ? BASS_Split_StreamCreate(device, kDecode, pairMap) : device;
    HFX vol = BASS_ChannelSetFX(stream, BASS_FX_VOLUME, 0);
    struct {
      int lChannel;
      float fVolume;
    } p{0, 0.5f};
    ASSERT_TRUE(BASS_FXSetParameters(vol, &p));
    HSTREAM meter = BASS_Split_StreamCreate(stream, kSlave, nullptr);
    HSTREAM route = BASS_Split_StreamCreate(stream, kDecode, nullptr);
    HSTREAM mix = BASS_Mixer_StreamCreate(1000, 2, BASS_SAMPLE_FLOAT | kDecode | 0x3000);
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, route, 0x12000));
    const float source[3] = {0.25f, 0.5f, 0.75f};
    put(in, frames(50, 3, [&](uint32_t, uint32_t ch) { return ch == 1 ? -source[ch] : source[ch]; }));
    ASSERT_EQ(pull(mix, 50, 2).size(), 100u);
    float levels[3] = {};
    ASSERT_TRUE(BASS_ChannelGetLevelEx(meter, levels, 0.05f, 0));
    EXPECT_EQ(levels[0], c.left);
    EXPECT_EQ(levels[1], c.right);
    BASS_StreamFree(mix);
    BASS_StreamFree(in);
  }
}
