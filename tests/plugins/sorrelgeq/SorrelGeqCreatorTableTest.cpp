// The equalizer's creator table: its rows stand in ascending byte order of
// the tag, end with a row without creator, and hold each of the equalizer's
// 113 tags once, beside two rows the framework's shared rows add (listed
// below with their reason); every tag creates an object of the class its
// row names (tags sharing a creator share the class, yet each keeps the
// class tables of its own row), and every class knows the event
// "release-child-bridged". An object whose class has a second base (a
// listener, notifier or handler interface) is destroyed and freed whole,
// once, when deleted through that base (the sanitizer tree checks the free).
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "Core/CObject.h"
#include "SorrelGeqCreators.h"
#include "SorrelGeqEditorTree.h"
#include "Audio/Interface/CParamInterfaceRegistryListener.h"
#include "Core/CUpdateNotifier.h"
#include "UI/ViewArea/CViewAreaUpdateHandler.h"
#include "UI/Params/CDynList.h"
#include "UI/Params/CUIParamUpdateHandler.h"
#include "UI/Surface/CControlSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <iterator>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct TagRow {
    const char* tag;
    const char* className; ///< in namespace nrv
};

// The equalizer's tags and the class each creates.
const TagRow kRows[] = {
    {"audio:audio-env", "CAudioEnv"},
    {"audio:cctable", "CAudioCCTable"},
    {"audio:cvt-enum", "CAudioParamConverterEnum"},
    {"audio:cvt-freq", "CAudioParamConverterFreq"},
    {"audio:cvt-gain", "CAudioParamConverterGain"},
    {"audio:cvt-real", "CAudioParamConverterReal"},
    {"audio:cvt-text", "CAudioParamConverterText"},
    {"audio:cvt-time", "CAudioParamConverterTime"},
    {"audio:ext-param", "CAudioExtParam"},
    {"audio:ext-param-list", "CAudioExtParamList"},
    {"audio:fltgen-array", "CAudioFilterGenArray"},
    {"audio:fltgen-array-item", "CAudioFilterGenArrayItem"},
    {"audio:fltgen-firspline", "CAudioFilterFIRSplineGen"},
    {"audio:interface-base", "CAudioInterfaceBase"},
    {"audio:interface-client", "CAudioInterfaceClient"},
    {"audio:modBypass", "CModBypassDef"},
    {"audio:modFilterFIR", "CModFilterFIRDef"},
    {"audio:modGain", "CModGainDef"},
    {"audio:modMSCoder", "CModMSCoderDef"},
    {"audio:modNode", "CModNodeDef"},
    {"audio:modOutput", "CModOutputDef"},
    {"audio:modRouter", "CModRouterDef"},
    {"audio:param", "CAudioParamDef"},
    {"audio:param-alloc", "CAudioParamAllocDef"},
    {"audio:param-collector", "CAudioParamCollector"},
    {"audio:param-filter-bypass-group-solo", "CAudioParamFilterBypassGroupSoloDef"},
    {"audio:param-filter-bypass-ms", "CAudioParamFilterBypassMSDef"},
    {"audio:param-filter-mb", "CAudioParamFilterMBDef"},
    {"audio:param-registry", "CAudioParamRegistry"},
    {"audio:param-remap", "CAudioParamRemapDef"},
    {"audio:param-shared-storage", "CAudioParamSharedStorage"},
    {"audio:process-bypass-state", "CAudioProcessBypassStateDef"},
    {"audio:process-def", "CAudioProcessDef"},
    {"audio:process-link", "CAudioProcessLinkDef"},
    {"audio:viz-collector", "CAudioVizCollector"},
    {"core:attr-doubler", "CAttrDoubler"},
    {"core:object", "CObject"},
    {"core:shared-attribute", "CSharedAttribute"},
    {"core:timer", "CTimer"},
    {"font", "CFontObject"},
    {"imageset", "CImageSetObject"},
    {"other:param-interface-base-connector-uni", "CParamInterfaceBaseConnectorUni"},
    {"other:param-interface-client-connector-uni", "CParamInterfaceClientConnectorUni"},
    {"ui:button-ab", "CButtonAB"},
    {"ui:button-base", "CButton"},
    {"ui:button-ok", "CButtonOK"},
    {"ui:caption", "CCaption"},
    {"ui:color-fill", "CColorFill"},
    {"ui:color-picker", "CColorPicker"},
    {"ui:color-swatch", "CColorSwatch"},
    {"ui:control-array", "CControlArray"},
    // The surface's class is built in layers; the top one is what the tag
    // makes (checked below to be a CControlSurface).
    {"ui:control-surface", "CControlSurfaceVisual"},
    {"ui:control-surface-layer", "CControlSurfaceLayer"},
    {"ui:dynamic-color", "CDynamicColor"},
    {"ui:dynamic-palette", "CDynamicPalette"},
    {"ui:dynlist-presets", "CDynListPresets"},
    {"ui:dynlist-value-list", "CDynListValueList"},
    {"ui:dynlist-whats-new", "CDynListWhatsNew"},
    {"ui:frame", "CFrame"},
    {"ui:global-settings", "CGlobalSettings"},
    {"ui:gradient-base", "CGradientBase"},
    {"ui:group-label", "CGroupLabel"},
    {"ui:history", "CHistory"},
    {"ui:instance-preset-selector", "CInstancePresetSelector"},
    {"ui:interval-timer", "CIntervalTimer"},
    {"ui:last-check-date", "CLastCheckDate"},
    {"ui:min-max", "CMinMax"},
    {"ui:param-bridge", "CParamBridge"},
    {"ui:param-data", "CObject"},
    {"ui:param-group-controller", "CParamGroupController"},
    {"ui:param-group-selector", "CParamGroupSelector"},
    {"ui:picture", "CPicture"},
    {"ui:plugin-control", "CPluginControl"},
    {"ui:plugin-infolist", "CPluginInfoList"},
    {"ui:preset-manager", "CPresetManager"},
    {"ui:quick-preset-selector", "CQuickPresetSelector"},
    {"ui:readout", "CReadOut"},
    {"ui:ruler", "CRuler"},
    {"ui:screenshot-saver", "CScreenshotSaver"},
    {"ui:scroller-bar", "CScrollerBar"},
    {"ui:selector-fps", "CSelectorFPS"},
    {"ui:selector-group", "CSelectorGroup"},
    {"ui:selector-scale", "CSelectorScale"},
    {"ui:shadow", "CFrame"},
    {"ui:simple-slider", "CSimpleSlider"},
    {"ui:spotlight-base", "CSpotlightBase"},
    {"ui:state-data", "CObject"},
    {"ui:state-switch", "CStateSwitch"},
    {"ui:status-line-controller", "CStatusLineController"},
    {"ui:style", "CStyle"},
    {"ui:textview", "CTextView"},
    {"ui:textview-auto-scroll", "CTextViewAutoScroll"},
    {"ui:textview-p", "CObject"},
    {"ui:ui-event-bridge", "CStdEventBridge"},
    {"ui:ui-param", "CUIParam"},
    {"ui:ui-param-controller", "CUIParamController"},
    {"ui:ui-param-converter", "CUIParamConverter"},
    {"ui:update-timer", "CUpdateTimer"},
    {"ui:update-timer-group", "CUpdateTimerGroup"},
    {"ui:url-opener", "CURLOpener"},
    {"ui:value-list", "CValueListAudio"},
    {"ui:value-list-manual", "CValueList"},
    {"ui:view", "CView"},
    {"ui:view-color-slot", "CViewColorSlot"},
    {"ui:view-command", "CViewCommand"},
    {"ui:view-state", "CViewState"},
    {"ui:viz-exchange", "CVizExchange"},
    {"ui:win-error-message", "CWinErrorMessage"},
    {"ui:window-closer", "CWindowCloser"},
    {"ui:window-drag", "CWinDrag"},
    {"ui:window-opener", "CWindowOpener"},
    {"ui:window-renderer", "CWindowRenderer"},
    {"ui:window-shared-data", "CWindowSharedData"},
};

// Shared rows the equalizer keeps beside its 113: text views take line
// breaks from "ui:textview-br" children, and value entry opens the
// on-screen keyboard, whose root forwards its keys to the edited view.
const std::vector<std::string> kSharedExtras = {"ui:textview-br", "ui:window-keyboard"};

std::string className(const nrv::CObject& object)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(object).name();
    std::free(name);
    return out;
}

} // namespace

TEST(SorrelGeqCreatorTable, RowsInByteOrderOnceEachWithATerminatingRow)
{
    sorrelgeqtest::startEqualizerModule();
    const nrv::CCreatorTableEntry* table = sorrelgeq::creators();
    std::vector<std::string> tags;
    std::size_t i = 0;
    for (; table[i].creator; ++i) {
        ASSERT_NE(table[i].tag, nullptr) << i;
        ASSERT_NE(table[i].registration, nullptr) << table[i].tag;
        tags.emplace_back(table[i].tag);
        if (i > 0) {
            EXPECT_LT(std::strcmp(table[i - 1].tag, table[i].tag), 0) << table[i - 1].tag << " before " << table[i].tag;
        }
    }
    EXPECT_STREQ(table[i].tag, "");
    EXPECT_EQ(table[i].registration, nullptr);
    std::set<std::string> expected;
    for (const TagRow& row : kRows)
        expected.insert(row.tag);
    const std::set<std::string> present(tags.begin(), tags.end());
    EXPECT_EQ(present.size(), tags.size()) << "a tag twice";
    std::vector<std::string> missing, extra;
    std::set_difference(expected.begin(), expected.end(), present.begin(), present.end(), std::back_inserter(missing));
    std::set_difference(present.begin(), present.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(extra, kSharedExtras);
    EXPECT_EQ(tags.size(), 113u + kSharedExtras.size());
}

TEST(SorrelGeqCreatorTable, EveryTagCreatesItsClassWithItsOwnTables)
{
    sorrelgeqtest::startEqualizerModule();
    std::set<const nrv::CClassRecord*> records;
    for (const TagRow& row : kRows) {
        SCOPED_TRACE(row.tag);
        nrv::CCreatorFunction creator = nullptr;
        const nrv::CClassRecord* record = nullptr;
        ASSERT_TRUE(nrv::CApplication::findCreator(nrv::CTextString(row.tag), creator, record));
        ASSERT_NE(creator, nullptr);
        ASSERT_NE(record, nullptr);
        // One record per row, even where rows share a creator.
        EXPECT_TRUE(records.insert(record).second) << "a record shared with another tag";
        EXPECT_NE(record->events.find(nrv::CTextString("release-child-bridged")), nullptr);
        nrv::CObject* object = creator();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(className(*object), std::string("nrv::") + row.className);
        if (std::strcmp(row.tag, "ui:control-surface") == 0) {
            EXPECT_NE(dynamic_cast<nrv::CControlSurface*>(object), nullptr);
        }
        nrv::CObject::destroyTree(object);
    }
}

namespace {

/// Deletes the object through the first second base it has; false when it
/// has none (its CObject part is the whole of its bases).
bool deleteThroughSecondBase(nrv::CObject* object, std::string& base)
{
    const auto through = [&](auto* part, const char* name) {
        if (!part || static_cast<void*>(part) == static_cast<void*>(object))
            return false;
        base = name;
        delete part;
        return true;
    };
    return through(dynamic_cast<nrv::CUpdateNotifier*>(object), "CUpdateNotifier") ||
           through(dynamic_cast<nrv::CUpdateListener*>(object), "CUpdateListener") ||
           through(dynamic_cast<nrv::CUIParamUpdateHandler*>(object), "CUIParamUpdateHandler") ||
           through(dynamic_cast<nrv::CParamInterfaceRegistryListener*>(object), "CParamInterfaceRegistryListener") ||
           through(dynamic_cast<nrv::CViewAreaUpdateHandler*>(object), "CViewAreaUpdateHandler") ||
           through(dynamic_cast<nrv::CDynList*>(object), "CDynList");
}

} // namespace

TEST(SorrelGeqCreatorTable, ADeleteThroughASecondBaseFreesTheWholeObjectOnce)
{
    sorrelgeqtest::startEqualizerModule();
    std::vector<std::string> deleted;
    for (const TagRow& row : kRows) {
        SCOPED_TRACE(row.tag);
        nrv::CCreatorFunction creator = nullptr;
        const nrv::CClassRecord* record = nullptr;
        ASSERT_TRUE(nrv::CApplication::findCreator(nrv::CTextString(row.tag), creator, record));
        nrv::CObject* object = creator();
        ASSERT_NE(object, nullptr);
        std::string base;
        if (deleteThroughSecondBase(object, base))
            deleted.push_back(std::string(row.tag) + " as " + base);
        else
            nrv::CObject::destroyTree(object);
    }
    // The families with a second base: notifiers (collectors, registries),
    // listeners (external parameters, shared attributes), the UI-parameter
    // handlers (controls) and the dynamic lists among them.
    EXPECT_GE(deleted.size(), 10u) << ::testing::PrintToString(deleted);
}
