#include "SpecialFolders.h"

#include "Recording.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lanternmix {

namespace {

// An unresolvable special folder falls back to the home folder, never to the
// file-system root where the folder would be created for every user.
std::string Under(QString Base) {
    if (Base.isEmpty()) Base = QDir::homePath();
    if (Base.isEmpty()) Base = QDir::tempPath();
    const QString Path = QDir::cleanPath(Base + "/Quarrin/Lanternmix") + "/";
    QDir().mkpath(Path);
    return Path.toStdString();
}

}  // namespace

void SetProgramFolderFromApplication() {
    QString Dir = QCoreApplication::applicationDirPath();
    if (Dir.isEmpty()) Dir = QDir::currentPath();
    SetProgramFolder(Dir.toStdString());
}

std::string GetAppDataFolder() {
    return Under(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

std::string GetUserDataFolder() {
    return Under(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
}

std::string GetSettingsFileName() {
    QString Name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (Name.isEmpty()) Name = "lanternmix";
    return GetAppDataFolder() + Name.toStdString() + ".ini";
}

std::string GetLastStateFileName() { return GetUserDataFolder() + "Last state.inisf"; }

}  // namespace lanternmix
