/*
 * Checks a message log kept in memory and the summary box it shows after loading. Severities are 0
 * for errors, 1 for warnings and 2 for information. Fill writes the entries, ShowLoadingSummary
 * turns them into one box, and a scripted service records that box in place of a real one.
 */
#include "Wicker/CoreUtilities/CMemMessageLog.h"

#include <gtest/gtest.h>

#include <string>

#include "Wicker/System/CScriptedMessageBoxService.h"

using Wicker::CoreUtilities::CMemMessageLog;
using Wicker::System::CScriptedMessageBoxService;

namespace {

/// Routes boxes to a scripted service for the test's life.
struct CBoxes {
  // The service is declared before previous because previous's initialiser installs its address.
  // It also outlives the destructor body that puts the old service back.
  CScriptedMessageBoxService service;
  Wicker::System::IMessageBoxService* previous;
  CBoxes() : previous(Wicker::System::SetMessageBoxService(&service)) { service.SetEchoUnanswered(false); }
  ~CBoxes() { Wicker::System::SetMessageBoxService(previous); }
};

// Each digit is one entry's severity and its position gives the text: "0121" logs m0 as an error,
// m1 as a warning, m2 as information and m3 as a warning.
void Fill(CMemMessageLog& log, const char* severities) {
  int n = 0;
  for (const char* s = severities; *s != 0; ++s)
    log.LogMessage(*s - '0', ("m" + std::to_string(n++)).c_str(), 0);
}

} // namespace

TEST(CMemMessageLog, CountsAndRemovesBySeverity) {
  CMemMessageLog log;
  Fill(log, "0121");
  EXPECT_EQ(log.GetAllMessagesCount(), 4);
  EXPECT_EQ(log.GetMessagesCount(1), 2);
  log.RemoveMessages(1);
  ASSERT_EQ(log.GetAllMessagesCount(), 2);
  // Removal closes the gaps, so m2 moves from index 2 to index 1.
  EXPECT_EQ(log.GetSeverity(0), 0);
  EXPECT_EQ(log.GetSeverity(1), 2);
  EXPECT_STREQ(log.GetText(1), "m2");
  log.Clear();
  EXPECT_EQ(log.GetAllMessagesCount(), 0);
}

TEST(CMemMessageLog, LoadingSummaryTexts) {
  // The title follows the most serious severity that is shown; the flags hide warnings and
  // information, but not errors. The path is cut to its last component, ignoring a trailing slash,
  // and null or "" becomes "the skin". The information box ends with the success entry.
  struct Case {
    const char* severities;
    bool warnings, info;
    const char* path;
    const char* title; // "" : no box
    const char* text;
  };
  const Case cases[] = {
      {"012", true, true, "C:\\Skins\\Main\\skin.xml", "SKARN Loading Error",
       "There were errors while loading skin.xml:\n- error: m0\n- warning: m1\n- info: m2"},
      {"0121", false, false, nullptr, "SKARN Loading Error", "There were errors while loading the skin:\n- error: m0"},
      {"12", true, true, "/home/u/skins/blue/", "SKARN Warning",
       "There were warnings while loading blue:\n- warning: m0\n- info: m1"},
      {"1", false, false, "a.xml", "", ""},
      {"22", true, true, "", "SKARN Info",
       "Information logged while loading the skin:\n- m0\n- m1\n- Skin loading successful"},
      {"", false, true, nullptr, "SKARN Info", "Information logged while loading the skin:\n- Skin loading successful"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.severities);
    // A fresh service for each case keeps earlier boxes out of the record count.
    CBoxes boxes;
    CMemMessageLog log;
    Fill(log, c.severities);
    log.ShowLoadingSummary(nullptr, c.warnings, c.info, c.path);
    const auto records = boxes.service.GetRecords();
    if (*c.title == 0) {
      EXPECT_TRUE(records.empty());
      // The log still gained the success entry.
      EXPECT_STREQ(log.GetText(log.GetAllMessagesCount() - 1), "Skin loading successful");
      EXPECT_EQ(log.GetSeverity(log.GetAllMessagesCount() - 1), 2);
      continue;
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].caption, c.title);
    EXPECT_EQ(records[0].text, c.text);
    EXPECT_EQ(records[0].buttons, std::vector<std::string>{"OK"});
  }
}
