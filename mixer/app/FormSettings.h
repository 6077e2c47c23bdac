#pragma once
// `TFormSettings` ("Lanternmix Settings"): edits the settings file's values,
// hands five of them to the engine, keeps the state settings (device groups
// shown closed, peak read-outs on) and switches the start with the session.
// Created once before the main window; shown modally. GUI thread.
#include "SettingsFile.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace lanternmix {

class TPellbrookDialog;

class TFormSettings : public QDialog {
    Q_OBJECT
public:
    /// Scales the window, reads the autostart state, then LoadSettings and LoadStateSettings.
    explicit TFormSettings(QWidget* Parent = nullptr);

    QCheckBox* CheckBoxASIOMultiThreaded = nullptr;
    QCheckBox* CheckBoxShowASIOMonoChannels = nullptr;
    QCheckBox* CheckBoxRunWithWindows = nullptr;
    QComboBox* ComboBoxDefaultSampleRate = nullptr;
    QCheckBox* CheckBoxWASAPIEvent = nullptr;
    QCheckBox* CheckBoxWASAPIExclusive = nullptr;
    QSpinBox* SpinEditWASAPIBufferSize = nullptr;
    QLineEdit* EditVSTDSPFolder = nullptr;
    QPushButton* Button3 = nullptr;  ///< "..."
    QPushButton* Button1 = nullptr;  ///< "Save"
    QPushButton* Button2 = nullptr;  ///< "Cancel"
    TPellbrookDialog* PellbrookDialogFolder = nullptr;

    /// The state settings (read at creation; the Hide values stay as read until the next start).
    TStateSettings State;
    /// The trees whose group nodes "Save" records as closed (nullptr: not known).
    QTreeWidget* InputTree = nullptr;
    QTreeWidget* OutputTree = nullptr;

    void LoadSettings();
    void SaveSettings();
    void LoadStateSettings();
    void SaveStateSettings();
    TSettingsValues Values() const;
    void Button1Click();
    void Button2Click();
    void Button3Click();
    /// The plug-in folder in force (the default before any file: beside the program).
    QString VSTDSPFolder() const;

    static const char* const kFolderDialogGUID;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void SetValues(const TSettingsValues& V);
    /// The values when the window was shown: Cancel returns to them where the file has no key.
    TSettingsValues mShownValues;
};

/// The program's one settings window (created on first use).
TFormSettings& FormSettings();
/// Frees it (at the end of the program, or between tests).
void FreeFormSettings();

}  // namespace lanternmix
