// nrvdefc's include expansion over arbitrary sources: the input is cut at
// NUL bytes into a main source and the sources "a.xml", "b.xml" and
// "c.xml". Whatever they hold (includes of each other, cycles, bad
// attributes, broken XML), expansion ends, and when it succeeds no include
// element is left.
#include "Includes.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

bool hasInclude(const nrvdefc::XmlElement& e)
{
    if (e.name == "include")
        return true;
    for (const auto& c : e.children)
        if (hasInclude(*c))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string parts[4];
    int part = 0;
    for (size_t i = 0; i < size && size < 8192; ++i) {
        if (data[i] == 0) {
            if (++part == 4)
                break;
            continue;
        }
        parts[part].push_back(char(data[i]));
    }
    const std::map<std::string, std::string> files = {{"a.xml", parts[1]}, {"b.xml", parts[2]}, {"c.xml", parts[3]}};
    std::unique_ptr<nrvdefc::XmlElement> root;
    nrvdefc::XmlError xmlError;
    if (!nrvdefc::parseXml(parts[0], root, xmlError))
        return 0;
    std::string error;
    const bool ok = nrvdefc::expandIncludes(
        *root, "main.xml",
        [&files](const std::string& path, std::string& text) {
            auto it = files.find(path);
            if (it == files.end())
                return false;
            text = it->second;
            return true;
        },
        error);
    if (ok && hasInclude(*root))
        std::abort();
    if (!ok && error.empty())
        std::abort();
    return 0;
}
