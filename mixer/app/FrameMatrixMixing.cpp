/*
 * Shows the gains between the selected input and output as a grid, one row per output channel and
 * one column per input channel, and writes changes back to the route between the two.
 * UpdateMatrixMixingPanel sizes and fills the grid from the route that Route finds. A typed cell,
 * the level slider or a chosen preset changes cell texts, ReadMixingMatrix then parses the grid
 * into the route's MixingMatrix, and Apply sends it on if matrix mixing is enabled. mFilling and
 * the signal blockers keep the frame's own updates from being taken for the user's edits.
 */
#include "FrameMatrixMixing.h"

#include "FormMain.h"
#include "HelperQuarrin.h"
#include "PresetFiles.h"
#include "QtMessageService.h"
#include "SpecialFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace lanternmix {

// Opened in the desktop's browser by a press on Label36.
const char* const TFrameMatrixMixing::kHelpAddress = "https://en.wikipedia.org/wiki/Matrix_mixer";

namespace {

/// The narrowest matrix column (the design's).
constexpr int kMatrixColumnWidth = 68;

// As these return void, a handler can report and leave with "return Warning(...)".
void Error(const std::string& Text) { MessageBoxes().ShowMessage(TMessageKind::Error, Text, TMessageButtons::Cancel); }
void Warning(const std::string& Text) { MessageBoxes().ShowMessage(TMessageKind::Warning, Text, TMessageButtons::Cancel); }
void Information(const std::string& Text) { MessageBoxes().ShowMessage(TMessageKind::Information, Text, TMessageButtons::Ok); }

}  // namespace

// The last step, UpdateMatrixMixingPanel, already reads the form's selected input and output, so
// those pointers must be initialised before this frame is built. The layouts make the controls
// children of the group box, which owns them from then on and lets SetControlsEnabled find them.
TFrameMatrixMixing::TFrameMatrixMixing(TFormMain& Form, QWidget* Parent)
    : QGroupBox(" Matrix mixing: ", Parent), mForm(Form) {
    setObjectName("GroupBoxMatrixMixing");
    auto* L = new QGridLayout(this);
    L->setContentsMargins(5, 5, 5, 5);
    CheckBoxInputDeviceEnableMatrixMixing = new QCheckBox("Enable");
    Button10 = new QPushButton("R");
    Button10->setToolTip("Reset to default values.");
    Button1 = new QPushButton("A. Up/Down Mix");
    Button1->setToolTip("Reset to default values.");
    ComboBoxMatrixMixingPresets = new QComboBox;
    ComboBoxMatrixMixingPresets->setEditable(true);
    // Enter on a typed name must not add an item, or the list and MatrixMixingPresets would no
    // longer share their indexes.
    ComboBoxMatrixMixingPresets->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxMatrixMixingPresets->setMaxVisibleItems(32);
    ComboBoxMatrixMixingPresets->setCompleter(nullptr);
    ComboBoxMatrixMixingPresets->setEditText("Default");
    ComboBoxMatrixMixingPresets->setMinimumWidth(140);
    ButtonCreatePreset = new QPushButton("+");
    ButtonCreatePreset->setToolTip("Create new preset with this name.");
    ButtonDeletePreset = new QPushButton("-");
    ButtonDeletePreset->setToolTip("Delete this preset.");
    ButtonSavePreset = new QPushButton("S");
    ButtonSavePreset->setToolTip("Save the settings with this preset name.");
    for (QPushButton* B : {Button10, ButtonCreatePreset, ButtonDeletePreset, ButtonSavePreset}) B->setFixedWidth(28);

    auto* Top = new QHBoxLayout;
    Top->addWidget(CheckBoxInputDeviceEnableMatrixMixing);
    Top->addWidget(Button10);
    Top->addWidget(Button1);
    Top->addSpacing(12);
    Top->addWidget(new QLabel("Preset:"));
    Top->addWidget(ComboBoxMatrixMixingPresets, 1);
    Top->addWidget(ButtonCreatePreset);
    Top->addWidget(ButtonDeletePreset);
    Top->addWidget(ButtonSavePreset);
    L->addLayout(Top, 0, 0, 1, 3);

    StringGrid1 = new QTableWidget(8, 9);  // 9 columns and 8 rows (with headers) until first filled
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setRowCount(7);
    StringGrid1->setColumnCount(8);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(kMatrixColumnWidth);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setMinimumWidth(68);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    StringGrid1->setEnabled(false);
    // Room for the row titles and two columns, each as wide as its longest
    // speaker name: a stereo route's whole grid, at any font size.
    const int Name = StringGrid1->fontMetrics().horizontalAdvance("Front Right");
    const int Margin = 2 * StringGrid1->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, StringGrid1);
    // With a name 80 pixels wide and a Margin of 8, both Titles and Column become 88 and the
    // minimum width is 88 + 2 * 88 + 24 = 288. With short names the 68 pixels of the design hold
    // for both. The height leaves room for five rows of 20 pixels.
    const int Titles = std::max(68, Name + 8), Column = std::max(kMatrixColumnWidth, Name + Margin);
    StringGrid1->setMinimumSize(Titles + 2 * Column + 24, 20 * 5);
    L->addWidget(StringGrid1, 1, 0, 6, 1);

    auto* Info = new QGridLayout;
    LabelMixingMatrixInputConfigurationValue = new QLabel("Stereo");
    LabelSpeakerConfiguration = new QLabel("Stereo");
    LabelMatrixInputChannel = new QLabel("No channel selected");
    LabelMatrixOutputChannel = new QLabel("No channel selected");
    Info->addWidget(new QLabel("Input configuration:"), 0, 0);
    Info->addWidget(LabelMixingMatrixInputConfigurationValue, 0, 1);
    Info->addWidget(new QLabel("Output configuration:"), 1, 0);
    Info->addWidget(LabelSpeakerConfiguration, 1, 1);
    Info->addWidget(new QLabel("Selected input channel:"), 2, 0);
    Info->addWidget(LabelMatrixInputChannel, 2, 1);
    Info->addWidget(new QLabel("Selected output channel:"), 3, 0);
    Info->addWidget(LabelMatrixOutputChannel, 3, 1);
    // The values' column as wide as the longest value it shows: the grid
    // beside it keeps its width whatever is selected.
    int Widest = 0;
    for (const char* Value : {"Not plugged into any output", "4 channels (Quadrophonic)", "No channel selected"})
        Widest = std::max(Widest, LabelSpeakerConfiguration->fontMetrics().horizontalAdvance(Value));
    Info->setColumnMinimumWidth(1, Widest);
    // Over the level slider's column too: a value as long as "Not plugged
    // into any output" fits without widening the panel (the columns under
    // it, the window's, are as wide as the input and output panels above).
    L->addLayout(Info, 1, 1, 1, 2);
    CheckBoxMixingMatrixApplyFaded = new QCheckBox("Apply mixing matrix faded (1 sec.)");
    CheckBoxMixingMatrixApplyFaded->setChecked(true);
    L->addWidget(CheckBoxMixingMatrixApplyFaded, 2, 1);
    LabelInputDeviceMatrixChannelLevelDB = new QLabel("0.0 dB");
    QFont Big = LabelInputDeviceMatrixChannelLevelDB->font();
    Big.setPixelSize(24);
    LabelInputDeviceMatrixChannelLevelDB->setFont(Big);
    L->addWidget(LabelInputDeviceMatrixChannelLevelDB, 3, 1);
    auto* Hint = new QLabel(
        "Horizontal is the input channel map, vertical is the output channel map. To avoid clipping horizontally the sum "
        "value should be at max. 1.");
    Hint->setWordWrap(true);
    // Its lines' height, not a height for the window's width (see the recording panel's note).
    Hint->setMinimumHeight(4 * Hint->fontMetrics().lineSpacing());
    QSizePolicy HintPolicy = Hint->sizePolicy();
    HintPolicy.setHeightForWidth(false);
    Hint->setSizePolicy(HintPolicy);
    L->addWidget(Hint, 4, 1);
    Label36 = new QLabel("What is matrix mixing?");
    Label36->setStyleSheet("color: navy");
    Label36->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter handles the press and the underline under the
    // mouse.
    Label36->installEventFilter(this);
    L->addWidget(Label36, 5, 1);

    scGPSliderMixingMatrix = new QSlider(Qt::Vertical);
    scGPSliderMixingMatrix->setObjectName("scGPSliderMixingMatrix");
    // Thousandths of unity gain: 1000 is the scale's 100 % and 1500 its 150 %. The groove turns
    // red at 0.667 of its height, which is 1000 / 1500.
    scGPSliderMixingMatrix->setRange(0, 1500);
    scGPSliderMixingMatrix->setSingleStep(1);
    scGPSliderMixingMatrix->setPageStep(100);
    // Set before valueChanged is connected, so no cell is written while the frame is still being
    // built.
    scGPSliderMixingMatrix->setValue(1000);
    scGPSliderMixingMatrix->setTickPosition(QSlider::TicksBothSides);
    scGPSliderMixingMatrix->setTickInterval(250);
    // The scale: 0..100 % green, above unity red.
    scGPSliderMixingMatrix->setStyleSheet(
        "QSlider::groove:vertical { width: 8px; background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0 #2e9d3a, "
        "stop:0.666 #2e9d3a, stop:0.667 #c62828, stop:1 #c62828); }"
        "QSlider::handle:vertical { height: 14px; margin: 0 -6px; background: #d0d0d0; border: 1px solid #606060; }");
    scGPSliderMixingMatrix->installEventFilter(this);
    auto* SliderBox = new QGridLayout;
    SliderBox->addWidget(new QLabel("150 %"), 0, 1, Qt::AlignTop);
    SliderBox->addWidget(new QLabel("100 %"), 1, 1, Qt::AlignTop);
    SliderBox->addWidget(new QLabel("0 %"), 2, 1, Qt::AlignBottom);
    SliderBox->addWidget(scGPSliderMixingMatrix, 0, 0, 3, 1);
    // The stretches 1 and 2 put "100 %" a third of the way down, where 1000 lies on a scale that
    // runs from 1500 at the top to 0.
    SliderBox->setRowStretch(0, 1);
    SliderBox->setRowStretch(1, 2);
    L->addLayout(SliderBox, 2, 2, 5, 1);
    L->setColumnStretch(0, 1);

    connect(CheckBoxInputDeviceEnableMatrixMixing, &QCheckBox::clicked, this, [this] { EnableClick(); });
    connect(Button10, &QPushButton::clicked, this, &TFrameMatrixMixing::ResetClick);
    connect(Button1, &QPushButton::clicked, this, &TFrameMatrixMixing::UpDownMixClick);
    connect(ButtonCreatePreset, &QPushButton::clicked, this, &TFrameMatrixMixing::MatrixMixingCreatePreset);
    connect(ButtonDeletePreset, &QPushButton::clicked, this, &TFrameMatrixMixing::MatrixMixingDeletePreset);
    connect(ButtonSavePreset, &QPushButton::clicked, this, &TFrameMatrixMixing::MixingMatrixSaveCurrentPrest);
    // activated reports the user's choice alone; the setCurrentIndex calls after a reload do not
    // load a preset.
    connect(ComboBoxMatrixMixingPresets, &QComboBox::activated, this, &TFrameMatrixMixing::PresetSelected);
    // Of the signal's four arguments the new row and column are used; the previous cell does not
    // matter.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int Row, int Column) { CellSelected(Row, Column); });
    // itemChanged comes when an edit is committed, not at every key (a half-typed "0." is never applied).
    connect(StringGrid1, &QTableWidget::cellChanged, this, &TFrameMatrixMixing::CellEdited);
    connect(scGPSliderMixingMatrix, &QSlider::valueChanged, this, &TFrameMatrixMixing::InputMatrixMixingChange);
    UpdateMatrixMixingPanel();
}

// Sees the events of the slider and the help label before they do. Returning true ends an event
// here; the others go on to the base class.
bool TFrameMatrixMixing::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == scGPSliderMixingMatrix && Event->type() == QEvent::MouseButtonDblClick) {
        // Back to unity gain. The change goes through valueChanged, so cell, label and route
        // follow as they do for a drag. Consuming the event keeps the slider from also treating
        // the double click as a press on its groove.
        scGPSliderMixingMatrix->setValue(1000);
        return true;
    }
    if (Watched == Label36) {
        if (Event->type() == QEvent::MouseButtonPress) {
            QDesktopServices::openUrl(QUrl(kHelpAddress));
            return true;
        }
        if (Event->type() == QEvent::Enter || Event->type() == QEvent::Leave) {
            QFont F = Label36->font();
            F.setUnderline(Event->type() == QEvent::Enter);
            Label36->setFont(F);
        }
    }
    return QGroupBox::eventFilter(Watched, Event);
}

// Null when an input or output is not selected or the input is not routed to that output. Callers
// must test for it, and a result that is not null also means that both stream pointers are set.
// The route belongs to the input stream's side, not to this frame.
TOutputChannel* TFrameMatrixMixing::Route() const {
    TInputAudioDeviceStream* In = mForm.EditInputAudioDeviceStream;
    TOutputAudioDeviceStream* Out = mForm.EditOutputAudioDeviceStream;
    return In && Out ? In->GetOutputAssignedRef(Out) : nullptr;
}

void TFrameMatrixMixing::SetControlsEnabled(bool Enabled) {
    // The search is recursive and so covers the labels and the grid's inner widgets too. Enabling
    // also turns on the level slider, which CellSelected must switch off again when no cell is
    // selected.
    for (QWidget* W : findChildren<QWidget*>()) W->setEnabled(Enabled);
}

// Sends Matrix to the route, fading if the box is ticked. It does not store it in MixingMatrix: a
// caller that wants the matrix kept writes it there first, and ResetClick and EnableClick can pass
// the default matrix without losing the user's.
void TFrameMatrixMixing::Apply(const TBASSMixingMatrix& Matrix) {
    TInputAudioDeviceStream* In = mForm.EditInputAudioDeviceStream;
    TOutputAudioDeviceStream* Out = mForm.EditOutputAudioDeviceStream;
    if (!In || !Out || !Route()) return;
    In->ApplyChannelMatrix(Out, Matrix, CheckBoxMixingMatrixApplyFaded->isChecked());
}

// Call this when the selected devices or their route change. Without a route it empties the grid
// and disables the controls; with one it sizes the grid, fills it, then refreshes the slider and
// the preset list, in that order.
void TFrameMatrixMixing::UpdateMatrixMixingPanel() {
    TOutputChannel* R = Route();
    if (!R) {
        // Removing the rows can change the current cell; the blocker keeps that from reaching
        // CellSelected.
        QSignalBlocker Guard(StringGrid1);
        StringGrid1->setRowCount(0);
        StringGrid1->setColumnCount(0);
        SetControlsEnabled(false);
        // An input not routed to the selected output still shows its own channels.
        if (const TInputAudioDeviceStream* Input = mForm.EditInputAudioDeviceStream)
            LabelMixingMatrixInputConfigurationValue->setText(
                QString::fromStdString(GetChannelConfigurationName(Input->GetEnabled() ? int(Input->ChannelInfo.chans) : 0)));
        LabelSpeakerConfiguration->setText("Not plugged into any output");
        LabelMatrixInputChannel->setText("No channel selected");
        LabelMatrixOutputChannel->setText("No channel selected");
        return;
    }
    SetControlsEnabled(true);
    // The matrix is stored by output: a stereo input into six output channels has six rows of two
    // gains. An empty matrix has no first row to ask, hence the test.
    const int In = R->MixingMatrix.empty() ? 0 : static_cast<int>(R->MixingMatrix.front().size());
    const int Out = static_cast<int>(R->MixingMatrix.size());
    LabelMixingMatrixInputConfigurationValue->setText(QString::fromStdString(GetChannelConfigurationName(In)));
    LabelSpeakerConfiguration->setText(QString::fromStdString(GetChannelConfigurationName(Out)));
    {
        QSignalBlocker Guard(CheckBoxInputDeviceEnableMatrixMixing);
        // Showing the route's state must not count as a click, which would apply a matrix again.
        NoCheckBoxMixingMatrixEnableUpdate = true;
        CheckBoxInputDeviceEnableMatrixMixing->setChecked(R->MixingMatrixEnabled);
        NoCheckBoxMixingMatrixEnableUpdate = false;
    }
    CheckBoxMixingMatrixApplyFaded->setChecked(R->MixingMatrixFaded);
    // The two calls also set the row and column counts. They must come before ShowMixingMatrix,
    // which skips gains that have no cell in the grid.
    SetMatrixOutputChannelNames(Out);
    SetMatrixInputChannelNames(In);
    ShowMixingMatrix(R->MixingMatrix);
    StringGrid1->setEnabled(true);
    // The blockers above swallowed any change of the current cell, so slider, level and channel
    // names are brought up to date by hand.
    CellSelected(StringGrid1->currentRow(), StringGrid1->currentColumn());
    // Route was not null, so both streams exist.
    LoadMatrixMixingPresets(mForm.EditInputAudioDeviceStream->Channels, mForm.EditOutputAudioDeviceStream->Channels);
}

namespace {

/// The headers of an ASIO root's pairs, two per child node; empty when the
/// selected node is not an ASIO device's root (a device node under a heading).
QStringList AsioPairHeaders(TFormMain& Form, QTreeWidget* Tree, const TAudioDeviceStream* Stream) {
    QStringList Names;
    QTreeWidgetItem* Item = Tree->currentItem();
    // Passes a node with exactly one level above it: a heading itself has no parent, and a channel
    // pair has a grandparent.
    if (!Stream || !Item || !Item->parent() || Item->parent()->parent() || !Stream->IsASIORoot) return Names;
    for (int k = 0; k < Item->childCount(); ++k) {
        const TAudioDeviceStream* Child = Form.StreamOf(Item->child(k));
        if (!Child) continue;
        // A pair the user has renamed goes by its own name, any other by its channel name.
        // GetChannelName then gives the titles of the pair's first and second channel.
        const std::string T = Child->Name != Child->DefaultName ? Child->Name : Child->ChannelName;
        Names << QString::fromStdString(GetChannelName(T, 1)) << QString::fromStdString(GetChannelName(T, 2));
    }
    return Names;
}

// ASIO titles are used as far as they go and speaker names after them. With Count 4 and one pair,
// titles 0 and 1 come from the pair, 2 and 3 from SpeakerName(4, 2) and SpeakerName(4, 3). An
// empty list gives speaker names throughout.
QStringList Headers(int Count, const QStringList& Asio) {
    QStringList Names;
    for (int i = 0; i < Count; ++i)
        Names << (i < Asio.size() ? Asio[i] : QString::fromStdString(SpeakerName(Count, i)));
    return Names;
}

}  // namespace

void TFrameMatrixMixing::SetMatrixOutputChannelNames(int Count) {
    QSignalBlocker Guard(StringGrid1);
    // The count goes first, because QTableWidget labels just the rows it has.
    StringGrid1->setRowCount(Count);
    StringGrid1->setVerticalHeaderLabels(
        Headers(Count, AsioPairHeaders(mForm, mForm.TreeViewOutputDevices, mForm.EditOutputAudioDeviceStream)));
}

void TFrameMatrixMixing::SetMatrixInputChannelNames(int Count) {
    // Silences the table's own signals; its views still follow the new column count, as they
    // listen to the model.
    QSignalBlocker Guard(StringGrid1);
    StringGrid1->setColumnCount(Count);
    StringGrid1->setHorizontalHeaderLabels(
        Headers(Count, AsioPairHeaders(mForm, mForm.TreeViewInputDevices, mForm.EditInputAudioDeviceStream)));
    // A column is as wide as its channel's name, at least the design's 68 pixels.
    QHeaderView* H = StringGrid1->horizontalHeader();
    for (int c = 0; c < Count; ++c) H->resizeSection(c, std::max(kMatrixColumnWidth, H->sectionSizeHint(c)));
}

void TFrameMatrixMixing::ShowMixingMatrix(const TBASSMixingMatrix& M) {
    // setText sends cellChanged at once. Without the flag CellEdited would read the half-filled
    // grid into the route's matrix, which may be the very M being shown, and overwrite gains not
    // yet copied.
    mFilling = true;
    for (std::size_t i = 0; i < M.size() && int(i) < StringGrid1->rowCount(); ++i)
        for (std::size_t j = 0; j < M[i].size() && int(j) < StringGrid1->columnCount(); ++j) {
            const QString Text = LocalNumber(FormatMatrixCell(M[i][j]));
            // An existing item is reused; a cell that was never filled has none and gets a new
            // one, which the table then owns.
            if (QTableWidgetItem* Item = StringGrid1->item(int(i), int(j)))
                Item->setText(Text);
            else
                StringGrid1->setItem(int(i), int(j), new QTableWidgetItem(Text));
        }
    mFilling = false;
}

// M decides how much is read, so it must have its size beforehand; an empty M stays empty. A cell
// without an item counts as 0. The gains become what the texts say, so digits that the text does
// not show are lost.
void TFrameMatrixMixing::ReadMixingMatrix(TBASSMixingMatrix& M) const {
    for (std::size_t i = 0; i < M.size(); ++i)
        for (std::size_t j = 0; j < M[i].size(); ++j) {
            const QTableWidgetItem* Item = StringGrid1->item(int(i), int(j));
            M[i][j] = Item ? static_cast<float>(ParseMatrixCell(Item->text().toStdString())) : 0.0f;
        }
}

void TFrameMatrixMixing::SetLevelLabel(int Value) {
    LabelInputDeviceMatrixChannelLevelDB->setText(LocalNumber(MatrixSliderLevelText(Value)));
}

void TFrameMatrixMixing::CellSelected(int Row, int Column) {
    // Row and column are -1 when there is no current cell, and a cell may have no item yet. In
    // both cases there is no gain for the slider to set.
    if (Row < 0 || Column < 0 || !StringGrid1->item(Row, Column)) {
        scGPSliderMixingMatrix->setEnabled(false);
        LabelMatrixInputChannel->setText("No channel selected");
        LabelMatrixOutputChannel->setText("No channel selected");
        return;
    }
    scGPSliderMixingMatrix->setEnabled(true);
    const double G = ParseMatrixCell(StringGrid1->item(Row, Column)->text().toStdString());
    {
        // Selecting a cell changes neither the matrix nor the route.
        QSignalBlocker Guard(scGPSliderMixingMatrix);
        scGPSliderMixingMatrix->setValue(MatrixSliderValue(G));
    }
    // Blocked signals do not reach InputMatrixMixingChange, so the label is set here. It takes the
    // slider's value, not G: for a gain above the scale it shows the slider's upper end, while the
    // cell keeps its own number.
    SetLevelLabel(scGPSliderMixingMatrix->value());
    const QTableWidgetItem* H = StringGrid1->horizontalHeaderItem(Column);
    const QTableWidgetItem* V = StringGrid1->verticalHeaderItem(Row);
    LabelMatrixInputChannel->setText(H ? H->text() : QString());
    LabelMatrixOutputChannel->setText(V ? V->text() : QString());
}

// Runs for each new slider value, from a drag, the keys or a double click. The value goes into the
// current cell first, because the route's matrix is then read from the whole grid.
void TFrameMatrixMixing::InputMatrixMixingChange(int Value) {
    SetLevelLabel(Value);
    const int Row = StringGrid1->currentRow(), Column = StringGrid1->currentColumn();
    if (Row >= 0 && Column >= 0) {
        // Keeps CellEdited out: it would apply the matrix a second time and set the slider again
        // from the cell's text.
        mFilling = true;
        const QString Text = LocalNumber(MatrixSliderCellText(Value));
        if (QTableWidgetItem* Item = StringGrid1->item(Row, Column))
            Item->setText(Text);
        else
            StringGrid1->setItem(Row, Column, new QTableWidgetItem(Text));
        mFilling = false;
    }
    if (TOutputChannel* R = Route()) {
        // Stored even while matrix mixing is off, so that ticking "Enable" later brings the edited
        // matrix into force.
        ReadMixingMatrix(R->MixingMatrix);
        if (R->MixingMatrixEnabled) Apply(R->MixingMatrix);
    }
}

void TFrameMatrixMixing::CellEdited(int Row, int Column) {
    // Texts set by the frame itself also send cellChanged; they are handled where they are set.
    if (mFilling) return;
    TOutputChannel* R = Route();
    if (!R) return;
    ReadMixingMatrix(R->MixingMatrix);
    // Only a matrix in force is applied: with matrix mixing off the route keeps the default matrix.
    if (R->MixingMatrixEnabled) Apply(R->MixingMatrix);
    // Brings the slider and level to the typed gain. An edit in another cell leaves them alone,
    // since they belong to the current one.
    if (Row == StringGrid1->currentRow() && Column == StringGrid1->currentColumn()) CellSelected(Row, Column);
}

void TFrameMatrixMixing::EnableClick() {
    // Set while UpdateMatrixMixingPanel shows the route's state in the box.
    if (NoCheckBoxMixingMatrixEnableUpdate) return;
    TOutputChannel* R = Route();
    if (!mForm.EditInputAudioDeviceStream || !mForm.EditOutputAudioDeviceStream || !R) {
        CheckBoxInputDeviceEnableMatrixMixing->setChecked(false);
        Error("Please first select an enabled input and output audio device.");
        return;
    }
    R->MixingMatrixEnabled = CheckBoxInputDeviceEnableMatrixMixing->isChecked();
    // Switching off sends the default matrix but leaves MixingMatrix untouched, so switching on
    // again restores the user's gains.
    Apply(R->MixingMatrixEnabled ? R->MixingMatrix : R->DefaultMixingMatrix);
}

// Applies and shows the default matrix but does not store it: MixingMatrix and the enabled state
// stay. The next edit reads the whole grid, so the default gains plus that edit then replace the
// stored matrix.
void TFrameMatrixMixing::ResetClick() {
    TOutputChannel* R = Route();
    if (!R) return;
    Apply(R->DefaultMixingMatrix);
    ShowMixingMatrix(R->DefaultMixingMatrix);
    CellSelected(StringGrid1->currentRow(), StringGrid1->currentColumn());
}

// Replaces the route's matrix with a computed one and turns matrix mixing on. The checks come
// first, so a refused click changes nothing.
void TFrameMatrixMixing::UpDownMixClick() {
    TInputAudioDeviceStream* In = mForm.EditInputAudioDeviceStream;
    TOutputAudioDeviceStream* Out = mForm.EditOutputAudioDeviceStream;
    if (!In || In->OutputChannels.empty()) return Warning("First please select and enable the input device.");
    if (!Out) return Warning("First please select an enabled output device.");
    if (Out->ChannelInfo.chans > 8) return Warning("Automatic up/down mixing only works with max. 8 output channels.");
    TOutputChannel* R = Route();
    if (!R) return Warning("First please select and enable the input device.");
    {
        // The box is ticked without a signal, and the flag is set directly below: EnableClick
        // would apply the old matrix before the new one exists.
        QSignalBlocker Guard(CheckBoxInputDeviceEnableMatrixMixing);
        CheckBoxInputDeviceEnableMatrixMixing->setChecked(true);
    }
    R->MixingMatrixEnabled = true;
    const int Ins = static_cast<int>(In->ChannelInfo.chans), Outs = static_cast<int>(Out->ChannelInfo.chans);
    // Gives the matrix its size for these channel counts; the next call then fills in the gains.
    CreateMixingMatrix(R->MixingMatrix, Ins, Outs);
    GetUpDownMixingMatrix(R->MixingMatrix, Ins, Outs);
    Apply(R->MixingMatrix);
    // The new matrix may differ in size from the one shown, so the grid is resized and titled
    // before it is filled.
    SetMatrixOutputChannelNames(Outs);
    SetMatrixInputChannelNames(Ins);
    ShowMixingMatrix(R->MixingMatrix);
    CellSelected(StringGrid1->currentRow(), StringGrid1->currentColumn());
}

std::string TFrameMatrixMixing::PresetFolder() { return GetUserDataFolder() + "Matrix mixing presets/"; }

void TFrameMatrixMixing::LoadMatrixMixingPresets(int InputChannels, int OutputChannels) {
    // Kept before clear(), which also empties the edit field.
    const QString Text = ComboBoxMatrixMixingPresets->currentText();
    MatrixMixingPresets.clear();
    ComboBoxMatrixMixingPresets->clear();
    for (const std::string& File : ListPresetFiles(PresetFolder())) {
        TMatrixMixingPreset P;
        LoadMatrixMixingPreset(File, P);
        // Lists just the presets that fit the grid: one for 2 inputs and 6 outputs does not appear
        // for a 2 by 2 route. A skipped preset goes into neither list, so item and vector indexes
        // stay equal.
        if (P.InputChannels != InputChannels || P.OutputChannels != OutputChannels) continue;
        ComboBoxMatrixMixingPresets->addItem(QString::fromStdString(P.Name));
        MatrixMixingPresets.push_back(std::move(P));
    }
    // The typed text stays: it may be a name that is not (yet) a preset.
    ComboBoxMatrixMixingPresets->setCurrentIndex(-1);
    ComboBoxMatrixMixingPresets->setEditText(Text);
}

// Reads the preset files, not the combo box, because that omits presets made for other channel
// counts. Case is ignored, so "Movie" and "movie" are the same name.
bool TFrameMatrixMixing::MatrixMixingPresetAlreadyExists(const std::string& Name) const {
    for (const std::string& File : ListPresetFiles(PresetFolder())) {
        TMatrixMixingPreset P;
        LoadMatrixMixingPreset(File, P);
        if (SameTextIgnoringCase(P.Name, Name)) return true;
    }
    return false;
}

void TFrameMatrixMixing::MatrixMixingCreatePreset() {
    const std::string Name = ComboBoxMatrixMixingPresets->currentText().toStdString();
    const std::string File = PresetFolder() + SafeFileName(Name) + ".ini";
    std::vector<std::string> Listed;
    for (int i = 0; i < ComboBoxMatrixMixingPresets->count(); ++i)
        Listed.push_back(ComboBoxMatrixMixingPresets->itemText(i).toStdString());
    // A name is taken if a preset of any size bears it or if its file exists, which also covers
    // different names that SafeFileName maps to one file.
    switch (CheckNewPresetName(Name, Listed, [&](const std::string& N) {
        return MatrixMixingPresetAlreadyExists(N) || QFile::exists(QString::fromStdString(File));
    })) {
    case TNewPresetCheck::NoName: return Warning("First please enter a new preset name.");
    case TNewPresetCheck::NoFreeSlot: return Error("No more free matrix mixing preset slots.");
    case TNewPresetCheck::Exists:
        return Error("A matrix mixing preset with this name already exists.\nPlease enter a different preset name!");
    case TNewPresetCheck::Ok: break;
    }
    TOutputChannel* R = Route();
    TMatrixMixingPreset P;
    P.Name = Name;
    // Copied for its size: ReadMixingMatrix fills in just the cells the matrix has. The gains
    // themselves come from the grid, so a new preset holds what is shown, for instance the default
    // matrix after "R".
    if (R) P.MixingMatrix = R->MixingMatrix;
    ReadMixingMatrix(P.MixingMatrix);
    P.InputChannels = P.MixingMatrix.empty() ? 0 : static_cast<int>(P.MixingMatrix.front().size());
    P.OutputChannels = static_cast<int>(P.MixingMatrix.size());
    P.ApplyFaded = CheckBoxMixingMatrixApplyFaded->isChecked();
    SaveMatrixMixingPreset(File, P);
    if (QFile::exists(QString::fromStdString(File)))
        Information("Matrix mixing preset created: " + Name);
    else
        Error("Error while creating matrix mixing preset: " + Name);
    // Reloading drops the selection and the loop below finds the new preset by name. Selecting it
    // from code does not send activated, so the route is not touched.
    LoadMatrixMixingPresets(P.InputChannels, P.OutputChannels);
    for (int i = 0; i < ComboBoxMatrixMixingPresets->count(); ++i)
        if (SameTextIgnoringCase(ComboBoxMatrixMixingPresets->itemText(i).toStdString(), Name))
            ComboBoxMatrixMixingPresets->setCurrentIndex(i);
}

int TFrameMatrixMixing::SelectedPresetIndex() const {
    // A name typed over the selection is no selection.
    const int Index = ComboBoxMatrixMixingPresets->currentIndex();
    if (Index < 0 || Index >= int(MatrixMixingPresets.size())) return -1;
    return ComboBoxMatrixMixingPresets->currentText() == ComboBoxMatrixMixingPresets->itemText(Index) ? Index : -1;
}

void TFrameMatrixMixing::MixingMatrixSaveCurrentPrest() {
    const int Index = SelectedPresetIndex();
    // A text that matches no selected item is taken as the name of a new preset.
    if (Index < 0) return MatrixMixingCreatePreset();
    // A reference, so the entry in memory changes along with the file and choosing it again shows
    // the saved gains.
    TMatrixMixingPreset& P = MatrixMixingPresets[Index];
    // The route's own matrix, not the grid (which may show the default matrix after "R").
    if (TOutputChannel* R = Route()) P.MixingMatrix = R->MixingMatrix;
    SaveMatrixMixingPreset(P.FileName, P);
    if (QFile::exists(QString::fromStdString(P.FileName))) Information("Matrix mixing preset saved: " + P.Name);
}

void TFrameMatrixMixing::MatrixMixingDeletePreset() {
    const int Index = SelectedPresetIndex();
    if (Index < 0)
        return Error("Please select a matrix mixing preset from the list first.");
    const TMatrixMixingPreset P = MatrixMixingPresets[Index];
    if (QFile::remove(QString::fromStdString(P.FileName)))
        Information("Successfully deleted matrix mixing preset: " + P.Name);
    else
        Error("Error while deleting matrix mixing preset: " + P.Name);
    // Inputs come first: the grid's columns are the input channels and its rows the outputs. The
    // reload also runs after a failed removal, so the list matches the folder.
    LoadMatrixMixingPresets(StringGrid1->columnCount(), StringGrid1->rowCount());
}

void TFrameMatrixMixing::PresetSelected(int Index) {
    if (Index < 0 || Index >= int(MatrixMixingPresets.size())) return;
    // The gains reach the route by way of the grid, so the route's matrix keeps its own size. The
    // preset fits because the list holds presets with the channel counts it was loaded for.
    ShowMixingMatrix(MatrixMixingPresets[Index].MixingMatrix);
    if (TOutputChannel* R = Route()) {
        ReadMixingMatrix(R->MixingMatrix);
        // With matrix mixing off the preset is stored in the route and shown, but the sound does
        // not change until "Enable" is ticked.
        if (R->MixingMatrixEnabled) Apply(R->MixingMatrix);
    }
    // Filling the grid ran under mFilling, so the slider and level still show the old gain of the
    // current cell until this call.
    CellSelected(StringGrid1->currentRow(), StringGrid1->currentColumn());
}

}  // namespace lanternmix
