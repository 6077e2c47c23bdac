#pragma once
// The "Recording" group of the Device FX area: the recording settings of the
// shown stream, its start and stop, and the status of a running recording
// (refreshed every second). The recording itself is the engine's. GUI thread.
#include <QGroupBox>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace lanternmix {

class TFormMain;
class TAudioDeviceStream;

class TFrameRecording : public QGroupBox {
    Q_OBJECT
public:
    explicit TFrameRecording(TFormMain& Form, QWidget* Parent = nullptr);

    QLineEdit* EditInputRecordingFileName = nullptr;
    QPushButton* Button3 = nullptr;  ///< "..."
    std::array<QRadioButton*, 6> FormatButtons{};  ///< WAV PCM, Opus, FLAC, MP3, Ogg Vorbis, MP4
    QComboBox* ComboBoxInputDeviceRecordSampleRate = nullptr;
    QComboBox* ComboBoxInputDeviceRecordBitDepth = nullptr;
    QComboBox* ComboBoxInputDeviceRecordChannels = nullptr;
    QComboBox* ComboBoxRecordBitRate = nullptr;
    QToolButton* ToolButtonRecordInputDeviceStream = nullptr;
    QToolButton* ToolButtonRecordPause = nullptr;
    QLabel* LabelETimeV = nullptr;
    QLabel* LabelEstTimeV = nullptr;
    QLabel* LabelFileSizeV = nullptr;
    QLabel* LabelAverageBitRateValue = nullptr;
    QTimer* TimerRecording = nullptr;

    /// Starts the stream's recording from the panel's settings, or stops it.
    void RecordFXDeviceStream(TAudioDeviceStream* Stream);
    void UpdateInputRecordingStatus();
    /// Loads the controls from the shown stream's recording record (the Device FX refresh).
    void UpdateFromStream();
    /// The index of the checked format in kRecordingFormats.
    int CheckedFormat() const;
    /// The button and labels of the idle or the running state.
    void ShowRunning(bool Running);

private:
    void FormatClicked(int Index);
    void ChooseFile();
    void TakeCombos(TAudioDeviceStream& Stream) const;

    TFormMain& mForm;
    bool mLoading = false;
};

}  // namespace lanternmix
