/*
 * Lists preset files in a folder and judges a proposed preset name. Both jobs share one ASCII
 * case-insensitive comparison, for the extension and for spotting duplicates. Nothing is kept
 * between calls.
 */
#include "PresetFiles.h"

#include <filesystem>
#include <system_error>

namespace lanternmix {

namespace {

char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

}  // namespace

bool SameTextIgnoringCase(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (Lower(A[i]) != Lower(B[i])) return false;
    return true;
}

std::vector<std::string> ListPresetFiles(const std::string& Folder) {
    std::vector<std::string> Files;
    std::error_code Ec;
    std::filesystem::directory_iterator It(Folder, Ec), End;
    // A failed open or a failed step ends the loop, and the paths gathered so far are still
    // returned.
    for (; !Ec && It != End; It.increment(Ec)) {
        const std::string Name = It->path().filename().string();
        // The length test must come first: on a shorter name the subtraction would wrap and substr
        // would throw.
        if (Name.size() < 4 || !SameTextIgnoringCase(Name.substr(Name.size() - 4), ".ini")) continue;
        std::error_code TypeEc;
        if (!It->is_regular_file(TypeEc) || TypeEc) continue;
        Files.push_back(It->path().string());
    }
    return Files;
}

TNewPresetCheck CheckNewPresetName(const std::string& Name, const std::vector<std::string>& Listed,
                                   const std::function<bool(const std::string&)>& InUse) {
    if (Name.empty() || Name == "Default") return TNewPresetCheck::NoName;
    // Strictly greater: 250 listed names still pass, 251 do not.
    if (Listed.size() > static_cast<std::size_t>(kMaxPresetSlots)) return TNewPresetCheck::NoFreeSlot;
    for (const std::string& L : Listed)
        if (SameTextIgnoringCase(L, Name)) return TNewPresetCheck::Exists;
    if (InUse && InUse(Name)) return TNewPresetCheck::Exists;
    return TNewPresetCheck::Ok;
}

}  // namespace lanternmix
