#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CValueListAudio.h"

#include <gtest/gtest.h>

using nrv::CTextString;
using nrv::CValueListAudio;
using uiparamtest::Editor;
using Texts = std::vector<std::string>;

namespace {

void registerTags()
{
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:value-list", &CValueListAudio::create, &CValueListAudio::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

Texts texts(const nrv::CTextStringArray& a)
{
    Texts out;
    for (std::uint32_t i = 0; i < a.count(); ++i)
        out.push_back(audiotest::S(a[i]));
    return out;
}

struct Lists {
    Lists()
    {
        registerTags();
        // The bridges of the names the lists read (group names for both).
        t.addBridge("names-bridge", "plugin.modMain.io-params.group-names");
        t.poll();
    }
    CValueListAudio* open(const audiotest::Attrs& attrs)
    {
        audiotest::Attrs all = {{"group-names-bridge", "names-bridge"}, {"in-channel-names-bridge", "names-bridge"}};
        all.insert(all.end(), attrs.begin(), attrs.end());
        auto* list = dynamic_cast<CValueListAudio*>(t.add(t.ui.root, "ui:value-list", "list", all));
        t.poll();
        return list;
    }
    Texts rebuilt(CValueListAudio& list)
    {
        EXPECT_EQ(audiotest::message(list.runEvent(CTextString("update-values"))), "");
        return texts(list.values);
    }
    Editor t;
};

TEST(CValueListAudio, ChannelsOutputsAndInputsFollowTheClientsCounts)
{
    Lists l;
    CValueListAudio* channels = l.open({{"mode", "audio-channels"}});
    ASSERT_NE(channels, nullptr) << l.t.error;
    l.t.ui.client->internalChannelCount = 8;
    EXPECT_EQ(l.rebuilt(*channels), (Texts{"C", "D", "E", "F", "G", "H", "I", "J"}));
    nrv::CObject::destroyTree(channels);

    CValueListAudio* outs = l.open({{"mode", "audio-outs"}});
    ASSERT_NE(outs, nullptr);
    l.t.ui.client->outputCount = 2;
    EXPECT_EQ(l.rebuilt(*outs), (Texts{"OUT1", "OUT2"}));
    nrv::CObject::destroyTree(outs);

    CValueListAudio* ins = l.open({{"mode", "audio-ins"}});
    ASSERT_NE(ins, nullptr) << l.t.error;
    l.t.ui.client->inputCount = 4;
    l.t.ui.client->sideChainInputCount = 2;
    const Texts in = l.rebuilt(*ins);
    ASSERT_EQ(in.size(), 4u);
    EXPECT_EQ(in[0], "Left");
    EXPECT_EQ(in[1], "Right");
    EXPECT_EQ(in[2].front(), '(') << "side-chain inputs in parentheses";
    EXPECT_EQ(in[3].back(), ')');
}

TEST(CValueListAudio, GroupNamesWithTheirUIParameter)
{
    Lists l;
    CValueListAudio* groups = l.open({{"mode", "audio-groups"}});
    ASSERT_NE(groups, nullptr) << l.t.error;
    EXPECT_EQ(groups->childCount(), 1u) << "the group-names UI parameter is its child";
    l.t.ui.client->groupCount = 2;
    EXPECT_EQ(l.rebuilt(*groups), (Texts{"Left", "Right"}));
}

TEST(CValueListAudio, RangeLabelsInASafeFormat)
{
    struct Case {
        const char* count;
        const char* format;
        Texts labels;
    };
    const Case cases[] = {
        {"5", "%.0f", {"0", "25", "50", "75", "100"}},
        {"1", "%.1f dB", {"50.0 dB"}},
        {"3", "%+08.2e", {"+0.00e+00", "+5.00e+01", "+1.00e+02"}},
        {"2", "%s", {"0", "100"}},
        {"2", "%f %f", {"0", "100"}},
        {"2", "%d", {"0", "100"}},
        {"2", "%n", {"0", "100"}},
        {"2", "100%% %g", {"100% 0", "100% 100"}},
        {"0", "%.0f", {}},
    };
    Lists l;
    for (const Case& c : cases) {
        CValueListAudio* list = l.open({{"mode", "audio-min-max"},
                                        {"min-value", "0"},
                                        {"max-value", "100"},
                                        {"value-count", c.count},
                                        {"format", c.format}});
        ASSERT_NE(list, nullptr) << c.format;
        EXPECT_EQ(texts(list->values), c.labels) << c.format;
        nrv::CObject::destroyTree(list);
    }
}

TEST(CValueListAudio, ModesAreCheckedAtInit)
{
    Lists l;
    EXPECT_EQ(l.open({{"mode", "audio-nothing"}}), nullptr);
    EXPECT_NE(l.t.error.find("Invalid value list mode specified: audio-nothing"), std::string::npos) << l.t.error;
}

} // namespace
