#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Wicker/Core/IMessageLog.h"

namespace Wicker::CoreUtilities {

/// The in-memory log of a skin or model load: every message kept in logging
/// order with its severity (0 error, 1 warning, 2 information), shown
/// together at the end. One thread at a time; no lock.
class CMemMessageLog : public virtual Core::IMessageLog {
public:
  CMemMessageLog() = default;
  ~CMemMessageLog() override = default;

  /// Appends an entry unless level exceeds the log's limit (all levels).
  void Log(int severity, const char* text, unsigned level) override { LogMessage(severity, text, level); }
  void LogMessage(int severity, const char* text, unsigned level);
  void RemoveMessages(int severity);
  void Clear() { mEntries.clear(); }
  int GetMessagesCount(int severity) const;
  int GetAllMessagesCount() const { return static_cast<int>(mEntries.size()); }
  int GetSeverity(int index) const { return mEntries.at(static_cast<std::size_t>(index)).severity; }
  const char* GetText(int index) const { return mEntries.at(static_cast<std::size_t>(index)).text.c_str(); }

  /// The summary text of a load, or empty when no box is due: the errors
  /// (always), warnings and information as asked, under a head line naming
  /// the file of path ("the skin" without one). When the log holds neither
  /// errors nor shown warnings it first logs "Skin loading successful"
  /// (information). title receives the box's title.
  std::string BuildLoadingSummary(bool showWarnings, bool showInfo, const char* path, std::string& title,
                                  int& severity);
  /// Builds the summary and shows it in an error, warning or information box
  /// through the message-box service.
  void ShowLoadingSummary(void* owner, bool showWarnings, bool showInfo, const char* path);

private:
  struct SEntry {
    int severity;
    std::string text;
  };
  std::uint32_t mLevelLimit = 0xFFFFFFFFu;
  std::vector<SEntry> mEntries;
};

} // namespace Wicker::CoreUtilities
