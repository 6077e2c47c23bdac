#pragma once
// Native fonts from descriptions and back, by the LOGFONT rules: the face cut
// to 31 characters, the height negated for character-height sizes, the
// quality carried over (the platform's description takes the same four
// values a description holds). A native font is a resolved font of the
// module's configuration on the heap.
#include "Wicker/Graphics/IFont.h"

namespace Wicker::Graphics {

/// Never null: a description nothing resolves for gives a null font that
/// draws nothing. The caller owns it (DeleteFontHandle).
HFONT CreateFontHandle(const IFontDescription& description);
/// Fills description through its setters: size |height| with unit 1 for a
/// height <= 0, else unit 0.
void ReadFontHandle(HFONT font, IFontDescription& description);
void DeleteFontHandle(HFONT font);

} // namespace Wicker::Graphics
