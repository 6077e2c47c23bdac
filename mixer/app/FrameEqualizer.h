#pragma once
// The "Equalizer" group of the Device FX area: eleven band sliders (a
// vertical slider's top is its minimum, so the gain is the negated
// position), the bandwidth slider (position / 10 octaves), "Enable", "R" and
// the equalizer presets. Changes go to the shown stream at once. GUI thread.
#include "EqualizerPresets.h"

#include <QGroupBox>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace lanternmix {

class TFormMain;

class TFrameEqualizer : public QGroupBox {
    Q_OBJECT
public:
    explicit TFrameEqualizer(TFormMain& Form, QWidget* Parent = nullptr);

    QCheckBox* CheckBoxInputDeviceEnableEqualizer = nullptr;
    QPushButton* ButtonReset = nullptr;
    QComboBox* ComboBoxEqualizerPresets = nullptr;
    QPushButton* ButtonEqualizerCreatePreset = nullptr;
    QPushButton* ButtonEqualizerDeletePreset = nullptr;
    QPushButton* ButtonEqualizerSavePreset = nullptr;
    QSlider* TrackBarEquzlizerBandwith = nullptr;
    QLabel* LabelBandwith = nullptr;
    std::array<QSlider*, TEqualizerSettings::kBandCount> Bands{};
    std::array<QLabel*, TEqualizerSettings::kBandCount> GainLabels{};

    /// Moves the sliders to `Settings` without changing any stream.
    void ApplyPresetToEqualizer(const TEqualizerSettings& Settings);
    void ApplyEqualizerToPreset(TEqualizerSettings& Preset) const;
    /// The band slider's change: labels, highlight and (with a stream) the stream's equalizer.
    void ChangeEqualizer(int Band, TAudioDeviceStream* Stream);
    void BandwithChange();
    void ResetClick();
    void EnableClick();
    /// Shows the FX stream's equalizer (the Device FX refresh).
    void UpdateFromStream();

    std::vector<TEqualizerPreset> EqualizerPresets;
    static std::string PresetFolder();
    void LoadEqualizerPresets();
    void EqualizerCreatePreset();
    void EqualizerSavePreset();
    void EqualizerDeletePreset();
    void PresetSelected(int Index);
    int SelectedPresetIndex() const;

private:
    TFormMain& mForm;
    bool NoEqualizerApply = false;
    bool NOEqualizerEnableCheckBoxUpdate = false;
};

}  // namespace lanternmix
