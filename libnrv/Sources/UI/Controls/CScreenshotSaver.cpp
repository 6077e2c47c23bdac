/*
 * Turns the window around a view into one picture, puts it on the clipboard beside a text caption,
 * and reports the success with a notification that goes away by itself. The take-screenshot event
 * runs the copy first and the notification only when the copy gave no error. The copy reads the
 * renderer's sectors into a pixel buffer, encodes that as PNG and builds the caption from a stored
 * item. The notification's timer comes back as an event of this object, which drops the
 * notification again. Errors pass through located on their way up, which adds the source line and
 * the object's full name.
 */
#include "UI/Controls/CScreenshotSaver.h"
#include "Core/CHandlerThunk.h"

#include "Core/CAppData.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "UI/Render/CSector.h"
#include "UI/Views/CView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowRenderer.h"

#include <platform/gui/Backend.h>
#include <platform/gui/Clipboard.h>
#include <platform/gui/PngWriter.h>
#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CScreenshotSaver.h",
                                                          CScreenshotSaver::kScreenshotSaverHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CScreenshotSaver";
constexpr std::int32_t kSectorWidth = 256;
constexpr std::int32_t kSectorHeight = 128;

// These two overrides are shared by all instances and are not owned here, so whoever sets one
// keeps the object alive until it is set back to null. Null selects the normal source.
platform::gui::Clipboard* gClipboard = nullptr;
CAppData* gStore = nullptr;

// Without an override the answer depends on the calling thread: where UiThread::current() is null
// the result is null too, so the caller has to check it.
platform::gui::Clipboard* systemClipboard()
{
    if (gClipboard)
        return gClipboard;
    platform::gui::UiThread* ui = platform::gui::UiThread::current();
    return ui ? ui->backend().clipboard() : nullptr;
}

} // namespace

CObject* CScreenshotSaver::create()
{
    return new CScreenshotSaver;
}

void CScreenshotSaver::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    // The template number is the handler's distance from the line after the anchor in the header.
    // It is 0 here and 2 below, because a comment line stands between the two declarations.
    // Inserting or moving lines there means changing these numbers.
    record.addEvent("notification-timeout",
                    &plainHandlerThunk<CScreenshotSaver, &CScreenshotSaver::onNotificationTimeout, kHandlerSite<0>>);
    record.addEvent("take-screenshot",
                    &plainHandlerThunk<CScreenshotSaver, &CScreenshotSaver::onTakeScreenshot, kHandlerSite<2>>);
}

CScreenshotSaver::~CScreenshotSaver()
{
    mNotificationTimer.reset();
}

void CScreenshotSaver::setClipboardForTests(platform::gui::Clipboard* clipboard)
{
    gClipboard = clipboard;
}

void CScreenshotSaver::setStoreForTests(CAppData* store)
{
    gStore = store;
}

CError* CScreenshotSaver::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CScreenshotSaver::init()
{
    if (CError* error = CObject::init())
        return located(error, __LINE__);
    return nullptr;
}

void CScreenshotSaver::dropNotification()
{
    // The timer link goes first, so that no tick is awaited from an object about to be released.
    // With nothing shown, the call only clears what is already clear.
    mNotificationTimer.reset();
    if (mNotification)
        releaseBridged(mNotification);
    mNotification = nullptr;
}

CError* CScreenshotSaver::onNotificationTimeout()
{
    dropNotification();
    return nullptr;
}

CError* CScreenshotSaver::onTakeScreenshot()
{
    if (CError* error = copyScreenshot())
        return located(error, __LINE__);
    if (CError* error = showNotification())
        return located(error, __LINE__);
    return nullptr;
}

// The size is that of the root view's total rectangle, rounded to whole pixels. A false result may
// leave width and height already written, while pixels is still untouched.
bool CScreenshotSaver::windowPicture(const CWindowRenderer& renderer, std::vector<std::uint32_t>& pixels,
                                     std::int32_t& width, std::int32_t& height)
{
    CSectorMap* map = renderer.sectorMap();
    const CViewArea* area = renderer.rootView() ? renderer.rootView()->area() : nullptr;
    if (!area)
        return false;
    width = std::int32_t(std::lround(area->totalRect().width));
    height = std::int32_t(std::lround(area->totalRect().height));
    // With both sides at most 32767, the pixel count and the row size of width * 4 bytes both fit
    // in 32 bits.
    if (!map || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return false;
    // A sector without a picture is skipped below, so its place keeps this 0 and stays fully
    // transparent.
    pixels.assign(std::size_t(width) * std::size_t(height), 0u);
    for (std::int32_t column = 0; column < map->columns(); ++column)
        for (std::int32_t row = 0; row < map->rows(); ++row) {
            CSector* sector = map->sector(CSectorAddress{column, row});
            if (!sector || !sector->picture.pixels())
                continue;
            const CLinearBitmap& tile = sector->picture;
            // Sectors on the right and lower border are cut to the window. At width 600, column 2
            // starts at 512 and copies 88 pixels; a column starting at 768 gives a negative w and
            // copies none.
            const std::int32_t x0 = column * kSectorWidth, y0 = row * kSectorHeight;
            // Tiles are 256 × 128; one of another size is scaled onto its
            // place, nearest pixel.
            const std::int32_t w = std::min(kSectorWidth, width - x0), h = std::min(kSectorHeight, height - y0);
            sector->beginRead();
            for (std::int32_t y = 0; y < h; ++y) {
                // For a tile 64 rows high, y = 100 reads row 100 * 64 / 128 = 50. As y stays below
                // 128, the row stays below the tile's height.
                const std::int32_t ty = tile.height() == kSectorHeight ? y : y * tile.height() / kSectorHeight;
                const auto* line =
                    reinterpret_cast<const std::uint32_t*>(tile.pixels() + std::size_t(ty) * tile.stride());
                std::uint32_t* out = pixels.data() + std::size_t(y0 + y) * std::size_t(width) + std::size_t(x0);
                // The sectors leave alpha at 0 (the window is opaque); the
                // picture says so, or image readers would see it transparent.
                for (std::int32_t x = 0; x < w; ++x)
                    out[x] = line[tile.width() == kSectorWidth ? x : x * tile.width() / kSectorWidth] | 0xFF000000u;
            }
            sector->endRead();
        }
    return true;
}

CTextString CScreenshotSaver::captionText(const CTextString& title, CAppData& store)
{
    CTextString text(title);
    text.appendNarrow(" Screenshot ");
    CByteArray bytes;
    // Only the bytes decide whether a name is stored, as the call's result is not looked at. The
    // title "Mixer" with no bytes gives "Mixer Screenshot Gray".
    store.readData(CTextString("uicolor-name"), bytes, blockId("dstr"), false);
    if (bytes.empty()) {
        text.appendNarrow("Gray");
        return text;
    }
    CMemoryReader in(bytes);
    CTextString name;
    if (CError* error = in.readString(name))
        delete error; // an unreadable item gives the empty name
    else
        text.append(name);
    return text;
}

CError* CScreenshotSaver::copyScreenshot()
{
    CView* view = nullptr;
    if (CError* error = findObjectChecked(CTextString("^"), view))
        return located(error, __LINE__);
    // The cast gives null both for no window and for a window of another class, and the test below
    // turns either into the error.
    auto* renderer = dynamic_cast<CWindowRenderer*>(view->findWindow());
    std::vector<std::uint32_t> pixels;
    std::int32_t width = 0, height = 0;
    // A view outside a window has no picture: nothing is copied.
    if (!renderer || !windowPicture(*renderer, pixels, width, height))
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CScreenshotSaver_copyScreenshot_NoWindow The view has no window to "
                                    "picture."));
    // The caption is built only once the picture exists, so a failed picture leaves the clipboard
    // as it was.
    const CTextString caption = captionText(getAttrText(CTextString("title")), gStore ? *gStore : appDataLocal());
    const std::string utf8 = caption.toUtf8();
    std::vector<platform::gui::ClipboardItem> items;
    items.push_back(
        {std::string(platform::gui::clipformat::kUtf8Text), std::vector<std::uint8_t>(utf8.begin(), utf8.end())});
    // The view only points into pixels, so that vector has to outlive the encoding. Rows are
    // packed without padding, hence width * 4 bytes each.
    platform::gui::PixelView picture{pixels.data(), width, height, width * 4};
    std::vector<std::uint8_t> png = platform::gui::encodePng(picture);
    // If encoding yields nothing, the text still goes out alone.
    if (!png.empty())
        items.push_back({std::string(platform::gui::clipformat::kPng), std::move(png)});
    // A set that returns false takes the same way as a missing clipboard: the picture is given up,
    // the caption is copied, and the method still succeeds, so the notification appears.
    platform::gui::Clipboard* clipboard = systemClipboard();
    // Without a system clipboard the text still reaches the framework's.
    if (!clipboard || !clipboard->set(std::move(items)))
        caption.copyToClipboard();
    return nullptr;
}

CError* CScreenshotSaver::showNotification()
{
    CObject* parent = nullptr;
    if (CError* error = findObjectByAttr(CTextString("notification-parent"), parent))
        return located(error, __LINE__);
    // The old notification goes only after the parent was found, so a failed lookup leaves it in
    // place. It must go before createChild, since the new child gets the same fixed name.
    dropNotification();
    CObject* created = nullptr;
    if (CError* error = parent->createChild(created, getAttrText(CTextString("notification-tag")),
                                            CTextString("screenshot-saver-notification"), true))
        return located(error, __LINE__);
    mNotification = created;
    CTextString timer = created->getFullName();
    timer.appendNarrow(".timer");
    mNotificationTimer.init(this, timer, CTextString(), nullptr, CTextString());
    mNotificationTimer.isRequired = true;
    // The tick arrives as the event registered in registerClass and ends in dropNotification.
    mNotificationTimer.listenTargetEvent(CTextString("tick"), CTextString("notification-timeout"));
    return nullptr;
}

} // namespace nrv
