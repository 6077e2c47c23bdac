/*
 * Loads and stores one dialog's folder and filter in an INI file shared by several dialogs, one
 * section each. Both functions open the file afresh, so no state is kept between calls.
 */
#include "DialogLastSettings.h"

#include "IniFile.h"

#include <filesystem>
#include <system_error>

namespace lanternmix {

TDialogLastSettings LoadDialogLastSettings(const std::string& File, const std::string& DialogGUID) {
    TIniFile Ini;
    Ini.LoadFromFile(File);
    TDialogLastSettings S;
    S.Folder = Ini.ReadString(DialogGUID, "Folder", S.Folder);
    S.FilterIndex = Ini.ReadInteger(DialogGUID, "Filter index", S.FilterIndex);
    return S;
}

bool SaveDialogLastSettings(const std::string& File, const std::string& DialogGUID, const TDialogLastSettings& S) {
    std::error_code Ec;
    // The error code overload does not throw; a directory that could not be made shows up in the
    // result of SaveToFile.
    std::filesystem::create_directories(std::filesystem::path(File).parent_path(), Ec);
    TIniFile Ini;
    // Reading the file first keeps the sections of other dialogs, and an earlier folder when the
    // new one is not written.
    Ini.LoadFromFile(File);
    if (!S.Folder.empty() && std::filesystem::is_directory(S.Folder, Ec)) Ini.WriteString(DialogGUID, "Folder", S.Folder);
    Ini.WriteInteger(DialogGUID, "Filter index", S.FilterIndex);
    return Ini.SaveToFile(File);
}

}  // namespace lanternmix
