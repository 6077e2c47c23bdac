/*
 * Builds the equalizer controls and carries their positions to and from the settings of the stream
 * whose effects are being edited. A moved slider goes through ChangeEqualizer, which copies the
 * whole set of sliders into the stream's settings and applies them. In the other direction
 * ApplyPresetToEqualizer moves the sliders with NoEqualizerApply set, so that showing settings
 * does not write them back. Presets come from the files of one folder; the combo box's items and
 * EqualizerPresets must keep the same order, because an item's index is used directly as the
 * vector's index.
 */
#include "FrameEqualizer.h"

#include "FormMain.h"
#include "HelperQuarrin.h"
#include "PresetFiles.h"
#include "QtMessageService.h"
#include "SpecialFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace lanternmix {

namespace {

// These helpers return void, so a handler can report and leave in one statement, as in "return
// Error(...)".
void Error(const std::string& Text) { MessageBoxes().ShowMessage(TMessageKind::Error, Text, TMessageButtons::Cancel); }
void Warning(const std::string& Text) { MessageBoxes().ShowMessage(TMessageKind::Warning, Text, TMessageButtons::Cancel); }
void Information(const std::string& Text) { MessageBoxes().ShowMessage(TMessageKind::Information, Text, TMessageButtons::Ok); }

/// The slider's highlight: from its position to 0 (a stylesheet cannot mark a
/// range, so the handle's colour tells lift from cut).
void Highlight(QSlider* S) {
    // The position has the opposite sign of the gain: -6 is a lift of 6 dB and turns the handle
    // green, 6 is a cut of 6 dB and turns it red. At 0 the empty stylesheet gives the handle its
    // normal look back.
    const int P = S->value();
    S->setProperty("lift", P < 0 ? "up" : P > 0 ? "down" : "flat");
    S->setStyleSheet(P < 0   ? "QSlider::handle:vertical { background: #2e9d3a; }"
                     : P > 0 ? "QSlider::handle:vertical { background: #c62828; }"
                             : QString());
}

}  // namespace

TFrameEqualizer::TFrameEqualizer(TFormMain& Form, QWidget* Parent) : QGroupBox(" Equalizer: ", Parent), mForm(Form) {
    setObjectName("GroupBoxEqualizer");
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(6, 6, 6, 6);
    CheckBoxInputDeviceEnableEqualizer = new QCheckBox("Enable");
    ButtonReset = new QPushButton("R");
    ButtonReset->setToolTip("Reset to default values.");
    ComboBoxEqualizerPresets = new QComboBox;
    ComboBoxEqualizerPresets->setEditable(true);
    // Enter on a typed name must not add an item: the list would then hold an entry with no
    // counterpart in EqualizerPresets.
    ComboBoxEqualizerPresets->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxEqualizerPresets->setMaxVisibleItems(32);
    // Without a completer a typed name stays as typed and is not extended to that of a listed
    // preset.
    ComboBoxEqualizerPresets->setCompleter(nullptr);
    ComboBoxEqualizerPresets->setEditText("Default");
    ButtonEqualizerCreatePreset = new QPushButton("+");
    ButtonEqualizerCreatePreset->setToolTip("Create new preset with this name.");
    ButtonEqualizerDeletePreset = new QPushButton("-");
    ButtonEqualizerDeletePreset->setToolTip("Delete this preset.");
    ButtonEqualizerSavePreset = new QPushButton("S");
    ButtonEqualizerSavePreset->setToolTip("Save the settings with this preset name.");
    for (QPushButton* B : {ButtonReset, ButtonEqualizerCreatePreset, ButtonEqualizerDeletePreset, ButtonEqualizerSavePreset})
        B->setFixedWidth(28);
    auto* Top = new QHBoxLayout;
    Top->addWidget(CheckBoxInputDeviceEnableEqualizer);
    Top->addWidget(ButtonReset);
    Top->addWidget(new QLabel("Preset:"));
    Top->addWidget(ComboBoxEqualizerPresets, 1);
    Top->addWidget(ButtonEqualizerCreatePreset);
    Top->addWidget(ButtonEqualizerDeletePreset);
    Top->addWidget(ButtonEqualizerSavePreset);
    L->addLayout(Top);

    auto* Width = new QHBoxLayout;
    TrackBarEquzlizerBandwith = new QSlider(Qt::Horizontal);
    TrackBarEquzlizerBandwith->setObjectName("TrackBarEquzlizerBandwith");
    // Tenths of an octave: 1 to 99 stands for 0.1 to 9.9, and the initial 20 is the "2 oct" of the
    // label. The value is set before the signal is connected, so no handler runs for it.
    TrackBarEquzlizerBandwith->setRange(1, 99);
    TrackBarEquzlizerBandwith->setTickInterval(10);
    TrackBarEquzlizerBandwith->setTickPosition(QSlider::TicksBelow);
    TrackBarEquzlizerBandwith->setValue(20);
    LabelBandwith = new QLabel("2 oct");
    LabelBandwith->setMinimumWidth(60);
    Width->addWidget(new QLabel("Bandwith:"));
    Width->addWidget(TrackBarEquzlizerBandwith, 1);
    Width->addWidget(LabelBandwith);
    L->addLayout(Width);

    auto* BandsBox = new QGroupBox(" Bands: ");
    auto* G = new QGridLayout(BandsBox);
    G->setHorizontalSpacing(2);
    G->setVerticalSpacing(2);
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) {
        auto* S = new QSlider(Qt::Vertical);
        S->setObjectName(QString("TrackBarEqualizer%1").arg(kEqualizerBandNames[b]).remove(' '));
        S->setRange(-kEqualizerMaxGain, kEqualizerMaxGain);
        S->setInvertedAppearance(true);  // the minimum at the top: up is a lift
        // ... and the keys and the wheel follow the look: Up (a smaller value) lifts.
        S->setInvertedControls(true);
        S->setTickPosition(QSlider::TicksBothSides);
        S->setTickInterval(5);
        S->setMinimumHeight(60);
        S->setProperty("tag", b - 1);
        auto* Gain = new QLabel("0 dB");
        Gain->setAlignment(Qt::AlignCenter);
        auto* Freq = new QLabel(kEqualizerBandNames[b]);
        Freq->setAlignment(Qt::AlignCenter);
        // Eleven columns share the Device FX width: the band texts are set small.
        QFont Small = Freq->font();
        Small.setPixelSize(9);
        Freq->setFont(Small);
        Gain->setFont(Small);
        G->setColumnMinimumWidth(b, 26);
        G->addWidget(Gain, 0, b);
        G->addWidget(S, 1, b, Qt::AlignHCenter);
        G->addWidget(Freq, 2, b);
        Bands[b] = S;
        GainLabels[b] = Gain;
        // b is captured by value because the loop goes on changing it; the stream is looked up at
        // the time of the change, so the slider follows whichever stream is selected then.
        connect(S, &QSlider::valueChanged, this, [this, b] { ChangeEqualizer(b, mForm.EditFXAudioDeviceStream); });
    }
    L->addWidget(BandsBox);

    connect(TrackBarEquzlizerBandwith, &QSlider::valueChanged, this, &TFrameEqualizer::BandwithChange);
    connect(ButtonReset, &QPushButton::clicked, this, &TFrameEqualizer::ResetClick);
    // clicked comes from the user alone, not from setChecked, so showing a stream's state does not
    // run EnableClick.
    connect(CheckBoxInputDeviceEnableEqualizer, &QCheckBox::clicked, this, &TFrameEqualizer::EnableClick);
    connect(ButtonEqualizerCreatePreset, &QPushButton::clicked, this, &TFrameEqualizer::EqualizerCreatePreset);
    connect(ButtonEqualizerDeletePreset, &QPushButton::clicked, this, &TFrameEqualizer::EqualizerDeletePreset);
    connect(ButtonEqualizerSavePreset, &QPushButton::clicked, this, &TFrameEqualizer::EqualizerSavePreset);
    // activated is sent when the user picks an item, not by setCurrentIndex. Reloading the list or
    // marking the matching preset therefore changes no sliders.
    connect(ComboBoxEqualizerPresets, &QComboBox::activated, this, &TFrameEqualizer::PresetSelected);
    LoadEqualizerPresets();
}

// The label and highlight follow in any case; the stream is changed only when one is given and no
// settings are being shown. Since all bands are copied, Band matters just for the label, and a
// caller may pass 0 to push everything.
void TFrameEqualizer::ChangeEqualizer(int Band, TAudioDeviceStream* Stream) {
    QSlider* S = Bands[Band];
    Highlight(S);
    GainLabels[Band]->setText(QString::number(-S->value()) + " dB");
    if (!Stream || NoEqualizerApply) return;
    ApplyEqualizerToPreset(*Stream->EqualizerSettings);  // all eleven bands and the bandwidth; Enabled stays
    Stream->ApplyEqualizer();
}

void TFrameEqualizer::BandwithChange() {
    LabelBandwith->setText(LocalNumber(EqualizerBandwithText(TrackBarEquzlizerBandwith->value())));
    // Band 0 stands in for "any band" here: the call writes the bandwidth along with the bands and
    // applies them.
    ChangeEqualizer(0, mForm.EditFXAudioDeviceStream);
}

// Reads the controls into P and leaves its other fields, such as Enabled, as they were. Position
// 25 gives 2.5 octaves, and a band slider at -4 gives a gain of 4.
void TFrameEqualizer::ApplyEqualizerToPreset(TEqualizerSettings& P) const {
    P.Bandwith = static_cast<float>(TrackBarEquzlizerBandwith->value() / 10.0);
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) P.Band(b) = -Bands[b]->value();
}

void TFrameEqualizer::ApplyPresetToEqualizer(const TEqualizerSettings& Settings) {
    // The handlers still label and highlight, but change no stream (also when a handler throws).
    struct TGuard {
        bool& Flag;
        ~TGuard() { Flag = false; }
    } Guard{NoEqualizerApply};
    // Settings may be the shown stream's own, as in UpdateFromStream. Without the flag the first
    // slider to move would write all the positions into them, replacing bands not yet read with
    // the old ones.
    NoEqualizerApply = true;
    TrackBarEquzlizerBandwith->setValue(EqualizerBandwithPosition(Settings.Bandwith));
    // QSlider limits a value to its range, so a gain beyond kEqualizerMaxGain is shown at the end
    // of the scale.
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) Bands[b]->setValue(-Settings.Band(b));
    // A slider already at its value sends no change: its label must follow all the same.
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) ChangeEqualizer(b, nullptr);
    LabelBandwith->setText(LocalNumber(EqualizerBandwithText(TrackBarEquzlizerBandwith->value())));
}

// Each slider that really moves applies the equalizer by itself. The closing BandwithChange covers
// a bandwidth already at 20, which sends no signal. Enabled and the preset selection stay as they
// are.
void TFrameEqualizer::ResetClick() {
    for (QSlider* S : Bands) S->setValue(0);
    TrackBarEquzlizerBandwith->setValue(20);
    BandwithChange();
}

void TFrameEqualizer::EnableClick() {
    if (NOEqualizerEnableCheckBoxUpdate) return;
    NOEqualizerEnableCheckBoxUpdate = true;
    TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream;
    if (!S) {
        // The tick is taken back before the message appears, so the box does not claim an
        // equalizer that was not switched on.
        CheckBoxInputDeviceEnableEqualizer->setChecked(false);
        Error("Please first select an input or output audio device.");
    } else if (!S->GetEnabled()) {
        CheckBoxInputDeviceEnableEqualizer->setChecked(false);
        Error("Please first enable the selected input or output audio device.");
    } else {
        S->EqualizerSettings->Enabled = CheckBoxInputDeviceEnableEqualizer->isChecked();
        S->ApplyEqualizer();
    }
    NOEqualizerEnableCheckBoxUpdate = false;
}

void TFrameEqualizer::UpdateFromStream() {
    TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream;
    // With no stream selected the controls keep what they showed last.
    if (!S) return;
    ApplyPresetToEqualizer(*S->EqualizerSettings);
    NOEqualizerEnableCheckBoxUpdate = true;
    CheckBoxInputDeviceEnableEqualizer->setChecked(S->EqualizerSettings->Enabled);
    NOEqualizerEnableCheckBoxUpdate = false;
    const int Index = FindEqualizerPresetIndexByValues(EqualizerPresets, *S->EqualizerSettings);
    // Marks the preset whose values equal the stream's. An index of -1 empties the edit field, so
    // "Default" has to be set afterwards.
    ComboBoxEqualizerPresets->setCurrentIndex(Index);
    if (Index < 0) ComboBoxEqualizerPresets->setEditText("Default");
}

std::string TFrameEqualizer::PresetFolder() { return GetUserDataFolder() + "Equalizer presets/"; }

void TFrameEqualizer::LoadEqualizerPresets() {
    EqualizerPresets.clear();
    ComboBoxEqualizerPresets->clear();
    for (const std::string& File : ListPresetFiles(PresetFolder())) {
        TEqualizerPreset P;
        LoadEqualizerPreset(File, P);
        // The name is read before the preset is moved into the vector. Item and vector entry are
        // added together, which keeps their indexes equal.
        ComboBoxEqualizerPresets->addItem(QString::fromStdString(P.Name));
        EqualizerPresets.push_back(std::move(P));
    }
    // Adding the first item makes it current; this undoes it, so that no preset seems chosen after
    // a reload.
    ComboBoxEqualizerPresets->setCurrentIndex(-1);
}

// Gives -1 also when the text was edited after a choice, because the combo box keeps its index
// then. Saving in that state creates a new preset and deleting is refused.
int TFrameEqualizer::SelectedPresetIndex() const {
    const int Index = ComboBoxEqualizerPresets->currentIndex();
    if (Index < 0 || Index >= int(EqualizerPresets.size())) return -1;
    return ComboBoxEqualizerPresets->currentText() == ComboBoxEqualizerPresets->itemText(Index) ? Index : -1;
}

void TFrameEqualizer::EqualizerCreatePreset() {
    const std::string Name = ComboBoxEqualizerPresets->currentText().toStdString();
    const std::string File = PresetFolder() + SafeFileName(Name) + ".ini";
    std::vector<std::string> Listed;
    for (int i = 0; i < ComboBoxEqualizerPresets->count(); ++i)
        Listed.push_back(ComboBoxEqualizerPresets->itemText(i).toStdString());
    // The check looks for File itself and ignores the name it is handed, so two names that
    // SafeFileName turns into the same file name count as a clash.
    switch (CheckNewPresetName(Name, Listed, [&](const std::string&) { return QFile::exists(QString::fromStdString(File)); })) {
    case TNewPresetCheck::NoName: return Warning("First please enter a new preset name.");
    case TNewPresetCheck::NoFreeSlot: return Error("No more free equalizer preset slots.");
    case TNewPresetCheck::Exists:
        return Error("An equalizer preset with this name already exists.\nPlease enter a different preset name!");
    case TNewPresetCheck::Ok: break;
    }
    TEqualizerPreset P;
    P.Name = Name;
    ApplyEqualizerToPreset(P);
    SaveEqualizerPreset(File, P);
    if (QFile::exists(QString::fromStdString(File)))
        Information("Equalizer preset created: " + Name);
    else
        Error("Error while creating equalizer preset: " + Name);
    // The reload clears the selection, so the new preset is looked up by name and selected again.
    // That sends no activated, and the sliders already show its values.
    LoadEqualizerPresets();
    for (int i = 0; i < ComboBoxEqualizerPresets->count(); ++i)
        if (SameTextIgnoringCase(ComboBoxEqualizerPresets->itemText(i).toStdString(), Name))
            ComboBoxEqualizerPresets->setCurrentIndex(i);
}

void TFrameEqualizer::EqualizerSavePreset() {
    const int Index = SelectedPresetIndex();
    if (Index < 0) return EqualizerCreatePreset();
    // A reference, so the list in memory takes the new values too and UpdateFromStream can match
    // them without a reload.
    TEqualizerPreset& P = EqualizerPresets[Index];
    ApplyEqualizerToPreset(P);
    SaveEqualizerPreset(P.FileName, P);
    if (QFile::exists(QString::fromStdString(P.FileName))) Information("Equalizer preset saved: " + P.Name);
}

void TFrameEqualizer::EqualizerDeletePreset() {
    const int Index = SelectedPresetIndex();
    if (Index < 0) return Error("Please select an equalizer preset from the list first.");
    const TEqualizerPreset P = EqualizerPresets[Index];
    if (QFile::remove(QString::fromStdString(P.FileName)))
        Information("Successfully deleted equalizer preset: " + P.Name);
    else
        Error("Error while deleting equalizer preset: " + P.Name);
    // Runs after a failed removal as well: the list shows what the folder holds.
    LoadEqualizerPresets();
}

void TFrameEqualizer::PresetSelected(int Index) {
    if (Index < 0 || Index >= int(EqualizerPresets.size())) return;
    ApplyPresetToEqualizer(EqualizerPresets[Index]);
    // The sliders were moved silently, so this single call hands all the bands and the bandwidth
    // to the stream in one step, not one per slider. The stream's own Enabled is kept.
    if (mForm.EditFXAudioDeviceStream) ChangeEqualizer(0, mForm.EditFXAudioDeviceStream);
}

}  // namespace lanternmix
