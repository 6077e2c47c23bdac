// The program itself on a private X server with a tray host (`trayer`): it
// comes up with its window and ends cleanly (exit code 0, "Last state.inisf"
// written) when asked to terminate; "-startminimized" starts it without a
// visible window but with its icon in the tray.
#include "AppTestHome.h"
#include "ProgramProbeScript.h"

#include "Process.h"
#include "XvfbFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {


class AppSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        lmx::apptest::ResetHome();
        std::string Error;
        ASSERT_TRUE(mX.start(Error)) << Error;
        ASSERT_TRUE(mTray.start({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                                 "64", "--height", "24"}));
    }
    void TearDown() override { mTray.stop(); }
    std::string Run(const std::string& Argument) {
        std::string Out;
        lmx::peer::Process::run({"sh", "-c", lmx::apptest::kProgramProbeScript, LMX_PROGRAM, Argument}, {}, &Out, 90000);
        return Out;
    }
    lmx::peers::XvfbFixture mX;
    lmx::peer::Process mTray;
};

TEST_F(AppSmokeTest, ComesUpWithItsWindow_AndQuitsCleanlyOnRequest) {
    const std::string Out = Run("");
    EXPECT_NE(Out.find("Map State: IsViewable"), std::string::npos) << Out;
    EXPECT_NE(Out.find("exit=0"), std::string::npos) << Out;
    EXPECT_TRUE(std::filesystem::exists(lmx::apptest::Home() + "/Music/Quarrin/Lanternmix/Last state.inisf"));
    EXPECT_TRUE(std::filesystem::exists(lmx::apptest::Home() + "/.local/share/Quarrin/Lanternmix/lanternmix.ini"));
}

TEST_F(AppSmokeTest, StartMinimized_ShowsNoWindowButItsTrayIcon_AndStillQuitsCleanly) {
    const std::string Out = Run("-startminimized");
    EXPECT_EQ(Out.find("Map State: IsViewable"), std::string::npos) << Out;
    EXPECT_NE(Out.find("Tray: icon"), std::string::npos) << Out;
    EXPECT_NE(Out.find("exit=0"), std::string::npos) << Out;
}

}  // namespace
