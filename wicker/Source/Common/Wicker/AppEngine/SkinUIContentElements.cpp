// The build starts of the elements that show content: TEXT (a fixed text or
// a string of the model), IMAGE (a bitmap, plain, tiled or stretched) and
// CANVAS (drawn by a render script of the model's script engine). Each
// opens the style scope and the widget levels that EndWidget closes, also
// when it places nothing.
#include <cmath>
#include <memory>
#include <string>

#include "Wicker/AngelScriptEngine/CASAppScriptEngine.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CScriptCanvasGraphics.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/CStringTextLightWidget.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/LightWidgets/CBitmapLightWidget.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"

namespace Wicker::AppEngine {

namespace {

bool HasText(const char* value) {
  return value != nullptr && *value != 0;
}

/// A "width" or "height" in skin units; -1 when absent or relative ("%",
/// which the layout options read).
int FixedSize(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* text = attributes.GetValue(name);
  if (text == nullptr || std::string(text).find('%') != std::string::npos)
    return -1;
  return CSkinUIElementsHandler::GetExtentAttribute(attributes, name, -1);
}

/// Pixels back in skin units, rounded half away from zero; 0 when the
/// scale is not positive.
int Unscaled(int pixels, double scale) {
  if (!(scale > 0.0))
    return 0;
  return static_cast<int>(std::lround(pixels / scale));
}

/// Skin units as pixels, rounded half away from zero.
int Scaled(int size, double scale) {
  const double pixels = std::clamp(size * scale, 0.0, double(CSkinUIElementsHandler::kMaxExtent) * 1000.0);
  return static_cast<int>(pixels + 0.5);
}

// --- The canvas ---------------------------------------------------------------

/// What a canvas and the model share: the compiled render script (the
/// model's: gone when the model disconnects) and the canvas widget (the
/// widget's: gone when it is destroyed), so that neither outlives the other
/// through the pointers the other keeps.
struct SCanvasShare {
  std::unique_ptr<Core::ICommand> script;
  GUI::CLightWidget* widget = nullptr;
};

/// The canvas's drawing command: the shared script while there is one.
class CCanvasDraw : public Core::ICommand {
public:
  explicit CCanvasDraw(std::shared_ptr<SCanvasShare> share) : mShare(std::move(share)) {}
  void Execute() override {
    if (mShare->script != nullptr)
      mShare->script->Execute();
  }

private:
  std::shared_ptr<SCanvasShare> mShare;
};

struct SCanvasDrawHolder {
  CCanvasDraw draw;
};

/// The script canvas with its drawing command; a base ahead of the canvas,
/// so the command is built before the canvas keeps its address.
class CSkinCanvasGraphics : private SCanvasDrawHolder, public CScriptCanvasGraphics {
public:
  CSkinCanvasGraphics(std::shared_ptr<SCanvasShare> share, bool hitInside)
      : SCanvasDrawHolder{CCanvasDraw(share)}, CScriptCanvasGraphics(&draw, hitInside), mShare(std::move(share)) {}
  ~CSkinCanvasGraphics() override { mShare->widget = nullptr; }

private:
  std::shared_ptr<SCanvasShare> mShare;
};

/// The model's hold on a canvas: disconnecting (or destroying) it frees the
/// compiled script, after which the canvas draws nothing.
class CCanvasScriptHolder : public Core::IDisconnect {
public:
  explicit CCanvasScriptHolder(std::shared_ptr<SCanvasShare> share) : mShare(std::move(share)) {}
  ~CCanvasScriptHolder() override { mShare->script.reset(); }
  void Disconnect() override { mShare->script.reset(); }

private:
  std::shared_ptr<SCanvasShare> mShare;
};

/// "<id>.Invalidate": the whole canvas drawn again, while it exists.
class CCanvasInvalidate : public Core::ICommand {
public:
  explicit CCanvasInvalidate(std::shared_ptr<SCanvasShare> share) : mShare(std::move(share)) {}
  void Execute() override {
    if (mShare->widget != nullptr)
      mShare->widget->InvalidateAll();
  }

private:
  std::shared_ptr<SCanvasShare> mShare;
};

} // namespace

void CSkinUIElementsHandler::OpenEmptyWidgetLevels() {
  mLayouts.push_back(nullptr);
  mParents.push_back(GetCurrentParent());
  mPositions.push_back(SWidgetLevel());
}

bool CSkinUIElementsHandler::OnText(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  GUI::CLightWidget* widget = nullptr;
  Graphics::CTextDrawer* drawer = nullptr;
  const char* stringId = attributes.GetValue("string_id");
  if (HasText(stringId)) {
    auto* bound = new CStringTextLightWidget;
    widget = bound;
    drawer = &bound->GetTextDrawer();
    mSkinUI->GetSkinModel()->AddDisconnectable(new CSharedViewerDisconnect(bound->GetViewer()), true);
    mModelFactory.QueueLinkCommand(
        new TConnectCommand<DataModel::Controls::CStringViewer, DataModel::IConstCaptureString>(
            mModelFactory.GetFinder(), bound->GetViewer().get(), &DataModel::Controls::CStringViewer::Connect,
            stringId));
  } else {
    auto* fixed = new GUI::LightWidgets::CTextLightWidget(true);
    widget = fixed;
    drawer = &fixed->GetTextDrawer();
    if (const char* value = attributes.GetValue("value"))
      fixed->GetText().SetValue(value);
  }
  result = ReadTextAttributes(*drawer, attributes) && result;
  const int width = FixedSize(attributes, "width");
  const int height = FixedSize(attributes, "height");
  // A text without a width has no line to break.
  if (width < 0) {
    Graphics::CTextOptions options = drawer->GetTextOptions();
    options.flags = static_cast<std::uint8_t>(options.flags & ~2u);
    drawer->SetTextOptions(options);
  }
  drawer->SetAutoSize(width < 0, height < 0);
  const double scale = GetPixelScale();
  const Core::C2DSize measured = drawer->Measure(width < 0 ? 0 : Scaled(width, scale), nullptr);
  const int cellWidth = width >= 0 ? width : Unscaled(measured.GetWidth(), scale);
  const int cellHeight = height >= 0 ? height : Unscaled(measured.GetHeight(), scale);
  // Without a given size the drawer's own size follows the text.
  return AddLightWidget(widget, attributes, false, cellWidth, cellHeight, false, false, width >= 0 || height >= 0,
                        true) &&
         result;
}

bool CSkinUIElementsHandler::OnImage(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* widget = new GUI::LightWidgets::CBitmapLightWidget;
  Graphics::CImageGraphics& graphics = widget->GetImageGraphics();
  Graphics::ISharedBitmap* image = nullptr;
  Graphics::ISharedBitmap* mouseMask = nullptr;
  const int transparency = LoadImageAndMasks(attributes, {"image"}, image, mouseMask);
  // The graphics take shares of their own: these handles are ours to free.
  const std::unique_ptr<Graphics::ISharedBitmap> imageHandle(image);
  const std::unique_ptr<Graphics::ISharedBitmap> maskHandle(mouseMask);
  // A missing image is no failure: the widget draws nothing.
  if (image != nullptr) {
    if (transparency == 1)
      graphics.SetAlphaImage(image, mouseMask, 255);
    else
      graphics.SetImage(image, mouseMask);
  }
  const bool repeat = AttributeEquals(attributes, "repeat", "true");
  if (repeat)
    graphics.SetMode(Graphics::CImageGraphics::kTiled);
  // Stretching wins over tiling.
  if (AttributeEquals(attributes, "stretch", "true"))
    graphics.SetMode(Graphics::CImageGraphics::kStretched);
  graphics.FitSizeToImage();
  const int width = FixedSize(attributes, "width");
  const int height = FixedSize(attributes, "height");
  const double scale = GetImagePixelScale();
  const Core::C2DSize natural = graphics.GetSize();
  const int cellWidth = width >= 0 ? width : Unscaled(natural.GetWidth(), scale);
  const int cellHeight = height >= 0 ? height : Unscaled(natural.GetHeight(), scale);
  return AddLightWidget(widget, attributes, false, cellWidth, cellHeight, width < 0 && repeat, height < 0 && repeat,
                        true, true) &&
         result;
}

bool CSkinUIElementsHandler::OnCanvas(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  IAppScriptEngine* engine = mModelFactory.GetOrCreateScriptEngine();
  if (engine == nullptr) {
    // The skin goes on without the canvas.
    mModelFactory.Log(Core::IMessageLog::kError, "No script engine available, cannot use script canvas.");
    OpenEmptyWidgetLevels();
    return result;
  }
  const char* script = attributes.GetValue("render_script");
  if (!HasText(script)) {
    mModelFactory.Log(Core::IMessageLog::kError, "render_script attribute is empty");
    OpenEmptyWidgetLevels();
    return false;
  }
  mModelFactory.AddRequiredIds(attributes.GetValue("requires"), &mModelFactory.GetExposedIds());
  if (auto* scripts = dynamic_cast<AppEngineAngelScript::CASAppScriptEngine*>(engine))
    scripts->RequireInterface("Wk::Graphics");
  const char* id = attributes.GetValue("id");
  auto share = std::make_shared<SCanvasShare>();
  // A dry build compiles nothing: its canvas never draws.
  if (!mModelFactory.IsDryBuild())
    share->script.reset(engine->CreateScriptCommand(script, HasText(id) ? id : nullptr, mParser->GetCurrentFile(),
                                                    mParser->GetCurrentLine() - 1));
  mModelFactory.GetTargetModel().AddDisconnectable(new CCanvasScriptHolder(share), true);
  auto* graphics = new CSkinCanvasGraphics(share, AttributeEquals(attributes, "mouse_sensitive", "true"));
  graphics->SetTakesOpacity(AttributeEquals(attributes, "script_handles_opacity", "true"));
  const double scale = GetPixelScale();
  graphics->SetScale(scale);
  auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, 1);
  share->widget = widget;
  const int width = FixedSize(attributes, "width");
  const int height = FixedSize(attributes, "height");
  result = AddLightWidget(widget, attributes, false, std::max(width, 0), std::max(height, 0), width < 0, height < 0,
                          true, true) &&
           result;
  if (width >= 0 && height >= 0)
    graphics->SetSize(Core::C2DSize(Scaled(width, scale), Scaled(height, scale)));
  if (HasText(id)) {
    const std::string name = std::string(id) + ".Invalidate";
    if (mModelFactory.IsWanted(name.c_str())) {
      auto* action = new DataModel::Objects::CAction(new CCanvasInvalidate(share), true);
      action->GetWritableInfo().SetName("Invalidate");
      // Its answer does not change the element's.
      mModelFactory.GetTargetModel().AddAction(name.c_str(),
                                               static_cast<DataModel::Objects::IConstActionWrapper*>(action),
                                               &mModelFactory.GetRequiredIds(), true);
    }
  }
  return result;
}

} // namespace Wicker::AppEngine
