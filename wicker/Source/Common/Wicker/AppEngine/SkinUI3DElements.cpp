// The 3-D elements of skins: VIEW_3D builds the trackball view over an empty
// root object; COLOR_SURFACE_3D, GRID_3D, XY_CURVES_3D and GL_OBJECT_3D
// build 3-D objects bound to the model's surfaces, parameter descriptions,
// curves or a render script, and hang them into the enclosing view or 3-D
// object. Each reads its attributes and publishes its values under "id".
//
// Every start pushes exactly one entry on the 3-D container stack, a null
// marker when it refused the element, and a refused VIEW_3D opens the same
// widget levels a placed one does: an element whose start failed never
// makes its end pop an enclosing container, widget or layout.

#include <cmath>
#include <memory>
#include <string>

#include "Wicker/AngelScriptEngine/CASAppScriptEngine.h"
#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/C3DGLScriptObject.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinModelSwitchParam.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/Controls/CCurveViewer.h"
#include "Wicker/DataModel/Controls/CSurfaceViewer.h"
#include "Wicker/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Wicker/DataModel/GUIWidgets/C3DGrid.h"
#include "Wicker/DataModel/GUIWidgets/C3DXYZCurves.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"
#include "Wicker/GUI/OpenGL/CGUI3DObjectViewer.h"
#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/DrawUtilities.h"

namespace Wicker::AppEngine {

using namespace DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;
using GUI::OpenGL::I3DObject;

namespace {

bool HasText(const char* value) {
  return value != nullptr && *value != 0;
}

// Answers null for a missing and for an empty id alike, so callers decide with one pointer test
// whether the element publishes anything.
const char* NonEmptyId(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  return HasText(id) ? id : nullptr;
}

int RoundHalfAway(double v) {
  return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

HSVColorGradient::TRGB Triple(CRGBColor c) {
  return {c.red, c.green, c.blue};
}

// The 3-D objects with the viewers they read: the viewer is a base that
// is built before the object and goes after it.
struct SSurfaceViewerPart {
  Controls::CSurfaceViewer viewer;
};
class CSkinColorSurface3D : private SSurfaceViewerPart, public C3DColorSurface {
public:
  CSkinColorSurface3D() : C3DColorSurface(SSurfaceViewerPart::viewer) {}
  Controls::CSurfaceViewer& GetViewer() { return SSurfaceViewerPart::viewer; }
};

// The sources are built from the elements of axes, and members are built in the order they are
// declared, so axes has to stay in front of them.
struct SGridAxesPart {
  Controls::CParamViewerConfig axes[3];
  Controls::CAxisConfigSource sources[3] = {Controls::CAxisConfigSource(axes[0]), Controls::CAxisConfigSource(axes[1]),
                                            Controls::CAxisConfigSource(axes[2])};
};
class CSkinGrid3D : private SGridAxesPart, public C3DGrid {
public:
  CSkinGrid3D() : C3DGrid(sources[0], sources[1], sources[2]) {}
  Controls::CParamViewerConfig& GetAxis(int axis) { return axes[axis]; }
  // One method per axis, because a connect command takes a plain member pointer and has no place
  // for an axis index. StartGrid3D picks the right one from an array.
  void ConnectXParamInfo(DataModel::Objects::IConstParamInfo* info) { axes[0].SetParamInfo(info); }
  void ConnectYParamInfo(DataModel::Objects::IConstParamInfo* info) { axes[1].SetParamInfo(info); }
  void ConnectZParamInfo(DataModel::Objects::IConstParamInfo* info) { axes[2].SetParamInfo(info); }
};

struct SCurveViewersPart {
  Controls::CCurveViewer xViewer;
  Controls::CCurveViewer yViewer;
};
class CSkinXYCurves3D : private SCurveViewersPart, public C3DXYZCurves {
public:
  CSkinXYCurves3D() : C3DXYZCurves(xViewer, yViewer) {}
  Controls::CCurveViewer& GetXViewer() { return xViewer; }
  Controls::CCurveViewer& GetYViewer() { return yViewer; }
};

/// "<id>.Invalidate" of a GL object: its change travels up to the view,
/// which repaints.
class CInvalidate3DObject : public Core::ICommand {
public:
  explicit CInvalidate3DObject(GUI::OpenGL::C3DObjectBase& object) : mObject(object) {}
  void Execute() override { mObject.NotifyChanged(); }

private:
  GUI::OpenGL::C3DObjectBase& mObject;
};

/// The view's gestures as gestures of the whole skin: each begin and end of
/// the view's capture begins and ends the skin's. Goes before the view.
class CCaptureForwarder {
public:
  CCaptureForwarder(Core::ICapture& source, Core::ICapture& target)
      : mSource(source), mTarget(target), mBegin(this, &CCaptureForwarder::OnBegin),
        mEnd(this, &CCaptureForwarder::OnEnd) {
    // The addresses of mBegin and mEnd are handed out here, in the body, when both commands are
    // fully built. They belong to this one instance, which is why copying is deleted: a copy would
    // remove listeners it never added.
    mSource.GetBeginCaptureEvent()->AddListener(&mBegin);
    mSource.GetEndCaptureEvent()->AddListener(&mEnd);
  }
  // The destructor still calls into the source's events, so the view that owns them has to be
  // alive at this point.
  ~CCaptureForwarder() {
    mSource.GetBeginCaptureEvent()->RemoveListener(&mBegin);
    mSource.GetEndCaptureEvent()->RemoveListener(&mEnd);
  }
  CCaptureForwarder(const CCaptureForwarder&) = delete;
  CCaptureForwarder& operator=(const CCaptureForwarder&) = delete;

private:
  void OnBegin() { mTarget.BeginCapture(); }
  void OnEnd() { mTarget.EndCapture(); }

  Core::ICapture& mSource;
  Core::ICapture& mTarget;
  Core::TCommand<CCaptureForwarder> mBegin;
  Core::TCommand<CCaptureForwarder> mEnd;
};

/// A published value over a getter and a setter that reports its edits
/// through a capture of its own owner (null: the parameter's own).
class C3DValueParam
    : private Detail::TSwitchAccess<double>,
      public DataModel::TCaptureValueWrapper<Detail::TSwitchAccess<double>, DataModel::Objects::IConstParamInfo,
                                             DataModel::Objects::CParamInfo, double, double> {
  using TAccess = Detail::TSwitchAccess<double>;
  using TBase = DataModel::TCaptureValueWrapper<TAccess, DataModel::Objects::IConstParamInfo,
                                                DataModel::Objects::CParamInfo, double, double>;

public:
  // TAccess stands before TBase in the list of bases, so the getter and setter are in place when
  // TBase receives the pointer to them. With the order swapped, TBase would be given the address
  // of a base not yet built.
  C3DValueParam(std::function<double()> get, std::function<void(double)> set, Core::IEventProvider* changed,
                Core::ICapture* capture)
      : TAccess{std::move(get), std::move(set)},
        TBase(static_cast<TAccess*>(this), &TAccess::Get, &TAccess::Set, changed, capture) {}
};

using TGLString =
    DataModel::TConstCaptureValueWrapper<GUI::OpenGL::COpenGLWidgetBase, DataModel::Objects::IConstStringInfo,
                                         DataModel::Objects::CStringInfo, const char*>;

} // namespace

void CSkinUIElementsHandler::Add3DRows(std::vector<SRow>& rows) {
  using H = CSkinUIElementsHandler;
  // VIEW_3D needs an end of its own because it also opens a style scope and widget levels. The
  // other four elements only push a 3-D entry, so they share End3DObject.
  rows.push_back({"VIEW_3D", &H::StartView3D, &H::EndView3D});
  rows.push_back({"COLOR_SURFACE_3D", &H::StartColorSurface3D, &H::End3DObject});
  rows.push_back({"GRID_3D", &H::StartGrid3D, &H::End3DObject});
  rows.push_back({"XY_CURVES_3D", &H::StartXYCurves3D, &H::End3DObject});
  rows.push_back({"GL_OBJECT_3D", &H::StartGLObject3D, &H::End3DObject});
}

// Publishes one number of a 3-D element under name. A name nobody asked for is no failure: it
// answers true and builds nothing. Otherwise the answer is that of AddParam, which callers fold
// into the element's result. The getter and setter are kept in the parameter beyond the calling
// Start method, so they must not refer to its locals.
bool CSkinUIElementsHandler::Publish3DValue(const std::string& name, int type, double min, double max,
                                            const char* texts, int firstText, std::function<double()> get,
                                            std::function<void(double)> set, Core::IEventProvider* changed,
                                            Core::ICapture* capture) {
  if (!mModelFactory.IsWanted(name.c_str()))
    return true;
  // The getter is copied while the setter is moved, because get is called once more below to put
  // the present value into the description. Moving it as well would leave an empty function to
  // call there.
  auto* param = new C3DValueParam(get, std::move(set), changed, capture);
  DataModel::Objects::CParamInfo info(type, min, max, get(), name.c_str());
  if (texts != nullptr)
    info.SetValueToText(new DataModel::Objects::CEnumToText(texts, firstText), true);
  param->GetEditableInfo().CopyFrom(&info);
  return mModelFactory.GetTargetModel().AddParam(name.c_str(), static_cast<DataModel::ICaptureParam*>(param),
                                                 &mModelFactory.GetRequiredIds(), true);
}

// Answers the object new children go into, or null after logging and pushing the marker. On null
// the caller has to return without pushing again. On a container nothing has been pushed yet, so
// the caller owes exactly one entry, through Place3DObject or by pushing a marker itself.
I3DObject* CSkinUIElementsHandler::Begin3DObject() {
  auto* container = static_cast<I3DObject*>(GetCurrent3DContainer());
  if (container == nullptr) {
    mModelFactory.Log(Core::IMessageLog::kError, "Cannot create 3D Object outside of a 3D Viewer");
    m3DContainers.push_back(nullptr);
  }
  return container;
}

// Adds the object to its container and makes it the container of what follows. mLast3D still names
// the preceding sibling while AddChild runs, so it may be cleared only afterwards. From then on it
// stands for the last child of the new object, which has none yet.
void CSkinUIElementsHandler::Place3DObject(I3DObject& container, I3DObject* object) {
  container.AddChild(object, static_cast<I3DObject*>(mLast3D));
  m3DContainers.push_back(object);
  mLast3D = nullptr;
}

void CSkinUIElementsHandler::Pop3DEntry() {
  if (m3DContainers.empty())
    return;
  // A refused element's marker: the sibling before it stays the insertion
  // point, as if the element had not been written.
  if (m3DContainers.back() == nullptr) {
    m3DContainers.pop_back();
    return;
  }
  PopContext3D();
}

// The end does not need to know whether its start succeeded: Pop3DEntry tells a marker from a real
// object.
bool CSkinUIElementsHandler::End3DObject() {
  Pop3DEntry();
  return true;
}

// Undoes what StartView3D opened, with the style scope last because it was opened first. The steps
// are the same for a refused view, whose start left a scope, a marker and empty widget levels to
// be taken away here.
bool CSkinUIElementsHandler::EndView3D() {
  Pop3DEntry();
  PopWidgetContext();
  PopStyleScope();
  return true;
}

// Builds the viewer, sets its geometry from the attributes, publishes its values and places the
// widget last. Problems after the viewer exists only turn the result false: the remaining steps
// still run, so the levels EndView3D pops are there.
bool CSkinUIElementsHandler::StartView3D(const TAttributes& attributes) {
  // Opened ahead of the nesting check, so the refused path has a scope for EndView3D to pop too.
  bool result = StartElementScope(attributes);
  // Anything on the 3-D stack (a refused element's marker too) means an
  // enclosing view: views do not nest.
  if (!m3DContainers.empty() || mBaseState.container3D != nullptr) {
    mModelFactory.Log(Core::IMessageLog::kError, "Cannot instantiate a 3D viewer within another");
    m3DContainers.push_back(nullptr);
    OpenEmptyWidgetLevels();
    return false;
  }
  auto* root = new GUI::OpenGL::C3DCompositeObject;
  auto* viewer = new GUI::OpenGL::CGUI3DObjectViewer(root);
  AddOwnedObject(mModelFactory.GetTargetModel(), viewer);
  // The stack gets the root object, not the viewer, because nested elements are added as children
  // of the root. Entries are read back with a cast to I3DObject, so the pointer has to be stored
  // as exactly that type.
  m3DContainers.push_back(static_cast<I3DObject*>(root));
  mLast3D = nullptr;

  viewer->SetXRatio(GetFloatAttribute(attributes, "x_ratio", 1.0f));
  viewer->SetYRatio(GetFloatAttribute(attributes, "y_ratio", 1.0f));
  viewer->SetZRatio(GetFloatAttribute(attributes, "z_ratio", 1.0f));
  // Each value is read once and used for both the current and the default transform. With no
  // attributes the scene stands at -2 on z, which lies inside the -20 to 0 range published for it
  // below.
  const float tx = GetFloatAttribute(attributes, "transform.tx", 0.0f);
  const float ty = GetFloatAttribute(attributes, "transform.ty", 0.0f);
  const float tz = GetFloatAttribute(attributes, "transform.tz", -2.0f);
  const float rx = GetFloatAttribute(attributes, "transform.rx", 0.0f);
  const float ry = GetFloatAttribute(attributes, "transform.ry", 0.0f);
  const float rz = GetFloatAttribute(attributes, "transform.rz", 0.0f);
  viewer->SetTranslationX(tx);
  viewer->SetTranslationY(ty);
  viewer->SetTranslationZ(tz);
  viewer->SetRotationX(rx);
  viewer->SetRotationY(ry);
  viewer->SetRotationZ(rz);
  // The transform read is the one a reset returns to.
  viewer->SetDefaultTranslationX(tx);
  viewer->SetDefaultTranslationY(ty);
  viewer->SetDefaultTranslationZ(tz);
  viewer->SetDefaultRotationX(rx);
  viewer->SetDefaultRotationY(ry);
  viewer->SetDefaultRotationZ(rz);

  // The -1 of a missing extent is kept in the variable, since the placement at the end tells
  // automatic extents by width < 0 and height < 0. Only the pixel size clamps it to 0. A width of
  // 300 at a scale of 1.5 gives 450 pixels.
  const int width = GetExtentAttribute(attributes, "width", -1);
  const int height = GetExtentAttribute(attributes, "height", -1);
  const double scale = GetPixelScale();
  viewer->SetSize(Core::C2DSize(RoundHalfAway(std::max(width, 0) * scale), RoundHalfAway(std::max(height, 0) * scale)));
  const bool persistent = AttributeEquals(attributes, "persistent_viewpoint", "true");

  // Without an id there is no name to publish under, so this whole block is skipped: no values, no
  // forwarding of the view's capture and no persistent viewpoint.
  if (const char* id = NonEmptyId(attributes)) {
    const std::string base = std::string(id) + ".";
    // The functions below capture this pointer by value and run long after this method has
    // returned, so they depend on the viewer being alive whenever a published value is read or
    // written.
    GUI::OpenGL::CGUI3DObjectViewer* v = viewer;
    // The call stands to the left of result on purpose: && would otherwise skip publishing this
    // value as soon as an earlier step had failed. The same order is used throughout the Start
    // methods.
    result = Publish3DValue(
                 base + "x_ratio", 2, 0, 1, nullptr, 0, [v] { return double(v->GetXRatio()); },
                 [v](double x) { v->SetXRatio(float(x)); }) &&
             result;
    result = Publish3DValue(
                 base + "y_ratio", 2, 0, 1, nullptr, 0, [v] { return double(v->GetYRatio()); },
                 [v](double x) { v->SetYRatio(float(x)); }) &&
             result;
    result = Publish3DValue(
                 base + "z_ratio", 2, 0, 1, nullptr, 0, [v] { return double(v->GetZRatio()); },
                 [v](double x) { v->SetZRatio(float(x)); }) &&
             result;
    // A forwarder is made only when there is a skin with a capture to forward to; both a missing
    // skin and a null capture leave the view's gestures to itself.
    if (Core::ICapture* skinCapture = mSkinUI != nullptr ? mSkinUI->GetCapture() : nullptr)
      AddOwnedObject(mModelFactory.GetTargetModel(), new CCaptureForwarder(*viewer->GetCapture(), *skinCapture));
    struct STransformValue {
      const char* word;
      double min, max;
      float (GUI::OpenGL::COpenGLWidget::*get)() const;
      void (GUI::OpenGL::COpenGLWidget::*set)(float);
      Core::IEventProvider* (GUI::OpenGL::COpenGLWidget::*changed)();
    };
    using W = GUI::OpenGL::COpenGLWidget;
    // The two numbers in each row are the limits stated in the published description. The
    // transform attributes read above are not compared with them here.
    const STransformValue values[] = {
        {"transform.rx", -180, 180, &W::GetRotationX, &W::SetRotationX, &W::GetRotationXChanged},
        {"transform.ry", -180, 180, &W::GetRotationY, &W::SetRotationY, &W::GetRotationYChanged},
        {"transform.rz", -180, 180, &W::GetRotationZ, &W::SetRotationZ, &W::GetRotationZChanged},
        {"transform.tx", -10, 10, &W::GetTranslationX, &W::SetTranslationX, &W::GetTranslationXChanged},
        {"transform.ty", -10, 10, &W::GetTranslationY, &W::SetTranslationY, &W::GetTranslationYChanged},
        {"transform.tz", -20, 0, &W::GetTranslationZ, &W::SetTranslationZ, &W::GetTranslationZChanged}};
    for (const STransformValue& value : values) {
      const std::string name = base + value.word;
      // Copied out of the row because the functions outlive the table: capturing value, a
      // reference into a local array, would leave them with a dangling reference.
      auto get = value.get;
      auto set = value.set;
      // These values also get the viewer's own change event and capture, unlike the ratios, so a
      // drag in the view is reported as an edit of the published transform and not only writes
      // through the setter.
      result = Publish3DValue(
                   name, 2, value.min, value.max, nullptr, 0, [v, get] { return double((v->*get)()); },
                   [v, set](double x) { (v->*set)(float(x)); }, (v->*value.changed)(), viewer->GetCapture()) &&
               result;
      if (persistent)
        mModelFactory.AddPersistentId(name.c_str());
    }
    using TStringGetter = const char* (GUI::OpenGL::COpenGLWidgetBase::*)() const;
    const std::pair<const char*, TStringGetter> strings[] = {{"vendor", &GUI::OpenGL::COpenGLWidgetBase::GetVendor},
                                                             {"renderer", &GUI::OpenGL::COpenGLWidgetBase::GetRenderer},
                                                             {"version", &GUI::OpenGL::COpenGLWidgetBase::GetVersion}};
    for (const auto& [word, getter] : strings) {
      const std::string name = base + word;
      if (!mModelFactory.IsWanted(name.c_str()))
        continue;
      // Read when asked: the strings are the context's, known once the
      // view's window exists.
      auto* text = new TGLString(viewer, getter, nullptr, nullptr);
      text->GetEditableInfo().SetName(name.c_str());
      result = mModelFactory.GetTargetModel().AddConstString(name.c_str(),
                                                             static_cast<DataModel::IConstCaptureString*>(text),
                                                             &mModelFactory.GetRequiredIds(), true) &&
               result;
    }
  }
  result = ReadNativeWidgetAttributes(*viewer, attributes) && result;
  // The GL swap chain replaces the off-screen buffer, whatever the skin asked.
  viewer->SetDoubleBuffered(GUI::IWidget::EDoubleBuffer::kOff);
  // The size is taken back from the widget in whole pixels and turned into units, so the cell
  // matches what the view really covers. If it is unchanged, a width of 101 at a scale of 0.5
  // became 51 pixels and gives a cell of 102 units. The test on scale keeps a zero from being
  // divided by.
  const Core::C2DSize pixels = viewer->GetSize();
  const int w = scale > 0 ? RoundHalfAway(pixels.GetWidth() / scale) : 0;
  const int h = scale > 0 ? RoundHalfAway(pixels.GetHeight() / scale) : 0;
  // The view keeps its pixel size; the cell takes the units.
  return PlaceNativeWidget(viewer, attributes, w, h, width < 0, height < 0, false, true) && result;
}

bool CSkinUIElementsHandler::StartColorSurface3D(const TAttributes& attributes) {
  I3DObject* container = Begin3DObject();
  if (container == nullptr)
    return false;
  auto* object = new CSkinColorSurface3D;
  // Placed before any attribute is read, so the stack holds the object's entry even when a later
  // step makes the result false and End3DObject has something of its own to pop.
  Place3DObject(*container, object);
  bool result = Read3DObjectAttributes(*object, attributes);
  Controls::CSurfaceViewer& viewer = object->GetViewer();
  // The surface is not looked up here: the command is queued with the id and makes the connection
  // when the model's link commands run. Until then the viewer has been given no surface.
  mModelFactory.QueueLinkCommand(new TConnectCommand<Controls::CSurfaceViewer, DataModel::IConstCaptureSurface>(
      mModelFactory.GetFinder(), &viewer, &Controls::CSurfaceViewer::Connect, attributes.GetValue("surface_id")));
  mModelFactory.GetTargetModel().AddDisconnectable(&viewer, false);
  result = ReadXYZViewerConfigs(viewer, attributes, nullptr) && result;
  // The mesh holds its samples to the graphs' bound; tell the skin's author.
  for (const char* name : {"x_positions_count", "y_positions_count"})
    WarnOfCappedSamples(attributes, name, GetIntAttribute(attributes, name, -1));
  object->SetLowColor(Triple(GetColorAttribute(attributes, "low_color", CRGBColor{0, 0, 0})));
  object->SetHighColor(Triple(GetColorAttribute(attributes, "high_color", CRGBColor{255, 255, 255})));
  // Only the texts "points" and "wireframe" select those styles. A missing attribute or an unknown
  // word falls through to solid without a message.
  const int style = AttributeEquals(attributes, "draw_style", "points")      ? C3DColorSurface::kPoints
                    : AttributeEquals(attributes, "draw_style", "wireframe") ? C3DColorSurface::kWireframe
                                                                             : C3DColorSurface::kSolid;
  object->SetDrawStyle(style);
  if (const char* id = NonEmptyId(attributes)) {
    C3DColorSurface* s = object;
    // Points can be asked for in the file only: the published style
    // ranges over wireframe and solid.
    result =
        Publish3DValue(
            std::string(id) + ".draw_style", 1, 1, 2, "wireframe;solid", 1, [s] { return double(s->GetDrawStyle()); },
            [s](double v) {
              // A value ParamToInt turns down leaves the style as it is. Others are held to the
              // published range, so 0 becomes 1 and 7 becomes 2, and points cannot be reached by
              // this way.
              if (int n = 0; DataModel::ParamToInt(v, n))
                s->SetDrawStyle(std::clamp(n, 1, 2));
            }) &&
        result;
  }
  return result;
}

bool CSkinUIElementsHandler::StartGrid3D(const TAttributes& attributes) {
  I3DObject* container = Begin3DObject();
  if (container == nullptr)
    return false;
  auto* object = new CSkinGrid3D;
  Place3DObject(*container, object);
  bool result = Read3DObjectAttributes(*object, attributes);
  using TBind = TConnectCommand<CSkinGrid3D, DataModel::Objects::IConstParamInfo>;
  // Indexed by axis in step with kPrefixes and GetAxis, so the order x, y, z has to be the same in
  // all three.
  const TBind::TMember connects[] = {&CSkinGrid3D::ConnectXParamInfo, &CSkinGrid3D::ConnectYParamInfo,
                                     &CSkinGrid3D::ConnectZParamInfo};
  static constexpr const char* kPrefixes[] = {"x_", "y_", "z_"};
  for (int axis = 0; axis < 3; ++axis) {
    // The prefix selects the attributes of one axis: for axis 1 it is "y_", so the loop reads
    // "y_positions_count" and "y_param_info_id".
    const std::string prefix = kPrefixes[axis];
    result = ReadParamViewerConfig(object->GetAxis(axis), attributes, prefix.c_str()) && result;
    WarnOfCappedSamples(attributes, (prefix + "positions_count").c_str(),
                        GetIntAttribute(attributes, (prefix + "positions_count").c_str(), -1));
    mModelFactory.GetTargetModel().AddDisconnectable(&object->GetAxis(axis), false);
    // An axis without a description is a plain 0..1 axis, no lookup error.
    if (const char* info = attributes.GetValue((prefix + "param_info_id").c_str()))
      mModelFactory.QueueLinkCommand(new TBind(mModelFactory.GetFinder(), object, connects[axis], info));
  }
  return result;
}

bool CSkinUIElementsHandler::StartXYCurves3D(const TAttributes& attributes) {
  I3DObject* container = Begin3DObject();
  if (container == nullptr)
    return false;
  auto* object = new CSkinXYCurves3D;
  Place3DObject(*container, object);
  bool result = Read3DObjectAttributes(*object, attributes);
  // The x and y viewers are bound to separate curves and read their settings under separate
  // prefixes, "x_curve." and "y_curve.", so one element can describe both without their attributes
  // colliding.
  ConnectCurveViewer(object->GetXViewer(), attributes, "x_curve_id");
  ConnectCurveViewer(object->GetYViewer(), attributes, "y_curve_id");
  result = ReadXYViewerConfigs(object->GetXViewer(), attributes, "x_curve.") && result;
  result = ReadXYViewerConfigs(object->GetYViewer(), attributes, "y_curve.") && result;
  // The colour falls back to the text colour in force at this element, so curves without a "color"
  // follow the surrounding style.
  const Graphics::CByteColor text = CurrentTextByteColor();
  const CRGBColor color = GetColorAttribute(attributes, "color", CRGBColor{text.red, text.green, text.blue});
  const unsigned char rgb[3] = {color.red, color.green, color.blue};
  object->SetColor(rgb);
  const int count = GetIntAttribute(attributes, "positions_count", 1024);
  WarnOfCappedSamples(attributes, "positions_count", count);
  object->SetPositionsCount(count);
  if (const char* id = NonEmptyId(attributes)) {
    C3DXYZCurves* c = object;
    // A script may write any count: the drawing holds it to the bound.
    result = Publish3DValue(
                 std::string(id) + ".positions_count", 1, 0, 2147483647, nullptr, 0,
                 [c] { return double(c->GetPositionsCount()); },
                 [c](double v) {
                   // Negative counts become 0, and a value that does not convert leaves the count
                   // alone. No upper limit is applied at this point.
                   if (int n = 0; DataModel::ParamToInt(v, n))
                     c->SetPositionsCount(std::max(n, 0));
                 }) &&
             result;
  }
  return result;
}

// Builds an object drawn by a script. Once a container is found, Begin3DObject has pushed nothing,
// so both early exits below push the marker themselves; without it End3DObject would pop the
// enclosing container.
bool CSkinUIElementsHandler::StartGLObject3D(const TAttributes& attributes) {
  I3DObject* container = Begin3DObject();
  if (container == nullptr)
    return false;
  IAppScriptEngine* engine = mModelFactory.GetOrCreateScriptEngine();
  if (engine == nullptr) {
    // The skin goes on without the object.
    mModelFactory.Log(Core::IMessageLog::kError, "no script engine available, cannot use script.");
    m3DContainers.push_back(nullptr);
    return true;
  }
  const char* script = attributes.GetValue("render_script");
  if (!HasText(script)) {
    mModelFactory.Log(Core::IMessageLog::kError, "render_script attribute is empty");
    m3DContainers.push_back(nullptr);
    return false;
  }
  mModelFactory.AddRequiredIds(attributes.GetValue("requires"), &mModelFactory.GetExposedIds());
  const char* id = NonEmptyId(attributes);
  // Has to come before the script command is created, because the script is compiled there and may
  // use the OpenGL interface. An engine of another type is simply not asked for it.
  if (auto* scripts = dynamic_cast<AppEngineAngelScript::CASAppScriptEngine*>(engine))
    scripts->RequireInterface("OpenGL");
  Core::ICommand* draw = nullptr;
  // A dry build compiles nothing: its object never draws.
  if (!mModelFactory.IsDryBuild()) {
    draw = engine->CreateScriptCommand(script, id, mParser->GetCurrentFile(), mParser->GetCurrentLine() - 1);
    // The model owns the command, while the object built below only receives the pointer to it. In
    // a dry build that pointer stays null.
    AddOwnedObject(mModelFactory.GetTargetModel(), draw);
  }
  auto* object = new C3DGLScriptObject(draw);
  Place3DObject(*container, object);
  const bool result = Read3DObjectAttributes(*object, attributes);
  mModelFactory.GetTargetModel().AddDisconnectable(object, false);
  if (id != nullptr) {
    // The action is registered under the full name but its own description carries only the last
    // part: for the id "globe" these are "globe.Invalidate" and "Invalidate".
    const std::string name = std::string(id) + ".Invalidate";
    if (mModelFactory.IsWanted(name.c_str())) {
      auto* action = new DataModel::Objects::CAction(new CInvalidate3DObject(*object), true);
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
