#pragma once

// What a link element's handler does with its "from" and "to" ids: one
// connect command per id, sources (read-only kind) in list order, then
// targets (writable kind), run later by the link queue.

#include <cstring>
#include <string>
#include <vector>

#include "Wicker/AppEngine/PublishedSwitches.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/Containers/IConstNamedAttributes.h"

namespace Wicker::AppEngine {

/// The ';'-separated pieces of text, empty ones kept ("a;;b" has three).
inline std::vector<std::string> SplitIds(const char* text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char* c = text; *c != 0; ++c) {
    if (*c == ';') {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += *c;
    }
  }
  pieces.push_back(piece);
  return pieces;
}

/// Sets the link's modification-only flag exactly for "trigger_condition"
/// "modify", then queues the commands; false (nothing queued) when "from"
/// or "to" is missing or empty. Then the link is switched by its "enabled"
/// attribute and, with a target, exposed as "<id>.enabled" (ExposeEnabled,
/// whose result is the answer). The finder and the link outlive the
/// queue's run; the queue owns the commands.
template <class TLink> bool ConnectLinkEndpoints(const Containers::IConstNamedAttributes& attributes, TLink& link,
                                                 const CObjectFinder& finder, CLinkQueue& queue,
                                                 IPublishTarget* target = nullptr) {
  const char* condition = attributes.GetValue("trigger_condition");
  link.SetTriggerOnModify(condition != nullptr && std::strcmp(condition, "modify") == 0);
  const char* from = attributes.GetValue("from");
  const char* to = attributes.GetValue("to");
  if (from == nullptr || from[0] == 0 || to == nullptr || to[0] == 0)
    return false;
  using TSource = typename TLink::TSourceKind;
  using TTarget = typename TLink::TTargetKind;
  for (const std::string& id : SplitIds(from))
    queue.Add(new TConnectCommand<TLink, TSource>(&finder, &link, &TLink::AddSource, id.c_str()));
  for (const std::string& id : SplitIds(to))
    queue.Add(new TConnectCommand<TLink, TTarget>(&finder, &link, &TLink::AddTarget, id.c_str()));
  if (target == nullptr) {
    const char* enabled = attributes.GetValue("enabled");
    link.SetEnabled(enabled == nullptr || std::strcmp(enabled, "false") != 0);
    return true;
  }
  return ExposeEnabled(*target, attributes.GetValue("id"), &link, attributes);
}

} // namespace Wicker::AppEngine
