#pragma once
// The dynamic symbols a shared object defines, as `nm -D --defined-only`
// lists them: what a module exports to its host.
#include <set>
#include <string>

namespace lmx::test {

/// The names; empty (and a test failure) when nm cannot read the file.
std::set<std::string> exportedSymbols(const std::string& module);

} // namespace lmx::test
