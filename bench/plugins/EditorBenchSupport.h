// What the editor benchmarks of the plug-ins share: a private Xvfb for the
// whole run and the CPU clocks of the threads an editor runs on.
#pragma once

#include <XvfbFixture.h>

#include <dirent.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace lmx::bench {

/// The run's private X server, started at the first call; running() is
/// false when it could not start (the benchmark then skips).
inline lmx::peers::XvfbFixture& editorServer() {
  static lmx::peers::XvfbFixture xvfb;
  if (!xvfb.running()) {
    std::string error;
    xvfb.start(error);
  }
  return xvfb;
}

/// CPU clocks of this process's threads of one name (as /proc shows it).
inline std::vector<clockid_t> threadClocks(const std::string& wanted) {
  std::vector<clockid_t> clocks;
  DIR* dir = opendir("/proc/self/task");
  while (dir) {
    dirent* e = readdir(dir);
    if (!e)
      break;
    if (e->d_name[0] == '.')
      continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    // Thread tid's CPU clock is ((~tid) << 3) | 6 (the kernel's encoding
    // of a per-thread clock id).
    if (name == wanted)
      clocks.push_back(static_cast<clockid_t>((~static_cast<unsigned>(std::atoi(e->d_name)) << 3) | 6));
  }
  if (dir)
    closedir(dir);
  return clocks;
}

/// CPU seconds the clocks have run, summed; a clock of a thread that ended
/// counts nothing.
inline double clockSeconds(const std::vector<clockid_t>& clocks) {
  double sum = 0;
  for (clockid_t c : clocks) {
    timespec ts{};
    if (clock_gettime(c, &ts) == 0)
      sum += double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
  }
  return sum;
}

/// User and system CPU seconds of the whole process.
inline double processSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

} // namespace lmx::bench
