// The image readers' lookups kept for one parse: the same answers as the
// preprocessor's own lookups, for maps it walks and maps read by name, and
// nothing kept past a change of the attributes, the root folder or the parse.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "Wicker/AppEngine/CImagePathCache.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/AppEngine/CXMLNamedAttributes.h"
#include "Wicker/Containers/CNamedAttributes.h"

namespace Wicker::AppEngine {
namespace {

using TPairs = std::initializer_list<std::pair<const char*, const char*>>;

/// A map that can only be read by name.
class CByNameAttributes : public Containers::IConstNamedAttributes {
public:
  explicit CByNameAttributes(TPairs pairs) {
    for (const auto& [name, value] : pairs)
      mValues[name] = value;
  }
  const char* GetValue(const char* name) const override {
    if (name == nullptr)
      return nullptr;
    auto found = mValues.find(name);
    return found != mValues.end() ? found->second.c_str() : nullptr;
  }

private:
  std::map<std::string, std::string> mValues;
};

Containers::CNamedAttributes Attributes(TPairs pairs) {
  Containers::CNamedAttributes attributes;
  for (const auto& [name, value] : pairs)
    attributes.SetAttribute(name, value);
  return attributes;
}

struct SFolderFixture {
  lmx::test::TempFolder folder{"imagepathcache"};
  CSkinParser parser{nullptr};
  CImagePathCache cache;
  SFolderFixture() {
    for (const char* name : {"knob.png", "knob_mask.png", "knob_mouse_mask.png", "tile.bmp", "tile_mask.bmp",
                             "shout.PNG", "shout_mask.PNG", "knob_hover.png", "knob_hover_mask.png"})
      std::ofstream(folder.file(name)) << "x";
    parser.SetRootFolder(folder.path().c_str());
  }
  /// "image|mask|mouse" relative to the folder, "-" for none.
  std::string Text(const CImagePathCache::SLookup& lookup) const {
    auto relative = [&](bool has, const std::string& path) -> std::string {
      if (!has)
        return "-";
      const std::string prefix = folder.path() + "/";
      return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    };
    return relative(lookup.hasImage, lookup.image) + "|" + relative(lookup.hasMask, lookup.mask) + "|" +
           relative(lookup.hasMouseMask, lookup.mouseMask);
  }
};

TEST(ImagePathCache, AnswersAsTheLookupsDoWhenFirstAskedAndWhenKept) {
  const struct {
    TPairs attributes;
    std::vector<const char*> parts;
    const char* files;
    unsigned options;
    double scaling;
  } cases[] = {
      // ".png" looks for no mask unless told; the mouse mask is "_mouse_mask".
      {{{"image", "knob.png"}}, {"image"}, "knob.png|-|knob_mouse_mask.png", 5, 1.0},
      {{{"image", "knob.png"}, {"ignore_mask_file", "false"}},
       {"image"},
       "knob.png|knob_mask.png|knob_mouse_mask.png",
       7,
       1.0},
      {{{"image", "knob.png"}, {"ignore_mask_file", "true"}}, {"image"}, "knob.png|-|knob_mouse_mask.png", 4, 1.0},
      {{{"image", "knob.png"}, {"ignore_mask_files", "true"}, {"ignore_mask_file", "false"}},
       {"image"},
       "knob.png|-|-",
       0,
       1.0},
      {{{"image", "knob.png"}, {"ignore_mouse_mask_file", "true"}, {"ignore_mask_file", "false"}},
       {"image"},
       "knob.png|knob_mask.png|-",
       3,
       1.0},
      // Another extension, and capitals, look for the companion.
      {{{"image", "tile.bmp"}}, {"image"}, "tile.bmp|tile_mask.bmp|tile_mask.bmp", 5, 1.0},
      {{{"image", "shout.PNG"}}, {"image"}, "shout.PNG|shout_mask.PNG|shout_mask.PNG", 5, 1.0},
      // Attributes naming the companions win over the files beside the image.
      {{{"image", "tile.bmp"}, {"image_mask", "knob.png"}, {"image_mouse_mask", "other.png"}},
       {"image"},
       "tile.bmp|knob.png|other.png",
       5,
       1.0},
      {{{"image", "tile.bmp"}, {"image_mouse", "knob.png"}}, {"image"}, "tile.bmp|tile_mask.bmp|knob_mask.png", 5, 1.0},
      // A state: its own companion beside the normal image, else the image.
      {{{"image", "knob.png"}, {"ignore_mask_file", "false"}},
       {"image", "_hover"},
       "knob_hover.png|knob_hover_mask.png|knob_hover_mask.png",
       7,
       1.0},
      {{{"image", "tile.bmp"}}, {"image", "_hover"}, "tile.bmp|tile_mask.bmp|tile_mask.bmp", 5, 1.0},
      {{{"image", "knob.png"}, {"image_scaling", "2.5"}}, {"image"}, "knob.png|-|knob_mouse_mask.png", 5, 2.5},
      {{{"image", "knob.png"}, {"image_scaling", "-1"}}, {"image"}, "knob.png|-|knob_mouse_mask.png", 5, 1.0},
      // A missing image still is a path; no image attribute gives nothing.
      {{{"image", "missing.png"}}, {"image"}, "missing.png|-|-", 5, 1.0},
      {{{"x", "1"}}, {"image"}, "-|-|-", 5, 1.0},
      {{{"image", "tile.bmp"}}, {}, "-|-|-", 5, 1.0},
  };
  SFolderFixture f;
  for (const auto& c : cases) {
    const Containers::CNamedAttributes walked = Attributes(c.attributes);
    CXMLNamedAttributes xml;
    for (const auto& [name, value] : c.attributes)
      xml.SetAttribute(name, value);
    const CByNameAttributes byName(c.attributes);
    const Containers::IConstNamedAttributes* maps[] = {&walked, &xml, &byName};
    for (const Containers::IConstNamedAttributes* map : maps) {
      const std::string label = std::string(c.files) + " parts " + std::to_string(c.parts.size());
      const CImagePathCache::SLookup direct = CImagePathCache::Lookup(f.parser, *map, c.parts);
      EXPECT_EQ(f.Text(direct), c.files) << label;
      EXPECT_EQ(direct.options, c.options) << label;
      EXPECT_EQ(direct.imageScaling, c.scaling) << label;
      for (int round = 0; round < 2; ++round) {
        const CImagePathCache::SLookup& kept = f.cache.Find(f.parser, *map, c.parts);
        EXPECT_EQ(f.Text(kept), c.files) << label << " round " << round;
        EXPECT_EQ(kept.options, c.options) << label;
        EXPECT_EQ(kept.imageScaling, c.scaling) << label;
      }
    }
  }
}

TEST(ImagePathCache, KeepsOneAnswerPerDistinctImageAttributes) {
  SFolderFixture f;
  const std::vector<const char*> parts{"image"};
  // Attributes the lookups never read, and the order they were given in,
  // do not make another entry.
  Containers::CNamedAttributes a = Attributes({{"image", "tile.bmp"}, {"id", "a"}, {"x", "3"}});
  Containers::CNamedAttributes b = Attributes({{"width", "20"}, {"id", "b"}, {"image", "tile.bmp"}});
  f.cache.Find(f.parser, a, parts);
  f.cache.Find(f.parser, b, parts);
  EXPECT_EQ(f.cache.GetSize(), 1u);
  // A switch or a companion attribute does.
  Containers::CNamedAttributes c = Attributes({{"image", "tile.bmp"}, {"ignore_mask_file", "true"}});
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, c, parts)), "tile.bmp|-|tile_mask.bmp");
  Containers::CNamedAttributes d = Attributes({{"image", "tile.bmp"}, {"image_mask", "knob.png"}});
  // The mouse mask lookup reaches "image_mask" too, and takes it as it exists.
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, d, parts)), "tile.bmp|knob.png|knob.png");
  EXPECT_EQ(f.cache.GetSize(), 3u);
  // The same map changed between two calls is looked up again.
  a.SetAttribute("image", "shout.PNG");
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, a, parts)), "shout.PNG|shout_mask.PNG|shout_mask.PNG");
  a.SetAttribute("image_mouse_mask", "tile.bmp");
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, a, parts)), "shout.PNG|shout_mask.PNG|tile.bmp");
  // Parts differ from the one name they join to.
  Containers::CNamedAttributes e = Attributes({{"image", "knob.png"}});
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, e, {"image", "_hover"})), "knob_hover.png|-|knob_hover_mask.png");
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, e, {"image_hover"})), "-|-|-");
}

TEST(ImagePathCache, NothingKeptPastAParseOrAnotherRootFolder) {
  SFolderFixture f;
  lmx::test::TempFolder other{"imagepathcache-other"};
  std::ofstream(other.file("tile.bmp")) << "x";
  const std::vector<const char*> parts{"image"};
  const Containers::CNamedAttributes tile = Attributes({{"image", "tile.bmp"}});
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, tile, parts)), "tile.bmp|tile_mask.bmp|tile_mask.bmp");
  EXPECT_EQ(f.cache.GetSize(), 1u);

  // The same relative name below another root: no mask beside it there.
  f.parser.SetRootFolder(other.path().c_str());
  const CImagePathCache::SLookup& moved = f.cache.Find(f.parser, tile, parts);
  EXPECT_EQ(moved.image, other.file("tile.bmp"));
  EXPECT_FALSE(moved.hasMask);
  EXPECT_FALSE(moved.hasMouseMask);
  EXPECT_EQ(f.cache.GetSize(), 1u);

  // A parse in between: the next lookup starts over, and follows the root
  // the caller sets again.
  const std::uint64_t before = f.parser.GetFileLookupSerial();
  EXPECT_TRUE(f.parser.ParseString("<SKIN/>"));
  EXPECT_NE(f.parser.GetFileLookupSerial(), before);
  f.parser.SetRootFolder(f.folder.path().c_str());
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, tile, parts)), "tile.bmp|tile_mask.bmp|tile_mask.bmp");
  EXPECT_EQ(f.cache.GetSize(), 1u);

  // A companion that appears between two parses is seen as a fresh lookup
  // of the parser sees it (its existence answers last as long as it does).
  std::ofstream(f.folder.file("late.bmp")) << "x";
  const Containers::CNamedAttributes late = Attributes({{"image", "late.bmp"}});
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, late, parts)), "late.bmp|-|-");
  std::ofstream(f.folder.file("late_mask.bmp")) << "x";
  EXPECT_TRUE(f.parser.ParseString("<SKIN/>"));
  f.parser.SetRootFolder(f.folder.path().c_str());
  EXPECT_EQ(f.Text(f.cache.Find(f.parser, late, parts)), f.Text(CImagePathCache::Lookup(f.parser, late, parts)));
  CSkinParser fresh(nullptr);
  fresh.SetRootFolder(f.folder.path().c_str());
  CImagePathCache freshCache;
  EXPECT_EQ(f.Text(freshCache.Find(fresh, late, parts)), "late.bmp|late_mask.bmp|late_mask.bmp");
}

TEST(ImagePathCache, ABoundedNumberOfEntries) {
  SFolderFixture f;
  const std::vector<const char*> parts{"image"};
  for (std::size_t i = 0; i <= CImagePathCache::kMaxEntries; ++i) {
    const std::string name = "pic" + std::to_string(i) + ".png";
    const Containers::CNamedAttributes attributes = Attributes({{"image", name.c_str()}});
    const CImagePathCache::SLookup& lookup = f.cache.Find(f.parser, attributes, parts);
    ASSERT_EQ(lookup.image, f.folder.file(name));
    ASSERT_LE(f.cache.GetSize(), CImagePathCache::kMaxEntries);
  }
  EXPECT_EQ(f.cache.GetSize(), 1u);
  // The earlier answers are looked up again, still the same.
  const Containers::CNamedAttributes first = Attributes({{"image", "pic0.png"}});
  EXPECT_EQ(f.cache.Find(f.parser, first, parts).image, f.folder.file("pic0.png"));
  EXPECT_EQ(f.cache.GetSize(), 2u);
}

} // namespace
} // namespace Wicker::AppEngine
