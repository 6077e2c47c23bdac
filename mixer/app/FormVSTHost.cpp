/*
 * Hosts the editor of one VST plug-in in a window with a strip for presets and programs. VSTHandle
 * must be set before EmbedEditor, which reads the plug-in's data, embeds its editor, fills the
 * boxes and restores the window's position. While the editor is embedded a timer drives its idle
 * calls and follows its size. Closing stores the position and takes the editor out before the
 * window goes. Open windows are listed in VSTEditorForms, which does not own them, so that
 * CloseEditorsOf can find them by handle.
 */
#include "FormVSTHost.h"

#include "HelperQuarrin.h"
#include "QtMessageService.h"
#include "SpecialFolders.h"
#include "VSTDSPPluginsManagement.h"
#include "VSTPluginPresets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace lanternmix {

namespace {

// Height of the command strip in pixels. The constructor fixes the strip to it and Resize adds it
// to the editor's height, so both must use the same value.
constexpr int kCommandsHeight = 70;

// A name that fills its array has no closing zero, so the search stops at Size: four characters in
// a four-byte array give all four.
std::string FixedText(const char* Text, std::size_t Size) { return std::string(Text, strnlen(Text, Size)); }

}  // namespace

std::vector<TFormVSTHost*>& TFormVSTHost::VSTEditorForms() {
    static std::vector<TFormVSTHost*> Forms;
    return Forms;
}

// Call it while Handle is still valid, because closing uses it to take the editor out. The
// pointers in the copy stay good through the loop: WA_DeleteOnClose deletes a closed window later,
// from the event loop.
void TFormVSTHost::CloseEditorsOf(THandle Handle) {
    const std::vector<TFormVSTHost*> Forms = VSTEditorForms();  // closing edits the list
    for (TFormVSTHost* F : Forms)
        if (F->VSTHandle == Handle) F->close();
}

std::string TFormVSTHost::SettingsFileName() { return GetAppDataFolder() + "VST DSP settings.ini"; }

TFormVSTHost::TFormVSTHost(QWidget* Owner) : QWidget(Owner, Qt::Window | Qt::WindowCloseButtonHint) {
    setObjectName("FormVSTHost");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->setSpacing(0);
    PanelCommands = new QWidget;
    PanelCommands->setFixedHeight(kCommandsHeight);
    auto* C = new QVBoxLayout(PanelCommands);
    auto* Row1 = new QHBoxLayout;
    ComboBoxPresets = new QComboBox;
    ComboBoxPresets->setEditable(true);
    // Typing a name and pressing Enter adds no entry; the entries come from the preset files,
    // through LoadPresets.
    ComboBoxPresets->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxPresets->setMaxVisibleItems(32);
    ComboBoxPresets->setCompleter(nullptr);
    ButtonCreatePreset = new QPushButton("+");
    ButtonCreatePreset->setToolTip("Create new preset with this name.");
    ButtonDeletePreset = new QPushButton("-");
    ButtonDeletePreset->setToolTip("Delete this preset.");
    ButtonCreatePreset->setFixedWidth(28);
    ButtonDeletePreset->setFixedWidth(28);
    Row1->addWidget(new QLabel("Preset:"));
    Row1->addWidget(ComboBoxPresets, 1);
    Row1->addWidget(ButtonCreatePreset);
    Row1->addWidget(ButtonDeletePreset);
    auto* Row2 = new QHBoxLayout;
    ComboBoxPrograms = new QComboBox;
    ComboBoxPrograms->setMaxVisibleItems(32);
    Row2->addWidget(new QLabel("Program:"));
    Row2->addWidget(ComboBoxPrograms, 1);
    C->addLayout(Row1);
    C->addLayout(Row2);
    L->addWidget(PanelCommands);
    PanelEditor = new QWidget;
    PanelEditor->setObjectName("PanelEditor");
    PanelEditor->setAttribute(Qt::WA_NativeWindow);  // the editor needs an X11 window of its own as parent
    L->addWidget(PanelEditor, 1);
    resize(381, 296);

    connect(ButtonCreatePreset, &QPushButton::clicked, this, &TFormVSTHost::CreatePresetClick);
    connect(ButtonDeletePreset, &QPushButton::clicked, this, &TFormVSTHost::DeletePresetClick);
    // The activated signal comes only from a choice by the user. Setting the index in code, as
    // LoadSettings does, therefore shows a preset's name without sending its values to the
    // plug-in.
    connect(ComboBoxPresets, &QComboBox::activated, this,
            [this](int Index) { LoadPreset(ComboBoxPresets->itemText(Index).toStdString()); });
    connect(ComboBoxPrograms, &QComboBox::activated, this, [this](int Index) {
        BASS_VST_SetProgram(VSTHandle, Index);
        // The chosen program replaces the restored values, so EmbedEditor may show a program again
        // the next time.
        if (Record) Record->StoredValues = false;
    });
    mIdle = new QTimer(this);
    mIdle->setInterval(30);  // the editor's idle calls, every 20-50 ms from this thread
    connect(mIdle, &QTimer::timeout, this, [this] {
        if (!mEmbedded) return;
        BASS_VST_EditorIdle(VSTHandle);
        FitEditor();
    });
    VSTEditorForms().push_back(this);
}

TFormVSTHost::~TFormVSTHost() {
    auto& Forms = VSTEditorForms();
    Forms.erase(std::remove(Forms.begin(), Forms.end(), this), Forms.end());
    // Destroyed with its owner (no close): the editor must still leave the window first.
    if (mEmbedded) UnEmbedEditor();
}

void TFormVSTHost::EmbedEditor() {
    BASS_VST_GetInfo(VSTHandle, &mInfo);
    mEffectName = FixedText(mInfo.effectName, sizeof mInfo.effectName);
    PanelEditor->setVisible(mInfo.hasEditor != 0);
    // Without an editor the panel gets height 0 and just the command strip is left: 381 by 70
    // pixels.
    Resize(mInfo.hasEditor ? int(mInfo.editorWidth) : 381, mInfo.hasEditor ? int(mInfo.editorHeight) : 0);
    setWindowTitle(QString::fromStdString(mEffectName + " - " + FixedText(mInfo.productName, sizeof mInfo.productName) +
                                          " - " + FixedText(mInfo.vendorName, sizeof mInfo.vendorName)));
    if (mInfo.hasEditor) {
        const WId Parent = PanelEditor->winId();
        if (BASS_VST_EmbedEditor(VSTHandle, reinterpret_cast<void*>(Parent))) {
            mEmbedded = true;
            FitEditor();  // many editors know their size only once they are open
            mIdle->start();
        } else {
            MessageBoxes().ShowMessage(TMessageKind::Information,
                                       "Error embeding VST plugin editor, BASS error code: " +
                                           std::to_string(BASS_ErrorGetCode()),
                                       TMessageButtons::Ok);
            // Queued, so that the rest of this method still runs on an open window.
            QTimer::singleShot(0, this, &QWidget::close);
        }
    }
    ComboBoxPrograms->clear();
    const int Programs = std::max(0, BASS_VST_GetProgramCount(VSTHandle));
    for (int i = 0; i < Programs; ++i) {
        // A missing name still adds a blank entry, which keeps the box's indexes equal to the
        // program numbers.
        const char* Name = BASS_VST_GetProgramName(VSTHandle, i);
        ComboBoxPrograms->addItem(QString::fromLocal8Bit(Name ? Name : "").trimmed());
    }
    // The program the plug-in runs; none when it runs values restored from a
    // state file, which are not those of any program the box could name.
    const int Current = BASS_VST_GetProgram(VSTHandle);
    const bool Stored = Record && Record->StoredValues;
    // With 8 programs a reported 9 selects entry 7. Restored values or an empty list give -1,
    // which selects nothing.
    ComboBoxPrograms->setCurrentIndex(Programs > 0 && !Stored ? std::clamp(Current, 0, Programs - 1) : -1);
    // The presets must be listed first, because LoadSettings checks the stored preset index
    // against their count. Both need mEffectName, set above.
    LoadPresets();
    LoadSettings();
}

void TFormVSTHost::Resize(int W, int H) {
    W = std::max(W, 1);
    H = std::max(H, 0);
    PanelEditor->setFixedSize(W, H);
    setFixedSize(W, H + kCommandsHeight);
}

// Runs at each timer tick, so it resizes only on a difference. A width or height of 0 is not taken
// as a size, and the window stays as it is.
void TFormVSTHost::FitEditor() {
    BASS_VST_INFO Now{};
    if (!BASS_VST_GetInfo(VSTHandle, &Now)) return;
    if (Now.editorWidth == 0 || Now.editorHeight == 0) return;
    if (int(Now.editorWidth) != PanelEditor->width() || int(Now.editorHeight) != PanelEditor->height())
        Resize(int(Now.editorWidth), int(Now.editorHeight));
}

void TFormVSTHost::UnEmbedEditor() {
    // Stopped first, so that no idle call reaches an editor that has been taken out. The null
    // parent below is what closes the editor.
    mIdle->stop();
    BASS_VST_EmbedEditor(VSTHandle, nullptr);
    mEmbedded = false;
}

void TFormVSTHost::LoadSettings() {
    const QWidget* Owner = parentWidget();
    const QScreen* Screen = Owner && Owner->screen() ? Owner->screen() : QWidget::screen();
    const QSize Monitor = Screen ? Screen->geometry().size() : QSize(1024, 768);
    const QSize Outer = frameGeometry().size();
    // The fields are top, left and preset index, the order SaveSettings uses too. The defaults
    // centre the window: an outer size of 381 by 366 on 1024 by 768 gives top 201 and left 321.
    // Stored values replace them.
    TVSTWindowSettings S{(Monitor.height() - Outer.height()) / 2, (Monitor.width() - Outer.width()) / 2, 0};
    LoadVSTWindowSettings(SettingsFileName(), mEffectName, S);
    move(S.Left, S.Top);
    // Presets may have been deleted since the index was stored, and -1 is stored when none was
    // selected; both are passed over.
    if (S.PresetIndex >= 0 && S.PresetIndex < ComboBoxPresets->count()) ComboBoxPresets->setCurrentIndex(S.PresetIndex);
}

void TFormVSTHost::SaveSettings() {
    SaveVSTWindowSettings(SettingsFileName(), mEffectName, {pos().y(), pos().x(), ComboBoxPresets->currentIndex()});
}

std::string TFormVSTHost::PresetFile(const std::string& PresetName) const {
    return VSTPresetFolder(GetAppDataFolder(), mEffectName) + PresetName + ".ini";
}

void TFormVSTHost::LoadPresets() {
    ComboBoxPresets->clear();
    for (const std::string& Name : ListVSTPresets(VSTPresetFolder(GetAppDataFolder(), mEffectName)))
        ComboBoxPresets->addItem(QString::fromStdString(Name));
}

void TFormVSTHost::SavePreset(const std::string& PresetName) {
    // A negative count becomes 0 and a large one is cut to kMaxVSTPresetParams, which bounds the
    // memory taken here.
    std::vector<float> Params(static_cast<std::size_t>(std::clamp(BASS_VST_GetParamCount(VSTHandle), 0, kMaxVSTPresetParams)));
    for (std::size_t i = 0; i < Params.size(); ++i) Params[i] = BASS_VST_GetParam(VSTHandle, int(i));
    SaveVSTPreset(PresetFile(PresetName), mEffectName, Params);
}

void TFormVSTHost::LoadPreset(const std::string& PresetName) {
    std::vector<float> Params;
    // On failure no parameter is sent, and the plug-in keeps the values it has.
    if (!LoadVSTPreset(PresetFile(PresetName), mEffectName, BASS_VST_GetParamCount(VSTHandle), Params)) return;
    for (std::size_t i = 0; i < Params.size(); ++i) BASS_VST_SetParam(VSTHandle, int(i), Params[i]);
}

void TFormVSTHost::CreatePresetClick() {
    const std::string Name = SafeFileName(ComboBoxPresets->currentText().toStdString());
    // Shows the name as it will be used for the file, before the question about overwriting.
    ComboBoxPresets->setEditText(QString::fromStdString(Name));
    // A preset the user saved earlier is not overwritten unasked.
    if (QFile::exists(QString::fromStdString(PresetFile(Name))) &&
        MessageBoxes().ShowMessage(TMessageKind::Warning,
                                   "A preset named \"" + Name + "\" already exists. Do you wish to overwrite it?",
                                   TMessageButtons::YesCancel) != TMessageAnswer::Yes)
        return;
    SavePreset(Name);
}

void TFormVSTHost::DeletePresetClick() {
    const std::string Name = ComboBoxPresets->currentText().toStdString();
    if (MessageBoxes().ShowMessage(TMessageKind::Warning, "Really delete preset \"" + Name + "\"?",
                                   TMessageButtons::YesCancel) != TMessageAnswer::Yes)
        return;
    QFile::remove(QString::fromStdString(PresetFile(Name)));
    LoadPresets();
    // Selects the first remaining preset by name only; the plug-in's values do not change.
    ComboBoxPresets->setCurrentIndex(0);
}

// The position and preset are saved while the window still has them. It leaves the list here and
// not just in the destructor, because deletion comes later and CloseEditorsOf must not find a
// closed window. The destructor then has nothing left to undo.
void TFormVSTHost::closeEvent(QCloseEvent* Event) {
    SaveSettings();
    if (mEmbedded) UnEmbedEditor();
    auto& Forms = VSTEditorForms();
    Forms.erase(std::remove(Forms.begin(), Forms.end(), this), Forms.end());
    QWidget::closeEvent(Event);
}

}  // namespace lanternmix
