// Polygon fill of the OpenGL renderer: every path gives the even-odd fill, pixel for pixel, also where
// the outline crosses itself; the fast paths for curves whose x only grows give the same picture as the
// general stencil path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "GlTestWindow.h"
#include "ofMesh.h"

using vexlo_test::GlTestWindow;
using vexlo_test::RgbImage;
using Path = ofGLRenderer::PolygonPath;

namespace {

class FillTest : public vexlo_test::GlWindowSuite {
protected:
    void SetUp() override {
        GlWindowSuite::SetUp();
        if (HasFatalFailure()) return;
        gWindow->renderer().setPolygonPath(Path::AUTO);
    }

    static RgbImage fill(const std::vector<ofVec2f>& outline, Path path) {
        gWindow->renderer().setPolygonPath(path);
        return gWindow->frame([&] {
            ofBackground(0, 0, 0);
            ofSetColor(255, 255, 255);
            ofBeginShape();
            for (const ofVec2f& p : outline) ofVertex(p.x, p.y);
            ofEndShape(false);
        });
    }
};

// Even-odd inside test by a ray to the right; 'near' when the point lies within 1/64 px of an edge,
// where the rasterizer's tie rules, not the outline, decide.
bool insideEvenOdd(const std::vector<ofVec2f>& v, double x, double y, bool& nearEdge) {
    bool inside = false;
    nearEdge = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const double xi = v[i].x, yi = v[i].y, xj = v[j].x, yj = v[j].y;
        const double dx = xj - xi, dy = yj - yi, len = std::hypot(dx, dy);
        if (len > 0) {
            double t = ((x - xi) * dx + (y - yi) * dy) / (len * len);
            t = std::max(0.0, std::min(1.0, t));
            if (std::hypot(xi + t * dx - x, yi + t * dy - y) < 1.0 / 64) nearEdge = true;
        }
        if ((yi > y) != (yj > y) && x < xi + (y - yi) * dx / dy) inside = !inside;
    }
    return inside;
}

// Pixels that differ from the even-odd fill of the outline, ignoring pixel centres on an edge.
int mismatches(const RgbImage& img, const std::vector<ofVec2f>& v) {
    int bad = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            bool nearEdge = false;
            const bool in = insideEvenOdd(v, x + 0.5, y + 0.5, nearEdge);
            if (nearEdge) continue;
            const std::uint32_t want = in ? 0xffffffu : 0x000000u;
            if (img.at(x, y) != want) ++bad;
        }
    }
    return bad;
}

// The graphs' filled curve: baseline, values at slot centres, level ends, baseline.
std::vector<ofVec2f> filledCurve(float x, float w, float base, const std::vector<float>& ys) {
    std::vector<ofVec2f> v;
    v.emplace_back(x, base);
    v.emplace_back(x, ys.front());
    const float slot = w / static_cast<float>(ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) v.emplace_back(static_cast<float>(i * slot + x + slot * 0.5), ys[i]);
    v.emplace_back(x + w, ys.back());
    v.emplace_back(x + w, base);
    return v;
}

std::vector<ofVec2f> noisyCurve(int n, float x, float w, float base, float amplitude, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> ys(static_cast<std::size_t>(n));
    for (float& y : ys) y = base + d(rng);
    return filledCurve(x, w, base, ys);
}

struct Shape {
    const char* name;
    std::vector<ofVec2f> outline;
};

std::vector<Shape> shapes() {
    std::vector<Shape> s;
    // Off the pixel grid so that no pixel centre lies on an edge.
    s.push_back({"bow-tie", {{100.3f, 100.1f}, {400.2f, 380.4f}, {400.2f, 100.1f}, {100.3f, 380.4f}}});
    std::vector<ofVec2f> star;
    for (int i = 0; i < 5; ++i) {
        const double a = -std::acos(-1.0) / 2 + i * 4 * std::acos(-1.0) / 5;
        star.emplace_back(static_cast<float>(600.3 + 150 * std::cos(a)), static_cast<float>(400.2 + 150 * std::sin(a)));
    }
    s.push_back({"pentagram", star});
    // Values above and below the baseline: the fill must lie on both sides of every crossing.
    s.push_back(
        {"crossing curve", filledCurve(10.2f, 700.0f, 300.3f, {250.1f, 360.7f, 200.2f, 300.9f, 340.6f, 260.4f})});
    return s;
}

}  // namespace

TEST_F(FillTest, EveryPathFillsByTheEvenOddRule) {
    for (const Shape& shape : shapes()) {
        for (Path path : {Path::AUTO, Path::STENCIL, Path::STRIP, Path::COLUMNS, Path::HEIGHTS}) {
            const RgbImage img = fill(shape.outline, path);
            EXPECT_EQ(mismatches(img, shape.outline), 0) << shape.name << ", path " << static_cast<int>(path);
        }
    }
}

TEST_F(FillTest, BowTieIsFilledOnBothSidesOfTheCrossingAndNowhereElse) {
    const Shape bowTie = shapes()[0];
    const RgbImage img = fill(bowTie.outline, Path::AUTO);
    EXPECT_EQ(img.at(150, 240), 0xffffffu);  // left wing
    EXPECT_EQ(img.at(350, 240), 0xffffffu);  // right wing
    EXPECT_EQ(img.at(250, 150), 0x000000u);  // above the crossing
    EXPECT_EQ(img.at(250, 330), 0x000000u);  // below it
}

// The proof that the fast paths change nothing: a long curve of the graphs' kind, crossing its baseline
// hundreds of times, gives the stencil path's pixels by every path. The paths may disagree only on pixel
// centres within 1/64 px of the outline, where the rasterizer's own subpixel rounding (1/256 px on
// llvmpipe) decides, and the stencil path is no more right than the others there.
TEST_F(FillTest, FastPathsGiveTheStencilPicture) {
    for (unsigned seed : {1u, 2u, 3u}) {
        for (int n : {100, 1000, 4100}) {
            const std::vector<ofVec2f> curve = noisyCurve(n, 0.0f, 1024.0f, 383.7f, 300.0f, seed);
            const RgbImage reference = fill(curve, Path::STENCIL);
            for (Path path : {Path::STRIP, Path::COLUMNS, Path::HEIGHTS}) {
                const RgbImage img = fill(curve, path);
                int onEdge = 0, off = 0;
                for (int y = 0; y < img.height; ++y) {
                    for (int x = 0; x < img.width; ++x) {
                        if (img.at(x, y) == reference.at(x, y)) continue;
                        bool nearEdge = false;
                        insideEvenOdd(curve, x + 0.5, y + 0.5, nearEdge);
                        ++(nearEdge ? onEdge : off);
                    }
                }
                EXPECT_EQ(off, 0) << "seed " << seed << ", " << n << " values, path " << static_cast<int>(path);
                // About one centre in 128 lies that close to the outline in each column it crosses.
                EXPECT_LE(onEdge, n / 10 + 20) << "seed " << seed << ", " << n << " values";
            }
        }
    }
}

TEST_F(FillTest, TranslucentFillCoversEveryPixelOnce) {
    const std::vector<ofVec2f> curve = noisyCurve(300, 0.0f, 1024.0f, 383.7f, 300.0f, 9);
    for (Path path : {Path::STENCIL, Path::STRIP, Path::COLUMNS, Path::HEIGHTS}) {
        gWindow->renderer().setPolygonPath(path);
        const RgbImage img = gWindow->frame([&] {
            ofBackground(0, 0, 0);
            ofEnableAlphaBlending();
            ofSetColor(255, 255, 255, 128);
            ofBeginShape();
            for (const ofVec2f& p : curve) ofVertex(p.x, p.y);
            ofEndShape(false);
        });
        int other = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.at(x, y) != 0 && img.at(x, y) != 0x808080u) ++other;
        EXPECT_EQ(other, 0) << "path " << static_cast<int>(path);
    }
}

// A vertex off every scale (NaN, infinite) is left out of the outline; it leaves nothing behind that
// spoils the next polygon.
TEST_F(FillTest, NonFiniteVerticesAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Shape bowTie = shapes()[0];
    for (Path path : {Path::AUTO, Path::STENCIL}) {
        gWindow->renderer().setPolygonPath(path);
        const RgbImage img = gWindow->frame([&] {
            ofBackground(0, 0, 0);
            ofSetColor(255, 255, 255);
            ofBeginShape();
            for (ofVec2f p : {ofVec2f(500.3f, 600.1f), ofVec2f(500.3f, nan), ofVec2f(700.3f, inf),
                              ofVec2f(600.3f, 700.2f), ofVec2f(700.3f, 600.1f)})
                ofVertex(p.x, p.y);
            ofEndShape(false);
            ofBeginShape();
            for (const ofVec2f& p : bowTie.outline) ofVertex(p.x, p.y);
            ofEndShape(false);
        });
        std::vector<ofVec2f> triangle = {{500.3f, 600.1f}, {600.3f, 700.2f}, {700.3f, 600.1f}};
        RgbImage bowTieHalf = img, triangleHalf = img;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 3;
                auto& half = y < 500 ? triangleHalf : bowTieHalf;  // blank the half the other shape is in
                half.rgb[i] = half.rgb[i + 1] = half.rgb[i + 2] = 0;
            }
        }
        EXPECT_EQ(mismatches(bowTieHalf, bowTie.outline), 0) << "path " << static_cast<int>(path);
        EXPECT_EQ(mismatches(triangleHalf, triangle), 0) << "path " << static_cast<int>(path);
    }
}

// With a HiDPI pixel scale the column paths work on framebuffer columns, half a window pixel wide at 2.
TEST_F(FillTest, FastPathsGiveTheStencilPictureAtPixelScaleTwo) {
    gWindow->renderer().setPixelScale(2.0f);
    const std::vector<ofVec2f> curve = noisyCurve(2000, 0.0f, 512.0f, 191.7f, 150.0f, 4);
    auto draw = [&](Path path) {
        gWindow->renderer().setPolygonPath(path);
        return gWindow->frame(
            [&] {
                ofBackground(0, 0, 0);
                ofSetColor(255, 255, 255);
                ofBeginShape();
                for (const ofVec2f& p : curve) ofVertex(p.x, p.y);
                ofEndShape(false);
            },
            512, 384);
    };
    const RgbImage reference = draw(Path::STENCIL);
    for (Path path : {Path::STRIP, Path::COLUMNS, Path::HEIGHTS}) {
        const RgbImage img = draw(path);
        int off = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                if (img.at(x, y) == reference.at(x, y)) continue;
                bool nearEdge = false;
                insideEvenOdd(curve, (x + 0.5) / 2, (y + 0.5) / 2, nearEdge);
                off += !nearEdge;
            }
        EXPECT_EQ(off, 0) << "path " << static_cast<int>(path);
    }
    gWindow->renderer().setPixelScale(1.0f);
}

// The window has no stencil buffer: a frame that fills through the stencil goes on in a framebuffer of its
// own and is copied back at its end. What the frame draws before and after the fill has the pixels it
// has without the fill, whichever of llvmpipe's paths drew it there: the gradient and a colour ramp
// (interpolated colours), flat and translucent rectangles, lines, text and a curve.
TEST_F(FillTest, FrameThroughTheStencilTargetHasThePixelsOfTheFrameWithout) {
    const std::vector<ofVec2f> bowTie = shapes()[0].outline;
    const auto invisibleFill = [&] {
        ofSetColor(255, 255, 255, 0);  // blended with alpha 0: leaves every pixel as it was
        ofBeginShape();
        for (const ofVec2f& p : bowTie) ofVertex(p.x, p.y);
        ofEndShape(false);
    };
    const auto scene = [] {
        ofBackground(30, 30, 30);
        ofBackgroundGradient(ofColor(0, 0, 0), ofColor(40, 60, 80), OF_GRADIENT_CIRCULAR);
        ofSetColor(200, 100, 50);
        ofDrawRectangle(10.5f, 20.25f, 300, 40);
        ofSetColor(20, 200, 100, 100);
        ofDrawRectangle(100, 30, 500, 300);
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        ofSetColor(60, 0, 90);
        ofDrawRectangle(400, 200, 300, 300);
        ofEnableAlphaBlending();
        ofSetColor(180, 180, 180);
        ofSetLineWidth(2);
        ofDrawLine(0, 444, 1024, 444);
        ofSetLineWidth(1.25f);
        ofDrawLine(3.5f, 555.3f, 1000, 555.3f);
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("Frame 12345", 600, 700);
        ofMesh ramp;  // a rectangle from one colour on the left to another on the right
        ramp.setMode(OF_PRIMITIVE_TRIANGLES);
        for (const ofVec3f& v : {ofVec3f(50, 600, 0), ofVec3f(450, 600, 0), ofVec3f(450, 700, 0), ofVec3f(50, 600, 0),
                                 ofVec3f(450, 700, 0), ofVec3f(50, 700, 0)})
            ramp.addVertex(v);
        for (int c : {0, 1, 1, 0, 1, 0}) ramp.addColor(c ? ofColor(250, 10, 120) : ofColor(5, 240, 30));
        ramp.draw();
        ofSetColor(0, 200, 100);
        ofBeginShape();
        for (const ofVec2f& p : noisyCurve(4000, 0, 1024, 760, 40, 7)) ofVertex(p.x, p.y);
        ofEndShape(false);
    };
    const RgbImage direct = gWindow->frame(scene);
    const RgbImage fillFirst = gWindow->frame([&] {
        invisibleFill();
        scene();
    });
    const RgbImage fillLast = gWindow->frame([&] {
        scene();
        invisibleFill();
    });
    EXPECT_NE(direct.at(512, 100), 0x1e1e1eu);           // the gradient covers the clear
    EXPECT_NE(direct.at(60, 650), direct.at(440, 650));  // the ramp's two ends
    EXPECT_TRUE(fillFirst.rgb == direct.rgb);
    EXPECT_TRUE(fillLast.rgb == direct.rgb);
}
