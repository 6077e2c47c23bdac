// Build-time tool: writes a factory bank (a compressed "abnk" block, the
// resource "FactoryROM.cbf") from its text description. The equalizer's
// bank and the parameter model tests' bank are made with it.
//
// Lines: "bank <name>", "preset <name...>", and
// "entry <relative name> <definition name> <reals of group 0> [| <reals of group 1> ...]";
// empty lines and lines starting with "#" are skipped.
#include "BankWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The word as a real; false for anything that is not one whole number text.
bool toReal(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <description.txt> <out.cbf>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    nrv::CAudioPresetBank bank;
    nrv::CAudioPreset* preset = nullptr;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind, name;
        words >> kind >> name;
        if (kind == "bank") {
            bank.name = name.c_str();
        } else if (kind == "preset") {
            std::string rest;
            std::getline(words, rest);
            preset = bank.addPreset();
            preset->name = (name + rest).c_str();
        } else if (kind == "entry" && preset) {
            std::string definition;
            words >> definition;
            std::vector<std::vector<double>> groups(1);
            for (std::string word; words >> word;) {
                double value = 0;
                if (word == "|") {
                    groups.emplace_back();
                } else if (toReal(word, value)) {
                    groups.back().push_back(value);
                } else {
                    std::fprintf(stderr, "%s:%d: \"%s\" is not a number\n", argv[1], number, word.c_str());
                    return 1;
                }
            }
            if (!nrv::bankwriter::addEntry(*preset, name, definition, groups)) {
                std::fprintf(stderr, "%s:%d: cannot encode the entry\n", argv[1], number);
                return 1;
            }
        } else {
            std::fprintf(stderr, "%s:%d: unknown line\n", argv[1], number);
            return 1;
        }
    }
    return nrv::bankwriter::writeBank(argv[2], bank) ? 0 : 1;
}
