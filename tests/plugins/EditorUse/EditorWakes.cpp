/*
 * Looks through the process's threads in /proc for one with the wanted name and parses its switch
 * count from its status text.
 */
#include "EditorWakes.h"

#include <dirent.h>

#include <fstream>

namespace lmx::test {

long voluntarySwitchesOf(const std::string& name) {
  DIR* d = opendir("/proc/self/task");
  if (!d)
    return -1;
  long count = -1;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.')
      continue;
    const std::string task = std::string("/proc/self/task/") + e->d_name;
    std::ifstream comm(task + "/comm");
    std::string comm_name;
    std::getline(comm, comm_name);
    // The kernel cuts a thread's name to 15 characters, so a longer name never matches and gives
    // -1.
    if (comm_name != name)
      continue;
    std::ifstream status(task + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        count = std::stol(line.substr(24));
    break;
  }
  closedir(d);
  return count;
}

} // namespace lmx::test
