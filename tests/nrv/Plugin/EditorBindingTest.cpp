// The editor's parameter bindings against the plug-in core over the
// equalizer's definitions: an edit in the editor reaches the audio
// parameter and the host (automation between the host's begin and end
// edit), and a host automation reaches the editor at its next poll.
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Core/CApplication.h"
#include "Core/CNotifyServer.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CUIParamUpdateHandler.h"
#include "EditorTreeFixture.h"
#include "WrapperFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using nrv::CTextString;
using wrappertest::EditorTree;

void runBlocks(nrv::CAudioWrapper& w, int blocks)
{
    std::vector<double> silence(512, 0.0), out(512 * 2, 0.0);
    w.setInputFormat(2, true, false, 0, false, false);
    w.setOutputFormat(2, true, false);
    for (int i = 0; i < blocks; ++i) {
        void* in[2] = {silence.data(), silence.data()};
        void* outs[2] = {out.data(), out.data() + 512};
        w.process(in, outs, 512);
    }
}

} // namespace

TEST(EditorBinding, AnEditReachesTheParameterAndTheHost)
{
    wrappertest::Instance inst;
    ASSERT_EQ(inst.error, "");
    wrappertest::TestWrapper& w = *inst.wrapper;
    EditorTree editor(w);
    ASSERT_TRUE(editor.ok);
    editor.poll();
    ASSERT_TRUE(editor.bridge->hasParamInfo());
    w.edits.clear();
    w.automated.clear();
    nrv::CUIParam::Values v;
    v.v[0] = 2.0; // a linear gain, about +6 dB
    editor.param->beginEdit();
    editor.param->setValues(0, v);
    editor.param->endEdit();
    runBlocks(w, 2);
    // The first host parameter after the bypass is element 0 of group 0's gains.
    const auto first = std::find(w.edits.begin(), w.edits.end(), "begin 1");
    const auto last = std::find(w.edits.begin(), w.edits.end(), "end 1");
    ASSERT_NE(first, w.edits.end());
    ASSERT_NE(last, w.edits.end());
    EXPECT_LT(first, last);
    const auto automated = std::find_if(w.automated.begin(), w.automated.end(), [](auto& a) { return a.first == 1; });
    ASSERT_NE(automated, w.automated.end());
    nrv::CAudioParam* p = w.collector()->obtainParam(CTextString("plugin.modMain.modSorrelGEQ.gains"));
    {
        nrv::CAudioParam::Section section(*p, nullptr);
        EXPECT_EQ(p->currentValues().getValue(0, 0, -100.0), 2.0);
    }
    EXPECT_NEAR(w.extParams()->at(1)->getNormalizedValue(), automated->second, 1e-12);
}

TEST(EditorBinding, AHostAutomationReachesTheEditorAtItsNextPoll)
{
    wrappertest::Instance inst;
    ASSERT_EQ(inst.error, "");
    wrappertest::TestWrapper& w = *inst.wrapper;
    EditorTree editor(w);
    ASSERT_TRUE(editor.ok);
    editor.poll();
    const double before = editor.param->getValues(0).v[0];
    editor.knob->updates.clear();
    w.extParams()->at(1)->setNormalizedValue(0.9);
    runBlocks(w, 2);
    EXPECT_TRUE(editor.knob->updates.empty());
    editor.poll();
    EXPECT_FALSE(editor.knob->updates.empty());
    const double after = editor.param->getValues(0).v[0];
    EXPECT_NE(after, before);
    nrv::CAudioParam* p = w.collector()->obtainParam(CTextString("plugin.modMain.modSorrelGEQ.gains"));
    nrv::CAudioParam::Section section(*p, nullptr);
    EXPECT_EQ(after, p->currentValues().getValue(0, 0, -100.0));
}
