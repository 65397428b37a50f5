// Tests of the bitmap font's metrics, atlas and text meshes.
#include <gtest/gtest.h>

#include "ofBitmapFont.h"

namespace {

TEST(BitmapFont, TextMeshAdvancesOnlyOverDrawnBytes) {
    // 'A', a control byte, a byte above 127, then 'b': two glyphs, side by side.
    const ofMesh mesh = ofBitmapFont::textMesh(
        "A\x01\xC3"
        "b",
        10, 50);
    ASSERT_EQ(mesh.getNumVertices(), 12u);
    const auto& v = mesh.getVertices();
    // First glyph cell: x 10..18, y 39..53 (11 above the baseline, 3 below).
    EXPECT_EQ(v[0], ofVec3f(10, 39));
    EXPECT_EQ(v[2], ofVec3f(18, 53));
    // Second glyph starts 8 px on.
    EXPECT_EQ(v[6], ofVec3f(18, 39));
    EXPECT_EQ(v[8], ofVec3f(26, 53));
    // 'A' (65) lives in atlas column 1, row 4.
    EXPECT_EQ(mesh.getTexCoords()[0], ofVec2f(8, 56));
}

TEST(BitmapFont, DrawnRange) {
    EXPECT_FALSE(ofBitmapFont::isDrawn(31));
    EXPECT_TRUE(ofBitmapFont::isDrawn(32));
    EXPECT_TRUE(ofBitmapFont::isDrawn(127));
    EXPECT_FALSE(ofBitmapFont::isDrawn(128));
}

}  // namespace
