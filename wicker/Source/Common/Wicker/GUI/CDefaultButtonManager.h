#pragma once
// The push buttons of one top-level window that take part in default-button
// behaviour, and the current default button (the one Enter presses). A
// registered button becomes the default one whenever its focus changes, so
// the last one that had the focus stays the default.
#include "Wicker/Core/ICommand.h"
#include "Wicker/GUI/IButton.h"

#include <list>

namespace Wicker::GUI {

/// The window's thread only. A registered button must live until
/// RemoveAllButtons (there is no removal of a single button).
class CDefaultButtonManager {
public:
  class CButtonFocusCommand : public Core::ICommand {
  public:
    CButtonFocusCommand(CDefaultButtonManager* manager, IButton* button) : mManager(manager), mButton(button) {}
    void Execute() override { mManager->SetDefaultButton(mButton); }

  private:
    CDefaultButtonManager* mManager;
    IButton* mButton;
  };

  CDefaultButtonManager() = default;
  CDefaultButtonManager(const CDefaultButtonManager&) = delete;
  CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;
  virtual ~CDefaultButtonManager();

  /// Registers the button: its focus changes make it the default one.
  void AddButton(IButton* button);
  /// Registers an unknown button, moves the look from the current default
  /// to it (off and on again when it is the same) and makes it the default;
  /// null clears the default without touching any look.
  void SetDefaultButton(IButton* button);
  IButton* GetDefaultButton() const { return mDefault; }
  /// Unregisters every button (safe while a focus event is being raised);
  /// the default button is left as it is.
  void RemoveAllButtons();
  bool IsRegistered(const IButton* button) const;

private:
  struct CRegistration {
    IButton* button;
    Core::ICommand* command;
  };

  IButton* mDefault = nullptr;
  std::list<CRegistration> mRegistrations;
};

} // namespace Wicker::GUI
