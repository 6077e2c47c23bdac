#pragma once
// The one message-box service of the program: every box of the shell and of
// the engine goes through ShowMessage. Every text shown is kept in Messages;
// with an Answerer set (tests), no box is opened and the answerer decides.
// GUI thread.
#include "MessageService.h"

#include <functional>
#include <string>
#include <vector>

namespace lanternmix {

class TFormMain;

class TQtMessageService : public TMessageService {
public:
    TMessageAnswer ShowMessage(TMessageKind Kind, const std::string& Text, TMessageButtons Buttons) override;
    void RecordingStopped(TAudioDeviceStream& Stream) override;
    void CloseVSTDSPPluginEditors(unsigned DSPHandle) override;

    using TAnswerer = std::function<TMessageAnswer(TMessageKind, const std::string&, TMessageButtons)>;
    TAnswerer Answerer;
    std::vector<std::string> Messages;
    TFormMain* Form = nullptr;
};

/// The program's service (also set as the engine's).
TQtMessageService& MessageBoxes();

}  // namespace lanternmix
