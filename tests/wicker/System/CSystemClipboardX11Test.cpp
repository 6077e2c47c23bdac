// The framework's clipboard over the X11 clipboard, against a second X client:
// each kind of data through the Wicker interface, both ways.
#include "Wicker/System/CSystemClipboard.h"

#include <gtest/gtest.h>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/x11/X11Clipboard.h>

#include <X11/Xlib.h>

#include <memory>
#include <poll.h>
#include <string>

#include "SelectionPeer.h"
#include "X11DataTestSupport.h"

using namespace Wicker::System;
using platform::gui::test::SelectionPeer;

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

class CSystemClipboardX11Test : public ::testing::Test {
protected:
  void SetUp() override {
    dpy = platform::gui::test::openTestDisplay();
    ASSERT_NE(dpy, nullptr);
    system = std::make_unique<platform::gui::X11Clipboard>(dpy);
    clipboard = std::make_unique<CSystemClipboard>(*system);
  }
  void TearDown() override {
    // The reverse of SetUp: the clipboard was built on system, and system on dpy, so the
    // connection closes last.
    clipboard.reset();
    system.reset();
    // GoogleTest still runs TearDown after a fatal failure in SetUp, so dpy may be null here.
    if (dpy != nullptr)
      XCloseDisplay(dpy);
  }
  // An X11 selection is handed over by its owner on request, so this thread has to process events
  // while the peer waits for its answer. Calling get() straight away would block the only thread
  // that can serve the request.
  template <class T> T serveUntil(std::future<T>& answer) {
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      system->processPending();
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      // Sleeps until the connection has input, but 2 ms at most, because the future can become
      // ready without an event arriving here.
      poll(&fd, 1, 2);
    }
    return answer.get();
  }
  Display* dpy = nullptr;
  std::unique_ptr<platform::gui::X11Clipboard> system;
  std::unique_ptr<CSystemClipboard> clipboard;
};

TEST_F(CSystemClipboardX11Test, WhatWeCopyReachesAnotherProgram) {
  SelectionPeer peer;
  ASSERT_TRUE(peer.ok());
  const char text[] = "caf\xC3\xA9";
  const std::string xml = "<ClipboardData DataType=\"x\"/>";
  const std::string format = "_FennickAudio_-[Preset_A]-B";
  const auto block = platform::gui::droppedFilesBlock(std::vector<std::string>{"/tmp/a b.wav"});
  ASSERT_TRUE(clipboard->Empty());
  // sizeof counts the terminating zero, so 6 bytes go in. The peer must get only the 5 bytes of
  // text.
  ASSERT_TRUE(clipboard->SetData(text, sizeof text, IClipboard::kTextFormat));
  ASSERT_TRUE(clipboard->SetData(xml.data(), std::int32_t(xml.size()), format.c_str()));
  ASSERT_TRUE(clipboard->SetData(block.data(), std::int32_t(block.size()), IClipboard::kFileDropFormat));
  struct Case {
    std::string target;
    std::vector<std::uint8_t> expected;
  };
  // One stored text serves two targets: UTF8_STRING keeps C3 A9, while STRING is Latin-1 and has
  // the single byte E9. In the URI list the space becomes %20 and the line ends in CR LF.
  const Case cases[] = {
      {"UTF8_STRING", bytesOf("caf\xC3\xA9")},
      {"STRING", bytesOf("caf\xE9")},
      {format, bytesOf(xml)},
      {"text/uri-list", bytesOf("file:///tmp/a%20b.wav\r\n")},
  };
  for (const Case& c : cases) {
    auto answer = peer.fetch(c.target);
    const auto [ok, bytes] = serveUntil(answer);
    EXPECT_TRUE(ok) << c.target;
    EXPECT_EQ(bytes, c.expected) << c.target;
  }
}

TEST_F(CSystemClipboardX11Test, WhatAnotherProgramCopiedReachesUs) {
  SelectionPeer peer;
  ASSERT_TRUE(peer.ok());
  // One mebibyte whose values wrap every 256 bytes and include zeros, so neither a size limit nor
  // a stop at a zero byte would go unnoticed.
  std::vector<std::uint8_t> big(1 << 20);
  for (std::size_t i = 0; i < big.size(); ++i)
    big[i] = std::uint8_t(i * 3);
  // Read before the peer takes the selection, so that the change of owner alone must alter it.
  const std::uint32_t before = clipboard->GetSequenceNumber();
  peer.own({{"STRING", bytesOf("na\xEFve")},
            {"text/uri-list", bytesOf("file:///tmp/x.wav\r\nfile:///home/u/y%20z\r\n")},
            {"_FennickAudio_-[Big]-Block", big}});
  EXPECT_NE(clipboard->GetSequenceNumber(), before);
  EXPECT_TRUE(clipboard->IsFormatAvailable(IClipboard::kTextFormat));
  EXPECT_TRUE(clipboard->IsFormatAvailable(IClipboard::kFileDropFormat));
  // The Latin-1 byte EF becomes C3 AF, which makes 6 bytes; the seventh is the terminating zero
  // that the text format carries on our side.
  EXPECT_EQ(dataOf(*clipboard, IClipboard::kTextFormat), std::string("na\xC3\xAFve", 7));
  const auto files = platform::gui::droppedFilesBlock(std::vector<std::string>{"/tmp/x.wav", "/home/u/y z"});
  EXPECT_EQ(dataOf(*clipboard, IClipboard::kFileDropFormat), std::string(files.begin(), files.end()));
  EXPECT_EQ(dataOf(*clipboard, "_FennickAudio_-[Big]-Block"), std::string(big.begin(), big.end()));
  EXPECT_EQ(dataOf(*clipboard, "_FennickAudio_-[Other]-Block"), "<none>");
}

} // namespace
