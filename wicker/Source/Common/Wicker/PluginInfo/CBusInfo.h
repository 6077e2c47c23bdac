#pragma once

#include "Wicker/Containers/IConstVector.h"
#include "Wicker/CoreUtilities/TDynamicCollection.h"
#include "Wicker/DataModel/CObjectInfo.h"

namespace Wicker::Audio::DSP {

/// A named group of consecutive channels of an input or output list.
class IBusInfo : public virtual DataModel::IConstObjectInfo {
public:
  virtual int GetFirstChannel() const = 0;
  virtual int GetChannelCount() const = 0;
};

/// One input channel; a marker over its description.
class IInputInfo : public virtual DataModel::IConstObjectInfo {};
/// One output channel.
class IOutputInfo : public virtual DataModel::IConstObjectInfo {};

/// A bus description. Plain value; changing the numbers notifies nobody.
class CBusInfo : public DataModel::CObjectInfo, public virtual IBusInfo {
public:
  CBusInfo(int channelCount = 0, const char* name = nullptr, int firstChannel = 0)
      : CObjectInfo(name, nullptr, nullptr), mFirstChannel(firstChannel), mChannelCount(channelCount) {}
  CBusInfo(const CBusInfo& other)
      : IConstObjectInfo(), IObjectInfo(), IBusInfo(), CObjectInfo(other), mFirstChannel(other.mFirstChannel),
        mChannelCount(other.mChannelCount) {}
  /// Description part by Assign (one event), then the two numbers.
  CBusInfo& operator=(const CBusInfo& other) {
    if (this != &other) {
      Assign(&other);
      mFirstChannel = other.mFirstChannel;
      mChannelCount = other.mChannelCount;
    }
    return *this;
  }

  int GetFirstChannel() const override { return mFirstChannel; }
  int GetChannelCount() const override { return mChannelCount; }
  void SetFirstChannel(int channel) { mFirstChannel = channel; }
  void SetChannelCount(int count) { mChannelCount = count; }
  using CObjectInfo::CopyFrom;
  /// Description (one event), first channel, channel count.
  virtual void CopyFrom(const IBusInfo* source);

private:
  int mFirstChannel;
  int mChannelCount;
};

/// One input channel description; "In" by default.
class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo {
public:
  CInputInfo(const char* name = "In") : CObjectInfo(name, nullptr, nullptr) {}
  CInputInfo(const CInputInfo& other) : IConstObjectInfo(), IObjectInfo(), IInputInfo(), CObjectInfo(other) {}
  CInputInfo& operator=(const CInputInfo& other) {
    if (this != &other)
      Assign(&other);
    return *this;
  }
};

/// One output channel description; "Out" by default.
class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo {
public:
  COutputInfo(const char* name = "Out") : CObjectInfo(name, nullptr, nullptr) {}
  COutputInfo(const COutputInfo& other) : IConstObjectInfo(), IObjectInfo(), IOutputInfo(), CObjectInfo(other) {}
  COutputInfo& operator=(const COutputInfo& other) {
    if (this != &other)
      Assign(&other);
    return *this;
  }
};

using CBusInfoCollection = CoreUtilities::TDynamicCollection<CBusInfo, IBusInfo>;
using CInputInfoCollection = CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo>;
using COutputInfoCollection = CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo>;

/// Resizes buses to the source's count (force) and copies each element.
void CopyBuses(CBusInfoCollection& buses, const Containers::IConstVector<IBusInfo>& source);

} // namespace Wicker::Audio::DSP
