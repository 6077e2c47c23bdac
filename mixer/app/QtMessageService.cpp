/*
 * Shows message boxes for callers that know nothing of Qt and passes two engine notifications on
 * to the windows. Each text is recorded first, then answered either by the Answerer or by a modal
 * box whose button is mapped back to a TMessageAnswer.
 */
#include "QtMessageService.h"

#include "FormMain.h"
#include "FormVSTHost.h"
#include "MixerPanels.h"

#include <QApplication>
#include <QMessageBox>

namespace lanternmix {

TMessageAnswer TQtMessageService::ShowMessage(TMessageKind Kind, const std::string& Text, TMessageButtons Buttons) {
    // Recorded before the branch, so Messages holds the text whichever way the answer comes.
    Messages.push_back(Text);
    if (Answerer) return Answerer(Kind, Text, Buttons);
    QMessageBox Box(Kind == TMessageKind::Error     ? QMessageBox::Critical
                    : Kind == TMessageKind::Warning ? QMessageBox::Warning
                                                    : QMessageBox::Information,
                    "Lanternmix", QString::fromStdString(Text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    switch (Buttons) {
    case TMessageButtons::Cancel: Box.setStandardButtons(QMessageBox::Cancel); break;
    case TMessageButtons::Ok: Box.setStandardButtons(QMessageBox::Ok); break;
    case TMessageButtons::YesCancel: Box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel); break;
    case TMessageButtons::YesNo: Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case TMessageButtons::OkCancel: Box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    switch (Box.exec()) {
    case QMessageBox::Yes: return TMessageAnswer::Yes;
    case QMessageBox::No: return TMessageAnswer::No;
    case QMessageBox::Ok: return TMessageAnswer::Ok;
    // Takes Cancel and any result not named above. A Yes/No box offers no Cancel, so its callers
    // get No instead.
    default: return Buttons == TMessageButtons::YesNo ? TMessageAnswer::No : TMessageAnswer::Cancel;
    }
}

void TQtMessageService::RecordingStopped(TAudioDeviceStream& Stream) {
    // Dropped silently while no form is set or the form has no panels yet.
    if (Form && Form->Panels) Form->Panels->RecordingStopped(Stream);
}

void TQtMessageService::CloseVSTDSPPluginEditors(unsigned DSPHandle) { TFormVSTHost::CloseEditorsOf(DSPHandle); }

TQtMessageService& MessageBoxes() {
    // Built on the first call; later calls return the same object, so an Answerer or Form set once
    // holds for all callers.
    static TQtMessageService Service;
    return Service;
}

}  // namespace lanternmix
