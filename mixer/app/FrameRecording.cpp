/*
 * Lets the user choose a file name, format, sample rate, bit depth, channels and bit rate for one
 * audio stream, then starts or stops recording it and shows its progress. The settings live in the
 * DeviceRecording of the stream selected in the main form; the widgets are an editing copy that
 * UpdateFromStream fills and the signal handlers write back. A start reads the widgets once more,
 * checks the limits and only then calls the stream. A one-second timer polls the stream, so the
 * panel follows recordings that end without a click here. The selected stream may be null, so each
 * path tests it before use.
 */
#include "FrameRecording.h"

#include "FormMain.h"
#include "HelperQuarrin.h"
#include "QtMessageService.h"
#include "Recording.h"
#include "RecordingPanelRules.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <platform/os/File.h>

#include <cmath>
#include <filesystem>

namespace lanternmix {

namespace {

// Returns void so that a caller can write "return Error(...)" and show the text and leave in one
// statement.
void Error(const std::string& Text) { MessageBoxes().ShowMessage(TMessageKind::Error, Text, TMessageButtons::Cancel); }

// The box is created without a parent; adding it to the panel's layout gives it one, and the panel
// then deletes it.
QComboBox* List(const QStringList& Items, int Selected) {
    auto* Box = new QComboBox;
    Box->addItems(Items);
    Box->setCurrentIndex(Selected);
    return Box;
}

/// The Qt form of a "description|pattern|..." filter.
QString QtFilter(const QString& Filter) {
    // Descriptions and patterns alternate, so the step of 2 keeps the descriptions: "A|*.a|B|*.b"
    // becomes "A;;B". Qt takes the patterns from the parentheses inside a description. A last part
    // without a partner is dropped.
    const QStringList Parts = Filter.split('|');
    QStringList Out;
    for (int i = 0; i + 1 < Parts.size(); i += 2) Out << Parts[i];
    return Out.join(";;");
}

}  // namespace

TFrameRecording::TFrameRecording(TFormMain& Form, QWidget* Parent) : QGroupBox(" Recording: ", Parent), mForm(Form) {
    setObjectName("GroupBoxRecording");
    auto* L = new QGridLayout(this);
    L->setVerticalSpacing(4);
    L->setContentsMargins(6, 6, 6, 6);
    EditInputRecordingFileName = new QLineEdit(
        QDir(QStandardPaths::writableLocation(QStandardPaths::MusicLocation)).filePath("Recording.wav"));
    Button3 = new QPushButton("...");
    Button3->setFixedWidth(28);
    L->addWidget(new QLabel("File name:"), 0, 0);
    L->addWidget(EditInputRecordingFileName, 0, 1, 1, 3);
    L->addWidget(Button3, 0, 4);

    // The formats in two columns, so the panel fits beside the others on a
    // 1366 x 768 screen.
    auto* Formats = new QGroupBox(" Encoding format: ");
    auto* FL = new QGridLayout(Formats);
    FL->setVerticalSpacing(2);
    auto* Group = new QButtonGroup(this);
    // The button's index is also the index into kRecordingFormats, and the other methods rely on
    // that. Three rows are filled column by column: index 4 lands in row 4 % 3 = 1, column 4 / 3 =
    // 1.
    for (std::size_t i = 0; i < kRecordingFormats.size(); ++i) {
        FormatButtons[i] = new QRadioButton(kRecordingFormats[i].Caption);
        Group->addButton(FormatButtons[i], int(i));
        FL->addWidget(FormatButtons[i], int(i % 3), int(i / 3));
        // The clicked signal comes from the user and not from setChecked, so code that checks a
        // button must call FormatClicked itself.
        connect(FormatButtons[i], &QRadioButton::clicked, this, [this, i] { FormatClicked(int(i)); });
    }
    FormatButtons[0]->setChecked(true);
    // MP4 needs the command-line AAC encoder beside the program.
    const QString Encoders = QString::fromStdString(GetProgramFolder()) + "Encoders/";
    // Index 5 is a fixed position in kRecordingFormats, so reordering that table means changing
    // this line too. The test runs once, at construction. It only hides the button:
    // UpdateFromStream can still check it for a stream that already has this format.
    FormatButtons[5]->setVisible(QFile::exists(Encoders + "faac.exe") || QFile::exists(Encoders + "faac"));
    L->addWidget(Formats, 1, 0, 3, 2);

    // TakeCombos uses the item index to look up kRecordingSampleRates, so captions and table must
    // keep the same order: index 1, "48000 Hz", is read as kRecordingSampleRates[1]. The channel
    // and bit rate lists depend on their tables in the same way.
    ComboBoxInputDeviceRecordSampleRate =
        List({"44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "192000 Hz", "352800 Hz", "384000 Hz"}, 0);
    // Here the index itself is cast to TAudioBitDepth and back, so the items must follow the order
    // of that enum.
    ComboBoxInputDeviceRecordBitDepth = List({"16 bit", "24 bit", "32 bit", "32 bit float"}, 3);
    ComboBoxInputDeviceRecordChannels = List({"Mono", "Stereo", "4 channels", "4.1 channels", "5.1 channels",
                                              "7.1 channels", "As source", "Active pairs", "Active monos"},
                                             1);
    ComboBoxRecordBitRate = List({"128", "192", "256", "320"}, 3);
    L->addWidget(new QLabel("Sample rate:"), 1, 2);
    L->addWidget(ComboBoxInputDeviceRecordSampleRate, 1, 3, 1, 2);
    L->addWidget(new QLabel("Bit depth:"), 2, 2);
    L->addWidget(ComboBoxInputDeviceRecordBitDepth, 2, 3, 1, 2);
    L->addWidget(new QLabel("Channels:"), 3, 2);
    L->addWidget(ComboBoxInputDeviceRecordChannels, 3, 3, 1, 2);
    L->addWidget(new QLabel("Bit rate:"), 4, 2);
    L->addWidget(ComboBoxRecordBitRate, 4, 3);
    L->addWidget(new QLabel("kbps"), 4, 4);

    ToolButtonRecordInputDeviceStream = new QToolButton;
    ToolButtonRecordInputDeviceStream->setObjectName("ToolButtonRecordInputDeviceStream");
    ToolButtonRecordInputDeviceStream->setText(" Start recording ");
    ToolButtonRecordInputDeviceStream->setIcon(QIcon::fromTheme("media-record"));
    ToolButtonRecordInputDeviceStream->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolButtonRecordPause = new QToolButton;
    ToolButtonRecordPause->setIcon(QIcon::fromTheme("media-playback-pause"));
    ToolButtonRecordPause->setVisible(false);
    // The enabled state doubles as the panel's memory of showing a running recording: ShowRunning
    // sets it and UpdateInputRecordingStatus reads it.
    ToolButtonRecordPause->setEnabled(false);
    auto* Run = new QHBoxLayout;
    Run->addWidget(ToolButtonRecordInputDeviceStream);
    Run->addWidget(ToolButtonRecordPause);
    Run->addStretch(1);
    L->addLayout(Run, 4, 0, 1, 2);

    LabelETimeV = new QLabel("00:00:00");
    LabelEstTimeV = new QLabel("00:00:00");
    LabelFileSizeV = new QLabel("0 MB");
    LabelAverageBitRateValue = new QLabel("0 kbps");
    // The status one under the other: the longest title and value side by
    // side fit the panel's width, which the four in two rows did not.
    auto* Status = new QGridLayout;
    Status->setVerticalSpacing(1);
    Status->setHorizontalSpacing(10);
    Status->addWidget(new QLabel("Time elapsed:"), 0, 0);
    Status->addWidget(LabelETimeV, 0, 1);
    Status->addWidget(new QLabel("Estimated remaining space:"), 1, 0);
    Status->addWidget(LabelEstTimeV, 1, 1);
    Status->addWidget(new QLabel("Output file size:"), 2, 0);
    Status->addWidget(LabelFileSizeV, 2, 1);
    Status->addWidget(new QLabel("Average bit rate:"), 3, 0);
    Status->addWidget(LabelAverageBitRateValue, 3, 1);
    Status->setColumnStretch(1, 1);
    L->addLayout(Status, 6, 0, 1, 5);
    auto* Note = new QLabel(
        "Record the selected input or output device channel, all attributes will be applyed, EQ, VST DSP and volume "
        "level, excluding input channels' matrix mixing for input channels. ");
    Note->setWordWrap(true);
    Note->setMinimumHeight(3 * Note->fontMetrics().lineSpacing());  // a wrapped label's height is not asked for
    // ... nor does it ask the window for a height for its width, which made
    // the panels taller than the window at its default size.
    QSizePolicy NotePolicy = Note->sizePolicy();
    NotePolicy.setHeightForWidth(false);
    Note->setSizePolicy(NotePolicy);
    L->addWidget(Note, 7, 0, 1, 5);

    // The timer runs for the panel's whole life, not just during a recording; that is how an end
    // brought about elsewhere gets noticed.
    TimerRecording = new QTimer(this);
    TimerRecording->setInterval(1000);
    connect(TimerRecording, &QTimer::timeout, this, &TFrameRecording::UpdateInputRecordingStatus);
    TimerRecording->start();

    connect(Button3, &QPushButton::clicked, this, &TFrameRecording::ChooseFile);
    // The stream is looked up at the moment of the click, so a changed selection needs no
    // reconnecting. A null one is refused by the method itself.
    connect(ToolButtonRecordInputDeviceStream, &QToolButton::clicked, this,
            [this] { RecordFXDeviceStream(mForm.EditFXAudioDeviceStream); });
    // textChanged also fires for setText, so the names set by ChooseFile and FormatClicked reach
    // the stream through here. mLoading blocks it while UpdateFromStream shows a name that came
    // from the stream.
    connect(EditInputRecordingFileName, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream; S && !mLoading) S->DeviceRecording.FileName = Text.toStdString();
    });
    // activated reports a choice by the user, not setCurrentIndex, so loading a stream's settings
    // into the lists does not write half-loaded values back to it.
    for (QComboBox* Box : {ComboBoxInputDeviceRecordSampleRate, ComboBoxInputDeviceRecordBitDepth,
                           ComboBoxInputDeviceRecordChannels, ComboBoxRecordBitRate})
        connect(Box, &QComboBox::activated, this, [this] {
            if (TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream) TakeCombos(*S);
        });
}

// Falls back to the first format when no button is checked, so the result can always be used as an
// index.
int TFrameRecording::CheckedFormat() const {
    for (std::size_t i = 0; i < FormatButtons.size(); ++i)
        if (FormatButtons[i]->isChecked()) return int(i);
    return 0;
}

// Makes the file name, bit depth and stream agree with the format at Index. It does not check the
// button; callers in code do that first.
void TFrameRecording::FormatClicked(int Index) {
    const TRecordingFormat& F = kRecordingFormats[static_cast<std::size_t>(Index)];
    EditInputRecordingFileName->setText(
        QString::fromStdString(ChangeFileExtension(EditInputRecordingFileName->text().toStdString(), F.Extension)));
    // A bit depth the format cannot write moves to one it can, as if chosen
    // in the list: FLAC at the default "32 bit float" would refuse every take.
    const int Depth = ComboBoxInputDeviceRecordBitDepth->currentIndex();
    const TAudioBitDepth Fitting = BitDepthForFormat(F.Type, static_cast<TAudioBitDepth>(Depth));
    // This call does not emit activated, so the fitted depth is written to the stream separately
    // below. An index of -1, nothing selected, leaves both list and stream alone.
    if (Depth >= 0 && Fitting != Depth) ComboBoxInputDeviceRecordBitDepth->setCurrentIndex(Fitting);
    if (TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream) {
        S->DeviceRecording.EncodingPresetType = F.Type;
        if (Depth >= 0) S->DeviceRecording.BitDepth = Fitting;
    }
}

// Copies the four lists into the stream's record. A list without a selection has index -1; its
// field then keeps its value, and the tables are not read out of range.
void TFrameRecording::TakeCombos(TAudioDeviceStream& S) const {
    TAudioDeviceRecording& R = S.DeviceRecording;
    const int Rate = ComboBoxInputDeviceRecordSampleRate->currentIndex();
    const int Depth = ComboBoxInputDeviceRecordBitDepth->currentIndex();
    const int Chans = ComboBoxInputDeviceRecordChannels->currentIndex();
    const int Bits = ComboBoxRecordBitRate->currentIndex();
    if (Rate >= 0) R.SampleRate = kRecordingSampleRates[static_cast<std::size_t>(Rate)];
    if (Depth >= 0) R.BitDepth = static_cast<TAudioBitDepth>(Depth);
    if (Chans >= 0) R.Channels = kRecordingChannels[static_cast<std::size_t>(Chans)];
    if (Bits >= 0) R.BitRate = kRecordingBitRates[static_cast<std::size_t>(Bits)];
}

void TFrameRecording::ChooseFile() {
    const int Format = CheckedFormat();
    const QString Filter = QtFilter(kRecordingSaveFilter);
    const QStringList Filters = Filter.split(";;");
    // FilterIndex counts from 1 and the list from 0, so FilterIndex 3 picks Filters[2]. value()
    // gives an empty string, not a crash, for an index out of range.
    QString Chosen = Filters.value(kRecordingFormats[static_cast<std::size_t>(Format)].FilterIndex - 1);
    const QString File = QFileDialog::getSaveFileName(this, "Save recording as", EditInputRecordingFileName->text(), Filter,
                                                      &Chosen, QFileDialog::DontUseNativeDialog);
    // An empty name means the dialog was cancelled: name and format stay as they were.
    if (File.isEmpty()) return;
    EditInputRecordingFileName->setText(File);
    // The dialog has put the filter the user ended on into Chosen. A text not found gives -1 + 1 =
    // 0, which is below the 1-based numbering.
    const int FilterIndex = static_cast<int>(Filters.indexOf(Chosen)) + 1;
    for (std::size_t i = 0; i < kRecordingFormats.size(); ++i)
        if (kRecordingFormats[i].FilterIndex == FilterIndex) {
            FormatButtons[i]->setChecked(true);
            // Runs after the name is set, so the extension follows the chosen filter even if
            // another one was typed.
            FormatClicked(int(i));
        }
}

// Switches the button, the pause state and the labels together. When running, the labels are
// filled at once instead of up to a second later, at the next timer tick.
void TFrameRecording::ShowRunning(bool Running) {
    ToolButtonRecordInputDeviceStream->setText(Running ? " Stop recording " : " Start recording ");
    ToolButtonRecordInputDeviceStream->setIcon(QIcon::fromTheme(Running ? "media-playback-stop" : "media-record"));
    ToolButtonRecordPause->setEnabled(Running);
    if (Running) return UpdateInputRecordingStatus();
    LabelETimeV->setText("00:00:00");
    LabelEstTimeV->setText("00:00:00");
    LabelFileSizeV->setText("0 MB");
    LabelAverageBitRateValue->setText("0 kbps");
}

// Acts as a toggle: an active recording is stopped, otherwise one is started. The stop branch
// returns before the lists are read, so stopping does not change the stored settings.
void TFrameRecording::RecordFXDeviceStream(TAudioDeviceStream* S) {
    if (!S || !S->GetEnabled()) return Error("Please first select and enable an input or output audio device or channel pair.");
    TAudioDeviceRecording& R = S->DeviceRecording;
    if (R.RecordingActive) {
        // The chosen format stays in the record: a later save keeps it.
        S->StopRecording();
        ShowRunning(false);
        mForm.UpdateAllInputDeviceIcons();
        mForm.UpdateAllOutputDeviceIcons();
        return;
    }
    // The record must hold the panel's current choices before CheckRecordingLimits looks at it; a
    // stream whose lists were never touched would otherwise be checked with its old values.
    TakeCombos(*S);
    const TRecordingFormat& F = kRecordingFormats[static_cast<std::size_t>(CheckedFormat())];
    R.EncodingPresetType = F.Type;
    EditInputRecordingFileName->setText(
        QString::fromStdString(ChangeFileExtension(EditInputRecordingFileName->text().toStdString(), F.Extension)));
    const std::string Refusal = CheckRecordingLimits(R, S->IsASIORoot);
    if (!Refusal.empty()) return Error(Refusal);
    // Needed besides the textChanged handler: setting an unchanged text emits no signal, so a
    // default name nobody edited would not reach the stream.
    R.FileName = EditInputRecordingFileName->text().toStdString();
    try {
        S->StartRecording();
    } catch (const std::exception& E) {
        Error(E.what());
    }
    // The stream's own flag decides what is shown, so after a failed start the panel stays idle.
    // The icons are refreshed either way.
    if (R.RecordingActive) ShowRunning(true);
    mForm.UpdateAllInputDeviceIcons();
    mForm.UpdateAllOutputDeviceIcons();
}

void TFrameRecording::UpdateInputRecordingStatus() {
    TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream;
    if (!S) return;
    const TAudioDeviceRecording& R = S->DeviceRecording;
    // A recording stopped elsewhere (the engine, a failed device) shows as idle here.
    if (!R.RecordingActive) {
        // Resets the panel once, on the first tick after the end; ShowRunning(false) disables the
        // button, so later ticks do nothing.
        if (ToolButtonRecordPause->isEnabled()) ShowRunning(false);
        return;
    }
    const TDateTime Now = ToDateTime(GetRecordingClock().Now());
    // A TDateTime counts days, and a day has 86400000 ms. Rounding matters because the difference
    // of two such doubles can fall just below the whole value: 1499.9999 becomes 1500, not 1499.
    const std::int64_t Ms = std::llround((Now - R.RecordingStartTime) * 86400000.0);
    LabelETimeV->setText(QString::fromStdString(FormatElapsedTime(Ms)));
    std::error_code Ec;
    // The overload with an error code does not throw when the file cannot be read. Its return
    // value is then no real size, so 0 is passed on instead.
    const auto Size = std::filesystem::file_size(R.FileName, Ec);
    std::uint64_t Free = 0;
    const std::string Folder = std::filesystem::path(R.FileName).parent_path().string();
    // A bare file name has an empty parent path; "." asks for the space of the current folder,
    // where such a file is written.
    const bool FreeKnown = platform::os::freeSpace(Folder.empty() ? "." : Folder, Free) == 0;
    const TRecordingStatus Status = RecordingStatus(Ms, Ec ? 0 : Size, Free);
    // Without a rate, the size, remaining time and bit rate are blanked, while the elapsed time
    // set above stays visible.
    if (!Status.RateKnown) {
        for (QLabel* L : {LabelFileSizeV, LabelEstTimeV, LabelAverageBitRateValue}) L->clear();
        return;
    }
    LabelFileSizeV->setText(LocalNumber(FormatByteSize(Status.Bytes)));
    if (!FreeKnown) return;  // a missing folder leaves the rest as it is
    // A negative remaining time stands for more than a day, not for a full disk.
    LabelEstTimeV->setText(Status.RemainingMs < 0 ? QString(">24:00:00")
                                                  : "~" + QString::fromStdString(FormatMilliseconds(Status.RemainingMs)));
    LabelAverageBitRateValue->setText("~" + QString::number(Status.BitRateKbps) + " kbps");
}

// Shows the selected stream's settings. A value that matches no list entry leaves that list as it
// was. Name and bit depth must be loaded before the format loop, because FormatClicked takes both
// from the widgets and writes them to this stream.
void TFrameRecording::UpdateFromStream() {
    TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream;
    if (!S) return;
    const TAudioDeviceRecording& R = S->DeviceRecording;
    mLoading = true;
    if (!R.FileName.empty()) EditInputRecordingFileName->setText(QString::fromStdString(R.FileName));
    mLoading = false;
    for (std::size_t i = 0; i < kRecordingSampleRates.size(); ++i)
        if (kRecordingSampleRates[i] == R.SampleRate) ComboBoxInputDeviceRecordSampleRate->setCurrentIndex(int(i));
    for (std::size_t i = 0; i < kRecordingChannels.size(); ++i)
        if (kRecordingChannels[i] == R.Channels) ComboBoxInputDeviceRecordChannels->setCurrentIndex(int(i));
    if (R.BitDepth >= abd16bit && R.BitDepth <= abd32bitfloat) ComboBoxInputDeviceRecordBitDepth->setCurrentIndex(R.BitDepth);
    for (std::size_t i = 0; i < kRecordingBitRates.size(); ++i)
        if (kRecordingBitRates[i] == R.BitRate) ComboBoxRecordBitRate->setCurrentIndex(int(i));
    // A stream without a format yet takes the first one. A button that comes
    // on acts as a click: the file name's extension and the stream's format follow.
    for (std::size_t i = 0; i < kRecordingFormats.size(); ++i)
        if (kRecordingFormats[i].Type == R.EncodingPresetType || (i == 0 && R.EncodingPresetType == eptUnknown))
            if (!FormatButtons[i]->isChecked()) {
                FormatButtons[i]->setChecked(true);
                FormatClicked(int(i));
            }
    // Comes last so that the buttons and labels match this stream, whether it is recording or the
    // previously selected one was.
    ShowRunning(R.RecordingActive);
}

}  // namespace lanternmix
