#pragma once
// What a light widget's input control implements when it holds a mode past
// single events: a mouse capture, a press held for a double click, a popup
// of its own. Its host window going (the editor closing, a skin reloaded)
// ends every such mode: no release or focus loss comes any more.

namespace Wicker::GUI {

class ICancelModeTarget {
public:
  /// Ends what the control holds as if the user had let go, writing nothing
  /// more: its gestures end now and its popups close. Once more is harmless.
  virtual void OnCancelMode() = 0;

protected:
  ~ICancelModeTarget() = default;
};

} // namespace Wicker::GUI
