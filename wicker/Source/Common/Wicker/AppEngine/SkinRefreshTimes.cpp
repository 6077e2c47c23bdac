/*
 * Keeps the refresh times given on the skin and model root elements and answers which one applies
 * to an id. A time for the id itself beats a general one, and within each kind the model beats the
 * skin.
 */
#include "Wicker/AppEngine/SkinRefreshTimes.h"

#include "Wicker/AppEngine/AttributeReaders.h"

namespace Wicker::AppEngine {

namespace {
/// Only the times are kept: the rest of a root element's attributes is
/// read by the element itself.
void CopyTimes(Containers::CNamedAttributes& into, const Containers::IConstNamedAttributes& from) {
  into.Clear();
  static const std::string suffix = "_refresh_time";
  const Containers::CNamedAttributes all(from);
  all.ForEachString([&](const std::string& name, const std::string& value) {
    // The strict size test leaves out a name that is only the suffix, with no id before it.
    const bool own =
        name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (own || name == "refresh_time_ms")
      into.SetAttribute(name.c_str(), value.c_str());
  });
}
} // namespace

void CSkinRefreshTimes::SetSkinAttributes(const Containers::IConstNamedAttributes& attributes) {
  CopyTimes(mSkin, attributes);
  // Times of an earlier model must not carry over, so model attributes are set after the skin's.
  mModel.Clear();
}

void CSkinRefreshTimes::SetModelAttributes(const Containers::IConstNamedAttributes& attributes) {
  CopyTimes(mModel, attributes);
}

void CSkinRefreshTimes::Clear() {
  mSkin.Clear();
  mModel.Clear();
}

// With clock_refresh_time 100 on the skin and refresh_time_ms 50 on the model, "clock" gets 100.
int CSkinRefreshTimes::TimeFor(const std::string& id) const {
  const std::string own = id + "_refresh_time";
  for (const Containers::CNamedAttributes* attributes : {&mModel, &mSkin}) {
    if (id.empty())
      break;
    const int time = GetIntAttribute(*attributes, own.c_str(), -1);
    if (time != -1)
      return time;
  }
  for (const Containers::CNamedAttributes* attributes : {&mModel, &mSkin}) {
    const int time = GetIntAttribute(*attributes, "refresh_time_ms", -1);
    if (time != -1)
      return time;
  }
  return -1;
}

} // namespace Wicker::AppEngine
