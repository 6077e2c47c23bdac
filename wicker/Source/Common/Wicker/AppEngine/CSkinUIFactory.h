#pragma once

// Loads a skin into a skin UI: the pre-parse pass (the ids the skin names)
// and the build pass (model, layouts, widgets, windows, menus), from a file
// or from text, on the thread that owns the skin.

#include "Wicker/AppEngine/CSkinUIElementsHandler.h"

namespace Wicker::AppEngine {

class CModelState;

/// The widget a skin is loaded for.
class ISkinWidget {
public:
  virtual ISkinUI* GetSkinUI() = 0;
  virtual ~ISkinWidget() = default;
};

class CSkinUIFactory {
public:
  using TAttributes = Containers::IConstNamedAttributes;

  /// parent: the skin this one is built inside, or null. Registers the
  /// SKIN handlers and the build handlers on the parser.
  CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWidget* widget, void* resources, ISkinUI* parent);
  ~CSkinUIFactory();
  CSkinUIFactory(const CSkinUIFactory&) = delete;
  CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;

  bool PreParseSkinFile(const char* path);
  bool PreParseSkinString(const char* text);
  /// The build pass, after a pre-parse when none ran since the last build.
  bool ParseSkinFile(const char* path, const CModelState* state);
  bool ParseSkinString(const char* text, const CModelState* state);

  CSkinUIElementsHandler& GetElementsHandler() { return mHandler; }
  bool IsPreParsed() const { return mPreParsed; }

private:
  bool PreParse(const char* source, bool fromFile);
  bool Parse(const char* source, const CModelState* state, bool fromFile);
  void ResetToDefaultBase();
  void HandDefines();
  bool PreParseSkin(const TAttributes& attributes);
  bool OnSkin(const TAttributes& attributes);
  bool EndSkin();

  Core::IMessageLog* mLog;
  CSkinParser* mParser;
  bool mPreParsed = false;
  ISkinWidget* mWidget;
  bool mExtraLevel = false;
  bool mHostWidget = false;
  CSkinUIElementsHandler mHandler;
};

} // namespace Wicker::AppEngine
