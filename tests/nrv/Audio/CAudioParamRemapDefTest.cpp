/*
 * Checks how remapping definitions turn text into alias pairs and collector aliases, and how a
 * shared storage definition ties a parameter to an item in one of the application data stores.
 * buildRemap takes a definition from creation through its attributes and children to
 * initialisation, and returns the messages along with the resulting pairs. The alias test
 * registers such pairs for a process path in a collector and releases them again. The mirroring
 * test attaches two collectors to one storage, so an edit in the first shows up in the second.
 */
#include "Audio/Params/CAudioParamRemapDef.h"
#include "Audio/Params/CAudioParamSharedStorage.h"

#include "AudioTestSupport.h"
#include "ConverterFixture.h"
#include "Audio/Params/CAudioParamSharedParam.h"
#include "Core/CSharedAttribute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using audiotest::ConverterTree;
using audiotest::S;
using nrv::CTextString;

namespace {

/// A remapping definition with "orig"/"new" and "content" children (one per
/// value), through its whole lifecycle; the pairs as "alias>target" texts.
std::string buildRemap(ConverterTree& tree, const char* orig, const char* target, const std::vector<const char*>& contents,
                       std::vector<std::string>& pairs)
{
    // Callers build several definitions under the same root, so each needs a name of its own.
    static int serial = 0;
    const std::string name = "remap" + std::to_string(serial++);
    nrv::CObject* object = nullptr;
    std::string m = audiotest::message(tree.root()->addChild(object, CTextString("audio:param-remap"), CTextString(name.c_str()), false));
    if (!m.empty())
        return m;
    // An empty argument leaves the attribute unset instead of setting it to empty text, which lets
    // a row give just half of a pair.
    if (*orig)
        m = audiotest::message(object->setAttrText(CTextString("orig"), CTextString(orig), false));
    if (*target)
        m = audiotest::message(object->setAttrText(CTextString("new"), CTextString(target), false));
    // A child of another tag is ignored even when it has a value.
    nrv::CObject* other = nullptr;
    m += audiotest::message(object->addChild(other, CTextString("core:object"), CTextString("other"), false));
    m += audiotest::message(other->setAttrText(CTextString("value"), CTextString("x=y"), false));
    int i = 0;
    for (const char* value : contents) {
        nrv::CObject* child = nullptr;
        const std::string childName = "c" + std::to_string(i++);
        m += audiotest::message(object->addChild(child, CTextString("content"), CTextString(childName.c_str()), false));
        m += audiotest::message(child->setAttrText(CTextString("value"), CTextString(value), false));
    }
    // Messages are joined while children are added, so a failed step there skips init, and the
    // children are initialised only once the definition itself has succeeded.
    if (m.empty())
        m = audiotest::message(object->init());
    if (m.empty())
        m = audiotest::message(object->initChilds());
    auto* remap = dynamic_cast<nrv::CAudioParamRemapDef*>(object);
    pairs.clear();
    for (std::uint32_t k = 0; remap && k < remap->pairCount(); ++k)
        pairs.push_back(S(remap->pair(k).alias) + ">" + S(remap->pair(k).target));
    return m;
}

} // namespace

TEST(CAudioParamRemapDef, PairsAndErrorsOfTheDefinitionData)
{
    const std::string invalid = "Invalid remapping string '%1' defined."; // %1: the whole value
    const std::string none = "No remappings defined.";
    struct Case {
        const char* orig;
        const char* target;
        std::vector<const char*> contents;
        std::vector<std::string> pairs;
        std::string error;
    };
    // A semicolon changes how a value is split. With it, blanks around the names are trimmed, so
    // "group-solo = ^io-params.channel-group-solo;" is one pair; without it, "a = b" falls apart
    // at the blanks into pieces that are not pairs. Half an attribute pair counts as none and ";;"
    // holds no text, so both end in the message that nothing is defined.
    const Case cases[] = {
        {"routing", "^io-params.in-routing", {}, {"routing>^io-params.in-routing"}, ""},
        {"pairs", "^io-params.ms-pairs", {}, {"pairs>^io-params.ms-pairs"}, ""},
        // Taken as they stand: no trimming of the attribute pair.
        {" a ", "b", {}, {" a >b"}, ""},
        {"", "", {"group-solo = ^io-params.channel-group-solo;"}, {"group-solo>^io-params.channel-group-solo"}, ""},
        {"",
         "",
         {"modFilterFIRSpline.points = gains; modFilterFIRSpline.point-count = band-count;"},
         {"modFilterFIRSpline.points>gains", "modFilterFIRSpline.point-count>band-count"},
         ""},
        // Without ";" the value splits at blanks.
        {"", "", {"a=b c=d"}, {"a>b", "c>d"}, ""},
        {"", "", {"a = b"}, {}, invalid},
        {"", "", {"a==b;"}, {}, invalid},
        {"", "", {"ab;"}, {}, invalid},
        {"", "", {"a=b=c;"}, {}, invalid},
        {"", "", {" = b;"}, {}, invalid},
        // The attribute pair first, then the contents in child order; empty values skipped.
        {"x", "y", {"", "p=q", "r=s"}, {"x>y", "p>q", "r>s"}, ""},
        {"routing", "", {}, {}, none},
        {"", "^io-params.in-routing", {}, {}, none},
        {"", "", {}, {}, none},
        {"", "", {"", ";;"}, {}, none},
    };
    ConverterTree tree;
    for (const Case& c : cases) {
        std::vector<std::string> pairs;
        const std::string error = buildRemap(tree, c.orig, c.target, c.contents, pairs);
        const std::string where = std::string(c.orig) + "|" + c.target + "|" + (c.contents.empty() ? "" : c.contents[0]);
        std::string expected = c.error;
        // The message quotes the whole content value, semicolon included, as in 'ab;'. Rows that
        // expect it have a single content, so back() is the offending one; the other message has
        // no placeholder and stays as it is.
        if (const auto at = expected.find("%1"); at != std::string::npos)
            expected.replace(at, 2, c.contents.empty() ? "" : c.contents.back());
        EXPECT_EQ(error, expected) << where;
        if (c.error.empty()) {
            EXPECT_EQ(pairs, c.pairs) << where;
        }
    }
}

// The storage type is matched with case, so "Local" is refused where "local" gives the local
// store. Type, parameter name and data name are all required, and each has its own message.
TEST(CAudioParamSharedStorage, StoresAndErrors)
{
    struct Case {
        const char* param;
        const char* dataName;
        const char* type;
        nrv::CAppData* store;
        std::string error;
    };
    const Case cases[] = {
        {"mode-name", "uicolor-name", "local", &nrv::appDataLocal(), ""},
        {"palette", "uicolor-palette", "group", &nrv::appDataGroup(), ""},
        {"meter-peaktime", "peak-level-hold-time", "global", &nrv::appDataGlobal(), ""},
        {"meter-rmstime", "integration-time", "Local", nullptr, "Invalid storage type \"%1\" specified."},
        {"meter-rmstime", "integration-time", "", nullptr, "Invalid storage type \"%1\" specified."},
        {"", "integration-time", "local", nullptr, "Invalid parameter name specified."},
        {"meter-rmstime", "", "local", nullptr, "Invalid shared data name specified."},
    };
    ConverterTree tree;
    int serial = 0;
    for (const Case& c : cases) {
        const std::string name = "shared" + std::to_string(serial++);
        std::string error;
        audiotest::Attrs attrs;
        // Empty text means the attribute is left out, so those rows test a missing attribute, not
        // an empty one; a missing type shows as empty quotes in the message.
        if (*c.param)
            attrs.push_back({"param", c.param});
        if (*c.dataName)
            attrs.push_back({"data-name", c.dataName});
        if (*c.type)
            attrs.push_back({"storage-type", c.type});
        auto* shared = dynamic_cast<nrv::CAudioParamSharedStorage*>(
            tree.addObject(tree.root(), "audio:param-shared-storage", name.c_str(), attrs, &error));
        std::string expected = c.error;
        if (const auto at = expected.find("%1"); at != std::string::npos)
            expected.replace(at, 2, c.type);
        EXPECT_EQ(error, expected) << c.param << "|" << c.dataName << "|" << c.type;
        // The object is returned even when its attributes are refused; its getters are checked for
        // accepted rows only.
        ASSERT_NE(shared, nullptr);
        if (c.error.empty()) {
            EXPECT_EQ(shared->getStore(), c.store);
            EXPECT_EQ(S(shared->getParamName()), c.param);
            EXPECT_EQ(S(shared->getDataName()), c.dataName);
        }
    }
}

TEST(CAudioParamSharedStorage, AttachedDefinitionsMirrorBetweenCollectors)
{
    ConverterTree tree;
    std::string error;
    auto* def = tree.addDef("t", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "0"}, {"max-values", "100"},
                                  {"def-values", "2.5"}},
                            &error);
    ASSERT_EQ(error, "");
    auto* storage = dynamic_cast<nrv::CAudioParamSharedStorage*>(tree.addObject(
        tree.root(), "audio:param-shared-storage", "meter-rmstime",
        {{"param", "meter-rmstime"}, {"data-name", "attach-integration-time"}, {"storage-type", "local"}}, &error));
    ASSERT_EQ(error, "");
    // Declared after the tree and so destroyed before it, while the definition given to their
    // parameters still exists.
    nrv::CAudioParamCollector a, b;
    const CTextString full("plugin.modMain.meter-rmstime");
    for (auto* c : {&a, &b}) {
        c->obtainParam(full)->setInfo(&def->getInfo(), nullptr, nullptr);
        ASSERT_NE(storage->attach(*c, full), nullptr);
    }
    EXPECT_EQ(a.obtainParam(full)->getValue(0, 0, -1), 2.5);
    double v = 17.25;
    nrv::CAudioParamChange change;
    change.count = 1;
    change.values = &v;
    // Only a is edited; 17.25 has to reach b through the shared item without a further call.
    a.obtainParam(full)->applyChange(change, nullptr, nullptr);
    EXPECT_EQ(b.obtainParam(full)->getValue(0, 0, -1), 17.25);
    // The item in the store is the converter's text of the value.
    nrv::CByteArray item;
    nrv::appDataLocal().readData(CTextString("attach-integration-time"), item, nrv::blockId("dstr"), false);
    EXPECT_GT(item.size(), 4u);
}

// Aliases are placed below the process path: routing becomes plugin.modMain.modInRouter.routing.
// In a target, ^ drops the last part of the process path, giving
// plugin.modMain.io-params.in-routing, and a leading / starts from the top, giving
// plugin.out.gain.
TEST(CAudioParamRemapDef, PairsBecomeCollectorAliasesOfTheProcess)
{
    ConverterTree tree;
    std::vector<std::string> pairs;
    ASSERT_EQ(buildRemap(tree, "", "", {"routing = ^io-params.in-routing; gain=/plugin.out.gain"}, pairs), "");
    // buildRemap does not hand out the object, so it is fetched as the last child of the root, the
    // one just added.
    auto* remap = dynamic_cast<nrv::CAudioParamRemapDef*>(tree.root()->getChild(tree.root()->childCount() - 1));
    ASSERT_NE(remap, nullptr);
    nrv::CAudioParamCollector collector;
    nrv::CTextStringArray remapped;
    const CTextString process("plugin.modMain.modInRouter");
    remap->registerAliases(process, collector, &remapped);
    // Counted, not ignored as a duplicate: two registrations need two releases before the alias
    // goes. The list of names is optional.
    remap->registerAliases(process, collector, nullptr); // a second user of the same process path
    ASSERT_EQ(remapped.count(), 2u);
    EXPECT_EQ(S(remapped[0]), "plugin.modMain.modInRouter.routing");
    EXPECT_EQ(S(remapped[1]), "plugin.modMain.modInRouter.gain");
    nrv::CAudioParam* target = collector.obtainParam(CTextString("plugin.modMain.io-params.in-routing"));
    EXPECT_EQ(collector.findParam(remapped[0]), target);
    EXPECT_EQ(collector.findParam(remapped[1]), collector.obtainParam(CTextString("plugin.out.gain")));
    remap->releaseAliases(process, collector);
    EXPECT_TRUE(collector.isAliased(remapped[0])) << "one use is left";
    remap->releaseAliases(process, collector);
    EXPECT_FALSE(collector.isAliased(remapped[0]));
    // Passes for null as well as for another parameter; what matters is that the name no longer
    // leads to the target.
    EXPECT_NE(collector.findParam(remapped[0]), target);
}
