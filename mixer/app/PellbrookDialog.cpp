/*
 * Asks for a file or folder and remembers the last folder and filter under the dialog's GUID.
 * Execute clears the previous result and CallDefWinDialog does the work: it picks the start
 * values, runs the installed chooser or a Qt dialog, and on a choice fills the result fields and
 * stores them. The chooser is one static object shared by all dialogs.
 */
#include "PellbrookDialog.h"

#include "DialogLastSettings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace lanternmix {

namespace {

// Created on first use and empty until SetChooser fills it; while it is empty, the Qt dialogs run.
TPellbrookDialog::TChooser& Chooser() {
    static TPellbrookDialog::TChooser C;
    return C;
}

/// The Qt form of a "description|pattern|..." filter, one entry per pair.
QStringList QtFilters(const QString& Filter) {
    const QStringList Parts = Filter.split('|');
    QStringList Out;
    // "Presets|*.ini;*.txt" becomes "Presets (*.ini *.txt)". A last description without a pattern
    // is dropped.
    for (int i = 0; i + 1 < Parts.size(); i += 2) Out << Parts[i] + " (" + QString(Parts[i + 1]).replace(';', ' ') + ")";
    return Out;
}

// An empty folder stays empty; a slash alone would mean the root.
QString WithSlash(QString Folder) { return Folder.isEmpty() || Folder.endsWith('/') ? Folder : Folder + '/'; }

}  // namespace

TPellbrookDialog::TPellbrookDialog(QWidget* Owner) : QObject(Owner), mOwner(Owner) {}

void TPellbrookDialog::SetChooser(TChooser C) { Chooser() = std::move(C); }

bool TPellbrookDialog::LibraryBound() {
    // The skinned dialog library has no Linux build: the component always
    // takes the Qt dialogs, and never loads an unknown library by name.
    return false;
}

std::string TPellbrookDialog::LastSettingsFileName() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("Quarrin/Pellbrook/App settings.ini")
        .toStdString();
}

bool TPellbrookDialog::Execute() {
    Files.clear();
    // -1 makes CallDefWinDialog start from the remembered filter.
    FilterIndex = -1;
    return CallDefWinDialog();
}

bool TPellbrookDialog::CallDefWinDialog() {
    const std::string Guid = DialogGUID.toStdString();
    const TDialogLastSettings Last = LoadDialogLastSettings(LastSettingsFileName(), Guid);
    const QString Initial = !InitialDir.isEmpty() ? InitialDir : QString::fromStdString(Last.Folder);
    QString Chosen;
    int Shown = FilterIndex < 0 ? Last.FilterIndex : FilterIndex;
    const QStringList Filters = QtFilters(Filter);
    // The remembered index may come from a longer filter list, so one out of range falls back to
    // the first.
    if (Shown < 0 || Shown >= Filters.size()) Shown = 0;
    if (DialogType != pdtOpenDialog && DialogType != pdtSaveDialog && DialogType != pdtFolderDialog) return false;
    if (Chooser()) {
        Chosen = Chooser()(DialogType, Initial, Shown);
    } else if (DialogType == pdtFolderDialog) {
        Chosen = QFileDialog::getExistingDirectory(mOwner, DialogTitle, Initial, QFileDialog::DontUseNativeDialog);
    } else {
        QString Selected = Filters.value(Shown);
        // filePath returns an absolute FileName unchanged, so a path chosen earlier wins over the
        // initial folder.
        const QString Start = FileName.isEmpty() ? Initial : QDir(Initial).filePath(FileName);
        Chosen = DialogType == pdtOpenDialog
                     ? QFileDialog::getOpenFileName(mOwner, DialogTitle, Start, Filters.join(";;"), &Selected,
                                                    QFileDialog::DontUseNativeDialog)
                     : QFileDialog::getSaveFileName(mOwner, DialogTitle, Start, Filters.join(";;"), &Selected,
                                                    QFileDialog::DontUseNativeDialog);
        // indexOf gives -1 for an unknown filter, which becomes 0.
        Shown = std::max(0, static_cast<int>(Filters.indexOf(Selected)));
    }
    if (Chosen.isEmpty()) {
        // Cancelling clears only a folder's name; a file name stays as the next suggestion, and
        // nothing is stored.
        if (DialogType == pdtFolderDialog) FileName.clear();
        return false;
    }
    if (DialogType == pdtFolderDialog) {
        FileName = WithSlash(Chosen);
        Path = FileName;
        FilterIndex = -1;
    } else {
        FileName = Chosen;
        Path = WithSlash(QFileInfo(Chosen).path());
        FilterIndex = Shown;
        // "set" with the extension "ini" becomes "set.ini"; a name that has a suffix is kept.
        if (!DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty()) FileName += "." + DefaultExt;
    }
    Files = {FileName};
    // A failure to remember leaves the choice made.
    SaveDialogLastSettings(LastSettingsFileName(), Guid, {Path.toStdString(), FilterIndex});
    return true;
}

}  // namespace lanternmix
