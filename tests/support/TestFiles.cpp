/*
 * Reads and writes whole files in binary mode, the byte vector forms going through the string
 * ones.
 */
#include "TestFiles.h"

#include <fstream>
#include <iterator>

namespace lmx::test {

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Flushing first pushes buffered bytes out, so a failed open or write shows in the result.
    return bool(out.flush());
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    return writeFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string readFile(const std::string& path)
{
    // A missing file and an empty one give the same result.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<unsigned char> readFileBytes(const std::string& path)
{
    const std::string bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

} // namespace lmx::test
