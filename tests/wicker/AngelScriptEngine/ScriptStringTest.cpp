// The script string type against AngelScript's own string add-on: the same
// declarations, the same results wherever the add-on is safe, and bounds and
// errors where it is not.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <scriptarray.h>
#include <scriptfile.h>
#include <scriptstdstring.h>

#include "TempFolder.h"
#include "Wicker/AngelScriptEngine/ScriptFiles.h"
#include "Wicker/AngelScriptEngine/ScriptString.h"

namespace Wicker::AngelScriptEngine {
namespace {

using namespace AngelScript;

// The engine hands back the pointer given to SetMessageCallback as the second argument, here the
// mMessages of CBareEngine. Just the text is kept, so two engines can be compared without
// sections, rows or severities.
void CollectMessage(const asSMessageInfo* message, void* lines) {
  *static_cast<std::string*>(lines) += std::string(message->message) + "\n";
}

/// A bare engine with one of the two string types, the array type and the
/// file type.
class CBareEngine {
public:
  // The order of registration matters: the utilities declare split and join with array<string>, so
  // the string and the array must exist by then, and the file's methods take and return strings.
  // Both branches keep one order and differ in the string, utility and file parts. The bound
  // counts bytes, 1 048 576 by default, and has no effect on the add-on's engine.
  explicit CBareEngine(bool ours, std::size_t bound = 1u << 20) : mEngine(asCreateScriptEngine()) {
    mEngine->SetMessageCallback(asFUNCTION(CollectMessage), &mMessages, asCALL_CDECL);
    if (ours) {
      RegisterScriptString(mEngine, bound);
      RegisterScriptArray(mEngine, true);
      RegisterScriptStringUtils(mEngine);
      RegisterScriptFileBounded(mEngine);
    } else {
      RegisterStdString(mEngine);
      RegisterScriptArray(mEngine, true);
      RegisterStdStringUtils(mEngine);
      RegisterScriptFile(mEngine);
    }
  }
  // The engine shuts down in the destructor's body, before the members go, so mMessages and
  // mFolders still exist while it may use them.
  ~CBareEngine() { mEngine->ShutDownAndRelease(); }
  /// The folders its scripts' files may lie in (ScriptFiles.h).
  void SetFileFolders(std::vector<std::string> folders) {
    // The list is stored in the member before its address is handed over, so what the engine is
    // given outlives the caller's argument.
    mFolders = std::move(folders);
    SetScriptFileFolders(mEngine, &mFolders);
  }
  // A copy would release the same engine twice, and its callback would still write into the
  // mMessages of the first object.
  CBareEngine(const CBareEngine&) = delete;
  CBareEngine& operator=(const CBareEngine&) = delete;

  /// "= <text>" when `string f() { body }` returned, "! <exception>" when it
  /// raised one, "build: <messages>" when it did not compile.
  std::string Run(const std::string& body) {
    // Messages pile up over the engine's life, those of registration included; clearing them
    // leaves the "build:" outcome with this body's messages alone.
    mMessages.clear();
    // asGM_ALWAYS_CREATE replaces a module of the same name, also one left behind by a body that
    // did not compile, so no body sees the declarations of an earlier one.
    asIScriptModule* module = mEngine->GetModule("test", asGM_ALWAYS_CREATE);
    const std::string code = "string f() { " + body + " }";
    module->AddScriptSection("test", code.c_str(), code.size());
    if (module->Build() < 0)
      return "build: " + mMessages;
    asIScriptContext* context = mEngine->CreateContext();
    context->Prepare(module->GetFunctionByName("f"));
    // Anything but a normal end or an exception, such as a suspended or aborted context, becomes
    // "ended" with its number and so matches no expected outcome.
    const int result = context->Execute();
    // The outcome is a copy, because the returned object and the exception's text belong to the
    // context and go with its Release below. The return object is read as a std::string for both
    // engines, so a registered string type has to be laid out as one.
    std::string outcome;
    if (result == asEXECUTION_FINISHED)
      outcome = "= " + *static_cast<std::string*>(context->GetReturnObject());
    else if (result == asEXECUTION_EXCEPTION)
      outcome = std::string("! ") + context->GetExceptionString();
    else
      outcome = "ended " + std::to_string(result);
    context->Release();
    module->Discard();
    return outcome;
  }

  /// Every declaration of the types and the global functions, sorted.
  std::vector<std::string> Declarations() const {
    std::vector<std::string> lines;
    for (const char* name : {"string", "file"}) {
      asITypeInfo* type = mEngine->GetTypeInfoByName(name);
      // A missing type becomes a line of its own, so the comparison shows it as a difference and
      // the calls below are not made on null.
      if (type == nullptr) {
        lines.push_back(std::string("no type ") + name);
        continue;
      }
      // Flags and size are part of the comparison too: a type that turned from a value into a
      // reference type would differ here even with the same methods.
      lines.push_back(std::string(name) + " flags " + std::to_string(type->GetFlags()) + " size " +
                      std::to_string(type->GetSize()));
      for (asUINT i = 0; i < type->GetBehaviourCount(); ++i) {
        asEBehaviours behaviour;
        asIScriptFunction* function = type->GetBehaviourByIndex(i, &behaviour);
        lines.push_back("behaviour " + std::to_string(behaviour) + " " + function->GetDeclaration(true, false, true));
      }
      // A reference type is created through factories, while the constructors of a value type are
      // among the behaviours above, so both lists are needed.
      for (asUINT i = 0; i < type->GetFactoryCount(); ++i)
        lines.push_back(std::string("factory ") + type->GetFactoryByIndex(i)->GetDeclaration(true, false, true));
      for (asUINT i = 0; i < type->GetMethodCount(); ++i)
        lines.push_back(std::string("method ") + type->GetMethodByIndex(i)->GetDeclaration(true, false, true));
      for (asUINT i = 0; i < type->GetPropertyCount(); ++i)
        lines.push_back(std::string("property ") + type->GetPropertyDeclaration(i));
    }
    for (asUINT i = 0; i < mEngine->GetGlobalFunctionCount(); ++i)
      lines.push_back(std::string("global ") + mEngine->GetGlobalFunctionByIndex(i)->GetDeclaration(true, false, true));
    // Sorting takes the order of registration out of the comparison. Duplicates stay, so a
    // declaration made twice still shows.
    std::sort(lines.begin(), lines.end());
    return lines;
  }

private:
  asIScriptEngine* mEngine;
  std::string mMessages;
  std::vector<std::string> mFolders;
};

// Whole lists are compared, so a missing, an extra or a changed declaration fails alike.
// Declarations asks for parameter names as well, which makes a renamed parameter a difference.
TEST(ScriptStringTest, DeclaresWhatTheAddOnDeclares) {
  CBareEngine addOn(false);
  CBareEngine ours(true);
  EXPECT_EQ(ours.Declarations(), addOn.Declarations());
}

// Nothing is written down as expected: the add-on's engine runs the same body and its outcome is
// the measure. Traced by hand, "held" becomes "heXYld" after insert(2, "XY"), "eXYld" after
// erase(0, 1), "eXY" after erase(3), which drops the rest, and "eXY!" at the end.
TEST(ScriptStringTest, GivesTheAddOnsResultsWhereverItIsSafe) {
  // Each body returns a string; each line's outcome must be the add-on's.
  const char* const bodies[] = {
      "return \"ab\" + \"cd\" + \"tab\\there\\x41\";",
      "string s = \"abc\"; s += \"def\"; s += s; return s;",
      "string s; s = 3.25; s += 1e20; s += -0.0; return s + \"|\" + (1.0 / 3) + \"|\" + 1e-7;",
      "float f = 2.5f; return f + \"y\" + (1.0f / 3);",
      "return \"n\" + int64(-42) + \"|\" + (uint64(18446744073709551615) + \"\") + \"|\" + int(7);",
      "string s; s = int64(-5); s += uint64(6); return s;",
      "string s = \"b\"; s = true; s += false; return s + true + \"|\" + (false + s);",
      "return \"hello\".substr(1, 3) + \"|\" + \"hello\".substr(10) + \"|\" + \"hello\".substr(2, -1) + \"|\" + "
      "\"hello\".substr(0, 0) + \"|\" + \"hello\".substr();",
      "return \"\" + \"abcabc\".findFirst(\"c\") + \",\" + \"abcabc\".findFirst(\"c\", 3) + \",\" + "
      "\"abcabc\".findLast(\"b\") + \",\" + \"abcabc\".findLast(\"b\", 3) + \",\" + \"abc\".findFirst(\"z\") + \",\" "
      "+ \"abcabc\".findFirstOf(\"cb\") + \",\" + \"abcabc\".findFirstNotOf(\"ab\") + \",\" + "
      "\"abcabc\".findLastOf(\"a\") + \",\" + \"abcabc\".findLastNotOf(\"c\") + \",\" + \"abc\".findFirst(\"\", 5) + "
      "\",\" + \"abc\".findLastOf(\"c\", 1) + \",\" + \"abc\".findFirstNotOf(\"abc\");",
      "string s = \"held\"; s.insert(2, \"XY\"); s.erase(0, 1); s.erase(3); s.insert(3, \"!\"); return s;",
      "string s = \"abc\"; s.resize(5); s[3] = 65; s.resize(4); return s + s.length();",
      "string s = \"a\"; return \"\" + s[5];",
      "const string s = \"abc\"; return \"\" + s[1] + s.length() + s.isEmpty() + string().isEmpty();",
      "return \"\" + (\"a\" < \"b\") + (\"b\" < \"a\") + (\"a\" == \"a\") + (\"a\" != \"b\") + (\"abc\" > \"abd\") + "
      "(\"ab\" <= \"ab\") + (\"\" < \"a\");",
      "return formatInt(42) + \"|\" + formatInt(-42, \"+\", 6) + \"|\" + formatInt(42, \"0\", 6) + \"|\" + "
      "formatInt(42, \"l\", 6) + \"|\" + formatInt(255, \"h\") + \"|\" + formatInt(255, \"H\", 4) + \"|\" + "
      "formatInt(-1, \"h\") + \"|\" + formatInt(42, \" \") + \"|\" + formatInt(7, \"l0\", 3);",
      "return formatUInt(18446744073709551615) + \"|\" + formatUInt(255, \"0H\", 8) + \"|\" + formatUInt(3, \"+ \");",
      "return formatFloat(3.14159, \"\", 0, 3) + \"|\" + formatFloat(-2.5, \"+0\", 10, 2) + \"|\" + "
      "formatFloat(12345.678, \"e\", 0, 2) + \"|\" + formatFloat(12345.678, \"E\", 12, 4) + \"|\" + "
      "formatFloat(1.5, \"l\", 8, 1) + \"|\" + formatFloat(1e30, \"\", 0, 2) + \"|\" + formatFloat(0.5) + \"|\" + "
      "formatFloat(-0.0, \" \", 4, 1);",
      "uint n = 99; int64 a = parseInt(\"  12\", 10, n); string r = a + \":\" + n; "
      "a = parseInt(\"-123abc\", 10, n); r += \"|\" + a + \":\" + n; a = parseInt(\"ff\", 16); r += \"|\" + a; "
      "a = parseInt(\"+FFz\", 16, n); r += \"|\" + a + \":\" + n; a = parseInt(\"12\", 8, n); r += \"|\" + a + \":\" "
      "+ n; a = parseInt(\"9223372036854775807\"); r += \"|\" + a; a = parseInt(\"\", 10, n); r += \"|\" + a + \":\" + "
      "n; return r;",
      "uint n = 99; uint64 a = parseUInt(\"18446744073709551615\", 10, n); string r = a + \":\" + n; "
      "a = parseUInt(\"+5\", 10, n); r += \"|\" + a + \":\" + n; a = parseUInt(\"-5\", 10, n); r += \"|\" + a + \":\" "
      "+ n; a = parseUInt(\"aB9g\", 16, n); r += \"|\" + a + \":\" + n; return r;",
      "uint n = 99; double d = parseFloat(\"3.5e2xyz\", n); string r = d + \":\" + n; d = parseFloat(\"abc\", n); "
      "r += \"|\" + d + \":\" + n; d = parseFloat(\" -0.25\", n); r += \"|\" + d + \":\" + n; "
      "d = parseFloat(\"1e400\", n); r += \"|\" + (d > 1e308) + \":\" + n; return r;",
      "array<string>@ a = \"a,b,,c\".split(\",\"); return a.length() + \":\" + join(a, \"|\");",
      "array<string>@ a = \"abc\".split(\"x\"); array<string>@ b = \",\".split(\",\"); "
      "array<string>@ c = \"\".split(\",\"); array<string>@ d = \"aXYbXYXY\".split(\"XY\"); "
      "return a.length() + b.length() + c.length() + d.length() + \":\" + join(d, \"-\") + join(b, \"+\");",
      "array<string> e; array<string> one = {\"x\"}; return \"[\" + join(e, \",\") + \"][\" + join(one, \",\") + "
      "\"][\" + join({\"a\", \"\", \"b\"}, \", \") + \"]\";",
  };
  CBareEngine addOn(false);
  CBareEngine ours(true);
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const std::string expected = addOn.Run(body);
    // Two engines that both refuse to compile a body could agree without showing anything, so a
    // body must build on the add-on. Exceptions are let through, since reading s[5] of a
    // one-character string has to raise the same one in both.
    ASSERT_EQ(expected.rfind("build: ", 0), std::string::npos) << expected;
    EXPECT_EQ(ours.Run(body), expected);
  }
}

// Most cases sit on either side of 4 096. Doubling ten characters reaches 2 560 after eight
// passes, and the ninth would need 5 120. formatFloat(1e300, "", 0, 3800) needs 301 digits, a
// point and 3 800 decimals, 4 102 in all. A refused s += s leaves the 3 000 bytes and s[0] as they
// were, printed as 3000 and 65. Parsing wraps at 64 bits instead: 18446744073709551617 is 2^64 + 1
// and gives 1.
TEST(ScriptStringTest, NoStringGrowsPastTheBoundAndWhatWasRefusedIsKept) {
  struct Case {
    const char* body;
    const char* outcome;
  };
  // The bound is the smallest an engine may have, 4 096 bytes; the engines
  // of skins have 256 MiB.
  const Case cases[] = {
      {"string s; s.resize(4096); return \"\" + s.length();", "= 4096"},
      {"string s; s.resize(4097); return \"\";", "! Out of memory"},
      {"string s; s.resize(4294967295); return \"\";", "! Out of memory"},
      {"string s = \"0123456789\"; for (int i = 0; i < 10; i++) s += s; return s;", "! Out of memory"},
      {"string s; s.resize(3000); s[0] = 65; try { s += s; } catch {} return \"\" + s.length() + s[0];", "= 300065"},
      {"string s; s.resize(2100); string t = s + s; return \"\";", "! Out of memory"},
      {"string s; s.resize(4095); s += 1; return \"\" + s.length();", "= 4096"},
      {"string s; s.resize(4095); s += 10; return \"\";", "! Out of memory"},
      {"string s; s.resize(4095); string t = 10 + s; return \"\";", "! Out of memory"},
      {"string s; s.resize(4095); string t = s + true; return \"\";", "! Out of memory"},
      {"string s; s.resize(4090); try { s.insert(1, \"0123456789\"); } catch {} return \"\" + s.length();", "= 4090"},
      {"string s = \"ab\"; s.insert(3, \"x\"); return s;", "! Out of range"},
      {"string s = \"ab\"; s.erase(3); return s;", "! Out of range"},
      {"string s = \"ab\"; s.erase(2); s.insert(2, \"c\"); return s;", "= abc"},
      {"return \"\" + formatInt(1, \"\", 4096).length();", "= 4096"},
      {"return formatInt(1, \"\", 4097);", "! Out of memory"},
      {"return formatUInt(1, \"\", 4294967295);", "! Out of memory"},
      {"return formatFloat(1, \"\", 2000000000);", "! Out of memory"},
      {"return formatFloat(1, \"\", 0, 4097);", "! Out of memory"},
      {"return formatFloat(1e300, \"\", 0, 3800);", "! Out of memory"},
      {"array<string> a(2); a[0].resize(2100); a[1].resize(1996); return \"\" + join(a, \"\").length();", "= 4096"},
      {"array<string> a(2); a[0].resize(2100); a[1].resize(1996); return join(a, \"-\");", "! Out of memory"},
      {"array<string>@ a = \"abc\".split(\"\"); return a.length() + \":\" + a[0];", "= 1:abc"},
      {"return \"\" + parseInt(\"18446744073709551617\") + \"|\" + parseInt(\"-9223372036854775808\") + \"|\" + "
       "parseUInt(\"18446744073709551616\") + \"|\" + parseInt(\"-ff\", 16);",
       "= 1|-9223372036854775808|0|-255"},
  };
  // One engine serves all cases, so a refusal must also leave it fit to run the next body.
  CBareEngine ours(true, kMinStringBound);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(ours.Run(c.body), c.outcome);
  }
}

TEST(ScriptStringTest, FormatFloatGivesLongNumbersInFull) {
  // The add-on's buffer held about 50 digits and was written past its end.
  CBareEngine ours(true);
  // The longest text here is that of 1e300: a sign, 301 digits, a point and three decimals, 306
  // characters, which fits with its terminator.
  char expected[512];
  for (const char* value : {"1e300", "-1e250", "123456789012345678901234567890123456789012345678.5"}) {
    SCOPED_TRACE(value);
    // The C library formats the same double with the same flags, width and precision. The third
    // value shows the padding: its 48 digits, sign, point and three decimals make 53 characters,
    // so seven zeros fill it up to 60.
    std::snprintf(expected, sizeof expected, "%+0*.*f", 60, 3, std::strtod(value, nullptr));
    EXPECT_EQ(ours.Run(std::string("return formatFloat(") + value + ", \"+0\", 60, 3);"), std::string("= ") + expected);
  }
}

TEST(ScriptStringTest, AFileReadsNoMoreThanTheBoundAtOnce) {
  lmx::test::TempFolder folder;
  const std::string path = (std::filesystem::path(folder.path()) / "data.bin").string();
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before a script opens it.
  std::ofstream(path, std::ios::binary) << "0123456789";
  CBareEngine ours(true, kMinStringBound);
  ours.SetFileFolders({folder.path()});
  const std::string open = "file f; f.open(\"" + path + "\", \"r\"); ";
  // Asking for exactly the bound is allowed, and a read past the end gives what is left: four
  // bytes, then the remaining six, with the position at 10.
  EXPECT_EQ(ours.Run(open + "return f.readString(4) + \"|\" + f.readString(4096) + \"|\" + f.getPos();"),
            "= 0123|456789|10");
  // The requested count is what is judged, not the size of the file: ten bytes would fit, yet
  // asking for 4 097 is refused.
  EXPECT_EQ(ours.Run(open + "return f.readString(4097);"), "! Out of memory");
  EXPECT_EQ(ours.Run(open + "return f.readString(4294967295);"), "! Out of memory");
  // The first two bytes are the characters 0 and 1, 48 and 49; with the high byte first they make
  // 48 * 256 + 49 = 12337.
  EXPECT_EQ(ours.Run(open + "f.mostSignificantByteFirst = true; return \"\" + f.readUInt(2) + \",\" + f.getSize();"),
            "= 12337,10");
}

} // namespace
} // namespace Wicker::AngelScriptEngine
