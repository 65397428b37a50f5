// Lines, rectangles, text, the background gradient, blending, paths and meshes of the OpenGL renderer,
// read back pixel by pixel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GlTestWindow.h"
#include "ofBitmapFont.h"
#include "ofBitmapFontGlyphs.h"
#include "ofGLFrameBuilder.h"
#include "ofMesh.h"
#include "ofPath.h"

using vexlo_test::GlTestWindow;
using vexlo_test::RgbImage;

namespace {

class PrimitivesTest : public vexlo_test::GlWindowSuite {
protected:
    void SetUp() override {
        GlWindowSuite::SetUp();
        if (HasFatalFailure()) return;
        ofSetColor(255, 255, 255);
        ofSetLineWidth(1);
        ofFill();
        ofEnableAlphaBlending();
    }
};

std::set<int> litRows(const RgbImage& img, int x) {
    std::set<int> rows;
    for (int y = 0; y < img.height; ++y)
        if (img.at(x, y) != 0) rows.insert(y);
    return rows;
}

std::set<int> litColumns(const RgbImage& img, int y) {
    std::set<int> cols;
    for (int x = 0; x < img.width; ++x)
        if (img.at(x, y) != 0) cols.insert(x);
    return cols;
}

}  // namespace

// A line lights the pixels whose centres lie within half its width of it; a centre exactly on the
// lower boundary counts, one on the upper boundary does not (the rasterizer's tie rule).
TEST_F(PrimitivesTest, LinesLightTheRowsOfTheirWidth) {
    struct Case {
        float y, width;
        std::set<int> rows;
    };
    const Case cases[] = {
        {100.0f, 1.0f, {100}},      {100.5f, 1.0f, {100}},           {140.0f, 1.25f, {139, 140}},
        {153.0f, 2.0f, {152, 153}}, {300.0f, 3.0f, {299, 300, 301}}, {765.0f, 2.0f, {764, 765}},
    };
    for (const Case& c : cases) {
        const RgbImage img = gWindow->frame([&] {
            ofBackground(0, 0, 0);
            ofSetColor(180, 180, 180);
            ofSetLineWidth(c.width);
            ofDrawLine(0, c.y, 1024, c.y);
        });
        EXPECT_EQ(litRows(img, 512), c.rows) << "y " << c.y << ", width " << c.width;
        EXPECT_EQ(litRows(img, 0), c.rows) << "the line reaches the left edge";
        EXPECT_EQ(litRows(img, 1023), c.rows) << "the line reaches the right edge";
        EXPECT_EQ(img.at(512, *c.rows.begin()), 0xb4b4b4u);
    }
    // Vertical lines the same way, by columns.
    const RgbImage img = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetLineWidth(2);
        ofDrawLine(50, 0, 50, 768);
    });
    EXPECT_EQ(litColumns(img, 400), (std::set<int>{49, 50}));
}

TEST_F(PrimitivesTest, RectangleWithNegativeHeightExtendsUpward) {
    const RgbImage img = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(0, 255, 0);
        ofDrawRectangle(10, 100, 20, -30);
    });
    EXPECT_EQ(litRows(img, 15), (std::set<int>{70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84,
                                               85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99}));
    std::set<int> cols;
    for (int x = 10; x < 30; ++x) cols.insert(x);
    EXPECT_EQ(litColumns(img, 85), cols);
    EXPECT_EQ(img.at(15, 85), 0x00ff00u);
}

// Every drawn glyph lies in its 8 x 14 cell, from 11 px above the baseline to 3 px below, and shows the
// font's pixels there; bytes outside 32..127 draw nothing and take no room.
TEST_F(PrimitivesTest, GlyphsLieInsideTheirCells) {
    std::string text;
    for (int c = 33; c < 127; ++c) text += static_cast<char>(c);
    const float x0 = 16, baseline = 200;
    const std::string drawn = std::string("\x01") + text.substr(0, 40) + "\xc3\xa9" + text.substr(40);
    const RgbImage img = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofDrawBitmapString(drawn, x0, baseline);
    });
    int wrong = 0, lit = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            bool want = false;
            const int cellX = x - static_cast<int>(x0), cellY = y - static_cast<int>(baseline) + ofBitmapFont::kAscent;
            if (cellX >= 0 && cellX < static_cast<int>(text.size()) * 8 && cellY >= 0 && cellY < 14) {
                const unsigned char c = static_cast<unsigned char>(text[static_cast<std::size_t>(cellX / 8)]);
                want = ofBitmapFont::kGlyphRows[c - 32][cellY] & (0x80 >> (cellX % 8));
            }
            const bool on = img.at(x, y) != 0;
            lit += on;
            if (on != want) ++wrong;
        }
    }
    EXPECT_GT(lit, 500);
    EXPECT_EQ(wrong, 0);
    // The baseline: 'A' ends on the row just above it, 'g' descends below it.
    EXPECT_NE(ofBitmapFont::kGlyphRows['A' - 32][10], 0);
    EXPECT_EQ(ofBitmapFont::kGlyphRows['A' - 32][11], 0);
    EXPECT_NE(ofBitmapFont::kGlyphRows['g' - 32][12], 0);
}

TEST_F(PrimitivesTest, FontMeshWithBoundTextureMatchesBitmapString) {
    const RgbImage viaString = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(200, 100, 50);
        ofDrawBitmapString("History Size: 256", 40.0f, 60.0f);
    });
    const RgbImage viaMesh = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(200, 100, 50);
        ofGetCurrentRenderer()->bindBitmapFontTexture();
        ofBitmapFont::textMesh("History Size: 256", 40.0f, 60.0f).draw();
        ofGetCurrentRenderer()->unbindBitmapFontTexture();
    });
    EXPECT_TRUE(viaString.rgb == viaMesh.rgb);
    EXPECT_EQ(viaString.at(40 + 1, 60 - 2), 0xc86432u);  // a pixel of the 'H'
}

TEST_F(PrimitivesTest, CircularGradientIsBlackAtTheCentreAndTheEndColourAtTheCorners) {
    const RgbImage img = gWindow->frame([&] {
        ofBackground(30, 30, 30);
        ofBackgroundGradient(ofColor(0, 0, 0, 255), ofColor(10, 10, 10, 255), OF_GRADIENT_CIRCULAR);
    });
    EXPECT_EQ(img.at(512, 384), 0x000000u);
    EXPECT_EQ(img.at(0, 0), 0x0a0a0au);
    EXPECT_EQ(img.at(1023, 0), 0x0a0a0au);
    EXPECT_EQ(img.at(0, 767), 0x0a0a0au);
    EXPECT_EQ(img.at(1023, 767), 0x0a0a0au);
    // Halfway out, about halfway between.
    const std::uint32_t mid = img.at(512 + 256, 384 + 192);
    EXPECT_GE(mid & 0xff, 4u);
    EXPECT_LE(mid & 0xff, 6u);
    // The clear colour shows nowhere.
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) ASSERT_LE(img.at(x, y) & 0xff, 10u) << x << "," << y;
}

TEST_F(PrimitivesTest, ColourAndWidthPersistAcrossFrames) {
    gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(180, 180, 180);
        ofSetLineWidth(2);
    });
    const RgbImage img = gWindow->frame([&] { ofDrawLine(0, 200, 1024, 200); });
    EXPECT_EQ(litRows(img, 300), (std::set<int>{199, 200}));
    EXPECT_EQ(img.at(300, 199), 0xb4b4b4u);
    EXPECT_EQ(ofGetStyle().lineWidth, 2.0f);
}

TEST_F(PrimitivesTest, AlphaAndAdditiveBlending) {
    const RgbImage img = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofEnableAlphaBlending();
        ofSetColor(255, 255, 255, 128);
        ofDrawRectangle(0, 0, 100, 100);
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        ofSetColor(100, 0, 0);
        ofDrawRectangle(200, 0, 100, 100);
        ofSetColor(0, 100, 0);
        ofDrawRectangle(250, 0, 100, 100);
        ofDisableBlendMode();
        ofSetColor(0, 0, 255, 0);
        ofDrawRectangle(400, 0, 100, 100);
        ofEnableAlphaBlending();
    });
    EXPECT_EQ(img.at(50, 50), 0x808080u);
    EXPECT_EQ(img.at(220, 50), 0x640000u);
    EXPECT_EQ(img.at(270, 50), 0x646400u);
    EXPECT_EQ(img.at(320, 50), 0x006400u);
    EXPECT_EQ(img.at(450, 50), 0x0000ffu);  // blending off: written as it is, alpha ignored
}

// A batch draws its opaque triangles before its first translucent one without blending, and the rest
// blended: the pixels are those of blending every triangle.
TEST_F(PrimitivesTest, OpaqueTrianglesBeforeTranslucentOnesGiveTheBlendedPixels) {
    const RgbImage over = gWindow->frame([&] {
        ofBackground(100, 100, 100);
        ofSetColor(255, 255, 255, 128);
        ofDrawRectangle(0, 0, 100, 100);
    });
    const RgbImage mixed = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(100, 100, 100);
        ofDrawRectangle(0, 0, 200, 100);
        ofSetColor(255, 255, 255, 128);
        ofDrawRectangle(0, 0, 100, 100);
        ofSetColor(20, 40, 60);
        ofDrawRectangle(50, 50, 100, 100);
    });
    EXPECT_EQ(gWindow->renderer().lastFrameStats().drawCalls, 2u);  // one batch: its opaque head, the rest
    EXPECT_EQ(mixed.at(25, 25), over.at(25, 25));
    EXPECT_EQ(mixed.at(150, 25), 0x646464u);
    EXPECT_EQ(mixed.at(75, 75), 0x14283cu);  // opaque after the translucent: blended with alpha 255
    EXPECT_EQ(mixed.at(125, 125), 0x14283cu);
}

TEST_F(PrimitivesTest, PathFillsAndOutlinesWithoutChangingTheStyle) {
    ofPath path;
    path.rectangle(100, 100, 50, 40);
    path.setFilled(true);
    path.setFillColor(ofColor(0, 0, 200, 255));
    path.setStrokeColor(ofColor(255, 0, 0, 255));
    path.setStrokeWidth(2);
    const RgbImage img = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(1, 2, 3);
        ofSetLineWidth(5);
        path.draw();
    });
    EXPECT_EQ(img.at(125, 120), 0x0000c8u);  // inside
    EXPECT_EQ(img.at(125, 99), 0xff0000u);   // top border, 1 px each side of y 100
    EXPECT_EQ(img.at(125, 100), 0xff0000u);
    EXPECT_EQ(img.at(125, 98), 0x000000u);
    EXPECT_EQ(img.at(99, 120), 0xff0000u);   // left border
    EXPECT_EQ(img.at(150, 139), 0xff0000u);  // right border
    EXPECT_EQ(img.at(99, 99), 0xff0000u);    // corners closed
    EXPECT_EQ(img.at(150, 140), 0xff0000u);
    EXPECT_EQ(ofGetStyle().color, ofColor(1, 2, 3, 255));
    EXPECT_EQ(ofGetStyle().lineWidth, 5.0f);

    ofPath unfilled;
    unfilled.rectangle(300, 100, 50, 40);
    unfilled.setFilled(false);
    unfilled.setStrokeWidth(0);
    const RgbImage none = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        unfilled.draw();
    });
    EXPECT_EQ(litColumns(none, 120), std::set<int>{});
}

TEST_F(PrimitivesTest, MeshUsesItsColoursOrTheCurrentColour) {
    ofMesh coloured;
    coloured.addVertex({0, 0, 0});
    coloured.addVertex({100, 0, 0});
    coloured.addVertex({0, 100, 0});
    for (int i = 0; i < 3; ++i) coloured.addColor(ofColor(0, 255, 0, 255));
    ofMesh plain;
    plain.setMode(OF_PRIMITIVE_TRIANGLE_STRIP);
    for (ofVec3f v : {ofVec3f(200, 0, 0), ofVec3f(300, 0, 0), ofVec3f(200, 100, 0), ofVec3f(300, 100, 0)})
        plain.addVertex(v);
    const RgbImage img = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(255, 0, 255);
        coloured.draw();
        plain.draw();
    });
    EXPECT_EQ(img.at(20, 20), 0x00ff00u);
    EXPECT_EQ(img.at(90, 90), 0x000000u);
    EXPECT_EQ(img.at(210, 90), 0xff00ffu);
    EXPECT_EQ(img.at(290, 10), 0xff00ffu);
}

// One vertex buffer per frame: a frame of the graphs' kind (rectangles, lines, curves, text in one blend
// mode) takes a handful of draw calls, not one per primitive.
TEST_F(PrimitivesTest, FrameIsBatchedIntoFewDrawCalls) {
    gWindow->frame([&] {
        ofBackgroundGradient(ofColor(0, 0, 0, 255), ofColor(10, 10, 10, 255), OF_GRADIENT_CIRCULAR);
        for (int row = 0; row < 32; ++row) {
            const float top = row * 24.0f;
            ofSetColor(100, 100, 100);
            ofBeginShape();
            ofVertex(0, top + 24);
            for (int i = 0; i <= 64; ++i) ofVertex(i * 16.0f, top + 4 + (i % 5) * 4);
            ofVertex(1024, top + 24);
            ofEndShape(false);
            ofSetColor(50, 50, 50);
            ofDrawRectangle(500, top, 24, 14);
            ofSetColor(255, 255, 255);
            ofDrawBitmapString("1", 508, top + 11);
            ofSetLineWidth(2);
            ofSetColor(180, 180, 180);
            ofDrawLine(0, top + 24, 1024, top + 24);
        }
    });
    const auto& stats = gWindow->renderer().lastFrameStats();
    EXPECT_GE(stats.vertices, 32u * 4 * 6);  // at least two triangles for each of the 128 primitives
    EXPECT_LE(stats.drawCalls, 2u);  // the full-window gradient in the plain program, the rest in the masked one
}

// Batching may draw a primitive before earlier ones of another state only where they do not overlap:
// overlapping curves (height-texture fills), rectangles and text keep their drawing order also when a
// blend-mode change between them lets a later curve join an earlier curve's batch.
TEST_F(PrimitivesTest, OverlappingPrimitivesKeepTheirOrderAcrossBatches) {
    const auto band = [](float top, float bottom) {  // a long x-monotone outline filling [0, 1024] x [top, bottom]
        ofBeginShape();
        ofVertex(0, bottom);
        for (int i = 0; i <= 40; ++i) ofVertex(i * 25.6f, top);
        ofVertex(1024, bottom);
        ofEndShape(false);
    };
    const RgbImage img = gWindow->frame([&] {
        ofBackground(0, 0, 0);
        ofSetColor(255, 0, 0);
        band(100, 200);
        ofDisableAlphaBlending();
        ofSetColor(0, 255, 0);
        ofDrawRectangle(100, 150, 100, 100);
        ofEnableAlphaBlending();
        ofSetColor(0, 0, 255);
        band(180, 300);
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("@@@@", 400, 111);
        ofDisableAlphaBlending();
        ofSetColor(0, 255, 255);
        ofDrawRectangle(400, 100, 12, 14);
        ofEnableAlphaBlending();
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("@@@@", 400, 131);
        ofSetColor(255, 255, 255, 128);
        band(280, 320);
        ofSetColor(255, 0, 255);
        band(600, 700);  // overlaps nothing: may join the first curves' batch
    });
    EXPECT_EQ(img.at(150, 160), 0x00ff00u);  // the rectangle over the first curve
    EXPECT_EQ(img.at(150, 190), 0x0000ffu);  // the second curve over the rectangle
    EXPECT_EQ(img.at(50, 190), 0x0000ffu);
    EXPECT_EQ(img.at(50, 120), 0xff0000u);
    EXPECT_EQ(img.at(405, 105), 0x00ffffu);  // the rectangle over the glyphs
    bool glyphPixel = false;                 // the glyphs right of it still drawn, and those below it
    for (int x = 412; x < 432; ++x)
        for (int y = 100; y < 114; ++y) glyphPixel = glyphPixel || img.at(x, y) == 0xffffffu;
    EXPECT_TRUE(glyphPixel);
    glyphPixel = false;
    for (int x = 400; x < 412; ++x)
        for (int y = 120; y < 134; ++y) glyphPixel = glyphPixel || img.at(x, y) == 0xffffffu;
    EXPECT_TRUE(glyphPixel);
    EXPECT_EQ(img.at(50, 290), 0x8080ffu);  // translucent white over the second curve
    EXPECT_EQ(img.at(50, 310), 0x808080u);  // and over the background
    EXPECT_EQ(img.at(50, 650), 0xff00ffu);
}

// On a HiDPI screen the app keeps its window-pixel coordinates and every primitive covers scale times as
// many framebuffer pixels.
TEST_F(PrimitivesTest, PixelScaleEnlargesWithoutMovingCoordinates) {
    gWindow->renderer().setPixelScale(2.0f);
    const RgbImage img = gWindow->frame(
        [&] {
            ofBackground(0, 0, 0);
            ofSetColor(0, 255, 0);
            ofDrawRectangle(10, 20, 30, -10);
            ofSetColor(255, 255, 255);
            ofSetLineWidth(1);
            ofDrawLine(300, 100.5f, 512, 100.5f);
            ofDrawBitmapString("A", 200, 200);
        },
        512, 384);
    gWindow->renderer().setPixelScale(1.0f);
    std::set<int> rectRows, rectCols;
    for (int y = 20; y < 40; ++y) rectRows.insert(y);
    for (int x = 20; x < 80; ++x) rectCols.insert(x);
    EXPECT_EQ(litRows(img, 50), rectRows);
    EXPECT_EQ(litColumns(img, 30), rectCols);
    EXPECT_EQ(litRows(img, 700), (std::set<int>{200, 201}));
    // The glyph's pixels are 2 x 2 blocks of its cell, the cell's top 22 framebuffer rows above 400.
    int wrong = 0;
    for (int y = 400 - 22; y < 400 + 6; ++y)
        for (int x = 400; x < 416; ++x) {
            const bool want = ofBitmapFont::kGlyphRows['A' - 32][(y - 378) / 2] & (0x80 >> ((x - 400) / 2));
            wrong += (img.at(x, y) != 0) != want;
        }
    EXPECT_EQ(wrong, 0);
}

// ofBackground inside a frame clears at once, over what was drawn before it.
TEST_F(PrimitivesTest, BackgroundClearsWhenCalled) {
    const RgbImage img = gWindow->frame([&] {
        ofSetColor(255, 0, 0);
        ofDrawRectangle(0, 0, 100, 100);
        ofBackground(0, 0, 40);
        ofDrawRectangle(200, 0, 100, 100);
    });
    EXPECT_EQ(img.at(50, 50), 0x000028u);
    EXPECT_EQ(img.at(250, 50), 0xff0000u);
    EXPECT_EQ(ofGetStyle().bgColor, ofColor(0, 0, 40, 255));
    // The next frame starts from that colour.
    EXPECT_EQ(gWindow->frame([] {}).at(600, 600), 0x000028u);
}

// A frame far heavier than an ordinary one goes to GL in many chunks, each with its own mask (glyphs and
// curves) and vertices: its picture is the one the same drawing makes in one or two chunks. The weight is
// a pixel drawn over and over where nothing else is.
TEST_F(PrimitivesTest, HeavyFrameInManyChunksDrawsTheSamePicture) {
    constexpr int kBlocks = 4;
    const auto block = [](int k) {
        const float top = 40.0f + k * 180.0f;
        ofSetColor(200, 40 * k, 90);
        ofBeginShape();
        ofVertex(0, top + 120);
        for (int i = 0; i <= 64; ++i) ofVertex(i * 16.0f, top + 20 + (i % 7) * 8);
        ofVertex(1024, top + 120);
        ofEndShape(false);
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("chunk " + std::to_string(k) + " @#%&", 100, top + 30);
        ofSetColor(0, 255, 0, 128);
        ofDrawRectangle(300 + k * 40.0f, top, 120, 90);
    };
    const auto weight = [](std::size_t pixels) {
        ofSetColor(255, 255, 0);
        for (std::size_t i = 0; i < pixels; ++i) ofDrawRectangle(1020, 2, 1, 1);
    };
    const auto draw = [&](std::size_t pixels) {
        return gWindow->frame([&] {
            ofBackground(20, 20, 30);
            for (int k = 0; k < kBlocks; ++k) {
                block(k);
                weight(pixels);
            }
        });
    };
    const RgbImage heavy = draw(ofGLFrameBuilder::kMaxChunkVertices / 6 + 1);
    EXPECT_GE(gWindow->renderer().lastFrameStats().chunks, static_cast<std::size_t>(kBlocks));
    const RgbImage light = draw(1);
    EXPECT_LE(gWindow->renderer().lastFrameStats().chunks, 2u);
    ASSERT_EQ(heavy.rgb.size(), light.rgb.size());
    int differ = 0, glyphs = 0;
    for (int y = 0; y < light.height; ++y)
        for (int x = 0; x < light.width; ++x) {
            differ += heavy.at(x, y) != light.at(x, y);
            glyphs += light.at(x, y) == 0xffffffu;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(glyphs, 4 * 100);  // every block's text is there
    EXPECT_EQ(light.at(1020, 2), 0xffff00u);
}
