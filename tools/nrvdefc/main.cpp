// nrvdefc: compiles an XML definition source into the block that the nrv
// definition loader reads.
//   nrvdefc [--tags FILE] [--count-prefix] SOURCE.xml OUTPUT
// --tags: one known tag a line (blank lines and '#' comments ignored); any
// other child tag is an error. --count-prefix: the output starts with the
// block's u32 byte count, as embedded blocks are stored. Elements
// <include file="..."/> are replaced by the children of the named source's
// root (Includes.h), so modules share definition sources.
#include "DefinitionWriter.h"
#include "Includes.h"
#include "XmlReader.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

int usage()
{
    std::cerr << "usage: nrvdefc [--tags FILE] [--count-prefix] SOURCE.xml OUTPUT\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    nrvdefc::CompileOptions options;
    bool countPrefix = false;
    std::string source;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tags" && i + 1 < argc) {
            std::string tags;
            if (!readFile(argv[++i], tags)) {
                std::cerr << "nrvdefc: cannot read tag list '" << argv[i] << "'\n";
                return 1;
            }
            options.checkTags = true;
            std::istringstream lines(tags);
            for (std::string line; std::getline(lines, line);) {
                while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
                    line.pop_back();
                if (!line.empty() && line[0] != '#')
                    options.knownTags.insert(line);
            }
        } else if (arg == "--count-prefix") {
            countPrefix = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else if (source.empty()) {
            source = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return usage();
        }
    }
    if (source.empty() || output.empty())
        return usage();
    std::string text;
    if (!readFile(source, text)) {
        std::cerr << "nrvdefc: cannot read '" << source << "'\n";
        return 1;
    }
    std::unique_ptr<nrvdefc::XmlElement> root;
    nrvdefc::XmlError xmlError;
    if (!nrvdefc::parseXml(text, root, xmlError)) {
        std::cerr << source << ":" << xmlError.line << ":" << xmlError.column << ": error: " << xmlError.message
                  << "\n";
        return 1;
    }
    std::string error;
    if (!nrvdefc::expandIncludes(*root, source, readFile, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::vector<std::uint8_t> block;
    if (!nrvdefc::compileDefinition(*root, options, block, error)) {
        std::cerr << source << ": error: " << error << "\n";
        return 1;
    }
    // Written beside the target and renamed, so a failed run leaves no half block.
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (countPrefix) {
            const std::uint32_t n = std::uint32_t(block.size());
            const unsigned char prefix[4] = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16),
                                             std::uint8_t(n >> 24)};
            out.write(reinterpret_cast<const char*>(prefix), 4);
        }
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
        out.close();
        if (!out) {
            std::cerr << "nrvdefc: cannot write '" << temporary << "'\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << "nrvdefc: cannot rename '" << temporary << "' to '" << output << "'\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
