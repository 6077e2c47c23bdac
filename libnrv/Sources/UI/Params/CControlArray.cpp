/*
 * Maintains a set of like child views, one per object, and keeps their values, titles and error
 * states in step with parameters and lists. The number of children comes from a title list, an
 * attribute or a count parameter, and setObjectCount() creates or releases views to match. For
 * display, getObjectValue() turns a parameter value into a list position and updateObjectValues()
 * turns that into text; onPopupResult() goes the opposite way and writes the parameter. Changes of
 * connection and of the disabled state end in the same refresh. init() must run before
 * initChilds(), as the children are made from the attributes it reads.
 */
#include "UI/Params/CControlArray.h"

#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Core/CError.h"
#include "Core/CHandlerThunk.h"
#include "Core/NumberText.h"
#include "UI/Params/CDynListValueList.h"
#include "UI/Params/CUIParam.h"

#include <cmath>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CControlArray";
/// Values closer than this count as equal (a double's epsilon).
constexpr double kSameValue = 2.220446049250313e-16;
/// The object core's stage once a subtree is fully built.
constexpr std::int32_t kBuiltStage = 4;

constexpr const char* kHeader = "libnrv/Sources/UI/Params/CControlArray.h";

// Gives the place in the header that a handler is reported under. Index is its line offset: index
// 2 stands for the constant plus 3, so the numbers used in registerClass() must follow the layout
// of the header.
template <int Index> constexpr CHandlerSite kSite{kHeader, CControlArray::kControlArrayHandlersLine + 1 + Index};
// This form and the two below differ in the handler's signature: an attribute value, no argument,
// or a map of arguments.
template <CError* (CControlArray::*Handler)(CAttrValue*), int Index> constexpr auto attrThunk =
    &attrHandlerThunk<CControlArray, Handler, kSite<Index>>;
template <CError* (CControlArray::*Handler)(), int Index> constexpr auto eventThunk =
    &plainHandlerThunk<CControlArray, Handler, kSite<Index>>;
template <CError* (CControlArray::*Handler)(CAttrMap&), int Index> constexpr auto argEventThunk =
    &argHandlerThunk<CControlArray, Handler, kSite<Index>>;

// Rounded before the cast, which by itself would cut 2.9999 down to 2. The value must fit 32 bits.
std::int32_t roundedInt(double x)
{
    return std::int32_t(roundHalfAway(x));
}

/// The last start of needle in text, -1 for none (or an empty needle).
int lastIndexOf(const CTextString& text, const CTextString& needle)
{
    const std::uint32_t n = needle.length();
    // The length check also keeps the unsigned subtraction below from wrapping.
    if (n == 0 || n > text.length())
        return -1;
    // The index is signed so that the loop can end below 0. Searching "a/b/c" for "/" starts at 4
    // and returns 3.
    for (int i = int(text.length() - n); i >= 0; --i) {
        std::uint32_t k = 0;
        while (k < n && text.at(std::uint32_t(i) + k) == needle.at(k))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

} // namespace

void CControlArray::registerClass(CClassRecord& record)
{
    CView::registerHandlers(record);
    // The last number of each entry is the offset that kSite uses.
    record.addAttrHandler("element", attrThunk<&CControlArray::attrElement, 0>);
    record.addAttrHandler("selected-object", attrThunk<&CControlArray::attrSelectedObject, 1>);
    record.addEvent("object-title-list-update", eventThunk<&CControlArray::onObjectTitleListUpdate, 2>);
    record.addEvent("object-value-list-update", eventThunk<&CControlArray::onObjectValueListUpdate, 3>);
    record.addArgEvent("set-object-value-by-string", argEventThunk<&CControlArray::onSetObjectValueByString, 4>);
    record.addArgEvent("toggle-default-value", argEventThunk<&CControlArray::onToggleDefaultValue, 5>);
}

CError* CControlArray::init()
{
    if (CError* error = CView::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    interfaceClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    // Without an interface client the undo group stays without its own init().
    if (CAudioInterfaceClient* client = interfaceClient.resolve())
        undoGroup.init(client);
    // These attributes are copied into fields here, and the methods below read the fields.
    isAttrMode = getAttrBool(CTextString("is-attr-mode"));
    isCallPopupResult = getAttrBool(CTextString("is-call-popup-result"));
    isDisableValuesUpdate = getAttrBool(CTextString("is-disable-values-update"));
    isIgnoreInactiveValues = getAttrBool(CTextString("is-ignore-inactive-values"));
    isUniqueValuesOnly = getAttrBool(CTextString("is-unique-values-only"));
    unknownValueText = getAttrText(CTextString("unknown-value-char"));
    valueSeparator = getAttrText(CTextString("value-separator-char"));
    objectTag = getAttrText(CTextString("object-tag"));
    // Children cannot be created without a tag, so a missing one fails here and not at the first
    // object.
    if (objectTag.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CControlArray_init_NoTag Object tag not defined."));
    return nullptr;
}

CError* CControlArray::initChilds()
{
    if (CError* error = CView::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    titleList.init(this, CTextString(), CTextString(), nullptr, CTextString("object-title-list"));
    // A "values-changed" of the title list arrives here as "object-title-list-update", which runs
    // onObjectTitleListUpdate().
    titleList.listenTargetEvent(CTextString("values-changed"), CTextString("object-title-list-update"));
    bool hasCount = false;
    std::int32_t count = 0;
    // A title list decides the count ahead of the attribute. With neither a list nor a count
    // parameter the attribute is used, where -1 means no count. A count parameter brings its
    // number through onUIParamUpdate().
    if (CValueList* titles = titleList.resolve()) {
        hasCount = true;
        count = std::int32_t(titles->values.count());
    } else if (!countParam) {
        count = getAttrInt(CTextString("object-count"));
        hasCount = count != -1;
    }
    if (hasCount)
        if (CError* error = setObjectCount(count))
            return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = notify(CTextString("control-array-ready")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Without a list the array is left as it came; the callers pass a fresh one and so see no texts.
void CControlArray::listTexts(CTextStringArray& texts)
{
    CDynListObject* list = valueList.resolve();
    if (!list)
        return;
    // The reading contract: a fresh read clears the loading mark first.
    list->isLoading = false;
    list->getItems(0, texts);
}

// Keys of the map are positions in the list's texts, and valueIndex is the parameter value counted
// from its minimum. The list is filled on first need. The result can still be null, which both
// callers check.
const CDynList::ItemMap* CControlArray::valueMap(CDynListObject* list)
{
    if (!list->findItemInfo(0))
        list->updateList(0);
    return list->findItemInfo(0);
}

// Falls back to the object itself when the path is empty, finds nothing or leads to something that
// is no view.
CView* CControlArray::stateView(CView* object) const
{
    const CTextString path = object->getAttrText(CTextString("object-state-path"));
    if (!path.empty())
        if (auto* view = dynamic_cast<CView*>(object->findObject(path)))
            return view;
    return object;
}

// Touches only the difference between the old and the new count. If creation fails midway, the
// views already added stay, and a later call goes on from there.
CError* CControlArray::setObjectCount(std::int32_t count)
{
    // A negative count has no meaning; no index below 0 may be touched.
    if (count < 0)
        count = 0;
    const std::int32_t current = std::int32_t(objects.size());
    if (count == current)
        return nullptr;
    if (count > current) {
        // Bound before the children are made, because their starting values and titles are looked
        // up through the list.
        if (CError* error = bindValueList())
            return passError(error, kSourcePath, __LINE__, getFullName());
        CValueList* titles = titleList.resolve();
        CDynListObject* list = valueList.resolve();
        CTextStringArray texts;
        listTexts(texts);
        // Going from 2 to 4 creates "object2" and "object3", with "object-index" 2 and 3 and
        // "object-index-incr" 3 and 4.
        for (std::int32_t n = current; n < count; ++n) {
            CAttrMap attrs;
            setMapInteger(attrs, "object-index", n);
            setMapInteger(attrs, "object-index-incr", n + 1);
            setMapText(attrs, "object-title",
                       titles && std::uint32_t(n) < titles->values.count() ? titles->values[std::uint32_t(n)]
                                                                           : unknownValueText);
            const std::int32_t value = getObjectValue(n);
            setMapInteger(attrs, "object-value", value);
            // Cleared only when the value has a text in the list. With three texts, the values -1
            // and 3 both show the unknown text and keep the mark.
            bool inError = true;
            CTextString valueTitle;
            if (isDisabledInTree())
                valueTitle = CTextString();
            else if (value < 0 || std::uint32_t(value) >= texts.count())
                valueTitle = unknownValueText;
            else {
                valueTitle = texts[std::uint32_t(value)];
                inError = false;
            }
            setMapText(attrs, "object-value-title", valueTitle);
            if (list)
                setMapText(attrs, "object-value-list", list->getFullName());
            CObject* child = nullptr;
            CTextString name("object");
            name.append(CTextString::fromInteger(n, 0, 10));
            // The attributes go in with the creation, so that the child has them from the start.
            if (CError* error = createChild(child, objectTag, name, true, nullptr, &attrs))
                return passError(error, kSourcePath, __LINE__, getFullName());
            auto* view = dynamic_cast<CView*>(child);
            // A child of another class is destroyed at once, so it does not stay in the tree
            // without an entry in the array.
            if (!view) {
                if (child)
                    destroyTree(child);
                return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                                CTextString("@nrvstr_CObject_createChild_InvalidObjectClass Object of invalid class "
                                            "created (child tag '%1', child name '%2')."),
                                objectTag, name);
            }
            objects.add(view);
            if (inError)
                if (CError* error = stateView(view)->setStates(CTextString("error"), true))
                    return passError(error, kSourcePath, __LINE__, getFullName());
        }
    } else {
        // Everything leaving is hidden first, so none of it shows while the
        // bridge has not yet released it.
        for (std::int32_t i = count; i < current; ++i)
            if (CError* error = objects[std::uint32_t(i)]->setAttrInt(CTextString("is-hidden"), 1))
                return passError(error, kSourcePath, __LINE__, getFullName());
        // Goes from the end, so that removing an entry does not shift those still to be released.
        // With 3 objects and a count of 1, index 2 goes first and then 1.
        for (std::int32_t i = current - 1; i >= count; --i) {
            releaseBridged(objects[std::uint32_t(i)]);
            objects.removeAt(std::uint32_t(i));
        }
    }
    if (CViewArea* own = area()) {
        // Counted even when there is no context yet to queue the update in.
        ++mAreaUpdateRequests;
        if (own->context())
            own->context()->queueAreaUpdate(own);
    }
    return nullptr;
}

// Returns a position in the value list, or -1 for unknown. In attribute mode all objects share the
// one value and the index is not used.
std::int32_t CControlArray::getObjectValue(std::int32_t index)
{
    if (isAttrMode)
        return getAttrInt(CTextString("object-value"));
    if (!valuesParam)
        return -1;
    const double v = valuesParam->getValues(index).v[0];
    // The value is counted from the parameter's minimum: 5 with a minimum of 2 gives 3. If the
    // list holds valueIndex 3 at position 4, the result is 4. Without a list the 3 itself is
    // returned.
    const std::int32_t r = roundedInt(v) - roundedInt(valuesParam->getMinValue(0));
    CDynListObject* list = valueList.resolve();
    if (!list)
        return r;
    const CDynList::ItemMap* map = valueMap(list);
    if (!map)
        return -1;
    // The search runs in key order, so the lowest position wins when two items carry the same
    // value.
    for (auto* e = map->first(); e; e = map->next(e))
        if (e->value.valueIndex == r)
            return e->key;
    return -1;
}

// A separator must match the whole text, whereas the not-available mark counts only at the very
// start.
bool CControlArray::isSelectableItem(const CTextString& text)
{
    return !(text == CDynList::kSeparatorItem || text.find(CDynList::kNotAvailable) == 0);
}

CError* CControlArray::updateObjectValues()
{
    // Before the build is complete there is nothing to refresh: setObjectCount() gives new
    // children their first values.
    if (getInitStage() < kBuiltStage)
        return nullptr;
    if (CError* error = bindValueList())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // With this flag set, an unconnected parameter leaves the last shown values in place.
    if (isIgnoreInactiveValues && (!valuesParam || !valuesParam->checkConnected()))
        return nullptr;
    const bool disabled = isDisabledInTree();
    CTextStringArray texts;
    listTexts(texts);
    const std::uint32_t markLength = CTextString(CDynList::kNotAvailable).length();
    for (std::uint32_t i = 0; i < objects.size(); ++i) {
        CView* object = objects[i];
        const std::int32_t value = getObjectValue(std::int32_t(i));
        if (CError* error = object->setAttrInt(CTextString("object-value"), value))
            return passError(error, kSourcePath, __LINE__, getFullName());
        CTextString title = unknownValueText;
        if (value >= 0 && std::uint32_t(value) < texts.count()) {
            title = texts[std::uint32_t(value)];
            // For an item that starts with the not-available mark, the mark is cut off and the
            // rest is shown.
            if (!isSelectableItem(title))
                title = title.mid(int(markLength));
            // Drops the last separator and what follows it: with "/" the text "Bank/Kick/Hard"
            // becomes "Bank/Kick". A text without the separator is shown whole.
            if (!valueSeparator.empty()) {
                const int at = lastIndexOf(title, valueSeparator);
                if (at >= 0)
                    title = title.mid(0, at);
            }
        }
        // A disabled array shows no titles and leaves the error states as they are.
        if (disabled) {
            title = CTextString();
        } else {
            // Decided by comparing texts, so a list item that reads the same as the unknown text
            // is marked as an error too.
            CError* error = title == unknownValueText ? stateView(object)->setStates(CTextString("error"), false)
                                                      : stateView(object)->unsetStates(CTextString("error"), false);
            if (error)
                return passError(error, kSourcePath, __LINE__, getFullName());
        }
        if (CError* error = object->setAttrText(CTextString("object-value-title"), title, true))
            return passError(error, kSourcePath, __LINE__, getFullName());
    }
    return nullptr;
}

CError* CControlArray::bindValueList()
{
    // Binding runs the reference's change event, whose handler refreshes
    // the values and so binds again: one binding at a time, and none while
    // no list is named.
    if (mIsBindingValueList || valueList.resolve() || getAttrText(CTextString("object-value-list")).empty())
        return nullptr;
    mIsBindingValueList = true;
    CError* failure = CDynListValueList::bindTarget(this, valueList, CTextString("object-value-list"),
                                                    CTextString("object-value-list-update"), false);
    // Cleared before the failure is looked at, so that a later call can try the binding again.
    mIsBindingValueList = false;
    if (CError* error = failure)
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Disabled when asked for or when one of the bound parameters is not connected. A parameter that
// was never created does not count against it.
CError* CControlArray::updateDisabled(bool requested)
{
    bool disabled = requested;
    for (CUIParam* param : {countParam, selectedObjectParam, valuesParam})
        if (param && !param->checkConnected())
            disabled = true;
    return setDisabled(disabled);
}

CError* CControlArray::setDisabled(bool disabled)
{
    if (CError* error = CView::setDisabled(disabled))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // The titles depend on the disabled state, so they are refreshed after it has changed.
    return updateObjectValues();
}

// A missing or unreadable value counts as false, yet an unconnected parameter still disables the
// array.
CError* CControlArray::attrIsDisabled(CAttrValue* value)
{
    bool v = false;
    return updateDisabled(value && value->toBoolean(v) && v);
}

// The refresh follows the base call because updateObjectValues() asks for the disabled state of
// the whole tree.
CError* CControlArray::onDisabledChanged()
{
    if (CError* error = CView::onDisabledChanged())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return updateObjectValues();
}

CError* CControlArray::attrElement(CAttrValue* value)
{
    std::int32_t v = 0;
    // Selects which set of remembered values onToggleDefaultValue() uses; a missing or unreadable
    // value selects set 0.
    element = value && value->toInteger(v) ? v : 0;
    return nullptr;
}

CError* CControlArray::attrSelectedObject(CAttrValue* value)
{
    // A bound selected-object parameter drives the selection.
    if (selectedObjectParam)
        return nullptr;
    std::int32_t v = 0;
    selectedObject = value && value->toInteger(v) ? v : 0;
    return nullptr;
}

// Recognises parameters by short name and ignores others. The pointers stay null for those not
// created, and the other methods test for that.
void CControlArray::onUIParamCreated(CUIParam* param)
{
    const CTextString name = param->getShortName();
    if (name == "ui-param-count")
        countParam = param;
    else if (name == "ui-param-selected-object")
        selectedObjectParam = param;
    else if (name == "ui-param-values")
        valuesParam = param;
}

void CControlArray::onUIParamConnected(CUIParam* param)
{
    (void)param;
    // A notification has no caller to report to.
    if (CError* error = updateDisabled(getAttrBool(CTextString("is-disabled")))) {
        logError(error);
        delete error;
    }
}

// Both notices take the same path, since updateDisabled() asks the parameters themselves and need
// not know which one changed.
void CControlArray::onUIParamDisconnected(CUIParam* param)
{
    onUIParamConnected(param);
}

// The range is not used: a change of the values refreshes all objects. The selected-object
// parameter causes nothing here.
CError* CControlArray::onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count)
{
    (void)first, (void)count;
    if (param == countParam)
        return setObjectCount(roundedInt(param->getValues(0).v[0]));
    if (param == valuesParam)
        return updateObjectValues();
    return nullptr;
}

CError* CControlArray::onObjectTitleListUpdate()
{
    CValueList* titles = titleList.resolve();
    if (!titles)
        return nullptr;
    const std::uint32_t n = titles->values.count();
    // The count is adjusted first, so that the loop below also reaches objects just created.
    if (CError* error = setObjectCount(std::int32_t(n)))
        return passError(error, kSourcePath, __LINE__, getFullName());
    for (std::uint32_t i = 0; i < objects.size(); ++i)
        if (CError* error = objects[i]->setAttrText(CTextString("object-title"),
                                                    i < n ? titles->values[i] : unknownValueText, true))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CControlArray::onObjectValueListUpdate()
{
    if (isAttrMode)
        return updateObjectValues();
    // Passing 0 and 0 is enough, as onUIParamUpdate() does not use the range.
    if (valuesParam)
        return onUIParamUpdate(valuesParam, 0, 0);
    return nullptr;
}

// The first text that matches exactly gives the value. Without a match the value stays as it was,
// but the refresh still runs.
CError* CControlArray::onSetObjectValueByString(CAttrMap& args)
{
    const CTextString text = getMapText(args, "string");
    if (CError* error = bindValueList())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (!valueList.resolve())
        return nullptr;
    CTextStringArray texts;
    listTexts(texts);
    for (std::uint32_t i = 0; i < texts.count(); ++i) {
        if (texts[i] == text) {
            if (CError* error = setAttrInt(CTextString("object-value"), std::int32_t(i)))
                return passError(error, kSourcePath, __LINE__, getFullName());
            break;
        }
    }
    return updateObjectValues();
}

// Needs a values parameter; both callers test for it first.
CError* CControlArray::setValueOf(std::int32_t index, double value)
{
    CUIParam::Values values;
    values.v[0] = value;
    valuesParam->setValues(index, values);
    return nullptr;
}

// Switches between the default and the last other value. With a default of 0.5 and a value of 0.8,
// the first call remembers 0.8 and sets 0.5, and the next one sets 0.8 again.
CError* CControlArray::onToggleDefaultValue(CAttrMap& args)
{
    const std::int32_t i = getMapInteger(args, "object-index");
    if (!valuesParam || i < 0)
        return nullptr;
    const double current = valuesParam->getValues(i).v[0];
    auto& remembered = rememberedValues.obtain(element)->value;
    // Fills the gap up to the index with defaults, so the keys run from 0 without holes and the
    // size is the next free key. An object toggled before it was ever changed therefore stays at
    // its default.
    for (std::int32_t k = std::int32_t(remembered.size()); k <= i; ++k)
        remembered.obtain(k)->value = valuesParam->getDefaultValue(k, 0);
    const double def = valuesParam->getDefaultValue(i, 0);
    double next = def;
    if (std::fabs(current - def) <= kSameValue)
        next = remembered.obtain(i)->value;
    else
        remembered.obtain(i)->value = current;
    return setValueOf(i, next);
}

CError* CControlArray::onPopupResult(CAttrMap& args)
{
    const bool combine = getMapBoolean(args, "combine-changes");
    std::int32_t c = 0;
    // If the source is not found, the result goes to object 0. A source with a negative index is
    // ignored.
    if (CObject* source = findObject(getMapText(args, "source"))) {
        c = source->getAttrInt(CTextString("object-index"));
        if (c < 0)
            return nullptr;
    }
    std::int32_t k = getMapInteger(args, "index");
    if (CDynListObject* list = valueList.resolve())
        if (const CDynList::ItemMap* map = valueMap(list))
            if (auto* e = map->find(k); e && e->value.valueIndex != -1)
                k = e->value.valueIndex;
    if (isAttrMode) {
        if (CError* error = setAttrInt(CTextString("object-value"), k))
            return passError(error, kSourcePath, __LINE__, getFullName());
        if (CError* error = updateObjectValues())
            return passError(error, kSourcePath, __LINE__, getFullName());
        CTextStringArray texts;
        listTexts(texts);
        CAttrMap more;
        // Extended in a copy, so the caller's map stays unchanged for the command at the end.
        copyAttrMap(args, more);
        setMapInteger(more, "object-value", k);
        setMapText(more, "object-value-string",
                   k >= 0 && std::uint32_t(k) < texts.count() ? texts[std::uint32_t(k)] : CTextString());
        if (CError* error = runCommand(CTextString("popup-result"), &more))
            return passError(error, kSourcePath, __LINE__, getFullName());
    }
    if (valuesParam && !isDisableValuesUpdate) {
        const double v = double(k + roundedInt(valuesParam->getMinValue(0)));
        // A combined change is collected in the undo group and submitted below; otherwise an edit
        // is opened and closed around it. Either must enclose all the writes in between.
        if (combine) {
            undoGroup.addParam(valuesParam);
        } else {
            valuesParam->beginEdit(false, -1, nullptr);
        }
        setValueOf(c, v);
        // Other objects that hold the value just set fall back to a default-made Values. This
        // happens before the edit is closed, so it belongs to the same change.
        if (isUniqueValuesOnly)
            for (std::int32_t j = 0; j < std::int32_t(objects.size()); ++j)
                if (j != c && std::fabs(valuesParam->getValues(j).v[0] - v) <= kSameValue)
                    valuesParam->setValues(j, CUIParam::Values());
        if (combine)
            undoGroup.submit(CTextString());
        else
            valuesParam->endEdit();
    }
    if (isCallPopupResult)
        if (CError* error = runCommand(CTextString("popup-result"), &args))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
