// The link elements of a model: PARAM_LINK, PARAM_TO_STRING_LINK,
// PARAM_ANIMATED_LINK, the plain one-to-one links (STRING_LINK, CURVE_LINK,
// SURFACE_LINK, PROPERTY_LINK), PARAM_MULTI_LINK,
// CURVE_MULTI_LINK, STRING_MULTI_LINK and PARAM_CONNECTION. Links never look ids up while the file is read: each
// end becomes a connect command run at "Linking objects...".

#include <cstring>
#include <type_traits>
#include <utility>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/ConnectLinkEndpoints.h"
#include "Wicker/AppEngine/Formula/FormulaBuilders.h"
#include "Wicker/AppEngine/MuxSelectors.h"
#include "Wicker/AppEngine/SkinModelSwitchParam.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/DataModel/Objects/CCaptureCurveLink.h"
#include "Wicker/DataModel/Objects/CCaptureCustomPropertyLink.h"
#include "Wicker/DataModel/Objects/CCaptureParamConnection.h"
#include "Wicker/DataModel/Objects/CCaptureParamLink.h"
#include "Wicker/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Wicker/DataModel/Objects/CCaptureParamToStringLink.h"
#include "Wicker/DataModel/Objects/CCaptureStringLink.h"
#include "Wicker/DataModel/Objects/CCaptureSurfaceLink.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureCurveLink.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureStringLink.h"
#include "Wicker/Math/TNFunctionsAggregate.h"
#include "Wicker/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"

namespace Wicker::AppEngine {

using namespace DataModel;
using namespace DataModel::Objects;

namespace {
// The response law of a link: a formula in "variable" (default x) wins
// over "response_curve". False for a formula that does not build.
template <class TLink>
bool ReadResponse(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& a, TLink& link) {
  // A present "formula" attribute settles the matter: "response_curve" is then not read, not even
  // when the formula fails to build. Only null counts as absent, so an empty formula also takes
  // this path.
  if (const char* formula = a.GetValue("formula")) {
    const char* variable = a.GetValue("variable");
    // With formula="2*t" and variable="t" the function is built over t; an absent or empty
    // "variable" gives "x".
    Math::IFunction* function =
        CreateFunctionFromFormula(formula, variable != nullptr && variable[0] != 0 ? variable : "x");
    // The link is left with the response it had. The false goes into the caller's result, but the
    // caller still applies the settings that follow.
    if (function == nullptr) {
      factory.Log(0, "Cannot create curve for link, invalid formula.");
      return false;
    }
    // The function was made just above, and nothing here keeps or deletes it after this call.
    link.SetFunction(function, true);
    return true;
  }
  if (const char* curve = a.GetValue("response_curve"))
    link.SetResponseCurve(ParseResponseCurve(curve));
  // Having neither attribute is no error: the link simply keeps the response it was constructed
  // with.
  return true;
}
} // namespace

bool CSkinModelFactory::OnParamLink(const TAttributes& attributes) {
  std::string from, to;
  // Both ids are read before anything is created, so a refused element leaves no link and no
  // queued command behind.
  if (!ReadLinkIds(attributes, from, to))
    return false;
  auto* link = new CCaptureParamLink;
  // The link joins the model before its remaining attributes are read. From here on a false result
  // reports a problem but does not undo this: the link stays in the model with its connect
  // commands queued.
  GetTargetModel().AddPausable(link, true);
  // The two commands differ in the interface they ask for. A source needs only IConstCaptureParam,
  // while a target must be a writable ICaptureParam, so a read-only param can feed a link but not
  // receive from one.
  QueueLinkCommand(new TConnectCommand<CCaptureParamLink, IConstCaptureParam>(
      GetFinder(), link, &CCaptureParamLink::SetSource, from.c_str()));
  QueueLinkCommand(new TConnectCommand<CCaptureParamLink, ICaptureParam>(GetFinder(), link,
                                                                         &CCaptureParamLink::SetTarget, to.c_str()));
  link->SetTriggerOnModify(AttributeEquals(attributes, "trigger_condition", "modify"));
  // A bad formula does not end the handler. The result is carried along so that the other settings
  // are still applied and their own errors still come up.
  bool result = ReadResponse(*this, attributes, *link);
  link->SetDiffMode(AttributeEquals(attributes, "mode", "diff"));
  link->SetNormalized(AttributeEquals(attributes, "normalized", "true"));
  // The call stands to the left of && on purpose: written as "result && ExposeReverse(...)" it
  // would be skipped once the result is false. The next line follows the same rule.
  result = ExposeReverse(*link, attributes, nullptr) && result;
  result = ExposeEnabled(*link, attributes, nullptr) && result;
  // Publishing the mode comes last and, unlike the steps above, only when they all succeeded. Both
  // lambdas hold the raw link pointer, so the published switch must not be used after the link is
  // gone.
  if (result)
    result = PublishSwitch<bool>(
        attributes, nullptr, "mode", [link] { return link->IsDiffMode(); }, [link](bool on) { link->SetDiffMode(on); },
        nullptr);
  return result;
}

bool CSkinModelFactory::OnParamToStringLink(const TAttributes& attributes) {
  std::string from, to;
  if (!ReadLinkIds(attributes, from, to))
    return false;
  auto* link = new CCaptureParamToStringLink;
  GetTargetModel().AddPausable(link, true);
  QueueLinkCommand(new TConnectCommand<CCaptureParamToStringLink, IConstCaptureParam>(
      GetFinder(), link, &CCaptureParamToStringLink::SetSource, from.c_str()));
  QueueLinkCommand(new TConnectCommand<CCaptureParamToStringLink, ICaptureString>(
      GetFinder(), link, &CCaptureParamToStringLink::SetTarget, to.c_str()));
  link->SetTriggerOnModify(AttributeEquals(attributes, "trigger_condition", "modify"));
  // The outcome is fixed here: the number format and the template that follow are applied without
  // being able to fail the element.
  const bool result = ExposeEnabled(*link, attributes, nullptr);
  // The link's converter is a text template around numbers: the value
  // attributes (format, suffix, trailing zeros, significant digits, space)
  // are its number settings, "content" is the template in which "{value}"
  // stands for the number.
  ReadValueFormat(link->GetConverter().GetNumberSettings(), attributes);
  // Without "content" the converter keeps its own template. A present but empty "content" is still
  // handed over, since the test is for null only.
  if (const char* content = attributes.GetValue("content"))
    link->GetConverter().SetTemplate(content);
  return result;
}

bool CSkinModelFactory::OnParamAnimatedLink(const TAttributes& attributes) {
  std::string from, to;
  if (!ReadLinkIds(attributes, from, to))
    return false;
  // The timers are checked before the link exists because its constructor takes them. A refusal at
  // this point leaves the model untouched.
  System::ITimerProvider* timers = GetTargetModel().GetTimerProvider();
  if (timers == nullptr) {
    // The glide runs on the model's timers; a model without any (a bare
    // test model) cannot animate.
    Log(0, std::string(mParser->GetCurrentElementName()) + ": cannot animate a link without the model's timers.");
    return false;
  }
  auto* link = new CCaptureParamTimeLink(timers);
  GetTargetModel().AddPausable(link, true);
  QueueLinkCommand(new TConnectCommand<CCaptureParamTimeLink, IConstCaptureParam>(
      GetFinder(), link, &CCaptureParamTimeLink::SetSource, from.c_str()));
  QueueLinkCommand(new TConnectCommand<CCaptureParamTimeLink, ICaptureParam>(
      GetFinder(), link, &CCaptureParamTimeLink::SetTarget, to.c_str()));
  link->SetTriggerOnModify(AttributeEquals(attributes, "trigger_condition", "modify"));
  bool result = ExposeRefreshTime(*link, attributes, "refresh_time_ms");
  // Here -1 stands for "not given", so the link then keeps its own duration; duration_ms="-1" has
  // the same effect as leaving the attribute out, while duration_ms="250" sets 250.
  const int duration = GetIntAttribute(attributes, "duration_ms", -1);
  if (duration != -1)
    link->SetDuration(duration);
  result = ExposeEnabled(*link, attributes, nullptr) && result;
  return result;
}

// The endpoint interfaces are taken from the link class itself: the pointer types returned by
// GetSource and GetTarget, with the pointer removed, become the types the connect commands look
// for. The getters are only named inside decltype and never called, so no link is needed for this.
template <class TLink> bool CSkinModelFactory::OnPlainLink(const TAttributes& attributes) {
  std::string from, to;
  if (!ReadLinkIds(attributes, from, to))
    return false;
  using TSource = std::remove_pointer_t<decltype(std::declval<TLink&>().GetSource())>;
  using TTarget = std::remove_pointer_t<decltype(std::declval<TLink&>().GetTarget())>;
  // This needs a default constructor, which is one reason the animated link, whose constructor
  // takes the timers, has a handler of its own.
  auto* link = new TLink;
  GetTargetModel().AddPausable(link, true);
  QueueLinkCommand(new TConnectCommand<TLink, TSource>(GetFinder(), link, &TLink::SetSource, from.c_str()));
  QueueLinkCommand(new TConnectCommand<TLink, TTarget>(GetFinder(), link, &TLink::SetTarget, to.c_str()));
  link->SetTriggerOnModify(AttributeEquals(attributes, "trigger_condition", "modify"));
  return ExposeEnabled(*link, attributes, nullptr);
}

// The template's body is in this .cpp, so other source files can only link against the
// instantiations listed here. A further plain link type needs its own line, or its handler ends as
// an unresolved symbol.
template bool CSkinModelFactory::OnPlainLink<CCaptureStringLink>(const TAttributes&);
template bool CSkinModelFactory::OnPlainLink<CCaptureCurveLink>(const TAttributes&);
template bool CSkinModelFactory::OnPlainLink<CCaptureSurfaceLink>(const TAttributes&);
template bool CSkinModelFactory::OnPlainLink<CCaptureCustomPropertyLink>(const TAttributes&);

bool CSkinModelFactory::OnCurveMultiLink(const TAttributes& attributes) {
  std::string from, to;
  if (!ReadLinkIds(attributes, from, to))
    return false;
  auto* link = new CMultipleCaptureCurveLink;
  GetTargetModel().AddPausable(link, true);
  link->SetTriggerOnModify(AttributeEquals(attributes, "trigger_condition", "modify"));
  // The link keeps a copy of the operation; none without "mux_function".
  if (std::unique_ptr<Math::TNFunctionsAggregate> mux{SelectCurveMux(attributes)})
    link->SetMuxFunction(*mux);
  // One command is queued per id, in the order of the list: two sources and one target make three
  // commands. AddSource and AddTarget collect ends, where the single links use SetSource and
  // SetTarget.
  for (const std::string& id : SplitIds(from.c_str()))
    QueueLinkCommand(new TConnectCommand<CMultipleCaptureCurveLink, IConstCaptureCurve>(
        GetFinder(), link, &CMultipleCaptureCurveLink::AddSource, id.c_str()));
  for (const std::string& id : SplitIds(to.c_str()))
    QueueLinkCommand(new TConnectCommand<CMultipleCaptureCurveLink, ICaptureCurve>(
        GetFinder(), link, &CMultipleCaptureCurveLink::AddTarget, id.c_str()));
  return ExposeEnabled(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnStringMultiLink(const TAttributes& attributes) {
  std::string from, to;
  if (!ReadLinkIds(attributes, from, to))
    return false;
  auto* link = new CMultipleCaptureStringLink;
  GetTargetModel().AddPausable(link, true);
  link->SetTriggerOnModify(AttributeEquals(attributes, "trigger_condition", "modify"));
  // An empty separator is passed on as well, so strings can be joined with nothing between them;
  // only a missing attribute leaves the link's own separator in place.
  if (const char* separator = attributes.GetValue("separator"))
    link->SetSeparator(separator);
  for (const std::string& id : SplitIds(from.c_str()))
    QueueLinkCommand(new TConnectCommand<CMultipleCaptureStringLink, IConstCaptureString>(
        GetFinder(), link, &CMultipleCaptureStringLink::AddSource, id.c_str()));
  for (const std::string& id : SplitIds(to.c_str()))
    QueueLinkCommand(new TConnectCommand<CMultipleCaptureStringLink, ICaptureString>(
        GetFinder(), link, &CMultipleCaptureStringLink::AddTarget, id.c_str()));
  return ExposeEnabled(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnParamMultiLink(const TAttributes& attributes) {
  std::string from, to;
  if (!ReadLinkIds(attributes, from, to))
    return false;
  auto* link = new CMultipleCaptureParamLink;
  GetTargetModel().AddPausable(link, true);
  link->SetTriggerOnModify(AttributeEquals(attributes, "trigger_condition", "modify"));
  // Every piece of either list is an id of its own.
  for (const std::string& id : SplitIds(from.c_str()))
    QueueLinkCommand(new TConnectCommand<CMultipleCaptureParamLink, IConstCaptureParam>(
        GetFinder(), link, &CMultipleCaptureParamLink::AddSource, id.c_str()));
  for (const std::string& id : SplitIds(to.c_str()))
    QueueLinkCommand(new TConnectCommand<CMultipleCaptureParamLink, ICaptureParam>(
        GetFinder(), link, &CMultipleCaptureParamLink::AddTarget, id.c_str()));
  // As in OnParamLink, each fallible step runs whatever the earlier ones returned, and the results
  // are only combined afterwards.
  bool result = ExposeEnabled(*link, attributes, nullptr);
  result = ReadResponse(*this, attributes, *link) && result;
  // The selected operation is handed on as a pointer and not kept here, unlike the curve version,
  // which passes a reference and destroys its own object afterwards.
  link->SetMuxFunction(SelectParamMux(attributes));
  link->SetNormalized(AttributeEquals(attributes, "normalized", "true"));
  result = ExposeReverse(*link, attributes, nullptr) && result;
  // An empty bound reads as 0 (the decimal prefix of nothing).
  if (attributes.GetValue("trigger_min") != nullptr) {
    // The bound and its switch are set separately, so trigger_min="0" is a real lower bound and
    // differs from having none. With only trigger_min="0.25" the upper bound is never switched on.
    link->SetTriggerMin(GetDoubleAttribute(attributes, "trigger_min", 0.0));
    link->SetTriggerMinEnabled(true);
  }
  if (attributes.GetValue("trigger_max") != nullptr) {
    link->SetTriggerMax(GetDoubleAttribute(attributes, "trigger_max", 0.0));
    link->SetTriggerMaxEnabled(true);
  }
  return result;
}

bool CSkinModelFactory::OnParamConnection(const TAttributes& attributes) {
  std::string first, second;
  if (!ReadConnectionIds(attributes, first, second))
    return false;
  auto* connection = new CCaptureParamConnection;
  GetTargetModel().AddPausable(connection, true);
  // Both ends ask for the writable ICaptureParam, so a read-only param fits neither side of a
  // connection, though it could be the source of a link.
  QueueLinkCommand(new TConnectCommand<CCaptureParamConnection, ICaptureParam>(
      GetFinder(), connection, &CCaptureParamConnection::SetFirstParam, first.c_str()));
  QueueLinkCommand(new TConnectCommand<CCaptureParamConnection, ICaptureParam>(
      GetFinder(), connection, &CCaptureParamConnection::SetSecondParam, second.c_str()));
  // A connection takes its response from "response_curve" alone; it does not go through
  // ReadResponse, and a "formula" attribute is not looked at.
  if (const char* curve = attributes.GetValue("response_curve"))
    connection->SetResponseCurve(ParseResponseCurve(curve));
  connection->SetDiffMode(AttributeEquals(attributes, "mode", "diff"));
  // Only "false" lifts the constraint ("no" keeps it).
  connection->SetConstraint(!AttributeEquals(attributes, "constraint", "false"));
  bool result = ExposeReverse(*connection, attributes, nullptr);
  result = ExposeEnabled(*connection, attributes, nullptr) && result;
  connection->SetNormalized(AttributeEquals(attributes, "normalized", "true"));
  // As with OnParamLink, the mode switch is published only after the steps above succeeded, and
  // its lambdas rely on the connection outliving it.
  if (result)
    result = PublishSwitch<bool>(
        attributes, nullptr, "mode", [connection] { return connection->IsDiffMode(); },
        [connection](bool on) { connection->SetDiffMode(on); }, nullptr);
  return result;
}

} // namespace Wicker::AppEngine
