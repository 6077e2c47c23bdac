/*
 * Lets the user pick a clock time by preset or by hour and minute, and keeps it as the program's
 * quit time. Edits go to SelectedSleepTime, which is worked out again from the two boxes at each
 * change. OK copies it to the static SleepTime and checks the menu item; Cancel clears both.
 * SleepTimeReached needs the two together, so they must be changed as a pair.
 */
#include "FormSleepTimer.h"

#include "QtMessageService.h"
#include "Recording.h"
#include "ScaleFunctions.h"
#include "SleepTimerRules.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lanternmix {

TDateTime TFormSleepTimer::SleepTime = 0.0;

TFormSleepTimer::TFormSleepTimer(QAction* MenuItem, QWidget* Parent) : QDialog(Parent), mMenuItem(MenuItem) {
    setObjectName("FormSleepTimer");
    setWindowTitle("Sleep Timer");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QFont Bold = font();
    Bold.setFamily("Tahoma");
    Bold.setPixelSize(11);
    Bold.setBold(true);
    setFont(Bold);
    QFont Regular = Bold;
    Regular.setBold(false);
    auto* L = new QVBoxLayout(this);
    auto* Group = new QGroupBox(" Settings: ");
    auto* G = new QGridLayout(Group);
    Button3 = new QPushButton("30 min.");
    Button4 = new QPushButton("60 min.");
    Button5 = new QPushButton("90 min.");
    auto* Time = new QLabel("Time:");
    SpinEditHours = new QSpinBox;
    SpinEditHours->setRange(-1, 24);  // one step past each end, so that stepping wraps
    SpinEditMins = new QSpinBox;
    SpinEditMins->setRange(-1, 60);
    for (QWidget* W : std::initializer_list<QWidget*>{Button3, Button4, Button5, Time, SpinEditHours, SpinEditMins})
        W->setFont(Regular);
    G->addWidget(Button3, 0, 0);
    G->addWidget(Button4, 0, 1);
    G->addWidget(Button5, 0, 2);
    auto* Row = new QHBoxLayout;
    Row->addWidget(Time);
    Row->addWidget(SpinEditHours);
    Row->addWidget(new QLabel(":"));
    Row->addWidget(SpinEditMins);
    Row->addStretch(1);
    G->addLayout(Row, 1, 0, 1, 3);
    L->addWidget(Group);
    auto* Buttons = new QHBoxLayout;
    ButtonOK = new QPushButton("OK");
    ButtonCancel = new QPushButton("Cancel");
    Buttons->addStretch(1);
    Buttons->addWidget(ButtonOK);
    Buttons->addWidget(ButtonCancel);
    L->addLayout(Buttons);
    resize(269, 127);
    ScaleForm(*this, ProgramDpi());

    connect(Button3, &QPushButton::clicked, this, [this] { PresetClick(1800); });
    connect(Button4, &QPushButton::clicked, this, [this] { PresetClick(3600); });
    connect(Button5, &QPushButton::clicked, this, [this] { PresetClick(5400); });
    connect(SpinEditHours, &QSpinBox::valueChanged, this, &TFormSleepTimer::SpinEditHoursChange);
    connect(SpinEditMins, &QSpinBox::valueChanged, this, &TFormSleepTimer::SpinEditMinsChange);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormSleepTimer::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormSleepTimer::ButtonCancelClick);
}

// The two setValue calls run the change handlers, and between them the new hour stands beside the
// old minute. At 22:45 the 30-minute preset gives 23:15: first the hour becomes 23, then the
// minute 15. H and M are local, so the passing value of SelectedSleepTime does not disturb them.
void TFormSleepTimer::PresetClick(int Seconds) {
    SelectedSleepTime = SleepTimeAfter(GetRecordingClock().Now(), Seconds);
    int H = 0, M = 0;
    SplitSleepTime(SelectedSleepTime, H, M);
    SpinEditHours->setValue(H);
    SpinEditMins->setValue(M);
    // A box already showing its value sends no change; the time is recomputed all the same.
    Recompute();
}

void TFormSleepTimer::Recompute() {
    SelectedSleepTime = SleepTimeFor(GetRecordingClock().Now(), SpinEditHours->value(), SpinEditMins->value());
}

// The outer steps 24 and -1 are not kept as hours. For them setValue sends valueChanged, the
// nested run computes the time, and this run returns without doing so.
void TFormSleepTimer::SpinEditHoursChange() {
    const int V = SpinEditHours->value();
    if (WrapSleepHour(V) != V) return SpinEditHours->setValue(WrapSleepHour(V));  // runs this handler again
    Recompute();
}

// Works like the hour box, with 60 and -1 as the outer steps. The hour is not carried along when
// the minute wraps.
void TFormSleepTimer::SpinEditMinsChange() {
    const int V = SpinEditMins->value();
    if (WrapSleepMinute(V) != V) return SpinEditMins->setValue(WrapSleepMinute(V));
    Recompute();
}

// The clock is read again because time passes while the window is open. On an error the window
// stays open and a quit time set earlier remains in force.
void TFormSleepTimer::ButtonOKClick() {
    if (ToDateTime(GetRecordingClock().Now()) > SelectedSleepTime) {
        MessageBoxes().ShowMessage(TMessageKind::Error, "Specified date time is past.", TMessageButtons::Cancel);
        return;
    }
    SleepTime = SelectedSleepTime;
    if (mMenuItem) mMenuItem->setChecked(true);
    accept();
}

// Does more than drop the edits: a quit time already in force is cancelled too.
void TFormSleepTimer::ButtonCancelClick() {
    SleepTime = 0.0;
    if (mMenuItem) mMenuItem->setChecked(false);
    reject();
}

// The check mark is tested first because a cleared SleepTime is 0.0, which the current time would
// exceed. A null item gives false.
bool TFormSleepTimer::SleepTimeReached(const QAction* MenuItem) {
    return MenuItem && MenuItem->isChecked() && ToDateTime(GetRecordingClock().Now()) > SleepTime;
}

}  // namespace lanternmix
