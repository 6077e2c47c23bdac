#pragma once
// Debian's Audacity as a test peer, driven through its script pipe
// (mod-script-pipe): a private HOME whose configuration enables the module,
// skips the welcome dialog, lets a project without tracks close unasked, keeps the temporary projects in that HOME and
// exports WAV as 32-bit float; VST_PATH names the plug-in folder. The pipe
// has one fixed name per user (/tmp/audacity_script_pipe.to.<uid> and
// .from.<uid>), so one fixture per user runs at a time: start() takes a lock
// file that other test programs wait for. Every wait is bounded; the
// destructor ends an Audacity that did not quit (SIGTERM, then SIGKILL).
#include "Process.h"

#include <chrono>
#include <functional>
#include <string>

namespace lmx::peer {

class AudacityFixture {
public:
  AudacityFixture() = default;
  AudacityFixture(const AudacityFixture&) = delete;
  AudacityFixture& operator=(const AudacityFixture&) = delete;
  ~AudacityFixture();

  /// Whether /usr/bin/audacity and its script module are installed.
  static bool installed();

  /// Writes home's configuration, waits up to lockLimit for the per-user
  /// pipe lock, then starts Audacity (output to logFile) once with the
  /// script module off until its plug-in scan has registered vstPath (up to
  /// limit), then for good, up to limit for the pipe to answer (again, at
  /// most three times, when that start scans too). False with error set on
  /// any failure, after which the fixture holds nothing.
  bool start(const std::string& home, const std::string& vstPath, const std::string& logFile,
             std::chrono::milliseconds limit, std::chrono::milliseconds lockLimit, std::string& error);

  /// Sends one command line and waits up to limit for its reply; true when
  /// the reply ends "BatchCommand finished: OK". reply gets the text before
  /// that line (or what came until the limit).
  bool command(const std::string& line, std::string& reply, std::chrono::milliseconds limit);
  /// Sends one command line without waiting: a command that opens a modal
  /// dialog answers only when the dialog closes.
  bool send(const std::string& line);
  /// The reply of the command sent last, as command() reads it.
  bool reply(std::string& text, std::chrono::milliseconds limit);

  /// "Exit:" through the pipe, then up to limit for the process to end;
  /// true when it ended by itself with status 0. Audacity asks whether to
  /// save a project that has tracks: remove them first.
  bool quit(std::chrono::milliseconds limit);
  bool running() { return mProcess.running(); }
  pid_t pid() const { return mProcess.pid(); }

private:
  /// Until registered() holds and no scanner process has run for 2 s.
  bool waitForScan(const std::function<bool()>& registered, std::chrono::milliseconds limit, std::string& error);
  /// Opens the pipe and asks for help until answered; scanned tells a
  /// failure because a scan made the pipe again.
  bool connect(std::chrono::milliseconds limit, bool& scanned, std::string& error);
  void closePipe();
  void release();

  Process mProcess;
  int mTo = -1;
  int mFrom = -1;
  int mLock = -1;
  std::string mBuffer; ///< read from the pipe, past the last whole reply
};

} // namespace lmx::peer
