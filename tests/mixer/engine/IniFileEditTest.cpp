// The INI store's edits through its section and key index: after loads with
// repeated sections and keys, deletes and erases in the middle, writes in any
// case, every later lookup finds the right line and the text written is the
// one a profile writer makes (first spelling kept, first value of a repeated
// key kept, untouched lines where they were, new keys at their section's end).
#include "IniFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace lanternmix;

namespace {

struct TEditCase {
    const char* Name;
    const char* Text;
    std::function<void(TIniFile&)> Edit;
    const char* Expected;
};

TEST(IniFileEditTest, EditsChangeOnlyTheirLine_AndLaterLookupsFindTheRightOne) {
    const TEditCase cases[] = {
        {"repeated keys keep the first value and spelling", "[S]\nKey=1\nkey=2\nKEY=3\nb=4\n", [](TIniFile&) {},
         "[S]\r\nKey=1\r\nb=4\r\n"},
        {"a write in another case changes the line in place", "[S]\nKey=1\n; c\nb=4\n",
         [](TIniFile& f) { f.WriteString("s", "KEY", "9"); }, "[S]\r\nKey=9\r\n; c\r\nb=4\r\n"},
        {"a repeated section continues the first", "[A]\na=1\n[B]\nb=1\n[a]\nc=2\nA=5\n",
         [](TIniFile& f) { f.WriteString("b", "c", "3"); }, "[A]\r\na=1\r\nc=2\r\n\r\n[B]\r\nb=1\r\nc=3\r\n"},
        {"after a delete in the middle, later keys are still found", "[S]\na=1\n;x\nb=2\nc=3\nd=4\n",
         [](TIniFile& f) {
             f.DeleteKey("S", "B");
             f.WriteString("S", "c", "30");
             f.WriteString("S", "d", "40");
             f.WriteString("S", "b", "20");
         },
         "[S]\r\na=1\r\n;x\r\nc=30\r\nd=40\r\nb=20\r\n"},
        {"deleting the last key, then the first", "[S]\na=1\nb=2\nc=3\n",
         [](TIniFile& f) {
             f.DeleteKey("S", "c");
             f.DeleteKey("S", "a");
             f.DeleteKey("S", "a");
             f.WriteString("S", "B", "5");
         },
         "[S]\r\nb=5\r\n"},
        {"after an erase in the middle, later sections are still found", "[A]\na=1\n[B]\nb=2\n[C]\nc=3\n",
         [](TIniFile& f) {
             f.EraseSection("b");
             f.WriteString("C", "c", "33");
             f.WriteString("A", "a", "11");
             f.WriteString("B", "b", "22");
         },
         "[A]\r\na=11\r\n\r\n[C]\r\nc=33\r\n\r\n[B]\r\nb=22\r\n"},
        {"a blank or absent key and section change nothing", "[S]\na=1\n",
         [](TIniFile& f) {
             f.DeleteKey("S", "");
             f.DeleteKey("T", "a");
             f.EraseSection("T");
             f.WriteString("S", " ", "x");
         },
         "[S]\r\na=1\r\n"},
        {"keys that differ beyond ASCII case stay apart", "[S]\n\xc3\x84=1\n\xc3\xa4=2\nk=3\n",
         [](TIniFile& f) { f.WriteString("S", "K", "4"); }, "[S]\r\n\xc3\x84=1\r\n\xc3\xa4=2\r\nk=4\r\n"},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TIniFile f;
        f.LoadFromText(c.Text);
        c.Edit(f);
        EXPECT_EQ(f.ToText(), c.Expected);
        // Every key the expected text holds reads as that text says, in any case.
        TIniFile expected;
        expected.LoadFromText(c.Expected);
        EXPECT_EQ(f.ReadSections(), expected.ReadSections());
        for (const std::string& s : expected.ReadSections()) {
            EXPECT_EQ(f.ReadSection(s), expected.ReadSection(s));
            for (const std::string& k : expected.ReadSection(s)) {
                EXPECT_TRUE(f.ValueExists(s, k));
                std::string upper = k;
                for (char& ch : upper)
                    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
                EXPECT_EQ(f.ReadString(s, upper, "?"), expected.ReadString(s, k, "!")) << s << "/" << k;
            }
        }
    }
}

TEST(IniFileEditTest, ACopyKeepsItsOwnIndex) {
    TIniFile a;
    a.LoadFromText("[S]\nk=1\nj=2\n");
    TIniFile b = a;
    a.DeleteKey("S", "k");
    a.WriteString("S", "k", "3");
    EXPECT_EQ(b.ReadString("S", "j", "?"), "2");
    EXPECT_EQ(b.ReadString("S", "k", "?"), "1");
    EXPECT_EQ(a.ReadString("S", "j", "?"), "2");
    EXPECT_EQ(a.ReadString("S", "k", "?"), "3");
}

}  // namespace
