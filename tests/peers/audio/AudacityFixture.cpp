#include "AudacityFixture.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lmx::peer {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kAudacity = "/usr/bin/audacity";
constexpr const char* kScriptModule = "/usr/lib/audacity/modules/mod-script-pipe.so";
constexpr const char* kStatus = "BatchCommand finished: ";

std::string pipePath(const char* direction) {
  return std::string("/tmp/audacity_script_pipe.") + direction + "." + std::to_string(::getuid());
}

/// The module's modification time as Audacity records it (local time,
/// ISO 8601 without zone): a module whose recorded time differs counts as
/// new and stays unloaded until the user agrees.
std::string moduleTime(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0)
    return {};
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

void writeConfig(const std::string& home, bool scripting) {
  const std::string dir = home + "/.config/audacity";
  std::filesystem::create_directories(dir);
  // A fresh temporary folder: a project left there by an ended run would
  // be offered for recovery in a dialog.
  std::filesystem::remove_all(home + "/audacity-temp");
  std::filesystem::create_directories(home + "/audacity-temp");
  // Without a [Version] matching the program's, Audacity takes the file
  // for an older version's and drops keys such as ShowSplashScreen.
  // EmptyCanBeDirty off: a project without tracks closes without asking
  // to be saved. ExportFormat_SF1_Type/WAV_10000 is libsndfile's
  // WAV | FLOAT.
  std::ofstream(dir + "/audacity.cfg") << "PrefsVersion=1.1.1r1\n"
                                          "[GUI]\nShowSplashScreen=0\nEmptyCanBeDirty=0\n"
                                          "[Version]\nMajor=3\nMinor=2\nMicro=4\n"
                                          "[Directories]\nTempDir="
                                       << home << "/audacity-temp\n"
                                       << "[FileFormats]\n[FileFormats/ExportFormat_SF1_Type]\nWAV_10000=65542\n"
                                       << "[Module]\nmod-script-pipe=" << (scripting ? 1 : 0)
                                       << "\n"
                                          "[ModulePath]\nmod-script-pipe="
                                       << kScriptModule
                                       << "\n[ModuleDateTime]\nmod-script-pipe=" << moduleTime(kScriptModule) << "\n";
}

/// Whether any process has pid as its parent.
bool hasChildren(pid_t pid) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    // "pid (comm) state ppid …": comm may hold spaces and parentheses.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
      continue;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    long parent = 0;
    if (fields >> state >> parent && parent == pid)
      return true;
  }
  return false;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Process::Env environment(const std::string& home, const std::string& vstPath) {
  return {{"HOME", home},
          {"XDG_CONFIG_HOME", home + "/.config"},
          {"XDG_DATA_HOME", home + "/.local/share"},
          {"XDG_CACHE_HOME", home + "/.cache"},
          {"VST_PATH", vstPath}};
}

} // namespace

AudacityFixture::~AudacityFixture() {
  release();
}

bool AudacityFixture::installed() {
  return ::access(kAudacity, X_OK) == 0 && ::access(kScriptModule, R_OK) == 0;
}

void AudacityFixture::release() {
  closePipe();
  mProcess.stop(5000);
  if (mLock >= 0)
    ::close(mLock); // releases the flock
  mLock = -1;
}

bool AudacityFixture::start(const std::string& home, const std::string& vstPath, const std::string& logFile,
                            std::chrono::milliseconds limit, std::chrono::milliseconds lockLimit, std::string& error) {
  // A pipe whose reader went away ends a write with SIGPIPE: the write's
  // EPIPE is the failure to report instead.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string lockPath = "/tmp/lmx-audacity-script-pipe." + std::to_string(::getuid()) + ".lock";
  mLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (mLock < 0) {
    error = "cannot open " + lockPath + ": " + std::strerror(errno);
    return false;
  }
  const auto lockEnd = Clock::now() + lockLimit;
  while (::flock(mLock, LOCK_EX | LOCK_NB) != 0) {
    if (Clock::now() > lockEnd) {
      error = "another test's Audacity kept the script pipe (" + lockPath + ") longer than the limit";
      release();
      return false;
    }
    std::this_thread::sleep_for(200ms);
  }
  // Audacity scans the plug-ins it has not seen in a process of its own
  // ("audacity --host"), which loads the enabled modules too: its script
  // module makes the pipes again, and the first process's server is left
  // waiting on a pipe file nobody can open any more. So a first start with
  // the module off registers every installed plug-in (the registry is
  // written when the scan ends) and is ended; the next start has nothing
  // new to scan and serves the pipe.
  writeConfig(home, false);
  if (!mProcess.start({kAudacity}, environment(home, vstPath), logFile)) {
    error = "cannot start audacity";
    release();
    return false;
  }
  const std::string registry = home + "/.config/audacity/pluginregistry.cfg";
  if (!waitForScan([&] { return readAll(registry).find("Path=" + vstPath + "/") != std::string::npos; }, limit,
                   error)) {
    release();
    return false;
  }
  mProcess.stop(5000);
  // A start that scans after all (a plug-in the registry did not keep) has
  // lost its pipe the same way: it is ended and made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    writeConfig(home, true);
    if (!mProcess.start({kAudacity}, environment(home, vstPath), logFile)) {
      error = "cannot start audacity again";
      release();
      return false;
    }
    bool scanned = false;
    if (connect(limit, scanned, error))
      return true;
    if (!scanned) {
      release();
      return false;
    }
    closePipe();
    mProcess.stop(5000);
  }
  error = "audacity scanned plug-ins at every start";
  release();
  return false;
}

bool AudacityFixture::waitForScan(const std::function<bool()>& registered, std::chrono::milliseconds limit,
                                  std::string& error) {
  const auto end = Clock::now() + limit;
  int quiet = 0; // looks in a row with the folder registered and no scanner
  while (quiet < 10) {
    if (!mProcess.running() || Clock::now() > end) {
      error = mProcess.running() ? "the plug-in scan did not end in time" : "audacity ended while scanning";
      return false;
    }
    std::this_thread::sleep_for(200ms);
    quiet = registered() && !hasChildren(mProcess.pid()) ? quiet + 1 : 0;
  }
  return true;
}

bool AudacityFixture::connect(std::chrono::milliseconds limit, bool& scanned, std::string& error) {
  // The module makes both pipes, then opens ours for reading: a writer can
  // open it only from then on (ENXIO before, also while an older run's
  // pipe file is still there). Our end of the replies is opened for
  // reading and writing so that it never blocks and never sees an end of
  // file between Audacity's replies. A try that gets no answer closes our
  // ends, which lets the server start over on the pipe files as they are.
  const auto end = Clock::now() + limit;
  auto scanEnded = Clock::time_point::max();
  std::string answer;
  for (;;) {
    if (!mProcess.running() || Clock::now() > end) {
      error =
          mProcess.running() ? "the script pipe did not answer in time: " + answer : "audacity ended while starting";
      return false;
    }
    if (hasChildren(mProcess.pid())) {
      scanned = true;
      scanEnded = Clock::time_point::max();
    } else if (scanned && scanEnded == Clock::time_point::max()) {
      scanEnded = Clock::now();
    }
    // A pipe made again by a scan leaves the server nobody to talk to.
    if (scanned && Clock::now() - scanEnded > 10s) {
      error = "a plug-in scan made the script pipe again";
      return false;
    }
    mTo = ::open(pipePath("to").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (mTo < 0) {
      std::this_thread::sleep_for(100ms);
      continue;
    }
    ::fcntl(mTo, F_SETFL, ::fcntl(mTo, F_GETFL) & ~O_NONBLOCK);
    mFrom = ::open(pipePath("from").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (mFrom >= 0 && command("Help: Command=Help", answer, 20s))
      return true;
    closePipe();
  }
}

void AudacityFixture::closePipe() {
  if (mTo >= 0)
    ::close(mTo);
  if (mFrom >= 0)
    ::close(mFrom);
  mTo = mFrom = -1;
  mBuffer.clear();
}

bool AudacityFixture::send(const std::string& line) {
  if (mTo < 0)
    return false;
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(mTo, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool AudacityFixture::reply(std::string& text, std::chrono::milliseconds limit) {
  text.clear();
  if (mFrom < 0)
    return false;
  const auto end = Clock::now() + limit;
  for (;;) {
    // A reply is its lines, the status line, then an empty line.
    const std::size_t status = mBuffer.find(kStatus);
    const std::size_t close = status == std::string::npos ? status : mBuffer.find("\n\n", status);
    if (close != std::string::npos) {
      const std::size_t statusEnd = mBuffer.find('\n', status);
      const std::string result =
          mBuffer.substr(status + std::strlen(kStatus), statusEnd - status - std::strlen(kStatus));
      text = mBuffer.substr(0, status);
      mBuffer.erase(0, close + 2);
      return result == "OK";
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || !mProcess.running()) {
      text = mBuffer;
      return false;
    }
    pollfd p{mFrom, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, 200))) > 0) {
      char chunk[4096];
      const ssize_t n = ::read(mFrom, chunk, sizeof chunk);
      if (n > 0)
        mBuffer.append(chunk, static_cast<std::size_t>(n));
    }
  }
}

bool AudacityFixture::command(const std::string& line, std::string& text, std::chrono::milliseconds limit) {
  if (!send(line)) {
    text = "the script pipe is closed";
    return false;
  }
  return reply(text, limit);
}

bool AudacityFixture::quit(std::chrono::milliseconds limit) {
  // Audacity may close the pipe before it answers Exit: the process's end
  // is what counts.
  send("Exit:");
  const auto end = Clock::now() + limit;
  while (mProcess.running() && Clock::now() < end)
    std::this_thread::sleep_for(100ms);
  const bool ended = !mProcess.running();
  const int status = mProcess.exitStatus();
  release();
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace lmx::peer
