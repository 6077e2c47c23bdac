#include "ExportedSymbols.h"

#include <platform/os/Process.h>

#include <gtest/gtest.h>

#include <sstream>

namespace lmx::test {

std::set<std::string> exportedSymbols(const std::string& module)
{
    // nm runs without a shell, so a module path with spaces or quotes (the
    // plug-in folder is "VST DSP plugins") reaches it whole.
    platform::os::Process nm;
    platform::os::ProcessOptions options;
    options.argv = {LMX_NM, "-D", "--defined-only", module};
    options.pipeStdout = true;
    std::set<std::string> symbols;
    const int started = nm.start(options);
    EXPECT_EQ(started, 0) << LMX_NM << " could not start";
    if (started != 0)
        return symbols;
    std::istringstream lines(nm.readAllStdout());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name)
            symbols.insert(name);
    }
    EXPECT_TRUE(nm.wait().succeeded()) << LMX_NM << " -D --defined-only " << module;
    return symbols;
}

} // namespace lmx::test
