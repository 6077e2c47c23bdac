/*
 * Starts small system programs through Process and checks arguments, pipes, exit states, errors
 * and inherited descriptors. start returns 0 or an errno value, and the child's end is reported
 * separately by wait. Where output is piped it is read to the end before wait, since a child
 * blocked on a full pipe would never exit.
 */
#include <platform/os/Process.h>

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::os {
namespace {

ProcessOptions command(std::vector<std::string> argv)
{
    ProcessOptions options;
    options.argv = std::move(argv);
    return options;
}

TEST(Process, ArgumentsReachTheChildVerbatimWithoutAShell)
{
    // Each of these would be split, expanded or executed by a shell.
    const std::vector<std::string> args = {"a b", "\"quoted\"", "it's", "$HOME", "x;echo no", "*", "`id`", ""};
    ProcessOptions options;
    // printf repeats its format for each argument, so every argument appears in its own brackets
    // and the empty last one still shows as [].
    options.argv = {"printf", "[%s]"};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.pipeStdout = true;
    Process process;
    ASSERT_EQ(process.start(options), 0);
    const std::string out = process.readAllStdout();
    std::string expected;
    for (const std::string& a : args)
        expected += "[" + a + "]";
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(process.wait().succeeded());
}

TEST(Process, StdinAndStdoutPipesCarryTheData)
{
    ProcessOptions options;
    options.argv = {"cat"};
    options.pipeStdin = true;
    options.pipeStdout = true;
    Process process;
    ASSERT_EQ(process.start(options), 0);
    // More than a pipe holds, so writer and reader must run at once.
    std::string data;
    for (int i = 0; i < 200000; ++i)
        data.push_back(static_cast<char>('a' + i % 26));
    std::thread writer([&] {
        EXPECT_TRUE(process.writeStdin(data.data(), data.size()));
        // cat ends only at end of input. Without this close the read below would wait forever.
        process.closeStdin();
    });
    const std::string out = process.readAllStdout();
    writer.join();
    EXPECT_EQ(out, data);
    EXPECT_TRUE(process.wait().succeeded());
}

TEST(Process, ExitCodesAndSignalsAreReported)
{
    struct Case {
        std::vector<std::string> argv;
        bool exited;
        int code;
    };
    const Case cases[] = {
        {{"true"}, true, 0},
        {{"false"}, true, 1},
        {{"/bin/sh", "-c", "exit 7"}, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.back());
        // Starts at -1 so that the 0 expected below must have been written by runProcess.
        int error = -1;
        const ExitStatus status = runProcess(c.argv, &error);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(status.exited, c.exited);
        EXPECT_EQ(status.code, c.code);
    }

    Process sleeper;
    // Long enough to be still running at tryWait, which must then return false without blocking.
    ASSERT_EQ(sleeper.start(command({"sleep", "30"})), 0);
    ExitStatus status;
    EXPECT_FALSE(sleeper.tryWait(status));
    EXPECT_TRUE(sleeper.kill(SIGTERM));
    status = sleeper.wait();
    // A child ended by a signal has no exit code, so exited is false and signal holds the cause.
    EXPECT_FALSE(status.exited);
    EXPECT_EQ(status.signal, SIGTERM);
    // Once waited for, the process id may be reused by the system. The object therefore forgets it
    // and kill refuses.
    EXPECT_EQ(sleeper.pid(), 0);
    EXPECT_FALSE(sleeper.kill());
}

TEST(Process, StartFailuresAreReportedAsErrnoValues)
{
    Process process;
    // A program that cannot be run is an error of start itself, not a child with an odd exit code.
    // The same object can be used again after each failure.
    EXPECT_EQ(process.start(command({"/nonexistent/program"})), ENOENT);
    EXPECT_EQ(process.start(command({"no-such-program-in-path-xyz"})), ENOENT);
    EXPECT_EQ(process.start(command({})), EINVAL);
    EXPECT_FALSE(process.isStarted());

    ASSERT_EQ(process.start(command({"sleep", "30"})), 0);
    // One object holds one child at a time, and a second start must leave the first one alone.
    EXPECT_EQ(process.start(command({"true"})), EBUSY);
    process.kill();
    process.wait();
}

TEST(Process, WritingToAChildThatClosedItsInputFailsWithoutSigpipe)
{
    ProcessOptions options;
    options.argv = {"true"};
    options.pipeStdin = true;
    Process process;
    ASSERT_EQ(process.start(options), 0);
    // Once the child has ended, the read end of its input is closed, so the first write must
    // already fail.
    process.wait();
    const char byte = 'x';
    // Writes until the closed end is seen; SIGPIPE would end this test program.
    EXPECT_FALSE(process.writeStdin(&byte, 1));
    EXPECT_FALSE(process.writeStdin(&byte, 1));
}

TEST(Process, ChildWithoutStdinPipeReadsEndOfFile)
{
    ProcessOptions options;
    options.argv = {"cat"};
    options.pipeStdout = true;
    Process process;
    ASSERT_EQ(process.start(options), 0);
    // If cat had inherited this program's own input, it could wait there for typing and this read
    // would not end.
    EXPECT_EQ(process.readAllStdout(), "");
    EXPECT_TRUE(process.wait().succeeded());
    EXPECT_FALSE(process.writeStdin("x", 1));
}

TEST(Process, ChildInheritsNoOtherDescriptor)
{
    // A descriptor without close-on-exec, as a library might leave one.
    int leaked[2];
    // Plain pipe sets no close-on-exec flag, so both ends would pass to the child unless they are
    // closed on the way.
    ASSERT_EQ(pipe(leaked), 0);
    ProcessOptions options;
    options.argv = {"ls", "/proc/self/fd"};
    options.pipeStdout = true;
    Process process;
    ASSERT_EQ(process.start(options), 0);
    const std::string out = process.readAllStdout();
    EXPECT_TRUE(process.wait().succeeded());
    close(leaked[0]);
    close(leaked[1]);
    // 0, 1, 2 and the one ls opens to list the folder.
    std::size_t count = 0;
    // ls writes one name per line into a pipe, so newlines count descriptors. The two leaked ends
    // would raise 4 to 6.
    for (char c : out)
        count += c == '\n';
    EXPECT_EQ(count, 4u) << out;
}

TEST(Process, WorkingDirectoryIsApplied)
{
    ProcessOptions options;
    options.argv = {"pwd"};
    options.pipeStdout = true;
    options.workingDirectory = "/usr";
    Process process;
    ASSERT_EQ(process.start(options), 0);
    // pwd prints its folder with a newline, and readAllStdout keeps it.
    EXPECT_EQ(process.readAllStdout(), "/usr\n");
    EXPECT_TRUE(process.wait().succeeded());
}

} // namespace
} // namespace platform::os
