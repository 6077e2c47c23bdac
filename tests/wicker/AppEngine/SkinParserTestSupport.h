/*
 * Captures what a skin parser reports and which elements it plays, so that tests can compare both
 * as plain text. Messages go into a log object that the test hands to the parser; elements arrive
 * through start and end handlers that wrap lambdas and append to one shared event list. A recorder
 * has to be built on a parser before the parse it should see, and has to stay alive and in place
 * as long as that parser may call its handlers. Messages and events pile up over several parses,
 * since nothing here clears them.
 */
#pragma once
// Shared pieces of the skin parser tests: a log that keeps every message, a
// recorder of the elements that reach registered handlers, and a parser
// built with both.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/Core/IMessageLog.h"

namespace skintest {

using Wicker::AppEngine::CSkinParser;
using Wicker::Containers::IConstNamedAttributes;

struct SMessage {
  int level;
  std::string text;
};

class CRecordingLog : public Wicker::Core::IMessageLog {
public:
  // A null text is stored as an empty string, because building a std::string from null is
  // undefined. The third argument is ignored.
  void Log(int severity, const char* text, unsigned) override { messages.push_back({severity, text ? text : ""}); }
  /// One line per message: level, ": ", text.
  std::string Lines() const {
    std::string all;
    for (const SMessage& m : messages)
      all += std::to_string(m.level) + ": " + m.text + "\n";
    return all;
  }
  // Matches the level exactly, not "this level or worse": Count(0) leaves out messages of level 1
  // and 2.
  int Count(int level) const {
    int n = 0;
    for (const SMessage& m : messages)
      n += m.level == level ? 1 : 0;
    return n;
  }
  // Looks for a part of a single message; text that runs over two messages is not found.
  bool Contains(const std::string& text) const {
    for (const SMessage& m : messages)
      if (m.text.find(text) != std::string::npos)
        return true;
    return false;
  }
  std::vector<SMessage> messages;
};

/// A start handler calling a function.
class CStartCommand : public CSkinParser::TStartHandler {
public:
  // The function is called straight from Execute, so whatever it captures by reference must
  // outlive the last parse. Its result is handed back to the parser unchanged.
  explicit CStartCommand(std::function<bool(const IConstNamedAttributes&)> f) : mF(std::move(f)) {}
  bool Execute(const IConstNamedAttributes& a) override { return mF(a); }

private:
  std::function<bool(const IConstNamedAttributes&)> mF;
};

class CEndCommand : public CSkinParser::TEndHandler {
public:
  explicit CEndCommand(std::function<bool()> f) : mF(std::move(f)) {}
  bool Execute() override { return mF(); }

private:
  std::function<bool()> mF;
};

/// Records "<name attr=value ...>" and "</name>" of the handled names, with
/// the attributes asked for.
class CEventRecorder {
public:
  CEventRecorder(CSkinParser& parser, std::initializer_list<const char*> names,
                 std::vector<std::string> shown = {"v", "id"}) {
    // The handlers read this list through the recorder when an element arrives, not when they are
    // registered.
    mShown = std::move(shown);
    for (const char* name : names)
      Register(parser, name);
  }
  void Register(CSkinParser& parser, const std::string& name) {
    // The name is captured by value, since the caller's string may be gone when the handler runs;
    // the recorder is captured by address, so it must not be copied or moved while registered.
    parser.RegisterStartHandler(name.c_str(), new CStartCommand([this, name](const IConstNamedAttributes& a) {
                                  std::string event = name;
                                  // Attributes come out in the order of the shown list, not that
                                  // of the markup, and absent ones are skipped. With the default
                                  // list, <W id='a' v='1'/> gives "W v=1 id=a".
                                  for (const std::string& key : mShown)
                                    if (const char* v = a.GetValue(key.c_str()))
                                      event += " " + key + "=" + v;
                                  events.push_back(event);
                                  return true;
                                }));
    parser.RegisterEndHandler(name.c_str(), new CEndCommand([this, name] {
                                events.push_back("/" + name);
                                return true;
                              }));
  }
  // Events are joined by commas with none in front, so a single empty W gives "W,/W" and no events
  // give an empty string.
  std::string Joined() const {
    std::string all;
    for (const std::string& e : events)
      all += (all.empty() ? "" : ",") + e;
    return all;
  }
  std::vector<std::string> events;

private:
  std::vector<std::string> mShown;
};

} // namespace skintest
