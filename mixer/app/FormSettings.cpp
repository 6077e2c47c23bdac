/*
 * Builds the settings window and moves values between its controls, the settings file and the
 * engine. Loading takes the controls' present values as defaults, lets the file override them,
 * puts the result back into the controls and passes it to the engine. Saving rereads the file,
 * lays the controls' values over it and writes it back. Since the constructor loads, creating the
 * window already applies the stored settings. The autostart box stands outside this path and
 * writes its entry as soon as it is toggled.
 */
#include "FormSettings.h"

#include "Autostart.h"
#include "IniFile.h"
#include "PellbrookDialog.h"
#include "QtMessageService.h"
#include "Recording.h"
#include "ScaleFunctions.h"
#include "SpecialFolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace lanternmix {

const char* const TFormSettings::kFolderDialogGUID = "{6F6663C9-73E0-42B0-B0FC-B63CF16A9911}";

namespace {

// The holder outlives the window in it, so after FreeFormSettings the next FormSettings call
// builds a new one.
std::unique_ptr<TFormSettings>& Instance() {
    static std::unique_ptr<TFormSettings> F;
    return F;
}

}  // namespace

// The pointer is set only once the constructor has returned, so code run from the constructor must
// not call this: it would find no window and build another. After a free and a new creation the
// post routine is registered twice; its second run resets an empty pointer, which does nothing.
TFormSettings& FormSettings() {
    if (!Instance()) {
        Instance() = std::make_unique<TFormSettings>();
        // A window must go before the application object does.
        qAddPostRoutine(FreeFormSettings);
    }
    return *Instance();
}

void FreeFormSettings() { Instance().reset(); }

// The order matters: controls and ranges first, then the connections, then the loading, which
// reads the controls and relies on the toggled handler.
TFormSettings::TFormSettings(QWidget* Parent) : QDialog(Parent) {
    setObjectName("FormSettings");
    setWindowTitle("Lanternmix Settings");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QFont Bold = font();
    Bold.setFamily("Tahoma");
    Bold.setPixelSize(11);
    Bold.setBold(true);
    setFont(Bold);
    QFont Regular = Bold;
    Regular.setBold(false);

    auto* L = new QVBoxLayout(this);
    auto* G1 = new QGroupBox(" Settings: ");
    auto* G1L = new QGridLayout(G1);
    CheckBoxASIOMultiThreaded = new QCheckBox("Use multi-threaded ASIO output mixer");
    CheckBoxShowASIOMonoChannels = new QCheckBox("Automatically expand ASIO channel pairs (display mono channels)");
    CheckBoxRunWithWindows = new QCheckBox("Run Lanternmix automaticaly when Windows starts");
    ComboBoxDefaultSampleRate = new QComboBox;
    // Values hands on the index and not the rate, so the entries must stay in the order of
    // kSettingsSampleRates.
    for (int Rate : kSettingsSampleRates) ComboBoxDefaultSampleRate->addItem(QString::number(Rate) + " Hz");
    ComboBoxDefaultSampleRate->setCurrentIndex(0);
    auto* Label4 = new QLabel("Default sample rate:");
    G1L->addWidget(CheckBoxASIOMultiThreaded, 0, 0, 1, 2);
    G1L->addWidget(CheckBoxShowASIOMonoChannels, 1, 0, 1, 2);
    G1L->addWidget(CheckBoxRunWithWindows, 2, 0, 1, 2);
    G1L->addWidget(Label4, 3, 0);
    G1L->addWidget(ComboBoxDefaultSampleRate, 3, 1);
    L->addWidget(G1);

    auto* G3 = new QGroupBox(" WASAPI options: ");
    auto* G3L = new QGridLayout(G3);
    CheckBoxWASAPIEvent = new QCheckBox("Event-driven buffering");
    CheckBoxWASAPIExclusive = new QCheckBox("Exclusive mode");
    SpinEditWASAPIBufferSize = new QSpinBox;
    SpinEditWASAPIBufferSize->setRange(kMinWASAPIBufferSize, kMaxWASAPIBufferSize);
    SpinEditWASAPIBufferSize->setSingleStep(10);
    // Serves as the default too: LoadSettings starts from the controls, so this value stays in
    // force when the file has no key for it.
    SpinEditWASAPIBufferSize->setValue(250);
    auto* Label2 = new QLabel("Buffer size:");
    auto* Label3 = new QLabel("ms");
    G3L->addWidget(CheckBoxWASAPIEvent, 0, 0, 1, 3);
    G3L->addWidget(CheckBoxWASAPIExclusive, 1, 0, 1, 3);
    G3L->addWidget(Label2, 2, 0);
    G3L->addWidget(SpinEditWASAPIBufferSize, 2, 1);
    G3L->addWidget(Label3, 2, 2);
    L->addWidget(G3);

    auto* G2 = new QGroupBox(" VST DSP plugins: ");
    auto* G2L = new QGridLayout(G2);
    auto* Label1 = new QLabel("Folder:");
    EditVSTDSPFolder = new QLineEdit;
    EditVSTDSPFolder->setPlaceholderText("Please select a folder...");
    Button3 = new QPushButton("...");
    Button3->setFixedWidth(28);
    auto* Hint = new QLabel("Path to the 64 bit VST DSP plugins.");
    G2L->addWidget(Label1, 0, 0);
    G2L->addWidget(EditVSTDSPFolder, 0, 1);
    G2L->addWidget(Button3, 0, 2);
    G2L->addWidget(Hint, 1, 1, 1, 2);
    L->addWidget(G2);

    auto* Buttons = new QHBoxLayout;
    Button1 = new QPushButton("Save");
    Button2 = new QPushButton("Cancel");
    Buttons->addStretch(1);
    Buttons->addWidget(Button1);
    Buttons->addWidget(Button2);
    L->addLayout(Buttons);
    // The window's font is bold and children inherit it. These get the regular face; the group
    // boxes, Save and Cancel are left out and stay bold. A new control has to be added here to
    // match.
    for (QWidget* W : std::initializer_list<QWidget*>{CheckBoxASIOMultiThreaded, CheckBoxShowASIOMonoChannels,
                                                      CheckBoxRunWithWindows, Label4, ComboBoxDefaultSampleRate,
                                                      CheckBoxWASAPIEvent, CheckBoxWASAPIExclusive, Label2, Label3,
                                                      SpinEditWASAPIBufferSize, Label1, EditVSTDSPFolder, Button3, Hint})
        W->setFont(Regular);

    PellbrookDialogFolder = new TPellbrookDialog(this);
    PellbrookDialogFolder->DialogType = pdtFolderDialog;
    PellbrookDialogFolder->DialogGUID = kFolderDialogGUID;

    connect(Button1, &QPushButton::clicked, this, &TFormSettings::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormSettings::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormSettings::Button3Click);
    // The toggled signal also fires when code changes the box, and the constructor uses that: the
    // box starts off, so setChecked(true) writes the entry again, while setChecked(false) changes
    // nothing and writes nothing.
    connect(CheckBoxRunWithWindows, &QCheckBox::toggled, this, [](bool On) {
        // Written at once (Cancel does not undo it); a failure leaves the box as the user set it.
        if (!SetAutostart(On, QApplication::applicationFilePath().toStdString()))
            MessageBoxes().ShowMessage(TMessageKind::Error, "Error while writing the autostart entry: " + AutostartFileName(),
                                       TMessageButtons::Cancel);
    });

    resize(427, 346);
    ScaleForm(*this, ReadMonitorDpi());
    // Turning the box on rewrites the entry, so it names the program started last.
    CheckBoxRunWithWindows->setChecked(IsAutostartEnabled());
    LoadSettings();
    LoadStateSettings();
    // Taken here as well, so that Button2Click has values to return to before the first showEvent.
    mShownValues = Values();
}

// The autostart box is left out, because its state is not part of the settings values.
TSettingsValues TFormSettings::Values() const {
    TSettingsValues V;
    V.ASIOMultiThreaded = CheckBoxASIOMultiThreaded->isChecked();
    V.ShowASIOMonoChannels = CheckBoxShowASIOMonoChannels->isChecked();
    V.VSTDSPFolder = EditVSTDSPFolder->text().toStdString();
    V.WASAPIBufferSize = SpinEditWASAPIBufferSize->value();
    V.WASAPIEvent = CheckBoxWASAPIEvent->isChecked();
    V.WASAPIExclusive = CheckBoxWASAPIExclusive->isChecked();
    V.DefaultSampleRateIndex = ComboBoxDefaultSampleRate->currentIndex();
    return V;
}

void TFormSettings::SetValues(const TSettingsValues& V) {
    CheckBoxASIOMultiThreaded->setChecked(V.ASIOMultiThreaded);
    CheckBoxShowASIOMonoChannels->setChecked(V.ShowASIOMonoChannels);
    EditVSTDSPFolder->setText(QString::fromStdString(V.VSTDSPFolder));
    // QSpinBox pulls a number outside its range to the nearer end, so a stored value cannot leave
    // the limits set in the constructor.
    SpinEditWASAPIBufferSize->setValue(V.WASAPIBufferSize);
    CheckBoxWASAPIEvent->setChecked(V.WASAPIEvent);
    CheckBoxWASAPIExclusive->setChecked(V.WASAPIExclusive);
    ComboBoxDefaultSampleRate->setCurrentIndex(V.DefaultSampleRateIndex);
}

QString TFormSettings::VSTDSPFolder() const { return EditVSTDSPFolder->text(); }

void TFormSettings::LoadSettings() {
    TIniFile Ini;
    // The result is not needed: after a failed read Ini has no keys and the defaults in V stand.
    Ini.LoadFromFile(GetSettingsFileName());
    TSettingsValues V = Values();
    if (V.VSTDSPFolder.empty()) V.VSTDSPFolder = GetProgramFolder() + "VST DSP plugins/";
    // The qualification is required, since the member of the same name hides the free function.
    lanternmix::LoadSettings(Ini, V);
    SetValues(V);
    // Read back from the controls instead of passing V, so the engine gets the numbers as the
    // controls accepted them.
    ApplySettingsToEngine(Values());
}

void TFormSettings::SaveSettings() {
    const std::string Name = GetSettingsFileName();
    TIniFile Ini;
    // Read before writing, so that keys this method does not set, such as the state settings, stay
    // in the file.
    Ini.LoadFromFile(Name);
    const TSettingsValues V = Values();
    lanternmix::SaveSettings(Ini, V);
    Ini.SaveToFile(Name);
    ApplySettingsToEngine(V);
    if (!EditVSTDSPFolder->text().endsWith('/')) EditVSTDSPFolder->setText(EditVSTDSPFolder->text() + '/');
}

void TFormSettings::LoadStateSettings() {
    TIniFile Ini;
    Ini.LoadFromFile(GetSettingsFileName());
    lanternmix::LoadStateSettings(Ini, State);
}

// Records which device groups are closed now. The changes go into a copy, so State keeps what was
// read at creation. A slot whose tree or group is absent stays false in Known and keeps its old
// value in Now.
void TFormSettings::SaveStateSettings() {
    const std::string Name = GetSettingsFileName();
    TIniFile Ini;
    Ini.LoadFromFile(Name);
    TStateSettings Now = State;
    std::array<bool, 6> Known{};
    const QTreeWidget* Trees[2] = {InputTree, OutputTree};
    for (int t = 0; t < 2; ++t)
        for (int n = 0; n < 3; ++n)
            if (Trees[t] && n < Trees[t]->topLevelItemCount()) {
                // Inputs take slots 0 to 2 and outputs 3 to 5: the second output group has t = 1
                // and n = 1, so slot 4.
                Known[t * 3 + n] = true;
                Now.Hide[t * 3 + n] = !Trees[t]->topLevelItem(n)->isExpanded();
            }
    lanternmix::SaveStateSettings(Ini, Now, Known);
    Ini.SaveToFile(Name);
}

// Both calls read, change and write the same file, so they must run one after the other; the
// second then finds what the first has written.
void TFormSettings::Button1Click() {
    SaveStateSettings();
    SaveSettings();
    accept();
}

void TFormSettings::showEvent(QShowEvent* Event) {
    mShownValues = Values();
    QDialog::showEvent(Event);
}

// Restores the shown values, then lets the file override them and passes the result to the engine.
// If "Exclusive mode" was off when shown, has no key and was ticked since, SetValues turns it off
// and LoadSettings leaves it off.
void TFormSettings::Button2Click() {
    // Reading takes the controls' values as defaults: without the shown values
    // first, a change to a key the file lacks would survive Cancel.
    SetValues(mShownValues);
    LoadSettings();
    reject();
}

void TFormSettings::Button3Click() {
    // A folder that does not exist leaves the dialog at the InitialDir it had before.
    if (QDir(EditVSTDSPFolder->text()).exists()) PellbrookDialogFolder->InitialDir = EditVSTDSPFolder->text();
    if (PellbrookDialogFolder->Execute()) EditVSTDSPFolder->setText(PellbrookDialogFolder->FileName);
}

}  // namespace lanternmix
