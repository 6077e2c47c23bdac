// The preprocessor elements of the skin parser: definitions, variables,
// templates, REPEAT, recorded content and the number readers they use.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include <platform/os/ClassicLocale.h>

#include "FormulaBuilders.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/AppEngine/ReferenceExpansion.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/Core/CStringTokenizer.h"

namespace Wicker::AppEngine {

namespace {
/// An integer value as its decimal text, any other one with at most 20
/// significant digits; always with the "C" locale's point.
std::string FormatNumber(double x) {
  // The range test stands before the cast because converting a double outside int's range is
  // undefined. So 3.0 gives "3", while 3e9 fails the test and is printed below as "3000000000".
  if (std::isfinite(x) && x >= INT_MIN && x <= INT_MAX && x == static_cast<double>(static_cast<int>(x)))
    return std::to_string(static_cast<int>(x));
  platform::os::ClassicLocaleScope classic;
  char text[64];
  std::snprintf(text, sizeof text, "%.20g", x);
  return text;
}

/// The value of a constant formula, or false when the text does not build.
bool EvaluateFormula(const char* text, double& value) {
  std::unique_ptr<Math::IConstant> constant(CConstantFormulaBuilder().Build(text));
  if (!constant)
    return false;
  // Written only on success: after a false return the caller's value is as it was.
  value = constant->GetValue();
  return true;
}
} // namespace

// Stores nothing itself: the flag marks that the parser stands between the element's start and
// end. It is a plain flag, not a count, so the first end clears it however many starts came
// before.
bool CSkinParser::OnDefineStart(const Containers::IConstNamedAttributes&) {
  mInDefine = true;
  return true;
}

bool CSkinParser::OnDefineEnd() {
  mInDefine = false;
  return true;
}

bool CSkinParser::OnUndefineStart(const Containers::IConstNamedAttributes&) {
  mInUndefine = true;
  return true;
}

bool CSkinParser::OnUndefineEnd() {
  mInUndefine = false;
  return true;
}

bool CSkinParser::OnTemplateStart(const Containers::IConstNamedAttributes& attributes) {
  mRecordingTemplate = true;
  return mTemplates.BeginTemplate(attributes);
}

// The recording flag drops whether or not EndTemplate succeeds, so a failed template does not
// leave the parser in recording mode.
bool CSkinParser::OnTemplateEnd() {
  const bool result = mTemplates.EndTemplate();
  mRecordingTemplate = false;
  return result;
}

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (id == nullptr || *id == 0) {
    Log(Core::IMessageLog::kError, "mandatory id for VARIABLE attribute empty or missing");
    return false;
  }
  // A duplicate id only draws a warning, which override="true" silences; the new definition wins
  // in both cases.
  if (mVariables.GetValue(id) != nullptr && !AttributeEquals(attributes, "override", "true"))
    Log(Core::IMessageLog::kWarning, std::string(id) + " variable already in use. New definition will overwrite previous one.");
  // A formula takes precedence over a value attribute. It is evaluated before anything is stored,
  // so an invalid one leaves an earlier variable of that id unchanged.
  const char* formula = attributes.GetValue("formula");
  if (formula == nullptr) {
    mVariables.SetAttribute(id, attributes.GetValue("value"));
    return true;
  }
  double value = 0;
  if (!EvaluateFormula(formula, value)) {
    Log(Core::IMessageLog::kError, std::string(id) + ":'" + formula + "' is an invalid formula.");
    return false;
  }
  mVariables.SetAttribute(id, FormatNumber(value).c_str());
  return true;
}

bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  // Must be looked up before OnVariable, which would itself make the id exist. A variable that was
  // already there is overwritten but not listed as local, so it is not removed with the parent
  // element.
  const bool existed = id != nullptr && mVariables.GetValue(id) != nullptr;
  const bool result = OnVariable(attributes);
  // The element itself is counted in the depth: its parent's depth is kept,
  // so the variable goes when the parent ends.
  if (!existed && id != nullptr && *id != 0)
    mLocalVariables.emplace_back(mDepth - 1, Core::CCharString(id));
  return result;
}

// Reads plain decimal text first and falls back to a formula when characters are left over. A
// missing or empty attribute counts as 0 and succeeds. The value is kept wide and overflow tells
// that it lies outside int, so callers can choose between clamping and refusing. On failure value
// is left alone.
bool CSkinParser::ReadWideInteger(const Containers::IConstNamedAttributes& attributes, const char* name,
                                  long long& value, bool& overflow) {
  overflow = false;
  const char* given = attributes.GetValue(name);
  const char* text = given != nullptr ? given : "";
  char* end = nullptr;
  // A successful conversion does not reset errno, so an old ERANGE would otherwise be taken for an
  // overflow of this number.
  errno = 0;
  const long number = platform::os::parseLongClassic(text, &end, 10);
  if (*end == 0) {
    value = number;
    overflow = errno == ERANGE || number > INT_MAX || number < INT_MIN;
    return true;
  }
  double x = 0;
  if (!EvaluateFormula(text, x)) {
    Log(Core::IMessageLog::kError,
        "Line " + std::to_string(GetCurrentLine()) + ":'" + text + "' is an invalid formula.");
    return false;
  }
  // The limit lies just under 2^63 (about 9.223e18), which keeps the cast below defined.
  // Infinities and larger values saturate by sign; a NaN fails x > 0 and becomes LLONG_MIN, also
  // flagged as overflow.
  if (!std::isfinite(x) || x >= 9.2e18 || x <= -9.2e18) {
    overflow = true;
    value = x > 0 ? LLONG_MAX : LLONG_MIN;
    return true;
  }
  // Rounds towards zero: a formula worth 3.5 gives 3, one worth -3.5 gives -3.
  value = static_cast<long long>(std::trunc(x));
  overflow = value > INT_MAX || value < INT_MIN;
  return true;
}

// Out-of-range numbers are clamped without a message: 3000000000 becomes 2147483647. A missing
// attribute sets value to 0, unlike GetNumberAttribute, which keeps the caller's value; only an
// invalid formula leaves it untouched here.
bool CSkinParser::GetIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                      int& value) {
  long long wide = 0;
  bool overflow = false;
  if (!ReadWideInteger(attributes, name, wide, overflow))
    return false;
  value = static_cast<int>(std::clamp<long long>(wide, INT_MIN, INT_MAX));
  return true;
}

bool CSkinParser::GetNumberAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                     double& value) {
  const char* text = attributes.GetValue(name);
  // Missing or empty is a success that leaves value alone, so the caller can preset its default.
  if (text == nullptr || *text == 0)
    return true;
  char* end = nullptr;
  const double number = platform::os::parseDoubleClassic(text, &end);
  if (*end == 0) {
    value = number;
    return true;
  }
  double x = 0;
  if (!EvaluateFormula(text, x)) {
    Log(Core::IMessageLog::kError,
        "Line " + std::to_string(GetCurrentLine()) + ":'" + text + "' is an invalid formula.");
    return false;
  }
  value = x;
  return true;
}

bool CSkinParser::OnRepeatStart(const Containers::IConstNamedAttributes& attributes) {
  bool result = true;
  long long count = 0;
  long long start = 0;
  bool countOverflow = false;
  bool startOverflow = false;
  // An unreadable count or start becomes 0 and the body is still recorded; the failure is only
  // reported through the result at the end.
  if (!ReadWideInteger(attributes, "count", count, countOverflow)) {
    count = 0;
    result = false;
  }
  if (!ReadWideInteger(attributes, "start", start, startOverflow)) {
    start = 0;
    result = false;
  }
  const char* indexList = attributes.GetValue("index_list");
  if (indexList != nullptr && attributes.GetValue("count") != nullptr)
    Log(Core::IMessageLog::kWarning, "REPEAT: index_list attribute overrides count attribute");
  // The iterations are bounded before anything is recorded: a count beyond
  // the bound, or one whose indexes leave the int range, stops the parse.
  long long iterations = count;
  bool beyond = false;
  if (indexList != nullptr && *indexList != 0) {
    // One more than the separators: "a;b;c" has two and counts as 3 iterations. With a non-empty
    // list the count is not checked against the bound, as it is not used.
    iterations = 1;
    for (const char* p = indexList; *p != 0; ++p)
      iterations += *p == ';' ? 1 : 0;
    beyond = iterations > SkinLimits::kMaxRepeatCount;
  } else if (count > 0) {
    // The sum is reached only when start fits an int and count is within the bound, so it cannot
    // overflow. Start 2147483645 with count 3 ends exactly at INT_MAX and passes; count 4 stops
    // the parse. A zero or negative count skips the test and plays nothing.
    beyond = countOverflow || startOverflow || count > SkinLimits::kMaxRepeatCount || start + count - 1 > INT_MAX;
  }
  if (beyond) {
    StopReading(std::string(SkinLimits::kRepeatCountPrefix) + std::to_string(iterations) +
                SkinLimits::kRepeatCountSuffix);
    return false;
  }
  mRepeat.count = count;
  mRepeat.start = start;
  mRepeat.indexList = indexList;
  const char* indexName = attributes.GetValue("index_name");
  mRepeat.indexName = indexName != nullptr ? indexName : "index";
  mRepeat.recording = true;
  Containers::CNamedAttributes id;
  id.SetAttribute("id", "RepeatTemplate");
  mRepeatRecorder.BeginTemplate(id);
  return result;
}

bool CSkinParser::OnRepeatEnd() {
  mRepeatRecorder.EndTemplate();
  mRepeat.recording = false;
  // Detach takes the body out of the recorder, which must happen before Clear; from here this
  // function owns it.
  std::unique_ptr<IParsedTemplate> body(mRepeatRecorder.GetTemplates().Detach("RepeatTemplate"));
  // Cleared before playing, so that a REPEAT played from this body records
  // afresh.
  const SRepeatState state = mRepeat;
  mRepeatRecorder.Clear();
  mRepeat = SRepeatState{};
  if (body)
    PlayRepeat(body.get(), state);
  return true;
}

void CSkinParser::PlayRepeat(IParsedTemplate* body, const SRepeatState& state) {
  auto iteration = [&](const char* index) {
    // The depth is raised for the length of one iteration and restored before CloseScopes, so
    // scopes opened by this pass are closed before the next one starts.
    ++mDepth;
    Containers::CNamedAttributes parameters;
    parameters.SetAttribute(state.indexName.CStr(), index);
    std::unique_ptr<IParsedTemplateInstance> instance(body->Instantiate(&parameters, this));
    mExpansionStack.push_back(instance.get());
    instance->Play();
    // Searched from the top and tolerant of a missing entry, so nothing relies on the instance
    // still being last, or there at all, after Play. next(found).base() is the forward iterator to
    // the same element.
    auto found = std::find(mExpansionStack.rbegin(), mExpansionStack.rend(), instance.get());
    if (found != mExpansionStack.rend())
      mExpansionStack.erase(std::next(found).base());
    --mDepth;
    CloseScopes();
  };
  if (state.indexList.GetLength() > 0) {
    for (Core::CStringTokenizer tokens(state.indexList.CStr(), ';'); !tokens.IsDone() && !mStopped; tokens.Next())
      iteration(tokens.GetToken().CStr());
    return;
  }
  // Indexes run from start: start 5 and count 3 play 5, 6 and 7. mStopped is tested before each
  // pass, so a stop inside the body ends the loop.
  for (long long i = 0; i < state.count && !mStopped; ++i)
    iteration(std::to_string(state.start + i).c_str());
}

void CSkinParser::BeginRecordingContent(Containers::INamedAttributes* attributes) {
  // A call during a running recording is ignored, its attributes included.
  if (mContentRecorder)
    return;
  mContentRecorder = std::make_unique<CTemplateParser>(nullptr, "", "");
  Containers::CNamedAttributes id;
  id.SetAttribute("id", "RecordedContent");
  mContentRecorder->BeginTemplate(id);
  // Only the pointer is kept, so the attributes must live until TakeRecordedContent hands them
  // back.
  mRecordedAttributes = attributes;
  mRecorderDepth = 0;
}

IParsedTemplate* CSkinParser::TakeRecordedContent(Containers::INamedAttributes*& attributes) {
  if (!mContentRecorder) {
    attributes = nullptr;
    return nullptr;
  }
  mContentRecorder->EndTemplate();
  // Detached before the recorder is destroyed, and passed to the caller to own. Without a
  // recording both the result and attributes are null.
  IParsedTemplate* content = mContentRecorder->GetTemplates().Detach("RecordedContent");
  mContentRecorder.reset();
  mRecorderDepth = 0;
  attributes = mRecordedAttributes;
  mRecordedAttributes = nullptr;
  return content;
}

char* CSkinParser::ResolveText(const char* text) const {
  Core::CString result(text);
  // A null entry is a barrier: only instances above the topmost one count. With A, null, B, C on
  // the stack, B is expanded and then C; with no null, all are visited from the bottom.
  auto barrier = std::find(mExpansionStack.rbegin(), mExpansionStack.rend(), nullptr);
  for (auto it = barrier.base(); it != mExpansionStack.end(); ++it)
    if (auto* instance = dynamic_cast<CParsedTemplateRootNodeInstance*>(*it))
      ExpandReferences(instance->GetParameters(), result, '$');
  // Variables come last, so a parameter takes a reference before a variable of the same name, and
  // references brought in by a parameter's text can still be resolved.
  ExpandReferences(mVariables, result, '$');
  return result.Duplicate();
}

} // namespace Wicker::AppEngine
