#include "Wicker/System/CMemClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Wicker::System;

TEST(CMemClipboard, RoundTripsTextAndFormatsWithARisingSequence) {
  CMemClipboard clipboard;
  std::uint32_t sequence = clipboard.GetSequenceNumber();
  auto rose = [&] {
    const std::uint32_t now = clipboard.GetSequenceNumber();
    const bool up = now > sequence;
    sequence = now;
    return up;
  };
  ASSERT_TRUE(clipboard.Empty());
  EXPECT_TRUE(rose());
  const char text[] = "hello";
  ASSERT_TRUE(clipboard.SetData(text, sizeof text, IClipboard::kTextFormat));
  EXPECT_TRUE(rose());
  const std::string xml = "<ClipboardData DataType=\"x\"/>";
  const std::string format = "_FennickAudio_-[Preset_A]-B";
  ASSERT_TRUE(clipboard.SetData(xml.data(), static_cast<std::int32_t>(xml.size()), format.c_str()));
  EXPECT_TRUE(rose());
  EXPECT_FALSE(clipboard.SetData(text, 0, IClipboard::kTextFormat));
  EXPECT_FALSE(clipboard.SetData(nullptr, 3, IClipboard::kTextFormat));
  EXPECT_FALSE(rose());

  std::unique_ptr<Wicker::Core::IConstBuffer> data(clipboard.GetData(IClipboard::kTextFormat));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->GetSize(), sizeof text);
  EXPECT_STREQ(static_cast<const char*>(data->GetData()), "hello");
  data.reset(clipboard.GetData(format.c_str()));
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(static_cast<const char*>(data->GetData()), data->GetSize()), xml);
  EXPECT_EQ(clipboard.GetData("never registered"), nullptr);
  EXPECT_TRUE(clipboard.IsFormatAvailable(format.c_str()));
  EXPECT_FALSE(clipboard.IsFormatAvailable(IClipboard::kFileDropFormat));

  std::unique_ptr<Wicker::Containers::IConstValueIterator<const char*>> names(clipboard.CreateFormatsIterator());
  std::vector<std::string> listed;
  for (names->First(); !names->IsEnd(); names->Next())
    listed.emplace_back(names->GetValue());
  EXPECT_EQ(listed, (std::vector<std::string>{IClipboard::kTextFormat, format}));

  clipboard.Empty();
  EXPECT_TRUE(rose());
  EXPECT_FALSE(clipboard.IsFormatAvailable(IClipboard::kTextFormat));
}

TEST(CMemClipboard, TheProcessClipboardCanBeReplaced) {
  CMemClipboard mine;
  IClipboard* previous = CClipboard::SetInstance(&mine);
  EXPECT_EQ(&CClipboard::GetInstance(), &mine);
  CClipboard::SetInstance(previous);
  EXPECT_NE(&CClipboard::GetInstance(), &mine);
}
