#pragma once

// Loads a skin into a skin UI: the pre-parse pass (the ids the skin names)
// and the build pass (model, layouts, widgets, windows, menus), from a file
// or from text, on the thread that owns the skin.

#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEventProvider.h"

namespace Wicker::AppEngine {

class CModelState;

/// The widget a skin is loaded for, and what the SKIN element tells it.
/// The defaults do nothing (a bare skin UI shows no log, has no window and
/// takes no right click).
class ISkinWidget {
public:
  virtual ISkinUI* GetSkinUI() = 0;
  /// "name", "author", "comment", the engine's language version and the
  /// skin's "language_version" (each may be null).
  virtual void SetSkinDescription(const char* name, const char* author, const char* comment, const char* engineVersion,
                                  const char* languageVersion) {
    (void)name, (void)author, (void)comment, (void)engineVersion, (void)languageVersion;
  }
  virtual void SetShowInfo(bool on) { (void)on; }
  virtual void SetShowWarnings(bool on) { (void)on; }
  /// 0 low, 1 normal, 2 high.
  virtual void SetRefreshPriority(int priority) { (void)priority; }
  /// A skin shown inside another one: without a background of its own it
  /// lets its parent show through.
  virtual bool IsNestedSkin() const { return false; }
  /// Takes the skin's background (then owned) for the root that shows the
  /// skin at the widget's whole size; false: not taken, the skin's root
  /// widget draws it over its own cell.
  virtual bool TakeRootGraphics(Graphics::C2DGraphicsBase* graphics) {
    (void)graphics;
    return false;
  }
  /// The owner window's opacity, 0 to 1.
  virtual void SetSkinOpacity(double opacity) { (void)opacity; }
  virtual double GetSkinOpacity() const { return 1.0; }
  /// Fires when the opacity changed (null: never).
  virtual Core::IEventProvider* GetSkinOpacityChangedEvent() { return nullptr; }
  virtual bool IsSkinOpened() const { return false; }
  /// Fires when IsSkinOpened changed (null: never).
  virtual Core::IEventProvider* GetSkinOpenedChangedEvent() { return nullptr; }
  /// What a right click on the skin runs (null: the default command, if
  /// any); owned: deleted when replaced or with the widget.
  virtual void SetRightClickCommand(Core::ICommand* command, bool owned) {
    if (owned)
      delete command;
  }
  /// The installed command, else the default one (null: none).
  virtual Core::ICommand* GetRightClickCommand() const { return nullptr; }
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

  CSkinParser* mParser;
  bool mPreParsed = false;
  ISkinWidget* mWidget;
  bool mExtraLevel = false;
  bool mHostWidget = false;
  CSkinUIElementsHandler mHandler;
};

} // namespace Wicker::AppEngine
