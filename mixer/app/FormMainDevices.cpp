// The device trees built from the engine's listing, the selection, the input
// and output panels, enabling devices and routes, monitor, mute and solo.
#include "FormMain.h"

#include "FormSettings.h"
#include "HelperQuarrin.h"
#include "QtMessageService.h"

#include "bassasio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lanternmix {

namespace {

const int kRates[] = {44100, 48000, 88200, 96000, 192000, 352800, 384000};
const int kChannels[] = {1, 2, 4, 5, 6, 8};

void Fail(const char* Text) { MessageBoxes().ShowMessage(TMessageKind::Error, Text, TMessageButtons::Cancel); }

template <class T, std::size_t N>
int IndexOf(const T (&Values)[N], T Value) {
    for (std::size_t i = 0; i < N; ++i)
        if (Values[i] == Value) return static_cast<int>(i);
    return -1;
}

void SelectFormat(QComboBox* Rate, QComboBox* Depth, QComboBox* Chans, const TAudioDeviceStream& S) {
    // A value without an item leaves the list as it was.
    if (int i = IndexOf(kRates, S.SampleRate); i >= 0) Rate->setCurrentIndex(i);
    if (int i = IndexOf(kChannels, S.Channels); i >= 0) Chans->setCurrentIndex(i);
    if (S.BitDepth == abd16bit) Depth->setCurrentIndex(0);
    if (S.BitDepth == abd32bitfloat) Depth->setCurrentIndex(1);
}

void CopyFormat(QComboBox* Rate, QComboBox* Depth, QComboBox* Chans, TAudioDeviceStream& S) {
    if (Rate->currentIndex() >= 0) S.SampleRate = kRates[Rate->currentIndex()];
    if (Chans->currentIndex() >= 0) S.Channels = kChannels[Chans->currentIndex()];
    S.BitDepth = Depth->currentIndex() == 0 ? abd16bit : abd32bitfloat;
}

/// The format of the open device. An ASIO stream shows its driver's: the
/// device may be open through another of its streams, which also fixes the
/// rate and bit depth, so their lists are disabled then.
void ShowActualFormat(QLabel* Rate, QLabel* Depth, QLabel* Chans, const TAudioDeviceStream& S, QComboBox* RateList,
                      QComboBox* DepthList) {
    if (S.DeviceType == dtASIO) {
        if (BASS_ASIO_SetDevice(static_cast<DWORD>(S.DeviceNumber))) {
            Rate->setText(QString::number(static_cast<long long>(BASS_ASIO_GetRate())) + " Hz");
            BASS_ASIO_CHANNELINFO Info{};
            const bool Known = BASS_ASIO_ChannelGetInfo(S.IsInput(), 0, &Info);
            const char* Names[] = {"16 bit", "24 bit", "32 bit", "32 bit float"};
            Depth->setText(Known && Info.format >= BASS_ASIO_FORMAT_16BIT && Info.format <= BASS_ASIO_FORMAT_FLOAT
                               ? Names[Info.format - BASS_ASIO_FORMAT_16BIT]
                               : "Unknown");
            RateList->setEnabled(false);
            DepthList->setEnabled(false);
        } else {
            Rate->setText("Not active");
            Depth->setText("Not active");
        }
    } else if (S.GetEnabled()) {
        Rate->setText(QString::number(S.ChannelInfo.freq) + " Hz");
        if (S.BitDepth == abd16bit) Depth->setText("16 bit");
        if (S.BitDepth == abd32bitfloat) Depth->setText("32 bit float");
    } else {
        Rate->setText("Not active");
        Depth->setText("Not active");
    }
    Chans->setText(QString::number(S.GetEnabled() ? S.ChannelInfo.chans : 0) + " channels");
}

void SetBold(QPushButton* Button, bool Bold) {
    QFont F = Button->font();
    F.setBold(Bold);
    Button->setFont(F);
}

char DecimalSeparator() {
    const QString Point = QLocale().decimalPoint();  // the system's unless the program sets another
    return Point.size() == 1 && Point[0].unicode() < 128 ? static_cast<char>(Point[0].unicode()) : '.';
}

}  // namespace

TAudioDeviceStream* TFormMain::StreamOf(const QTreeWidgetItem* Item) const {
    if (!Item) return nullptr;
    return reinterpret_cast<TAudioDeviceStream*>(Item->data(0, Qt::UserRole).value<quintptr>());
}

TAudioDeviceStream* TFormMain::ParentStream(const QTreeWidgetItem* Item, int Levels) const {
    for (int i = 0; i < Levels && Item; ++i) Item = Item->parent();
    return StreamOf(Item);
}

template <class TStream>
std::vector<TStream*> TFormMain::TreeStreams(const QTreeWidget* Tree) const {
    std::vector<TStream*> Result;
    for (QTreeWidgetItemIterator It(const_cast<QTreeWidget*>(Tree)); *It; ++It)
        if (TAudioDeviceStream* S = StreamOf(*It)) Result.push_back(static_cast<TStream*>(S));
    return Result;
}
template std::vector<TInputAudioDeviceStream*> TFormMain::TreeStreams(const QTreeWidget*) const;
template std::vector<TOutputAudioDeviceStream*> TFormMain::TreeStreams(const QTreeWidget*) const;

QString LocalNumber(const std::string& Text) {
    // Only a point between two digits: "0.5 oct." keeps its full stop.
    QString Result;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const bool Separator = Text[i] == '.' && i > 0 && i + 1 < Text.size() &&
                               std::isdigit(static_cast<unsigned char>(Text[i - 1])) &&
                               std::isdigit(static_cast<unsigned char>(Text[i + 1]));
        Result += Separator ? QLocale().decimalPoint() : QString(QChar(Text[i]));
    }
    return Result;
}

void ShowWholeName(QTreeWidgetItem* Item) {
    // Setting an equal tooltip again would only raise itemChanged once more.
    if (Item->toolTip(0) != Item->text(0)) Item->setToolTip(0, Item->text(0));
}

namespace {

/// `ExpandPairs`: ASIO channel pairs open, their mono channels in view.
template <class TNode>
void FillTree(QTreeWidget* Tree, std::vector<TNode>& Nodes, const std::vector<QIcon>& Icons, int OffImage, bool ExpandPairs) {
    const std::pair<TDeviceType, const char*> Groups[] = {{dtDS, "Direct Sound"}, {dtWASAPI, "WASAPI"}, {dtASIO, "ASIO"}};
    for (const auto& [Type, Title] : Groups) {
        auto* Group = new QTreeWidgetItem(Tree, QStringList(Title));
        Group->setIcon(0, Icons[0]);
        QTreeWidgetItem* Parents[3] = {Group, nullptr, nullptr};
        for (auto& Node : Nodes) {
            if (!Node.Stream || Node.Stream->DeviceType != Type) continue;
            QTreeWidgetItem* Under = Parents[Node.Level < 0 || Node.Level > 2 ? 0 : Node.Level];
            if (!Under) continue;
            auto* Item = new QTreeWidgetItem(Under, QStringList(QString::fromStdString(Node.Stream->Name)));
            Item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Node.Stream.get())));
            Item->setFlags(Item->flags() | Qt::ItemIsEditable);
            Item->setIcon(0, Icons[OffImage]);
            ShowWholeName(Item);
            if (Node.Level == 1) Item->setExpanded(ExpandPairs);
            if (Node.Level < 2) Parents[Node.Level + 1] = Item;
        }
        if (Group->childCount() == 0) new QTreeWidgetItem(Group, QStringList("No compatible device found."));
        // The devices open, each ASIO device showing its pairs; the groups the
        // settings keep closed close once the state is loaded (TMixerPanels::Started).
        Group->setExpanded(true);
        for (int i = 0; i < Group->childCount(); ++i) Group->child(i)->setExpanded(true);
    }
    Tree->scrollToTop();
}

}  // namespace

void TFormMain::ListInputDevices() {
    QSignalBlocker Block(TreeViewInputDevices);
    FillTree(TreeViewInputDevices, mDevices.Inputs, mIcons, 6, FormSettings().Values().ShowASIOMonoChannels);
}

void TFormMain::ListOutputDevices() {
    QSignalBlocker Block(TreeViewOutputDevices);
    ComboBoxMonitorOutput->clear();
    ComboBoxMonitorOutput->addItem(kMonitorPrompt, QVariant::fromValue(quintptr(0)));
    for (auto& Node : mDevices.Outputs) {
        TOutputAudioDeviceStream* S = Node.Stream.get();
        QString Text;
        if (S->DeviceType == dtDS) Text = "DS: ";
        else if (S->DeviceType == dtWASAPI) Text = "WASAPI: ";
        else if (S->DeviceType == dtASIO && S->Shape() == TStreamShape::Pair) Text = "ASIO: ";
        else continue;
        ComboBoxMonitorOutput->addItem(Text + QString::fromStdString(S->DefaultName),
                                       QVariant::fromValue(reinterpret_cast<quintptr>(S)));
    }
    ComboBoxMonitorOutput->setCurrentIndex(0);
    FillTree(TreeViewOutputDevices, mDevices.Outputs, mIcons, 7, FormSettings().Values().ShowASIOMonoChannels);
}

QTreeWidgetItem* TFormMain::FindInputItem(const std::string& ID) const {
    for (QTreeWidgetItemIterator It(TreeViewInputDevices); *It; ++It)
        if (TAudioDeviceStream* S = StreamOf(*It); S && S->ID == ID) return *It;
    return nullptr;
}

QTreeWidgetItem* TFormMain::FindOutputItem(const std::string& ID) const {
    for (QTreeWidgetItemIterator It(TreeViewOutputDevices); *It; ++It)
        if (TAudioDeviceStream* S = StreamOf(*It); S && S->ID == ID) return *It;
    return nullptr;
}

TOutputAudioDeviceStream* TFormMain::FindOutputDeviceStream(const std::string& ID) const {
    return static_cast<TOutputAudioDeviceStream*>(StreamOf(FindOutputItem(ID)));
}

int TFormMain::DeviceImageIndex(const TAudioDeviceStream& S) const {
    if (!S.Initialized()) return S.IsInput() ? 6 : 7;
    if (S.DeviceRecording.RecordingActive) return 5;
    if (S.IsInput())
        return static_cast<const TInputAudioDeviceStream&>(S).IsOutputAssigned(EditOutputAudioDeviceStream) &&
                       EditOutputAudioDeviceStream
                   ? 3
                   : 2;
    if (EditInputAudioDeviceStream && EditInputAudioDeviceStream->IsOutputAssigned(
                                          static_cast<const TOutputAudioDeviceStream*>(&S)))
        return 4;
    return 1;
}

void TFormMain::UpdateAllInputDeviceIcons() {
    for (QTreeWidgetItemIterator It(TreeViewInputDevices); *It; ++It)
        if (TAudioDeviceStream* S = StreamOf(*It)) (*It)->setIcon(0, mIcons[DeviceImageIndex(*S)]);
}

void TFormMain::UpdateAllOutputDeviceIcons() {
    for (QTreeWidgetItemIterator It(TreeViewOutputDevices); *It; ++It)
        if (TAudioDeviceStream* S = StreamOf(*It)) (*It)->setIcon(0, mIcons[DeviceImageIndex(*S)]);
}

void TFormMain::TreeViewInputDevicesChange(QTreeWidgetItem* Item) {
    auto* S = static_cast<TInputAudioDeviceStream*>(StreamOf(Item));
    if (!S) {
        // The Device FX panel greys out even where it goes on naming the
        // stream it showed (an output is selected): no input to edit there.
        EditInputAudioDeviceStream = nullptr;
        for (QWidget* W : PanelInput->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) W->setEnabled(false);
        for (QWidget* W : PanelFX->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) W->setEnabled(false);
        if (!EditOutputAudioDeviceStream) {
            EditFXAudioDeviceStream = nullptr;
            PanelFX->setTitle(" Device FX: No device selected ");
        }
    } else {
        EditInputAudioDeviceStream = S;
        EditFXAudioDeviceStream = S;
        for (QWidget* W : PanelInput->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) W->setEnabled(true);
        for (QWidget* W : PanelFX->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) W->setEnabled(true);
        UpdateUIInputDeviceStream(S);
        UpdateUIFXDeviceStream(S);
    }
    UpdateAllInputDeviceIcons();
    UpdateAllOutputDeviceIcons();
}

void TFormMain::TreeViewOutputDevicesChange(QTreeWidgetItem* Item) {
    auto* S = static_cast<TOutputAudioDeviceStream*>(StreamOf(Item));
    if (!S) {
        EditOutputAudioDeviceStream = nullptr;
        for (QWidget* W : PanelOutput->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) W->setEnabled(false);
        if (!EditInputAudioDeviceStream) {
            EditFXAudioDeviceStream = nullptr;
            PanelFX->setTitle(" Device FX: No device selected ");
            for (QWidget* W : PanelFX->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) W->setEnabled(false);
        }
    } else {
        EditOutputAudioDeviceStream = S;
        EditFXAudioDeviceStream = S;
        for (QWidget* W : PanelOutput->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) W->setEnabled(true);
        for (QWidget* W : PanelFX->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) W->setEnabled(true);
        UpdateUIOutputDeviceStream(S);
        UpdateUIFXDeviceStream(S);
    }
    // The input panel and the icons depend on the selected output. With no
    // node selected in the input tree the Device FX panel stays on the output.
    if (TreeViewInputDevices->currentItem()) {
        TreeViewInputDevicesChange(TreeViewInputDevices->currentItem());
    } else {
        UpdateAllInputDeviceIcons();
        UpdateAllOutputDeviceIcons();
    }
}

void TFormMain::UpdateUIInputDeviceStream(TInputAudioDeviceStream* S) {
    if (!S) return;
    {
        QSignalBlocker Guard(CheckBoxInputDeviceEnable);
        NoCheckBoxInputDeviceEnableUpdate = true;
        CheckBoxInputDeviceEnable->setChecked(S->Enabled(EditOutputAudioDeviceStream) && S->SourceChannel != 0 &&
                                              EditOutputAudioDeviceStream);
        NoCheckBoxInputDeviceEnableUpdate = false;
    }
    SelectFormat(ComboBoxInputDeviceSampleRate, ComboBoxInputDeviceBitDepth, ComboBoxInputDeviceChannels, *S);
    const bool Free = !CheckBoxInputDeviceEnable->isChecked();
    ComboBoxInputDeviceSampleRate->setEnabled(Free);
    ComboBoxInputDeviceBitDepth->setEnabled(Free);
    ComboBoxInputDeviceChannels->setEnabled(Free);
    ShowActualFormat(LabelInputSampleRate, LabelInputBitDepth, LabelInputChannels, *S, ComboBoxInputDeviceSampleRate,
                     ComboBoxInputDeviceBitDepth);
    SliderInputVolume->setValue(static_cast<int>(std::lround(S->Volume * 1000.0)));
    LabelInputDeviceOutput->setText(
        S->OutputChannels.empty() || !S->OutputChannels.front().OutputAudioDeviceStream
            ? QString("None")
            : QString::fromStdString(S->OutputChannels.front().OutputAudioDeviceStream->Name));
    SetBold(ButtonInputDeviceMute, S->Muted);
    SetBold(ButtonInputDeviceSolo, S->SoloState == adssSoloing);
    // A monitor output that is not among the choices selects none of them.
    int Monitor = -1;
    for (int i = 1; i < ComboBoxMonitorOutput->count(); ++i)
        if (ComboBoxMonitorOutput->itemData(i).value<quintptr>() ==
            reinterpret_cast<quintptr>(S->OutputMonitorAudioDeviceStream))
            Monitor = i;
    ComboBoxMonitorOutput->setCurrentIndex(S->OutputMonitorAudioDeviceStream ? Monitor : 0);
}

void TFormMain::UpdateUIOutputDeviceStream(TOutputAudioDeviceStream* S) {
    if (!S) return;
    {
        QSignalBlocker Guard(CheckBoxOutputDeviceEnable);
        CheckBoxOutputDeviceEnable->setChecked(S->GetEnabled() && S->SourceChannel != 0);
    }
    SelectFormat(ComboBoxOutputDeviceSampleRate, ComboBoxOutputDeviceBitDepth, ComboBoxOutputDeviceChannels, *S);
    ComboBoxOutputDeviceSampleRate->setEnabled(true);
    ComboBoxOutputDeviceBitDepth->setEnabled(true);
    ShowActualFormat(LabelOutputSampleRate, LabelOutputBitDepth, LabelOutputChannels, *S, ComboBoxOutputDeviceSampleRate,
                     ComboBoxOutputDeviceBitDepth);
    SliderOutputVolume->setValue(static_cast<int>(std::lround(S->Volume * 1000.0)));
    SetBold(ButtonOutputDeviceMute, S->Muted);
    SetBold(ButtonOutputDeviceSolo, S->SoloState == adssSoloing);
}

void TFormMain::UpdateUIFXDeviceStream(TAudioDeviceStream* S) {
    if (!S) return;
    // Cut to the width the panels take anyway: a long name neither widens
    // the column nor moves the others.
    const QString Prefix = " Device FX: ";
    const QFontMetrics M = PanelFX->fontMetrics();
    const int Room = PanelFX->layout()->minimumSize().width() - M.horizontalAdvance(Prefix + "  ") - 32;
    PanelFX->setTitle(Prefix + M.elidedText(QString::fromStdString(S->Name), Qt::ElideMiddle, std::max(Room, 40)) + " ");
}

void TFormMain::DeviceRenamed(const TAudioDeviceStream& S) {
    // The input panel names the output of its first route.
    if (&S == EditInputAudioDeviceStream) {
        UpdateUIInputDeviceStream(EditInputAudioDeviceStream);
        UpdateUIFXDeviceStream(EditFXAudioDeviceStream);
    } else if (&S == EditOutputAudioDeviceStream) {
        UpdateUIInputDeviceStream(EditInputAudioDeviceStream);
        UpdateUIOutputDeviceStream(EditOutputAudioDeviceStream);
        UpdateUIFXDeviceStream(EditFXAudioDeviceStream);
    }
}

void TFormMain::InputVolumeChange() {
    TInputAudioDeviceStream* S = EditInputAudioDeviceStream;
    if (!S) return;
    const int V = SliderInputVolume->value();
    LabelInputDeviceDB->setText(QString::fromStdString(VolumeSliderText(V, DecimalSeparator())));
    S->Volume = static_cast<float>(V / 1000.0);
    S->ApplyVolume();
}

void TFormMain::OutputVolumeChange() {
    TOutputAudioDeviceStream* S = EditOutputAudioDeviceStream;
    if (!S) return;
    const int V = SliderOutputVolume->value();
    LabelOutputDeviceDB->setText(QString::fromStdString(VolumeSliderText(V, DecimalSeparator())));
    S->Volume = static_cast<float>(V / 1000.0);
    S->ApplyVolume();
}

void TFormMain::RefreshSelections() {
    UpdateAllInputDeviceIcons();
    UpdateAllOutputDeviceIcons();
    if (TreeViewInputDevices->currentItem()) TreeViewInputDevicesChange(TreeViewInputDevices->currentItem());
    if (TreeViewOutputDevices->currentItem()) TreeViewOutputDevicesChange(TreeViewOutputDevices->currentItem());
}

void TFormMain::EnableInputDeviceStream() {
    TInputAudioDeviceStream* In = EditInputAudioDeviceStream;
    TOutputAudioDeviceStream* Out = EditOutputAudioDeviceStream;
    auto Uncheck = [this](bool Checked) {
        QSignalBlocker Guard(CheckBoxInputDeviceEnable);
        CheckBoxInputDeviceEnable->setChecked(Checked);
    };
    if (!In || !Out) {
        Uncheck(false);
        Fail("Please first select an input and an enabled output audio device.");
        return;
    }
    QTreeWidgetItem* Item = TreeViewInputDevices->currentItem();
    if (In->DeviceType == dtASIO) {
        if (!In->ASIODeviceUsage || In->ASIODeviceUsage->InputCount == 0) {
            Uncheck(false);
            Fail("Selected ASIO device has no input channels. Please make sure the device is turned on and restart "
                 "Lanternmix.");
            return;
        }
        for (int i = 0; Item && i < Item->childCount(); ++i)
            if (TAudioDeviceStream* C = StreamOf(Item->child(i)); C && C->Shape() == TStreamShape::Mono && C->GetEnabled()) {
                Uncheck(false);
                Fail("One of selected input ASIO channel pair's mono channels is already enabled.");
                return;
            }
    }
    const bool Checked = CheckBoxInputDeviceEnable->isChecked();
    const bool Routed = In->Enabled(Out) && In->SourceChannel != 0;
    std::string Error;
    if (Checked && !Routed) {
        if (!Out->GetEnabled()) {
            Uncheck(false);
            Fail("Please first select and enable the output device.");
        } else {
            try {
                CopyFormat(ComboBoxInputDeviceSampleRate, ComboBoxInputDeviceBitDepth, ComboBoxInputDeviceChannels, *In);
                const int Up = In->Shape() == TStreamShape::Mono ? 2 : In->Shape() == TStreamShape::Pair ? 1 : 0;
                if (Up > 0)
                    if (auto* Root = static_cast<TInputAudioDeviceStream*>(ParentStream(Item, Up)); Root && !Root->GetEnabled()) {
                        Root->SampleRate = In->SampleRate;
                        Root->BitDepth = In->BitDepth;
                        Root->Enable();
                    }
                if (!In->GetEnabled()) In->Enable();
                In->ApplyEqualizer();
                Out->AddInputDeviceStream(In);
            } catch (const std::exception& E) {
                Error = E.what();
            }
            LabelInputDeviceOutput->setText(
                In->OutputChannels.empty() || !In->OutputChannels.front().OutputAudioDeviceStream
                    ? QString("None")
                    : QString::fromStdString(In->OutputChannels.front().OutputAudioDeviceStream->Name));
            if (!In->Enabled(Out)) Uncheck(false);
        }
    } else if (!Checked && In->Enabled(Out)) {
        if (!Out->GetEnabled()) {
            Uncheck(true);
            Fail("Please first select an enabled output device.");
        } else {
            try {
                In->Disable(Out, false);
            } catch (const std::exception& E) {
                Error = E.what();
            }
            LabelInputDeviceOutput->setText("None");
            LabelInputSampleRate->clear();
            LabelInputBitDepth->clear();
            LabelInputChannels->clear();
        }
    }
    RefreshSelections();
    if (!Error.empty()) MessageBoxes().ShowMessage(TMessageKind::Error, Error, TMessageButtons::Ok);
}

void TFormMain::EnableOutputDeviceStream() {
    TOutputAudioDeviceStream* Out = EditOutputAudioDeviceStream;
    auto Uncheck = [this] {
        QSignalBlocker Guard(CheckBoxOutputDeviceEnable);
        CheckBoxOutputDeviceEnable->setChecked(false);
    };
    if (!Out) {
        Uncheck();
        Fail("Please first select an output audio device.");
        return;
    }
    QTreeWidgetItem* Item = TreeViewOutputDevices->currentItem();
    if (Out->DeviceType == dtASIO) {
        if (!Out->ASIODeviceUsage || Out->ASIODeviceUsage->OutputCount == 0) {
            Uncheck();
            Fail("Selected ASIO device has no output channels. Please make sure the device is turned on and restart "
                 "Lanternmix.");
            return;
        }
        for (int i = 0; Item && i < Item->childCount(); ++i)
            if (TAudioDeviceStream* C = StreamOf(Item->child(i)); C && C->Shape() == TStreamShape::Mono && C->GetEnabled()) {
                Uncheck();
                Fail("One of selected output ASIO channel pair's mono channels is already enabled.");
                return;
            }
    }
    std::string Error;
    const bool Checked = CheckBoxOutputDeviceEnable->isChecked();
    try {
        if (Checked && !Out->GetEnabled()) {
            CopyFormat(ComboBoxOutputDeviceSampleRate, ComboBoxOutputDeviceBitDepth, ComboBoxOutputDeviceChannels, *Out);
            const int Up = Out->Shape() == TStreamShape::Mono ? 2 : Out->Shape() == TStreamShape::Pair ? 1 : 0;
            if (Up > 0)
                if (auto* Root = static_cast<TOutputAudioDeviceStream*>(ParentStream(Item, Up)); Root && !Root->GetEnabled()) {
                    Root->SampleRate = Out->SampleRate;
                    Root->BitDepth = Out->BitDepth;
                    Root->Enable();
                }
            Out->Enable();
            Out->ApplyEqualizer();
        } else if (!Checked && Out->GetEnabled()) {
            Out->DisableAllSources();
            Out->Disable();
            if (Out->Shape() == TStreamShape::Pair)
                if (auto* Root = static_cast<TOutputAudioDeviceStream*>(ParentStream(Item, 1));
                    Root && Root->GetEnabled() && Root->InputDevicesAssigned.empty() &&
                    Root->InputMonitorDevicesAssigned.empty() && Out->ASIODeviceUsage && Out->ASIODeviceUsage->RefCount <= 1)
                    Root->Disable();
        }
    } catch (const std::exception& E) {
        Error = E.what();
    }
    RefreshSelections();
    if (!Error.empty()) MessageBoxes().ShowMessage(TMessageKind::Error, Error, TMessageButtons::Ok);
}

void TFormMain::MonitorOutputSelect(int Index) {
    TInputAudioDeviceStream* In = EditInputAudioDeviceStream;
    if (!In) return;
    auto* Out = reinterpret_cast<TOutputAudioDeviceStream*>(ComboBoxMonitorOutput->itemData(Index).value<quintptr>());
    // The monitor already goes there: picking it again changes nothing.
    if (Out && Out == In->OutputMonitorAudioDeviceStream) return;
    try {
        if (Index > 0 && Out) {
            if (Out->GetEnabled() && In->GetEnabled()) {
                // An input is monitored on one output at a time: the monitor
                // moves (its split cannot feed two mixers).
                if (In->OutputMonitorAudioDeviceStream) In->OutputMonitorAudioDeviceStream->RemoveInputMonitorDeviceStream(In);
                Out->AddInputMonitorDeviceStream(In);
            } else {
                ComboBoxMonitorOutput->setCurrentIndex(0);
                Fail("First enable the output device.");
            }
        } else if (In->OutputMonitorAudioDeviceStream) {
            In->OutputMonitorAudioDeviceStream->RemoveInputMonitorDeviceStream(In);
        }
    } catch (const std::exception& E) {
        ShowEngineError(E);
    }
}

bool TFormMain::MuteAudioDevice(TAudioDeviceStream* S) {
    if (!S) return false;
    S->Muted = !S->Muted;
    S->ApplyVolume();
    return S->Muted;
}

namespace {

template <class TStream>
bool Solo(TStream* S, const std::vector<TStream*>& Tree) {
    if (!S) return false;
    if (S->SoloState == adssSoloing) {
        S->SoloState = adssNone;
        for (TStream* O : Tree)
            if (O != S && O->SoloState == adssSoloMuted) {
                O->SoloState = adssNone;
                O->ApplyVolume();
            }
        S->ApplyVolume();
        return false;
    }
    S->SoloState = adssSoloing;
    S->Muted = false;
    S->ApplyVolume();
    for (TStream* O : Tree)
        if (O != S) {
            O->SoloState = adssSoloMuted;
            O->ApplyVolume();
        }
    return true;
}

}  // namespace

bool TFormMain::InputDeviceSolo(TInputAudioDeviceStream* S) {
    return Solo(S, TreeStreams<TInputAudioDeviceStream>(TreeViewInputDevices));
}

bool TFormMain::OutputDeviceSolo(TOutputAudioDeviceStream* S) {
    return Solo(S, TreeStreams<TOutputAudioDeviceStream>(TreeViewOutputDevices));
}

}  // namespace lanternmix
