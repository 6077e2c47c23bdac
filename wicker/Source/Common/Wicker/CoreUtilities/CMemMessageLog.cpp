/*
 * Collects load messages in a vector and turns them into one text for a message box.
 * ShowLoadingSummary calls BuildLoadingSummary, which picks the worst severity due for display,
 * then uses the severity it reports to choose the kind of box. Building a summary is not a pure
 * read: the success path appends an entry to the log it reports on.
 */
#include "Wicker/CoreUtilities/CMemMessageLog.h"

#include <algorithm>
#include <memory>

#include "Wicker/System/CScriptedMessageBoxService.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::CoreUtilities {

void CMemMessageLog::LogMessage(int severity, const char* text, unsigned level) {
  if (level > mLevelLimit)
    return;
  // Null text becomes an empty entry. Growth may move the entries, so pointers obtained earlier
  // from GetText must not be kept across this call.
  mEntries.push_back({severity, text != nullptr ? text : ""});
}

void CMemMessageLog::RemoveMessages(int severity) {
  // The remaining entries keep their logging order but move down, so their indices change.
  mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                [severity](const SEntry& e) { return e.severity == severity; }),
                 mEntries.end());
}

int CMemMessageLog::GetMessagesCount(int severity) const {
  return static_cast<int>(
      std::count_if(mEntries.begin(), mEntries.end(), [severity](const SEntry& e) { return e.severity == severity; }));
}

std::string CMemMessageLog::BuildLoadingSummary(bool showWarnings, bool showInfo, const char* path,
                                                std::string& title, int& severity) {
  std::unique_ptr<char[]> name(System::GetLastPathComponent(path));
  const std::string subject = name[0] != 0 ? name.get() : "the skin";
  std::string text;
  if (GetMessagesCount(kError) > 0) {
    text = "There were errors while loading " + subject + ":";
    for (const SEntry& e : mEntries) {
      if (e.severity == kError)
        text += "\n- error: " + e.text;
      else if (e.severity == kWarning && showWarnings)
        text += "\n- warning: " + e.text;
      else if (e.severity == kInformation && showInfo)
        text += "\n- info: " + e.text;
    }
    title = "SKARN Loading Error";
    severity = kError;
    return text;
  }
  // Warnings that are not to be shown fall through to the success path, even though they stay in
  // the log.
  if (GetMessagesCount(kWarning) > 0 && showWarnings) {
    text = "There were warnings while loading " + subject + ":";
    for (const SEntry& e : mEntries) {
      if (e.severity == kWarning)
        text += "\n- warning: " + e.text;
      else if (e.severity == kInformation && showInfo)
        text += "\n- info: " + e.text;
    }
    title = "SKARN Warning";
    severity = kWarning;
    return text;
  }
  // Logged before showInfo is tested, so the entry is added even when no text is returned, and
  // again on each further call. When shown, it is the last line.
  LogMessage(kInformation, "Skin loading successful", 0);
  title.clear();
  severity = kInformation;
  if (!showInfo)
    return std::string();
  text = "Information logged while loading " + subject + ":";
  for (const SEntry& e : mEntries)
    if (e.severity == kInformation)
      text += "\n- " + e.text;
  title = "SKARN Info";
  return text;
}

void CMemMessageLog::ShowLoadingSummary(void* owner, bool showWarnings, bool showInfo, const char* path) {
  std::string title;
  int severity = kInformation;
  const std::string text = BuildLoadingSummary(showWarnings, showInfo, path, title, severity);
  if (text.empty())
    return;
  if (severity == kError)
    System::ShowErrorMessage(owner, text.c_str(), title.c_str());
  else if (severity == kWarning)
    System::ShowWarningMessage(owner, text.c_str(), title.c_str());
  else
    System::ShowInfoMessage(owner, text.c_str(), title.c_str());
}

} // namespace Wicker::CoreUtilities
