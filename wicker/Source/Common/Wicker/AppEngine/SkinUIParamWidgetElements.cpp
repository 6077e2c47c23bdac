// The elements that put a parameter widget of images or a hit area into a
// skin: knobs, buttons, toggle switches and menu buttons, meters, the linear
// meter and slider, the invisible controls, the joystick, the pads and the
// zoom selector. Each opens the element's style scope, makes its widget,
// binds its controls to the parameters the element names (when the model
// links), reads the element's own attributes and the shared groups, and
// puts the widget into the layout at its default size in skin units.

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <string>
#include <memory>
#include <vector>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamDropDownList.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamJoystick.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamLinearMeter.h"
#include "Wicker/GUI/SkinWidgets/CGUIInvisibleControls.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamMouseCoordinates.h"
#include "Wicker/GUI/SkinWidgets/CGUIXYZoomSelector.h"
#include "Wicker/GUI/SkinWidgets/CParamScratchPad.h"
#include "Wicker/GUI/SkinWidgets/CSkinLinearParamSlider.h"
#include "Wicker/Graphics/CImageCatalog.h"

namespace Wicker::AppEngine {

namespace GW = DataModel::GUIWidgets;
using DataModel::Controls::CParamControl;

namespace {

// A missing id and an empty one count alike as no id. The publish methods below ask this before
// they build a name, because making a std::string from a null value is undefined.
bool HasId(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && *id != 0;
}

/// The enabled state of a control seen as the enable interface its
/// published switch reads and writes.
class CControlEnable : public Core::IEnable {
public:
  // Keeps a reference and owns nothing, so the control has to be there for as long as the adapter
  // is used. The joystick makes one for each axis that has a parameter.
  explicit CControlEnable(CParamControl& control) : mControl(control) {}
  bool IsEnabled() const override { return mControl.IsEnabled(); }
  Core::IEventProvider* GetEnabledChangedEvent() override { return mControl.GetEnabledChangedEvent(); }
  void SetEnabled(bool enabled) override { mControl.SetEnabled(enabled); }

private:
  CParamControl& mControl;
};

// Attribute prefixes indexed by axis number: 0 is x, 1 is y, 2 is z. They are joined with a plain
// name, so kAxes[2] and "param_id" give "z_param_id". The control arrays of the joystick and the
// pads, and the axis tests in PublishPixelRange, rely on this order.
constexpr const char* kAxes[] = {"x_", "y_", "z_"};

/// A command run when the model disconnects.
class CDisconnectCommand : public Core::IDisconnect {
public:
  // Disconnect calls the function without a test, and calling an empty std::function throws, so a
  // command must be given something to run.
  explicit CDisconnectCommand(std::function<void()> run) : mRun(std::move(run)) {}
  void Disconnect() override { mRun(); }

private:
  std::function<void()> mRun;
};

} // namespace

// The closures given to this method capture a raw widget pointer, so the widget must still exist
// when the model disconnects. The knob, slider, joystick and scratch pad each register one that
// closes the fine edit of both the mouse and the keyboard control, as either may have it open.
void CSkinUIElementsHandler::CloseOnDisconnect(std::function<void()> close) {
  // The dialog's own edit box follows the parameter, which the model
  // destroys after disconnecting; the widget (and the dialog it keeps) may
  // go only later, with the cells.
  mModelFactory.GetTargetModel().AddDisconnectable(new CDisconnectCommand(std::move(close)), true);
}

int CSkinUIElementsHandler::ReadResetModifierKey(const TAttributes& attributes) {
  // Only the exact text "ctrl" selects Ctrl; everything else keeps Alt.
  return AttributeEquals(attributes, "reset_modifier_key", "ctrl") ? 3 : 0;
}

// Works in two passes. The loop gives the sink each state's own image under the state's index and
// notes the states that have none; afterwards those get the normal image. With base "image", five
// states and just a normal and a hover image, the sink sees 1 and 3 in the loop, then 0, 2 and 4
// with the normal image. The sink must take what it needs during the call, because the images are
// freed here.
bool CSkinUIElementsHandler::ReadStateImageSet(const TImageSink& sink, const TAttributes& attributes, const char* base,
                                               int states) {
  // A null suffix marks the normal image, whose attribute is the base name alone. The index is the
  // slot handed to the sink and differs from the position in the table.
  struct SState {
    const char* suffix;
    int index;
  };
  // The loading order of every image set: normal, disabled, hover, focus,
  // pushed, cut to the states the widget draws.
  static constexpr SState kStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
  // Copied: the cache's answer lasts only until its next lookup.
  const CImagePathCache::SLookup& first = mImagePaths.Find(*mParser, attributes, {base});
  // These two let the loop tell a state's own image from the normal one found in its place. When
  // there is no normal image, whatever path is found for a state counts as its own.
  const bool hasNormal = first.hasImage;
  const std::string normal = first.image;
  bool loaded = false;
  // The normal image, kept for the states without one of their own: a
  // state slot left empty would draw nothing and take no mouse, so a knob
  // under the pointer or with the focus would vanish and ignore drags.
  std::unique_ptr<Graphics::ISharedBitmap> normalImage;
  std::unique_ptr<Graphics::ISharedBitmap> normalMask;
  int normalTransparency = 0;
  // Sink indices, not table positions, of the states to be filled from the normal image once the
  // loop has ended.
  std::vector<int> withoutImage;
  // The 5 is the length of the table, so a larger count of states cannot read past its end. A
  // count of 2, as the image meter passes, stops after the normal and the disabled state.
  for (int i = 0; i < states && i < 5; ++i) {
    const SState& state = kStates[i];
    // The attribute name travels in pieces, such as "image" followed by "_hover", both to the path
    // cache and to the loader.
    std::vector<const char*> parts{base};
    if (state.suffix != nullptr) {
      parts.push_back(state.suffix);
      // A state without an attribute or a companion file of its own finds
      // the normal image: that is no image of the state.
      const CImagePathCache::SLookup& paths = mImagePaths.Find(*mParser, attributes, parts);
      if (!paths.hasImage || (hasNormal && paths.image == normal)) {
        withoutImage.push_back(state.index);
        continue;
      }
    }
    // Both start as null, so an image the loader leaves unset shows up below as a failed load.
    Graphics::ISharedBitmap* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    const int transparency = LoadImageAndMasks(attributes, parts, image, mouseMask);
    if (image == nullptr) {
      // The loop owns both raw pointers, so a mask that came without its image has to be freed
      // here; deleting null does nothing.
      delete mouseMask;
      // A state whose image failed to load falls back like one that names none. The normal state
      // is not noted, as it has nothing to fall back on.
      if (state.suffix != nullptr)
        withoutImage.push_back(state.index);
      continue;
    }
    // The widgets' catalogs keep shares of their own.
    sink(state.index, image, mouseMask, transparency);
    // Only the normal image outlives its turn in the loop: the smart pointers hold it for the
    // second pass and free it on return. The image and mask of any other state are deleted as soon
    // as the sink has had them.
    if (state.suffix == nullptr) {
      normalImage.reset(image);
      normalMask.reset(mouseMask);
      normalTransparency = transparency;
    } else {
      delete image;
      delete mouseMask;
    }
    loaded = true;
  }
  // Without a normal image the second pass is skipped, and the sink is not called for the noted
  // states.
  if (normalImage != nullptr)
    for (const int index : withoutImage)
      sink(index, normalImage.get(), normalMask.get(), normalTransparency);
  // True as soon as one state loaded, even if the normal one did not. The callers here ignore it,
  // so an element whose images are missing is still added to the layout.
  return loaded;
}

namespace {

/// Installs each image in a catalog of the widget (a state the catalog has
/// no slot for is left out).
CSkinUIElementsHandler::TImageSink CatalogSink(Graphics::CDynamicImageCatalog& images) {
  // The sink refers to the catalog and does not keep it alive. It is meant to be used up within a
  // single ReadStateImageSet call, while the widget that holds the catalog exists.
  return [&images](int index, Graphics::ISharedBitmap* image, Graphics::ISharedBitmap* mask, int transparency) {
    // Only a transparency of exactly 1 takes the alpha path; any other value installs the image
    // plainly. The mask is passed on either way.
    if (transparency == 1)
      images.SetAlphaImage(index, image, mask, 255);
    else
      images.SetImage(index, image, mask);
  };
}

// Makes the same choice as CatalogSink but through the state setters of the knob graphics. The
// image button and the image meter come this way too, since ReadFilmStrips takes their graphics as
// knob graphics.
CSkinUIElementsHandler::TImageSink FilmStripSink(GW::CParamKnobGraphics& graphics) {
  return [&graphics](int index, Graphics::ISharedBitmap* image, Graphics::ISharedBitmap* mask, int transparency) {
    if (transparency == 1)
      graphics.SetStateAlphaImage(index, image, mask, 255);
    else
      graphics.SetStateImage(index, image, mask);
  };
}

} // namespace

// Publishes the loop flag under the element's id, so a button with the id "play" gets "play.loop".
// Without an id there is no name to publish under, which counts as success. The flag reads as 1 or
// 0, and a written value goes through ParamToBool.
bool CSkinUIElementsHandler::PublishLoop(GW::CButtonUserControl& control, const TAttributes& attributes) {
  if (!HasId(attributes))
    return true;
  // The two closures copy this pointer and may run long after this method returns, so they count
  // on the button still being there whenever the value is read or set.
  GW::CButtonUserControl* c = &control;
  return PublishValue(
      std::string(attributes.GetValue("id")) + ".loop", "param_button", "loop",
      [c] { return c->GetLoop() ? 1.0 : 0.0; }, [c](double v) { c->SetLoop(DataModel::ParamToBool(v)); }, 0, 1, "Loop");
}

// The axis must be 0, 1 or 2, as it indexes kAxes without a check. For the id "pad" and axis 1 the
// published name is "pad.y_pixel_range".
bool CSkinUIElementsHandler::PublishPixelRange(GW::CParamScratchPad& pad, const TAttributes& attributes, int axis) {
  if (!HasId(attributes))
    return true;
  GW::CParamScratchPad* p = &pad;
  // The axis is copied into the closures, so each of the three published values keeps working on
  // its own range.
  const auto get = [p, axis] {
    return double(axis == 0 ? p->GetXPixelRange() : axis == 1 ? p->GetYPixelRange() : p->GetZPixelRange());
  };
  const auto set = [p, axis](double v) {
    // Clamped while still a double, because converting a double beyond the range of int is
    // undefined. The upper bound is the largest 32-bit int, so -5 becomes 0 and 3000000000 becomes
    // 2147483647. The number is taken as pixels, unlike the element's own pixel_range attributes,
    // which are scaled from skin units.
    const int pixels = int(std::clamp(v, 0.0, 2147483647.0));
    if (axis == 0)
      p->SetXPixelRange(pixels);
    else if (axis == 1)
      p->SetYPixelRange(pixels);
    else
      p->SetZPixelRange(pixels);
  };
  return PublishValue(std::string(attributes.GetValue("id")) + "." + kAxes[axis] + "pixel_range", "scratch_pad",
                      "pixel_range", get, set, 0, 2147483647.0);
}

// Only logs: the callers go on to add the widget, and their result does not turn false because of
// it.
void CSkinUIElementsHandler::WarnOfNoAxis(const char* axes) {
  mModelFactory.Log(Core::IMessageLog::kWarning,
                    std::string(mParser->GetCurrentElementName()) + ", not connected to any parameter (" + axes + ")");
}

// For widgets whose size comes from the element's width and height and not from an image. Besides
// the extents, the layout is told by two flags which of them the element did not give.
bool CSkinUIElementsHandler::AddSizedParamWidget(GUI::CLightWidget* widget, const TAttributes& attributes,
                                                 bool sizeWidget) {
  const int width = GetExtentAttribute(attributes, "width", -1);
  const int height = GetExtentAttribute(attributes, "height", -1);
  // The -1 that marks a missing extent must not reach a size, so it becomes 0 here. The
  // comparisons in the last line use the unclamped values and can still tell a missing extent from
  // a width of 0.
  const int w = std::max(width, 0);
  const int h = std::max(height, 0);
  // The pads, the joystick and the zoom selector ask for this. The invisible controls do not, so
  // for them the extents go to the layout alone.
  if (sizeWidget) {
    const double scale = GetImagePixelScale();
    widget->SetSize(Core::C2DSize(UnitsToPixels(w, scale), UnitsToPixels(h, scale)));
  }
  return AddLightWidget(widget, attributes, true, w, h, width == -1, height == -1, true, true);
}

// The frame arrives in pixels, as the graphics measured it, and is turned back into skin units for
// the layout. Both extents are known by then, hence false for both flags that AddSizedParamWidget
// uses to report a missing one. The meters pass false for sensitive.
bool CSkinUIElementsHandler::AddImageParamWidget(GUI::CLightWidget* widget, const TAttributes& attributes,
                                                 bool sensitive, Core::C2DSize frame) {
  const double scale = GetImagePixelScale();
  return AddLightWidget(widget, attributes, sensitive, PixelsToUnits(frame.GetWidth(), scale),
                        PixelsToUnits(frame.GetHeight(), scale), false, false, true, true);
}

// The frame count and the strip's direction are set before the images, and the size is fitted
// last, when all three are known. The callers hand GetSize() to AddImageParamWidget, so this has
// to run before they do. The result is always true, and the callers do not look at it.
bool CSkinUIElementsHandler::ReadFilmStrips(GW::CParamKnobGraphics& graphics, const TAttributes& attributes,
                                            int states) {
  // The frames count is held to 1 or more by the graphics, with a warning.
  graphics.SetImagesCount(GetIntAttribute(attributes, "images_count", 2), mLog);
  graphics.SetImageOrientation(AttributeEquals(attributes, "image_orientation", "horizontal"));
  ReadStateImageSet(FilmStripSink(graphics), attributes, "image", states);
  graphics.FitSizeToImages();
  return true;
}

// The steps are chained as "call && result", with the call on the left, here and in the other
// Start methods. That way a step still runs after an earlier one has failed, and the earlier
// failure is kept; the other way round, the first failure would skip the rest, including adding
// the widget.
bool CSkinUIElementsHandler::StartImageParamKnob(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* knob = new GW::CGUIImageParamKnob;
  BindControl("param_id", knob->GetControl(), attributes, nullptr);
  CloseOnDisconnect([knob] {
    knob->GetMouseControl().CloseFineEdit();
    knob->GetKeyboardControl().CloseFineEdit();
  });
  knob->SetHorizontal(AttributeEquals(attributes, "orientation", "horizontal"));
  // A value of -1 means the attribute is not given and leaves the knob's own range in force. Other
  // values are skin units and are scaled to pixels.
  if (const int range = GetIntAttribute(attributes, "pixel_range", -1); range != -1)
    knob->SetPixelRange(UnitsToPixels(range, GetImagePixelScale()));
  knob->SetResetModifierKey(ReadResetModifierKey(attributes));
  ReadFilmStrips(knob->GetKnobGraphics(), attributes, 5);
  result = ReadParamControlAttributes(knob->GetControl(), attributes, nullptr) && result;
  result = ExposePushedState(knob->GetPushableState(), attributes) && result;
  return AddImageParamWidget(knob, attributes, true, knob->GetKnobGraphics().GetSize()) && result;
}

bool CSkinUIElementsHandler::StartImageParamButton(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* button = new GW::CGUIImageParamButton;
  BindControl("param_id", button->GetControl(), attributes, nullptr);
  button->GetUserControl().SetResetModifier(ReadResetModifierKey(attributes));
  // Looping is on unless the attribute says "false", so a button without the attribute loops.
  button->SetLoop(!AttributeEquals(attributes, "loop", "false"));
  ReadFilmStrips(button->GetButtonGraphics(), attributes, 5);
  result = ReadParamControlAttributes(button->GetControl(), attributes, nullptr) && result;
  result = ExposePushedState(button->GetPushableState(), attributes) && result;
  result = PublishLoop(button->GetUserControl(), attributes) && result;
  return AddImageParamWidget(button, attributes, true, button->GetButtonGraphics().GetSize()) && result;
}

bool CSkinUIElementsHandler::StartImageParamToggleSwitch(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* toggle = new GW::CGUIImageParamToggleSwitch;
  BindControl("param_id", toggle->GetControl(), attributes, nullptr);
  result = ReadParamControlAttributes(toggle->GetControl(), attributes, nullptr) && result;
  // The switch keeps its images in a catalog and not in film strips, so no frame count or strip
  // direction is read. ReadStateImageSet does not measure anything, so the size has to be fitted
  // separately before GetSize() is used below.
  ReadStateImageSet(CatalogSink(toggle->GetSwitchGraphics().GetDrawer().GetImages()), attributes, "image", 5);
  toggle->GetSwitchGraphics().FitSizeToImages();
  result = ExposePushedState(toggle->GetPushableState(), attributes) && result;
  return AddImageParamWidget(toggle, attributes, true, toggle->GetSwitchGraphics().GetSize()) && result;
}

bool CSkinUIElementsHandler::StartImageParamMenuButton(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* menu = new GW::CGUIImageParamDropDownList;
  BindControl("param_id", menu->GetParamControl(), attributes, nullptr);
  result = ReadParamControlAttributes(menu->GetParamControl(), attributes, nullptr) && result;
  // The text format goes to the converter of the list's item viewer; the look of the button comes
  // from the image set read next.
  result = ReadTextViewerFormat(menu->GetItemTextViewer().GetViewer().GetTextConverter(), attributes) && result;
  ReadStateImageSet(CatalogSink(menu->GetButtonGraphics().GetDrawer().GetImages()), attributes, "image", 5);
  menu->GetButtonGraphics().FitSizeToImages();
  result = ExposePushedState(menu->GetPushableState(), attributes) && result;
  return AddImageParamWidget(menu, attributes, true, menu->GetButtonGraphics().GetSize()) && result;
}

// A meter binds a viewer instead of a control. It therefore reads the viewer attributes, exposes
// no pushed state and is added as not sensitive, and it takes images for the normal and disabled
// states alone.
bool CSkinUIElementsHandler::StartImageParamMeter(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* meter = new GW::CGUIImageParamMeter;
  BindControl("param_id", meter->GetViewer(), attributes, nullptr);
  ReadFilmStrips(meter->GetMeterGraphics(), attributes, 2);
  result = ReadParamViewerAttributes(meter->GetViewer(), attributes) && result;
  return AddImageParamWidget(meter, attributes, false, meter->GetMeterGraphics().GetSize()) && result;
}

// Fills the catalogs of the track, the selected track and the thumb, all with the same state
// suffixes, so the hovered thumb is named by "thumb_image_hover". N comes from the type of the
// graphics and limits how many states are read. Each set falls back on its own normal image: a
// thumb state without an image takes the normal thumb, never a track image.
template <int N> void CSkinUIElementsHandler::ReadLinearImages(GW::TGUISkinParamLinearMeterGraphics<N>& graphics,
                                                               const TAttributes& attributes) {
  graphics.SetHorizontal(AttributeEquals(attributes, "orientation", "horizontal"));
  graphics.SetMarginBefore(UnitsToPixels(GetExtentAttribute(attributes, "margin_before", 0), GetImagePixelScale()));
  graphics.SetMarginAfter(UnitsToPixels(GetExtentAttribute(attributes, "margin_after", 0), GetImagePixelScale()));
  ReadStateImageSet(CatalogSink(graphics.GetTrackNormalImages()), attributes, "image", N);
  ReadStateImageSet(CatalogSink(graphics.GetTrackSelectedImages()), attributes, "image_selected", N);
  ReadStateImageSet(CatalogSink(graphics.GetThumbImages()), attributes, "thumb_image", N);
  // Comes last, when the direction, the margins and all three image sets are in place. The callers
  // ask for the size right afterwards.
  graphics.FitSizeToImages();
}

// Takes the natural size in pixels and replaces just the extents the element gives. At one pixel
// to the unit, a natural size of 20 by 200 with only a height of 300 given ends as 20 by 300.
Core::C2DSize CSkinUIElementsHandler::SizeLinearWidget(GUI::CLightWidget& widget, Core::C2DSize natural,
                                                       const TAttributes& attributes) {
  const double scale = GetImagePixelScale();
  widget.SetSize(natural);
  const int width = GetExtentAttribute(attributes, "width", -1);
  const int height = GetExtentAttribute(attributes, "height", -1);
  if (width != -1 || height != -1) {
    // The natural extent is turned into skin units only because the call below converts both
    // extents back to pixels.
    const int w = width != -1 ? width : PixelsToUnits(natural.GetWidth(), scale);
    const int h = height != -1 ? height : PixelsToUnits(natural.GetHeight(), scale);
    widget.SetSize(Core::C2DSize(UnitsToPixels(w, scale), UnitsToPixels(h, scale)));
  }
  // Read back from the widget, so the layout gets the size the widget really has after the calls
  // above.
  return widget.GetSize();
}

bool CSkinUIElementsHandler::StartImageParamLinearMeter(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* meter = new GW::CGUIImageParamLinearMeter;
  BindControl("param_id", meter->GetViewer(), attributes, nullptr);
  ReadLinearImages(meter->GetMeterGraphics(), attributes);
  // The images must have been read by now: the size fitted to them is the natural size that the
  // width and height attributes then override.
  const Core::C2DSize size = SizeLinearWidget(*meter, meter->GetMeterGraphics().GetSize(), attributes);
  result = ReadParamViewerAttributes(meter->GetViewer(), attributes) && result;
  return AddImageParamWidget(meter, attributes, false, size) && result;
}

bool CSkinUIElementsHandler::StartImageParamSlider(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* slider = new GW::CSkinLinearParamSlider;
  BindControl("param_id", slider->GetControl(), attributes, nullptr);
  CloseOnDisconnect([slider] {
    slider->GetMouseControl().CloseFineEdit();
    slider->GetKeyboardControl().CloseFineEdit();
  });
  // Without the attribute, the control's viewer configuration keeps the positions count it has.
  if (const int count = GetIntAttribute(attributes, "positions_count", -1); count != -1)
    slider->GetControl().GetViewerConfig().SetPositionsCount(count);
  slider->SetResetModifierKey(ReadResetModifierKey(attributes));
  GW::CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
  // The slider is told the direction here, and its graphics are told again in ReadLinearImages.
  // Both read the same attribute with the same test, so they cannot disagree.
  slider->SetOrientation(AttributeEquals(attributes, "orientation", "horizontal"));
  // A centre coordinate of -1 stays unset; the others are skin units.
  const double scale = GetImagePixelScale();
  // Each coordinate is handled on its own, so an element may give one and leave the other unset.
  // The test for -1 comes before the scaling, which could turn the mark into a different number.
  const auto centre = [&](const char* h, const char* v) {
    const int x = GetExtentAttribute(attributes, h, -1);
    const int y = GetExtentAttribute(attributes, v, -1);
    return Core::C2DPoint(x != -1 ? UnitsToPixels(x, scale) : -1, y != -1 ? UnitsToPixels(y, scale) : -1);
  };
  // Both centres are set before ReadLinearImages, as that ends by fitting the size of these same
  // graphics.
  graphics.SetTrackCenter(centre("h_center", "v_center"));
  graphics.SetThumbCenter(centre("thumb_h_center", "thumb_v_center"));
  ReadLinearImages(graphics, attributes);
  const Core::C2DSize size = SizeLinearWidget(*slider, graphics.GetSize(), attributes);
  result = ReadParamControlAttributes(slider->GetControl(), attributes, nullptr) && result;
  if (const int range = GetIntAttribute(attributes, "pixel_range", -1); range != -1)
    slider->SetPixelRange(UnitsToPixels(range, scale));
  result = ExposePushedState(slider->GetPushableState(), attributes) && result;
  return AddImageParamWidget(slider, attributes, true, size) && result;
}

// With no images to measure, the clickable area comes from the element's width and height. The
// loop flag is read and published as for the image button, but no reset modifier is read.
bool CSkinUIElementsHandler::StartInvisibleParamButton(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* button = new GW::CGUIInvisibleParamButton;
  BindControl("param_id", button->GetControl(), attributes, nullptr);
  button->SetLoop(!AttributeEquals(attributes, "loop", "false"));
  result = ReadParamControlAttributes(button->GetControl(), attributes, nullptr) && result;
  result = ExposePushedState(button->GetPushableState(), attributes) && result;
  result = PublishLoop(button->GetUserControl(), attributes) && result;
  return AddSizedParamWidget(button, attributes, false) && result;
}

bool CSkinUIElementsHandler::StartInvisibleParamMenuButton(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* menu = new GW::CGUIInvisibleParamDropDownList;
  BindControl("param_id", menu->GetParamControl(), attributes, nullptr);
  result = ReadParamControlAttributes(menu->GetParamControl(), attributes, nullptr) && result;
  result = ReadTextViewerFormat(menu->GetItemTextViewer().GetViewer().GetTextConverter(), attributes) && result;
  result = ExposePushedState(menu->GetPushableState(), attributes) && result;
  return AddSizedParamWidget(menu, attributes, false) && result;
}

bool CSkinUIElementsHandler::StartInvisibleParamToggleSwitch(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* toggle = new GW::CGUIInvisibleParamToggleSwitch;
  BindControl("param_id", toggle->GetControl(), attributes, nullptr);
  result = ReadParamControlAttributes(toggle->GetControl(), attributes, nullptr) && result;
  result = ExposePushedState(toggle->GetPushableState(), attributes) && result;
  return AddSizedParamWidget(toggle, attributes, false) && result;
}

// The controls and the prefixes are parallel arrays with at least count entries each. The result
// counts the attributes that are present and does not tell whether a parameter was linked: an
// empty x_param_id still adds one and so keeps the caller from warning.
int CSkinUIElementsHandler::BindPresentAxes(CParamControl* const* controls, const TAttributes& attributes,
                                            const char* const* prefixes, int count) {
  int present = 0;
  for (int i = 0; i < count; ++i) {
    // An axis is there when its attribute is, even empty.
    if (attributes.GetValue((std::string(prefixes[i]) + "param_id").c_str()) == nullptr)
      continue;
    BindControl("param_id", *controls[i], attributes, prefixes[i]);
    ++present;
  }
  return present;
}

// Binds its axes in a loop of its own instead of calling BindPresentAxes, because it also disables
// an axis without a parameter and publishes an enabled switch for one that has it.
bool CSkinUIElementsHandler::StartXYZImageParamJoystick(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* stick = new GW::CGUIImageParamJoystick;
  CloseOnDisconnect([stick] {
    stick->GetMouseControl().CloseFineEdit();
    stick->GetKeyboardControl().CloseFineEdit();
  });
  CParamControl* controls[] = {&stick->GetXControl(), &stick->GetYControl(), &stick->GetZControl()};
  int present = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (attributes.GetValue((std::string(kAxes[axis]) + "param_id").c_str()) == nullptr) {
      // The axis is skipped after this, so no switch is published that could enable it again from
      // the skin.
      controls[axis]->SetEnabled(false);
      continue;
    }
    ++present;
    BindControl("param_id", *controls[axis], attributes, kAxes[axis]);
    // The published switch goes on using the adapter after this method returns, so it is made on
    // the heap and handed to the target model before it is exposed.
    auto* enable = new CControlEnable(*controls[axis]);
    AddOwnedObject(mModelFactory.GetTargetModel(), enable);
    result = mModelFactory.ExposeEnabled(*enable, attributes, kAxes[axis]) && result;
  }
  // Without a z parameter no fine-edit dialog opens for it.
  if (attributes.GetValue("z_param_id") == nullptr)
    stick->SetFineEditEnabled(false);
  stick->SetResetModifier(ReadResetModifierKey(attributes));
  if (present == 0)
    WarnOfNoAxis("x, y or z");
  // Covers all three axes, including those disabled above, and runs after the binding.
  for (int axis = 0; axis < 3; ++axis)
    result = ReadParamControlAttributes(*controls[axis], attributes, kAxes[axis]) && result;
  // The handle images have setters of their own on the graphics, so neither of the shared sinks
  // fits and one is made in place. The widget's size does not come from these images but from the
  // width and height attributes.
  GW::CImageJoystickGraphics& graphics = stick->GetJoystickGraphics();
  ReadStateImageSet(
      [&graphics](int index, Graphics::ISharedBitmap* image, Graphics::ISharedBitmap* mask, int transparency) {
        if (transparency == 1)
          graphics.SetHandleAlphaImage(index, image, mask, 255);
        else
          graphics.SetHandleImage(index, image, mask);
      },
      attributes, "thumb_image", 5);
  const double scale = GetImagePixelScale();
  // The common margin is the default for both directions: a margin of 4 with an h_margin of 10
  // gives 10 horizontally and 4 vertically. The default is applied in skin units, before the
  // conversion to pixels.
  const int margin = GetExtentAttribute(attributes, "margin", 0);
  stick->GetJoystickGraphics().SetHMargin(UnitsToPixels(GetExtentAttribute(attributes, "h_margin", margin), scale));
  stick->GetJoystickGraphics().SetVMargin(UnitsToPixels(GetExtentAttribute(attributes, "v_margin", margin), scale));
  result = ExposePushedState(stick->GetPushableState(), attributes) && result;
  return AddSizedParamWidget(stick, attributes, true) && result;
}

bool CSkinUIElementsHandler::StartXYParamPad(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* pad = new GW::CGUIParamMouseCoordinates;
  CParamControl* controls[] = {&pad->GetXControl(), &pad->GetYControl()};
  // The count of 2 cuts kAxes down to x and y and matches the two entries of the controls array; a
  // count of 3 would read past its end.
  if (BindPresentAxes(controls, attributes, kAxes, 2) == 0)
    WarnOfNoAxis("x or y");
  for (int axis = 0; axis < 2; ++axis)
    result = ReadParamControlAttributes(*controls[axis], attributes, kAxes[axis]) && result;
  return AddSizedParamWidget(pad, attributes, true) && result;
}

bool CSkinUIElementsHandler::StartXYZParamScratchPad(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* pad = new GW::CParamScratchPad;
  CloseOnDisconnect([pad] {
    pad->GetMouseControl().CloseFineEdit();
    pad->GetKeyboardControl().CloseFineEdit();
  });
  CParamControl* controls[] = {&pad->GetXControl(), &pad->GetYControl(), &pad->GetZControl()};
  const int present = BindPresentAxes(controls, attributes, kAxes, 3);
  // Tests for presence and not for content, so an empty z_param_id leaves the fine edit enabled,
  // just as BindPresentAxes counts that axis as present.
  if (attributes.GetValue("z_param_id") == nullptr)
    pad->SetFineEditEnabled(false);
  pad->SetResetModifier(ReadResetModifierKey(attributes));
  if (present == 0)
    WarnOfNoAxis("x, y or z");
  for (int axis = 0; axis < 3; ++axis)
    result = ReadParamControlAttributes(*controls[axis], attributes, kAxes[axis]) && result;
  const double scale = GetImagePixelScale();
  for (int axis = 0; axis < 3; ++axis) {
    const std::string name = std::string(kAxes[axis]) + "pixel_range";
    if (const int range = GetIntAttribute(attributes, name.c_str(), -1); range != -1) {
      // Scaled from skin units and held to 0 or more, the same lower bound the published value
      // has. A range of -1 never gets here, since it means not given, while -7 becomes 0.
      const int pixels = std::max(UnitsToPixels(range, scale), 0);
      if (axis == 0)
        pad->SetXPixelRange(pixels);
      else if (axis == 1)
        pad->SetYPixelRange(pixels);
      else
        pad->SetZPixelRange(pixels);
    }
    // Done for every axis, even one without a parameter or a range attribute. The published value
    // reads the pad's live range, so it starts from whatever was set just above.
    result = PublishPixelRange(*pad, attributes, axis) && result;
  }
  return AddSizedParamWidget(pad, attributes, true) && result;
}

bool CSkinUIElementsHandler::StartXYZoomSelectPad(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* selector = new GW::CGUIXYZoomSelector;
  // Runs parallel to the controls array below, entry by entry. A change in the order of one alone
  // would bind, say, the zoom control to the offset parameter.
  static constexpr const char* kPrefixes[] = {"x_", "y_", "x_zoom_", "y_zoom_", "x_offset_", "y_offset_"};
  CParamControl* controls[] = {&selector->GetXControl(),       &selector->GetYControl(),
                               &selector->GetXZoomControl(),   &selector->GetYZoomControl(),
                               &selector->GetXOffsetControl(), &selector->GetYOffsetControl()};
  // Nothing connected is no fault of a zoom selector: no warning.
  BindPresentAxes(controls, attributes, kPrefixes, 6);
  // The selection band is white when the element gives no colour.
  const CRGBColor colour = GetColorAttribute(attributes, "color", CRGBColor{255, 255, 255});
  selector->GetSelectorGraphics().GetBand().SetColor({colour.red, colour.green, colour.blue});
  selector->GetMouseControl().SetResetModifier(ReadResetModifierKey(attributes));
  // All six controls read their attributes, whether or not a parameter was bound to them.
  for (int i = 0; i < 6; ++i)
    result = ReadParamControlAttributes(*controls[i], attributes, kPrefixes[i]) && result;
  return AddSizedParamWidget(selector, attributes, true) && result;
}

} // namespace Wicker::AppEngine
