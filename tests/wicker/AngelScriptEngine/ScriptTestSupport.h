#pragma once

#include <string>

#include <gtest/gtest.h>

#include "Wicker/AngelScriptEngine/CASEngine.h"
#include "Wicker/CoreUtilities/CMemMessageLog.h"

namespace Wicker::AngelScriptEngine::Testing {

/// Every message of a log as "<severity>|<text>" lines.
inline std::string Lines(const CoreUtilities::CMemMessageLog& log) {
  std::string lines;
  for (int i = 0; i < log.GetAllMessagesCount(); ++i)
    lines += std::to_string(log.GetSeverity(i)) + "|" + log.GetText(i) + "\n";
  return lines;
}

/// An initialised engine with its log.
class ScriptEngineTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(engine.Init(&log)) << Lines(log); }

  /// Runs text as a snippet of its own; true when it finished.
  bool Exec(const char* text) {
    std::unique_ptr<IASScript> script(engine.Compile(text, &log));
    return script != nullptr && script->Execute(&log);
  }

  CoreUtilities::CMemMessageLog log;
  CASEngine engine;
};

} // namespace Wicker::AngelScriptEngine::Testing
