// The readers that give skin widgets their look and data: cursors, images
// with masks and mouse masks, fonts, text, edit boxes, tooltips, viewer
// configurations, state images and 3-D objects, each over tables of
// attribute sets, on the memory back end.
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../GUI/WidgetTestScene.h"
#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CRecursiveWidgetGraphics.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Controls/CBaseParamViewer.h"
#include "Wicker/DataModel/Controls/CParamViewerConfig.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"
#include "Wicker/GUI/CCursor.h"
#include "Wicker/GUI/OpenGL/C3DObjectBase.h"
#include "Wicker/GUI/OpenGL/I3DObject.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/IDragDrop.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CTooltip.h"
#include "Wicker/Layout/CGroupLayoutCell.h"
#include "Wicker/GUI/Widgets/CTextEditBoxBase.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"
#include "Wicker/Graphics/CTextDrawer.h"
#include <platform/gui/Fonts.h>

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;
using DataModel::Controls::CParamViewerConfig;

// LMX_SKIN_UI_FIXTURES has to expand to something a path can be built from. SReaderFixture copies
// this folder's entries into its own skin folder, so a test that writes extra files there leaves
// these originals as they are.
const fs::path kImages = fs::path(LMX_SKIN_UI_FIXTURES) / "images";

using TPairs = std::initializer_list<std::pair<const char*, const char*>>;

// Turns one row of a table into the attribute set a reader takes. TPairs only views its pairs: the
// tables below are locals that keep the pairs alive for the whole loop, but a TPairs copied out of
// its table would not. An empty list gives an element with no attributes, which is how the rows
// starting with {} check the defaults.
Containers::CNamedAttributes Attributes(TPairs pairs) {
  Containers::CNamedAttributes attributes;
  for (const auto& [name, value] : pairs)
    attributes.SetAttribute(name, value);
  return attributes;
}

/// The real cache, recording what the readers ask of it (paths relative to
/// the skin folder, "-" for no mask).
class CRecordingResources : public Graphics::CGraphicResourcesManager {
public:
  // Inside the initialiser the argument named folder is the parameter, not the member, so the
  // member takes over the caller's string. It must be the skin folder without a trailing slash,
  // because Relative adds the slash itself.
  explicit CRecordingResources(std::string folder) : folder(std::move(folder)) {}
  // Each override writes its line first and then forwards to the real cache, so a request is
  // recorded even when it loads nothing. The lines keep the order of the requests, and the tables
  // compare them literally, so a changed word or space here breaks the expected strings.
  Graphics::ISharedBitmap* GetMaskedImage(const char* name, const char* maskName, double scale,
                                          bool* hasAlpha) override {
    // The mask name is tested for null before Relative sees it, since Relative turns null into an
    // empty text. That keeps "no mask" visible as "-", while an empty file name shows as nothing,
    // as in "mouse  at 1" with its two spaces.
    calls.push_back("image " + Relative(name) + " mask " + (maskName != nullptr ? Relative(maskName) : "-") + " at " +
                    CSkinUIElementsHandler::FormatNumber(scale));
    return CGraphicResourcesManager::GetMaskedImage(name, maskName, scale, hasAlpha);
  }
  Graphics::ISharedBitmap* GetMonochromeBitmap(const char* name, double scale) override {
    calls.push_back("mouse " + Relative(name) + " at " + CSkinUIElementsHandler::FormatNumber(scale));
    return CGraphicResourcesManager::GetMonochromeBitmap(name, scale);
  }
  Graphics::ISharedBitmap* GetAlphaMask(const char* name, double scale) override {
    calls.push_back("alpha " + Relative(name) + " at " + CSkinUIElementsHandler::FormatNumber(scale));
    return CGraphicResourcesManager::GetAlphaMask(name, scale);
  }
  // Makes the recorded lines independent of where the skin folder lies. With a folder of "/t/s",
  // "/t/s/plate.png" becomes "plate.png", while a path outside the folder comes back whole. A null
  // path gives an empty text.
  std::string Relative(const char* path) const {
    const std::string p = path != nullptr ? path : "";
    // Searching backwards from position 0 can match at the very start only, so this is a test for
    // the prefix. The slash is part of what is compared, which keeps a sibling such as
    // "/t/s2/a.png" from counting as inside "/t/s"; the + 1 then drops that slash.
    return p.rfind(folder + "/", 0) == 0 ? p.substr(folder.size() + 1) : p;
  }
  // One line for each request with a newline after each, so no requests at all give an empty text.
  // The cases that expect "" rely on that.
  std::string Calls() const {
    std::string all;
    for (const std::string& c : calls)
      all += c + "\n";
    return all;
  }
  std::string folder;
  // Public so that a test can clear it between loads and see just what the next load asks for.
  std::vector<std::string> calls;
};

/// A skin fixture whose handler loads through a recording cache, with the
/// fixture images copied into the skin folder.
struct SReaderFixture : SSkinFixture {
  // The folder belongs to the base, which is constructed before this member, so its path is
  // already set when the cache is given it.
  CRecordingResources resources{folder.string()};
  SReaderFixture() {
    // The copy is not recursive, and copy_file throws on an entry that is not a regular file or
    // whose name already exists in the skin folder. The image folder therefore has to stay flat.
    for (const auto& entry : fs::directory_iterator(kImages))
      fs::copy_file(entry.path(), folder / entry.path().filename());
    // The handler takes the cache as the interface it reads through.
    factory = std::make_unique<CSkinUIFactory>(&log, &parser, &ui,
                                               static_cast<Graphics::IGraphicResourcesManager*>(&resources), nullptr);
  }
  // Looks a published value up as something that can be read. Together with Writable it tells how
  // a value was published: a read-only one is found here but gives null there, which the
  // mouse_over and viewer value tests check.
  const DataModel::IConstCaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::IConstCaptureParam>(ui.model.GetObjects().FindObject(id));
  }
  DataModel::ICaptureParam* Writable(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(ui.model.GetObjects().FindObject(id));
  }
  // Announces the ids that a skin refers to, separated by semicolons as in
  // "w.mouse_over;w.opacity". It must come before the reader runs, because the readers publish a
  // value while they read and do so for required ids.
  void Require(const char* ids) { Handler().GetModelFactory().AddRequiredIds(ids); }
  /// How many objects the skin model holds.
  std::size_t ObjectCount() {
    // The iterator is created for the caller, who owns it, hence the unique_ptr. Counting the ids
    // lets a test notice an object published by mistake, which a lookup of the expected names
    // would not show.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> it(ui.model.GetObjects().CreateIdIterator());
    std::size_t n = 0;
    for (it->First(); !it->IsEnd(); it->Next())
      ++n;
    return n;
  }
};

// --- Cursors ----------------------------------------------------------------

TEST(SkinUICursorReader, SystemNamesFilesAndWarnings) {
  // The names after "system::" match by exact case: "system::Ibeam" gives cursor 12, but
  // "system::ibeam" gives none and a warning. An empty or absent attribute also gives no cursor,
  // but silently, since nothing was asked for. In the warnings '@' marks the place of the skin
  // folder.
  const struct {
    const char* value; // null: no attribute
    int kind;          // the system cursor expected, -1 none, -2 a file cursor
    const char* warning;
  } cases[] = {
      {"system::Ibeam", 12, nullptr},
      {"system::ibeam", -1, "'ibeam': unknown system cursor. Using default cursor instead."},
      {"system::normal", 0, nullptr},
      {"system::open_hand", 13, nullptr},
      {"system::size_up_right", 9, nullptr},
      {"system::working", 11, nullptr},
      {"system::", -1, "'': unknown system cursor. Using default cursor instead."},
      // The folder the resolution puts in front does not hide the marker.
      {"cursors/system::hand", 1, nullptr},
      {"plus.cur", -2, nullptr},
      {"broken.cur", -1, "'@/broken.cur': could not load cursor. Using default cursor instead."},
      {"missing.cur", -1, "'@/missing.cur': could not load cursor. Using default cursor instead."},
      {"", -1, nullptr},
      {nullptr, -1, nullptr},
  };
  for (const auto& c : cases) {
    // A new fixture for each row starts with an empty log and an empty cache, so a warning or a
    // loaded file of one row cannot satisfy or spoil the next.
    SReaderFixture f;
    Containers::CNamedAttributes attributes;
    // An absent attribute and an empty one are separate rows, so null must not be turned into an
    // empty value here.
    if (c.value != nullptr)
      attributes.SetAttribute("cursor", c.value);
    // The reader hands over a cursor that the caller must delete, or null when the default cursor
    // is to be used.
    std::unique_ptr<GUI::ICursor> cursor(f.Handler().ReadCursor(attributes));
    const std::string label = c.value != nullptr ? c.value : "(none)";
    if (c.kind == -1) {
      EXPECT_EQ(cursor, nullptr) << label;
    } else if (c.kind == -2) {
      ASSERT_NE(cursor, nullptr) << label;
      // Covers the system cursors 0 to 13. A file that silently fell back to one of them would
      // still give a cursor that is not null, and this comparison of handles would catch it.
      for (int kind = 0; kind <= 13; ++kind)
        EXPECT_NE(cursor->GetHandle(), GUI::GetSystemCursor(kind)) << label;
    } else {
      ASSERT_NE(cursor, nullptr) << label;
      EXPECT_EQ(cursor->GetHandle(), GUI::GetSystemCursor(c.kind)) << label;
    }
    std::string expected;
    if (c.warning != nullptr) {
      expected = c.warning;
      // The folder differs from fixture to fixture, so the expected text gets it at run time. A
      // warning without '@', such as the one for an unknown system cursor, is left as it is.
      if (const auto at = expected.find('@'); at != std::string::npos)
        expected.replace(at, 1, f.folder.string());
      expected += "\n";
    }
    // Level 1 holds the warnings and level 0 has to stay empty: a cursor that cannot be loaded is
    // reported but does not count as an error.
    EXPECT_EQ(f.log.Lines(1), expected) << label;
    EXPECT_EQ(f.log.Lines(0), "") << label;
  }
}

// --- Images and masks -------------------------------------------------------

TEST(SkinUIImageReader, MaskAndMouseMaskLookups) {
  // Each row fixes both the result and the exact requests in their order: the picture with its
  // mask first, then the mouse mask. An "alpha" line means the mouse mask is made from the
  // transparency of the picture file, a "mouse" line that it is read from a file of its own, and
  // no second line that none was asked for.
  const struct {
    TPairs attributes;
    int transparency;
    const char* calls;
  } cases[] = {
      // A ".png" without a mask attribute: no mask; its own transparency
      // makes the mouse mask.
      {{{"image", "sprite.png"}}, 1, "image sprite.png mask - at 1\nalpha sprite.png at 1\n"},
      // Opaque: the mouse mask comes from a file, here the "_mask" companion.
      {{{"image", "plate.png"}}, 0, "image plate.png mask - at 1\nmouse plate_mask.png at 1\n"},
      // The mask gives the picture transparency.
      {{{"image", "plate.png"}, {"ignore_mask_file", "false"}},
       1,
       "image plate.png mask plate_mask.png at 1\nmouse plate_mask.png at 1\n"},
      // Another extension looks for its companion; the test is exact.
      {{{"image", "tile.bmp"}}, 0, "image tile.bmp mask tile_mask.bmp at 1\nmouse tile_mask.bmp at 1\n"},
      {{{"image", "shout.PNG"}}, 0, "image shout.PNG mask shout_mask.PNG at 1\nmouse shout_mask.PNG at 1\n"},
      // An explicit mask attribute wins over the companion.
      {{{"image", "tile.bmp"}, {"image_mask", "plate_mask.png"}},
       0,
       "image tile.bmp mask plate_mask.png at 1\nmouse plate_mask.png at 1\n"},
      {{{"image", "sprite.png"}, {"image_mouse_mask", "plate_mask.png"}},
       1,
       "image sprite.png mask - at 1\nmouse plate_mask.png at 1\n"},
      // No mask files at all, yet transparency still gives the mouse mask.
      {{{"image", "sprite.png"}, {"ignore_mask_files", "true"}},
       1,
       "image sprite.png mask - at 1\nalpha sprite.png at 1\n"},
      {{{"image", "plate.png"}, {"ignore_mask_files", "true"}, {"ignore_mask_file", "false"}},
       0,
       "image plate.png mask - at 1\n"},
      {{{"image", "plate.png"}, {"ignore_mask_file", "true"}},
       0,
       "image plate.png mask - at 1\nmouse plate_mask.png at 1\n"},
      // Without a mouse mask file the mouse follows the transparency of
      // the image file itself, which an opaque file does not have.
      {{{"image", "plate.png"}, {"ignore_mouse_mask_file", "true"}, {"ignore_mask_file", "false"}},
       1,
       "image plate.png mask plate_mask.png at 1\nalpha plate.png at 1\n"},
      {{{"image", "vector.svg"}}, 1, "image vector.svg mask - at 1\nalpha vector.svg at 1\n"},
      // Scales: image_scaling times the pixel scale; invalid ones are 1.
      {{{"image", "sprite.png"}, {"image_scaling", "2"}}, 1, "image sprite.png mask - at 2\nalpha sprite.png at 2\n"},
      {{{"image", "sprite.png"}, {"image_scaling", "-3"}}, 1, "image sprite.png mask - at 1\nalpha sprite.png at 1\n"},
      {{{"image", "sprite.png"}, {"image_scaling", "0"}}, 1, "image sprite.png mask - at 1\nalpha sprite.png at 1\n"},
      {{{"image", "sprite.png"}, {"image_scaling", "nan"}}, 1, "image sprite.png mask - at 1\nalpha sprite.png at 1\n"},
      {{{"image", "sprite.png"}, {"image_scaling", "inf"}}, 1, "image sprite.png mask - at 1\nalpha sprite.png at 1\n"},
      // A missing or corrupt picture loads nothing and is asked once.
      {{{"image", "missing.png"}}, 0, "image missing.png mask - at 1\nmouse  at 1\n"},
      {{{"image", "broken.cur"}}, 0, "image broken.cur mask - at 1\nmouse  at 1\n"},
      // A header claiming 10^10 pixels meets the loader's caps.
      {{{"image", "huge.png"}}, 0, "image huge.png mask - at 1\nmouse  at 1\n"},
      {{}, 0, ""},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    // Companions the lookups find by existence; their content is not read
    // unless the case loads them.
    f.Write("tile.bmp", "");
    f.Write("tile_mask.bmp", "");
    f.Write("shout.PNG", "");
    f.Write("shout_mask.PNG", "");
    const Containers::CNamedAttributes attributes = Attributes(c.attributes);
    // Both pointers start as null so that the deletes at the end of the loop are harmless for a
    // row that loads nothing.
    Graphics::ISharedBitmap* image = nullptr;
    Graphics::ISharedBitmap* mouse = nullptr;
    const int transparency = f.Handler().LoadImageAndMasks(attributes, {"image"}, image, mouse);
    // The requests serve as the label too, because a row has no name and its attributes are
    // awkward to print.
    const std::string label = f.resources.Calls();
    EXPECT_EQ(transparency, c.transparency) << label;
    EXPECT_EQ(f.resources.Calls(), c.calls);
    // Picks the rows with a corrupt or oversized file by their expected text. For these the
    // recorded request alone proves little, so the absence of a picture is checked as well.
    if (std::string(c.calls).find("huge") != std::string::npos ||
        std::string(c.calls).find("broken") != std::string::npos) {
      EXPECT_EQ(image, nullptr) << label;
    }
    delete image;
    delete mouse;
  }
}

// The element's image_scaling and the pixel scale of the skin multiply: 2 * 1.5 gives 3, and both
// the picture and its alpha mask are asked for at 3.
TEST(SkinUIImageReader, ScaleFollowsTheElementAndTheSkin) {
  SReaderFixture f;
  f.ui.pixelScale = 1.5;
  const Containers::CNamedAttributes attributes = Attributes({{"image", "sprite.png"}, {"image_scaling", "2"}});
  Graphics::ISharedBitmap* image = nullptr;
  Graphics::ISharedBitmap* mouse = nullptr;
  EXPECT_EQ(f.Handler().LoadImageAndMasks(attributes, {"image"}, image, mouse), 1);
  EXPECT_EQ(f.resources.Calls(), "image sprite.png mask - at 3\nalpha sprite.png at 3\n");
  ASSERT_NE(image, nullptr);
  // The fixture sprite is 8 pixels wide, so a scale of 3 gives 24. This shows that the scale
  // reaches the pixels and not just the request.
  EXPECT_EQ(image->GetSize().GetWidth(), 24);
  delete image;
  delete mouse;
}

// Within a parse the reader shares again what it loaded for the same files
// at the same scale while the cache's answers stay; anything that may change
// them (a purge, another scale, a mask that fails) asks the cache again.
TEST(SkinUIImageReader, RepeatsShareTheFirstAnswerWhileTheCacheKeepsIt) {
  SReaderFixture f;
  const auto masked = Attributes({{"image", "plate.png"}, {"ignore_mask_file", "false"}});
  // The same pairs in another order and in another object. The step "an equal element" expects no
  // requests for it, so an earlier answer has to be found by what the attributes say, not by their
  // order or by the address of the set.
  const auto equal = Attributes({{"ignore_mask_file", "false"}, {"image", "plate.png"}});
  // A mask that does not decode: the cache keeps no answer with it (and
  // remembers the failed mouse mask).
  f.Write("broken_mask.png", "not a picture");
  const auto failing =
      Attributes({{"image", "sprite.png"}, {"image_mask", "broken_mask.png"}, {"ignore_mask_file", "false"}});
  const char* const maskedCalls = "image plate.png mask plate_mask.png at 1\nmouse plate_mask.png at 1\n";
  const char* const failingCalls = "image sprite.png mask broken_mask.png at 1\nmouse broken_mask.png at 1\n";
  // The steps share one fixture and depend on each other: each expects the state that the steps
  // before it left in the reader and in the cache. Moving or removing one changes what the later
  // ones should ask for. A step with a null function changes nothing before its load.
  const struct {
    const char* step;
    const Containers::CNamedAttributes* attributes;
    std::function<void()> before;
    const char* calls; // asked of the cache by this load
  } steps[] = {
      {"first load", &masked, nullptr, maskedCalls},
      {"repeat", &masked, nullptr, ""},
      {"an equal element", &equal, nullptr, ""},
      {"after a full purge", &masked, [&] { f.resources.PurgeCache(true); }, maskedCalls},
      {"repeat after it", &masked, nullptr, ""},
      {"another scale", &masked, [&] { f.ui.pixelScale = 2; },
       "image plate.png mask plate_mask.png at 2\nmouse "
       "plate_mask.png at 2\n"},
      {"back to the first scale", &masked, [&] { f.ui.pixelScale = 1; }, maskedCalls},
      {"a failing mask", &failing, nullptr, failingCalls},
      {"its repeat", &failing, nullptr, failingCalls},
  };
  // Holds a share of the latest picture the cache was asked for at scale 1, as the reference for
  // the repeats. It is declared after the fixture, so it is released before the cache goes away.
  std::unique_ptr<Graphics::ISharedBitmap> first;
  for (const auto& step : steps) {
    if (step.before)
      step.before();
    // Cleared after the step's own change and before the load, so the comparison below sees the
    // requests of this load alone.
    f.resources.calls.clear();
    Graphics::ISharedBitmap* image = nullptr;
    Graphics::ISharedBitmap* mouse = nullptr;
    const int transparency = f.Handler().LoadImageAndMasks(*step.attributes, {"image"}, image, mouse);
    // Takes ownership at once: the ASSERT below leaves the function on failure, and the bitmaps
    // are released even then.
    std::unique_ptr<Graphics::ISharedBitmap> imageOwned(image), mouseOwned(mouse);
    EXPECT_EQ(f.resources.Calls(), step.calls) << step.step;
    EXPECT_EQ(transparency, 1) << step.step;
    ASSERT_NE(image, nullptr) << step.step;
    // A mask that cannot be decoded costs the element its mouse mask, but the picture itself is
    // still delivered and still reports transparency.
    EXPECT_EQ(mouse != nullptr, step.attributes != &failing) << step.step;
    // An empty text of expected requests marks a repeat. Just the repeats at scale 1 are compared,
    // because the reference is a picture of that scale.
    if (step.attributes != &failing && f.ui.pixelScale == 1 && *step.calls == '\0') {
      // The same bitmap the cache handed out first, through a new sharer.
      ASSERT_NE(first, nullptr);
      // The two sharers must be different objects, since each caller deletes its own, while the
      // equal handles show that they stand for one bitmap. Handing out the same object twice would
      // lead to a double delete.
      EXPECT_NE(image, first.get()) << step.step;
      EXPECT_EQ(image->GetHandle(), first->GetHandle()) << step.step;
    }
    // A load that had to ask the cache becomes the new reference. After the purge, for example,
    // the next repeat has to match the bitmap loaded then and not the one from before.
    if (step.attributes == &masked && f.ui.pixelScale == 1 && *step.calls != '\0')
      first.reset(image->Share());
  }
}

/// Premultiplied BGRA of a 32-bit picture at (x, y).
std::array<int, 4> Pixel(const Graphics::ISharedBitmap& bitmap, int x, int y) {
  // Rows are taken to follow each other without padding. In a picture 8 pixels wide, (2, 5) lies
  // at (5 * 8 + 2) * 4 = byte 168. Casting y first makes the whole product a size_t.
  const std::uint8_t* p = bitmap.GetData() + (std::size_t(y) * bitmap.GetSize().GetWidth() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(SkinUIImageReader, MaskedPixelsAndTransparencyMouseMask) {
  SReaderFixture f;
  Graphics::ISharedBitmap* image = nullptr;
  Graphics::ISharedBitmap* mouse = nullptr;
  // plate.png is opaque (200, 100, 50); its mask keeps the left half.
  const auto masked = Attributes({{"image", "plate.png"}, {"ignore_mask_file", "false"}});
  EXPECT_EQ(f.Handler().LoadImageAndMasks(masked, {"image"}, image, mouse), 1);
  ASSERT_NE(image, nullptr);
  // An ASSERT and not an EXPECT, because Pixel would read the wrong bytes, or read past the end,
  // with any other depth.
  ASSERT_EQ(image->GetBitsPerPixel(), 32);
  for (const auto& [x, y] : {std::pair{1, 1}, {2, 5}, {3, 6}})
    EXPECT_EQ(Pixel(*image, x, y), (std::array<int, 4>{50, 100, 200, 255})) << x << "," << y;
  // Columns 3 and 4 lie on either side of the mask's edge. As the colours are premultiplied, a
  // clear pixel has to be zero in all four bytes; one that kept its colour with an alpha of 0
  // would fail.
  for (const auto& [x, y] : {std::pair{4, 1}, {5, 5}, {6, 6}})
    EXPECT_EQ(Pixel(*image, x, y), (std::array<int, 4>{0, 0, 0, 0})) << x << "," << y;
  // Released here because the next load puts its results into the same two variables, and the
  // first pair would otherwise be lost.
  delete image;
  delete mouse;
  // sprite.png: the top half opaque, the bottom half clear.
  EXPECT_EQ(f.Handler().LoadImageAndMasks(Attributes({{"image", "sprite.png"}}), {"image"}, image, mouse), 1);
  ASSERT_NE(mouse, nullptr);
  std::unique_ptr<Graphics::IRGBPixelAccess> hits(mouse->CreatePixelAccess());
  ASSERT_NE(hits, nullptr);
  // Row 1 lies in the opaque half and row 6 in the clear one. The mouse mask is white where the
  // picture can be hit and black where the mouse passes through.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(hits->GetPixel({x, 1}), (Graphics::RGBColor{255, 255, 255})) << x;
    EXPECT_EQ(hits->GetPixel({x, 6}), (Graphics::RGBColor{0, 0, 0})) << x;
  }
  delete image;
  delete mouse;
}

// Stands in for a widget with several state pictures. It owns what it is given, as the interface
// hands over raw pointers, and notes the order in which the states arrive.
class CRecordingImageList : public DataModel::Controls::IStateImageList {
public:
  ~CRecordingImageList() override {
    for (auto& [image, mouse] : slots) {
      delete image;
      delete mouse;
    }
  }
  // The index must be 0 to 4 and is not checked. A picture set earlier for the same state is
  // deleted before the new pair takes its place. The last argument, which is unnamed, is ignored.
  void SetStateImage(int index, Graphics::ISharedBitmap* image, Graphics::ISharedBitmap* mouse, int) override {
    delete slots[index].first;
    delete slots[index].second;
    slots[index] = {image, mouse};
    // Each index is one digit, so the calls form a readable text: "10" means that state 1 was set
    // first and state 0 after it.
    order += std::to_string(index);
  }
  void UpdateImages() override { ++updates; }
  std::pair<Graphics::ISharedBitmap*, Graphics::ISharedBitmap*> slots[5] = {};
  std::string order;
  int updates = 0;
};

TEST(SkinUIImageReader, StateImagesGoToTheirIndexes) {
  // From the rows, image sets state 1, image_disabled 0, image_focus 2, image_hover 3 and
  // image_pushed 4. The row with all five expects "10324", so the normal picture comes first and
  // hover before focus. An empty text means that a picture which fails to load is not passed on at
  // all, not even as null.
  const struct {
    TPairs attributes;
    const char* order;
  } cases[] = {
      // No companions beside sprite.png: only the normal state.
      {{{"image", "sprite.png"}}, "1"},
      {{{"image", "sprite.png"}, {"image_disabled", "button_disabled.png"}}, "10"},
      // Companions by name: button_disabled, _hover and _pushed exist.
      {{{"image", "button.png"}}, "1034"},
      {{{"image", "sprite.png"},
        {"image_disabled", "button_disabled.png"},
        {"image_hover", "button_hover.png"},
        {"image_focus", "button_pushed.png"},
        {"image_pushed", "button_pushed.png"}},
       "10324"},
      {{{"image", "missing.png"}}, ""},
      {{{"image", "huge.png"}, {"image_hover", "broken.cur"}}, ""},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    CRecordingImageList list;
    EXPECT_TRUE(f.Handler().ReadStateImages(list, Attributes(c.attributes)));
    EXPECT_EQ(list.order, c.order);
    // The list is told to refresh once, after any number of pictures and also after none, and the
    // reader still reports success.
    EXPECT_EQ(list.updates, 1);
  }
}

// --- Fonts and text ---------------------------------------------------------

TEST(SkinUIFontReader, SizesModesAndStyles) {
  // The pixel scale is 1.5 here and applies to sizes given as numbers: "12" gives 18 and "+4"
  // gives 11 + 6 = 17. Percentages work on the current 11 without the scale and drop the fraction,
  // so 50% of 11 is 5 and 150% is 16. Results are held between 0 and kMaxExtent, even for digits
  // too many for an integer. The members with initialisers let a row state just what differs from
  // the default.
  const struct {
    TPairs attributes;
    int size;     // from a current size of 11
    int sizeMode; // from an inherited mode of 0
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int quality = 1;
  } cases[] = {
      {{{"font_size", "12"}}, 18, 0},
      {{{"font_size", "-12"}}, 0, 0}, // 11 - 18
      {{{"font_size", "+4"}}, 17, 0},
      {{{"font_size", "+-5"}}, 11, 0}, // no integer after the first sign
      {{{"font_size", "50%"}}, 5, 0},
      {{{"font_size", "150%"}}, 16, 0},
      {{{"font_size", "0%"}}, 0, 0},
      {{{"font_size", "1000000000"}}, CSkinUIElementsHandler::kMaxExtent, 0},
      {{{"font_size", "-1000000000"}}, 0, 0},
      {{{"font_size", "1000000000%"}}, CSkinUIElementsHandler::kMaxExtent, 0},
      {{{"font_size", "99999999999999999999999"}}, CSkinUIElementsHandler::kMaxExtent, 0},
      {{{"font_size", "abc"}, {"font_height", "10"}}, 15, 0},
      {{{"font_size", "abc"}}, 11, 0},
      {{{"font_height", "1"}}, 2, 0}, // 1.5 rounds away from zero
      {{{"font_size_mode", "character"}}, 11, 1},
      {{{"font_size_mode", "Character"}, {"font_size", "4"}}, 6, 0},
      {{{"font_weight", "bold"}, {"font_style", "italic"}, {"text_decoration", "underline"}}, 11, 0, 700, true, true},
      {{{"font_weight", "heavy"}, {"font_style", "oblique"}, {"text_decoration", "blink"}}, 11, 0},
      {{{"font_quality", "cleartype"}}, 11, 0, 400, false, false, 2},
      {{{"font_quality", "no_anti_alias"}}, 11, 0, 400, false, false, 3},
      {{{"font_quality", "default"}}, 11, 0, 400, false, false, 0},
      {{{"font_quality", "ClearType"}}, 11, 0, 400, false, false, 1},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    f.ui.pixelScale = 1.5;
    CSkinUIElementsHandler::SFontHolder holder;
    // The starting size that relative and percent sizes build on. Being odd, it makes 50% and 150%
    // end in a half, which shows how they are rounded.
    holder.font.size = 11;
    const Containers::CNamedAttributes attributes = Attributes(c.attributes);
    f.Handler().ReadFontAttributes(holder, attributes);
    const std::string label = attributes.GetValue("font_size") != nullptr ? attributes.GetValue("font_size") : "-";
    EXPECT_EQ(holder.font.size, c.size) << label;
    EXPECT_EQ(holder.sizeMode, c.sizeMode) << label;
    // The unit in the font description has to follow the mode kept by the holder; the two are
    // stored apart and would otherwise drift.
    EXPECT_EQ(holder.font.sizeUnit, c.sizeMode) << label;
    EXPECT_EQ(holder.font.weight, c.weight) << label;
    EXPECT_EQ(holder.font.italic, c.italic) << label;
    EXPECT_EQ(holder.font.underline, c.underline) << label;
    EXPECT_EQ(holder.font.quality, c.quality) << label;
    // The reader is called directly here, outside a parsed skin, and even sizes that cannot be
    // read leave no warning.
    EXPECT_EQ(f.log.Lines(1), "") << label;
  }
}

TEST(SkinUIFontReader, MixingModesWarnsOnceForRelativeAndPercentSizes) {
  // A percentage or a signed size is worked out from the inherited size, which is in another unit
  // when this element changes the mode, so the outcome may surprise. A plain "12" does not use the
  // inherited size and gives no warning. Nor does a percentage inside a ROW that has already set
  // the mode.
  const struct {
    const char* element;
    const char* warnings;
  } cases[] = {
      {R"(<TEXT font_size_mode="character" font_size="120%"/>)",
       "TEXT font_size=120%: mixing font size modes may result in unexpected font size\n"},
      {R"(<TEXT font_size_mode="character" font_size="+2"/>)",
       "TEXT font_size=+2: mixing font size modes may result in unexpected font size\n"},
      {R"(<TEXT font_size_mode="character" font_size="12"/>)", ""},
      {R"(<TEXT font_size="120%"/>)", ""},
      // The enclosing element chose the mode already: no mixing below it.
      {R"(<ROW font_size_mode="character"><TEXT font_size_mode="character" font_size="50%"/></ROW>)", ""},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    // The joined text is a temporary that lives until the end of this whole expression, so its
    // c_str() stays valid for the call. Parsing has to succeed in spite of the warnings; the
    // errors are printed if it does not.
    EXPECT_TRUE(f.factory->ParseSkinString((std::string("<SKIN>") + c.element + "</SKIN>").c_str(), nullptr))
        << f.log.Lines(0);
    EXPECT_EQ(f.log.Lines(1), c.warnings) << c.element;
  }
}

// Follows a size all the way to the font that is really used: 12 times the scale of 1.5 is 18, and
// with the "character" mode that has to come out as the em height. The family depends on the
// platform answering a request for Arial with DejaVu Sans.
TEST(SkinUIFontReader, ArialAtTwelveAndAScaleOfOneAndAHalfIsDejaVuSansOf18Pixels) {
  SReaderFixture f;
  f.ui.pixelScale = 1.5;
  CSkinUIElementsHandler::SFontHolder holder = f.Handler().MakeFontHolder();
  f.Handler().ReadFontAttributes(
      holder, Attributes({{"font_face", "Arial"}, {"font_size", "12"}, {"font_size_mode", "character"}}));
  Graphics::CFont font;
  font.GetDescription()->SetFaceName(holder.font.faceName.c_str());
  // Size and unit go together; 18 with the unit of the other mode would describe a font of a
  // different height.
  font.GetDescription()->SetSize(holder.font.size, holder.font.sizeUnit);
  const platform::gui::Font* resolved = font.GetHandle();
  ASSERT_NE(resolved, nullptr);
  ASSERT_FALSE(resolved->isNull());
  EXPECT_EQ(resolved->family(), "DejaVu Sans");
  EXPECT_DOUBLE_EQ(resolved->metrics().emHeight, 18.0);
}

TEST(SkinUITextReader, FittingBreakingAndAlignment) {
  // The values are matched by exact case, and one that is not known falls back to the default:
  // "Ellipsis" gives fit 0, "TRUE" leaves the flags at 1 and "Right" leaves the horizontal
  // alignment at 1.
  const struct {
    TPairs attributes;
    int fit;
    int flags;
    int h;
    int v;
  } cases[] = {
      {{}, 0, 1, 1, 1},
      {{{"fit_text", "truncate"}}, 1, 1, 1, 1},
      {{{"fit_text", "ellipsis"}}, 2, 1, 1, 1},
      {{{"fit_text", "abbreviate"}}, 3, 1, 1, 1},
      {{{"fit_text", "Ellipsis"}}, 0, 1, 1, 1},
      {{{"multiline", "true"}, {"word_break", "true"}}, 0, 2, 1, 1},
      {{{"multiline", "TRUE"}}, 0, 1, 1, 1},
      {{{"text_h_align", "left"}, {"text_v_align", "top"}}, 0, 1, 0, 0},
      {{{"text_h_align", "right"}, {"text_v_align", "bottom"}}, 0, 1, 2, 2},
      {{{"text_h_align", "Right"}, {"text_v_align", "middle"}}, 0, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    // Colour and angle are set on the enclosing scope and not in the rows, so finding them on the
    // drawer proves that they are inherited. The scope has to be started before the reader runs.
    Containers::CNamedAttributes scope = Attributes({{"text_color", "#102030"}, {"font_escapement", "90"}});
    f.Handler().StartElementScope(scope);
    Graphics::CTextDrawer drawer(nullptr);
    EXPECT_TRUE(f.Handler().ReadTextAttributes(drawer, Attributes(c.attributes)));
    EXPECT_EQ(drawer.GetFitMode(), c.fit);
    const Graphics::CTextOptions options = drawer.GetTextOptions();
    EXPECT_EQ(options.flags, c.flags);
    EXPECT_EQ(options.horizontalAlignment, c.h);
    EXPECT_EQ(options.verticalAlignment, c.v);
    EXPECT_EQ(options.angle, 90.0);
    EXPECT_FALSE(drawer.IsAutoWidth());
    EXPECT_FALSE(drawer.IsAutoHeight());
    EXPECT_TRUE(drawer.IsTransparentBackground());
    // Red and blue differ in #102030, so a swap of the two channels would be noticed.
    EXPECT_EQ(drawer.GetColor().red, 0x10);
    EXPECT_EQ(drawer.GetColor().blue, 0x30);
    ASSERT_NE(drawer.GetFont(), nullptr);
  }
}

TEST(SkinUIEditBoxReader, BackgroundsEdgesAndChangeOnType) {
  // The colour used while editing follows the normal background unless it has its own attribute,
  // but not the other way round: background_edit_color alone leaves the normal one white. A colour
  // without '#' is ignored. show_edges changes for the exact text "false" and change_on_type for
  // "true", so "no" and "yes" keep the defaults.
  const struct {
    TPairs attributes;
    std::uint32_t background;
    std::uint32_t editing;
    bool edges;
    bool changeOnType;
  } cases[] = {
      {{}, 0xFFFFFF, 0xFFFFFF, true, false},
      {{{"background_color", "#112233"}}, 0x112233, 0x112233, true, false},
      {{{"background_color", "#112233"}, {"background_edit_color", "#445566"}}, 0x112233, 0x445566, true, false},
      {{{"background_edit_color", "#445566"}}, 0xFFFFFF, 0x445566, true, false},
      {{{"background_color", "112233"}}, 0xFFFFFF, 0xFFFFFF, true, false},
      {{{"show_edges", "false"}, {"change_on_type", "true"}}, 0xFFFFFF, 0xFFFFFF, false, true},
      {{{"show_edges", "no"}, {"change_on_type", "yes"}}, 0xFFFFFF, 0xFFFFFF, true, false},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    // Text colour and font face come from the scope alone, as no row sets them; this checks
    // inheritance together with the box's own attributes.
    Containers::CNamedAttributes scope = Attributes({{"text_color", "#A0B0C0"}, {"font_face", "Serif"}});
    f.Handler().StartElementScope(scope);
    GUI::Widgets::CTextEditBoxBase box(nullptr);
    EXPECT_TRUE(f.Handler().ReadEditBoxAttributes(box, Attributes(c.attributes)));
    EXPECT_EQ(box.GetTextColor(), 0xA0B0C0u);
    EXPECT_EQ(box.GetBackgroundColor(), c.background);
    EXPECT_EQ(box.GetEditBackgroundColor(), c.editing);
    EXPECT_EQ(box.GetShowEdges(), c.edges);
    EXPECT_EQ(box.GetChangeOnType(), c.changeOnType);
    ASSERT_NE(box.GetFont(), nullptr);
    EXPECT_STREQ(box.GetFont()->GetDescription()->GetFaceName(), "Serif");
  }
}

TEST(SkinUITooltipReader, ColoursDelaysAndFont) {
  // The value -1 has two uses in the rows: for the delays it is the value really expected, while
  // for the size it means the size of the default font. A delay that is not a number, such as
  // "soon", leaves -1, and "True" does not count as "true".
  const struct {
    TPairs attributes;
    std::int64_t background;
    std::int64_t text;
    int delay;
    int showTime;
    bool onClick;
    int size;
  } cases[] = {
      // The system tooltip colours, the tip's own delays.
      {{}, 0xFFFFE1, 0x000000, -1, -1, false, -1},
      {{{"background_color", "#010203"}, {"text_color", "#040506"}}, 0x010203, 0x040506, -1, -1, false, -1},
      {{{"delay_ms", "250"}, {"show_time_ms", "4000"}, {"show_on_click", "true"}}, 0xFFFFE1, 0, 250, 4000, true, -1},
      {{{"delay_ms", "soon"}, {"show_on_click", "True"}}, 0xFFFFE1, 0, -1, -1, false, -1},
      {{{"font_size", "10"}}, 0xFFFFE1, 0, -1, -1, false, 10},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    GUI::Widgets::CTooltipBase tooltip(nullptr, 0);
    f.Handler().ReadTooltipAttributes(tooltip, Attributes(c.attributes));
    EXPECT_EQ(tooltip.GetBackgroundColor(), c.background);
    EXPECT_EQ(tooltip.GetTextColor(), c.text);
    EXPECT_EQ(tooltip.GetInitialDelay(), c.delay);
    EXPECT_EQ(tooltip.GetShowTime(), c.showTime);
    EXPECT_EQ(tooltip.GetShowOnClick(), c.onClick);
    ASSERT_NE(tooltip.GetFont(), nullptr);
    const int defaultSize = Graphics::GetDefaultFontDescription().GetSize();
    // With no window around, the tip's font starts from the default description, so a row without
    // font_size has to end at that size.
    EXPECT_EQ(tooltip.GetFont()->GetDescription()->GetSize(), c.size < 0 ? defaultSize : c.size);
  }
}

// --- Native widgets ----------------------------------------------------------

/// A panel telling how it was asked to draw and update.
class CRecordingPanel : public GUI::Widgets::CPanelWidget {
public:
  void SetDoubleBuffered(EDoubleBuffer m) override {
    mode = m;
    CPanelWidget::SetDoubleBuffered(m);
  }
  void SetAutoUpdate(bool on) override {
    autoUpdate = on;
    CPanelWidget::SetAutoUpdate(on);
  }
  void AddDragSource(GUI::IDragDropSource* source) override {
    sources.push_back(source);
    CPanelWidget::AddDragSource(source);
  }
  // Lets a test put its own drawer in place of the panel's; with null the panel's usual one is
  // used. The drawer is borrowed and must stay alive while it is drawn through.
  Graphics::I2DDrawer* GetDrawer() override { return drawer != nullptr ? drawer : CPanelWidget::GetDrawer(); }
  std::optional<EDoubleBuffer> mode;
  std::optional<bool> autoUpdate;
  std::vector<GUI::IDragDropSource*> sources;
  Graphics::I2DDrawer* drawer = nullptr;
};

/// A drawer telling what it was asked.
class CRecordingDrawer : public Graphics::I2DDrawer {
public:
  void Draw(Graphics::IDrawSurface&) override {}
  bool HitTest(const Core::C2DPoint& point) override { return point.GetX() < 5; }
  bool SetOpacity(double value) override {
    opacities.push_back(value);
    return answer;
  }
  std::vector<double> opacities;
  bool answer = true;
};

TEST(SkinUINativeWidgetReader, DoubleBufferingAndAutomaticUpdate) {
  using E = GUI::IWidget::EDoubleBuffer;
  const struct {
    TPairs attributes;
    E mode;
  } cases[] = {
      {{}, E::kSystem},
      {{{"offscreen_type", "card"}}, E::kOn},
      {{{"offscreen_type", "none"}}, E::kOff},
      {{{"offscreen_type", "Card"}}, E::kSystem},
      // Either switch with any text but "true" turns buffering off.
      {{{"offscreen_type", "card"}, {"buffered", "yes"}}, E::kOff},
      {{{"offscreen_type", "card"}, {"buffered", "true"}, {"anti_flicker", "true"}}, E::kOn},
      {{{"anti_flicker", "false"}}, E::kOff},
      {{{"anti_flicker", ""}}, E::kOff},
  };
  // The whole table runs at both levels to show that nesting does not influence the buffering
  // mode, while it does decide whether SetAutoUpdate is called.
  for (int level : {1, 2}) {
    for (const auto& c : cases) {
      SReaderFixture f;
      f.ui.level = level;
      CRecordingPanel panel;
      EXPECT_TRUE(f.Handler().ReadNativeWidgetAttributes(panel, Attributes(c.attributes)));
      // Tells a mode that was set from one that was not asked for, and protects the dereference
      // below.
      ASSERT_TRUE(panel.mode.has_value());
      EXPECT_EQ(*panel.mode, c.mode);
      // Only a skin inside another switches automatic update on.
      EXPECT_EQ(panel.autoUpdate, level > 1 ? std::optional<bool>(true) : std::nullopt);
    }
  }
}

TEST(SkinUINativeWidgetReader, ADragShowsTheWidgetItself) {
  SReaderFixture f;
  // The parameter 'a' has to exist in the model before the widget names it in drag_source_ids, or
  // there would be nothing to connect.
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><MODEL><PARAM id='a'/></MODEL></SKIN>", nullptr));
  CRecordingPanel panel;
  panel.SetSize({30, 12});
  EXPECT_TRUE(f.Handler().ReadNativeWidgetAttributes(panel, Attributes({{"drag_source_ids", "a"}})));
  // The source is connected when the model links (a second build of the
  // whole model, whose other stages are not what this test looks at).
  f.Handler().GetModelFactory().BuildModel();
  ASSERT_EQ(panel.sources.size(), 1u);
  // The drag image is reached through its interface; the cast checks that it is the kind that
  // draws a widget, and ASSERT stops before a null is used.
  auto* image = dynamic_cast<CRecursiveWidgetGraphics*>(panel.sources[0]->GetDragImage());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(&image->GetWidget(), static_cast<GUI::IWidget*>(&panel));
  // Size and transparency are the widget's, both ways.
  EXPECT_EQ(image->GetSize(), Core::C2DSize(30, 12));
  image->SetSize({40, 10});
  EXPECT_EQ(panel.GetSize(), Core::C2DSize(40, 10));
  EXPECT_EQ(image->GetSizeChangedEvent(), panel.GetSizeChangedEvent());
  EXPECT_EQ(image->IsTransparent(), panel.IsTransparent());
  // Drawing goes to the widget's drawer, faded by the widget's opacity.
  CRecordingDrawer drawer;
  panel.drawer = &drawer;
  panel.SetOpacity(0.5f);
  // The asked 0.5 times the panel's 0.5 gives the 0.25 that the drawer receives. The call returns
  // false although the drawer answered true; with child windows, in the next test, the drawer's
  // own answer comes back.
  EXPECT_FALSE(image->SetOpacity(0.5));
  EXPECT_EQ(drawer.opacities, (std::vector<double>{0.25}));
  EXPECT_TRUE(image->HitTest({2, 2}));
  EXPECT_FALSE(image->HitTest({7, 2}));
  // No drag source: no picture made for one.
  CRecordingPanel plain;
  // Compared with the count after a read that names no drag source: a drag picture created
  // needlessly would show up as one more object in the model.
  const std::size_t objects = f.ObjectCount();
  EXPECT_TRUE(f.Handler().ReadNativeWidgetAttributes(plain, Attributes({})));
  EXPECT_TRUE(plain.sources.empty());
  EXPECT_EQ(f.ObjectCount(), objects);
}

TEST(SkinUINativeWidgetReader, ADragImageOverChildWindowsIsDrawnOpaque) {
  // Declared first so that the panel and its child are destroyed before the scene that made their
  // windows.
  Wicker::Testing::CWidgetScene scene;
  CRecordingPanel panel;
  GUI::Widgets::CPanelWidget child;
  platform::gui::Window* window = scene.Create(panel, nullptr, {0, 0, 60, 40});
  ASSERT_NE(window, nullptr);
  // It is this child window that changes the result. Fading would give 0.4 * 0.5 = 0.2, but the
  // drawer has to be asked for 1.0 both times.
  ASSERT_NE(scene.Create(child, window, {5, 5, 10, 10}), nullptr);
  CRecordingDrawer drawer;
  panel.drawer = &drawer;
  panel.SetOpacity(0.5f);
  CRecursiveWidgetGraphics image(panel);
  // The child windows cannot be faded: full opacity, the drawer's answer.
  EXPECT_TRUE(image.SetOpacity(0.4));
  drawer.answer = false;
  EXPECT_FALSE(image.SetOpacity(0.4));
  EXPECT_EQ(drawer.opacities, (std::vector<double>{1.0, 1.0}));
}

TEST(SkinUIWidgetReader, VisibilityFocusOpacityAndCursor) {
  // visible turns off for the exact text "false", and auto_focus turns on for any text but
  // "false", so "no" switches it on. Opacity takes a fraction or a percentage and is held between
  // 0 and 1: 150% gives 1 and -1 gives 0.
  const struct {
    TPairs attributes;
    bool visible;
    bool autoFocus;
    float opacity;
  } cases[] = {
      {{}, true, false, 0.25f},
      {{{"visible", "false"}}, false, false, 0.25f},
      {{{"visible", "FALSE"}}, true, false, 0.25f},
      {{{"auto_focus", "no"}}, true, true, 0.25f},
      {{{"auto_focus", "false"}}, true, false, 0.25f},
      {{{"opacity", "50%"}}, true, false, 0.5f},
      {{{"opacity", "150%"}}, true, false, 1.0f},
      {{{"opacity", "-1"}}, true, false, 0.0f},
      {{{"opacity", "0.75"}}, true, false, 0.75f},
      // Empty: left as it was.
      {{{"opacity", ""}}, true, false, 0.25f},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    CRecordingPanel panel;
    // The panel starts out hidden and at an opacity of 0.25. A row without attributes expects it
    // visible at 0.25, so the reader writes the visibility even when the attribute is absent but
    // leaves the opacity alone.
    panel.SetVisible(false);
    panel.SetOpacity(0.25f);
    EXPECT_TRUE(f.Handler().ReadWidgetAttributes(panel, Attributes(c.attributes), nullptr));
    EXPECT_EQ(panel.GetVisible(), c.visible);
    EXPECT_EQ(panel.GetAutoFocus(), c.autoFocus);
    EXPECT_FLOAT_EQ(panel.GetOpacity(), c.opacity);
    // No row has an id, so nothing may have been added to the model.
    EXPECT_EQ(f.ObjectCount(), 0u);
  }
  SReaderFixture f;
  CRecordingPanel panel;
  EXPECT_TRUE(f.Handler().ReadWidgetAttributes(panel, Attributes({{"cursor", "system::Ibeam"}}), nullptr));
  ASSERT_NE(panel.GetCursor(), nullptr);
}

TEST(SkinUIWidgetReader, PublishesOnlyWhatTheSkinRefersTo) {
  {
    SReaderFixture f;
    f.Require("w.focus");
    CRecordingPanel panel;
    // The id "w" makes several names possible, such as w.focus and w.opacity. Just the required
    // one appears, which the count of 1 confirms.
    EXPECT_TRUE(f.Handler().ReadWidgetAttributes(panel, Attributes({{"id", "w"}}), nullptr));
    EXPECT_EQ(f.ObjectCount(), 1u);
    ASSERT_NE(f.Writable("w.focus"), nullptr);
  }
  {
    SReaderFixture f;
    f.Require("w.mouse_over;w.opacity");
    CRecordingPanel panel;
    panel.SetOpacity(0.5f);
    EXPECT_TRUE(f.Handler().ReadWidgetAttributes(panel, Attributes({{"id", "w"}}), nullptr));
    EXPECT_EQ(f.ObjectCount(), 2u);
    // The mouse is read, never written; the opacity goes both ways.
    ASSERT_NE(f.Param("w.mouse_over"), nullptr);
    EXPECT_EQ(f.Writable("w.mouse_over"), nullptr);
    EXPECT_EQ(f.Param("w.mouse_over")->GetValue(), 0.0);
    EXPECT_EQ(f.Param("w.opacity")->GetValue(), 0.5);
    // Writing the published value has to reach the widget at once; the value read before it shows
    // the other direction.
    f.Writable("w.opacity")->SetValue(0.25);
    EXPECT_FLOAT_EQ(panel.GetOpacity(), 0.25f);
  }
  {
    // Without an id nothing is published, whatever is referred.
    SReaderFixture f;
    // These are the names an empty id would form. Requiring them makes sure that the missing id is
    // what prevents publication, and not the lack of a reference.
    f.Require(".focus;.opacity");
    CRecordingPanel panel;
    EXPECT_TRUE(f.Handler().ReadWidgetAttributes(panel, Attributes({{"id", ""}}), nullptr));
    EXPECT_EQ(f.ObjectCount(), 0u);
  }
}

TEST(SkinUIEditBoxReader, PlacedAtItsSizeAndRegistered) {
  // Without attributes the box is 100 by 20. A negative width becomes 0, a height of 99999 is cut
  // to 16384, and text that is not a number leaves the default.
  const struct {
    TPairs attributes;
    int width;
    int height;
  } cases[] = {
      {{{"id", "e"}}, 100, 20},
      {{{"id", "e"}, {"width", "150"}, {"height", "30"}}, 150, 30},
      {{{"id", "e"}, {"width", "-5"}}, 0, 20},
      {{{"id", "e"}, {"height", "99999"}}, 100, 16384},
      {{{"id", "e"}, {"width", "wide"}}, 100, 20},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    GUI::Widgets::CTextEditBoxBase box(nullptr);
    // Taken before the reader runs so that the check is about growth and does not depend on what
    // the handler already holds.
    const CSkinUIElementsHandler::TDepths before = f.Handler().GetStackDepths();
    EXPECT_TRUE(f.Handler().ReadEditBoxAttributes(box, Attributes(c.attributes)));
    const CSkinUIElementsHandler::TDepths after = f.Handler().GetStackDepths();
    // One level each of layout, parent and position; nothing else moves.
    const std::vector<std::size_t> grown = {1, 0, 0, 1, 1, 0, 0, 0, 0, 0};
    // Guards the loop below, which indexes all three lists alike. A new stack in the handler has
    // to get an entry in the list above.
    ASSERT_EQ(after.size(), grown.size());
    for (std::size_t i = 0; i < grown.size(); ++i)
      EXPECT_EQ(after[i], before[i] + grown[i]) << i;
    Layout::IGroupLayoutCell* cell = f.Handler().GetCurrentLayout();
    ASSERT_NE(cell, nullptr);
    auto* group = dynamic_cast<Layout::CGroupLayoutCell*>(cell);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetPresetSize(), Core::C2DSize(c.width, c.height));
    // The size has to be in the layout cell and on the box itself, so the box is right even before
    // a layout has run.
    EXPECT_EQ(box.GetSize(), Core::C2DSize(c.width, c.height));
    // Children of the box go into it; it has none yet.
    EXPECT_EQ(f.Handler().GetCurrentParent().native, static_cast<void*>(static_cast<GUI::IWidget*>(&box)));
    EXPECT_EQ(f.Handler().GetCurrentPosition().native, nullptr);
    EXPECT_EQ(f.ui.widgets["e"], static_cast<GUI::IWidgetBase*>(&box));
  }
}

// The window of the box is not made while the skin is read. The reader puts the creation into the
// open list, which runs when the host opens, so the order is: closed list, root context, read,
// post-open commands, opened list, execute.
TEST(SkinUIEditBoxReader, CreatedInItsWindowWhenTheWindowOpens) {
  Wicker::Testing::CWidgetScene scene;
  GUI::CGenericWindow host;
  host.SetSize({300, 200});
  ASSERT_TRUE(host.Create(GUI::kNoWindow));
  {
    // Declared before the fixture, so the list outlives the handler that keeps a pointer to it
    // through the root context.
    CWidgetOpenList list;
    list.SetOpened(false);
    SReaderFixture f;
    // Gives the reader the window to create in and the list to put the creation into. It must be
    // set before the box is read.
    CSkinUIElementsHandler::CHandlerState state;
    state.parent.window = static_cast<GUI::IWindow*>(&host);
    state.openList = &list;
    f.Handler().SetRootContext(state);
    GUI::Widgets::CTextEditBoxBase box(nullptr);
    EXPECT_TRUE(f.Handler().ReadEditBoxAttributes(box, Attributes({{"width", "120"}, {"height", "24"}})));
    EXPECT_FALSE(box.HasHandle());
    // The skin's cells are laid out before its window shows.
    f.Handler().ExecutePostOpenCommands();
    list.SetOpened(true);
    EXPECT_TRUE(list.Execute());
    scene.Pump();
    EXPECT_TRUE(box.HasHandle());
    EXPECT_EQ(box.GetSize(), Core::C2DSize(120, 24));
    // The box's window goes first, and the block ends the box, the fixture and the list before the
    // host's own window is destroyed.
    box.DestroyWindow();
  }
  host.DestroyWindow();
}

TEST(SkinUITooltipFont, TheTipsFontOnceWithoutAWindowTheDefault) {
  {
    SReaderFixture f;
    const Graphics::IFont& font = f.Handler().GetTooltipFont();
    // The same address on the second call shows that the font is kept and not made anew for each
    // tooltip.
    EXPECT_EQ(&f.Handler().GetTooltipFont(), &font);
    const Graphics::IFontDescription& fallback = Graphics::GetDefaultFontDescription();
    EXPECT_STREQ(font.GetDescription()->GetFaceName(), fallback.GetFaceName());
    EXPECT_EQ(font.GetDescription()->GetSize(), fallback.GetSize());
  }
  Wicker::Testing::CWidgetScene scene;
  // What a tip drawn on this back end uses, asked of a tip directly.
  GUI::Widgets::CPanelWidget panel;
  ASSERT_NE(scene.Create(panel, nullptr, {0, 0, 50, 20}), nullptr);
  GUI::Widgets::CTooltip tip;
  ASSERT_TRUE(tip.CreateNativeWindow(&panel));
  const Graphics::IFontDescription& drawn = *tip.GetFont()->GetDescription();
  // Made after the scene has a window: a handler asked without one, as in the block above, answers
  // with the default font.
  SReaderFixture f;
  const Graphics::IFont& font = f.Handler().GetTooltipFont();
  EXPECT_STREQ(font.GetDescription()->GetFaceName(), drawn.GetFaceName());
  EXPECT_EQ(font.GetDescription()->GetSize(), drawn.GetSize());
  // The tooltip reader starts from it: 200% doubles the tip's size.
  GUI::Widgets::CTooltipBase tooltip(nullptr, 0);
  // A percentage makes the starting size visible: it doubles to exactly the tip's size times two
  // only if the reader began with the tip's font. The face, which is not given, has to stay the
  // same.
  f.Handler().ReadTooltipAttributes(tooltip, Attributes({{"font_size", "200%"}}));
  EXPECT_EQ(tooltip.GetFont()->GetDescription()->GetSize(), drawn.GetSize() * 2);
  EXPECT_STREQ(tooltip.GetFont()->GetDescription()->GetFaceName(), drawn.GetFaceName());
}

// --- Viewer configurations --------------------------------------------------

TEST(SkinUIViewerReader, ConfigurationAttributes) {
  // The count is stored with its own rule: "0" gives one position, "-1" keeps the count that was
  // there (7) and "-2" gives -1 for continuous. With the prefix "x_" the prefixed names win, so
  // x_zoom of 2 is taken and the plain zoom of 3 is ignored.
  const struct {
    TPairs attributes;
    const char* prefix;
    int positions;
    float zoom;
    float offset;
    bool log;
    bool reverse;
    bool useCurve;
  } cases[] = {
      {{}, nullptr, 7, 1.0f, 0.0f, false, false, true},
      {{{"positions_count", "0"}}, nullptr, 1, 1.0f, 0.0f, false, false, true}, // one position
      {{{"positions_count", "-1"}}, nullptr, 7, 1.0f, 0.0f, false, false, true},
      {{{"positions_count", "-2"}}, nullptr, -1, 1.0f, 0.0f, false, false, true}, // continuous
      {{{"scale", "log"}, {"reverse", "true"}, {"use_parameter_curve", "false"}}, nullptr, 7, 1, 0, true, true, false},
      {{{"scale", "LOG"}, {"reverse", "TRUE"}, {"use_parameter_curve", "no"}}, nullptr, 7, 1, 0, false, false, true},
      // Any value reaches the configuration as read.
      {{{"zoom", "250"}, {"offset", "-3.5"}}, nullptr, 7, 250.0f, -3.5f, false, false, true},
      {{{"x_zoom", "2"}, {"zoom", "3"}, {"x_positions_count", "5"}}, "x_", 5, 2.0f, 0.0f, false, false, true},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    CParamViewerConfig config;
    // A count that no row asks for, so a 7 afterwards means that the reader left it alone.
    config.SetPositionsCount(7);
    EXPECT_TRUE(f.Handler().ReadParamViewerConfig(config, Attributes(c.attributes), c.prefix));
    EXPECT_EQ(config.GetPositionsCount(), c.positions);
    EXPECT_EQ(config.GetZoom(), c.zoom);
    EXPECT_EQ(config.GetOffset(), c.offset);
    EXPECT_EQ(config.GetLogScale(), c.log);
    EXPECT_EQ(config.IsReverse(), c.reverse);
    EXPECT_EQ(config.GetUseParameterCurve(), c.useCurve);
  }
  SReaderFixture f;
  CParamViewerConfig config;
  f.Handler().ReadParamViewerConfig(config,
                                    Attributes({{"response_curve", "exp2"},
                                                {"enable_positions_zoom", "true"},
                                                {"positions_zoom_base_factor", "4"},
                                                {"max_positions_zoom", "16"}}),
                                    nullptr);
  EXPECT_EQ(config.GetResponseCurve(), DataModel::Objects::ParseResponseCurve("exp2"));
  // Makes sure that "exp2" is a curve of its own. If it were unknown and gave the same result as
  // no name, the line above could pass without proving anything.
  EXPECT_NE(config.GetResponseCurve(), DataModel::Objects::ParseResponseCurve(nullptr));
  EXPECT_TRUE(config.GetPositionsZoom());
  EXPECT_EQ(config.GetPositionsZoomBaseFactor(), 4);
  EXPECT_EQ(config.GetMaxPositionsZoom(), 16);
}

TEST(SkinUIViewerReader, PublishedCountZoomAndOffset) {
  // The zoom runs from 1 to max_zoom, or to 10 when that is absent, and the offset from 0 to 1.
  // The prefix stands between the dot and the name in the published id, giving "k.x_zoom", and it
  // applies to max_zoom as well.
  const struct {
    TPairs attributes;
    const char* required;
    const char* name;
    double min, max, value;
  } cases[] = {
      {{{"id", "k"}, {"max_zoom", "4"}, {"zoom", "2"}}, "k.zoom", "k.zoom", 1, 4, 2},
      {{{"id", "k"}}, "k.zoom", "k.zoom", 1, 10, 1},
      {{{"id", "k"}, {"offset", "0.25"}}, "k.offset", "k.offset", 0, 1, 0.25},
      // The count's range holds any count a configuration can have.
      {{{"id", "k"}, {"positions_count", "300"}}, "k.positions_count", "k.positions_count", 0, 2147483647.0, 300},
      {{{"id", "k"}, {"x_max_zoom", "8"}}, "k.x_zoom", "k.x_zoom", 1, 8, 1},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    f.Require(c.required);
    CParamViewerConfig config;
    const Containers::CNamedAttributes attributes = Attributes(c.attributes);
    // Works the prefix out from the published name, so the rows need no column for it.
    const char* prefix = std::string(c.name).find(".x_") != std::string::npos ? "x_" : nullptr;
    EXPECT_TRUE(f.Handler().ReadParamViewerConfig(config, attributes, prefix));
    const auto* param = f.Param(c.name);
    ASSERT_NE(param, nullptr) << c.name;
    EXPECT_EQ(param->GetInfo()->GetMin(), c.min) << c.name;
    EXPECT_EQ(param->GetInfo()->GetMax(), c.max) << c.name;
    EXPECT_EQ(param->GetValue(), c.value) << c.name;
    EXPECT_EQ(f.ObjectCount(), 1u) << c.name;
  }
  // The published zoom writes the configuration and follows it.
  SReaderFixture f;
  f.Require("k.zoom");
  CParamViewerConfig config;
  f.Handler().ReadParamViewerConfig(config, Attributes({{"id", "k"}}), nullptr);
  // 3 and 5 are exact in both float and double, so the comparisons across the two types need no
  // tolerance.
  f.Writable("k.zoom")->SetValue(3.0);
  EXPECT_EQ(config.GetZoom(), 3.0f);
  config.SetZoom(5.0f);
  EXPECT_EQ(f.Param("k.zoom")->GetValue(), 5.0);
}

TEST(SkinUIViewerReader, WithoutIdMaxZoomIsNotReadAndNothingIsPublished) {
  SReaderFixture f;
  // ".zoom" is the name an absent id would give; both names are required, so an object published
  // under either would be counted.
  f.Require("k.zoom;.zoom");
  CParamViewerConfig config;
  EXPECT_TRUE(f.Handler().ReadParamViewerConfig(config, Attributes({{"max_zoom", "4"}}), nullptr));
  EXPECT_EQ(f.ObjectCount(), 0u);
}

// The smallest viewer with two axes: its configurations and its flag are plain members that a test
// can look at directly.
class CTestXYViewer : public DataModel::Controls::IXYViewer {
public:
  DataModel::Controls::IParamViewerConfig& GetXConfig() override { return x; }
  DataModel::Controls::IParamViewerConfig& GetYConfig() override { return y; }
  void SetVertical(bool on) override { vertical = on; }
  bool IsVertical() const override { return vertical; }
  CParamViewerConfig x, y;
  bool vertical = false;
};

// The orientation attribute has no prefix and is read by both viewers, yet each publishes it under
// its own name. Names are built from id, viewer prefix and axis prefix, as in "c.x_curve.x_zoom".
// The bare x_zoom of 9 belongs to neither viewer, so their other axes stay at 1.
TEST(SkinUIViewerReader, TwoCurveViewersShareTheOrientation) {
  SReaderFixture f;
  f.Require("c.x_curve.orientation;c.y_curve.orientation;c.x_curve.x_zoom");
  CTestXYViewer xCurve, yCurve;
  const auto attributes = Attributes(
      {{"id", "c"}, {"orientation", "vertical"}, {"x_curve.x_zoom", "3"}, {"y_curve.y_zoom", "4"}, {"x_zoom", "9"}});
  EXPECT_TRUE(f.Handler().ReadXYViewerConfigs(xCurve, attributes, "x_curve."));
  EXPECT_TRUE(f.Handler().ReadXYViewerConfigs(yCurve, attributes, "y_curve."));
  EXPECT_EQ(xCurve.x.GetZoom(), 3.0f);
  EXPECT_EQ(xCurve.y.GetZoom(), 1.0f);
  EXPECT_EQ(yCurve.y.GetZoom(), 4.0f);
  EXPECT_EQ(yCurve.x.GetZoom(), 1.0f);
  EXPECT_TRUE(xCurve.vertical);
  EXPECT_TRUE(yCurve.vertical);
  for (const char* name : {"c.x_curve.orientation", "c.y_curve.orientation", "c.x_curve.x_zoom"})
    ASSERT_NE(f.Param(name), nullptr) << name;
  EXPECT_EQ(f.Param("c.x_curve.orientation")->GetValue(), 1.0);
  // Turning one curve back must leave the other vertical: they share the attribute they start
  // from, not the value afterwards.
  f.Writable("c.y_curve.orientation")->SetValue(0.0);
  EXPECT_FALSE(yCurve.vertical);
  EXPECT_TRUE(xCurve.vertical);
  // A flag: any number but zero sets it.
  f.Writable("c.y_curve.orientation")->SetValue(0.25);
  EXPECT_TRUE(yCurve.vertical);
}

class CTestXYZViewer : public DataModel::Controls::IXYZViewer {
public:
  // The axis must be 0, 1 or 2 for x, y and z; it is not checked.
  DataModel::Controls::IParamViewerConfig& GetConfig(int axis) override { return axes[axis]; }
  CParamViewerConfig axes[3];
};

TEST(SkinUIViewerReader, ThreeAxesTakeTheirPrefixes) {
  SReaderFixture f;
  CTestXYZViewer viewer;
  EXPECT_TRUE(f.Handler().ReadXYZViewerConfigs(
      viewer, Attributes({{"s.x_positions_count", "2"}, {"s.y_positions_count", "3"}, {"s.z_positions_count", "4"}}),
      "s."));
  // The attributes give x 2, y 3 and z 4, which is the axis number plus 2. Different counts would
  // reveal axes that were mixed up.
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(viewer.axes[axis].GetPositionsCount(), axis + 2);
}

// Has a fixed value and an event that is not fired here, which is enough to check how the value is
// published.
class CTestViewer : public DataModel::Controls::IParamViewer {
public:
  DataModel::Controls::IParamViewerConfig& GetViewerConfig() override { return config; }
  double GetViewedValue() const override { return value; }
  Core::IEventProvider* GetViewedValueChangedEvent() override { return &changed; }
  CParamViewerConfig config;
  double value = 0.75;
  Core::CEventProvider changed;
};

TEST(SkinUIViewerReader, ViewerPublishesItsValueReadOnly) {
  SReaderFixture f;
  f.Require("m.value");
  CTestViewer viewer;
  EXPECT_TRUE(f.Handler().ReadParamViewerAttributes(viewer, Attributes({{"id", "m"}})));
  ASSERT_NE(f.Param("m.value"), nullptr);
  EXPECT_EQ(f.Param("m.value")->GetValue(), 0.75);
  // The value is the viewer's result, so it may be read through the model but not set.
  EXPECT_EQ(f.Writable("m.value"), nullptr);
}

TEST(SkinUIViewerReader, ARealViewerShowsItsParameterThroughTheAttributes) {
  // Reversing gives 1 - 0.3 = 0.7. Three positions are 0, 0.5 and 1, and 0.3 lies nearest to 0.5.
  // A zoom of 2 at the far end of the offset shows the upper half of the range, so 0.7 becomes
  // (0.7 - 0.5) * 2 = 0.4.
  const struct {
    TPairs attributes;
    double value;     // of the parameter over 0..1
    double published; // m.value
  } cases[] = {
      {{{"id", "m"}}, 0.3, 0.3},
      {{{"id", "m"}, {"reverse", "true"}}, 0.3, 0.7},
      {{{"id", "m"}, {"positions_count", "3"}}, 0.3, 0.5},
      {{{"id", "m"}, {"zoom", "2"}, {"offset", "1"}}, 0.7, 0.4},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    f.Require("m.value");
    DataModel::Objects::CCaptureParam param;
    // Set before the value, so that the parameter runs from 0 to 1 and the values of the table can
    // be read as positions.
    param.GetEditableInfo().SetMax(1);
    param.SetValue(c.value);
    DataModel::Controls::CParamViewer viewer(&param);
    EXPECT_TRUE(f.Handler().ReadParamViewerAttributes(viewer, Attributes(c.attributes)));
    ASSERT_NE(f.Param("m.value"), nullptr);
    EXPECT_NEAR(f.Param("m.value")->GetValue(), c.published, 1e-9) << c.value;
    // Changed after the reading to show that the published value follows the parameter. It is
    // compared with the viewer's own position, which differs by row: reversed, for example, 0 is
    // shown at the other end.
    param.SetValue(0);
    EXPECT_NEAR(f.Param("m.value")->GetValue(), viewer.GetPosition(), 1e-12);
  }
}

// --- 3-D objects ------------------------------------------------------------

class CTest3DObject : public GUI::OpenGL::I3DObject {
public:
  void SetVisible(bool on) override { visible = on; }
  bool IsVisible() const override { return visible; }
  void SetOpacity(float value) override { opacity = value; }
  float GetOpacity() const override { return opacity; }
  void SetPosition(const GUI::OpenGL::Vector3& p) override { position = p; }
  void Draw() override {}
  void AddChild(I3DObject*, I3DObject*) override {}
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  bool visible = true;
  float opacity = 1.0f;
  GUI::OpenGL::Vector3 position;
  Core::CEventProvider changed;
};

TEST(SkinUI3DObjectReader, OpacityVisibilityPositionAndPublication) {
  // Unlike a widget's opacity, this one is neither limited nor read as a percentage: "1.5" arrives
  // as 1.5 and "50%" as 50. Positions accept an exponent, so "1e3" is 1000. The last column counts
  // the published values, two with an id and none without.
  const struct {
    TPairs attributes;
    float opacity;
    bool visible;
    float x, z;
    std::size_t published;
  } cases[] = {
      {{{"opacity", "1.5"}, {"id", "g"}}, 1.5f, true, 0, 0, 2},
      {{{"opacity", "50%"}, {"visible", "false"}, {"id", "g"}}, 50.0f, false, 0, 0, 2},
      {{{"visible", "FALSE"}, {"x_position", "-2.5"}, {"z_position", "1e3"}}, 1.0f, true, -2.5f, 1000.0f, 0},
      {{{"opacity", "abc"}, {"id", ""}}, 1.0f, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    f.Require("g.opacity;g.visible");
    CTest3DObject object;
    // Differs from every expected opacity. The rows without a usable opacity expect 1, so the
    // reader sets that default and does not keep the old value.
    object.opacity = 0.25f;
    EXPECT_TRUE(f.Handler().Read3DObjectAttributes(object, Attributes(c.attributes)));
    EXPECT_EQ(object.opacity, c.opacity);
    EXPECT_EQ(object.visible, c.visible);
    EXPECT_EQ(object.position.x, c.x);
    EXPECT_EQ(object.position.z, c.z);
    EXPECT_EQ(f.ObjectCount(), c.published);
    if (c.published == 0)
      continue;
    const auto* opacity = f.Param("g.opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_EQ(opacity->GetInfo()->GetMin(), 0.0);
    // The published range stays 0 to 1 even in the row where the object itself holds more.
    EXPECT_EQ(opacity->GetInfo()->GetMax(), 1.0);
    const auto* visible = f.Param("g.visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->GetInfo()->GetType(), 0);
    // Writes the opposite of what the row set, so the check cannot pass by the flag simply staying
    // as it was.
    f.Writable("g.visible")->SetValue(c.visible ? 0.0 : 1.0);
    EXPECT_EQ(object.visible, !c.visible);
  }
}

TEST(SkinUI3DObjectReader, TheGLObjectBaseKeepsWhatItIsGivenAndTellsTheView) {
  SReaderFixture f;
  f.Require("g.opacity");
  GUI::OpenGL::C3DCompositeObject object;
  // A listener that counts how often the object reports a change, which is how a view would learn
  // that it has to draw again.
  struct SCount : Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
  } changes;
  object.GetChangedEvent()->AddListener(&changes);
  EXPECT_TRUE(f.Handler().Read3DObjectAttributes(
      object, Attributes({{"id", "g"}, {"opacity", "1.5"}, {"x_position", "2"}, {"y_position", "-1"}})));
  EXPECT_EQ(object.GetOpacity(), 1.5f);
  EXPECT_EQ(object.GetPosition().x, 2.0f);
  EXPECT_EQ(object.GetPosition().y, -1.0f);
  // A lower bound, since the opacity and the position have to be reported but extra notifications
  // do no harm.
  EXPECT_GE(changes.count, 2);
  EXPECT_EQ(f.Param("g.opacity")->GetInfo()->GetMax(), 1.0);
  f.Writable("g.opacity")->SetValue(0.5);
  EXPECT_EQ(object.GetOpacity(), 0.5f);
  // The counter is declared after the object and so is destroyed first; removing it keeps the
  // object from holding a pointer to a listener that is gone.
  object.GetChangedEvent()->RemoveListener(&changes);
}

class CTestControl : public DataModel::Controls::IParamControl {
public:
  DataModel::Controls::IParamViewerConfig& GetViewerConfig() override { return config; }
  void SetFineRatio(int r) override { ratio = r; }
  int GetFineRatio() const override { return ratio; }
  double GetControlValue() const override { return value; }
  void SetControlValue(double v) override { value = v; }
  Core::IEventProvider* GetControlValueChangedEvent() override { return &changed; }
  CParamViewerConfig config;
  // Starts at 0, which no row expects, so the 10 found without a fine_ratio must come from the
  // reader.
  int ratio = 0;
  double value = 0.25;
  Core::CEventProvider changed;
};

TEST(SkinUIViewerReader, ControlsReadTheirPrefixAndPublishTheirValue) {
  // The fine ratio is 10 when the attribute is absent or not a number. Without positions_count the
  // configuration keeps its initial -1. With the prefix "x_" the plain fine_ratio of 7 is ignored
  // in favour of 3, and the value is published as "p.x_value". The last row has no id, so nothing
  // is published although "k.value" is required.
  const struct {
    TPairs attributes;
    const char* prefix;
    const char* required;
    int ratio;
    int positions;
    const char* published; // null: nothing
  } cases[] = {
      {{{"id", "k"}}, nullptr, "k.value", 10, -1, "k.value"},
      {{{"id", "k"}, {"fine_ratio", "4"}, {"positions_count", "12"}}, nullptr, "k.value", 4, 12, "k.value"},
      {{{"id", "p"}, {"x_fine_ratio", "3"}, {"fine_ratio", "7"}, {"x_positions_count", "5"}},
       "x_",
       "p.x_value",
       3,
       5,
       "p.x_value"},
      {{{"fine_ratio", "abc"}}, nullptr, "k.value", 10, -1, nullptr},
  };
  for (const auto& c : cases) {
    SReaderFixture f;
    f.Require(c.required);
    CTestControl control;
    EXPECT_TRUE(f.Handler().ReadParamControlAttributes(control, Attributes(c.attributes), c.prefix));
    EXPECT_EQ(control.ratio, c.ratio);
    EXPECT_EQ(control.config.GetPositionsCount(), c.positions);
    EXPECT_EQ(f.ObjectCount(), c.published != nullptr ? 1u : 0u);
    if (c.published == nullptr)
      continue;
    const auto* value = f.Param(c.published);
    ASSERT_NE(value, nullptr) << c.published;
    EXPECT_EQ(value->GetValue(), 0.25);
    EXPECT_EQ(value->GetInfo()->GetType(), 1);
    // A control's value can be written through the model, unlike that of a plain viewer, and the
    // change has to arrive in the control.
    f.Writable(c.published)->SetValue(1.0);
    EXPECT_EQ(control.value, 1.0);
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
