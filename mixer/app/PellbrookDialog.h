#pragma once
// `TPellbrookDialog`: asks for a file to open, a file to save or a folder.
// The optional skinned dialog library is absent on this platform, so the
// component always falls back to Qt's own dialogs and remembers, per dialog GUID, the last folder and filter in
// "$XDG_CONFIG_HOME/Quarrin/Pellbrook/App settings.ini". GUI thread.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QWidget;

namespace lanternmix {

enum TPellbrookDialogType { pdtOpenDialog, pdtSaveDialog, pdtFolderDialog };

class TPellbrookDialog : public QObject {
    Q_OBJECT
public:
    explicit TPellbrookDialog(QWidget* Owner);

    TPellbrookDialogType DialogType = pdtOpenDialog;
    QString DefaultExt, Filter, InitialDir, DialogTitle;
    QString FileName;     ///< in: the proposed name; out: the chosen file or folder
    int FilterIndex = -1;  ///< zero-based after a choice; -1 while none was chosen
    QString Path;          ///< the folder of the chosen name, ending in "/"
    QStringList Files;
    QString DialogGUID;

    /// Shows the dialog; true when the user chose.
    bool Execute();
    /// Whether the skinned dialog library is in use (never on this platform).
    static bool LibraryBound();
    /// The file the remembered settings live in.
    static std::string LastSettingsFileName();

    /// Replaces the dialog Qt shows (tests): answers the chosen name, or "" for Cancel,
    /// given the dialog type, the initial folder and the filter index shown (0-based).
    using TChooser = std::function<QString(TPellbrookDialogType, const QString& InitialFolder, int& FilterIndex)>;
    static void SetChooser(TChooser Chooser);

private:
    bool CallDefWinDialog();
    QWidget* mOwner;
};

}  // namespace lanternmix
