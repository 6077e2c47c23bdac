#pragma once
// The remembered folder and filter of one file or folder dialog, kept per
// dialog identity (its GUID text) in an INI file: section = the GUID,
// "Folder" and "Filter index". No Qt; GUI thread.
#include <string>

namespace lanternmix {

struct TDialogLastSettings {
    std::string Folder;
    int FilterIndex = 0;
};

/// Reads the dialog's section of `File`; without one, an empty folder and filter 0.
TDialogLastSettings LoadDialogLastSettings(const std::string& File, const std::string& DialogGUID);
/// Writes "Folder" only when that folder exists, and "Filter index" always.
bool SaveDialogLastSettings(const std::string& File, const std::string& DialogGUID, const TDialogLastSettings& Settings);

}  // namespace lanternmix
