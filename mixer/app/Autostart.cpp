/*
 * Turns starting with the session on or off by creating or deleting one desktop entry file. The
 * file's existence is the whole state: SetAutostart and IsAutostartEnabled both take its path from
 * AutostartFileName, and nothing is cached.
 */
#include "Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace lanternmix {

std::string AutostartFileName() {
    QString Config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (Config.isEmpty()) Config = QDir::homePath() + "/.config";
    return (Config + "/autostart/lanternmix.desktop").toStdString();
}

std::string AutostartCommand(const std::string& ProgramPath) {
    return "\"" + ProgramPath + "\" -startminimized";
}

bool SetAutostart(bool On, const std::string& ProgramPath) {
    const QString Name = QString::fromStdString(AutostartFileName());
    // Turning it off when no entry exists counts as success.
    if (!On) return !QFile::exists(Name) || QFile::remove(Name);
    QDir().mkpath(QFileInfo(Name).absolutePath());
    // QSaveFile replaces the entry only in commit(), which also reports an earlier failed write,
    // so a failure leaves the old entry in place.
    QSaveFile File(Name);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    const std::string Text = "[Desktop Entry]\nType=Application\nName=Lanternmix\nExec=" +
                             AutostartCommand(ProgramPath) + "\nX-GNOME-Autostart-enabled=true\n";
    File.write(Text.data(), static_cast<qint64>(Text.size()));
    return File.commit();
}

bool IsAutostartEnabled() { return QFile::exists(QString::fromStdString(AutostartFileName())); }

}  // namespace lanternmix
