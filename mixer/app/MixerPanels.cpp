/*
 * Builds the panels into the main window and keeps them on the streams selected there. Refresh is
 * the hub: selection changes, clicks, enable switches and showing the window lead to it, and it
 * moves the peak DSPs, sets the bar counts and updates the frames. One timer feeds the meters
 * while the window is shown; another checks the sleep time once a second. The peak DSPs write into
 * a stream's atomic Peak on a BASS thread, and the meter tick reads it here.
 * CreateSleepTimerWindow has to run before the sleep timer command is used.
 */
#include "MixerPanels.h"

#include "FormBufferSizeGraph.h"
#include "FormMain.h"
#include "FormSettings.h"
#include "FormSleepTimer.h"
#include "FrameEqualizer.h"
#include "FrameMatrixMixing.h"
#include "FrameRecording.h"
#include "FrameVSTDSPPlugins.h"
#include "LevelMeter.h"
#include "LevelMeterModel.h"
#include "QtMessageService.h"
#include "ScaleFunctions.h"

#include "bass.h"
#include "basswasapi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanternmix {

TMixerPanels::TMixerPanels(TFormMain& Form) : QObject(&Form), mForm(Form) {
    TFormSettings& Settings = FormSettings();  // the settings are in force before devices are listed
    Settings.InputTree = Form.TreeViewInputDevices;
    Settings.OutputTree = Form.TreeViewOutputDevices;
    PlacePanels();

    // The main window's "Options" menu holds "Reset All To Default..."; the
    // panels' commands go around it: Settings first, then the graph and the timer.
    QMenu* Tools = Form.MenuOptions ? Form.MenuOptions : Form.menuBar()->addMenu("Options");
    // Null for an empty menu; insertAction then appends, and no separator is needed because
    // nothing follows the item.
    QAction* First = Tools->actions().isEmpty() ? nullptr : Tools->actions().front();
    SettingsItem = new QAction("Settings...", Tools);
    connect(SettingsItem, &QAction::triggered, this, &TMixerPanels::ShowSettings);
    Tools->insertAction(First, SettingsItem);
    if (First) Tools->insertSeparator(First);
    Tools->addSeparator();
    BufferGraphItem = Tools->addAction("Show ASIO Input Device Buffer Size Graph...", this, &TMixerPanels::ShowBufferSizeGraph);
    Tools->addSeparator();
    SleepTimer1 = Tools->addAction("Sleep Timer...");
    SleepTimer1->setCheckable(true);
    // The item's own toggle is undone: the click handler decides its state.
    connect(SleepTimer1, &QAction::triggered, this, [this](bool Checked) {
        // A checkable action has already flipped when triggered arrives, so the negation restores
        // the state before the click, which SleepTimerClick reads. setChecked does not emit
        // triggered, so this does not call itself again.
        SleepTimer1->setChecked(!Checked);
        SleepTimerClick();
    });

    TimerUI = new QTimer(this);
    TimerUI->setInterval(kMeterTickMs);
    // Started when the window is first shown: a start in the tray runs no meters.
    connect(TimerUI, &QTimer::timeout, this, &TMixerPanels::TimerUITick);
    TimerSleep = new QTimer(this);
    TimerSleep->setInterval(1000);
    connect(TimerSleep, &QTimer::timeout, this, [this] {
        // The sleep timer ends the program as "Exit" does: the state is saved first.
        if (TFormSleepTimer::SleepTimeReached(SleepTimer1)) {
            // Switched off before the exit starts, so a tick that arrives while it is under way
            // finds the timer off.
            SleepTimer1->setChecked(false);
            mForm.ExitClick();
        }
    });
    TimerSleep->start();

    // After the main window's own handlers (connected first), the panels follow.
    for (QTreeWidget* Tree : {Form.TreeViewInputDevices, Form.TreeViewOutputDevices}) {
        connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { Refresh(); });
        // A click on the item that is already current sends no currentItemChanged, so clicks are
        // followed too. When both signals arrive, the second Refresh finds the same streams and
        // leaves the bars alone.
        connect(Tree, &QTreeWidget::itemClicked, this, [this] { Refresh(); });
    }
    for (QCheckBox* Box : {Form.CheckBoxInputDeviceEnable, Form.CheckBoxOutputDeviceEnable})
        connect(Box, &QCheckBox::toggled, this, [this] { Refresh(); });
}

// The streams are gone by now (the main window frees them first): no DSP is left to remove.
TMixerPanels::~TMixerPanels() = default;

std::string TMixerPanels::VSTDSPFolder() const { return FormSettings().VSTDSPFolder().toStdString(); }

void TMixerPanels::PlacePanels() {
    // The casts in this method need the layouts the main window made: grids in PanelArea,
    // PanelInput and PanelOutput, a vertical box in PanelFX.
    auto* Grid = static_cast<QGridLayout*>(mForm.PanelArea->layout());
    MatrixMixing = new TFrameMatrixMixing(mForm);
    // The Device FX area reaches down beside the matrix group.
    Grid->removeWidget(mForm.PanelFX);
    Grid->addWidget(MatrixMixing, 1, 1, 1, 2);
    Grid->addWidget(mForm.PanelFX, 0, 3, 2, 1);

    // Clears the labels lying directly in the panel before the frames go in; labels nested deeper
    // stay. findChildren returns its own list, so deleting does not disturb the loop.
    for (QLabel* Old : mForm.PanelFX->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) delete Old;
    Equalizer = new TFrameEqualizer(mForm);
    Recording = new TFrameRecording(mForm);
    VSTDSPPlugins = new TFrameVSTDSPPlugins(mForm);
    mForm.PanelFX->layout()->addWidget(Equalizer);
    mForm.PanelFX->layout()->addWidget(Recording);
    // The stretch of 1 gives the plug-in list the height the other two frames leave over.
    static_cast<QVBoxLayout*>(mForm.PanelFX->layout())->addWidget(VSTDSPPlugins, 1);

    const auto AddMeter = [this](QGroupBox* Panel, int Height, QLabel*& Peak) {
        auto* L = static_cast<QGridLayout*>(Panel->layout());
        // The sizes are for 96 DPI: at 144 DPI a meter of 82 x 220 becomes 123 x 330.
        auto* Meter = new TGR32VU(MulDiv(82, mForm.MonitorDPI, 96), MulDiv(Height, mForm.MonitorDPI, 96));
        Peak = new QLabel("0 dB");
        Peak->setToolTip("Click to reset, middle mouse button click to disable (saves some CPU time).");
        Peak->setAlignment(Qt::AlignCenter);
        // A QLabel has no click signal, so presses reach PeakLabelClick through eventFilter.
        Peak->installEventFilter(this);
        // The panel tells how many grid rows its own controls take; the meter spans them in column
        // 2 and the read-out goes in the row below.
        const int Rows = Panel->property(kMeterRowsProperty).toInt();
        L->addWidget(Meter, 0, 2, Rows, 1, Qt::AlignTop);
        L->addWidget(Peak, Rows, 2);
        return Meter;
    };
    InputGR32VU = AddMeter(mForm.PanelInput, 220, LabelInputPeak);
    OutputGR32VU = AddMeter(mForm.PanelOutput, 220, LabelOutputPeak);
    InputGR32VU->setObjectName("Image321");
    OutputGR32VU->setObjectName("Image322");
}

void TMixerPanels::Started() {
    // Device groups the settings keep closed are shown closed.
    const TStateSettings& State = FormSettings().State;
    const QTreeWidget* Trees[2] = {mForm.TreeViewInputDevices, mForm.TreeViewOutputDevices};
    // Hide is one flat list with three entries per tree: the output tree's second group is 1 * 3 +
    // 1 = 4. A tree with fewer groups ends the loop early.
    for (int t = 0; t < 2; ++t)
        for (int n = 0; n < 3 && n < Trees[t]->topLevelItemCount(); ++n)
            Trees[t]->topLevelItem(n)->setExpanded(!State.Hide[std::size_t(t * 3 + n)]);
    VSTDSPPlugins->FillList();
    Refresh();
}

void TMixerPanels::WindowShown() {
    TimerUI->start();
    Refresh();  // puts the peak meters back, from 0
}

// The remembered streams are kept on purpose. With the handles back at 0, the Refresh in
// WindowShown sees a stream without a DSP and sets it again.
void TMixerPanels::WindowClosed() {
    TimerUI->stop();
    RemovePeakDSP(mPeakInputStream, PeakInputHDSP);
    RemovePeakDSP(mPeakOutputStream, PeakOutputHDSP);
}

void TMixerPanels::Refresh() {
    // The peak DSPs follow the selected streams.
    TAudioDeviceStream* In = mForm.EditInputAudioDeviceStream;
    TAudioDeviceStream* Out = mForm.EditOutputAudioDeviceStream;
    const TStateSettings& State = FormSettings().State;
    // The second condition covers an unchanged stream that has no DSP: one that was disabled at
    // the last call gets its meter once it is enabled. RemovePeakDSP reads the remembered stream,
    // so that stream must still exist while its handle is not 0.
    if (In != mPeakInputStream || (In && !PeakInputHDSP)) {
        RemovePeakDSP(mPeakInputStream, PeakInputHDSP);
        mPeakInputStream = In;
        if (In && State.ShowPeakInputDevice && In->GetEnabled()) SetPeakDSP(In, PeakInputHDSP);
    }
    if (Out != mPeakOutputStream || (Out && !PeakOutputHDSP)) {
        RemovePeakDSP(mPeakOutputStream, PeakOutputHDSP);
        mPeakOutputStream = Out;
        if (Out && State.ShowPeakOutputDevice && Out->GetEnabled()) SetPeakDSP(Out, PeakOutputHDSP);
    }
    // A newly selected (or newly enabled) stream gets its bar count; that also drops the bars.
    const int InChannels = In && In->ChannelInfo.chans ? int(In->ChannelInfo.chans) : 2;
    const int OutChannels = Out && Out->ChannelInfo.chans ? int(Out->ChannelInfo.chans) : 2;
    // The source channel is remembered beside the stream, because the same stream object can come
    // back with a new channel after it was switched off and on.
    const THandle InSource = In ? In->SourceChannel : 0, OutSource = Out ? Out->SourceChannel : 0;
    // Done only on a change: resetting the bars at each Refresh would blank the meter on every
    // click in a tree.
    if (In != mMeterInputStream || InSource != mMeterInputSource || InputGR32VU->Channels() != InChannels)
        InputGR32VU->SetNoOfChannels(InChannels);
    if (Out != mMeterOutputStream || OutSource != mMeterOutputSource || OutputGR32VU->Channels() != OutChannels)
        OutputGR32VU->SetNoOfChannels(OutChannels);
    mMeterInputStream = In;
    mMeterOutputStream = Out;
    mMeterInputSource = InSource;
    mMeterOutputSource = OutSource;

    MatrixMixing->UpdateMatrixMixingPanel();
    Equalizer->UpdateFromStream();
    Recording->UpdateFromStream();
    VSTDSPPlugins->UpdateFromStream();
}

void TMixerPanels::SaveStateSettings() { FormSettings().SaveStateSettings(); }

// The stopped stream need not be the one on display, so the recording frame changes only when it
// is; the device icons are renewed in either case.
void TMixerPanels::RecordingStopped(TAudioDeviceStream& Stream) {
    if (&Stream == mForm.EditFXAudioDeviceStream) Recording->ShowRunning(false);
    mForm.UpdateAllInputDeviceIcons();
    mForm.UpdateAllOutputDeviceIcons();
}

// Removes the old DSP before zeroing the peak, so that it cannot raise the value again afterwards.
// BASS keeps the address of S->Peak, so the stream has to outlive the DSP. Without a source
// channel the handle stays 0, and a later Refresh tries again.
void TMixerPanels::SetPeakDSP(TAudioDeviceStream* S, THandle& Handle) {
    if (!S) return;
    RemovePeakDSP(S, Handle);
    S->Peak.store(0.0f);
    if (!S->SourceChannel) return;
    // At -100 the meter comes after the volume, the equalizer and the plug-ins: it measures the processed signal.
    Handle = BASS_ChannelSetDSP(S->SourceChannel,
                                (S->ChannelInfo.flags & BASS_SAMPLE_FLOAT) ? PeakDSPProcFloat : PeakDSPProc16Bit,
                                &S->Peak, -100);
}

void TMixerPanels::RemovePeakDSP(TAudioDeviceStream* S, THandle& Handle) {
    if (!S || !Handle) return;
    // A DSP goes with its channel, so the handle is also dropped when the stream no longer has a
    // source channel. If a removal fails on an existing channel, the handle is kept.
    if (BASS_ChannelRemoveDSP(S->SourceChannel, Handle) || !S->SourceChannel) Handle = 0;
}

namespace {

void FeedMeter(TGR32VU& Meter, const float* Levels, int Count) {
    // Bars beyond Count get position 0. As a held level is only ever raised, this lets them fall
    // on instead of cutting them off. A level of 1.0 lands at 0.75.
    for (int c = 0; c < Meter.Channels(); ++c) Meter.SetChannel(c, c < Count ? LevelToMeterPosition(Levels[c]) : 0.0);
}

}  // namespace

void TMixerPanels::UpdateInputAudioDeviceStreamVU() {
    // Falling comes before raising: a bar held at 0.75 drops to 0.732, and a louder reading in the
    // same tick lifts it again.
    InputGR32VU->Decay();
    TInputAudioDeviceStream* S = mForm.EditInputAudioDeviceStream;
    if (!S || !S->VisualisationChannel) {
        for (int c = 0; c < InputGR32VU->Channels(); ++c) InputGR32VU->SetChannel(c, 0.0);
        return;
    }
    // Starts at zero, so channels that a failed call does not fill read as silence.
    float Levels[kMaxMatrixChannels] = {};
    const int N = std::min<int>(kMaxMatrixChannels, int(S->ChannelInfo.chans));
    BASS_ChannelGetLevelEx(S->VisualisationChannel, Levels, 0.05f, 0);
    FeedMeter(*InputGR32VU, Levels, N);
}

void TMixerPanels::UpdateOutputAudioDeviceStreamVU() {
    OutputGR32VU->Decay();
    TOutputAudioDeviceStream* S = mForm.EditOutputAudioDeviceStream;
    if (!S || !S->GetEnabled()) {
        for (int c = 0; c < OutputGR32VU->Channels(); ++c) OutputGR32VU->SetChannel(c, 0.0);
        return;
    }
    float Levels[kMaxMatrixChannels] = {};
    const int N = std::min<int>(kMaxMatrixChannels, int(S->ChannelInfo.chans));
    // Each output type has its own source of levels; the cases only fill Levels, and the shared
    // call at the end shows them.
    switch (S->DeviceType) {
    case dtDS:
        // A count of 0 feeds silence to every bar.
        if (!S->VisualisationChannel) return FeedMeter(*OutputGR32VU, Levels, 0);
        BASS_ChannelGetLevelEx(S->VisualisationChannel, Levels, 0.05f, 0);
        break;
    case dtWASAPI:
        // The level call takes no device, so the stream's device must be made current first. If
        // that fails, the levels stay 0.
        if (BASS_WASAPI_SetDevice(static_cast<DWORD>(S->DeviceNumber))) BASS_WASAPI_GetLevelEx(Levels, 0.05f, 0);
        break;
    case dtASIO: {
        const TASIODeviceUsage* U = S->ASIODeviceUsage;
        if (!U) break;
        int First = 0;
        // OutputLevels covers the whole device, so a pair or single channel starts at its own
        // offset: a pair whose Channel1 is 2 reads entries 2 and 3. Entries beyond the list stay
        // 0.
        if (S->Shape() == TStreamShape::Pair) First = static_cast<const TOutputAudioDeviceStreamASIO*>(S)->Channel1;
        if (S->Shape() == TStreamShape::Mono) First = static_cast<const TOutputAudioDeviceStreamASIOChannel*>(S)->ChannelNumber;
        for (int c = 0; c < N; ++c)
            if (std::size_t(First + c) < U->OutputLevels.size()) Levels[c] = U->OutputLevels[std::size_t(First + c)];
        break;
    }
    default: return;  // other outputs are not fed
    }
    FeedMeter(*OutputGR32VU, Levels, N);
}

namespace {

void ShowPeak(QLabel* Label, const TAudioDeviceStream& S) {
    // Relaxed order is enough, since the peak is a single value and no other data is read on the
    // strength of it.
    const TPeakText T = PeakReadoutText(S.Peak.load(std::memory_order_relaxed));
    const QString Text = LocalNumber(T.Text);
    // Leaves early on most ticks with a steady peak, which spares setting text and style every 20
    // ms.
    if (Label->text() == Text) return;
    Label->setText(Text);
    Label->setStyleSheet(T.Red ? "color: red" : QString());
}

}  // namespace

void TMixerPanels::UpdateInputPeak() {
    if (mForm.EditInputAudioDeviceStream) ShowPeak(LabelInputPeak, *mForm.EditInputAudioDeviceStream);
}

void TMixerPanels::UpdateOutputPeak() {
    if (mForm.EditOutputAudioDeviceStream) ShowPeak(LabelOutputPeak, *mForm.EditOutputAudioDeviceStream);
}

void TMixerPanels::TimerUITick() {
    if (!mForm.isVisible()) return;
    // Qt does not support exceptions that leave a slot, so they end here.
    try {
        UpdateInputAudioDeviceStreamVU();
        UpdateOutputAudioDeviceStreamVU();
        const TStateSettings& State = FormSettings().State;
        if (State.ShowPeakInputDevice) UpdateInputPeak();
        if (State.ShowPeakOutputDevice) UpdateOutputPeak();
    } catch (const std::exception&) {
        // A meter that cannot be read this tick shows the next one.
    }
}

bool TMixerPanels::eventFilter(QObject* Watched, QEvent* Event) {
    if ((Watched == LabelInputPeak || Watched == LabelOutputPeak) && Event->type() == QEvent::MouseButtonPress) {
        PeakLabelClick(Watched == LabelInputPeak, static_cast<QMouseEvent*>(Event)->button());
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

// Show refers to the settings' own flag, so Refresh and the next tick follow a change at once. S
// may be null: a left click then does nothing, while a middle click still flips the flag, because
// both DSP methods accept a null stream.
void TMixerPanels::PeakLabelClick(bool Input, Qt::MouseButton Button) {
    TAudioDeviceStream* S = Input ? static_cast<TAudioDeviceStream*>(mForm.EditInputAudioDeviceStream)
                                  : static_cast<TAudioDeviceStream*>(mForm.EditOutputAudioDeviceStream);
    QLabel* Label = Input ? LabelInputPeak : LabelOutputPeak;
    bool& Show = Input ? FormSettings().State.ShowPeakInputDevice : FormSettings().State.ShowPeakOutputDevice;
    THandle& Handle = Input ? PeakInputHDSP : PeakOutputHDSP;
    if (Button == Qt::LeftButton) {
        if (!S) return;
        // The text is not touched; the next tick shows whatever peak has built up from 0.
        S->Peak.store(0.0f);
        Label->setStyleSheet(QString());
    } else if (Button == Qt::MiddleButton) {
        Show = !Show;
        if (Show) {
            SetPeakDSP(S, Handle);
        } else {
            RemovePeakDSP(S, Handle);
            // This text stays, because TimerUITick skips the read-out while the flag is off.
            Label->setText("Peak off");
            Label->setStyleSheet(QString());
        }
    }
}

void TMixerPanels::CreateSleepTimerWindow() {
    // Built once and owned by the main window; further calls change nothing.
    if (!SleepTimerWindow) SleepTimerWindow = new TFormSleepTimer(SleepTimer1, &mForm);
}

void TMixerPanels::SleepTimerClick() {
    if (SleepTimer1->isChecked()) {
        SleepTimer1->setChecked(false);  // switches the sleep timer off; the time stays stored
        return;
    }
    // Needs the window from CreateSleepTimerWindow: the pointer is null until then.
    SleepTimerWindow->PresetClick(1800);
    SleepTimerWindow->exec();
}

void TMixerPanels::ShowBufferSizeGraph() {
    TInputAudioDeviceStream* In = mForm.EditInputAudioDeviceStream;
    TOutputAudioDeviceStream* Out = mForm.EditOutputAudioDeviceStream;
    // Null is tested before any member is read. An input with an empty OutputChannels list is not
    // plugged into an output, so there is no buffer to draw.
    if (!In || In->DeviceType != dtASIO || !In->GetEnabled() || In->OutputChannels.empty() || !Out || Out->DeviceType != dtASIO) {
        MessageBoxes().ShowMessage(TMessageKind::Information,
                                   "This functionality is only available with ASIO input devices and channel pairs "
                                   "that are plugged into ASIO output devices or channel pairs.",
                                   TMessageButtons::Cancel);
        return;
    }
    // The QPointer turns null when the window is destroyed, so the next call builds a new one. The
    // stream is set on each call, before the window shows.
    if (!FormBufferSizeGraph) FormBufferSizeGraph = new TFormBufferSizeGraph(&mForm);
    FormBufferSizeGraph->InputAudioDeviceStream = In;
    FormBufferSizeGraph->show();
}

void TMixerPanels::ShowSettings() { FormSettings().exec(); }

}  // namespace lanternmix
