#pragma once
// `TFormVSTHost`: one window per opened plug-in editor. Above the editor
// (embedded as an X11 child of `PanelEditor` through bass_vst) it offers the
// plug-in's programs and the presets the mixer stores for it; it remembers
// its position and chosen preset per effect name in "VST DSP settings.ini".
// A plug-in without an editor gets the window with the rows only. Several
// windows may be open at once, also for one instance. GUI thread.
#include "AudioDevices.h"

#include "bass_vst.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QTimer;

namespace lanternmix {

class TFormVSTHost : public QWidget {
    Q_OBJECT
public:
    /// A window owned by `Owner` (closed with it); delete-on-close.
    explicit TFormVSTHost(QWidget* Owner);
    ~TFormVSTHost() override;

    THandle VSTHandle = 0;
    /// The instance's record (not owned; its windows close before it goes), or nil.
    TVSTDSPPluginAssigned* Record = nullptr;
    QWidget* PanelCommands = nullptr;
    QWidget* PanelEditor = nullptr;
    QComboBox* ComboBoxPresets = nullptr;
    QPushButton* ButtonCreatePreset = nullptr;
    QPushButton* ButtonDeletePreset = nullptr;
    QComboBox* ComboBoxPrograms = nullptr;

    /// Sizes and titles the window, embeds the editor, fills the programs and presets.
    void EmbedEditor();
    void UnEmbedEditor();
    void LoadSettings();
    void SaveSettings();
    void LoadPresets();
    void SavePreset(const std::string& PresetName);
    void LoadPreset(const std::string& PresetName);
    std::string EffectName() const { return mEffectName; }
    bool EditorEmbedded() const { return mEmbedded; }

    /// Every open editor window (program-wide).
    static std::vector<TFormVSTHost*>& VSTEditorForms();
    /// Closes every window of the instance `Handle`.
    static void CloseEditorsOf(THandle Handle);
    static std::string SettingsFileName();

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreatePresetClick();
    void DeletePresetClick();
    std::string PresetFile(const std::string& PresetName) const;
    void Resize(int EditorWidth, int EditorHeight);
    /// Follows the size the editor reports now (it may ask for another after opening).
    void FitEditor();

    BASS_VST_INFO mInfo{};
    std::string mEffectName;
    bool mEmbedded = false;
    QTimer* mIdle = nullptr;
};

}  // namespace lanternmix
