// Layout of the 8x14 bitmap font: glyph cells, the atlas the glyphs live in, and text meshes.
#pragma once

#include <string>

#include "ofMesh.h"

namespace ofBitmapFont {
constexpr int kAdvance = 8;      // px per drawn character
constexpr int kCellHeight = 14;  // px
constexpr int kAscent = 11;      // the cell's top lies 11 px above the baseline
constexpr int kDescent = 3;      // its bottom 3 px below
constexpr int kFirstChar = 32;   // bytes from 32 to 127 are drawn; all others draw nothing
constexpr int kLastChar = 127;
// The atlas holds character c in column c % 16, row c / 16, each cell 8 x 14 texels.
constexpr int kAtlasColumns = 16;
constexpr int kAtlasRows = 8;
constexpr int kAtlasWidth = kAtlasColumns * kAdvance;   // 128 texels
constexpr int kAtlasHeight = kAtlasRows * kCellHeight;  // 112 texels

inline bool isDrawn(unsigned char c) { return c >= kFirstChar && c <= kLastChar; }

// Two triangles per drawn byte, cell from (x, y - 11) to (x + 8, y + 3), texture coordinates in atlas
// texels. The pen advances only over drawn bytes.
ofMesh textMesh(const std::string& text, float x, float y);
}  // namespace ofBitmapFont
