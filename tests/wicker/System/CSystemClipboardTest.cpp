#include "Wicker/System/CMemClipboard.h"
#include "Wicker/System/CSystemClipboard.h"

#include <gtest/gtest.h>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/memory/MemoryClipboard.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Wicker::System;

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

std::string dataOf(IClipboard& clipboard, const char* format) {
  std::unique_ptr<Wicker::Core::IConstBuffer> buffer(clipboard.GetData(format));
  if (!buffer)
    return "<none>";
  return std::string(static_cast<const char*>(buffer->GetData()), std::size_t(buffer->GetSize()));
}

std::vector<std::string> namesOf(IClipboard& clipboard) {
  std::unique_ptr<Wicker::Containers::IConstValueIterator<const char*>> it(clipboard.CreateFormatsIterator());
  std::vector<std::string> names;
  for (it->First(); !it->IsEnd(); it->Next())
    names.push_back(it->GetValue());
  return names;
}

class CSystemClipboardTest : public ::testing::Test {
protected:
  platform::gui::MemoryClipboard system;
  CSystemClipboard clipboard{system};
};

TEST_F(CSystemClipboardTest, TextGoesOutAsUtf8AndLatin1) {
  ASSERT_TRUE(clipboard.Empty());
  const char text[] = "Stra\xC3\x9F"
                      "e";
  ASSERT_TRUE(clipboard.SetData(text, sizeof text, IClipboard::kTextFormat));
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(system.get("UTF8_STRING", got));
  EXPECT_EQ(got, bytesOf("Stra\xC3\x9F"
                         "e")); // without the framework's NUL
  ASSERT_TRUE(system.get("STRING", got));
  EXPECT_EQ(got, bytesOf("Stra\xDF"
                         "e"));
  EXPECT_EQ(dataOf(clipboard, IClipboard::kTextFormat), std::string(text, sizeof text));
  EXPECT_TRUE(clipboard.IsFormatAvailable(IClipboard::kTextFormat));
  EXPECT_EQ(namesOf(clipboard), (std::vector<std::string>{IClipboard::kTextFormat}));
}

TEST_F(CSystemClipboardTest, TextFromOtherProgramsInEitherForm) {
  system.takeFromOutside({{"STRING", bytesOf("caf\xE9")}});
  EXPECT_TRUE(clipboard.IsFormatAvailable(IClipboard::kTextFormat));
  EXPECT_EQ(dataOf(clipboard, IClipboard::kTextFormat), std::string("caf\xC3\xA9", 6));
  system.takeFromOutside({{"UTF8_STRING", bytesOf("a\0b")}});
  EXPECT_EQ(dataOf(clipboard, IClipboard::kTextFormat), std::string("a", 2));
}

TEST_F(CSystemClipboardTest, FileDropsTravelAsUriList) {
  const std::vector<std::string> paths = {"/tmp/a.wav", "/home/u/b c.xml"};
  const auto block = platform::gui::droppedFilesBlock(paths);
  ASSERT_TRUE(clipboard.Empty());
  ASSERT_TRUE(clipboard.SetData(block.data(), std::int32_t(block.size()), IClipboard::kFileDropFormat));
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(system.get("text/uri-list", got));
  EXPECT_EQ(got, bytesOf("file:///tmp/a.wav\r\nfile:///home/u/b%20c.xml\r\n"));
  EXPECT_EQ(dataOf(clipboard, IClipboard::kFileDropFormat), std::string(block.begin(), block.end()));
  system.takeFromOutside({{"text/uri-list", bytesOf("http://x/y\r\n")}});
  EXPECT_TRUE(clipboard.IsFormatAvailable(IClipboard::kFileDropFormat));
  EXPECT_EQ(dataOf(clipboard, IClipboard::kFileDropFormat), "<none>"); // no file among them
}

TEST_F(CSystemClipboardTest, FrameworkFormatsKeepTheirNamesAndAddUp) {
  const std::string xml = "<ClipboardData DataType=\"x\"/>";
  const std::string format = "_FennickAudio_-[Preset_A]-B";
  ASSERT_TRUE(clipboard.Empty());
  ASSERT_TRUE(clipboard.SetData(xml.data(), std::int32_t(xml.size()), format.c_str()));
  const char text[] = "preset";
  ASSERT_TRUE(clipboard.SetData(text, sizeof text, IClipboard::kTextFormat));
  EXPECT_EQ(system.formats(), (std::vector<std::string>{format, "UTF8_STRING", "STRING"}));
  EXPECT_EQ(dataOf(clipboard, format.c_str()), xml);
  EXPECT_EQ(namesOf(clipboard), (std::vector<std::string>{format, IClipboard::kTextFormat}));
  EXPECT_FALSE(clipboard.IsFormatAvailable("_FennickAudio_-[Preset_A]-C"));
  EXPECT_EQ(dataOf(clipboard, "never registered"), "<none>");
  // After another program took the clipboard, a set starts afresh.
  system.takeFromOutside({{"STRING", bytesOf("x")}});
  ASSERT_TRUE(clipboard.SetData(xml.data(), std::int32_t(xml.size()), format.c_str()));
  EXPECT_EQ(system.formats(), (std::vector<std::string>{format}));
}

TEST_F(CSystemClipboardTest, SequenceFollowsTheSystemClipboard) {
  std::uint32_t seq = clipboard.GetSequenceNumber();
  const char text[] = "t";
  ASSERT_TRUE(clipboard.SetData(text, sizeof text, IClipboard::kTextFormat));
  EXPECT_NE(clipboard.GetSequenceNumber(), seq);
  seq = clipboard.GetSequenceNumber();
  dataOf(clipboard, IClipboard::kTextFormat);
  namesOf(clipboard);
  EXPECT_EQ(clipboard.GetSequenceNumber(), seq);
  system.takeFromOutside({{"STRING", bytesOf("x")}});
  EXPECT_NE(clipboard.GetSequenceNumber(), seq);
}

TEST_F(CSystemClipboardTest, RefusesWhatItCannotSet) {
  const char text[] = "x";
  EXPECT_FALSE(clipboard.SetData(text, 0, IClipboard::kTextFormat));
  EXPECT_FALSE(clipboard.SetData(nullptr, 4, IClipboard::kTextFormat));
  EXPECT_FALSE(clipboard.SetData(text, 2, nullptr));
  EXPECT_FALSE(clipboard.SetData("\0", 1, IClipboard::kTextFormat));
  const auto noFiles = platform::gui::droppedFilesBlock({});
  EXPECT_FALSE(clipboard.SetData(noFiles.data(), std::int32_t(noFiles.size()), IClipboard::kFileDropFormat));
  EXPECT_FALSE(clipboard.IsFormatAvailable(nullptr));
  EXPECT_EQ(clipboard.GetData(nullptr), nullptr);
}

TEST(CSystemClipboardInstallation, InstallsAndRestoresTheProcessClipboard) {
  IClipboard* before = &CClipboard::GetInstance();
  platform::gui::MemoryClipboard system;
  {
    CSystemClipboard::CInstallation installed(system);
    EXPECT_EQ(&CClipboard::GetInstance(), static_cast<IClipboard*>(&installed.Clipboard()));
    const char text[] = "through the process clipboard";
    ASSERT_TRUE(CClipboard::GetInstance().SetData(text, sizeof text, IClipboard::kTextFormat));
    std::vector<std::uint8_t> got;
    EXPECT_TRUE(system.get("UTF8_STRING", got));
  }
  EXPECT_EQ(&CClipboard::GetInstance(), before);
}

} // namespace
