// The parameter, curve, surface, string and property elements of a model:
// PARAM, FORMULA_PARAM, CURVE_VALUE_PARAM, CURVE, FORMULA_CURVE, SURFACE,
// FORMULA_SURFACE, STRING, PROPERTY and CONST_PROPERTY_SELECTOR.

#include <memory>
#include <type_traits>
#include <vector>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CEventConnector.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/Formula/FormulaBuilders.h"
#include "Wicker/AppEngine/Formula/FormulaCaptureObjects.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/AppEngine/ConnectLinkEndpoints.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureCurveValueParam.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureParamAnimation.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CCaptureSurfaceValueParam.h"
#include "Wicker/DataModel/Objects/CCaptureSurfaceFromCurveOverTime.h"
#include "Wicker/DataModel/Objects/CCurveFromParamOverTime.h"
#include "Wicker/DataModel/TConstCaptureObjectSelector.h"
#include "Wicker/AppEngine/SkinModelSwitchParam.h"
#include "Wicker/AppEngine/PublishedProperties.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/Math/CConstantFunction.h"

namespace Wicker::AppEngine {

namespace {

// A missing id and an empty one both come back as null, so the handlers below need one test for
// the two cases.
const char* IdOf(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && id[0] != 0 ? id : nullptr;
}

using TNames = Containers::IConstValueIterator<const char*>;

// The writable description of axis i (x, y, z) of a curve or surface.
template <class TInfo> DataModel::Objects::IParamInfo& Axis(TInfo& info, int i) {
  // The index must fit the description: 0 or 1 for a curve, 0 to 2 for a surface. The requires
  // test lets this template compile for a curve's description too, which has no GetZInfo.
  DataModel::Objects::IConstParamInfo* axis = nullptr;
  if (i == 0)
    axis = info.GetXInfo();
  else if (i == 1)
    axis = info.GetYInfo();
  else if constexpr (requires { info.GetZInfo(); })
    axis = info.GetZInfo();
  // The getters hand out the read-only interface, so the writable one is reached by a cast. Being
  // a cast to a reference, it throws std::bad_cast when the axis object does not implement
  // IParamInfo.
  return dynamic_cast<DataModel::Objects::IParamInfo&>(*axis);
}

// One connection per name the formula uses: its parameters, then its
// curves, then its surfaces, each bound to the variable of that name.
template <class TObject, class PF>
void QueueFormulaConnections(CSkinModelFactory& factory, TObject* object, const PF& function) {
  // The tag argument carries nothing but a type: it tells the lambda which interface the named
  // source must have, while member is the method of the formula object that receives it.
  auto queue = [&](TNames* names, auto member, auto tag) {
    using TSource = typename decltype(tag)::type;
    // The iterator is taken over here and deleted when the lambda returns. A null iterator is
    // accepted and queues nothing.
    std::unique_ptr<TNames> owned(names);
    for (; owned && !owned->IsEnd(); owned->Next())
      factory.QueueLinkCommand(new TConnectByRefWithIdCommand<TObject, TSource>(factory.GetFinder(), object, member,
                                                                                owned->GetValue(), nullptr));
  };
  // The three calls must keep iterator, connect method and source interface in step: a name from
  // the curve iterator, for instance, has to be looked up as a curve and passed to ConnectCurve.
  queue(function.CreateParameterNamesIterator(), &TObject::ConnectParam,
        std::type_identity<DataModel::IConstCaptureParam>{});
  queue(function.CreateFunctionParameterNamesIterator(), &TObject::ConnectCurve,
        std::type_identity<DataModel::IConstCaptureCurve>{});
  queue(function.CreateBinaryFunctionParameterNamesIterator(), &TObject::ConnectSurface,
        std::type_identity<DataModel::IConstCaptureSurface>{});
}

} // namespace

// Builds a writable parameter whose description is read before it joins the model. A false result
// does not mean that nothing was created: attributes that fail to read are reported only after the
// parameter has been added.
bool CSkinModelFactory::OnParam(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create parameter, id field is empty.");
    return false;
  }
  // An id nobody asked for counts as success: nothing is created and the element does not fail.
  if (!IsWanted(id))
    return true;
  auto* param = new DataModel::Objects::CCaptureParam;
  const bool read = ReadParamInfo(param->GetEditableInfo(), attributes, nullptr);
  // Has to follow ReadParamInfo, because the starting value is the default that call has just put
  // into the description.
  param->SetValue(param->GetInfo()->GetDefault());
  if (!GetTargetModel().AddParam(id, param, mRequiredIds, true))
    return false;
  ApplyPersistenceFlags(id, attributes);
  // The parameter stays in the model with its persistence flags set, but it gets no change script
  // and the element is reported as failed.
  if (!read)
    return false;
  const char* script = attributes.GetValue("on_value_changed_script");
  // A dry build leaves the script alone, so no script engine is requested for it.
  if (script != nullptr && !mDryBuild) {
    // Without an engine, or when no command comes back for the script, the parameter simply has no
    // handler. The element still succeeds, since only read decides the result.
    if (IAppScriptEngine* engine = GetOrCreateScriptEngine()) {
      if (Core::ICommand* command =
              engine->CreateScriptCommand(script, id, mParser->GetCurrentFile(), mParser->GetCurrentLine() - 1)) {
        // The command goes to the model before the connector is created, because the connector
        // refers to it for as long as the value's change event is connected.
        AddOwnedObject(GetTargetModel(), command);
        GetTargetModel().AddDisconnectable(new CEventConnector(param->GetValueChangedEvent(), command), true);
      }
    }
  }
  return read;
}

// Builds a read-only parameter computed from a formula. The formula is parsed before the id is
// checked against the wanted ones, so a bad formula fails the element even when its parameter
// would not be built.
bool CSkinModelFactory::OnFormulaParam(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create param, id field is empty.");
    return false;
  }
  // The smart pointer frees the parsed function on the early return for an unwanted id; otherwise
  // release() below passes it to the new parameter.
  std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> function(
      CreateParametrizedConstantFromFormula(attributes.GetValue("formula")));
  if (!function) {
    Log(0, "Cannot create param, invalid formula.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  auto* param = new DataModel::Objects::CFormulaParam(function.release());
  const bool read = ReadParamInfo(param->GetEditableInfo(), attributes, nullptr);
  // The cast selects the interface under which the model files the object, here the read-only one,
  // as the value comes from the formula and is not set from outside.
  const bool added =
      GetTargetModel().AddConstParam(id, static_cast<DataModel::IConstCaptureParam*>(param), mRequiredIds, true);
  // Its bindings are dropped before the model destroys what they follow.
  GetTargetModel().AddDisconnectable(param, false);
  // Inputs are connected only for a parameter the model accepted. A failed read of the attributes
  // does not prevent that: the formula is still linked and the failure shows in the result alone.
  if (added) {
    ApplyPersistenceFlags(id, attributes);
    QueueFormulaConnections(*this, param, param->GetParametrizedFunction());
  }
  return read && added;
}

// Builds a read-only parameter from a curve and an x parameter, both named by id and attached
// through queued link commands. It reads no description attributes of its own and applies no
// persistence flags.
bool CSkinModelFactory::OnCurveValueParam(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create curve, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  auto* param = new DataModel::Objects::CCaptureCurveValueParam;
  const bool added =
      GetTargetModel().AddConstParam(id, static_cast<DataModel::IConstCaptureParam*>(param), mRequiredIds, true);
  // Registered before the result of the add is tested, so this happens for a refused id as well.
  GetTargetModel().AddDisconnectable(param, false);
  if (!added)
    return false;
  using namespace DataModel;
  using namespace DataModel::Objects;
  // Each input present is queued; the first absent one fails the element
  // (the object and what is queued stay).
  const char* curve = attributes.GetValue("curve_id");
  if (curve == nullptr) {
    Log(0, "Cannot create curve, an id field is missing.");
    return false;
  }
  // The curve is looked up by id when the command runs, not here, so this handler does not need
  // the curve object itself.
  QueueLinkCommand(new TConnectCommand<CCaptureCurveValueParam, IConstCaptureCurve>(
      GetFinder(), param, &CCaptureCurveValueParam::SetCurve, curve));
  // With curve_id present and x_param_id absent, the curve link is already queued when the element
  // fails, and the parameter is already in the model.
  const char* x = attributes.GetValue("x_param_id");
  if (x == nullptr) {
    Log(0, "Cannot create curve, an id field is missing.");
    return false;
  }
  QueueLinkCommand(new TConnectCommand<CCaptureCurveValueParam, IConstCaptureParam>(
      GetFinder(), param, &CCaptureCurveValueParam::SetXParam, x));
  return true;
}

// The surface counterpart of OnCurveValueParam, with the same order of steps: add, register for
// disconnection, then queue the surface, x and y in turn.
bool CSkinModelFactory::OnSurfaceValueParam(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create surface, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  using namespace DataModel;
  using namespace DataModel::Objects;
  auto* param = new CCaptureSurfaceValueParam;
  const bool added = GetTargetModel().AddConstParam(id, static_cast<IConstCaptureParam*>(param), mRequiredIds, true);
  GetTargetModel().AddDisconnectable(param, false);
  if (!added)
    return false;
  // The first absent input fails the element; what is queued stays.
  const char* surface = attributes.GetValue("surface_id");
  if (surface == nullptr) {
    Log(0, "Cannot create surface, an id field is missing.");
    return false;
  }
  QueueLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, IConstCaptureSurface>(
      GetFinder(), param, &CCaptureSurfaceValueParam::SetSurface, surface));
  // The order of the two names matters on failure: a missing y_param_id is noticed only after the
  // surface and x links have been queued.
  for (const char* name : {"x_param_id", "y_param_id"}) {
    const char* input = attributes.GetValue(name);
    if (input == nullptr) {
      Log(0, "Cannot create surface, an id field is missing.");
      return false;
    }
    // The setter is picked by the first letter of the attribute name, so a name added to the loop
    // that does not start with x would go to SetYParam.
    QueueLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, IConstCaptureParam>(
        GetFinder(), param,
        name[0] == 'x' ? &CCaptureSurfaceValueParam::SetXParam : &CCaptureSurfaceValueParam::SetYParam, input));
  }
  return true;
}

// Builds a curve that records a parameter over time. Everything that can be set without the source
// is set first, then the curve joins the model, and the recorded parameter follows through a
// queued link.
bool CSkinModelFactory::OnCurveFromParamOverTime(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create curve, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  // Tested before anything is allocated, so a model without timers fails the element with nothing
  // to undo.
  System::ITimerProvider* timers = GetTargetModel().GetTimerProvider();
  if (timers == nullptr) {
    // A history records on the model's timers; a model without any (a
    // bare test model) cannot have one.
    Log(0, std::string(id) + ": cannot create a history without the model's timers.");
    return false;
  }
  using namespace DataModel::Objects;
  // The source is null at first; SetParam supplies it when the link command queued below runs.
  auto* curve = new CCurveFromParamOverTime(nullptr, timers);
  // The recorded span is 5000 ms, five seconds, when the element gives no duration_ms.
  curve->SetDuration(GetIntAttribute(attributes, "duration_ms", 5000));
  // A failure here is remembered but does not stop the build: the curve is still added and linked,
  // only its paused switch is left out.
  bool result = ExposeRefreshTime(*curve, attributes, "refresh_time_ms");
  curve->GetEditableInfo().SetComment(attributes.GetValue("comment"));
  curve->GetEditableInfo().SetName(attributes.GetValue("name"));
  // The starting state is set directly on the curve, before the switch over the same state is
  // published further down.
  curve->SetPaused(AttributeEquals(attributes, "paused", "true"));
  const bool added =
      GetTargetModel().AddConstCurve(id, static_cast<DataModel::IConstCaptureCurve*>(curve), mRequiredIds, true);
  GetTargetModel().AddDisconnectable(curve, false);
  if (!added)
    return false;
  ApplyPersistenceFlags(id, attributes);
  QueueLinkCommand(new TConnectCommand<CCurveFromParamOverTime, DataModel::IConstCaptureParam>(
      GetFinder(), curve, &CCurveFromParamOverTime::SetParam, attributes.GetValue("param_id")));
  // The two lambdas hold the bare curve pointer and keep no state, so the switch reads whatever
  // SetPaused last left in the curve. They must not be called once the curve is gone.
  if (result)
    result = PublishSwitch<bool>(
        attributes, nullptr, "paused", [curve] { return curve->IsPaused(); },
        [curve](bool paused) { curve->SetPaused(paused); }, nullptr);
  return result;
}

// Builds a writable parameter that animates another one. Both ids are checked at the start and an
// empty param_id counts as missing, so no animation is created without the name of a target.
bool CSkinModelFactory::OnParamAnimator(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  const char* target = attributes.GetValue("param_id");
  if (id == nullptr || target == nullptr || target[0] == 0) {
    Log(0, "Cannot create parameter animator, id or param_id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  System::ITimerProvider* timers = GetTargetModel().GetTimerProvider();
  if (timers == nullptr) {
    Log(0, std::string(id) + ": cannot create an animation without the model's timers.");
    return false;
  }
  using namespace DataModel::Objects;
  auto* animation = new CCaptureParamAnimation(timers);
  // Its own description until the target's replaces it at the link (and
  // for good when no target connects); the reader's result does not count.
  ReadObjectInfo(animation->GetEditableInfo(), attributes, nullptr);
  // Added through the writable interface, so other elements can write to the animation as they
  // would to a plain parameter.
  if (!GetTargetModel().AddParam(id, static_cast<DataModel::ICaptureParam*>(animation), mRequiredIds, true))
    return false;
  ApplyPersistenceFlags(id, attributes);
  // Registered as pausable, where the histories and formula objects of this file are registered as
  // disconnectable. This is reached only once the id has been accepted.
  GetTargetModel().AddPausable(animation, false);
  // The target is requested as a writable ICaptureParam, because the animation has to set its
  // value; an id that names a read-only parameter does not offer that interface.
  QueueLinkCommand(new TConnectCommand<CCaptureParamAnimation, DataModel::ICaptureParam>(
      GetFinder(), animation, &CCaptureParamAnimation::Connect, target));
  // The two results are kept apart so that the enabled switch is exposed even when the refresh
  // time fails. Joining the calls with && would skip the second one.
  const bool timed = ExposeRefreshTime(*animation, attributes, "refresh_time_ms");
  const bool enabled = ExposeEnabled(*animation, attributes, nullptr);
  // The value -1 stands for an absent attribute, so the animation keeps the duration it was
  // constructed with. Writing -1 in the skin has the same effect.
  const int duration = GetIntAttribute(attributes, "duration_ms", -1);
  if (duration != -1)
    animation->SetDuration(duration);
  return timed && enabled;
}

// Follows OnCurveFromParamOverTime step by step, with a curve as the recorded source and a surface
// as the result. A change to one of the two usually belongs in the other.
bool CSkinModelFactory::OnSurfaceFromCurveOverTime(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr)
    return false;
  if (!IsWanted(id))
    return true;
  System::ITimerProvider* timers = GetTargetModel().GetTimerProvider();
  if (timers == nullptr) {
    Log(0, std::string(id) + ": cannot create a history without the model's timers.");
    return false;
  }
  using namespace DataModel::Objects;
  // Starts without a curve; the link queued below passes it to SetCurve.
  auto* surface = new CCaptureSurfaceFromCurveOverTime(nullptr, timers);
  surface->SetDuration(GetIntAttribute(attributes, "duration_ms", 5000));
  bool result = ExposeRefreshTime(*surface, attributes, "refresh_time_ms");
  surface->GetEditableInfo().SetComment(attributes.GetValue("comment"));
  surface->GetEditableInfo().SetName(attributes.GetValue("name"));
  surface->SetPaused(AttributeEquals(attributes, "paused", "true"));
  const bool added =
      GetTargetModel().AddConstSurface(id, static_cast<DataModel::IConstCaptureSurface*>(surface), mRequiredIds, true);
  // Comes before the test of added, as in the other read-only elements, so a refused surface is
  // registered too.
  GetTargetModel().AddDisconnectable(surface, false);
  if (!added)
    return false;
  ApplyPersistenceFlags(id, attributes);
  QueueLinkCommand(new TConnectCommand<CCaptureSurfaceFromCurveOverTime, DataModel::IConstCaptureCurve>(
      GetFinder(), surface, &CCaptureSurfaceFromCurveOverTime::SetCurve, attributes.GetValue("curve_id")));
  // Published last and only when the refresh time was exposed without error. Otherwise the surface
  // still exists and records, but skins have no paused switch for it.
  if (result)
    result = PublishSwitch<bool>(
        attributes, nullptr, "paused", [surface] { return surface->IsPaused(); },
        [surface](bool paused) { surface->SetPaused(paused); }, nullptr);
  return result;
}

// Builds a writable curve. Its own description and both axes are read in full before it gets its
// first value and joins the model.
bool CSkinModelFactory::OnCurve(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create curve, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  auto* curve = new DataModel::Objects::CCaptureCurve;
  DataModel::Objects::CCurveInfo& info = curve->GetEditableInfo();
  bool result = ReadObjectInfo(info, attributes, nullptr);
  // The reader stands on the left of && on purpose: the axis is read even when an earlier step
  // failed, so one bad attribute does not leave the later ones unread.
  result = ReadParamInfo(Axis(info, 0), attributes, "x_") && result;
  result = ReadParamInfo(Axis(info, 1), attributes, "y_") && result;
  // The curve starts flat at the y axis' default.
  const Math::CConstantFunction flat(Axis(info, 1).GetDefault());
  // Must come after the y axis has been read. With a y default of 0.5 the curve yields 0.5 at
  // every x until something sets it.
  curve->SetValue(flat);
  // The add also stands left of &&, so a curve with faulty attributes is still put into the model
  // while the element reports failure.
  result = GetTargetModel().AddCurve(id, static_cast<DataModel::ICaptureCurve*>(curve), mRequiredIds, true) && result;
  ApplyPersistenceFlags(id, attributes);
  return result;
}

// Builds a writable surface in the way OnCurve builds a curve. Here x and y are the inputs and z
// is the value, so three axes are read.
bool CSkinModelFactory::OnSurface(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create surface, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  auto* surface = new DataModel::Objects::CCaptureSurface;
  DataModel::Objects::CSurfaceInfo& info = surface->GetEditableInfo();
  bool result = ReadObjectInfo(info, attributes, nullptr);
  result = ReadParamInfo(Axis(info, 0), attributes, "x_") && result;
  result = ReadParamInfo(Axis(info, 1), attributes, "y_") && result;
  result = ReadParamInfo(Axis(info, 2), attributes, "z_") && result;
  const Math::CConstantBinaryFunction flat(Axis(info, 2).GetDefault());
  // The constant function takes the z default, not the y default as in a curve, because z is the
  // value axis of a surface.
  surface->SetValue(flat);
  result =
      GetTargetModel().AddSurface(id, static_cast<DataModel::ICaptureSurface*>(surface), mRequiredIds, true) && result;
  ApplyPersistenceFlags(id, attributes);
  return result;
}

// Builds a read-only surface from a formula in two variables. As with the other formula elements,
// the formula is checked before the id is tested for being wanted.
bool CSkinModelFactory::OnFormulaSurface(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create surface, id field is empty.");
    return false;
  }
  // The attributes rename the formula's two free variables. Without them the formula is written in
  // x and y, and the other names it uses become inputs to connect.
  const char* x = attributes.GetValue("x_variable");
  const char* y = attributes.GetValue("y_variable");
  std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> function(
      CreateParametrizedBinaryFunctionFromFormula(attributes.GetValue("formula"), x != nullptr ? x : "x",
                                                  y != nullptr ? y : "y"));
  if (!function) {
    Log(0, "Cannot create surface, invalid formula.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  auto* surface = new DataModel::Objects::CFormulaSurface(function.release());
  DataModel::Objects::CSurfaceInfo& info = surface->GetEditableInfo();
  // The reading result is carried to the end. A faulty axis does not stop the surface from being
  // added and linked; only a refused id does.
  bool result = ReadParamInfo(Axis(info, 0), attributes, "x_");
  result = ReadParamInfo(Axis(info, 1), attributes, "y_") && result;
  result = ReadParamInfo(Axis(info, 2), attributes, "z_") && result;
  const bool added =
      GetTargetModel().AddConstSurface(id, static_cast<DataModel::IConstCaptureSurface*>(surface), mRequiredIds, true);
  GetTargetModel().AddDisconnectable(surface, false);
  if (!added)
    return false;
  ApplyPersistenceFlags(id, attributes);
  // Queued after the add succeeded. The names come from the function now held by the surface,
  // since the local pointer was emptied by release().
  QueueFormulaConnections(*this, surface, surface->GetParametrizedFunction());
  return result;
}

// Builds a read-only curve from a formula in one variable, which is x when the attribute is absent
// or empty.
bool CSkinModelFactory::OnFormulaCurve(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create curve, id field is empty.");
    return false;
  }
  const char* variable = attributes.GetValue("variable");
  std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> function(CreateParametrizedFunctionFromFormula(
      attributes.GetValue("formula"), variable != nullptr && variable[0] != 0 ? variable : "x"));
  if (!function) {
    Log(0, "Cannot create curve, invalid formula.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  auto* curve = new DataModel::Objects::CFormulaCurve(function.release());
  bool read = ReadParamInfo(Axis(curve->GetEditableInfo(), 0), attributes, "x_");
  read = ReadParamInfo(Axis(curve->GetEditableInfo(), 1), attributes, "y_") && read;
  const bool added =
      GetTargetModel().AddConstCurve(id, static_cast<DataModel::IConstCaptureCurve*>(curve), mRequiredIds, true);
  GetTargetModel().AddDisconnectable(curve, false);
  // Flags and links depend on the add alone; a failed axis read still leaves a working, connected
  // curve behind and shows only in the result.
  if (added) {
    ApplyPersistenceFlags(id, attributes);
    QueueFormulaConnections(*this, curve, curve->GetParametrizedFunction());
  }
  return read && added;
}

// Builds a writable string that starts with its default text. The result tells whether the
// attributes could be read, not whether the model took the id.
bool CSkinModelFactory::OnString(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create string, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  auto* text = new DataModel::Objects::CCaptureString;
  text->GetEditableInfo().SetDefaultValue(attributes.GetValue("default"));
  const bool read = ReadObjectInfo(text->GetEditableInfo(), attributes, nullptr);
  // The default is fetched from the description after the reader has run, so the starting text
  // matches what the description finally holds. A null default becomes an empty text.
  const char* initial = text->GetInfo()->GetDefaultValue();
  text->SetValue(initial != nullptr ? initial : "");
  // A refused id is reported by the model; the element reports its reader.
  GetTargetModel().AddString(id, static_cast<DataModel::ICaptureString*>(text), mRequiredIds, true);
  ApplyPersistenceFlags(id, attributes);
  return read;
}

// Builds a writable custom property. Only its description is read here; it is given no starting
// value, and a refused id does not change the result.
bool CSkinModelFactory::OnProperty(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create property, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return true;
  auto* property = new DataModel::Objects::CCaptureCustomProperty;
  const bool read = ReadObjectInfo(property->GetEditableInfo(), attributes, nullptr);
  GetTargetModel().AddCustomProperty(id, static_cast<DataModel::ICaptureCustomProperty*>(property), mRequiredIds, true);
  ApplyPersistenceFlags(id, attributes);
  return read;
}

// Builds a read-only property that passes on one of several source properties, and publishes the
// choice as a writable integer parameter when the skin uses it.
bool CSkinModelFactory::OnConstPropertySelector(const TAttributes& attributes) {
  const char* id = IdOf(attributes);
  if (id == nullptr) {
    Log(0, "Cannot create property selector, id field is empty.");
    return false;
  }
  if (!IsWanted(id))
    return false;
  using TSelector = DataModel::CCustomPropertySelector;
  auto* selector = new TSelector;
  if (!GetTargetModel().AddConstCustomProperty(id, static_cast<DataModel::IConstCaptureCustomProperty*>(selector),
                                               mRequiredIds, true))
    return false;
  // Unlike the formula and history elements, this one is registered only after the model has
  // accepted the id.
  GetTargetModel().AddDisconnectable(selector, false);
  const char* ids = attributes.GetValue("object_ids");
  if (ids == nullptr || ids[0] == 0) {
    Log(0, "Cannot create property selector, custom_prop_ids field is empty.");
    return false;
  }
  // The list is kept beyond the loop because its length also sets the upper limit of the index
  // parameter.
  const std::vector<std::string> sources = SplitIds(ids);
  for (const std::string& source : sources)
    QueueLinkCommand(new TConnectCommand<TSelector, DataModel::IConstCaptureCustomProperty>(
        GetFinder(), selector, &TSelector::AddSource, source.c_str()));
  const std::string name = std::string(id) + ".selected_index";
  // If nothing refers to the index, it is not created and the element is complete; the selector
  // then stays on whatever it selects by itself.
  if (!mRequiredIds->IsExposed(name.c_str()))
    return true;
  // The parameter stores no index of its own. Reads and writes go straight to the selector, which
  // therefore has to outlive it.
  auto* index = new Detail::TSwitchParam<int>([selector] { return selector->GetSelectedIndex(); },
                                              [selector](int i) { selector->Select(i); }, nullptr);
  DataModel::Objects::CParamInfo& info = index->GetEditableInfo();
  ApplyPublishedProperty(*FindPublishedProperty("model", "selected_index"), name.c_str(), 0.0, info);
  // Set after the published property has filled the description, so that the list decides the
  // limit: three ids give a range up to 2. The size is converted to double before 1 is taken off,
  // which avoids unsigned wrap-around.
  info.SetMax(static_cast<double>(sources.size()) - 1);
  info.SetDefault(0.0);
  return GetTargetModel().AddParam(name.c_str(), static_cast<DataModel::ICaptureParam*>(index), mRequiredIds, true);
}

} // namespace Wicker::AppEngine
