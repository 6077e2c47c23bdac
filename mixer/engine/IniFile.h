#pragma once
// An INI store with Windows profile semantics: sections and keys compared
// without regard to ASCII case, a line "key=value" split at its first "=",
// blanks around keys and values dropped, lines outside "key=value" and
// "[section]" kept as they are (a key must hold more than blanks and CR).
// Writing a key changes that key only (in place, or appended to its section;
// a key of nothing but blanks is not written); everything else is written
// back as it was read, so a saved store reads back to the same keys and
// values. Integers are decimal; Booleans are written as 1 and 0 and read as
// integers (not 0 is true); reals are written with "." and up to 15
// significant digits and read with "." or ",". A missing or unparsable value
// reads as the caller's default. Sections and keys are found through an
// index (constant time a lookup), so a store of n keys loads, reads and
// writes in time linear in n; deleting a key or erasing a section costs the
// length of its list. Not thread-safe; one owner at a time.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lanternmix {

class TIniFile {
public:
    /// Files larger than this are refused when loading.
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    TIniFile() = default;
    /// Reads `Path`; false (and an empty store) when it cannot be read or is too large.
    bool LoadFromFile(const std::string& Path);
    /// Writes the whole store to `Path` (a new file, then renamed over the old one).
    bool SaveToFile(const std::string& Path) const;
    void LoadFromText(std::string_view Text);
    std::string ToText() const;

    bool SectionExists(std::string_view Section) const;
    bool ValueExists(std::string_view Section, std::string_view Key) const;
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view Section) const;
    void EraseSection(std::string_view Section);
    void DeleteKey(std::string_view Section, std::string_view Key);

    std::string ReadString(std::string_view Section, std::string_view Key, const std::string& Default) const;
    int ReadInteger(std::string_view Section, std::string_view Key, int Default) const;
    bool ReadBool(std::string_view Section, std::string_view Key, bool Default) const;
    double ReadFloat(std::string_view Section, std::string_view Key, double Default) const;

    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    void WriteInteger(std::string_view Section, std::string_view Key, int Value);
    void WriteBool(std::string_view Section, std::string_view Key, bool Value);
    void WriteFloat(std::string_view Section, std::string_view Key, double Value);

    /// Number formats of the store, for other readers of the same files.
    static bool ParseInteger(std::string_view Text, int& Value);
    static bool ParseFloat(std::string_view Text, double& Value);
    static std::string FormatFloat(double Value);

private:
    struct TLine {
        std::string Key;    ///< empty for a line that is not "key=value"
        std::string Value;  ///< the value, or the whole raw line when Key is empty
    };
    /// Hash and equality without regard to ASCII case; both take any
    /// string_view, so a lookup builds no string.
    struct TNoCaseHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view S) const;
    };
    struct TNoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view A, std::string_view B) const;
    };
    /// A name (as first spelt) to its position in the owner's vector.
    using TNameIndex = std::unordered_map<std::string, std::size_t, TNoCaseHash, TNoCaseEqual>;
    struct TSection {
        std::string Name;
        std::vector<TLine> Lines;
        TNameIndex Keys;  ///< every key line's position in Lines
    };
    const TSection* Find(std::string_view Section) const;
    TSection* Find(std::string_view Section);
    const TLine* FindKey(std::string_view Section, std::string_view Key) const;
    TSection& AddSection(std::string_view Name);
    static void AddKey(TSection& S, std::string_view Key, std::string_view Value);
    /// After the element at `Erased` left its vector (and its entry the
    /// index): the later positions move down by one.
    static void Unindex(TNameIndex& Index, std::size_t Erased);

    std::vector<std::string> mPreamble;  ///< raw lines before the first section
    std::vector<TSection> mSections;
    TNameIndex mSectionIndex;  ///< every section's position in mSections
};

}  // namespace lanternmix
