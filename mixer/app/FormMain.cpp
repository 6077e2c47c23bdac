// The main window's life: start-up in its fixed order, the window and its
// panels, closing into the tray, Exit, the tray icon and menu, the window width.
#include "FormMain.h"

#include "DeviceIcons.h"
#include "DeviceNameElision.h"
#include "FrameEqualizer.h"
#include "FrameMatrixMixing.h"
#include "FrameRecording.h"
#include "FrameVSTDSPPlugins.h"
#include "IniFile.h"
#include "MixerPanels.h"
#include "QtMessageService.h"
#include "Recording.h"
#include "ScaleFunctions.h"
#include "ShutdownRequest.h"
#include "SpecialFolders.h"
#include "TreeLabelEditEnd.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace lanternmix {

namespace {

/// The window at its default layout fits a 1366 x 768 screen with a title bar
/// and a desktop panel, every panel in view at the default font; what the
/// panels need beyond that at larger fonts scrolls.
constexpr int kDesignWidth = 1366;
constexpr int kDesignHeight = 716;
/// The narrowest window.
constexpr int kMinimumWidth = 1000;

/// Enables or disables every child control of `Parent`, not `Parent` itself.
void DisableControls(QWidget* Parent, bool Disable) {
    for (QWidget* Child : Parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Child->setEnabled(!Disable);
}

QComboBox* FormatList(const QStringList& Items, int Selected) {
    auto* Box = new QComboBox;
    Box->addItems(Items);
    Box->setMaxVisibleItems(16);
    Box->setCurrentIndex(Selected);
    return Box;
}

}  // namespace

TFormMain::TFormMain(QWidget* Parent) : QMainWindow(Parent) {
    setWindowTitle("Lanternmix");
    // Minimise and close, no maximise: the panels keep their sizes and
    // scroll, a larger window would show nothing more.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setObjectName("FormMain");
    MessageBoxes().Form = this;
    SetMessageService(&MessageBoxes());
    BuildWindow();
    Panels = new TMixerPanels(*this);
    setMinimumWidth(kMinimumWidth);
    resize(kDesignWidth, kDesignHeight);
    MonitorDPI = ScaleForm(*this, ProgramDpi());
    SetProgramDpi(MonitorDPI);
    Panels->CreateSleepTimerWindow();
    LoadWindowSettings();
    mIcons = MakeDeviceIcons(MulDiv(24, MonitorDPI, 96));
    TreeViewInputDevices->setIconSize(QSize(MulDiv(24, MonitorDPI, 96), MulDiv(24, MonitorDPI, 96)));
    TreeViewOutputDevices->setIconSize(TreeViewInputDevices->iconSize());
    FitTreesToTypicalNames();

    // Delivered presets reach the user's folders at the first start only.
    const std::string AppData = GetAppDataFolder(), UserData = GetUserDataFolder();
    CopyPresets(AppData + "Equalizer presets/", UserData + "Equalizer presets/");
    CopyPresets(AppData + "Matrix mixing presets/", UserData + "Matrix mixing presets/");
    QDir().mkpath(QString::fromStdString(UserData + "Equalizer presets"));
    QDir().mkpath(QString::fromStdString(UserData + "Matrix mixing presets"));

    DisableControls(PanelOutput, true);
    DisableControls(PanelInput, true);
    DisableControls(PanelFX, true);
    InitializeAudioEngine();  // the no-sound device; its result shows later, when a device is enabled

    mTray = new QSystemTrayIcon(MakeApplicationIcon(), this);
    mTray->setToolTip("Click to show window.");
    mTrayMenu = new QMenu(this);
    mTrayMenu->addAction("Show Window...", this, &TFormMain::ShowWindowClick);
    mTrayMenu->addAction("Exit", this, &TFormMain::ExitClick);
    mTray->setContextMenu(mTrayMenu);
    connect(mTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason Reason) {
        if (Reason == QSystemTrayIcon::Trigger || Reason == QSystemTrayIcon::DoubleClick ||
            Reason == QSystemTrayIcon::MiddleClick)
            ShowWindowClick();
    });
    connect(mTray, &QSystemTrayIcon::messageClicked, this, &TFormMain::ShowWindowClick);
    mTray->show();
    setWindowIcon(MakeApplicationIcon());

    SetProgramFolderFromApplication();
    ScanVSTDSPPlugins(Panels->VSTDSPFolder(), VSTDSPPlugins);
    mDevices.WindowHandle = this;
    try {
        mDevices.ListDevices();
    } catch (const std::exception& Error) {
        MessageBoxes().ShowMessage(TMessageKind::Warning, Error.what(), TMessageButtons::Cancel);
    }
    ListInputDevices();
    ListOutputDevices();

    const std::string Last = GetLastStateFileName();
    if (QFile::exists(QString::fromStdString(Last))) {
        LoadState(Last);
        StartState();
    }
    Panels->Started();

    // A termination request (SIGTERM, SIGINT) ends the program as "Exit" does.
    mShutdownPoll = new QTimer(this);
    connect(mShutdownPoll, &QTimer::timeout, this, [this] {
        if (ShutdownRequested()) {
            mShutdownPoll->stop();
            ExitClick();
        }
    });
    mShutdownPoll->start(100);
}

TFormMain::~TFormMain() {
    TreeViewInputDevices->clear();
    TreeViewOutputDevices->clear();
    // Inputs first: their routes into the outputs go before the outputs close.
    for (auto& Node : mDevices.Inputs)
        if (Node.Stream && Node.Stream->GetEnabled()) Node.Stream->DisableAll();
    mDevices.Clear();
    VSTDSPPlugins.clear();
    if (mTray) {
        mTray->setToolTip("Quiting...");
        mTray->hide();
    }
    SaveWindowSettings();
    if (MessageBoxes().Form == this) MessageBoxes().Form = nullptr;
}

void TFormMain::BuildWindow() {
    QMenu* File = menuBar()->addMenu("File");
    File->addAction("Load State...", this, &TFormMain::LoadStateMenu);
    File->addAction("Save State...", this, &TFormMain::SaveStateMenu);
    File->addSeparator();
    File->addAction("Exit", this, &TFormMain::ExitClick);

    PanelArea = new QWidget;
    auto* Layout = new QGridLayout(PanelArea);
    Layout->setContentsMargins(4, 4, 4, 4);
    Layout->setSpacing(4);
    TreeViewInputDevices = new QTreeWidget;
    TreeViewOutputDevices = new QTreeWidget;
    for (QTreeWidget* Tree : {TreeViewInputDevices, TreeViewOutputDevices}) {
        Tree->setHeaderHidden(true);
        Tree->setColumnCount(1);
        Tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        // Names of one family often share their start and end ("Rate Converter
        // Plugin Using ..."): cut in the middle, and where two would look the
        // same, where they differ; the tooltip has the whole name.
        Tree->setTextElideMode(Qt::ElideMiddle);
        Tree->setItemDelegate(new TDeviceNameDelegate(Tree));
    }
    TreeViewInputDevices->setObjectName("TreeViewInputDevices");
    TreeViewOutputDevices->setObjectName("TreeViewOutputDevices");
    TreeViewInputDevices->setIndentation(35);
    TreeViewOutputDevices->setIndentation(27);
    connect(TreeViewInputDevices, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Item) { TreeViewInputDevicesChange(Item); });
    connect(TreeViewOutputDevices, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Item) { TreeViewOutputDevicesChange(Item); });
    // A click on the node already selected refreshes everything from the streams.
    connect(TreeViewInputDevices, &QTreeWidget::itemClicked, this,
            [this] { TreeViewInputDevicesChange(TreeViewInputDevices->currentItem()); });
    connect(TreeViewOutputDevices, &QTreeWidget::itemClicked, this,
            [this] { TreeViewOutputDevicesChange(TreeViewOutputDevices->currentItem()); });
    // Renaming changes the display name only; the Device ID stays. The
    // signal also comes for icons and tooltips, which rename nothing.
    for (QTreeWidget* Tree : {TreeViewInputDevices, TreeViewOutputDevices})
        connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item) {
            if (TAudioDeviceStream* S = StreamOf(Item); S && S->Name != Item->text(0).toStdString()) {
                S->Name = Item->text(0).toStdString();
                DeviceRenamed(*S);
            }
            ShowWholeName(Item);
        });
    // A press anywhere outside a name's edit box ends the edit, as a click
    // that moves the focus does: the box never stays open over an edit that
    // looks finished.
    qApp->installEventFilter(new TTreeLabelEditEnd({TreeViewInputDevices, TreeViewOutputDevices}, this));

    BuildMenus();  // after the trees: their pop-up menus

    PanelInput = BuildDevicePanel(true);
    PanelOutput = BuildDevicePanel(false);
    PanelFX = new QGroupBox(" Device FX: No device selected ");
    PanelFX->setLayout(new QVBoxLayout);
    PanelFX->layout()->setContentsMargins(4, 4, 4, 4);
    PanelFX->layout()->setSpacing(4);
    PanelFX->layout()->addWidget(new QLabel("Equalizer, recording and plug-ins"));

    // The trees one above the other: a column wide enough for device names,
    // and the window still fits a small screen.
    auto* Trees = new QVBoxLayout;
    Trees->setContentsMargins(0, 0, 0, 0);
    Trees->addWidget(new QLabel("Input devices"));
    Trees->addWidget(TreeViewInputDevices, 1);
    Trees->addWidget(new QLabel("Output devices"));
    Trees->addWidget(TreeViewOutputDevices, 1);
    Layout->addLayout(Trees, 0, 0, 2, 1);
    Layout->addWidget(PanelInput, 0, 1);
    Layout->addWidget(PanelOutput, 0, 2);
    Layout->addWidget(PanelFX, 0, 3);
    Layout->setColumnStretch(0, 3);
    Layout->setColumnStretch(1, 1);
    Layout->setColumnStretch(2, 1);
    Layout->setColumnStretch(3, 3);
    // At a small screen or large fonts the panels keep their sizes and scroll,
    // rather than the window growing past the screen.
    auto* Scroll = new QScrollArea;
    Scroll->setObjectName("ScrollBoxMain");
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setWidgetResizable(true);
    Scroll->setWidget(PanelArea);
    setCentralWidget(Scroll);
    for (QObject* Watched : std::initializer_list<QObject*>{SliderInputVolume, SliderOutputVolume, TreeViewInputDevices,
                                                            TreeViewOutputDevices, LabelInputDeviceOutput})
        Watched->installEventFilter(this);
    LabelInputDeviceOutput->setCursor(Qt::PointingHandCursor);
    LabelInputDeviceOutput->setStyleSheet("color: navy");
}

void TFormMain::FitTreesToTypicalNames() {
    for (QTreeWidget* Tree : {TreeViewInputDevices, TreeViewOutputDevices}) {
        // A device sits two levels down: its indentation, icon and the item's
        // margins, then the name; the frame and a vertical scroll bar around it.
        const QFontMetrics Metrics = Tree->fontMetrics();
        const int Margins = 2 * (Tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Tree) + 1) + 4;
        const int Item = 2 * Tree->indentation() + Tree->iconSize().width() + Margins +
                         Metrics.horizontalAdvance(QString(kTypicalNameLength, QChar('x')));
        const int Around = 2 * Tree->frameWidth() + Tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Tree);
        Tree->setMinimumWidth(Item + Around);
    }
}

bool TFormMain::eventFilter(QObject* Watched, QEvent* Event) {
    auto* Slider = qobject_cast<QSlider*>(Watched);
    if (Slider && Event->type() == QEvent::MouseButtonDblClick) {
        Slider->setValue(1000);
        return true;
    }
    if (Slider && Event->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        if (Key->modifiers() & Qt::KeypadModifier) {
            // setValue clamps to the range.
            if (Key->key() == Qt::Key_Plus) return Slider->setValue(Slider->value() + Slider->singleStep()), true;
            if (Key->key() == Qt::Key_Minus) return Slider->setValue(Slider->value() - Slider->singleStep()), true;
            if (Key->key() == Qt::Key_Asterisk) return Slider->setValue(1000), true;
        }
    }
    auto* Tree = qobject_cast<QTreeWidget*>(Watched);
    if (Tree && Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        // While a name is edited, Enter ends the edit (its box passes the
        // key on to the tree) and switches nothing.
        if ((Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_Space) && StreamOf(Tree->currentItem()) &&
            !IsEditingLabel(*Tree)) {
            // Toggling the box runs its enable routine once.
            QCheckBox* Box = Tree == TreeViewInputDevices ? CheckBoxInputDeviceEnable : CheckBoxOutputDeviceEnable;
            Box->setChecked(!Box->isChecked());
            return true;
        }
    }
    if (Watched == LabelInputDeviceOutput && Event->type() == QEvent::MouseButtonPress) {
        TInputAudioDeviceStream* In = EditInputAudioDeviceStream;
        if (In && !In->OutputChannels.empty() && In->OutputChannels.front().OutputAudioDeviceStream)
            if (QTreeWidgetItem* Item = FindOutputItem(In->OutputChannels.front().OutputAudioDeviceStream->ID))
                TreeViewOutputDevices->setCurrentItem(Item);
        return true;
    }
    if (Watched == LabelInputDeviceOutput && (Event->type() == QEvent::Enter || Event->type() == QEvent::Leave)) {
        QFont F = LabelInputDeviceOutput->font();
        F.setUnderline(Event->type() == QEvent::Enter);
        LabelInputDeviceOutput->setFont(F);
    }
    return QMainWindow::eventFilter(Watched, Event);
}

QGroupBox* TFormMain::BuildDevicePanel(bool Input) {
    auto* Panel = new QGroupBox(Input ? " Input channel: " : " Output channel: ");
    Panel->setObjectName(Input ? "PanelInput" : "PanelOutput");
    auto* L = new QGridLayout(Panel);
    const QStringList Rates = {"44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "192000 Hz", "352800 Hz", "384000 Hz"};
    const QStringList Depths = {"16 bit", "32 bit float"};
    const QStringList Channels = {"Mono", "Stereo", "4 channels", "4.1 channels", "5.1 channels", "7.1 channels"};
    auto* Rate = FormatList(Rates, 0);
    auto* Depth = FormatList(Depths, 1);
    auto* Chans = FormatList(Channels, 1);
    auto* RateLabel = new QLabel("Not active");
    auto* DepthLabel = new QLabel("Not active");
    auto* ChansLabel = new QLabel("0 channels");
    auto* Slider = new QSlider(Qt::Vertical);
    Slider->setRange(0, 1500);
    Slider->setValue(1000);
    Slider->setSingleStep(10);
    Slider->setPageStep(10);
    Slider->setTickPosition(QSlider::TicksRight);
    Slider->setTickInterval(250);
    Slider->setMinimumHeight(100);
    auto* DB = new QLabel("0.0");
    QFont Big = DB->font();
    Big.setPixelSize(26);
    DB->setFont(Big);
    DB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* Enable = new QCheckBox(Input ? "Enable input" : "Enable output");
    auto* Mute = new QPushButton("M");
    auto* Solo = new QPushButton("S");
    // Rows close together and narrow margins: the window's panels fit a
    // 1366 x 768 screen.
    L->setVerticalSpacing(3);
    L->setContentsMargins(6, 6, 6, 6);
    int Row = 0;
    L->addWidget(new QLabel("Sample rate:"), Row, 0);
    L->addWidget(Rate, Row++, 1);
    L->addWidget(new QLabel("Bit depth:"), Row, 0);
    L->addWidget(Depth, Row++, 1);
    L->addWidget(new QLabel("Channels:"), Row, 0);
    L->addWidget(Chans, Row++, 1);
    L->addWidget(RateLabel, Row++, 1);
    L->addWidget(DepthLabel, Row++, 1);
    L->addWidget(ChansLabel, Row++, 1);
    L->addWidget(Slider, Row, 0, 3, 1);
    L->addWidget(DB, Row, 1);
    L->addWidget(new QLabel("dB"), Row + 1, 1);
    Row += 3;
    // The level meter takes the third column down to here, its peak read-out
    // below it; the rows under it span all three columns.
    Panel->setProperty(kMeterRowsProperty, Row);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(Mute);
    Buttons->addWidget(Solo);
    L->addLayout(Buttons, Row++, 0, 1, 2);
    L->addWidget(Enable, Row++, 0, 1, 3);
    if (Input) {
        ComboBoxInputDeviceSampleRate = Rate, ComboBoxInputDeviceBitDepth = Depth, ComboBoxInputDeviceChannels = Chans;
        LabelInputSampleRate = RateLabel, LabelInputBitDepth = DepthLabel, LabelInputChannels = ChansLabel;
        SliderInputVolume = Slider, LabelInputDeviceDB = DB, CheckBoxInputDeviceEnable = Enable;
        ButtonInputDeviceMute = Mute, ButtonInputDeviceSolo = Solo;
        L->addWidget(new QLabel("1st output:"), Row, 0);
        LabelInputDeviceOutput = new QLabel("None");
        // A device name of any length leaves the panel's width as it is.
        LabelInputDeviceOutput->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        L->addWidget(LabelInputDeviceOutput, Row++, 1, 1, 2);
        // The Off button beside the title and the list across both columns:
        // the list's width does not set the width of the labels' column.
        L->addWidget(new QLabel("Monitor output:"), Row, 0);
        ComboBoxMonitorOutput = new QComboBox;
        ComboBoxMonitorOutput->setMaxVisibleItems(64);
        // The choices carry whole device names: the box is as wide as its first
        // choice and its list shows the whole names, so one long name does not
        // widen the window.
        ComboBoxMonitorOutput->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        QStyleOptionComboBox Box;
        Box.initFrom(ComboBoxMonitorOutput);
        const QFontMetrics Metrics = ComboBoxMonitorOutput->fontMetrics();
        const QSize Text(Metrics.horizontalAdvance(kMonitorPrompt), Metrics.height());
        ComboBoxMonitorOutput->setMinimumWidth(
            ComboBoxMonitorOutput->style()->sizeFromContents(QStyle::CT_ComboBox, &Box, Text, ComboBoxMonitorOutput).width());
        auto* Off = new QPushButton("Off");
        L->addWidget(Off, Row++, 1);
        L->addWidget(ComboBoxMonitorOutput, Row++, 0, 1, 3);
        connect(ComboBoxMonitorOutput, &QComboBox::activated, this, &TFormMain::MonitorOutputSelect);
        connect(Off, &QPushButton::clicked, this, [this] {
            TInputAudioDeviceStream* In = EditInputAudioDeviceStream;
            if (In && In->OutputMonitorAudioDeviceStream)
                In->OutputMonitorAudioDeviceStream->RemoveInputMonitorDeviceStream(In);
            ComboBoxMonitorOutput->setCurrentIndex(0);
        });
        connect(Slider, &QSlider::valueChanged, this, &TFormMain::InputVolumeChange);
        connect(Enable, &QCheckBox::toggled, this, [this] {
            if (!NoCheckBoxInputDeviceEnableUpdate) EnableInputDeviceStream();
        });
        connect(Mute, &QPushButton::clicked, this, [this] {
            QFont F = ButtonInputDeviceMute->font();
            F.setBold(MuteAudioDevice(EditInputAudioDeviceStream));
            ButtonInputDeviceMute->setFont(F);
        });
        connect(Solo, &QPushButton::clicked, this, [this] {
            QFont F = ButtonInputDeviceSolo->font();
            F.setBold(InputDeviceSolo(EditInputAudioDeviceStream));
            ButtonInputDeviceSolo->setFont(F);
        });
    } else {
        ComboBoxOutputDeviceSampleRate = Rate, ComboBoxOutputDeviceBitDepth = Depth, ComboBoxOutputDeviceChannels = Chans;
        LabelOutputSampleRate = RateLabel, LabelOutputBitDepth = DepthLabel, LabelOutputChannels = ChansLabel;
        SliderOutputVolume = Slider, LabelOutputDeviceDB = DB, CheckBoxOutputDeviceEnable = Enable;
        ButtonOutputDeviceMute = Mute, ButtonOutputDeviceSolo = Solo;
        connect(Slider, &QSlider::valueChanged, this, &TFormMain::OutputVolumeChange);
        connect(Enable, &QCheckBox::toggled, this, [this] {
            if (!NoCheckBoxOutputDeviceEnableUpdate) EnableOutputDeviceStream();
        });
        connect(Mute, &QPushButton::clicked, this, [this] {
            QFont F = ButtonOutputDeviceMute->font();
            F.setBold(MuteAudioDevice(EditOutputAudioDeviceStream));
            ButtonOutputDeviceMute->setFont(F);
        });
        connect(Solo, &QPushButton::clicked, this, [this] {
            QFont F = ButtonOutputDeviceSolo->font();
            F.setBold(OutputDeviceSolo(EditOutputAudioDeviceStream));
            ButtonOutputDeviceSolo->setFont(F);
        });
    }
    L->setRowStretch(Row, 1);
    return Panel;
}

void TFormMain::CopyPresets(const std::string& FromFolder, const std::string& ToFolder) {
    const QString To = QString::fromStdString(ToFolder);
    if (QDir(To).exists()) return;
    const QDir From(QString::fromStdString(FromFolder));
    if (!From.exists()) return;
    QDir().mkpath(To);
    for (const QString& Name : From.entryList(QDir::Files)) QFile::copy(From.filePath(Name), To + "/" + Name);
}

void TFormMain::LoadWindowSettings() {
    TIniFile Ini;
    Ini.LoadFromFile(GetSettingsFileName());
    const int Width = Ini.ReadInteger("Window", "Width", MulDiv(width(), 96, MonitorDPI));
    if (Width > 0 && Width < 100000) resize(MulDiv(Width, MonitorDPI, 96), height());
}

void TFormMain::FitFrameToScreen() {
    if (mFrameFitted || !isVisible() || isMaximized() || isFullScreen() || !windowHandle() || !screen()) return;
    const QMargins Frame = windowHandle()->frameMargins();
    if (Frame.isNull()) return;  // not framed (yet): no window manager, or it has not taken the window
    mFrameFitted = true;
    const QRect Free = screen()->availableGeometry();
    const int Width = std::max(minimumWidth(), std::min(width(), Free.width() - Frame.left() - Frame.right()));
    const int Height = std::max(minimumHeight(), std::min(height(), Free.height() - Frame.top() - Frame.bottom()));
    if (Width != width() || Height != height()) resize(Width, Height);
}

void TFormMain::moveEvent(QMoveEvent* Event) {
    QMainWindow::moveEvent(Event);
    FitFrameToScreen();
}

void TFormMain::resizeEvent(QResizeEvent* Event) {
    QMainWindow::resizeEvent(Event);
    FitFrameToScreen();
}

void TFormMain::SaveWindowSettings() {
    // The settings file keeps its other keys: read, change one key, write.
    TIniFile Ini;
    const std::string Name = GetSettingsFileName();
    Ini.LoadFromFile(Name);
    Ini.WriteInteger("Window", "Width", MulDiv(width(), 96, MonitorDPI));
    Ini.SaveToFile(Name);
}

void TFormMain::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    Panels->WindowShown();
}

void TFormMain::closeEvent(QCloseEvent* Event) {
    hide();
    Panels->WindowClosed();
    Panels->SaveStateSettings();
    if (!DoNotSaveState) SaveState(GetLastStateFileName());
    Event->ignore();  // the program lives on in the tray
}

void TFormMain::ExitClick() {
    Panels->SaveStateSettings();
    SaveState(GetLastStateFileName());
    // exit(), not quit(): quit() first asks the windows to close, and closing
    // the main window only hides it into the tray.
    QApplication::exit(0);
}

void TFormMain::ShowWindowClick() {
    show();
    raise();
    activateWindow();
}

void TFormMain::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_F3: SliderInputVolume->setFocus(); break;
    case Qt::Key_F4: SliderOutputVolume->setFocus(); break;
    case Qt::Key_F5: TreeViewInputDevices->setFocus(); break;
    case Qt::Key_F6: TreeViewOutputDevices->setFocus(); break;
    case Qt::Key_F7: CheckBoxInputDeviceEnable->setFocus(); break;
    case Qt::Key_F8: CheckBoxOutputDeviceEnable->setFocus(); break;
    case Qt::Key_F9: Panels->MatrixMixing->CheckBoxInputDeviceEnableMatrixMixing->setFocus(); break;
    case Qt::Key_F10: Panels->Recording->EditInputRecordingFileName->setFocus(); break;
    case Qt::Key_F11: Panels->Equalizer->CheckBoxInputDeviceEnableEqualizer->setFocus(); break;
    case Qt::Key_F12: Panels->VSTDSPPlugins->ListViewVSTDSP->setFocus(); break;
    default: break;
    }
    QMainWindow::keyPressEvent(Event);
}

void TFormMain::ShowEngineError(const std::exception& Error) {
    MessageBoxes().ShowMessage(TMessageKind::Error, Error.what(), TMessageButtons::Ok);
}

}  // namespace lanternmix
