/*
 * Loads FreeImage at run time and decodes images held in memory into a TBitmap32. BindFreeImage
 * makes a single attempt and fills the function pointers of the one TFreeImage object behind
 * Lib(). Bound is set last, and LoadImageFromMemory tests it before it calls through any pointer.
 * A decode opens a memory stream, finds the format from the data, loads the image, copies its rows
 * and then frees both image and stream.
 */
#include "FreeImageLoader.h"

#include <FreeImage.h>

#include <platform/os/SharedLibrary.h>

#include <cstring>
#include <string>

namespace lanternmix {

namespace {

// Every function the program looks up; only some of them are called.
constexpr const char* kFunctions[] = {
    "FreeImage_GetFileTypeU",  "FreeImage_GetFIFFromFilenameU", "FreeImage_LoadU",
    "FreeImage_GetInfoHeader", "FreeImage_GetInfo",             "FreeImage_GetBPP",
    "FreeImage_GetBits",       "FreeImage_Unload",              "FreeImage_Initialise",
    "FreeImage_DeInitialise",  "FreeImage_SaveU",               "FreeImage_Allocate",
    "FreeImage_GetColorsUsed", "FreeImage_GetHeight",           "FreeImage_GetWidth",
    "FreeImage_Rescale",       "FreeImage_OpenMemory",          "FreeImage_CloseMemory",
    "FreeImage_LoadFromMemory", "FreeImage_GetFileTypeFromMemory", "FreeImage_SaveToMemory",
    "FreeImage_AcquireMemory", "FreeImage_GetMetadata",         "FreeImage_GetTagValue"};

struct TFreeImage {
    platform::os::SharedLibrary Library;
    bool Bound = false;
    // Kept apart from Bound so that a failed attempt can be told from no attempt yet.
    bool Tried = false;
    FIMEMORY* (*OpenMemory)(BYTE*, DWORD) = nullptr;
    FREE_IMAGE_FORMAT (*GetFileTypeFromMemory)(FIMEMORY*, int) = nullptr;
    FIBITMAP* (*LoadFromMemory)(FREE_IMAGE_FORMAT, FIMEMORY*, int) = nullptr;
    unsigned (*GetBPP)(FIBITMAP*) = nullptr;
    unsigned (*GetWidth)(FIBITMAP*) = nullptr;
    unsigned (*GetHeight)(FIBITMAP*) = nullptr;
    BYTE* (*GetBits)(FIBITMAP*) = nullptr;
    void (*Unload)(FIBITMAP*) = nullptr;
    void (*CloseMemory)(FIMEMORY*) = nullptr;
};

TFreeImage& Lib() {
    static TFreeImage L;
    return L;
}

// F is deduced from the pointer field, so the field's declared signature must match FreeImage's
// own; the cast checks nothing.
template <class F> void Take(const platform::os::SharedLibrary& Library, const char* Name, F& Out) {
    Out = reinterpret_cast<F>(Library.symbol(Name));
}

}  // namespace

bool FreeImageLoaded() { return Lib().Bound; }

void BindFreeImage() {
    TFreeImage& L = Lib();
    if (L.Tried) return;
    // Set before the attempt, so a failure is not retried, and binding after ReleaseFreeImage does
    // not load the library again.
    L.Tried = true;
    std::string Error;
    if (!L.Library.open("libfreeimage.so.3", Error)) return;
    // A library that lacks a function stays loaded but decodes nothing.
    for (const char* Name : kFunctions)
        if (!L.Library.symbol(Name)) return;
    Take(L.Library, "FreeImage_OpenMemory", L.OpenMemory);
    Take(L.Library, "FreeImage_GetFileTypeFromMemory", L.GetFileTypeFromMemory);
    Take(L.Library, "FreeImage_LoadFromMemory", L.LoadFromMemory);
    Take(L.Library, "FreeImage_GetBPP", L.GetBPP);
    Take(L.Library, "FreeImage_GetWidth", L.GetWidth);
    Take(L.Library, "FreeImage_GetHeight", L.GetHeight);
    Take(L.Library, "FreeImage_GetBits", L.GetBits);
    Take(L.Library, "FreeImage_Unload", L.Unload);
    Take(L.Library, "FreeImage_CloseMemory", L.CloseMemory);
    L.Bound = true;
}

void ReleaseFreeImage() {
    TFreeImage& L = Lib();
    // Bound drops only when the close succeeds; a library that is still open goes on decoding.
    if (L.Library.isOpen() && L.Library.close()) {
        L.Bound = false;
    }
}

bool LoadImageFromMemory(const void* Data, std::size_t Size, TBitmap32& Target) {
    TFreeImage& L = Lib();
    // The upper limit, 2^31 - 1, makes the cast to the 32-bit DWORD below lossless.
    if (!L.Bound || !Data || Size == 0 || Size > 0x7FFFFFFFu) return false;
    // The stream reads the caller's bytes in place, so Data must stay valid until CloseMemory. The
    // const is cast away because FreeImage's parameter is not const.
    FIMEMORY* Stream = L.OpenMemory(static_cast<BYTE*>(const_cast<void*>(Data)), static_cast<DWORD>(Size));
    if (!Stream) return false;
    const FREE_IMAGE_FORMAT Format = L.GetFileTypeFromMemory(Stream, 0);
    FIBITMAP* Image = Format == FIF_UNKNOWN ? nullptr
                                            : L.LoadFromMemory(Format, Stream, Format == FIF_JPEG ? JPEG_ACCURATE : 0);
    // An unknown format and a failed load both arrive here, where just the stream needs freeing.
    if (!Image) {
        L.CloseMemory(Stream);
        return false;
    }
    const unsigned Bpp = L.GetBPP(Image);
    const int W = static_cast<int>(L.GetWidth(Image)), H = static_cast<int>(L.GetHeight(Image));
    const BYTE* Bits = L.GetBits(Image);
    bool Done = false;
    // The limit of 16384 per side caps the target at 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (Bits && W > 0 && H > 0 && W <= 16384 && H <= 16384 && (Bpp == 32 || Bpp == 24)) {
        TBitmap32 Out;
        Out.SetSize(W, H);
        // DIB rows: bottom first, each padded to 4 bytes.
        const std::size_t Pitch = (static_cast<std::size_t>(W) * (Bpp / 8) + 3) & ~std::size_t(3);
        for (int Y = 0; Y < H; ++Y) {
            // With H = 3, target row 0 reads source row 2 and target row 2 reads source row 0.
            const BYTE* Row = Bits + Pitch * static_cast<std::size_t>(H - 1 - Y);
            std::uint32_t* Dst = Out.Bits.data() + static_cast<std::size_t>(Y) * W;
            if (Bpp == 32) {
                std::memcpy(Dst, Row, static_cast<std::size_t>(W) * 4);
            } else {
                // Red 0x12, green 0x34 and blue 0x56 become 0xFF123456. The FI_RGBA constants give
                // each colour's byte position within the pixel.
                for (int X = 0; X < W; ++X)
                    Dst[X] = 0xFF000000u | std::uint32_t(Row[3 * X + FI_RGBA_RED]) << 16 |
                             std::uint32_t(Row[3 * X + FI_RGBA_GREEN]) << 8 | Row[3 * X + FI_RGBA_BLUE];
            }
        }
        // Decoding goes into a local bitmap first, so Target changes only once the whole image is
        // copied.
        Target = std::move(Out);
        Done = true;
    }
    L.Unload(Image);
    L.CloseMemory(Stream);
    return Done && !Target.Empty();
}

}  // namespace lanternmix
