#pragma once
// The "Matrix mixing" group: the grid of the route from the selected input
// to the selected output (rows are output channels, columns input
// channels), the slider for the selected cell, "Enable" (the route's own
// matrix or the default one), "R", "A. Up/Down Mix" and the matrix presets.
// The grid is the editing copy; slider moves and committed cell edits are
// read back into the route's MixingMatrix. GUI thread.
#include "MatrixMixingPresets.h"

#include <QGroupBox>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTableWidget;

namespace lanternmix {

class TFormMain;
struct TOutputChannel;

class TFrameMatrixMixing : public QGroupBox {
    Q_OBJECT
public:
    explicit TFrameMatrixMixing(TFormMain& Form, QWidget* Parent = nullptr);

    QCheckBox* CheckBoxInputDeviceEnableMatrixMixing = nullptr;
    QPushButton* Button10 = nullptr;  ///< "R"
    QPushButton* Button1 = nullptr;   ///< "A. Up/Down Mix"
    QComboBox* ComboBoxMatrixMixingPresets = nullptr;
    QPushButton* ButtonCreatePreset = nullptr;
    QPushButton* ButtonDeletePreset = nullptr;
    QPushButton* ButtonSavePreset = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QLabel* LabelMixingMatrixInputConfigurationValue = nullptr;
    QLabel* LabelSpeakerConfiguration = nullptr;
    QLabel* LabelMatrixInputChannel = nullptr;
    QLabel* LabelMatrixOutputChannel = nullptr;
    QCheckBox* CheckBoxMixingMatrixApplyFaded = nullptr;
    QLabel* LabelInputDeviceMatrixChannelLevelDB = nullptr;
    QSlider* scGPSliderMixingMatrix = nullptr;
    QLabel* Label36 = nullptr;  ///< "What is matrix mixing?"

    /// Refreshes the panel and the preset list from the selected route.
    void UpdateMatrixMixingPanel();
    void SetMatrixOutputChannelNames(int Count);
    void SetMatrixInputChannelNames(int Count);
    void ShowMixingMatrix(const TBASSMixingMatrix& Matrix);
    /// Reads the grid into `Matrix` in its own shape (a cell that does not parse is 0).
    void ReadMixingMatrix(TBASSMixingMatrix& Matrix) const;
    /// The grid's cell selection (0-based data cells; negative: a header).
    void CellSelected(int Row, int Column);
    void InputMatrixMixingChange(int Value);
    void EnableClick();
    void ResetClick();
    void UpDownMixClick();

    // Presets.
    std::vector<TMatrixMixingPreset> MatrixMixingPresets;
    static std::string PresetFolder();
    void LoadMatrixMixingPresets(int InputChannels, int OutputChannels);
    bool MatrixMixingPresetAlreadyExists(const std::string& Name) const;
    void MatrixMixingCreatePreset();
    void MixingMatrixSaveCurrentPrest();
    void MatrixMixingDeletePreset();
    void PresetSelected(int Index);
    /// The selected preset's index; -1 when none is selected or a name is typed over it.
    int SelectedPresetIndex() const;

    /// The route being edited, or nullptr.
    TOutputChannel* Route() const;
    /// The address "What is matrix mixing?" opens.
    static const char* const kHelpAddress;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Apply(const TBASSMixingMatrix& Matrix);
    void CellEdited(int Row, int Column);
    void SetControlsEnabled(bool Enabled);
    void SetLevelLabel(int Value);

    TFormMain& mForm;
    bool mFilling = false;  ///< code writes the grid: edits are not read back
    bool NoCheckBoxMixingMatrixEnableUpdate = false;
};

}  // namespace lanternmix
