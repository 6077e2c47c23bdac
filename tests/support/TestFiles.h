#pragma once
// Whole-file writers and readers for test data.
#include <string>
#include <vector>

namespace lmx::test {

/// Writes bytes as the whole file (created or emptied); false when it cannot.
bool writeFile(const std::string& path, const std::string& bytes);
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
/// The whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
std::vector<unsigned char> readFileBytes(const std::string& path);

} // namespace lmx::test
