// Build-time tool: writes the equalizer's factory bank (a compressed "abnk"
// block, the resource "FactoryROM.cbf") from its text description.
//
// Lines: "bank <name>", "preset <name...>", and
// "entry <relative name> <definition name> <reals of group 0> [| <reals of group 1> ...]".
#include "Audio/CAudioParamStorage.h"
#include "Audio/CAudioPresetBank.h"
#include "Core/CFileWriter.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Reads the description once from top to bottom, with each entry going to the latest preset. The
// output is opened only after the whole text is parsed and the bank is serialized, so a rejected
// line leaves an existing output file untouched.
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
    // Stays null until the first "preset" line; an "entry" before that is reported as an unknown
    // line.
    nrv::CAudioPreset* preset = nullptr;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Only an empty line or a '#' in the first column is skipped. A line of blanks yields an
        // empty kind and is rejected.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind, name;
        words >> kind >> name;
        if (kind == "bank") {
            bank.name = name.c_str();
        } else if (kind == "preset") {
            std::string rest;
            // The rest keeps its leading space, so "preset Warm Hall" is read as "Warm" and "
            // Hall" and joins to the full name again.
            std::getline(words, rest);
            preset = bank.addPreset();
            preset->name = (name + rest).c_str();
        } else if (kind == "entry" && preset) {
            std::string definition;
            words >> definition;
            // Group 0 exists from the start, and each "|" opens the next group: "1 2 | 3" gives
            // {1, 2} and {3}.
            std::vector<std::vector<double>> groups(1);
            for (std::string word; words >> word;) {
                if (word == "|")
                    groups.emplace_back();
                else
                    groups.back().push_back(std::stod(word));
            }
            nrv::CAudioParamStorage storage;
            for (std::size_t g = 0; g < groups.size(); ++g) {
                nrv::CAudioParamChange change;
                // The first change sets the format and group 0 at once.
                change.group = g == 0 ? nrv::CAudioParamChange::kFormatGroup : std::int32_t(g);
                change.count = int(groups[g].size());
                // This points into groups, which is complete by now; growing it during this loop
                // could leave the pointer dangling.
                change.values = groups[g].data();
                storage.apply(change);
            }
            // The entry's data starts with the definition name, followed by the stored values. The
            // relative name is not in the data; it is the key given to setEntry.
            nrv::CWriteSeqBuffer block;
            nrv::CError* error = block.writeString(nrv::CTextString(definition.c_str()));
            if (!error)
                error = storage.save(block, -1);
            if (error) {
                delete error;
                std::fprintf(stderr, "%s:%d: cannot encode the entry\n", argv[1], number);
                return 1;
            }
            nrv::CByteArray bytes;
            block.detachData(bytes);
            preset->setEntry(nrv::CTextString(name.c_str()), bytes.data(), std::int32_t(bytes.size()));
        } else {
            std::fprintf(stderr, "%s:%d: unknown line\n", argv[1], number);
            return 1;
        }
    }
    nrv::CWriteSeqBuffer record;
    nrv::CByteArray bytes;
    nrv::CFileWriter out;
    // From here each step runs only if the ones before it succeeded, so the error reported at the
    // end is the first one.
    nrv::CError* error = bank.save(record);
    if (!error) {
        record.detachData(bytes);
        error = out.open(nrv::CTextString(argv[2]), false);
    }
    if (!error)
        error = out.writeCompressedData(bytes, nrv::fourCC("abnk"));
    if (!error)
        error = out.close();
    if (error) {
        nrv::CTextString text;
        nrv::errorToText(error, text, true);
        std::fprintf(stderr, "%s", text.toUtf8().c_str());
        return 1;
    }
    return 0;
}
