// Connect commands: lookup by identifier and interface, the binding errors
// and the link pass.

#include <gtest/gtest.h>

#include <string>

#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/CoreUtilities/CMemMessageLog.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

namespace Wicker::AppEngine {
namespace {

using DataModel::ICaptureParam;
using DataModel::ICaptureString;
using DataModel::IConstCaptureParam;

// Offers one setter for each form the commands can call: by pointer, by reference, and by
// reference with a name.
class CTarget {
public:
  void SetSource(ICaptureParam* p) {
    source = p;
    // Counts calls rather than distinct sources, so connecting the same object twice shows.
    ++connects;
  }
  void SetRef(IConstCaptureParam& p) { constSource = &p; }
  void SetNamed(const char* n, IConstCaptureParam& p) {
    name = n;
    constSource = &p;
  }
  ICaptureParam* source = nullptr;
  IConstCaptureParam* constSource = nullptr;
  std::string name;
  int connects = 0;
};

class ConnectCommands : public ::testing::Test {
protected:
  // The two objects differ in what they expose: gain answers to both parameter interfaces, title
  // only to the string one. Asking for title as a parameter therefore finds the object but not the
  // interface, which is the "wrong object type" error.
  void SetUp() override {
    auto* gainObject = new Runtime::CDynamicObject;
    gainObject->AddInterfaceOf<ICaptureParam>(&gain, false);
    gainObject->AddInterfaceOf<IConstCaptureParam>(&gain, false);
    objects.AddObject("gain", gainObject, 1);
    auto* titleObject = new Runtime::CDynamicObject;
    titleObject->AddInterfaceOf<ICaptureString>(&title, false);
    objects.AddObject("title", titleObject, 1);
  }
  // Declared before the dictionary whose objects point at them, so they are destroyed after it.
  DataModel::Objects::CCaptureParam gain;
  DataModel::Objects::CCaptureString title;
  Runtime::CDynamicObjectsDictionary objects;
  CoreUtilities::CMemMessageLog log;
  // Takes the addresses of the dictionary and the log, so both have to stand above it.
  CObjectFinder finder{&objects, &log};
  CTarget target;
};

TEST_F(ConnectCommands, MessagesAndResults) {
  struct Case {
    const char* id;
    bool found;
    const char* message;
  };
  // An absent object and an object without the interface give different messages. A null
  // identifier is treated as unknown and prints as nothing before the colon.
  const Case cases[] = {
      {"gain", true, nullptr},
      {"nothing", false, "nothing: Unknown identifier (object does not exist)."},
      {"title", false, "title: Unknown parameter identifier (wrong object type)."},
      {nullptr, false, ": Unknown identifier (object does not exist)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id != nullptr ? c.id : "(null)");
    // A log and a target of its own for each case, so that a message or a connection from an
    // earlier row cannot hide a failure.
    CoreUtilities::CMemMessageLog caseLog;
    CObjectFinder caseFinder(&objects, &caseLog);
    CTarget caseTarget;
    TConnectCommand<CTarget, ICaptureParam> command(&caseFinder, &caseTarget, &CTarget::SetSource, c.id);
    EXPECT_EQ(command.Execute(), c.found);
    // On a failed lookup the setter is not called at all, so the target keeps its null.
    EXPECT_EQ(caseTarget.source != nullptr, c.found);
    if (c.message == nullptr) {
      EXPECT_EQ(caseLog.GetAllMessagesCount(), 0);
    } else {
      ASSERT_EQ(caseLog.GetAllMessagesCount(), 1);
      EXPECT_EQ(caseLog.GetSeverity(0), 0);
      EXPECT_STREQ(caseLog.GetText(0), c.message);
    }
  }
}

TEST_F(ConnectCommands, KindWords) {
  struct Case {
    const char* word;
    const char* expected;
  };
  // These words go into the error text between "Unknown" and "identifier", so a change here
  // changes what users read in the log.
  const Case cases[] = {
      {TSourceKind<IConstCaptureParam>::kWord, "read only parameter"},
      {TSourceKind<DataModel::IConstCaptureCustomProperty>::kWord, "read only custom property"},
      {TSourceKind<DataModel::ICaptureSurface>::kWord, "surface"},
      {TSourceKind<DataModel::Objects::IConstAction>::kWord, "action"},
      {TSourceKind<Core::IEventProvider>::kWord, "event"},
      {TSourceKind<DataModel::Objects::IConstParamInfo>::kWord, "parameter info"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.word, c.expected);
  // Shows the word in place: title exists but has no parameter interface, so the message speaks of
  // a "read only parameter".
  TConnectByRefCommand<CTarget, IConstCaptureParam> wrong(&finder, &target, &CTarget::SetRef, "title");
  EXPECT_FALSE(wrong.Execute());
  EXPECT_STREQ(log.GetText(0), "title: Unknown read only parameter identifier (wrong object type).");
}

TEST_F(ConnectCommands, ByIdPassesAliasElseId) {
  // The alias only changes the name the target receives; the lookup still goes by "gain". With a
  // null alias the identifier itself is passed on.
  TConnectByRefWithIdCommand<CTarget, IConstCaptureParam> withAlias(&finder, &target, &CTarget::SetNamed, "gain", "x");
  EXPECT_TRUE(withAlias.Execute());
  EXPECT_EQ(target.name, "x");
  TConnectByRefWithIdCommand<CTarget, IConstCaptureParam> plain(&finder, &target, &CTarget::SetNamed, "gain", nullptr);
  EXPECT_TRUE(plain.Execute());
  EXPECT_EQ(target.name, "gain");
  // Compared as interface pointers, since the address of a base inside an object can differ from
  // that of the object.
  EXPECT_EQ(target.constSource, static_cast<IConstCaptureParam*>(&gain));
}

TEST_F(ConnectCommands, LinkPassRunsAllAndAndsResults) {
  CLinkQueue queue;
  CTarget second;
  queue.Add(new TConnectCommand<CTarget, ICaptureParam>(&finder, &target, &CTarget::SetSource, "gain"));
  // The failing command stands in the middle on purpose: the one after it must still run, and its
  // success must not cover the failure in the overall result.
  queue.Add(new TConnectCommand<CTarget, ICaptureParam>(&finder, &target, &CTarget::SetSource, "missing"));
  queue.Add(new TConnectCommand<CTarget, ICaptureParam>(&finder, &second, &CTarget::SetSource, "gain"));
  EXPECT_FALSE(queue.RunAll(&log));
  // The pass empties the queue even when a command has failed, so nothing is left over to run
  // again.
  EXPECT_EQ(queue.GetCount(), 0);
  EXPECT_EQ(target.connects, 1);
  EXPECT_EQ(second.connects, 1);
  // The heading at severity 2 comes first and the error for "missing" follows at severity 0. The
  // two good links add no message.
  ASSERT_EQ(log.GetAllMessagesCount(), 2);
  EXPECT_EQ(log.GetSeverity(0), 2);
  EXPECT_STREQ(log.GetText(0), "Linking objects...");
  EXPECT_EQ(log.GetSeverity(1), 0);
  // Executing twice connects twice.
  TConnectCommand<CTarget, ICaptureParam> again(&finder, &target, &CTarget::SetSource, "gain");
  again.Execute();
  again.Execute();
  // One connection from the pass and two from the calls above: a command does not remember that it
  // has already run.
  EXPECT_EQ(target.connects, 3);
  CLinkQueue good;
  good.Add(new TConnectCommand<CTarget, ICaptureParam>(&finder, &second, &CTarget::SetSource, "gain"));
  // The log is optional; with null the pass still runs and gives its result.
  EXPECT_TRUE(good.RunAll(nullptr));
}

} // namespace
} // namespace Wicker::AppEngine
