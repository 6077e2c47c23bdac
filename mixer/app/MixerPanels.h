#pragma once
// The main window's panels beyond the device panels, and their timers: the
// matrix-mixing group, the Device FX groups (equalizer, recording, plug-ins),
// the two level meters with their peak read-outs (20 ms timer, peak DSPs on
// the selected streams), the settings window, the sleep timer and the
// buffer-size graph, with their menu commands. Created by the main window
// right after its own controls; follows its tree selections and enable
// switches through their signals. GUI thread.
#include "AudioDevices.h"

#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QTimer;

namespace lanternmix {

class TFormMain;
class TFrameEqualizer;
class TFrameMatrixMixing;
class TFrameRecording;
class TFrameVSTDSPPlugins;
class TFormBufferSizeGraph;
class TFormSettings;
class TFormSleepTimer;
class TGR32VU;

class TMixerPanels : public QObject {
    Q_OBJECT
public:
    explicit TMixerPanels(TFormMain& Form);
    ~TMixerPanels() override;

    TFrameMatrixMixing* MatrixMixing = nullptr;
    TFrameEqualizer* Equalizer = nullptr;
    TFrameRecording* Recording = nullptr;
    TFrameVSTDSPPlugins* VSTDSPPlugins = nullptr;
    TGR32VU* InputGR32VU = nullptr;
    TGR32VU* OutputGR32VU = nullptr;
    QLabel* LabelInputPeak = nullptr;
    QLabel* LabelOutputPeak = nullptr;
    QTimer* TimerUI = nullptr;
    QTimer* TimerSleep = nullptr;
    QAction* SleepTimer1 = nullptr;
    QAction* SettingsItem = nullptr;
    QAction* BufferGraphItem = nullptr;
    TFormSleepTimer* SleepTimerWindow = nullptr;
    QPointer<TFormBufferSizeGraph> FormBufferSizeGraph;

    /// Makes the sleep timer window; the main window calls it once it is scaled,
    /// so that the sleep timer scales with the DPI the main window used.
    void CreateSleepTimerWindow();
    /// The plug-in folder the scan at start reads (from the settings file).
    std::string VSTDSPFolder() const;
    /// After the scan and the state restore: fills the plug-in list and refreshes.
    void Started();
    /// The window is shown: the meters' timer starts, the peak meters go on the selected streams.
    void WindowShown();
    /// The window closed into the tray: the meters' timer stops, the peak meters come off.
    void WindowClosed();
    /// Refreshes every panel from the current selections (the panel refreshes).
    void Refresh();
    /// The settings' state keys, at close and Exit.
    void SaveStateSettings();
    /// A recording of `Stream` stopped (the engine's notification).
    void RecordingStopped(TAudioDeviceStream& Stream);

    // Meters and peaks (one 20 ms tick).
    void TimerUITick();
    void UpdateInputAudioDeviceStreamVU();
    void UpdateOutputAudioDeviceStreamVU();
    void UpdateInputPeak();
    void UpdateOutputPeak();
    void SetPeakDSP(TAudioDeviceStream* Stream, THandle& Handle);
    void RemovePeakDSP(TAudioDeviceStream* Stream, THandle& Handle);
    THandle PeakInputHDSP = 0;
    THandle PeakOutputHDSP = 0;

    void SleepTimerClick();
    void ShowBufferSizeGraph();
    void ShowSettings();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void PlacePanels();
    void PeakLabelClick(bool Input, Qt::MouseButton Button);

    TFormMain& mForm;
    TAudioDeviceStream* mPeakInputStream = nullptr;
    TAudioDeviceStream* mPeakOutputStream = nullptr;
    const TAudioDeviceStream* mMeterInputStream = nullptr;
    const TAudioDeviceStream* mMeterOutputStream = nullptr;
    THandle mMeterInputSource = 0;
    THandle mMeterOutputSource = 0;
};

}  // namespace lanternmix
