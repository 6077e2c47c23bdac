#pragma once
// This process's threads as /proc lists them: names, counts, and a count
// read again until it settles, since a joined thread can stay listed for a
// moment while the kernel reaps it.
#include <dirent.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace lmx::test {

/// The names ("comm") of this process's threads; empty when /proc is unreadable.
inline std::vector<std::string> threadNames() {
  std::vector<std::string> names;
  DIR* d = opendir("/proc/self/task");
  if (!d)
    return names;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.')
      continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name);
  }
  closedir(d);
  return names;
}

/// How many of this process's threads are named name.
inline int threadsNamed(const std::string& name) {
  int n = 0;
  for (const std::string& t : threadNames())
    n += t == name;
  return n;
}

/// threadsNamed, read again every 10 ms until it equals expected or the
/// limit passes; the last count.
inline int threadsNamedSettled(const std::string& name, int expected,
                               std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int n = threadsNamed(name);
  while (n != expected && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    n = threadsNamed(name);
  }
  return n;
}

} // namespace lmx::test
