// The framework's standard windows as one shared definition source: the
// include element of nrvdefc (in place, in order, nested, relative paths,
// and its errors), the shared source compiled against both modules' tag
// lists, and its run-time templates reachable from the editor root once
// loaded, the small objects among them created at run time.
#include "ViewTreeSupport.h"

#include "Includes.h"
#include "Graphics/NrvGraphicsResources.h"
#include "UI/Controls/CButton.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace nrv;
using viewtest::ViewTree;

namespace {

// An absolute path, so the include that names it resolves the same way whatever source includes it
// and whatever the working directory is.
const std::string kShared = std::string(LMX_SOURCE_DIR) + "/libnrv/Definitions/StandardWindows.xml";

/// The element names of root's children, joined by " ".
std::string namesOf(const nrvdefc::XmlElement& root)
{
    std::string out;
    for (const auto& c : root.children) {
        const std::string* n = c->find("name");
        // Only direct children are listed, and "=name" is added just where the attribute exists:
        // <a/><b name="1"/> gives "a b=1". The separator is skipped while out is empty, so a root
        // without children gives "".
        out += (out.empty() ? "" : " ") + c->name + (n ? "=" + *n : "");
    }
    return out;
}

// The signature fits nrvdefc::SourceReader, so the same function loads the tag lists and serves
// expandIncludes. A file that cannot be opened gives false and an empty text; an existing but
// empty file gives true and an empty text.
bool readFile(const std::string& path, std::string& text)
{
    // Binary mode keeps the bytes as they are on disk, line ends included.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return bool(in);
}

// The exact set of templates in the shared source. The compile test compares both the number and
// each name, so a template added or removed there needs the same change here, and a name entered
// twice here makes the count differ from that of the collected set.
const char* const kTemplates[] = {
    "ui:value-list-manual",
    "ui:ui-param",
    "ui:update-timer",
    "ui:interval-timer",
    "ui:view-command",
    "ui:run-event-params",
    "ui:param",
    "ui:button",
    "ui:ui-param-controller",
    "ui:update-timer-group",
    "ui:win-error-message",
    "ui:win-message",
    "ui:win-settings",
    "ui:win-preset-manager",
    "ui:window-app-popup-list",
    "ui:editbox-popup",
    "ui:virtual-keyboard",
    "ui:screenshot-saver-notification",
    "ui:virtual-keyboard-digital",
    "ui:knob-labels-label",
    "ui:virtual-keyboard-freq",
    "core:timer",
    "ui:win-whatsnew",
    "ui:uicolor-editor",
    "ui:dynlist-value-list",
    "ui:win-global-settings",
    "ui:win-confirmation",
    "ui:label-copy-paste",
    "ui:control-array-buttons-item",
};

} // namespace

// Works on sources held in memory: each case is parsed, expanded as if it were dir/ui.xml, and
// then compared by its children or by a part of the error text.
TEST(DefinitionInclude, ExpandsInPlaceOrReportsTheFault)
{
    // The keys are paths after resolution: "two.xml" included from dir/ui.xml is looked up as
    // "dir/two.xml", while "/abs/one.xml" is looked up unchanged. The fan sources each include the
    // next one four times and end in an empty source, so they add no elements and only the number
    // of includes counts. From fan.xml that is 1 + 4 + 16 + 64 + 256 = 341 at a depth of five,
    // which passes the total limit without reaching the depth limit of 8.
    const std::map<std::string, std::string> files = {
        {"dir/two.xml", "<shared><b name=\"1\"/><c name=\"2\"/></shared>"},
        {"dir/nested.xml", "<shared><include file=\"two.xml\"/><d/></shared>"},
        {"dir/self.xml", "<shared><include file=\"self.xml\"/></shared>"},
        {"dir/empty.xml", "<shared/>"},
        {"dir/rootinclude.xml", "<include file=\"two.xml\"/>"},
        {"dir/fan.xml", "<shared><include file=\"fan2.xml\"/><include file=\"fan2.xml\"/><include file=\"fan2.xml\"/>"
                        "<include file=\"fan2.xml\"/></shared>"},
        {"dir/fan2.xml", "<shared><include file=\"fan3.xml\"/><include file=\"fan3.xml\"/><include file=\"fan3.xml\"/>"
                         "<include file=\"fan3.xml\"/></shared>"},
        {"dir/fan3.xml", "<shared><include file=\"fan4.xml\"/><include file=\"fan4.xml\"/><include file=\"fan4.xml\"/>"
                         "<include file=\"fan4.xml\"/></shared>"},
        {"dir/fan4.xml",
         "<shared><include file=\"empty.xml\"/><include file=\"empty.xml\"/><include file=\"empty.xml\"/>"
         "<include file=\"empty.xml\"/></shared>"},
        {"dir/broken.xml", "<shared><b></shared>"},
        {"/abs/one.xml", "<shared><e/></shared>"},
    };
    // Returning false for an unknown path is what leads to the "cannot read included source"
    // error.
    const nrvdefc::SourceReader read = [&files](const std::string& path, std::string& text) {
        auto it = files.find(path);
        if (it == files.end())
            return false;
        text = it->second;
        return true;
    };
    struct Case {
        const char* source;
        bool expands;
        const char* result; // the children after expansion, or a part of the error
    };
    // A source that includes itself is reported through the depth limit. Faults inside an included
    // source are expected with that source's own path and line, as in "dir/broken.xml:1", not with
    // those of the including one.
    const Case cases[] = {
        {"<ui><a/><include file=\"two.xml\"/><z/></ui>", true, "a b=1 c=2 z"},
        {"<ui><include file=\"nested.xml\"/></ui>", true, "b=1 c=2 d"},
        {"<ui><include file=\"empty.xml\"/><z/></ui>", true, "z"},
        {"<ui><include file=\"/abs/one.xml\"/></ui>", true, "e"},
        {"<ui><x><include file=\"two.xml\"/></x></ui>", true, "x"},
        {"<ui><include file=\"missing.xml\"/></ui>", false, "cannot read included source 'dir/missing.xml'"},
        {"<ui><include file=\"self.xml\"/></ui>", false, "nested deeper than 8"},
        {"<ui><include file=\"two.xml\" name=\"n\"/></ui>", false, "exactly one attribute"},
        {"<ui><include/></ui>", false, "exactly one attribute"},
        {"<ui><include file=\"two.xml\"><a/></include></ui>", false, "no children"},
        {"<ui><include file=\"broken.xml\"/></ui>", false, "dir/broken.xml:1"},
        {"<include file=\"two.xml\"/>", false, "cannot be a source's root element"},
        {"<ui><include file=\"rootinclude.xml\"/></ui>", false, "dir/rootinclude.xml:1: an include cannot be"},
        {"<ui><include file=\"fan3.xml\"/></ui>", true, ""},                       // 1 + 4 + 16 includes
        {"<ui><include file=\"fan.xml\"/></ui>", false, "more than 256 includes"}, // 341
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A new tree for each case, since expandIncludes changes the tree it is given.
        std::unique_ptr<nrvdefc::XmlElement> root;
        nrvdefc::XmlError xmlError;
        // Sources with a faulty include are still well-formed XML, so parsing has to succeed and
        // the fault has to come from the expansion.
        ASSERT_TRUE(nrvdefc::parseXml(c.source, root, xmlError));
        std::string error;
        // "dir/ui.xml" is not among the files; it only supplies the directory that relative
        // includes start from.
        ASSERT_EQ(nrvdefc::expandIncludes(*root, "dir/ui.xml", read, error), c.expands) << error;
        if (c.expands)
            EXPECT_EQ(namesOf(*root), c.result);
        else
            EXPECT_NE(error.find(c.result), std::string::npos) << error;
    }
    // Nested includes are expanded inside other elements too.
    std::unique_ptr<nrvdefc::XmlElement> root;
    nrvdefc::XmlError xmlError;
    ASSERT_TRUE(nrvdefc::parseXml("<ui><x><include file=\"two.xml\"/></x></ui>", root, xmlError));
    std::string error;
    ASSERT_TRUE(nrvdefc::expandIncludes(*root, "dir/ui.xml", read, error));
    // Looks one level down, inside x, which the table's case for the same source cannot see
    // because namesOf stops at the root's children.
    EXPECT_EQ(namesOf(*root->children[0]), "b=1 c=2");
}

// Expands the shared source from disk once per module and compiles it with tag checking on, so a
// tag missing from either module's list fails here.
TEST(StandardWindows, CompileAgainstBothModulesTagLists)
{
    for (const char* list :
         {"/plugins/sorrelgeq/definitions/SorrelGeqTags.txt", "/plugins/Dunmerrow/Resources/DunmerrowTags.txt"}) {
        SCOPED_TRACE(list);
        std::string tags;
        ASSERT_TRUE(readFile(std::string(LMX_SOURCE_DIR) + list, tags));
        nrvdefc::CompileOptions options;
        options.checkTags = true;
        std::istringstream lines(tags);
        // One tag per line, taken whole; empty lines and lines starting with '#' are skipped.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != '#')
                options.knownTags.insert(line);
        std::unique_ptr<nrvdefc::XmlElement> root;
        nrvdefc::XmlError xmlError;
        ASSERT_TRUE(nrvdefc::parseXml("<user-interface><include file=\"" + kShared +
                                          "\"/><core:object name=\"ui\"/></user-interface>",
                                      root, xmlError));
        std::string error;
        ASSERT_TRUE(nrvdefc::expandIncludes(*root, "UserInterface.xml", readFile, error)) << error;
        // A set drops repeated names, so the size and the per-name checks together prove that the
        // templates are exactly those of kTemplates.
        std::set<std::string> names;
        for (const auto& c : root->children)
            if (c->name == "template")
                names.insert(*c->find("name"));
        EXPECT_EQ(names.size(), std::size(kTemplates));
        for (const char* t : kTemplates)
            EXPECT_EQ(names.count(t), 1u) << t;
        std::vector<std::uint8_t> block;
        // Only the success of the compilation matters; the block's contents are not examined.
        EXPECT_TRUE(nrvdefc::compileDefinition(*root, options, block, error)) << error;
    }
}

// Loads the shared source into a live object tree, then looks the templates up from the root view
// and creates a few of them.
TEST(StandardWindows, TemplatesAreReachableAndTheSmallOnesCreate)
{
    // The windows' own fonts and image sets load with the tree; the source
    // goes to the tree's root, as the modules include it, so the windows'
    // paths to them ("standard-gfx...") hold.
    nrvgfx::registerGraphicsResources();
    // Must come before initRootObject, which asks for the definition by this same name.
    viewtest::registerDefinition("StandardWindows.xml",
                                 "<window><include file=\"" + kShared +
                                     "\"/><core:object name=\"ui\"><test:window-clock name=\"window-shared-data\"/>"
                                     "<ui:view name=\"root\" is-root-view=\"true\" width=\"200\" height=\"100\"/>"
                                     "</core:object></window>");
    CObject* tree = nullptr;
    const std::vector<std::string> errors =
        nrvtest::entries(CApplication::initRootObject(tree, CTextString("StandardWindows.xml")));
    // Placed ahead of the first ASSERT, because a failing ASSERT returns from the test at once and
    // the tree still has to be destroyed.
    struct TreeGuard {
        CObject*& tree;
        ~TreeGuard() { CObject::destroyTree(tree); }
    } guard{tree};
    // errors[0] is evaluated only when the assertion fails, so it is never read from an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors[0];
    auto* root = dynamic_cast<CView*>(tree->findObject(CTextString("ui.root")));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(tree->findObject(CTextString("standard-gfx.font.base")), nullptr);
    // The templates are declared beside the "ui" object, not under the view, so the lookup has to
    // reach beyond root's own children.
    for (const char* name : kTemplates)
        EXPECT_TRUE(root->hasTemplate(CTextString(name))) << name;
    struct Case {
        const char* tag;
        const char* attr;
        const char* value;
    };
    const Case cases[] = {
        {"ui:button", "inner-border", "LR6 TB2"},
        {"ui:run-event-params", "popup-tag", ""},
        {"ui:control-array-buttons-item", "placement", "left"},
        {"ui:value-list-manual", "is-add-manual-items", "true"},
        // Without the module's preferences ("ui.global-data") a timer runs at the default rate.
        {"ui:update-timer", "fps", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        CObject* made = nullptr;
        // Every case uses the name "made" under the same root, so the object is checked through
        // the returned pointer and not by its path.
        ASSERT_EQ(nrvtest::message(root->createChild(made, CTextString(c.tag), CTextString("made"), true)), "");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getAttrText(CTextString(c.attr)).toUtf8(), c.value);
    }
}
