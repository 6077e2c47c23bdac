// basswasapi when no PulseAudio server answers (its own program, so that no
// server was ever seen): listing and opening report BASS_ERROR_WASAPI, in
// bounded time, and nothing is spawned.
#include "basswasapi.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

TEST(BassWasapiNoServerTest, ListAndInit_ReportWasapiUnavailable) {
    lmx::test::TempFolder dir;
    const std::string conf = dir.file("client.conf");
    std::ofstream(conf) << "autospawn = no\n";
    const std::string server = "unix:" + dir.file("no-such-socket");
    ::setenv("PULSE_SERVER", server.c_str(), 1);
    ::setenv("PULSE_CLIENTCONFIG", conf.c_str(), 1);
    ASSERT_TRUE(BASS_Init(0, 44100, 0x40000, nullptr, nullptr));

    const auto t0 = std::chrono::steady_clock::now();
    BASS_WASAPI_DEVICEINFO info{};
    EXPECT_FALSE(BASS_WASAPI_GetDeviceInfo(0, &info));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_WASAPI);
    EXPECT_FALSE(BASS_WASAPI_Init(0, 48000, 2, 6, 0.05f, 0, [](void*, DWORD n, void*) -> DWORD { return n; }, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_WASAPI);
    EXPECT_FALSE(BASS_WASAPI_SetDevice(0));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_TRUE(BASS_Free());
}
