/*
 * Loads a skin by running the same source through one parser twice, swapping the parser's element
 * handlers between the passes. The pre-parse lets the handler object note what the skin names, and
 * the build pass then creates the objects. Both passes share mHandler and its model factory, which
 * is how findings of the first reach the second. mPreParsed links them: a successful pre-parse
 * sets it, and the next build consumes it.
 */
#include "Wicker/AppEngine/CSkinUIFactory.h"

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/Layout/CGroupLayoutCell.h"

namespace Wicker::AppEngine {

// The widget must be non-null and able to return its skin UI already, since mHandler is
// constructed from it. The handlers registered here are for the build pass; Parse and PreParse
// clear them and register their own set before reading anything.
CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWidget* widget, void* resources,
                               ISkinUI* parent)
    : mParser(parser), mWidget(widget), mHandler(log, parser, widget->GetSkinUI(), resources, parent) {
  ResetToDefaultBase();
  mParser->RegisterStartHandler("SKIN", this, &CSkinUIFactory::OnSkin);
  mParser->RegisterEndHandler("SKIN", this, &CSkinUIFactory::EndSkin);
  mHandler.RegisterBuildHandlers();
}

CSkinUIFactory::~CSkinUIFactory() {
  ResetToDefaultBase();
  // The parser outlives this factory: none of its handlers may stay.
  mParser->ResetElementHandlers();
}

void CSkinUIFactory::ResetToDefaultBase() {
  mHandler.SetRootContext(CSkinUIElementsHandler::CHandlerState());
  mHandler.ResetContext();
}

// Copies the model's defines into the parser as variables. Each pass calls it just before parsing,
// so the values are in place when the first element is read.
void CSkinUIFactory::HandDefines() {
  mHandler.GetModelFactory().GetDefines().ForEach(
      [this](const char* name, const char* value) { mParser->SetVariable(name, value); });
}

bool CSkinUIFactory::PreParseSkinFile(const char* path) {
  return PreParse(path, true);
}
bool CSkinUIFactory::PreParseSkinString(const char* text) {
  return PreParse(text, false);
}

bool CSkinUIFactory::PreParse(const char* source, bool fromFile) {
  mParser->ResetElementHandlers();
  mParser->SetRootElementName("SKIN");
  mHandler.GetModelFactory().Log(2, fromFile ? "Pre-Parsing the model..." : "Pre-Parsing the skin...");
  mParser->RegisterStartHandler("SKIN", this, &CSkinUIFactory::PreParseSkin);
  mHandler.RegisterPreParseHandlers();
  HandDefines();
  // A parser that reports success but was stopped midway still counts as failed, so a half-read
  // skin never sets mPreParsed.
  mPreParsed = (fromFile ? mParser->ParseFile(source) : mParser->ParseString(source)) && !mParser->WasStopped();
  return mPreParsed;
}

bool CSkinUIFactory::Parse(const char* source, const CModelState* state, bool fromFile) {
  // A pre-parse done earlier is taken as it stands, without comparing sources, so the caller must
  // pass the build the same file or text. If the pre-parse run here fails, the build pass is
  // skipped and only the failure is logged.
  bool result = mPreParsed || PreParse(source, fromFile);
  if (result) {
    mHandler.GetModelFactory().Log(2, fromFile ? "Parsing the skin..." : "Parsing the string...");
    mParser->ResetElementHandlers();
    mParser->SetRootElementName("SKIN");
    mParser->RegisterStartHandler("SKIN", this, &CSkinUIFactory::OnSkin);
    mParser->RegisterEndHandler("SKIN", this, &CSkinUIFactory::EndSkin);
    mHandler.RegisterBuildHandlers();
    HandDefines();
    CSkinModelFactory& model = mHandler.GetModelFactory();
    model.SetStoredState(state);
    result = (fromFile ? mParser->ParseFile(source) : mParser->ParseString(source)) && !mParser->WasStopped();
    // The caller's state is lent for this one parse. Clearing it on success and failure alike
    // keeps the model factory from holding a pointer the caller may free afterwards.
    model.SetStoredState(nullptr);
  }
  if (!result)
    mHandler.GetModelFactory().Log(0, "Fatal error: skin loading failed");
  // Every load pre-parses anew: the ids a skin wants are its own.
  mPreParsed = false;
  return result;
}

bool CSkinUIFactory::ParseSkinFile(const char* path, const CModelState* state) {
  return Parse(path, state, true);
}
bool CSkinUIFactory::ParseSkinString(const char* text, const CModelState* state) {
  return Parse(text, state, false);
}

bool CSkinUIFactory::PreParseSkin(const TAttributes& attributes) {
  // Set while the root element opens, ahead of the elements nested in it.
  mParser->SetVariable("PIXEL_SCALE_FACTOR", CSkinUIElementsHandler::FormatNumber(mHandler.GetPixelScale()).c_str());
  mHandler.GetModelFactory().GetModel().SetName(attributes.GetValue("id"));
  // The right-click action is one of the skin's objects.
  mHandler.GetModelFactory().RequireAttributeId(attributes, "right_click_action");
  return true;
}

bool CSkinUIFactory::OnSkin(const TAttributes& attributes) {
  // The root: a style scope and a column cell that every top-level element
  // of the skin goes into.
  mExtraLevel = false;
  mHostWidget = false;
  mHandler.GetModelFactory().ReadSkinAttributes(attributes);
  // Skin attributes are read before the root level opens; a false result from opening it is handed
  // back to the parser.
  return mHandler.OpenRootLevel(attributes, *mWidget);
}

bool CSkinUIFactory::EndSkin() {
  return mHandler.EndSkin(mExtraLevel, mHostWidget);
}

} // namespace Wicker::AppEngine
