#include "Wicker/AppEngine/CImagePathCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <typeinfo>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/AppEngine/CXMLNamedAttributes.h"
#include "Wicker/Containers/CNamedAttributes.h"

namespace Wicker::AppEngine {

namespace {

using TPath = std::unique_ptr<char[]>;

/// The exact, case-sensitive extension test: ".PNG" is another extension.
bool HasMasklessExtension(const std::string& path) {
  auto endsWith = [&](const char* extension) {
    const std::size_t n = std::strlen(extension);
    return path.size() >= n && path.compare(path.size() - n, n, extension) == 0;
  };
  return endsWith(".png") || endsWith(".svg");
}

bool Take(TPath path, std::string& to) {
  if (!path)
    return false;
  to = path.get();
  return true;
}

unsigned LookupOptions(const Containers::IConstNamedAttributes& attributes) {
  if (AttributeEquals(attributes, "ignore_mask_files", "true"))
    return 0;
  const char* ignoreMask = attributes.GetValue("ignore_mask_file");
  unsigned options = AttributeEquals(attributes, "ignore_mouse_mask_file", "true")
                         ? 0u
                         : static_cast<unsigned>(CImagePathCache::kMouseMask);
  if (ignoreMask == nullptr || std::strcmp(ignoreMask, "true") != 0)
    options |= CImagePathCache::kMask;
  if (ignoreMask != nullptr && std::strcmp(ignoreMask, "false") == 0)
    options |= CImagePathCache::kMaskEvenIfPng;
  return options;
}

/// The attributes read by name whatever the parts.
constexpr const char* kSwitches[] = {"ignore_mask_files", "ignore_mask_file", "ignore_mouse_mask_file",
                                     "image_scaling"};

/// Their lengths, in the order of kSwitches.
constexpr std::size_t kSwitchLengths[] = {sizeof "ignore_mask_files" - 1, sizeof "ignore_mask_file" - 1,
                                          sizeof "ignore_mouse_mask_file" - 1, sizeof "image_scaling" - 1};

bool IsSwitch(const std::string& name) {
  // Every switch starts with "i"; most attribute names of an element do not.
  if (name.empty() || name[0] != 'i')
    return false;
  for (std::size_t i = 0; i < std::size(kSwitches); ++i)
    if (name.size() == kSwitchLengths[i] && std::memcmp(name.data(), kSwitches[i], kSwitchLengths[i]) == 0)
      return true;
  return false;
}

/// A 64-bit hash of the key, eight bytes a step.
std::uint64_t HashKey(const std::string& key) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = key.size() * kMultiplier;
  const char* p = key.data();
  std::size_t left = key.size();
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, p, left);
  h = (h ^ tail) * kMultiplier;
  h ^= h >> 32;
  return h;
}

/// The lookups read the parts joined up to k with each of these endings
/// (FindExistingSplitFile walks the shorter names, the suffix lookups the
/// names with "_mouse", "_mask" or both).
constexpr const char* kEndings[] = {"", "_mask", "_mouse", "_mouse_mask"};
constexpr std::size_t kMaxName = 512;
/// Attributes of one element a key lists at most.
constexpr std::size_t kMaxPicked = 32;

void AppendText(std::string& key, const char* text, std::size_t length) {
  const std::uint32_t n = static_cast<std::uint32_t>(length);
  key.append(reinterpret_cast<const char*>(&n), sizeof n);
  key.append(text, length);
}

void AppendText(std::string& key, const char* text) {
  AppendText(key, text, std::strlen(text));
}

void AppendAbsent(std::string& key) {
  const std::uint32_t absent = 0xffffffffu;
  key.append(reinterpret_cast<const char*>(&absent), sizeof absent);
}

} // namespace

CImagePathCache::SLookup CImagePathCache::Lookup(CSkinParser& parser,
                                                 const Containers::IConstNamedAttributes& attributes,
                                                 const std::vector<const char*>& parts) {
  SLookup lookup;
  lookup.options = LookupOptions(attributes);
  const double scaling = GetDoubleAttribute(attributes, "image_scaling", 1.0);
  // A scale of 0, below 0 or not finite would ask the loader for no picture
  // or an endless one.
  lookup.imageScaling = std::isfinite(scaling) && scaling > 0.0 ? scaling : 1.0;
  lookup.hasImage = Take(TPath(parser.FindFileAttribute(attributes, parts)), lookup.image);
  // Without an image nothing is loaded, so no companion is looked for.
  if (!lookup.hasImage || lookup.image.empty())
    return lookup;
  if ((lookup.options & kMask) != 0 && ((lookup.options & kMaskEvenIfPng) != 0 || !HasMasklessExtension(lookup.image)))
    lookup.hasMask = Take(TPath(parser.FindFileAttributeWithSuffix(attributes, parts, {"_mask"})), lookup.mask);
  if ((lookup.options & kMouseMask) != 0)
    lookup.hasMouseMask =
        Take(TPath(parser.FindFileAttributeWithSuffix(attributes, parts, {"_mouse", "_mask"})), lookup.mouseMask);
  return lookup;
}

bool CImagePathCache::BuildKey(const Containers::IConstNamedAttributes& attributes,
                               const std::vector<const char*>& parts) {
  // With no parts the lookups read names of the suffixes alone; such calls
  // are rare enough to go unkept.
  if (parts.empty())
    return false;
  mKey.clear();
  // Each text with its length, so that no two calls share a key; a null
  // part reads as an empty one, as the lookups take it.
  for (const char* part : parts)
    AppendText(mKey, part != nullptr ? part : "");
  const char* first = parts.front() != nullptr ? parts.front() : "";
  const std::size_t firstLength = std::strlen(first);
  // The maps known to answer GetValue from what they walk.
  const std::type_info& type = typeid(attributes);
  const bool walkable = type == typeid(Containers::CNamedAttributes) || type == typeid(CXMLNamedAttributes);
  if (const auto* map = walkable ? dynamic_cast<const Containers::CNamedAttributes*>(&attributes) : nullptr) {
    // One walk over the element: every name the lookups read starts with
    // the first part, so the attributes starting with it (and the switches)
    // in name order stand for all of them. Another map lists every name the
    // lookups may read instead.
    mKey.push_back('w');
    // The texts as the map holds them: their lengths come without a strlen.
    struct SPair {
      const std::string* name;
      const std::string* value;
    } picked[kMaxPicked];
    std::size_t count = 0;
    std::size_t total = mKey.size();
    bool overflow = false;
    map->ForEachString([&](const std::string& name, const std::string& value) {
      const bool prefixed = firstLength == 0 || (name.size() >= firstLength && name[0] == first[0] &&
                                                 std::memcmp(name.data(), first, firstLength) == 0);
      if (!prefixed && !IsSwitch(name))
        return;
      if (count == kMaxPicked) {
        overflow = true;
        return;
      }
      // Kept in name order, so that the order the map walks in does not matter.
      std::size_t at = count++;
      for (; at > 0 && *picked[at - 1].name > name; --at)
        picked[at] = picked[at - 1];
      picked[at] = {&name, &value};
      total += 2 * sizeof(std::uint32_t) + name.size() + value.size();
    });
    if (overflow)
      return false;
    // Written in place: one size change for the whole key.
    std::size_t at = mKey.size();
    mKey.resize(total);
    char* out = mKey.data();
    auto put = [&](const std::string& text) {
      const std::uint32_t n = static_cast<std::uint32_t>(text.size());
      std::memcpy(out + at, &n, sizeof n);
      std::memcpy(out + at + sizeof n, text.data(), text.size());
      at += sizeof n + text.size();
    };
    for (std::size_t i = 0; i < count; ++i) {
      put(*picked[i].name);
      put(*picked[i].value);
    }
    return true;
  }
  mKey.push_back('n');
  auto appendValue = [&](const char* name) {
    if (const char* value = attributes.GetValue(name))
      AppendText(mKey, value);
    else
      AppendAbsent(mKey);
  };
  for (const char* s : kSwitches)
    appendValue(s);
  char name[kMaxName];
  std::size_t length = 0;
  for (const char* part : parts) {
    const std::size_t n = part != nullptr ? std::strlen(part) : 0;
    if (length + n + sizeof "_mouse_mask" > kMaxName)
      return false;
    std::memcpy(name + length, part != nullptr ? part : "", n);
    length += n;
    for (const char* ending : kEndings) {
      std::memcpy(name + length, ending, std::strlen(ending) + 1);
      appendValue(name);
    }
  }
  return true;
}

void CImagePathCache::Clear() {
  mEntries.clear();
  std::fill(mSlots.begin(), mSlots.end(), 0u);
}

CImagePathCache::SLookup* CImagePathCache::FindEntry(std::uint64_t hash) {
  if (mSlots.empty())
    return nullptr;
  const std::size_t mask = mSlots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = mSlots[i];
    if (slot == 0)
      return nullptr;
    SEntry& entry = mEntries[slot - 1];
    if (entry.hash == hash && entry.key == mKey)
      return &entry.lookup;
  }
}

CImagePathCache::SLookup& CImagePathCache::AddEntry(std::uint64_t hash, SLookup lookup) {
  if (mEntries.size() >= kMaxEntries)
    Clear();
  if ((mEntries.size() + 1) * 2 > mSlots.size()) {
    // Grown and filled again from the entries.
    mSlots.assign(std::max<std::size_t>(64, mSlots.size() * 2), 0u);
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t e = 0; e < mEntries.size(); ++e) {
      std::size_t i = mEntries[e].hash & mask;
      while (mSlots[i] != 0)
        i = (i + 1) & mask;
      mSlots[i] = static_cast<std::uint32_t>(e + 1);
    }
  }
  const std::size_t mask = mSlots.size() - 1;
  std::size_t i = hash & mask;
  while (mSlots[i] != 0)
    i = (i + 1) & mask;
  mEntries.push_back({hash, mKey, std::move(lookup)});
  mSlots[i] = static_cast<std::uint32_t>(mEntries.size());
  return mEntries.back().lookup;
}

CImagePathCache::SLookup& CImagePathCache::Find(CSkinParser& parser,
                                                const Containers::IConstNamedAttributes& attributes,
                                                const std::vector<const char*>& parts) {
  const std::uint64_t serial = parser.GetFileLookupSerial();
  if (!mSerialKnown || serial != mSerial) {
    Clear();
    mSerial = serial;
    mSerialKnown = true;
  }
  mLastKept = false;
  if (!BuildKey(attributes, parts)) {
    mUncached = Lookup(parser, attributes, parts);
    return mUncached;
  }
  mLastKept = true;
  const std::uint64_t hash = HashKey(mKey);
  if (SLookup* kept = FindEntry(hash))
    return *kept;
  return AddEntry(hash, Lookup(parser, attributes, parts));
}

} // namespace Wicker::AppEngine
