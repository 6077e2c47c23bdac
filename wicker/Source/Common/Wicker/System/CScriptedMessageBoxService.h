#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "Wicker/System/IMessageBoxService.h"

namespace Wicker::System {

/// The in-process message-box service: records every box (caption, text,
/// type, buttons, auto-close) and answers with the scripted answers in order. With no
/// answer left it writes the box to stderr and closes it as nobody chose:
/// by its auto-close when it has one (-1), else as Escape would. Any thread.
class CScriptedMessageBoxService : public virtual IMessageBoxService {
public:
  struct SRecord {
    std::string caption;
    std::string text;
    std::uint32_t type;
    std::vector<std::string> buttons;
    int result;
    int autoCloseSeconds; // 0 or less: none
  };
  enum class EAnswer { Button, Escape, AutoClose };

  /// The next box presses the button of that id.
  void AnswerButton(int id);
  void AnswerEscape();
  void AnswerAutoClose();
  std::vector<SRecord> GetRecords() const;
  void ClearRecords();
  /// Whether boxes that nobody answered go to stderr (on by default).
  void SetEchoUnanswered(bool echo) { mEcho = echo; }

  int Run(CXDialogTemplate& box, void* owner) override;

private:
  mutable std::mutex mMutex;
  std::deque<std::pair<EAnswer, int>> mAnswers;
  std::vector<SRecord> mRecords;
  bool mEcho = true;
};

/// The service message boxes go through: the installed one, else a
/// process-wide CScriptedMessageBoxService without answers.
IMessageBoxService& GetMessageBoxService();
/// Installs a service (not owned; null: back to the in-process one); returns
/// the previous one.
IMessageBoxService* SetMessageBoxService(IMessageBoxService* service);

/// A custom box (the type's icon bits and 0x20000000 for the built-in
/// texts): the id of the button chosen, or -1 when it closed without one.
int ShowCustomMessageBox(void* owner, const char* text, const char* caption, std::uint32_t type,
                         const SMessageBoxParams& params);
/// Standard boxes with an OK button and the error, warning or information icon.
int ShowErrorMessage(void* owner, const char* text, const char* caption);
int ShowWarningMessage(void* owner, const char* text, const char* caption);
int ShowInfoMessage(void* owner, const char* text, const char* caption);

} // namespace Wicker::System
