/*
 * Parses INI text into an ordered list of sections, each holding an ordered list of lines, and
 * turns that back into text. The vectors keep the file's order while hash indexes map names to
 * vector positions, so adding or removing a section or key line must update both. Typed reads look
 * a line up through FindKey and fall back to the caller's default; typed writes format their value
 * and end in WriteString. Loading replaces the whole content, and nothing reaches the disk until
 * SaveToFile.
 */
#include "IniFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <platform/os/File.h>

namespace lanternmix {

namespace {

char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// Folds case through Lower just as TNoCaseHash does. The two must stay in step: names that compare
// equal but hash differently would be missed by the indexes.
bool SameText(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (Lower(A[i]) != Lower(B[i])) return false;
    return true;
}

// Returns a view into the caller's characters, so the result lives no longer than they do. A CR is
// dropped at the end only.
std::string_view Trim(std::string_view S) {
    while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r')) S.remove_suffix(1);
    return S;
}

}  // namespace

std::size_t TIniFile::TNoCaseHash::operator()(std::string_view S) const {
    // FNV-1a over the lower-case bytes: names equal without regard to case
    // hash alike.
    std::size_t H = 1469598103934665603ull;
    for (char C : S) {
        // The cast keeps a byte above 127 from sign-extending where char is signed, which would
        // disturb the upper bits of H as well.
        H ^= static_cast<unsigned char>(Lower(C));
        H *= 1099511628211ull;
    }
    return H;
}

bool TIniFile::TNoCaseEqual::operator()(std::string_view A, std::string_view B) const {
    return SameText(A, B);
}

bool TIniFile::LoadFromFile(const std::string& Path) {
    // Emptied before the first check, so that a refused load leaves no sections of an earlier one
    // behind.
    mPreamble.clear();
    mSections.clear();
    mSectionIndex.clear();
    std::error_code Ec;
    // This overload reports a missing path through Ec instead of throwing, and the size is known
    // before any byte is read into memory.
    const auto Size = std::filesystem::file_size(Path, Ec);
    if (Ec || Size > kMaxFileSize) return false;
    std::ifstream In(Path, std::ios::binary);
    if (!In) return false;
    std::ostringstream S;
    // An empty file inserts nothing and only sets the stream's failbit; the text is then empty and
    // the load still succeeds.
    S << In.rdbuf();
    LoadFromText(S.str());
    return true;
}

bool TIniFile::SaveToFile(const std::string& Path) const {
    // A crash or a failed write leaves the earlier file whole.
    platform::os::ReplacingFile Out;
    if (Out.begin(Path) != 0) return false;
    const std::string Text = ToText();
    std::size_t Done = 0;
    if (Out.file().writeAll(Text.data(), Text.size(), Done) != 0) return false;
    return Out.commit() == 0;
}

void TIniFile::LoadFromText(std::string_view Text) {
    mPreamble.clear();
    mSections.clear();
    mSectionIndex.clear();
    std::size_t At = 0;
    // An index rather than a pointer, because AddSection can reallocate mSections. It is not used
    // until a first section exists.
    std::size_t Current = 0;
    // A text ending in a newline gets one more pass with At equal to the size; substr accepts that
    // position and the empty line adds nothing.
    while (At <= Text.size()) {
        std::size_t End = Text.find('\n', At);
        if (End == std::string_view::npos) End = Text.size();
        std::string_view Raw = Text.substr(At, End - At);
        if (!Raw.empty() && Raw.back() == '\r') Raw.remove_suffix(1);
        const std::string_view Line = Trim(Raw);
        if (!Line.empty() && Line.front() == '[' && Line.find(']') != std::string_view::npos) {
            // The name ends at the first "]" and what follows is dropped: "[ Main ] x" has its "]"
            // at 7, so six characters from 1 give " Main ", trimmed to "Main". A "[" without "]"
            // does not come here and is treated as an ordinary line.
            const std::string_view Name = Trim(Line.substr(1, Line.find(']') - 1));
            // A repeated section continues the first one, as profile readers do.
            const auto Existing = mSectionIndex.find(Name);
            if (Existing == mSectionIndex.end()) {
                AddSection(Name);
                Current = mSections.size() - 1;
            } else {
                Current = Existing->second;
            }
        } else if (!mSections.empty()) {
            const std::size_t Eq = Line.find('=');
            // A key that trims to nothing (blanks or a lone CR before the
            // "=") makes no key line: kept raw, it is written back as read,
            // where a keyless line would be written as its bare value.
            const std::string_view Key = Eq != std::string_view::npos ? Trim(Line.substr(0, Eq)) : std::string_view();
            // A line starting with ";" stays a raw line even when it holds "=". Past this test Eq
            // is a real position, and with "=" as the last character substr(Eq + 1) is merely
            // empty.
            if (!Key.empty() && Line.front() != ';') {
                // A repeated key keeps its first value, as profile readers do.
                TSection& S = mSections[Current];
                if (S.Keys.find(Key) == S.Keys.end()) AddKey(S, Key, Trim(Line.substr(Eq + 1)));
            } else if (!Line.empty()) {
                mSections[Current].Lines.push_back({std::string(), std::string(Raw)});
            }
        } else if (!Line.empty()) {
            // Lines ahead of the first section are not split, so a "key=value" there is written
            // back but no read finds it.
            mPreamble.emplace_back(Raw);
        }
        if (End == Text.size()) break;
        At = End + 1;
    }
}

// Ends each line with CRLF and puts one blank line before a section unless it opens the text;
// blank lines of the input were not stored. A preamble "; x" and section A with k=1 give "; x", a
// blank line, "[A]" and "k=1".
std::string TIniFile::ToText() const {
    std::string Out;
    for (const std::string& L : mPreamble) Out += L + "\r\n";
    for (std::size_t i = 0; i < mSections.size(); ++i) {
        if (i > 0 || !mPreamble.empty()) Out += "\r\n";
        Out += "[" + mSections[i].Name + "]\r\n";
        for (const TLine& L : mSections[i].Lines) Out += (L.Key.empty() ? L.Value : L.Key + "=" + L.Value) + "\r\n";
    }
    return Out;
}

// The pointer is good only until a section is added or erased, since both can move the elements of
// mSections.
const TIniFile::TSection* TIniFile::Find(std::string_view Section) const {
    const auto It = mSectionIndex.find(Section);
    return It != mSectionIndex.end() ? &mSections[It->second] : nullptr;
}

TIniFile::TSection* TIniFile::Find(std::string_view Section) {
    return const_cast<TSection*>(static_cast<const TIniFile*>(this)->Find(Section));
}

const TIniFile::TLine* TIniFile::FindKey(std::string_view Section, std::string_view Key) const {
    const TSection* S = Find(Section);
    if (!S) return nullptr;
    const auto It = S->Keys.find(Key);
    return It != S->Keys.end() ? &S->Lines[It->second] : nullptr;
}

// The caller must have checked that the name is absent: emplace keeps an existing entry, so a
// second section of that name could not be found. The reference holds until mSections next
// changes.
TIniFile::TSection& TIniFile::AddSection(std::string_view Name) {
    mSections.push_back({std::string(Name), {}, {}});
    mSectionIndex.emplace(std::string(Name), mSections.size() - 1);
    return mSections.back();
}

void TIniFile::AddKey(TSection& S, std::string_view Key, std::string_view Value) {
    S.Lines.push_back({std::string(Key), std::string(Value)});
    S.Keys.emplace(std::string(Key), S.Lines.size() - 1);
}

// With position 1 erased, 2 and 3 become 1 and 2 while 0 stays. The erased element's own entry
// must already be gone, or it would point at its successor.
void TIniFile::Unindex(TNameIndex& Index, std::size_t Erased) {
    // As costly as the vector's own erase, which moved every later element.
    for (auto& [N, At] : Index)
        if (At > Erased) --At;
}

bool TIniFile::SectionExists(std::string_view Section) const { return Find(Section) != nullptr; }
bool TIniFile::ValueExists(std::string_view Section, std::string_view Key) const { return FindKey(Section, Key); }

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> Names;
    for (const TSection& S : mSections) Names.push_back(S.Name);
    return Names;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view Section) const {
    std::vector<std::string> Keys;
    if (const TSection* S = Find(Section))
        for (const TLine& L : S->Lines)
            if (!L.Key.empty()) Keys.push_back(L.Key);
    return Keys;
}

void TIniFile::EraseSection(std::string_view Section) {
    const auto It = mSectionIndex.find(Section);
    if (It == mSectionIndex.end()) return;
    // Copied first, because erasing the entry invalidates the iterator.
    const std::size_t At = It->second;
    mSectionIndex.erase(It);
    mSections.erase(mSections.begin() + static_cast<std::ptrdiff_t>(At));
    Unindex(mSectionIndex, At);
}

void TIniFile::DeleteKey(std::string_view Section, std::string_view Key) {
    TSection* S = Find(Section);
    if (!S) return;
    const auto It = S->Keys.find(Key);
    if (It == S->Keys.end()) return;
    const std::size_t At = It->second;
    S->Keys.erase(It);
    S->Lines.erase(S->Lines.begin() + static_cast<std::ptrdiff_t>(At));
    Unindex(S->Keys, At);
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Key, const std::string& Default) const {
    const TLine* L = FindKey(Section, Key);
    return L ? L->Value : Default;
}

// Value is changed only on success. The whole text must be a number in int's range: "12x" stops
// early and 99999999999 overflows, so both fail. A leading "+" is removed because from_chars does
// not accept one.
bool TIniFile::ParseInteger(std::string_view Text, int& Value) {
    Text = Trim(Text);
    if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
    if (Text.empty()) return false;
    int V = 0;
    const auto R = std::from_chars(Text.data(), Text.data() + Text.size(), V);
    if (R.ec != std::errc() || R.ptr != Text.data() + Text.size()) return false;
    Value = V;
    return true;
}

// Works on a copy because commas are turned into points: "1,5" reads as 1.5, but "1,234.5" becomes
// "1.234.5" and fails at the second point. from_chars also accepts "inf" and "nan", which the
// finite test refuses.
bool TIniFile::ParseFloat(std::string_view Text, double& Value) {
    std::string T(Trim(Text));
    for (char& C : T)
        if (C == ',') C = '.';
    if (!T.empty() && T.front() == '+') T.erase(0, 1);
    if (T.empty()) return false;
    double V = 0.0;
    const auto R = std::from_chars(T.data(), T.data() + T.size(), V);
    if (R.ec != std::errc() || R.ptr != T.data() + T.size() || !std::isfinite(V)) return false;
    Value = V;
    return true;
}

std::string TIniFile::FormatFloat(double Value) {
    // The longest result has a sign, 15 digits, a point and an exponent such as e-308, 22
    // characters in all, so to_chars cannot run out of room.
    char B[32];
    // to_chars is locale-independent: "." whatever the user's locale says.
    const auto R = std::to_chars(B, B + sizeof B, Value, std::chars_format::general, 15);
    return std::string(B, R.ptr);
}

int TIniFile::ReadInteger(std::string_view Section, std::string_view Key, int Default) const {
    const TLine* L = FindKey(Section, Key);
    int V = Default;
    return L && ParseInteger(L->Value, V) ? V : Default;
}

bool TIniFile::ReadBool(std::string_view Section, std::string_view Key, bool Default) const {
    // A word such as "true" is no integer and yields Default, while 2 reads as true.
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view Section, std::string_view Key, double Default) const {
    const TLine* L = FindKey(Section, Key);
    double V = Default;
    return L && ParseFloat(L->Value, V) ? V : Default;
}

void TIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value) {
    // No line could carry it: it would read back as a line without a key.
    if (Trim(Key).empty()) return;
    TSection* S = Find(Section);
    if (!S) S = &AddSection(Section);
    // An existing key keeps its line and first spelling, and only the value is replaced.
    const auto It = S->Keys.find(Key);
    if (It != S->Keys.end())
        S->Lines[It->second].Value = std::string(Value);
    else
        AddKey(*S, Key, Value);
}

void TIniFile::WriteInteger(std::string_view Section, std::string_view Key, int Value) {
    WriteString(Section, Key, std::to_string(Value));
}
void TIniFile::WriteBool(std::string_view Section, std::string_view Key, bool Value) {
    WriteString(Section, Key, Value ? "1" : "0");
}
void TIniFile::WriteFloat(std::string_view Section, std::string_view Key, double Value) {
    // Digits beyond the fifteenth are lost: 0.30000000000000004 is written as 0.3.
    WriteString(Section, Key, FormatFloat(Value));
}

}  // namespace lanternmix
