// The script string type and its functions; ScriptString.h says where they
// part from AngelScript's add-on.

#include "Wicker/AngelScriptEngine/ScriptString.h"

#include <algorithm>
#include <cassert>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>
#include <sstream>
#include <string>

#include <scriptarray.h>
#include <scriptfile.h>

#include "Wicker/AngelScriptEngine/ScriptFiles.h"

namespace Wicker::AngelScriptEngine {

using namespace AngelScript;
using std::string;

namespace {

// The engine's bound, kept as its user data under this key.
constexpr asPWORD kBoundUserData = 0x574B5354; // "WKST"

// Setting the exception does not leave the native function: the script stops only after that
// function returns, so each caller must still return something valid. Without a running script
// nothing is recorded.
void SetScriptException(const char* text) {
  if (asIScriptContext* context = asGetActiveContext())
    context->SetException(text);
}

std::size_t Bound() {
  // Only scripts call these; without a script there is nothing to bound.
  asIScriptContext* context = asGetActiveContext();
  if (context == nullptr)
    return SIZE_MAX;
  // The user data is the number itself stored in a pointer, not an address. RegisterScriptString
  // puts it there, and an engine without it would read as 0, leaving only strings up to
  // kMinStringBound.
  return reinterpret_cast<std::size_t>(context->GetEngine()->GetUserData(kBoundUserData));
}

/// True when a string of bytes may be made; otherwise the script's "Out of
/// memory". The common short string is settled without asking the engine.
bool Fits(std::size_t bytes) {
  // The shortcut cannot change the answer, since RegisterScriptString never stores a bound below
  // kMinStringBound.
  if (bytes <= kMinStringBound || bytes <= Bound())
    return true;
  SetScriptException("Out of memory");
  return false;
}

/// Constants live as long as the bytecode holding them; the engine asks once
/// per constant of a compiled script.
class CStringFactory final : public asIStringFactory {
public:
  // The explicit length keeps zero bytes inside a literal. Each call makes a separate string, with
  // no sharing or counting between equal constants, so each pointer must be released exactly once.
  const void* GetStringConstant(const char* data, asUINT length) override {
    return new (std::nothrow) string(data, length);
  }
  int ReleaseStringConstant(const void* text) override {
    if (text == nullptr)
      return asERROR;
    delete static_cast<const string*>(text);
    return asSUCCESS;
  }
  // Either output may be null, so a caller can ask for the length first and fetch the bytes in a
  // second call. The buffer must hold the whole length; no terminating zero is written.
  int GetRawStringData(const void* text, char* data, asUINT* length) const override {
    if (text == nullptr)
      return asERROR;
    const string& value = *static_cast<const string*>(text);
    if (length != nullptr)
      *length = static_cast<asUINT>(value.length());
    if (data != nullptr)
      std::memmove(data, value.data(), value.length());
    return asSUCCESS;
  }
};

// Engines keep this address, so the object has to outlive them; it has no fields, so one instance
// can serve several engines.
CStringFactory gFactory;

// The engine owns the memory of a script string. These functions only begin and end the object's
// life inside it, hence placement new here and a bare destructor call in Destruct.
void Construct(string* self) {
  new (self) string();
}
void CopyConstruct(const string& other, string* self) {
  new (self) string(other);
}
void Destruct(string* self) {
  self->~string();
}

// A copy is no longer than its source, so no bound is checked.
string& Assign(const string& value, string& self) {
  self = value;
  return self;
}
// The check uses the resulting size and runs before anything changes: with a bound of 4096, adding
// 200 bytes to 4000 is refused and self stays at 4000. The reference is returned in both cases
// because the engine expects a valid one.
string& AddAssign(const string& value, string& self) {
  if (Fits(self.size() + value.size()))
    self += value;
  return self;
}
bool Equals(const string& self, const string& other) {
  return self == other;
}
// The order is by byte value, not by language rules: "B" comes before "a", and "a" before "ab",
// both giving -1.
int Compare(const string& self, const string& other) {
  return self < other ? -1 : (self > other ? 1 : 0);
}
// On refusal an empty string is still returned, because the engine receives a constructed object
// by value whether or not an exception is set.
string Add(const string& self, const string& other) {
  if (!Fits(self.size() + other.size()))
    return string();
  return self + other;
}
asUINT Length(const string& self) {
  return static_cast<asUINT>(self.length());
}
// The bound applies to the new length, not to the growth. Added bytes are zero.
void Resize(asUINT length, string& self) {
  if (Fits(length))
    self.resize(length);
}
bool IsEmpty(const string& self) {
  return self.empty();
}
// The index is unsigned, so a script's -1 arrives as 4294967295 and fails the check. The null
// returned then is not read by the script, as the exception stops it first. The pointer leads into
// the string's own buffer, so writes through opIndex change the string in place, and changing its
// length can invalidate it.
char* CharAt(asUINT index, string& self) {
  if (index >= self.size()) {
    SetScriptException("Out of range");
    return nullptr;
  }
  return &self[index];
}

// Numbers become text as the add-on writes them: through a stream in the
// global C++ locale, with its default precision.
template <typename T> string Text(T value) {
  // The default precision is six significant digits, so 1234567.0 becomes "1.23457e+06" and
  // 0.1234567 becomes "0.123457".
  std::ostringstream stream;
  stream << value;
  return stream.str();
}
// A plain stream would write a bool as 1 or 0.
template <> string Text<bool>(bool value) {
  return value ? "true" : "false";
}
// A number's text is far shorter than kMinStringBound, so only the appending variants below check
// the size.
template <typename T> string& AssignValue(T value, string& self) {
  self = Text(value);
  return self;
}
template <typename T> string& AddAssignValue(T value, string& self) {
  const string text = Text(value);
  if (Fits(self.size() + text.size()))
    self += text;
  return self;
}
template <typename T> string AddValue(T value, const string& self) {
  const string text = Text(value);
  return Fits(self.size() + text.size()) ? self + text : string();
}
// Serves opAdd_r, where the string is the right operand: 5 + "x" gives "5x", while AddValue turns
// "x" + 5 into "x5".
template <typename T> string AddValueFirst(T value, const string& self) {
  const string text = Text(value);
  return Fits(self.size() + text.size()) ? text + self : string();
}

// A start at or past the end gives an empty string here, where std::string::substr would throw for
// one past it. A negative count means the rest, and a count that is too large is cut at the end:
// "hello" from 1 with count 3 gives "ell", with count 99 "ello".
string SubString(asUINT start, int count, const string& self) {
  if (start >= self.length() || count == 0)
    return string();
  return self.substr(start, count < 0 ? string::npos : static_cast<std::size_t>(count));
}
// Positions past 2^31 read as -1 (not found), as the add-on's casts give.
int FindFirst(const string& sub, asUINT start, const string& self) {
  // When nothing is found, find returns npos, whose bits are all ones, so the cast gives -1. A
  // start past the end also ends up there.
  return static_cast<int>(self.find(sub, start));
}
int FindFirstOf(const string& sub, asUINT start, const string& self) {
  return static_cast<int>(self.find_first_of(sub, start));
}
// Looks for the first byte that is not among those of sub: "aab" with "a" gives 2.
int FindFirstNotOf(const string& sub, asUINT start, const string& self) {
  return static_cast<int>(self.find_first_not_of(sub, start));
}
// Any negative start, not just the default -1, means searching back from the end.
std::size_t FromBack(int start) {
  return start < 0 ? string::npos : static_cast<std::size_t>(start);
}
// start is the highest index where a match may begin: for "ab" in "abab", 1 gives 0 and -1 gives
// 2.
int FindLast(const string& sub, int start, const string& self) {
  return static_cast<int>(self.rfind(sub, FromBack(start)));
}
int FindLastOf(const string& sub, int start, const string& self) {
  return static_cast<int>(self.find_last_of(sub, FromBack(start)));
}
int FindLastNotOf(const string& sub, int start, const string& self) {
  return static_cast<int>(self.find_last_not_of(sub, FromBack(start)));
}
// A position equal to the size is allowed and appends. The position is checked before the bound,
// so a bad position reports "Out of range" even when the text would not fit either. Without that
// check std::string would throw a C++ exception.
void Insert(asUINT position, const string& other, string& self) {
  if (position > self.size()) {
    SetScriptException("Out of range");
    return;
  }
  if (Fits(self.size() + other.size()))
    self.insert(position, other);
}
// Erasing at exactly the size removes nothing, and a negative count removes the rest. Erasing only
// shrinks the string, so no bound applies.
void Erase(asUINT position, int count, string& self) {
  if (position > self.size()) {
    SetScriptException("Out of range");
    return;
  }
  self.erase(position, count < 0 ? string::npos : static_cast<std::size_t>(count));
}

/// printf's text for a format of one "*" width (and a "*" precision when
/// given). A text longer than the local buffer is sized before it is
/// written, so that no value or width runs past a buffer.
template <typename... Args> string Printed(const string& format, Args... args) {
  char local[256];
  const int length = std::snprintf(local, sizeof local, format.c_str(), args...);
  // snprintf returns the length without the terminating zero, so 255 characters still fit in the
  // local buffer and 256 take the longer path.
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof local)
    return string(local, static_cast<std::size_t>(length));
  // A negative length is a failure of printf itself and gives an empty string without a script
  // exception; a text over the bound gives "Out of memory".
  if (length < 0 || !Fits(static_cast<std::size_t>(length)))
    return string();
  string text(static_cast<std::size_t>(length), '\0');
  // The size passed includes the string's own terminator slot, where snprintf writes its zero. The
  // arguments must be the same as in the first call, or the measured length would not match.
  std::snprintf(text.data(), text.size() + 1, format.c_str(), args...);
  return text;
}

// Option letters only select fixed pieces, and the script's text never enters the format, so it
// cannot add conversions that have no matching argument. Order and repeats do not matter: "0+" and
// "+0+" both give "%+0".
string Flags(const string& options) {
  string format = "%";
  if (options.find('l') != string::npos)
    format += '-';
  if (options.find('+') != string::npos)
    format += '+';
  if (options.find(' ') != string::npos)
    format += ' ';
  if (options.find('0') != string::npos)
    format += '0';
  return format;
}

string FormatInt(asINT64 value, const string& options, asUINT width) {
  // The width is checked before printf sees it: printf takes it as an int.
  if (!Fits(width))
    return string();
  // The "*" takes the width from the argument list. formatInt(255, "0h", 8) builds "%0*llx" and
  // gives "000000ff". When both letters are present, h wins over H, and a negative value in
  // hexadecimal shows its 64-bit two's complement form.
  string format = Flags(options) + "*";
  if (options.find('h') != string::npos)
    format += "llx";
  else if (options.find('H') != string::npos)
    format += "llX";
  else
    format += "lld";
  return Printed(format, static_cast<int>(width), static_cast<long long>(value));
}

// Differs from FormatInt in the decimal conversion, so values from 2^63 up are not shown as
// negative. formatUInt(10, "H", 4) gives three spaces and "A".
string FormatUInt(asQWORD value, const string& options, asUINT width) {
  if (!Fits(width))
    return string();
  string format = Flags(options) + "*";
  if (options.find('h') != string::npos)
    format += "llx";
  else if (options.find('H') != string::npos)
    format += "llX";
  else
    format += "llu";
  return Printed(format, static_cast<int>(width), static_cast<unsigned long long>(value));
}

string FormatFloat(double value, const string& options, asUINT width, asUINT precision) {
  // Each is printed in full, so each alone must fit.
  if (!Fits(width) || !Fits(precision))
    return string();
  // formatFloat(3.14159, "", 8, 2) builds "%*.*f" and gives four spaces and "3.14". The whole text
  // can be longer than either width or precision, as with 1e300 and its 301 digits, so Printed
  // checks the final length again.
  string format = Flags(options) + "*.*";
  if (options.find('e') != string::npos)
    format += 'e';
  else if (options.find('E') != string::npos)
    format += 'E';
  else
    format += 'f';
  return Printed(format, static_cast<int>(width), static_cast<int>(precision), value);
}

// Returns -1 for anything that is no digit of the base, which ends the loop in ParseDigits. Both
// letter cases count in base 16, so 'f' and 'F' are 15.
int DigitValue(char c, asUINT base) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

/// A sign and the digits of base 10 or 16 (any other base reads nothing);
/// the value wraps past 64 bits.
asQWORD ParseDigits(const string& text, asUINT base, bool allowSign, asUINT* byteCount) {
  if (base != 10 && base != 16) {
    if (byteCount != nullptr)
      *byteCount = 0;
    return 0;
  }
  std::size_t at = 0;
  bool negative = false;
  // Either sign is consumed, but only '-' sets negative. The sign is included in byteCount, so "-"
  // alone gives 0 with a byteCount of 1.
  if (allowSign && at < text.size() && (text[at] == '-' || text[at] == '+'))
    negative = text[at++] == '-';
  asQWORD value = 0;
  // Reading stops at the first byte that is no digit: "1F" in base 16 goes 1, then 1 * 16 + 15 =
  // 31, while "0x1F" stops at the x with 0. Leading blanks are not skipped. The arithmetic is
  // unsigned, so overflow wraps and stays defined.
  for (int digit; at < text.size() && (digit = DigitValue(text[at], base)) >= 0; ++at)
    value = value * base + static_cast<asQWORD>(digit);
  if (byteCount != nullptr)
    *byteCount = static_cast<asUINT>(at);
  // Negates in two's complement without signed arithmetic: 5 becomes 2^64 - 5, which the cast in
  // ParseInt turns into -5.
  return negative ? ~value + 1 : value;
}

asINT64 ParseInt(const string& text, asUINT base, asUINT* byteCount) {
  return static_cast<asINT64>(ParseDigits(text, base, true, byteCount));
}
// No sign is accepted, so "-5" gives 0 with a byteCount of 0.
asQWORD ParseUInt(const string& text, asUINT base, asUINT* byteCount) {
  return ParseDigits(text, base, false, byteCount);
}

double ParseFloat(const string& text, asUINT* byteCount) {
  // Created once on the first call and kept for the life of the process. If it cannot be created,
  // strtod reads in the process's current locale instead.
  static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  char* end = nullptr;
  const double value = cLocale != nullptr ? strtod_l(text.c_str(), &end, cLocale) : std::strtod(text.c_str(), &end);
  // strtod leaves end at the start when it finds no number, so byteCount is 0 then. Skipped
  // leading blanks are counted: " 1.5x" gives 1.5 and 4.
  if (byteCount != nullptr)
    *byteCount = static_cast<asUINT>(end - text.c_str());
  return value;
}

CScriptArray* Split(const string& delimiter, const string& self) {
  asIScriptContext* context = asGetActiveContext();
  if (context == nullptr)
    return nullptr;
  asITypeInfo* type = context->GetEngine()->GetTypeInfoByDecl("array<string>");
  // Counted first so that the array is made once at its size; the add-on
  // grew it by one element at a time.
  asUINT count = 1;
  // An empty delimiter matches everywhere without moving the search forward, so the loop is
  // skipped and count stays 1.
  if (!delimiter.empty())
    for (std::size_t at = self.find(delimiter); at != string::npos; at = self.find(delimiter, at + delimiter.size()))
      ++count;
  // The new array carries one reference, which passes to the script through the returned handle;
  // the paths that give up must release it themselves.
  CScriptArray* array = CScriptArray::Create(type, count);
  if (array == nullptr)
    return nullptr;
  if (array->GetSize() != count) {
    // Refused by the array's own bound, which set the exception.
    array->Release();
    return nullptr;
  }
  std::size_t from = 0;
  // This walks the same matches as the counting loop, so find succeeds in each of the count - 1
  // rounds. "a,b,,c" split on "," has count 4, and the loop fills "a", "b" and an empty element.
  for (asUINT i = 0; i + 1 < count; ++i) {
    const std::size_t at = self.find(delimiter, from);
    static_cast<string*>(array->At(i))->assign(self, from, at - from);
    from = at + delimiter.size();
  }
  // The last piece runs to the end. After a trailing delimiter, from equals the size, which assign
  // accepts and which gives an empty element.
  static_cast<string*>(array->At(count - 1))->assign(self, from, string::npos);
  return array;
}

string Join(const CScriptArray& array, const string& delimiter) {
  const asUINT count = array.GetSize();
  // Needed before the sum below: count is unsigned, so count - 1 would wrap for an empty array.
  if (count == 0)
    return string();
  // The exact size is added up first, so the bound is checked before any text is built and one
  // reservation is enough. Three one-letter elements joined with ", " need 2 * 2 + 3 = 7 bytes.
  std::size_t bytes = delimiter.size() * (count - 1);
  for (asUINT i = 0; i < count; ++i)
    bytes += static_cast<const string*>(array.At(i))->size();
  if (!Fits(bytes))
    return string();
  string text;
  text.reserve(bytes);
  for (asUINT i = 0; i < count; ++i) {
    if (i != 0)
      text += delimiter;
    text += *static_cast<const string*>(array.At(i));
  }
  return text;
}

// A new CScriptFile starts with one reference, which the script receives; the registered release
// behaviour frees the object when the last one goes.
CScriptFile* MakeFile() {
  return new CScriptFile();
}
// The length is checked before the file is touched, so a refused read leaves the position where it
// was.
string ReadString(asUINT length, CScriptFile& file) {
  return Fits(length) ? file.ReadString(length) : string();
}

// Every registration is checked in debug builds, as the add-on does; a
// declaration the library refuses is a fault of this file.
void Check(int result) {
  // Without assert, a refused registration passes silently and the script type simply lacks that
  // member. The cast to void keeps the parameter used in such builds.
  assert(result >= 0);
  (void)result;
}

// The engine passes the argument as the declared script type says, so type must name the script
// type with the same representation as T, such as "int64" for asINT64.
template <typename T> void RegisterValueMethods(asIScriptEngine* e, const char* type) {
  const string t = type;
  Check(e->RegisterObjectMethod("string", ("string &opAssign(" + t + ")").c_str(), asFUNCTION(AssignValue<T>),
                                asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", ("string &opAddAssign(" + t + ")").c_str(), asFUNCTION(AddAssignValue<T>),
                                asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", ("string opAdd(" + t + ") const").c_str(), asFUNCTION(AddValue<T>),
                                asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", ("string opAdd_r(" + t + ") const").c_str(), asFUNCTION(AddValueFirst<T>),
                                asCALL_CDECL_OBJLAST));
}

} // namespace

// The order matters: the type must exist before the factory, behaviours and methods that name it.
// The bound is stored as user data so that Bound can find it from whichever engine runs the
// script.
void RegisterScriptString(asIScriptEngine* e, std::size_t maxBytes) {
  e->SetUserData(reinterpret_cast<void*>(std::max(maxBytes, kMinStringBound)), kBoundUserData);
  Check(e->RegisterObjectType("string", sizeof(string), asOBJ_VALUE | asGetTypeTraits<string>()));
  Check(e->RegisterStringFactory("string", &gFactory));
  // asCALL_CDECL_OBJLAST passes the object after the declared arguments and asCALL_CDECL_OBJFIRST
  // before them. The flag must match where self stands in the C++ function, or the operands would
  // be swapped or misread.
  Check(e->RegisterObjectBehaviour("string", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(Construct),
                                   asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectBehaviour("string", asBEHAVE_CONSTRUCT, "void f(const string &in)", asFUNCTION(CopyConstruct),
                                   asCALL_CDECL_OBJLAST));
  Check(
      e->RegisterObjectBehaviour("string", asBEHAVE_DESTRUCT, "void f()", asFUNCTION(Destruct), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "string &opAssign(const string &in)", asFUNCTION(Assign),
                                asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "string &opAddAssign(const string &in)", asFUNCTION(AddAssign),
                                asCALL_CDECL_OBJLAST));
  // Equals, Compare and Add take self first, so they use OBJFIRST, unlike most string methods
  // here.
  Check(e->RegisterObjectMethod("string", "bool opEquals(const string &in) const", asFUNCTION(Equals),
                                asCALL_CDECL_OBJFIRST));
  Check(e->RegisterObjectMethod("string", "int opCmp(const string &in) const", asFUNCTION(Compare),
                                asCALL_CDECL_OBJFIRST));
  Check(e->RegisterObjectMethod("string", "string opAdd(const string &in) const", asFUNCTION(Add),
                                asCALL_CDECL_OBJFIRST));
  Check(e->RegisterObjectMethod("string", "uint length() const", asFUNCTION(Length), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "void resize(uint)", asFUNCTION(Resize), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "bool isEmpty() const", asFUNCTION(IsEmpty), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "uint8 &opIndex(uint)", asFUNCTION(CharAt), asCALL_CDECL_OBJLAST));
  // The const and the non-const opIndex share CharAt; only the script declaration keeps a const
  // string from being written.
  Check(
      e->RegisterObjectMethod("string", "const uint8 &opIndex(uint) const", asFUNCTION(CharAt), asCALL_CDECL_OBJLAST));
  RegisterValueMethods<double>(e, "double");
  RegisterValueMethods<float>(e, "float");
  RegisterValueMethods<asINT64>(e, "int64");
  RegisterValueMethods<asQWORD>(e, "uint64");
  RegisterValueMethods<bool>(e, "bool");
  Check(e->RegisterObjectMethod("string", "string substr(uint start = 0, int count = -1) const", asFUNCTION(SubString),
                                asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "int findFirst(const string &in, uint start = 0) const",
                                asFUNCTION(FindFirst), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "int findFirstOf(const string &in, uint start = 0) const",
                                asFUNCTION(FindFirstOf), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "int findFirstNotOf(const string &in, uint start = 0) const",
                                asFUNCTION(FindFirstNotOf), asCALL_CDECL_OBJLAST));
  // The default start of -1 goes through FromBack and becomes the end of the string.
  Check(e->RegisterObjectMethod("string", "int findLast(const string &in, int start = -1) const", asFUNCTION(FindLast),
                                asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "int findLastOf(const string &in, int start = -1) const",
                                asFUNCTION(FindLastOf), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "int findLastNotOf(const string &in, int start = -1) const",
                                asFUNCTION(FindLastNotOf), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "void insert(uint pos, const string &in other)", asFUNCTION(Insert),
                                asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("string", "void erase(uint pos, int count = -1)", asFUNCTION(Erase),
                                asCALL_CDECL_OBJLAST));

  Check(e->RegisterGlobalFunction("string formatInt(int64 val, const string &in options = \"\", uint width = 0)",
                                  asFUNCTION(FormatInt), asCALL_CDECL));
  Check(e->RegisterGlobalFunction("string formatUInt(uint64 val, const string &in options = \"\", uint width = 0)",
                                  asFUNCTION(FormatUInt), asCALL_CDECL));
  Check(e->RegisterGlobalFunction(
      "string formatFloat(double val, const string &in options = \"\", uint width = 0, uint precision = 0)",
      asFUNCTION(FormatFloat), asCALL_CDECL));
  // The uint &out reference reaches the native function as an asUINT pointer.
  Check(e->RegisterGlobalFunction("int64 parseInt(const string &in, uint base = 10, uint &out byteCount = 0)",
                                  asFUNCTION(ParseInt), asCALL_CDECL));
  Check(e->RegisterGlobalFunction("uint64 parseUInt(const string &in, uint base = 10, uint &out byteCount = 0)",
                                  asFUNCTION(ParseUInt), asCALL_CDECL));
  Check(e->RegisterGlobalFunction("double parseFloat(const string &in, uint &out byteCount = 0)",
                                  asFUNCTION(ParseFloat), asCALL_CDECL));
}

// Kept apart from RegisterScriptString because these declarations need array<string>, which exists
// only once both the string and the array type are registered.
void RegisterScriptStringUtils(asIScriptEngine* e) {
  Check(e->RegisterObjectMethod("string", "array<string>@ split(const string &in) const", asFUNCTION(Split),
                                asCALL_CDECL_OBJLAST));
  Check(e->RegisterGlobalFunction("string join(const array<string> &in, const string &in)", asFUNCTION(Join),
                                  asCALL_CDECL));
}

// "string" must be registered first, since open, the string reads and writeString name it in their
// declarations.
void RegisterScriptFileBounded(asIScriptEngine* e) {
  // The size is 0 because this is a reference type: scripts hold handles to objects that MakeFile
  // allocates, and their lifetime follows the two counting behaviours below.
  Check(e->RegisterObjectType("file", 0, asOBJ_REF));
  Check(e->RegisterObjectBehaviour("file", asBEHAVE_FACTORY, "file @f()", asFUNCTION(MakeFile), asCALL_CDECL));
  Check(
      e->RegisterObjectBehaviour("file", asBEHAVE_ADDREF, "void f()", asMETHOD(CScriptFile, AddRef), asCALL_THISCALL));
  Check(e->RegisterObjectBehaviour("file", asBEHAVE_RELEASE, "void f()", asMETHOD(CScriptFile, Release),
                                   asCALL_THISCALL));
  // Only inside the engine's folders (ScriptFiles.h).
  Check(e->RegisterObjectMethod("file", "int open(const string &in, const string &in)",
                                asFUNCTION(OpenScriptFileConfined), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("file", "int close()", asMETHOD(CScriptFile, Close), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int getSize() const", asMETHOD(CScriptFile, GetSize), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "bool isEndOfFile() const", asMETHOD(CScriptFile, IsEOF), asCALL_THISCALL));
  // Goes through the wrapper above instead of CScriptFile's own method, so the requested length
  // meets the string bound.
  Check(e->RegisterObjectMethod("file", "string readString(uint)", asFUNCTION(ReadString), asCALL_CDECL_OBJLAST));
  Check(e->RegisterObjectMethod("file", "string readLine()", asMETHOD(CScriptFile, ReadLine), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int64 readInt(uint)", asMETHOD(CScriptFile, ReadInt), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "uint64 readUInt(uint)", asMETHOD(CScriptFile, ReadUInt), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "float readFloat()", asMETHOD(CScriptFile, ReadFloat), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "double readDouble()", asMETHOD(CScriptFile, ReadDouble), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int writeString(const string &in)", asMETHOD(CScriptFile, WriteString),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int writeInt(int64, uint)", asMETHOD(CScriptFile, WriteInt), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int writeUInt(uint64, uint)", asMETHOD(CScriptFile, WriteUInt),
                                asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int writeFloat(float)", asMETHOD(CScriptFile, WriteFloat), asCALL_THISCALL));
  Check(
      e->RegisterObjectMethod("file", "int writeDouble(double)", asMETHOD(CScriptFile, WriteDouble), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int getPos() const", asMETHOD(CScriptFile, GetPos), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int setPos(int)", asMETHOD(CScriptFile, SetPos), asCALL_THISCALL));
  Check(e->RegisterObjectMethod("file", "int movePos(int)", asMETHOD(CScriptFile, MovePos), asCALL_THISCALL));
  // Scripts read and write this member directly at its offset, with no call in between.
  Check(e->RegisterObjectProperty("file", "bool mostSignificantByteFirst",
                                  asOFFSET(CScriptFile, mostSignificantByteFirst)));
}

} // namespace Wicker::AngelScriptEngine
