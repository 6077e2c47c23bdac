/*
 * Answers the questions of an exposing component from plain sets of names and keeps what it is
 * given in maps the test can inspect. Parameters and strings share one set of names: a name taken
 * by either kind is refused for both. A test fills the public fields first, runs the code under
 * test, then reads the order and the objects.
 */
#pragma once

// A recording fake of the skin model and its exposure record: which names
// the skin wants, which it refuses, and what was added in which order.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Wicker/AppEngine/IPublishTarget.h"

namespace Wicker::AppEngine::Testing {

using DataModel::IConstCaptureParam;
using DataModel::IConstCaptureString;

class CFakeSkinModel : public IPublishTarget {
public:
  // The wanted set counts only once a test has cleared wantAll.
  bool IsWanted(const char* name) const override { return wantAll || wanted.count(name) != 0; }
  bool HasObject(const char* name) const override { return params.count(name) + strings.count(name) != 0; }
  bool AddParam(const char* name, IConstCaptureParam* object, bool writable) override {
    // Ownership is taken before the checks, so a refused object is destroyed here and the caller
    // must not use it after a false return.
    std::unique_ptr<IConstCaptureParam> owned(object);
    if (refuse.count(name) != 0 || HasObject(name))
      return false;
    order.push_back(name);
    writableNames[name] = writable;
    params[name] = std::move(owned);
    return true;
  }
  bool AddString(const char* name, IConstCaptureString* object, bool writable) override {
    std::unique_ptr<IConstCaptureString> owned(object);
    if (refuse.count(name) != 0 || HasObject(name))
      return false;
    order.push_back(name);
    writableNames[name] = writable;
    strings[name] = std::move(owned);
    return true;
  }
  // The count comes first because operator[] would insert an empty entry, and HasObject would then
  // report the name as present.
  IConstCaptureParam* Param(const char* name) { return params.count(name) ? params[name].get() : nullptr; }
  IConstCaptureString* String(const char* name) { return strings.count(name) ? strings[name].get() : nullptr; }

  bool wantAll = true;
  std::set<std::string> wanted;
  std::set<std::string> refuse;
  std::vector<std::string> order;
  std::map<std::string, bool> writableNames;
  std::map<std::string, std::unique_ptr<IConstCaptureParam>> params;
  std::map<std::string, std::unique_ptr<IConstCaptureString>> strings;
};

} // namespace Wicker::AppEngine::Testing
