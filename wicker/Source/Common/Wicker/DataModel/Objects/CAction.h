#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/DataModel/CObjectInfo.h"
#include "Wicker/Graphics/I2DGraphics.h"

namespace Wicker::DataModel::Objects {

/// Read side of an action description: its icon.
class IConstActionInfo : public virtual IConstObjectInfo {
public:
  /// Null when none.
  virtual const Graphics::I2DGraphics* GetIcon() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo {
public:
  /// Replaces the icon (an owned old one is deleted); no event.
  virtual void SetIcon(const Graphics::I2DGraphics* icon, bool owned) = 0;
};

/// An action description: name, comment, metadata and an icon.
class CActionInfo : public CObjectInfo, public virtual IActionInfo {
public:
  CActionInfo(const char* name = nullptr, const char* comment = nullptr,
              const Graphics::I2DGraphics* icon = nullptr, bool owned = false)
      : CObjectInfo(name, comment, nullptr), mIcon(icon, owned) {}
  const Graphics::I2DGraphics* GetIcon() const override { return mIcon.Get(); }
  void SetIcon(const Graphics::I2DGraphics* icon, bool owned) override { mIcon.Set(icon, owned); }

private:
  Core::TOwnership<const Graphics::I2DGraphics> mIcon;
};

/// The executable object of the data model.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand {
public:
  virtual bool IsRunning() const = 0;
  virtual Core::IEventProvider* GetRunningChangedEvent() = 0;
  virtual const IConstActionInfo* GetInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable {};

/// The type under which wrappers of actions are handed around.
class IConstActionWrapper : public virtual IAction, public virtual Core::IDisconnect {};

/// An action: runs its command when enabled; the running-changed event fires
/// on entering and leaving the outermost run only. No lock: used on the
/// thread of its skin or window.
class CAction : public virtual IConstActionWrapper {
public:
  CAction(Core::ICommand* command, bool owned) : mCommand(command, owned) {}
  CAction(const CAction&) = delete;
  CAction& operator=(const CAction&) = delete;

  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnabledChanged; }
  /// Fires the enable-changed event on a real change only.
  void SetEnabled(bool enabled) override;
  /// Nothing when disabled or without a command; nested runs fire no events.
  void Execute() override;
  bool IsRunning() const override { return mRunDepth != 0; }
  Core::IEventProvider* GetRunningChangedEvent() override { return &mRunningChanged; }
  const IConstActionInfo* GetInfo() const override { return &mInfo; }
  /// The description, for its creator to fill in.
  CActionInfo& GetWritableInfo() { return mInfo; }
  /// Drops the command (deleting an owned one); later runs do nothing.
  void Disconnect() override { mCommand.Set(nullptr, false); }
  /// Replaces the command (an owned old one is deleted); no event.
  void SetCommand(Core::ICommand* command, bool owned) { mCommand.Set(command, owned); }

private:
  CActionInfo mInfo;
  Core::TOwnership<Core::ICommand> mCommand;
  Core::CEventProvider mEnabledChanged;
  Core::CEventProvider mRunningChanged;
  bool mEnabled = true;
  int mRunDepth = 0;
};

} // namespace Wicker::DataModel::Objects

WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::Objects::IConstAction, "IConstAction",
                         "{4C631B07-8FDD-4987-9124-736B79C0F3E0}")
