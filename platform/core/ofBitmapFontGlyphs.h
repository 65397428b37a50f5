// The glyphs of the 8x14 bitmap font (bytes 32 to 127) and the atlas texture built from them.
// Any thread: the data is constant.
#pragma once

#include <vector>

#include "ofBitmapFont.h"

namespace ofBitmapFont {
constexpr int kGlyphCount = kLastChar - kFirstChar + 1;
// Row r of glyph c - 32 is the cell's row r from the top; bit 7 is the leftmost pixel. The baseline is
// the boundary below row kAscent - 1.
extern const unsigned char kGlyphRows[kGlyphCount][kCellHeight];

// The atlas as kAtlasWidth x kAtlasHeight bytes, row 0 at the top: 255 where a glyph pixel is set.
std::vector<unsigned char> atlasPixels();
}  // namespace ofBitmapFont
