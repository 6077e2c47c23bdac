#pragma once
// `TFormSleepTimer` ("Sleep Timer"): the modal window that edits the clock
// time at which the program ends. The main window's menu item holds whether
// a sleep time is in force; its one-second timer ends the program through
// "Exit" (which saves) once that time has passed. GUI thread.
#include "AudioDevices.h"

#include <QDialog>

class QAction;
class QPushButton;
class QSpinBox;

namespace lanternmix {

class TFormSleepTimer : public QDialog {
    Q_OBJECT
public:
    /// `MenuItem` is the checkable "Sleep Timer..." item it checks and clears.
    TFormSleepTimer(QAction* MenuItem, QWidget* Parent = nullptr);

    QPushButton* Button3 = nullptr;  ///< "30 min."
    QPushButton* Button4 = nullptr;  ///< "60 min."
    QPushButton* Button5 = nullptr;  ///< "90 min."
    QSpinBox* SpinEditHours = nullptr;
    QSpinBox* SpinEditMins = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    TDateTime SelectedSleepTime = 0.0;
    /// The quit time in force (0: none set).
    static TDateTime SleepTime;

    void PresetClick(int Seconds);
    void SpinEditHoursChange();
    void SpinEditMinsChange();
    void ButtonOKClick();
    void ButtonCancelClick();
    /// The main window's once-a-second check: true when the quit time has passed
    /// while the menu item is checked.
    static bool SleepTimeReached(const QAction* MenuItem);

private:
    void Recompute();
    QAction* mMenuItem;
};

}  // namespace lanternmix
