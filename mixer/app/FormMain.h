#pragma once
// The main window: the input and output device trees over the engine's
// device list, the input and output panels (format, actual format, volume,
// mute, solo, enable, first route, monitor), the state files and the tray.
//
// GUI thread only. The device list owns every stream; tree items point to
// them (Qt::UserRole holds the stream). Messages go through MessageBoxes().
#include "AudioDevices.h"
#include "DeviceListing.h"
#include "VSTDSPPluginsManagement.h"

#include <QIcon>
#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QSystemTrayIcon;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace lanternmix {

class TMixerPanels;

/// The monitor list's first choice, which stands for none.
inline constexpr const char* kMonitorPrompt = "Select an enabled output device...";
/// The device panels' property naming the rows their level meter spans.
inline constexpr const char* kMeterRowsProperty = "meterRows";

/// Keeps a device tree item's tooltip on its whole name: the trees cut names
/// longer than a typical one in the middle.
void ShowWholeName(QTreeWidgetItem* Item);
/// A text made with "." in its numbers (the panels' rules, ASCII) with the
/// user's decimal separator there.
QString LocalNumber(const std::string& Text);

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    /// Runs the start-up steps in order (folders, presets, no-sound device,
    /// tray, plug-in scan, device listing, "Last state.inisf").
    explicit TFormMain(QWidget* Parent = nullptr);
    /// Frees the streams (closing their devices) and removes the tray icon.
    ~TFormMain() override;

    /// The scrolled area under the menu: the trees and every panel.
    QWidget* PanelArea = nullptr;
    // Device trees.
    QTreeWidget* TreeViewInputDevices = nullptr;
    QTreeWidget* TreeViewOutputDevices = nullptr;
    /// Names up to this many characters of 'x' width show whole in the trees; longer ones are
    /// cut in the middle and show whole as tooltips.
    static constexpr int kTypicalNameLength = 25;
    /// Each tree's minimum width: a device's indentation and icon and a typical name.
    void FitTreesToTypicalNames();
    QTreeWidgetItem* FindInputItem(const std::string& ID) const;
    QTreeWidgetItem* FindOutputItem(const std::string& ID) const;
    TOutputAudioDeviceStream* FindOutputDeviceStream(const std::string& ID) const;
    TAudioDeviceStream* StreamOf(const QTreeWidgetItem* Item) const;
    void UpdateAllInputDeviceIcons();
    void UpdateAllOutputDeviceIcons();
    /// The image index a device node shows (Part of the tree image table).
    int DeviceImageIndex(const TAudioDeviceStream& Stream) const;

    TInputAudioDeviceStream* EditInputAudioDeviceStream = nullptr;
    TOutputAudioDeviceStream* EditOutputAudioDeviceStream = nullptr;
    TAudioDeviceStream* EditFXAudioDeviceStream = nullptr;

    // Panels.
    QGroupBox* PanelInput = nullptr;
    QGroupBox* PanelOutput = nullptr;
    QGroupBox* PanelFX = nullptr;
    QComboBox* ComboBoxInputDeviceSampleRate = nullptr;
    QComboBox* ComboBoxInputDeviceBitDepth = nullptr;
    QComboBox* ComboBoxInputDeviceChannels = nullptr;
    QComboBox* ComboBoxOutputDeviceSampleRate = nullptr;
    QComboBox* ComboBoxOutputDeviceBitDepth = nullptr;
    QComboBox* ComboBoxOutputDeviceChannels = nullptr;
    QLabel* LabelInputSampleRate = nullptr;
    QLabel* LabelInputBitDepth = nullptr;
    QLabel* LabelInputChannels = nullptr;
    QLabel* LabelOutputSampleRate = nullptr;
    QLabel* LabelOutputBitDepth = nullptr;
    QLabel* LabelOutputChannels = nullptr;
    QSlider* SliderInputVolume = nullptr;
    QSlider* SliderOutputVolume = nullptr;
    QLabel* LabelInputDeviceDB = nullptr;
    QLabel* LabelOutputDeviceDB = nullptr;
    QCheckBox* CheckBoxInputDeviceEnable = nullptr;
    QCheckBox* CheckBoxOutputDeviceEnable = nullptr;
    QLabel* LabelInputDeviceOutput = nullptr;
    QComboBox* ComboBoxMonitorOutput = nullptr;
    QPushButton* ButtonInputDeviceMute = nullptr;
    QPushButton* ButtonInputDeviceSolo = nullptr;
    QPushButton* ButtonOutputDeviceMute = nullptr;
    QPushButton* ButtonOutputDeviceSolo = nullptr;

    void TreeViewInputDevicesChange(QTreeWidgetItem* Item);
    void TreeViewOutputDevicesChange(QTreeWidgetItem* Item);
    void UpdateUIInputDeviceStream(TInputAudioDeviceStream* Stream);
    void UpdateUIOutputDeviceStream(TOutputAudioDeviceStream* Stream);
    void UpdateUIFXDeviceStream(TAudioDeviceStream* Stream);
    /// A node's new name is its stream's: the panels that show the stream's
    /// name (the selected input's and output's, the Device FX caption) show it.
    void DeviceRenamed(const TAudioDeviceStream& Stream);
    void InputVolumeChange();
    void OutputVolumeChange();
    void EnableInputDeviceStream();
    void EnableOutputDeviceStream();
    void MonitorOutputSelect(int Index);
    bool MuteAudioDevice(TAudioDeviceStream* Stream);
    bool InputDeviceSolo(TInputAudioDeviceStream* Stream);
    bool OutputDeviceSolo(TOutputAudioDeviceStream* Stream);

    // State files.
    void SaveState(const std::string& FileName);
    void LoadState(const std::string& FileName);
    void StartState();
    void StopState();
    bool DoNotSaveState = false;

    /// "Exit": saves "Last state.inisf" and ends the event loop.
    void ExitClick();
    /// "Show Window...".
    void ShowWindowClick();
    QSystemTrayIcon* TrayIcon() const { return mTray; }
    QMenu* TrayMenu() const { return mTrayMenu; }

    // Menus (FormMainMenus.cpp): the main menu's "Options" and "Help" and the
    // trees' pop-up menus, each with "ASIO Control Panel..." and "Reset Name
    // To Default". Other windows add their commands to MenuOptions.
    QMenu* MenuOptions = nullptr;
    QMenu* MenuHelp = nullptr;
    QMenu* PopupMenuInputDevices = nullptr;
    QMenu* PopupMenuOutputDevices = nullptr;
    /// Enables the pop-up's items as the selection allows (on opening).
    void PopupMenuDevicesPopup(bool Input);
    void ASIOControlPanelClick(bool Input);
    void ResetNameToDefaultClick(bool Input);
    /// "Reset All To Default...": confirms, deletes "Last state.inisf",
    /// frees the devices and BASS, saves the window width and ends the
    /// program at once through EndProgram (the state is not written again).
    void ResetAllToDefaultClick();
    /// How "Reset All To Default..." ends the program (tests replace it).
    std::function<void()> EndProgram;
    /// How the Help commands open an address or a folder ("open"; tests replace it).
    std::function<void(const std::string&)> OpenDocument;

    /// The plug-in list filled by the scan at start.
    TVSTDSPPluginList VSTDSPPlugins;
    TAudioDeviceList& Devices() { return mDevices; }
    /// The matrix, Device FX, meter, settings, sleep-timer and graph panels (a child object).
    TMixerPanels* Panels = nullptr;
    int MonitorDPI = 96;

protected:
    /// The meters' timer runs and the peak meters sit on the selected streams
    /// only while the window is shown (TMixerPanels::WindowShown).
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    /// Volume slider keys (keypad +, -, *) and double click, the trees' Enter
    /// and Space, and the "1st output" link.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    /// Once a window manager has framed the window: see FitFrameToScreen().
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    /// The default size fits a 1366 x 768 screen with the window alone; a
    /// window manager's frame around it would reach past the screen's edge
    /// (openbox's border: 2 px). The first time the frame is known, the
    /// window gives up what the frame needs beyond the screen's free area.
    void FitFrameToScreen();
    bool mFrameFitted = false;
    void BuildWindow();
    void BuildMenus();
    QGroupBox* BuildDevicePanel(bool Input);
    void ListInputDevices();
    void ListOutputDevices();
    void AddFamilyGroups(QTreeWidget* Tree, bool Input);
    void CopyPresets(const std::string& FromFolder, const std::string& ToFolder);
    void LoadWindowSettings();
    void SaveWindowSettings();
    void RefreshSelections();
    void ShowEngineError(const std::exception& Error);
    template <class TStream>
    std::vector<TStream*> TreeStreams(const QTreeWidget* Tree) const;
    TAudioDeviceStream* ParentStream(const QTreeWidgetItem* Item, int Levels) const;
    void LoadStateMenu();
    void SaveStateMenu();

    TAudioDeviceList mDevices;
    std::vector<QIcon> mIcons;
    QSystemTrayIcon* mTray = nullptr;
    QMenu* mTrayMenu = nullptr;
    QTimer* mShutdownPoll = nullptr;
    bool NoCheckBoxInputDeviceEnableUpdate = false;
    bool NoCheckBoxOutputDeviceEnableUpdate = false;
    bool NoMonitorOutputSelect = false;
};

}  // namespace lanternmix
