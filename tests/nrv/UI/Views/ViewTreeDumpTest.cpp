// The view tree dump: the exact lines of a small tree (headers, indents, the
// four trailing blanks of child tag lines, attributes in name order, area
// lines for views only, extra lines at the top only) and the cut of long
// lines.
#include "ViewTreeSupport.h"

#include <algorithm>
#include <map>

using nrv::CTextString;

namespace {

/// The lines of the dump without the area lines ("* " after the indent),
/// which are counted per indent instead.
struct Dump {
    std::vector<std::string> lines;
    std::map<std::size_t, int> areaLinesAtIndent;
};

Dump split(const std::vector<std::string>& log)
{
    Dump d;
    for (const std::string& l : log) {
        const std::size_t indent = l.find_first_not_of(' ');
        if (indent != std::string::npos && l.compare(indent, 2, "* ") == 0)
            ++d.areaLinesAtIndent[indent];
        else
            d.lines.push_back(l);
    }
    return d;
}

} // namespace

TEST(ViewTreeDump, LinesOfASmallTree)
{
    viewtest::ViewTree tree("DumpTree.xml", R"(<ui:view name="root" is-root-view="true" width="100" height="50">
      <core:object name="note" zeta="z" alpha="a"><core:object name="deep"/></core:object>
      <ui:view name="inner" hint="h"/>
    </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    nrv::CView* root = tree.find("ui.root");
    ASSERT_NE(root, nullptr);
    nrv::CTextStringArray extra;
    extra.add(CTextString("first extra"));
    extra.add(CTextString("second extra"));
    Dump d;
    {
        viewtest::LogCapture log;
        ASSERT_EQ(nrvtest::message(root->dumpTree(nullptr, 0, &extra)), "");
        d = split(log.lines);
    }
    // The root's own attribute lines, in name order.
    std::vector<std::string> rootAttrs;
    for (auto* e = root->attributes().first(); e; e = root->attributes().next(e))
        rootAttrs.push_back("    " + e->key.toUtf8() + "=\"" + e->value.getText().toUtf8() + "\"");
    ASSERT_FALSE(rootAttrs.empty());
    std::vector<std::string> expected = {"<ui:view> // ui.root", "    first extra", "    second extra"};
    expected.insert(expected.end(), rootAttrs.begin(), rootAttrs.end());
    const auto attrLines = [](nrv::CObject* o, const std::string& indent) {
        std::vector<std::string> lines;
        for (auto* e = o->attributes().first(); e; e = o->attributes().next(e))
            lines.push_back(indent + e->key.toUtf8() + "=\"" + e->value.getText().toUtf8() + "\"");
        return lines;
    };
    nrv::CObject* note = root->findObject(CTextString(".note"));
    nrv::CView* inner = tree.find("ui.root.inner");
    ASSERT_NE(note, nullptr);
    ASSERT_NE(inner, nullptr);
    const std::vector<std::string> noteAttrs = attrLines(note, "        ");
    ASSERT_GE(noteAttrs.size(), 2u);
    EXPECT_NE(std::find(noteAttrs.begin(), noteAttrs.end(), "        alpha=\"a\""), noteAttrs.end());
    // Ascending names: alpha before zeta.
    EXPECT_LT(std::find(noteAttrs.begin(), noteAttrs.end(), "        alpha=\"a\""),
              std::find(noteAttrs.begin(), noteAttrs.end(), "        zeta=\"z\""));
    expected.push_back("    <core:object>    ");
    expected.insert(expected.end(), noteAttrs.begin(), noteAttrs.end());
    expected.push_back("        <core:object>    ");
    for (const std::string& l : attrLines(root->findObject(CTextString(".note.deep")), "            "))
        expected.push_back(l);
    expected.push_back("        </core:object>    ");
    expected.push_back("    </core:object>    ");
    expected.push_back("    <ui:view>    ");
    for (const std::string& l : attrLines(inner, "        "))
        expected.push_back(l);
    expected.push_back("    </ui:view>    ");
    expected.push_back("</ui:view>");
    EXPECT_EQ(d.lines, expected);
    // Five area lines for each view, none for the plain object.
    EXPECT_EQ(d.areaLinesAtIndent, (std::map<std::size_t, int>{{4, 5}, {8, 5}}));
}

TEST(ViewTreeDump, AChildDumpHasNoHeaderOrExtraLinesAndLongLinesAreCut)
{
    const std::string longValue(1500, 'x');
    viewtest::ViewTree tree("DumpLong.xml", R"(<ui:view name="root" is-root-view="true">
      <core:object name="leaf" text=")" + longValue +
                                                R"("/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    nrv::CView* root = tree.find("ui.root");
    ASSERT_NE(root, nullptr);
    nrv::CTextStringArray extra;
    extra.add(CTextString("not shown"));
    viewtest::LogCapture log;
    ASSERT_EQ(nrvtest::message(root->dumpTree(root->findObject(CTextString(".leaf")), 1, &extra)), "");
    // Attribute lines only (no header, no extra lines), the long one cut.
    ASSERT_FALSE(log.lines.empty());
    bool cut = false;
    for (const std::string& l : log.lines) {
        EXPECT_EQ(l.rfind("        ", 0), 0u) << l;
        EXPECT_NE(l.find("=\""), std::string::npos) << l;
        if (l.rfind("        text=\"xxx", 0) == 0)
            cut = l.size() == 1023;
    }
    EXPECT_TRUE(cut);
}
