#include "Wicker/Audio/WriteWavFile.h"

#include "Wicker/Audio/CAudioData.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using Wicker::Audio::CAudioData;
using Wicker::Audio::WriteWavFile;
using Wicker::Audio::DSP::CAudioStream;

namespace {

using TempDir = lmx::test::TempFolder;

std::vector<unsigned char> Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<unsigned char>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
float F32(const std::vector<unsigned char>& b, size_t at) {
  float f;
  std::memcpy(&f, &b[at], 4);
  return f;
}

// channels x length with sample (c, k) = c * 10 + k + 1, built like the capture builds it.
void Fill(CAudioData& data, int channels, int length, double rate) {
  data.SetSampleRate(rate);
  data.GetChannels().Resize(channels);
  for (int c = 0; c < channels; ++c) {
    float* b = new float[length > 0 ? length : 1];
    data.GetChannels()[c] = CAudioStream(b, length, 0, 1, true);
    data.GetChannels()[c].SetSilent(true);
    for (int k = 0; k < length; ++k)
      data.GetChannels()[c].GetSamples()[k] = static_cast<float>(c * 10 + k + 1);
  }
  data.SetLength(length);
}

} // namespace

TEST(WriteWavFile, StereoLayout) {
  TempDir dir;
  CAudioData data;
  Fill(data, 2, 3, 48000.7);
  const std::string file = dir.file("IRCapture.wav");
  ASSERT_TRUE(WriteWavFile(file.c_str(), data));
  const auto b = Read(file);
  ASSERT_EQ(b.size(), 68u);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  EXPECT_EQ(U32(b, 4), 36u + 24u);
  EXPECT_EQ(std::memcmp(&b[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 3);
  EXPECT_EQ(U16(b, 22), 2);
  EXPECT_EQ(U32(b, 24), 48000u);
  EXPECT_EQ(U32(b, 28), 48000u * 8);
  EXPECT_EQ(U16(b, 32), 8);
  EXPECT_EQ(U16(b, 34), 32);
  EXPECT_EQ(std::memcmp(&b[36], "data", 4), 0);
  EXPECT_EQ(U32(b, 40), 24u);
  const float expected[6] = {1, 11, 2, 12, 3, 13}; // L0 R0 L1 R1 L2 R2
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(F32(b, 44 + 4 * i), expected[i]) << i;
  EXPECT_EQ(dir.entryCount(), 1u); // no temporary left behind
}

TEST(WriteWavFile, LongerThanOneChunkAndMono) {
  TempDir dir;
  CAudioData data;
  Fill(data, 1, 10000, 44100);
  const std::string file = dir.file("mono.wav");
  ASSERT_TRUE(WriteWavFile(file.c_str(), data));
  const auto b = Read(file);
  ASSERT_EQ(b.size(), 44u + 40000u);
  EXPECT_EQ(U16(b, 22), 1);
  for (int k : {0, 4095, 4096, 9999})
    EXPECT_EQ(F32(b, 44 + 4 * k), static_cast<float>(k + 1)) << k;
}

TEST(WriteWavFile, EmptyBlockLeavesAHeaderAndAnswersFalse) {
  TempDir dir;
  CAudioData data;
  Fill(data, 2, 0, 48000);
  const std::string file = dir.file("empty.wav");
  EXPECT_FALSE(WriteWavFile(file.c_str(), data));
  const auto b = Read(file);
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(U32(b, 40), 0u);
  EXPECT_EQ(U32(b, 4), 36u);
}

TEST(WriteWavFile, FailuresLeaveNoFileAndKeepAnOldOne) {
  TempDir dir;
  CAudioData data;
  Fill(data, 2, 3, 48000);
  EXPECT_FALSE(WriteWavFile(dir.file("missing/sub/x.wav").c_str(), data));
  EXPECT_FALSE(WriteWavFile(nullptr, data));
  EXPECT_EQ(dir.entryCount(), 0u);

  const std::string file = dir.file("old.wav");
  std::ofstream(file) << "old";
  CAudioData none; // no channels
  EXPECT_FALSE(WriteWavFile(file.c_str(), none));
  EXPECT_EQ(Read(file).size(), 3u);
  EXPECT_EQ(dir.entryCount(), 1u);
  ASSERT_TRUE(WriteWavFile(file.c_str(), data)); // an existing file is replaced
  EXPECT_EQ(Read(file).size(), 68u);
}

TEST(WriteWavFile, ChannelShorterThanTheLengthReadsAsZeros) {
  TempDir dir;
  CAudioData data;
  Fill(data, 2, 3, 8000);
  data.GetChannels()[1].SetLength(1);
  const std::string file = dir.file("short.wav");
  ASSERT_TRUE(WriteWavFile(file.c_str(), data));
  const auto b = Read(file);
  const float expected[6] = {1, 11, 2, 0, 3, 0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(F32(b, 44 + 4 * i), expected[i]) << i;
}
