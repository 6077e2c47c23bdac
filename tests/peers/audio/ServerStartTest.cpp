// The rig's servers start once more when the first start fails: a stand-in
// for jackd and for pulseaudio, first in PATH, exits at its first start (as a
// server starved on a loaded machine does) and hands later starts to the real
// program; one that always exits makes start() fail after exactly two tries.
// Either way the failed start's log appears on stderr.
#include "JackServerFixture.h"
#include "PulseNullSinkFixture.h"
#include "TempFolder.h"
#include "Wait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace lmx::peer;

namespace {

/// The real program's path, found in PATH before the stand-in goes in front.
std::string realProgram(const std::string& name) {
    std::string out;
    Process::run({"sh", "-c", "command -v " + name}, {}, &out, 3000);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

/// Puts a stand-in named `name` first in PATH while it lives. It counts its
/// starts in a file; the first `failures` of them print a line and exit 1,
/// later ones exec the real program.
class FailingStandIn {
public:
    FailingStandIn(const std::string& name, int failures) : mReal(realProgram(name)) {
        mCount = mDir.file("starts");
        const std::string script = mDir.file(name);
        std::ofstream(script) << "#!/bin/sh\n"
                              << "n=$(($(cat '" << mCount << "' 2>/dev/null || echo 0) + 1))\n"
                              << "echo $n > '" << mCount << "'\n"
                              << "if [ $n -le " << failures << " ]; then echo 'stand-in: start '$n' fails'; exit 1; fi\n"
                              << "exec '" << mReal << "' \"$@\"\n";
        ::chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        mOldPath = path ? path : "";
        ::setenv("PATH", (mDir.path() + ":" + mOldPath).c_str(), 1);
    }
    ~FailingStandIn() { ::setenv("PATH", mOldPath.c_str(), 1); }
    bool found() const { return !mReal.empty(); }
    int starts() const {
        int n = 0;
        std::ifstream(mCount) >> n;
        return n;
    }

private:
    lmx::test::TempFolder mDir{"lmx-standin"};
    std::string mReal, mCount, mOldPath;
};

struct Server {
    const char* program;
    std::function<bool()> startAndCheck;  // starts a fixture; true when it then takes clients
};

const Server kServers[] = {
    {"jackd",
     [] {
         JackServerFixture jack({48000, 256, 2, 2});
         // A server just started on a loaded machine can answer a port
         // listing late (each listing is a client of its own).
         return jack.start() && jack.running() &&
                waitUntil([&] { return !jack.ports("system:playback").empty(); }, std::chrono::seconds(10),
                          std::chrono::milliseconds(100));
     }},
    {"pulseaudio",
     [] {
         PulseNullSinkFixture pulse({{"lmx_retry", 48000, 2}});
         return pulse.start() && pulse.running() && pulse.list("sinks").find("lmx_retry") != std::string::npos;
     }},
};

TEST(ServerStartTest, AServerThatExitsAtItsFirstStart_IsStartedOnceMoreWithItsLogShown) {
    for (const Server& s : kServers) {
        SCOPED_TRACE(s.program);
        FailingStandIn standIn(s.program, 1);
        if (!standIn.found()) GTEST_SKIP() << s.program << " is not installed";
        testing::internal::CaptureStderr();
        const bool started = s.startAndCheck();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(started) << err;
        EXPECT_EQ(standIn.starts(), 2);
        EXPECT_NE(err.find("starting it once more"), std::string::npos) << err;
        EXPECT_NE(err.find("stand-in: start 1 fails"), std::string::npos) << err;
    }
}

TEST(ServerStartTest, AServerThatNeverStarts_FailsAfterTheSecondTryWithBothLogsShown) {
    for (const Server& s : kServers) {
        SCOPED_TRACE(s.program);
        FailingStandIn standIn(s.program, 1000);
        if (!standIn.found()) GTEST_SKIP() << s.program << " is not installed";
        testing::internal::CaptureStderr();
        const bool started = s.startAndCheck();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(started);
        EXPECT_EQ(standIn.starts(), 2);
        EXPECT_NE(err.find("stand-in: start 2 fails"), std::string::npos) << err;
        EXPECT_NE(err.find("on the second start either"), std::string::npos) << err;
    }
}

}  // namespace

// JACK's table holds eight servers per user; a killed server's row is given
// back when its fixture ends, so a suite may kill servers as often as it likes.
TEST(ServerStartTest, KilledJackServers_GiveTheirRowsBack) {
    for (int i = 0; i < 9; ++i) {
        JackServerFixture s({48000, 256, 2, 2});
        ASSERT_TRUE(s.start()) << "start " << i + 1;
        ASSERT_TRUE(s.kill());
    }
    JackServerFixture last({48000, 256, 2, 2});
    EXPECT_TRUE(last.start());
}
