/*
 * Keeps the nesting state of a skin build and turns element attributes into layout cells, styles
 * and model parameters. StartElementScope pushes the style levels, OpenLayoutLevel and
 * OpenWidgetLevel push the cell and the widget, and PopWidgetContext and PopStyleScope take them
 * off again, handing the last placed child to the enclosing level. An empty stack falls back to
 * mBaseState, which SetRootContext fills from a snapshot so that a build can go on where another
 * stood. The readers apply attributes to cells and options and, for elements with an id, publish
 * live accessors through PublishValue when the model wants the name. ExecutePostOpenCommands comes
 * last: it builds the model, runs the queued commands and only then switches layout on.
 */
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/Graphics/IFont.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <platform/os/ClassicLocale.h>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/GUIActionFactories.h"
#include "Wicker/AppEngine/ICustomWidgetFactory.h"
#include "Wicker/AppEngine/SkinUICustomWidgetParser.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/ISkinWidgetOpenList.h"
#include "Wicker/AppEngine/PublishedProperties.h"
#include "Wicker/AppEngine/SkinModelSwitchParam.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CFontDescription.h"
#include "Wicker/Layout/CGroupLayoutCell.h"
#include "Wicker/Layout/CTableLayoutCell.h"

namespace Wicker::AppEngine {

CSkinUIElementsHandler::CHandlerState::CHandlerState() {
  font.weight = 400;
  font.underline = false;
  // No size mode of its own: an element that picks one differs from it.
  font.sizeUnit = 0;
}

// Links the parent's model and the capture tracker into the model factory before registering any
// handler. Only the build handlers are registered here; the pre-parse pass has a registration call
// of its own.
CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                                               void* resources, ISkinUI* parent)
    : mParser(parser), mLog(log), mResources(resources), mModelFactory(log, parser, skinUI->GetSkinModel(), nullptr),
      mSkinUI(skinUI), mParentSkinUI(parent) {
  if (parent != nullptr)
    mModelFactory.SetParentModel(parent->GetSkinModel());
  mModelFactory.SetCaptureTracker(skinUI->GetCapture());
  ResetContext();
  RegisterGUIActionFactories(mModelFactory);
  RegisterBuildHandlers();
}

// Post-open commands that never ran are deleted through ResetContext; after a completed post-open
// stage that list is already empty.
CSkinUIElementsHandler::~CSkinUIElementsHandler() {
  ResetContext();
}

// --- Stacks --------------------------------------------------------------

void CSkinUIElementsHandler::SetRootContext(const CHandlerState& state) {
  // The base state goes in before the reset, since the emptied stacks answer from it. The position
  // stack then gets an entry of its own, so elements that record their last child write to that
  // entry and leave mBaseState.position as installed.
  mBaseState = state;
  mLightHosting = state.lightHosting;
  mLast3D = state.last3D;
  ResetContext();
  mPositions.push_back(state.position);
  // The base layout goes on where the snapshot was taken.
  if (state.layout != nullptr)
    state.layout->SetInsertPosition(state.layoutInsert);
}

// The base state, mScale and mLast3D stay as they are too, so after a reset the top accessors
// answer from mBaseState.
void CSkinUIElementsHandler::ResetContext() {
  mLayouts.clear();
  mTables.clear();
  mParents.clear();
  mPositions.clear();
  mFonts.clear();
  mEscapements.clear();
  mTextColors.clear();
  mMenuItems.clear();
  mWindowContents.clear();
  mPopupMenu = nullptr;
  mRefusedPopupMenus = 0;
  // The list holds owning raw pointers, so each command must be deleted before the list is
  // cleared.
  for (TCommand* command : mPostOpenCommands)
    delete command;
  mPostOpenCommands.clear();
  mTopLevelCells.clear();
  mBaseLevelCells.clear();
  mSvgAttributes.Clear();
  mLightWidgets.clear();
}

// Reads every value through the top accessors, so the snapshot is complete even where a stack is
// empty and the base state stands in. It holds plain pointers: the layout, table and widgets named
// in it must outlive its use.
CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::MakeContextSnapshot() const {
  CHandlerState state;
  state.layout = GetCurrentLayout();
  // The insert position is kept with the layout because later cells move it; SetRootContext puts
  // it back to continue at this exact place.
  state.layoutInsert = state.layout != nullptr ? state.layout->GetInsertPosition() : nullptr;
  state.table = GetCurrentTable();
  state.parent = GetCurrentParent();
  state.position = GetCurrentPosition();
  state.container3D = GetCurrent3DContainer();
  state.last3D = mLast3D;
  // A dry build records no open list, so nothing built from the snapshot can queue a window
  // through it.
  state.openList = mModelFactory.IsDryBuild() ? nullptr : GetCurrentOpenList();
  state.font = GetCurrentFont();
  state.escapement = GetCurrentEscapement();
  state.textColor = GetCurrentTextColor();
  state.lightHosting = mLightHosting;
  return state;
}

// Suits a series of items sharing one starting point: layout, insert position, font and colours
// stay those of saved, while the position moves on to the last child placed. With an empty
// position stack even that stays as saved.
CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::MakeContextSnapshot(const CHandlerState& saved) const {
  CHandlerState state = saved;
  if (!mPositions.empty())
    state.position = mPositions.back();
  state.last3D = mLast3D;
  return state;
}

CSkinUIElementsHandler::TDepths CSkinUIElementsHandler::GetStackDepths() const {
  return {mLayouts.size(), mTables.size(),      m3DContainers.size(), mParents.size(),   mPositions.size(),
          mFonts.size(),   mEscapements.size(), mTextColors.size(),   mMenuItems.size(), mWindows.size()};
}

Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentLayout() const {
  return mLayouts.empty() ? mBaseState.layout : mLayouts.back();
}
Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const {
  return mTables.empty() ? mBaseState.table : mTables.back();
}
void* CSkinUIElementsHandler::GetCurrent3DContainer() const {
  return m3DContainers.empty() ? mBaseState.container3D : m3DContainers.back();
}
CSkinUIElementsHandler::SWidgetLevel CSkinUIElementsHandler::GetCurrentParent() const {
  return mParents.empty() ? mBaseState.parent : mParents.back();
}
CSkinUIElementsHandler::SWidgetLevel CSkinUIElementsHandler::GetCurrentPosition() const {
  return mPositions.empty() ? mBaseState.position : mPositions.back();
}
const Graphics::FontDescriptionValue& CSkinUIElementsHandler::GetCurrentFont() const {
  return mFonts.empty() ? mBaseState.font : mFonts.back();
}
double CSkinUIElementsHandler::GetCurrentEscapement() const {
  return mEscapements.empty() ? mBaseState.escapement : mEscapements.back();
}
unsigned CSkinUIElementsHandler::GetCurrentTextColor() const {
  return mTextColors.empty() ? mBaseState.textColor : mTextColors.back();
}
// Menu items have no base value, so an empty stack means that no item is open.
void* CSkinUIElementsHandler::GetCurrentMenuItem() const {
  return mMenuItems.empty() ? nullptr : mMenuItems.back();
}
// The innermost open window wins, then the list of the base state, then the skin UI's own.
ISkinWidgetOpenList* CSkinUIElementsHandler::GetCurrentOpenList() const {
  if (!mWindows.empty())
    return mWindows.back();
  return mBaseState.openList != nullptr ? mBaseState.openList : mSkinUI->GetOpenList();
}

CSkinUIElementsHandler::SWidgetLevel& CSkinUIElementsHandler::CurrentPositionEntry() {
  // The base state stands for the top of the empty stack.
  return mPositions.empty() ? mBaseState.position : mPositions.back();
}

// With an element scaling of 2 inside a cell whose effective scaling is 1.5, the result is 3. The
// skin's own scale is multiplied in only without a layout, as it would otherwise count twice.
double CSkinUIElementsHandler::GetPixelScale() const {
  // The zoom of the enclosing cell carries every scaling above this
  // element (and the skin's own pixel scale, which its top-level cells
  // take); the element's own scaling comes on top.
  if (Layout::IGroupLayoutCell* layout = GetCurrentLayout())
    return mScale * layout->GetEffectiveScaling();
  return mScale * mSkinUI->GetPixelScale();
}

// The closed container becomes the last 3-D object, which is what the next sibling at the outer
// level sees.
void CSkinUIElementsHandler::PopContext3D() {
  if (m3DContainers.empty())
    return;
  mLast3D = m3DContainers.back();
  m3DContainers.pop_back();
}

// Closes a layout level along with the three style levels, so an element ending here must have
// opened a cell after StartElementScope. Without one, the pop would take an ancestor's cell off
// the stack.
void CSkinUIElementsHandler::PopStyleScope() {
  if (!mFonts.empty())
    mFonts.pop_back();
  if (!mEscapements.empty())
    mEscapements.pop_back();
  if (!mTextColors.empty())
    mTextColors.pop_back();
  if (!mLayouts.empty())
    mLayouts.pop_back();
}

void CSkinUIElementsHandler::PopWidgetContext() {
  // The closing element's position entry names the last child placed inside
  // it; the closing element itself (or, when it placed nothing, that last
  // child) becomes the enclosing level's last child.
  SWidgetLevel closing;
  bool hadParent = false;
  if (!mParents.empty()) {
    closing = mParents.back();
    mParents.pop_back();
    hadParent = true;
  }
  // The position entry is popped even when no parent was open, but then nothing is passed
  // outwards.
  SWidgetLevel inner;
  if (!mPositions.empty()) {
    inner = mPositions.back();
    mPositions.pop_back();
  }
  if (!hadParent)
    return;
  // Both lookups need the two pops above to have happened: they now name the enclosing level, or
  // the base state when the stacks have run empty.
  SWidgetLevel& outer = CurrentPositionEntry();
  const SWidgetLevel enclosing = GetCurrentParent();
  // A level that opened widget W inside P has closing.light W and enclosing.light P, so W becomes
  // the outer level's last light child. A level that opened no widget repeats P on both sides, and
  // its last inner child is passed up instead; with no child either, the outer entry keeps its
  // value. The native and window fields follow the same rule independently.
  if (closing.light != enclosing.light)
    outer.light = closing.light;
  else if (inner.light != nullptr)
    outer.light = inner.light;
  if (closing.native != enclosing.native)
    outer.native = closing.native;
  else if (inner.native != nullptr)
    outer.native = inner.native;
  if (closing.window != enclosing.window)
    outer.window = closing.window;
  else if (inner.window != nullptr)
    outer.window = inner.window;
}

// Pushes one parent and one position entry, the pair PopWidgetContext removes. Only the light
// parent changes; window, native parent and the GL flag are inherited from the enclosing level.
void CSkinUIElementsHandler::OpenWidgetLevel(void* object) {
  SWidgetLevel level = GetCurrentParent();
  level.light = object;
  SWidgetLevel position = GetCurrentPosition();
  // Must come before the push onto mPositions, or the object would be recorded as its own level's
  // child. The native and window siblings stay in the copied position, so native widgets placed
  // further in still follow the last one placed outside.
  CurrentPositionEntry().light = object;
  mParents.push_back(level);
  // The new level has no child yet.
  position.light = nullptr;
  position.glHost = false;
  mPositions.push_back(position);
}

// Returns the options as the parent layout holds them, or null when the cell ended up at the top
// level; PublishLayoutOptions accepts that null.
Layout::ILayoutOptions* CSkinUIElementsHandler::OpenLayoutLevel(Layout::IGroupLayoutCell* cell,
                                                                const Layout::CLayoutOptions& options) {
  Layout::ILayoutOptions* placed = nullptr;
  if (Layout::IGroupLayoutCell* layout = GetCurrentLayout()) {
    placed = layout->AddCell(cell, options, 1);
    // An empty layout stack here means the cell went straight into the base state's layout. Cells
    // nested deeper are reached through these and are not recorded.
    if (placed != nullptr && mLayouts.empty())
      mBaseLevelCells.push_back(cell);
  }
  if (placed == nullptr) {
    // No layout open, or one that takes no cell here (a table before its
    // first row): the cell stands on its own, owned by the skin.
    cell->SetScaling(cell->GetScaling() * mSkinUI->GetPixelScale());
    // Remembered so that the post-open stage can enable layout on the cell, which no parent cell
    // would do for it.
    mTopLevelCells.push_back(cell);
    mSkinUI->AddTopLevelCell(cell);
  }
  // Pushed on both paths, so each call is matched by one pop.
  mLayouts.push_back(cell);
  return placed;
}

// --- Post-open -------------------------------------------------------------

bool CSkinUIElementsHandler::ExecutePostOpenCommands() {
  // The model is built before the commands run, so they can rely on the objects it links. A
  // failure here is carried into the result but stops none of the later steps.
  bool result = mModelFactory.BuildModel();
  mModelFactory.Log(2, "Executing Post Open Commands");
  // Execute stands left of the && so that every command runs even after one has failed; swapping
  // the operands would skip the rest.
  for (TCommand* command : mPostOpenCommands)
    result = command->Execute() && result;
  for (TCommand* command : mPostOpenCommands)
    delete command;
  // Emptied at once, so a later ResetContext does not delete the same commands again.
  mPostOpenCommands.clear();
  const bool dry = mModelFactory.IsDryBuild();
  if (!dry) {
    // Layout is enabled only now, after the commands have run, on the borrowed base layout as well
    // as on the cells this build put at the top level. A dry build skips this and keeps its
    // top-level list until the next reset.
    if (mBaseState.layout != nullptr)
      mBaseState.layout->SetLayoutEnabled(mLayOutOnOpen, true);
    for (Layout::ILayoutCell* cell : mTopLevelCells)
      cell->SetLayoutEnabled(mLayOutOnOpen, true);
    mTopLevelCells.clear();
    if (!mWindows.empty())
      mWindows.pop_back();
  }
  // The build is over: the cells alone keep the light widgets' hosts, so
  // a skin that lets its cells go lets its widgets go with them.
  mLightWidgets.clear();
  mModelFactory.Log(2, "Building widgets...");
  // The level stores its window as void*, and the cast back adjusts nothing, so whoever fills
  // parent.window must store a GUI::IWindow pointer and not one to a derived class.
  if (!dry)
    mSkinUI->SetWindow(static_cast<GUI::IWindow*>(mBaseState.parent.window));
  return result;
}

// --- Readers ---------------------------------------------------------------

namespace {
/// A font size times a scale, rounded half away from zero (a negative size
/// is a character height) and held to the extents.
int ScaledFontSize(int size, double scale) {
  // Size 11 at scale 1.5 gives 16.5 and becomes 17; -11 gives -16.5 and becomes -17. Clamping
  // comes before the conversion because a double outside the int range has no defined int value.
  const double scaled =
      std::clamp(size * scale, double(-CSkinUIElementsHandler::kMaxExtent), double(CSkinUIElementsHandler::kMaxExtent));
  return static_cast<int>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
}
} // namespace

// Pushes one font, one escapement and one text colour whatever the attributes hold, so the end
// handler's pops match even when false is returned. False reports only an invalid "scaling".
bool CSkinUIElementsHandler::StartElementScope(const TAttributes& attributes, bool resetFont) {
  // Every element starts unscaled: what its ancestors scaled reaches it
  // through the zoom of the cell it goes into, not through this value.
  mScale = 1.0;
  double scaling = 1.0;
  const bool valid = mParser->GetNumberAttribute(attributes, "scaling", scaling);
  // Only a finite value above 0 scales: anything else would collapse or
  // overflow every size below it.
  if (valid && std::isfinite(scaling) && scaling > 0.0)
    mScale = std::min(scaling, kMaxScaling);
  // Set anew for each element, and only after mScale, because GetPixelScale multiplies the two
  // scalings.
  mParser->SetVariable("PIXEL_SCALE_FACTOR", FormatNumber(GetPixelScale()).c_str());
  SFontHolder holder = MakeFontHolder();
  // A window does not inherit the text of the skin it opens from: it starts
  // from the platform's default font at the pixel scale, in the size mode
  // in force.
  if (resetFont) {
    holder.font = Graphics::CFontDescription::ValueOf(Graphics::GetDefaultFontDescription());
    // With an element scaling of 2 in a cell of effective scaling 1.5, a default size of -12
    // becomes -36 here and -72 in the step below.
    holder.font.size = ScaledFontSize(holder.font.size, GetPixelScale());
  }
  // The inherited font grows with the element's own scaling (so a reset
  // font is scaled by it twice); the element's font attributes below then
  // override it.
  if (mScale != 1.0 && holder.font.size != 0)
    holder.font.size = ScaledFontSize(holder.font.size, mScale);
  // An empty "font" counts as absent and keeps the inherited face.
  if (const char* face = attributes.GetValue("font"); face != nullptr && *face != 0)
    holder.font.faceName = face;
  ReadFontAttributes(holder, attributes);
  mFonts.push_back(holder.font);
  mEscapements.push_back(GetDoubleAttribute(attributes, "font_escapement", GetCurrentEscapement()));
  // The packed colour is split into bytes to serve as the fallback and packed again the same way,
  // so an element without "text_color" passes its parent's colour on unchanged. Red 255 with green
  // 128 and blue 0 packs to 255 + 128 * 256 = 33023.
  const unsigned current = GetCurrentTextColor();
  const CRGBColor fallback{static_cast<unsigned char>(current & 0xff),
                           static_cast<unsigned char>((current >> 8) & 0xff),
                           static_cast<unsigned char>((current >> 16) & 0xff)};
  const CRGBColor color = GetColorAttribute(attributes, "text_color", fallback);
  mTextColors.push_back(unsigned(color.red) | (unsigned(color.green) << 8) | (unsigned(color.blue) << 16));
  return valid;
}

// Alignments, positions and relative sizes that are absent or not recognised leave the options as
// the caller set them up. Flex is the exception: it is written each time, as 0 when absent.
void CSkinUIElementsHandler::ReadLayoutOptions(Layout::ILayoutOptions& options, const TAttributes& attributes) {
  if (AttributeEquals(attributes, "h_align", "left"))
    options.SetHAlign(0);
  else if (AttributeEquals(attributes, "h_align", "right"))
    options.SetHAlign(2);
  if (AttributeEquals(attributes, "v_align", "top"))
    options.SetVAlign(0);
  else if (AttributeEquals(attributes, "v_align", "bottom"))
    options.SetVAlign(2);
  if (attributes.GetValue("h_position") != nullptr)
    options.SetXPosition(GetExtentAttribute(attributes, "h_position", 0));
  if (attributes.GetValue("v_position") != nullptr)
    options.SetYPosition(GetExtentAttribute(attributes, "v_position", 0));
  // Only a text that starts with a number and ends with "%" is relative;
  // an absolute size belongs to the widget.
  auto relative = [&](const char* name, auto set) {
    // "50%" sets 0.5, "50" is left to the widget, and "%" or "abc%" sets nothing, as no number
    // precedes the sign.
    const std::string text = attributes.GetValue(name) ? attributes.GetValue(name) : "";
    if (text.size() < 2 || text.back() != '%')
      return;
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(number))
      return;
    set(static_cast<float>(number * 0.01));
  };
  relative("width", [&](float f) { options.SetRelativeWidth(f); });
  relative("height", [&](float f) { options.SetRelativeHeight(f); });
  options.SetFlex(GetFloatAttribute(attributes, "flex", 0.0f));
}

// Applies every attribute even when "scaling" is invalid, but then publishes nothing and returns
// false.
bool CSkinUIElementsHandler::ReadLayoutCellAttributes(Layout::IGroupLayoutCell& cell, const TAttributes& attributes) {
  // Any text other than the two named ones, or none at all, gives the middle value 1.
  const int v = AttributeEquals(attributes, "internal_v_align", "top")      ? 0
                : AttributeEquals(attributes, "internal_v_align", "bottom") ? 2
                                                                            : 1;
  const int h = AttributeEquals(attributes, "internal_h_align", "left")    ? 0
                : AttributeEquals(attributes, "internal_h_align", "right") ? 2
                                                                           : 1;
  cell.SetInternalAlign(h, v);
  cell.SetDisplay(!AttributeEquals(attributes, "display", "false"));
  cell.SetOffset(
      Core::C2DVector(GetExtentAttribute(attributes, "h_offset", 0), GetExtentAttribute(attributes, "v_offset", 0)));
  // The attribute is read again here for the cell. This is how an element's scaling reaches its
  // descendants: they start at mScale 1 and pick it up from the layout's effective scaling.
  double scaling = 1.0;
  const bool valid = mParser->GetNumberAttribute(attributes, "scaling", scaling);
  // A cell scaling that is not a finite number above 0 is taken as 1.
  if (!valid || !std::isfinite(scaling) || scaling <= 0.0)
    scaling = 1.0;
  cell.SetScaling(std::min(scaling, kMaxScaling));
  // An absent limit is passed as -1, which is also the lower end of the ranges published for the
  // four limits.
  cell.SetMinSize(
      Core::C2DSize(GetExtentAttribute(attributes, "min_width", -1), GetExtentAttribute(attributes, "min_height", -1)));
  cell.SetMaxSize(
      Core::C2DSize(GetExtentAttribute(attributes, "max_width", -1), GetExtentAttribute(attributes, "max_height", -1)));
  const char* id = attributes.GetValue("id");
  if (!valid || id == nullptr || *id == 0)
    return valid;
  return PublishCellGeometry(cell, attributes);
}

bool CSkinUIElementsHandler::ReadGroupCellAttributes(Layout::CGroupLayoutCell& cell, const TAttributes& attributes) {
  const bool result = ReadLayoutCellAttributes(cell, attributes);
  cell.SetReflow(AttributeEquals(attributes, "reflow", "true"));
  cell.SetReverseOrder(AttributeEquals(attributes, "flip", "true"));
  cell.SetSpacingFlex(GetDoubleAttribute(attributes, "spacing_flex", 0.0));
  const char* id = attributes.GetValue("id");
  // The cell already has its settings at this point; only the publishing is skipped.
  if (!result || id == nullptr || *id == 0)
    return result;
  const std::string base = std::string(id) + ".";
  // The accessors below keep this raw pointer, so they may be called only while the cell lives.
  Layout::CGroupLayoutCell* c = &cell;
  bool published = PublishValue(
      base + "layout_type", "group_cell", "layout_type", [c] { return double(c->GetLayoutType()); },
      [c](double v) { c->SetLayoutType(static_cast<Layout::ELayoutType>(std::clamp(ClampExtent(v), 0, 2))); }, 0, 2);
  // Each step runs only if the one before was accepted, so the first refused name ends the chain.
  // "min_spacing" and "max_spacing" go into the parameter's description; the setter itself holds a
  // value only to the general extent.
  published = published &&
              PublishValue(
                  base + "spacing", "group_cell", "spacing", [c] { return double(c->GetSpacing()); },
                  [c](double v) { c->SetSpacing(ClampExtent(v)); }, GetExtentAttribute(attributes, "min_spacing", -100),
                  GetExtentAttribute(attributes, "max_spacing", 100));
  published = published && PublishValue(
                               base + "reflow", "group_cell", "reflow", [c] { return c->GetReflow() ? 1.0 : 0.0; },
                               [c](double v) { c->SetReflow(DataModel::ParamToBool(v)); }, 0, 1);
  return published;
}

// 20000 becomes 16384, while an infinity becomes 0 like NaN and is not clamped to the limit. The
// clamp before the cast keeps the conversion within int.
int CSkinUIElementsHandler::ClampExtent(double value) {
  if (!std::isfinite(value))
    return 0;
  // Integer properties take a written value truncated toward zero, as every
  // wrapped int property does (80.9 gives 80, -2.9 gives -2).
  return static_cast<int>(std::trunc(std::clamp(value, double(-kMaxExtent), double(kMaxExtent))));
}

bool CSkinUIElementsHandler::PublishValue(const std::string& name, const char* group, const char* word,
                                          std::function<double()> get, std::function<void(double)> set, double min,
                                          double max, const char* displayName, double defaultValue,
                                          Core::IEventProvider* changed) {
  // An unwanted name counts as success, so callers can chain publications and treat false as a
  // real refusal.
  if (!mModelFactory.IsWanted(name.c_str()))
    return true;
  // Taken before set is replaced and moved from; it later decides which kind of parameter the
  // model gets.
  const bool writable = static_cast<bool>(set);
  if (!writable)
    set = [](double) {};
  // The getter is copied and not moved, because the default value below may still call it.
  auto* param = new Detail::TSwitchParam<double>(get, std::move(set), changed);
  SPublishedProperty row{group, word, displayName, 1, min, max, nullptr, "%.0f", nullptr};
  // A known row supplies the texts and format, and displayName then has no effect. The range still
  // comes from the caller, since it can depend on the element's attributes.
  if (const SPublishedProperty* known = FindPublishedProperty(group, word)) {
    row = *known;
    row.min = min;
    row.max = max;
  }
  // A NaN default stands for "the value now", so the getter is called during publication and its
  // target must already be set up.
  ApplyPublishedProperty(row, name.c_str(), std::isnan(defaultValue) ? get() : defaultValue, param->GetEditableInfo());
  ISkinModel& target = mModelFactory.GetTargetModel();
  ISkinModelExposure* filter = &mModelFactory.GetRequiredIds();
  if (writable)
    return target.AddParam(name.c_str(), static_cast<DataModel::ICaptureParam*>(param), filter, true);
  return target.AddConstParam(name.c_str(), static_cast<DataModel::IConstCaptureParam*>(param), filter, true);
}

// The caller must have checked that "id" is present, since a string cannot be made from a null
// pointer. ReadLayoutCellAttributes calls this after applying its attributes, so the defaults
// taken here are the element's own values.
bool CSkinUIElementsHandler::PublishCellGeometry(Layout::IGroupLayoutCell& cell, const TAttributes& attributes) {
  const std::string base = std::string(attributes.GetValue("id")) + ".";
  Layout::IGroupLayoutCell* c = &cell;
  constexpr double kIntMax = 2147483647.0;
  using TGet = std::function<double()>;
  using TSet = std::function<void(double)>;
  struct SRowValue {
    const char* word;
    const char* displayName;
    double min, max;
    TGet get;
    TSet set;
    // The cell's own event, for the values a layout pass changes; without
    // one the object announces only its own writes.
    Core::IEventProvider* changed = nullptr;
  };
  Core::IEventProvider* sizeChanged = c->GetSizeChangedEvent();
  Core::IEventProvider* positionChanged = c->GetPositionChangedEvent();
  // Setters for one axis read the other axis from the cell at the time of the write, so changing
  // "width" keeps whatever height the last layout pass left. A null setter makes the row
  // read-only, as for the two positions.
  const SRowValue rows[] = {
      {"h_margin", nullptr, double(GetExtentAttribute(attributes, "min_h_margin", -100)),
       double(GetExtentAttribute(attributes, "max_h_margin", 100)), [c] { return double(c->GetHMargin()); },
       [c](double v) { c->SetHMargin(ClampExtent(v)); }},
      {"v_margin", nullptr, double(GetExtentAttribute(attributes, "min_v_margin", -100)),
       double(GetExtentAttribute(attributes, "max_v_margin", 100)), [c] { return double(c->GetVMargin()); },
       [c](double v) { c->SetVMargin(ClampExtent(v)); }},
      {"internal_h_align", nullptr, 0, 2, [c] { return double(c->GetInternalHAlign()); },
       [c](double v) { c->SetInternalHAlign(std::clamp(ClampExtent(v), 0, 2)); }},
      {"internal_v_align", nullptr, 0, 2, [c] { return double(c->GetInternalVAlign()); },
       [c](double v) { c->SetInternalVAlign(std::clamp(ClampExtent(v), 0, 2)); }},
      {"display", nullptr, 0, 1, [c] { return c->GetDisplay() ? 1.0 : 0.0; },
       [c](double v) { c->SetDisplay(DataModel::ParamToBool(v)); }},
      {"scaling", nullptr, 0, std::max(100.0, c->GetScaling()), [c] { return c->GetScaling(); },
       [c](double v) {
         // A write of 0, a negative number or a non-finite value is ignored and the old scaling
         // stays, whereas the extent setters turn a non-finite value into 0.
         if (std::isfinite(v) && v > 0.0)
           c->SetScaling(std::min(v, kMaxScaling));
       }},
      {"width", "Width", 0, kIntMax, [c] { return double(c->GetSize().GetWidth()); },
       [c](double v) { c->SetSize(Core::C2DSize(ClampExtent(v), c->GetSize().GetHeight())); }, sizeChanged},
      {"height", "Height", 0, kIntMax, [c] { return double(c->GetSize().GetHeight()); },
       [c](double v) { c->SetSize(Core::C2DSize(c->GetSize().GetWidth(), ClampExtent(v))); }, sizeChanged},
      {"min_width", "Min Width", -1, kIntMax, [c] { return double(c->GetMinSize().GetWidth()); },
       [c](double v) { c->SetMinSize(Core::C2DSize(ClampExtent(v), c->GetMinSize().GetHeight())); }},
      {"min_height", "Min Height", -1, kIntMax, [c] { return double(c->GetMinSize().GetHeight()); },
       [c](double v) { c->SetMinSize(Core::C2DSize(c->GetMinSize().GetWidth(), ClampExtent(v))); }},
      {"max_width", "Max Width", -1, kIntMax, [c] { return double(c->GetMaxSize().GetWidth()); },
       [c](double v) { c->SetMaxSize(Core::C2DSize(ClampExtent(v), c->GetMaxSize().GetHeight())); }},
      {"max_height", "Max Height", -1, kIntMax, [c] { return double(c->GetMaxSize().GetHeight()); },
       [c](double v) { c->SetMaxSize(Core::C2DSize(c->GetMaxSize().GetWidth(), ClampExtent(v))); }},
      {"h_position", "H Position", 0, kIntMax, [c] { return double(c->GetPosition().GetX()); }, nullptr,
       positionChanged},
      {"v_position", "V Position", 0, kIntMax, [c] { return double(c->GetPosition().GetY()); }, nullptr,
       positionChanged},
      {"h_offset", "Horizontal Offset", 0, kIntMax, [c] { return double(c->GetOffset().GetX()); },
       [c](double v) { c->SetOffset(Core::C2DVector(ClampExtent(v), c->GetOffset().GetY())); }},
      {"v_offset", "Vertical Offset", 0, kIntMax, [c] { return double(c->GetOffset().GetY()); },
       [c](double v) { c->SetOffset(Core::C2DVector(c->GetOffset().GetX(), ClampExtent(v))); }},
  };
  // Stops at the first refused name; the rows before it stay published. Skipping two characters
  // turns "h_offset" and "v_offset" into "offset", so words added to the table need at least two
  // characters.
  for (const SRowValue& row : rows) {
    // The offsets describe 0 as their default whatever the cell holds.
    const bool offset = std::strcmp(row.word + 2, "offset") == 0;
    if (!PublishValue(base + row.word, "layout_cell", row.word, row.get, row.set, row.min, row.max, row.displayName,
                      offset ? 0.0 : std::nan(""), row.changed))
      return false;
  }
  return true;
}

// Null options belong to a cell without a parent layout: there is nothing to publish, which is no
// failure.
bool CSkinUIElementsHandler::PublishLayoutOptions(Layout::ILayoutOptions* options, const TAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  if (options == nullptr || id == nullptr || *id == 0)
    return true;
  const std::string base = std::string(id) + ".";
  Layout::ILayoutOptions* o = options;
  if (!PublishValue(
          base + "h_align", "layout_options", "h_align", [o] { return double(o->GetHAlign()); },
          [o](double v) { o->SetHAlign(std::clamp(ClampExtent(v), 0, 2)); }, 0, 2))
    return false;
  const bool vAlign = PublishValue(
      base + "v_align", "layout_options", "v_align", [o] { return double(o->GetVAlign()); },
      [o](double v) { o->SetVAlign(std::clamp(ClampExtent(v), 0, 2)); }, 0, 2);
  return vAlign && PublishValue(
                       base + "flex", "layout_options", "flex", [o] { return double(o->GetFlex()); },
                       [o](double v) { o->SetFlex(static_cast<float>(v)); }, 0, 100);
}

void CSkinUIElementsHandler::MakeWindowContentAttributes(Containers::CNamedAttributes& out,
                                                         const TAttributes& attributes) {
  // The target is emptied before the copy, so out must not be the same object as attributes.
  out.Clear();
  out = attributes;
  // A window with the id "main" gets content with the id "main.content", which keeps the two sets
  // of published names apart.
  if (const char* id = attributes.GetValue("id"); id != nullptr && *id != 0)
    out.SetAttribute("id", (std::string(id) + ".content").c_str());
  // These describe the window itself; left in place, they would be applied a second time to its
  // content.
  for (const char* name : {"display", "visible", "opacity", "h_position", "v_position"})
    out.Remove(name);
  out.SetAttribute("mouse_sensitive", "true");
}

// Only the leading integer counts: "120px" gives 120, "50%" gives 50, "40000" gives 16384 and
// "abc" gives the default. The default is held to the same limits.
int CSkinUIElementsHandler::GetExtentAttribute(const TAttributes& attributes, const char* name, int defaultValue) {
  // Clamped before narrowing: a long beyond the int range would wrap.
  const char* text = attributes.GetValue(name);
  if (text == nullptr)
    return std::clamp(defaultValue, -kMaxExtent, kMaxExtent);
  char* end = nullptr;
  const long number = platform::os::parseLongClassic(text, &end, 10);
  if (end == text)
    return std::clamp(defaultValue, -kMaxExtent, kMaxExtent);
  return static_cast<int>(std::clamp<long>(number, -kMaxExtent, kMaxExtent));
}

// Changes nothing and only logs. It parses the text as GetExtentAttribute does, so the two agree:
// 16384 passes silently and 16385 is reported.
void CSkinUIElementsHandler::WarnOfClampedSize(const TAttributes& attributes) {
  for (const char* name : {"width", "height"}) {
    const char* text = attributes.GetValue(name);
    if (text == nullptr)
      continue;
    char* end = nullptr;
    const long number = platform::os::parseLongClassic(text, &end, 10);
    if (end == text || (number >= -kMaxExtent && number <= kMaxExtent))
      continue;
    mModelFactory.Log(Core::IMessageLog::kWarning, std::string(mParser->GetCurrentElementName()) + " " + name + "=" +
                                                       text + ": size beyond " + std::to_string(kMaxExtent) +
                                                       " either way, clamped.");
  }
}

// Uses to_chars because its output does not depend on the locale, so the decimal separator is a
// point everywhere. Twenty digits show the stored binary value: 1.5 stays "1.5", but 0.1 comes out
// as "0.10000000000000000555". A failed conversion gives an empty string.
std::string CSkinUIElementsHandler::FormatNumber(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 20);
  return error == std::errc() ? std::string(text, end) : std::string();
}

} // namespace Wicker::AppEngine
