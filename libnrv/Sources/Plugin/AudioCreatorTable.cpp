/*
 * Builds one sorted table that pairs each text tag with a function that creates an object and a
 * function that registers its class. The fixed shared rows come through sharedAudioCreatorRows; a
 * CCreatorTable copies them into its own array, leaves out the tags a product omits, appends the
 * product's rows, sorts the whole by tag and closes it with an end row. The shared rows are
 * constant, so tables with different omissions can be built from the same source. The finished
 * array belongs to the table and is freed with it.
 */
#include "Plugin/AudioCreatorTable.h"

#include "Audio/Interface/CAudioCCTable.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Interface/CAudioInterfaceBase.h"
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/Params/CAudioParamRemapDef.h"
#include "Audio/Params/CAudioParamSharedStorage.h"
#include "Audio/Process/CAudioProcessBypassStateDef.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "Audio/Process/CAudioProcessLinkDef.h"
#include "Audio/Viz/CAudioVizCollector.h"
#include "Audio/Modules/CModBypassDef.h"
#include "Audio/Modules/CModGainDef.h"
#include "Audio/Process/CModNodeDef.h"
#include "Audio/Process/CModOutputDef.h"
#include "Audio/Interface/CParamInterfaceBaseConnectorUni.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Audio/Params/Converters/CAudioParamConverterEnum.h"
#include "Audio/Params/Converters/CAudioParamConverterFreq.h"
#include "Audio/Params/Converters/CAudioParamConverterGain.h"
#include "Audio/Params/Converters/CAudioParamConverterReal.h"
#include "Audio/Params/Converters/CAudioParamConverterText.h"
#include "Audio/Params/Converters/CAudioParamConverterTime.h"
#include "Audio/Filters/CAudioFilterGenArray.h"
#include "Audio/Filters/CAudioFilterGenArrayItem.h"
#include "Audio/Filters/CAudioParamFilterBypassGroupSolo.h"
#include "Core/CClassRecord.h"
#include "Core/CObject.h"
#include "Core/CSharedAttribute.h"
#include "Core/CStdEventBridge.h"
#include "Core/CTimer.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/Surface/CControlSurfaceVisual.h"
#include "UI/Surface/CControlSurfaceLayer.h"
#include "UI/Views/CDragModifier.h"
#include "UI/Controls/CButton.h"
#include "UI/Controls/CButtonAB.h"
#include "UI/Controls/CHistory.h"
#include "UI/Controls/CInstancePresetSelector.h"
#include "UI/Controls/CLastCheckDate.h"
#include "UI/Controls/CParamGroupController.h"
#include "UI/Views/CPluginInfoList.h"
#include "UI/Controls/CQuickPresetSelector.h"
#include "UI/Controls/CButtonOK.h"
#include "UI/Views/CCaption.h"
#include "UI/Views/CColorFill.h"
#include "UI/Controls/CColorPicker.h"
#include "UI/Views/CFrame.h"
#include "UI/Views/CGradientBase.h"
#include "UI/Controls/CGroupLabel.h"
#include "UI/Views/CPicture.h"
#include "UI/Controls/CSelectorFPS.h"
#include "UI/Controls/CSelectorScale.h"
#include "UI/Views/CSpotlightBase.h"
#include "UI/Controls/CReadOut.h"
#include "UI/Controls/CScreenshotSaver.h"
#include "UI/Controls/CScrollerBar.h"
#include "UI/Controls/CSelectorGroup.h"
#include "UI/Controls/CSimpleSlider.h"
#include "UI/Controls/CUIParamController.h"
#include "UI/Controls/CKnob.h"
#include "UI/Controls/CKnobLabels.h"
#include "UI/Views/CStatusLineController.h"
#include "UI/Views/CWinDrag.h"
#include "UI/Views/CWinKeyboard.h"
#include "UI/Views/CWinErrorMessage.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewColorSlot.h"
#include "UI/Views/CViewCommand.h"
#include "UI/Views/CViewState.h"
#include "UI/Resources/CFontObject.h"
#include "UI/Resources/CImageSetObject.h"
#include "UI/Palette/CDynamicColor.h"
#include "UI/Palette/CDynamicPalette.h"
#include "UI/Params/CControlArray.h"
#include "UI/Params/CDynListPresets.h"
#include "UI/Params/CDynListValueList.h"
#include "UI/Params/CDynListWhatsNew.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Params/CPluginControl.h"
#include "UI/Presets/CPresetManager.h"
#include "UI/Params/CStateSwitch.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CUIParamConverter.h"
#include "UI/Params/CValueList.h"
#include "UI/Params/CValueListAudio.h"
#include "UI/Params/CVizExchange.h"
#include "UI/Ruler/CRuler.h"
#include "UI/Text/CTextView.h"
#include "UI/Text/CTextViewAutoScroll.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace nrv {
namespace {

// Creates a T with its default constructor and hands it out as a CObject. Each instantiation is a
// plain function, so its address fits the same column as the static create methods. The rows use
// it for CObject itself, under five tags such as "core:object" and "ui:textview-p", and for
// CAudioParamFilterBypassGroupSoloDef.
template <typename T> CObject* make()
{
    // The object is on the heap and nothing here keeps a pointer to it, so the caller of the
    // create function takes it over.
    return new T;
}

// A class's own registration on top of the CObject one (a name entered
// again replaces the earlier entry).
template <void (*Own)(CClassRecord&)> void onObject(CClassRecord& record)
{
    // The shared registration has to come first: with the two calls swapped, its entry would
    // replace one that the class made under the same name.
    registerObjectClass(record);
    // Own is a template argument and not a run-time value, so the result is still a plain function
    // that fits the table. The "core:timer" row, for example, runs registerObjectClass and then
    // CTimer::registerClass on the same record.
    Own(record);
}

// Module definitions and most classes share the CObject registration (one
// event, "release-child-bridged"); a class with its own registration runs
// that one, which starts with its base's.
const CCreatorTableEntry kSharedRows[] = {
    {"audio:audio-env", &CAudioEnv::create, &registerObjectClass},
    {"audio:cctable", &CAudioCCTable::create, &registerObjectClass},
    {"audio:cvt-enum", &CAudioParamConverterEnum::create, &onObject<&CAudioParamConverterEnum::registerClass>},
    {"audio:cvt-freq", &CAudioParamConverterFreq::create, &registerObjectClass},
    {"audio:cvt-gain", &CAudioParamConverterGain::create, &registerObjectClass},
    {"audio:cvt-real", &CAudioParamConverterReal::create, &registerObjectClass},
    {"audio:cvt-text", &CAudioParamConverterText::create, &registerObjectClass},
    {"audio:cvt-time", &CAudioParamConverterTime::create, &registerObjectClass},
    {"audio:ext-param", &CAudioExtParam::create, &registerObjectClass},
    {"audio:ext-param-list", &CAudioExtParamList::create, &registerObjectClass},
    {"audio:fltgen-array", &CAudioFilterGenArray::create, &registerObjectClass},
    {"audio:fltgen-array-item", &CAudioFilterGenArrayItem::create, &registerObjectClass},
    {"audio:interface-base", &CAudioInterfaceBase::create, &onObject<&CAudioInterfaceBase::registerClass>},
    {"audio:interface-client", &CAudioInterfaceClient::create, &onObject<&CAudioInterfaceClient::registerClass>},
    {"audio:modBypass", &CModBypassDef::create, &registerObjectClass},
    {"audio:modGain", &CModGainDef::create, &registerObjectClass},
    {"audio:modNode", &CModNodeDef::create, &registerObjectClass},
    {"audio:modOutput", &CModOutputDef::create, &registerObjectClass},
    {"audio:param", &CAudioParamDef::create, &registerObjectClass},
    {"audio:param-alloc", &CAudioParamAllocDef::create, &registerObjectClass},
    {"audio:param-collector", &CAudioParamCollector::create, &registerObjectClass},
    {"audio:param-filter-bypass-group-solo", &make<CAudioParamFilterBypassGroupSoloDef>, &registerObjectClass},
    {"audio:param-registry", &CAudioParamRegistry::create, &registerObjectClass},
    {"audio:param-remap", &CAudioParamRemapDef::create, &registerObjectClass},
    {"audio:param-shared-storage", &CAudioParamSharedStorage::create, &registerObjectClass},
    {"audio:process-bypass-state", &CAudioProcessBypassStateDef::create, &registerObjectClass},
    {"audio:process-def", &CAudioProcessDef::create, &registerObjectClass},
    {"audio:process-link", &CAudioProcessLinkDef::create, &registerObjectClass},
    {"audio:viz-collector", &CAudioVizCollector::create, &registerObjectClass},
    {"core:attr-doubler", &CAttrDoubler::create, &onObject<&CAttrDoubler::registerClass>},
    {"core:object", &make<CObject>, &registerObjectClass},
    {"core:shared-attribute", &CSharedAttribute::create, &onObject<&CSharedAttribute::registerClass>},
    {"core:timer", &CTimer::create, &onObject<&CTimer::registerClass>},
    {"font", &CFontObject::create, &registerObjectClass},
    {"imageset", &CImageSetObject::create, &onObject<&CImageSetObject::registerClass>},
    {"other:param-interface-base-connector-uni", &CParamInterfaceBaseConnectorUni::create, &registerObjectClass},
    {"other:param-interface-client-connector-uni", &CParamInterfaceClientConnectorUni::create,
     &onObject<&CParamInterfaceClientConnectorUni::registerClass>},
    {"palette", &CPaletteObject::create, &registerObjectClass},
    {"ui:button-ab", &CButtonAB::create, &CButtonAB::registerHandlers},
    {"ui:button-base", &CButton::create, &CButton::registerHandlers},
    {"ui:button-ok", &CButtonOK::create, &CButtonOK::registerHandlers},
    {"ui:caption", &CCaption::create, &CCaption::registerHandlers},
    {"ui:color-fill", &CColorFill::create, &CColorFill::registerHandlers},
    {"ui:color-picker", &CColorPicker::create, &CColorPicker::registerHandlers},
    {"ui:color-swatch", &CColorSwatch::create, &registerObjectClass},
    {"ui:control-array", &CControlArray::create, &CControlArray::registerClass},
    {"ui:control-surface", &CControlSurfaceVisual::create, &CControlSurfaceVisual::registerClass},
    {"ui:control-surface-layer", &CControlSurfaceLayer::create, &CControlSurfaceLayer::registerClass},
    {"ui:drag-modifier", &CDragModifier::create, &CDragModifier::registerHandlers},
    {"ui:dynamic-color", &CDynamicColor::create, &CDynamicColor::registerClass},
    {"ui:dynamic-palette", &CDynamicPalette::create, &CDynamicPalette::registerClass},
    {"ui:dynlist-presets", &CDynListPresets::create, &CDynListPresets::registerClass},
    {"ui:dynlist-value-list", &CDynListValueList::create, &CDynListValueList::registerClass},
    {"ui:dynlist-whats-new", &CDynListWhatsNew::create, &registerObjectClass},
    {"ui:frame", &CFrame::create, &CFrame::registerHandlers},
    {"ui:gradient-base", &CGradientBase::create, &CGradientBase::registerHandlers},
    {"ui:group-label", &CGroupLabel::create, &CGroupLabel::registerHandlers},
    {"ui:history", &CHistory::create, &CHistory::registerHandlers},
    {"ui:instance-preset-selector", &CInstancePresetSelector::create, &CInstancePresetSelector::registerHandlers},
    {"ui:knob", &CKnob::create, &CKnob::registerHandlers},
    {"ui:knob-labels", &CKnobLabels::create, &CKnobLabels::registerHandlers},
    {"ui:last-check-date", &CLastCheckDate::create, &CLastCheckDate::registerHandlers},
    {"ui:min-max", &CMinMax::create, &CMinMax::registerClass},
    {"ui:param-bridge", &CParamBridge::create, &CParamBridge::registerClass},
    {"ui:ui-event-bridge", &CStdEventBridge::create, &onObject<&CStdEventBridge::registerClass>},
    {"ui:param-data", &make<CObject>, &registerObjectClass},
    {"ui:param-group-controller", &CParamGroupController::create, &CParamGroupController::registerClass},
    {"ui:param-group-selector", &CParamGroupSelector::create, &CParamGroupSelector::registerClass},
    {"ui:picture", &CPicture::create, &CPicture::registerHandlers},
    {"ui:plugin-control", &CPluginControl::create, &CPluginControl::registerClass},
    {"ui:plugin-infolist", &CPluginInfoList::create, &CPluginInfoList::registerHandlers},
    {"ui:preset-manager", &CPresetManager::create, &CPresetManager::registerHandlers},
    {"ui:quick-preset-selector", &CQuickPresetSelector::create, &CQuickPresetSelector::registerHandlers},
    {"ui:readout", &CReadOut::create, &CReadOut::registerHandlers},
    {"ui:ruler", &CRuler::create, &CRuler::registerHandlers},
    {"ui:screenshot-saver", &CScreenshotSaver::create, &CScreenshotSaver::registerClass},
    {"ui:scroller-bar", &CScrollerBar::create, &CScrollerBar::registerHandlers},
    {"ui:selector-fps", &CSelectorFPS::create, &CSelectorFPS::registerHandlers},
    {"ui:selector-group", &CSelectorGroup::create, &CSelectorGroup::registerHandlers},
    {"ui:selector-scale", &CSelectorScale::create, &CSelectorScale::registerHandlers},
    {"ui:shadow", &CFrame::create, &CFrame::registerHandlers},
    {"ui:simple-slider", &CSimpleSlider::create, &CSimpleSlider::registerHandlers},
    {"ui:spotlight-base", &CSpotlightBase::create, &CSpotlightBase::registerHandlers},
    {"ui:state-data", &make<CObject>, &registerObjectClass},
    {"ui:state-switch", &CStateSwitch::create, &CStateSwitch::registerClass},
    {"ui:status-line-controller", &CStatusLineController::create, &CStatusLineController::registerHandlers},
    {"ui:ui-param", &CUIParam::create, &CUIParam::registerClass},
    {"ui:ui-param-controller", &CUIParamController::create, &CUIParamController::registerHandlers},
    {"ui:ui-param-converter", &CUIParamConverter::create, &registerObjectClass},
    {"ui:textview", &CTextView::create, &CTextView::registerHandlers},
    {"ui:textview-auto-scroll", &CTextViewAutoScroll::create, &CTextViewAutoScroll::registerHandlers},
    {"ui:textview-br", &make<CObject>, &registerObjectClass},
    {"ui:textview-p", &make<CObject>, &registerObjectClass},
    {"ui:value-list", &CValueListAudio::create, &CValueListAudio::registerClass},
    {"ui:value-list-manual", &CValueList::create, &CValueList::registerClass},
    {"ui:view", &CView::create, &CView::registerHandlers},
    {"ui:view-color-slot", &CViewColorSlot::create, &registerObjectClass},
    {"ui:view-command", &CViewCommand::create, &registerObjectClass},
    {"ui:view-state", &CViewState::create, &registerObjectClass},
    {"ui:viz-exchange", &CVizExchange::create, &CVizExchange::registerClass},
    {"ui:win-error-message", &CWinErrorMessage::create, &CWinErrorMessage::registerHandlers},
    {"ui:window-drag", &CWinDrag::create, &CWinDrag::registerHandlers},
    {"ui:window-keyboard", &CWinKeyboard::create, &CWinKeyboard::registerHandlers},
};

// Strictly less, as std::stable_sort requires: two equal tags give false both ways and so count as
// equals. A tag that is the beginning of another comes first, so "ui:knob" stands before
// "ui:knob-labels".
bool tagBefore(const CCreatorTableEntry& a, const CCreatorTableEntry& b)
{
    // Byte order: capitals before small letters, "audio:" before "core:".
    return std::strcmp(a.tag, b.tag) < 0;
}
} // namespace

// Gives the shared rows as they stand in the source: unfiltered, not fully in tag order and
// without an end row, so a reader has to stop at count. The array has static storage, and the
// caller must not free it.
const CCreatorTableEntry* sharedAudioCreatorRows(std::uint32_t& count)
{
    // Taken from the array itself, so adding or removing a row in kSharedRows needs no number
    // changed here.
    count = std::uint32_t(std::size(kSharedRows));
    return kSharedRows;
}

// A table with every shared row plus the product's. The omission list is passed as null with a
// count of 0, which works because the list is read only at indexes below that count.
CCreatorTable::CCreatorTable(const CCreatorTableEntry* productRows, std::uint32_t productCount)
    : CCreatorTable(productRows, productCount, nullptr, 0)
{
}

// Omissions act on the shared rows alone; product rows are taken as given. A product can thus put
// its own class in place of a shared one by omitting the tag, say "ui:knob", and listing a row of
// its own under it. Both input arrays are only read, and the rows are copied, so the arrays
// themselves need not outlive the call. productCount must be the number of rows at productRows,
// and 0 when that pointer is null, since it is added to the row count in either case.
CCreatorTable::CCreatorTable(const CCreatorTableEntry* productRows, std::uint32_t productCount,
                             const char* const* omitted, std::uint32_t omittedCount)
{
    // Filled in through the reference by the next call, which must therefore come before the
    // allocation and the copy loop that use it.
    std::uint32_t shared = 0;
    const CCreatorTableEntry* rows = sharedAudioCreatorRows(shared);
    // Compares the text and not the pointers, so equal tags match even when they are separate
    // string literals. The whole tag has to match: omitting "ui:textview" leaves "ui:textview-p"
    // in the table.
    const auto isOmitted = [&](const char* tag) {
        for (std::uint32_t i = 0; i < omittedCount; ++i)
            if (std::strcmp(omitted[i], tag) == 0)
                return true;
        // The shared row stays. An omitted tag that no shared row carries never matches and so has
        // no effect.
        return false;
    };
    // Room for the largest case, in which nothing is omitted, plus one slot for the end row. With
    // 100 shared rows, 3 of them omitted, and 10 product rows, 111 slots are allocated, 107 hold
    // rows, the end row goes to index 107 and the last 3 slots stay unused.
    mEntries = new CCreatorTableEntry[shared + productCount + 1];
    // Serves as the write index during the copy, so kept rows close up without gaps where a row
    // was omitted, and ends as the number of rows.
    mCount = 0;
    for (std::uint32_t i = 0; i < shared; ++i)
        if (!isOmitted(rows[i].tag))
            mEntries[mCount++] = rows[i];
    // The product's rows go right behind the last kept shared row. mCount still holds the number
    // of kept shared rows here, so it may be raised only after this copy.
    if (productRows)
        std::copy(productRows, productRows + productCount, mEntries + mCount);
    mCount += productCount;
    // Neither source has to be in order: "ui:ui-event-bridge" is written next to "ui:param-bridge"
    // above and moves behind the "ui:textview" rows only here. The sort is stable, so if a product
    // row repeats a shared tag that was not omitted, both rows stay in the table, the shared one
    // first.
    std::stable_sort(mEntries, mEntries + mCount, tagBefore);
    // The end row is written after the sort and is not counted in mCount. An empty tag compares
    // less than every other tag, so if it took part in the sort it would land at the front instead
    // of closing the table.
    mEntries[mCount] = CCreatorTableEntry{"", nullptr, nullptr};
}

// Frees the array of rows and nothing else; objects made through the create functions are not
// tracked here. A pointer into the table's rows must not be used after this.
CCreatorTable::~CCreatorTable()
{
    // The array form is needed to match the new[] in the constructor.
    delete[] mEntries;
}

} // namespace nrv
