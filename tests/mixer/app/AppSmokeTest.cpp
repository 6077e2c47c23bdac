// The program itself on a private X server: it comes up with its window and
// ends cleanly (exit code 0, "Last state.inisf" written) when asked to
// terminate; "-startminimized" starts it without a visible window.
#include "AppTestHome.h"

#include "Process.h"
#include "XvfbFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Starts the program, waits up to 30 s for its X client to appear, records
// whether its main window is viewable, asks it to terminate and passes on its
// exit code. Runs in a shell so the test reads the program's own exit status.
const char* kScript = R"(
"$0" $1 &
p=$!
for i in $(seq 1 300); do
  xwininfo -root -tree 2>/dev/null | grep -q 'Qt Selection Owner for lanternmix' && break
  sleep 0.1
done
sleep 1
if xwininfo -root -tree | grep '"Lanternmix": ("lanternmix"' | grep -q .; then
  id=$(xwininfo -root -tree | grep '"Lanternmix": ("lanternmix"' | head -1 | awk '{print $1}')
  xwininfo -id "$id" | grep 'Map State'
else
  echo 'Map State: none'
fi
kill -TERM "$p"
wait "$p"
echo "exit=$?"
)";

class AppSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        lmx::apptest::ResetHome();
        std::string Error;
        ASSERT_TRUE(mX.start(Error)) << Error;
    }
    std::string Run(const std::string& Argument) {
        std::string Out;
        lmx::peer::Process::run({"sh", "-c", kScript, LMX_PROGRAM, Argument}, {}, &Out, 90000);
        return Out;
    }
    lmx::peers::XvfbFixture mX;
};

TEST_F(AppSmokeTest, ComesUpWithItsWindow_AndQuitsCleanlyOnRequest) {
    const std::string Out = Run("");
    EXPECT_NE(Out.find("Map State: IsViewable"), std::string::npos) << Out;
    EXPECT_NE(Out.find("exit=0"), std::string::npos) << Out;
    EXPECT_TRUE(std::filesystem::exists(lmx::apptest::Home() + "/Music/Quarrin/Lanternmix/Last state.inisf"));
    EXPECT_TRUE(std::filesystem::exists(lmx::apptest::Home() + "/.local/share/Quarrin/Lanternmix/lanternmix.ini"));
}

TEST_F(AppSmokeTest, StartMinimized_ShowsNoWindow_AndStillQuitsCleanly) {
    const std::string Out = Run("-startminimized");
    EXPECT_EQ(Out.find("Map State: IsViewable"), std::string::npos) << Out;
    EXPECT_NE(Out.find("exit=0"), std::string::npos) << Out;
}

}  // namespace
