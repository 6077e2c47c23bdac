// `scripts/run` as a user starts it, on a private X server with a tray host:
// its package check, its build step (here on this build tree, LMX_RUN_TREE)
// and the start in the program folder bring the program up with its window,
// and it quits cleanly on request, writing "Last state.inisf". The server
// takes a display number it found free itself (Xvfb -displayfd), never a
// guessed one another X server may hold: the test holds the displays a
// guess from lock files would pick, as servers whose lock files live in
// another /tmp do.
#include "AppTestHome.h"
#include "ProgramProbeScript.h"

#include "Process.h"
#include "XvfbFixture.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

/// `Prefix` and N. Appended, not "text" + number: GCC 12 reads that
/// insertion at the front as an overlapping copy (-Wrestrict, a false alarm).
std::string Numbered(const char* Prefix, int N) {
    std::string S(Prefix);
    S += std::to_string(N);
    return S;
}

/// Holds display N's abstract socket while it lives, as an X server in
/// another mount namespace does (sharing the abstract sockets, its lock file
/// out of our /tmp): no X server can listen on N, and no lock file says so.
class THeldDisplay {
public:
    explicit THeldDisplay(int N) : mFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), mNumber(N) {
        sockaddr_un A{};
        A.sun_family = AF_UNIX;
        const std::string Name = Numbered("/tmp/.X11-unix/X", N);
        std::memcpy(A.sun_path + 1, Name.data(), Name.size());  // sun_path[0] = 0: abstract
        const socklen_t Len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
        mHeld = mFd >= 0 && bind(mFd, reinterpret_cast<sockaddr*>(&A), Len) == 0 && listen(mFd, 1) == 0;
    }
    ~THeldDisplay() {
        if (mFd >= 0) close(mFd);
    }
    THeldDisplay(const THeldDisplay&) = delete;
    THeldDisplay& operator=(const THeldDisplay&) = delete;
    /// False when another server held it already (held either way).
    bool Held() const { return mHeld; }
    int Number() const { return mNumber; }

private:
    int mFd;
    int mNumber;
    bool mHeld = false;
};

bool Locked(int N) { return std::filesystem::exists(Numbered("/tmp/.X", N) + "-lock"); }

/// Holds the displays a guess would pick: the lowest one we are free to take
/// (where Xvfb -displayfd looks first) and the eleven from 99 up without a
/// lock file that `xvfb-run -a` tries (after ten failed starts it runs the
/// command anyway, on a display without our server).
std::vector<std::unique_ptr<THeldDisplay>> HoldGuessedDisplays() {
    std::vector<std::unique_ptr<THeldDisplay>> Held;
    for (int N = 0; N < 99; ++N)
        if (!Locked(N)) {
            Held.push_back(std::make_unique<THeldDisplay>(N));
            if (Held.back()->Held()) break;
        }
    int Guessed = 0;
    for (int N = 99; Guessed < 11; ++N)
        if (!Locked(N)) {
            Held.push_back(std::make_unique<THeldDisplay>(N));
            ++Guessed;
        }
    return Held;
}

TEST(AppRunScriptTest, OnAPrivateXvfb_StartsTheProgram_WhichQuitsOnRequest) {
    lmx::apptest::ResetHome();
    const auto Held = HoldGuessedDisplays();
    lmx::peers::XvfbFixture X;
    std::string Error;
    ASSERT_TRUE(X.start(Error)) << Error;
    // Only a display this test holds says anything: one another server held
    // at the time may have come free again (a test beside this one ended).
    for (const auto& H : Held)
        if (H->Held()) {
            EXPECT_NE(X.display(), Numbered(":", H->Number()));
        }
    std::string Out;
    // The tray host first, then the probe script around scripts/run.
    const std::string Wrapper = std::string("trayer --edge top --align right --widthtype pixel --width 64 "
                                            "--height 24 & t=$!; sh -c \"$1\" \"$2\" \"$3\"; kill $t");
    lmx::peer::Process::run(
        {"sh", "-c", Wrapper, "probe", lmx::apptest::kProgramProbeScript, std::string(LMX_SOURCE_DIR) + "/scripts/run", ""},
        {{"LMX_RUN_TREE", LMX_BUILD_TREE}, {"DISPLAY", X.display()}}, &Out, 240000);
    EXPECT_NE(Out.find("Map State: IsViewable"), std::string::npos) << Out;
    EXPECT_NE(Out.find("Tray: icon"), std::string::npos) << Out;
    EXPECT_NE(Out.find("exit=0"), std::string::npos) << Out;
    EXPECT_TRUE(std::filesystem::exists(lmx::apptest::Home() + "/Music/Quarrin/Lanternmix/Last state.inisf"));
}

}  // namespace
