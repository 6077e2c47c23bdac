#pragma once

#include <string>
#include <vector>

#include "Wicker/AppEngine/CObjectFinder.h"
#include "Wicker/Core/TReturnCommand.h"

namespace Wicker::AppEngine {

/// A deferred binding: Execute finds the Source named by id and hands it
/// to the target's member; false (target untouched) when the lookup failed.
/// The finder and target are not owned; the id is copied (may be null).
template <class Target, class Source> class TConnectCommand : public Core::TIReturnCommand<bool> {
public:
  using TMember = void (Target::*)(Source*);
  TConnectCommand(const CObjectFinder* finder, Target* target, TMember member, const char* id)
      : mFinder(finder), mTarget(target), mMember(member), mHasId(id != nullptr), mId(id != nullptr ? id : "") {}
  bool Execute() override {
    Source* source = mFinder->template Find<Source>(mHasId ? mId.c_str() : nullptr, true);
    if (source == nullptr)
      return false;
    (mTarget->*mMember)(source);
    return true;
  }

private:
  const CObjectFinder* mFinder;
  Target* mTarget;
  TMember mMember;
  bool mHasId;
  std::string mId;
};

/// As TConnectCommand, handing the source by reference.
template <class Target, class Source> class TConnectByRefCommand : public Core::TIReturnCommand<bool> {
public:
  using TMember = void (Target::*)(Source&);
  TConnectByRefCommand(const CObjectFinder* finder, Target* target, TMember member, const char* id)
      : mFinder(finder), mTarget(target), mMember(member), mHasId(id != nullptr), mId(id != nullptr ? id : "") {}
  bool Execute() override {
    Source* source = mFinder->template Find<Source>(mHasId ? mId.c_str() : nullptr, true);
    if (source == nullptr)
      return false;
    (mTarget->*mMember)(*source);
    return true;
  }

private:
  const CObjectFinder* mFinder;
  Target* mTarget;
  TMember mMember;
  bool mHasId;
  std::string mId;
};

/// As TConnectByRefCommand, also handing a name: the alias when given,
/// else the id.
template <class Target, class Source> class TConnectByRefWithIdCommand : public Core::TIReturnCommand<bool> {
public:
  using TMember = void (Target::*)(const char*, Source&);
  TConnectByRefWithIdCommand(const CObjectFinder* finder, Target* target, TMember member, const char* id,
                             const char* alias)
      : mFinder(finder), mTarget(target), mMember(member), mHasId(id != nullptr), mId(id != nullptr ? id : ""),
        mHasAlias(alias != nullptr), mAlias(alias != nullptr ? alias : "") {}
  bool Execute() override {
    Source* source = mFinder->template Find<Source>(mHasId ? mId.c_str() : nullptr, true);
    if (source == nullptr)
      return false;
    (mTarget->*mMember)(mHasAlias ? mAlias.c_str() : (mHasId ? mId.c_str() : nullptr), *source);
    return true;
  }

private:
  const CObjectFinder* mFinder;
  Target* mTarget;
  TMember mMember;
  bool mHasId;
  std::string mId;
  bool mHasAlias;
  std::string mAlias;
};

/// The builder's queue of connect commands (owned).
class CLinkQueue {
public:
  CLinkQueue() = default;
  CLinkQueue(const CLinkQueue&) = delete;
  CLinkQueue& operator=(const CLinkQueue&) = delete;
  ~CLinkQueue() { Clear(); }
  void Add(Core::TIReturnCommand<bool>* command) {
    if (command != nullptr)
      mCommands.push_back(command);
  }
  int GetCount() const { return static_cast<int>(mCommands.size()); }
  /// Logs "Linking objects..." (severity 2), runs every command once in
  /// order (a failure does not stop the others), deletes them all and
  /// answers the AND of their results.
  bool RunAll(Core::IMessageLog* log) {
    if (log != nullptr)
      log->Log(2, "Linking objects...", 0);
    bool all = true;
    for (Core::TIReturnCommand<bool>* command : mCommands)
      all = command->Execute() && all;
    Clear();
    return all;
  }

private:
  void Clear() {
    for (Core::TIReturnCommand<bool>* command : mCommands)
      delete command;
    mCommands.clear();
  }
  std::vector<Core::TIReturnCommand<bool>*> mCommands;
};

} // namespace Wicker::AppEngine
