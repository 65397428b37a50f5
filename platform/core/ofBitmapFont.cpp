// The 8x14 bitmap font's layout: glyph cells, the atlas of glyphs, and text meshes. Any thread (no state).
#include "ofBitmapFont.h"

namespace ofBitmapFont {

// Every drawn byte adds six vertices with matching texture coordinates; text with no drawn bytes
// gives an empty mesh.
ofMesh textMesh(const std::string& text, float x, float y) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_TRIANGLES);
    float pen = x;
    const float top = y - kAscent;
    const float bottom = y + kDescent;
    for (unsigned char c : text) {
        // A skipped byte leaves the pen where it is, so a newline neither starts a new line nor
        // leaves a gap.
        if (!isDrawn(c)) continue;
        // Texel corner of the glyph's cell: 'A' is 65, so column 1 and row 4 give u0 = 8 and v0 =
        // 56.
        const float u0 = static_cast<float>((c % kAtlasColumns) * kAdvance);
        const float v0 = static_cast<float>((c / kAtlasColumns) * kCellHeight);
        const float u1 = u0 + kAdvance;
        const float v1 = v0 + kCellHeight;
        const float x1 = pen + kAdvance;
        const ofVec3f corners[4] = {{pen, top}, {x1, top}, {x1, bottom}, {pen, bottom}};
        const ofVec2f uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        // Corners run clockwise from the top left; both triangles share the diagonal from corner 0
        // to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            mesh.addVertex(corners[k]);
            mesh.addTexCoord(uv[k]);
        }
        pen = x1;
    }
    return mesh;
}

}  // namespace ofBitmapFont

#include "ofBitmapFontGlyphs.h"

namespace ofBitmapFont {

std::vector<unsigned char> atlasPixels() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight, 0);
    // Cells for codes 0 to 31 stay zero, so the first glyph row starts at y = 28.
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        const int x0 = (c % kAtlasColumns) * kAdvance;
        const int y0 = (c / kAtlasColumns) * kCellHeight;
        for (int row = 0; row < kCellHeight; ++row) {
            const unsigned char bits = kGlyphRows[c - kFirstChar][row];
            for (int col = 0; col < kAdvance; ++col)
                if (bits & (0x80 >> col)) pixels[static_cast<std::size_t>(y0 + row) * kAtlasWidth + x0 + col] = 255;
        }
    }
    return pixels;
}

}  // namespace ofBitmapFont
