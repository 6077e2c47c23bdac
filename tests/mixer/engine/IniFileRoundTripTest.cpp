// The INI store's save-and-reload promise: whatever text was read, the text
// written back reads to the same sections, keys and values, and writing it
// again gives the same text. The rows are lines a hand-edited or damaged
// preset file can hold around the "=" (blank and CR keys, keyless lines that
// look like a section or a key line).
#include "IniFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace lanternmix;

namespace {

/// Every section with its keys and values, in order: what a reader can see.
std::string Meaning(const TIniFile& f) {
    std::string out;
    for (const std::string& s : f.ReadSections()) {
        out += "[" + s + "]\n";
        for (const std::string& k : f.ReadSection(s)) out += k + "=" + f.ReadString(s, k, "") + "\n";
    }
    return out;
}

TEST(IniFileRoundTripTest, SavedTextReadsBackToTheSameKeysAndValues) {
    const char* const texts[] = {
        "[S]\r\n\r=[Other]\r\nk=1\r\n",
        "[S]\n\r=a=b\n",
        "[S]\n \r =x=y\n",
        "[S]\n\t\r=[T]\nk=2\n[T]\nj=3\n",
        "[S]\n\r\r=v\n",
        "[S]\n=a=b\n",
        "[S]\n  =[T]\n",
        "[S]\n\r[T]\nk=1\n",
        "[S]\nk\r=1\n\rk=2\n",
        "lead\r=x\n[S]\nk=1\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        TIniFile first;
        first.LoadFromText(text);
        const std::string saved = first.ToText();
        TIniFile second;
        second.LoadFromText(saved);
        EXPECT_EQ(Meaning(second), Meaning(first));
        EXPECT_EQ(second.ToText(), saved);
    }
}

TEST(IniFileRoundTripTest, ALineWithABlankKeyIsNoKeyAndStaysAsItWasRead) {
    TIniFile f;
    f.LoadFromText("[S]\r\n\r=[Other]\r\n");
    EXPECT_TRUE(f.ReadSection("S").empty());
    EXPECT_FALSE(f.SectionExists("Other"));
    EXPECT_EQ(f.ToText(), "[S]\r\n\r=[Other]\r\n");
}

TEST(IniFileRoundTripTest, WritingABlankKey_LeavesTheStoreAsItWas) {
    for (const char* key : {"", "\r", " \t", " \r "}) {
        SCOPED_TRACE(testing::PrintToString(std::string(key)));
        TIniFile f;
        f.LoadFromText("[S]\r\nk=1\r\n");
        const std::string before = f.ToText();
        f.WriteString("S", key, "[T]");
        f.WriteInteger("New", key, 5);
        EXPECT_EQ(f.ToText(), before);
    }
}

}  // namespace
