// The host's IMessage: an id and an attribute list, created for a plug-in
// through IHostApplication::createInstance.
#pragma once

#include <string>

#include "platform/vst3/HostAttributeList.h"

namespace platform::vst3 {

class HostMessage final : public Object<IMessage> {
public:
  /// A new message with one reference, owned by the caller.
  static HostMessage* create() { return new HostMessage(); }

  /// The id set last; null before the first set (or after a null set).
  FIDString getMessageID() override { return mHasId ? mId.c_str() : nullptr; }
  /// Copies the text.
  void setMessageID(FIDString id) override;
  /// The message's list, created on first use; the message keeps its
  /// reference (the caller adds none, as the interface says).
  IAttributeList* getAttributes() override;

private:
  HostMessage() = default;
  std::string mId;
  bool mHasId = false;
  Ptr<HostAttributeList> mAttributes;
};

} // namespace platform::vst3
