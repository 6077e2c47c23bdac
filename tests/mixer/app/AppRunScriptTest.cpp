// `scripts/run` as a user starts it, under `xvfb-run` with a tray host: its
// package check, its build step (here on this build tree, LMX_RUN_TREE) and
// the start in the program folder bring the program up with its window, and
// it quits cleanly on request, writing "Last state.inisf".
#include "AppTestHome.h"
#include "ProgramProbeScript.h"

#include "Process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(AppRunScriptTest, UnderXvfbRun_StartsTheProgram_WhichQuitsOnRequest) {
    lmx::apptest::ResetHome();
    std::string Out;
    // The tray host first, then the probe script around scripts/run.
    const std::string Wrapper = std::string("trayer --edge top --align right --widthtype pixel --width 64 "
                                            "--height 24 & t=$!; sh -c \"$1\" \"$2\" \"$3\"; kill $t");
    lmx::peer::Process::run({"xvfb-run", "-a", "sh", "-c", Wrapper, "probe", lmx::apptest::kProgramProbeScript,
                             LMX_SOURCE_DIR "/scripts/run", ""},
                            {{"LMX_RUN_TREE", LMX_BUILD_TREE}}, &Out, 240000);
    EXPECT_NE(Out.find("Map State: IsViewable"), std::string::npos) << Out;
    EXPECT_NE(Out.find("Tray: icon"), std::string::npos) << Out;
    EXPECT_NE(Out.find("exit=0"), std::string::npos) << Out;
    EXPECT_TRUE(std::filesystem::exists(lmx::apptest::Home() + "/Music/Quarrin/Lanternmix/Last state.inisf"));
}

}  // namespace
