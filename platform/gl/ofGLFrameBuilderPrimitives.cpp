// The frame builder's primitives other than polygons: lines, rectangles, text, gradients, paths and
// meshes, as triangles in the frame's batches. Main thread only.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "ofBitmapFont.h"
#include "ofGLFrameBuilder.h"
#include "ofMesh.h"
#include "ofPath.h"

void ofGLFrameBuilder::triangle(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofColor& color) {
    vertex(a.x, a.y, color);
    vertex(b.x, b.y, color);
    vertex(c.x, c.y, color);
}

void ofGLFrameBuilder::quad(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofVec2f& d,
                            const ofColor& color) {
    startQuad();
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void ofGLFrameBuilder::lineQuad(float x1, float y1, float x2, float y2, float width, const ofColor& color,
                                ofBlendMode blend) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0f) || !std::isfinite(len) || !(width > 0.0f)) return;  // nothing to draw, or nowhere
    // Half the width along the line's normal on each side; the ends are cut square at the end points.
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    const float ax = std::abs(nx), ay = std::abs(ny);
    batch(BatchKind::DRAW, blend,
          {std::min(x1, x2) - ax, std::min(y1, y2) - ay, std::max(x1, x2) + ax, std::max(y1, y2) + ay});
    quad({x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}, color);
}

void ofGLFrameBuilder::background(const ofStyle& style) {
    if (!inFrame_) return;  // beginFrame clears to it
    maybeSend();
    Batch& b = batch(BatchKind::CLEAR, style.blendingMode,
                     {0, 0, static_cast<float>(size_.width), static_cast<float>(size_.height)});
    b.clearColor = style.bgColor;
}

void ofGLFrameBuilder::drawLine(float x1, float y1, float x2, float y2, const ofStyle& style) {
    maybeSend();
    lineQuad(x1, y1, x2, y2, style.lineWidth, style.color, style.blendingMode);
}

void ofGLFrameBuilder::drawRectangle(float x, float y, float w, float h, const ofStyle& s) {
    maybeSend();
    if (s.bFill == OF_FILLED) {
        batch(BatchKind::DRAW, s.blendingMode,
              {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)});
        quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, s.color);
        return;
    }
    outline(x, y, w, h, s.lineWidth, s.color, s.blendingMode);
}

// Four bands of the given width centred on the rectangle's edges, meeting at the corners without overlap,
// so a translucent outline has no darker corners.
void ofGLFrameBuilder::outline(float x, float y, float w, float h, float width, const ofColor& color,
                               ofBlendMode blend) {
    if (!(width > 0.0f)) return;
    const float x0 = std::min(x, x + w), x1 = std::max(x, x + w);
    const float y0 = std::min(y, y + h), y1 = std::max(y, y + h);
    const float d = width * 0.5f;
    batch(BatchKind::DRAW, blend, {x0 - d, y0 - d, x1 + d, y1 + d});
    quad({x0 - d, y0 - d}, {x1 + d, y0 - d}, {x1 + d, y0 + d}, {x0 - d, y0 + d}, color);
    quad({x0 - d, y1 - d}, {x1 + d, y1 - d}, {x1 + d, y1 + d}, {x0 - d, y1 + d}, color);
    if (y1 - d > y0 + d) {
        quad({x0 - d, y0 + d}, {x0 + d, y0 + d}, {x0 + d, y1 - d}, {x0 - d, y1 - d}, color);
        quad({x1 - d, y0 + d}, {x1 + d, y0 + d}, {x1 + d, y1 - d}, {x1 - d, y1 - d}, color);
    }
}

// The triangles of ofBitmapFont::textMesh, straight into the batch, for only the glyphs whose cells
// reach into the window: a long text that runs far outside costs no vertices there.
void ofGLFrameBuilder::drawBitmapString(const std::string& text, float x, float y, const ofStyle& style) {
    maybeSend();
    using namespace ofBitmapFont;
    const float top = y - kAscent, bottom = y + kDescent;
    const float w = static_cast<float>(size_.width), h = static_cast<float>(size_.height);
    // Outside the window above or below, or nowhere at all (a coordinate not finite).
    if (!(bottom >= 0.0f && top <= h) || !std::isfinite(x)) return;
    // The pen advances only over drawn bytes, as in textMesh; first and last visible cells.
    float pen = x;
    std::size_t first = text.size(), last = 0, drawn = 0;
    float firstPen = 0, lastEnd = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isDrawn(static_cast<unsigned char>(text[i]))) continue;
        const float x1 = pen + kAdvance;
        if (x1 >= 0.0f && pen <= w) {
            if (first == text.size()) {
                first = i;
                firstPen = pen;
            }
            last = i;
            lastEnd = x1;
            ++drawn;
        }
        pen = x1;
        if (pen > w) break;
    }
    if (drawn == 0) return;
    batch(BatchKind::DRAW, Shading::GLYPHS, style.blendingMode, {firstPen, top, lastEnd, bottom});
    const ofColor c = style.color;
    pen = firstPen;
    for (std::size_t i = first; i <= last; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (!isDrawn(ch)) continue;
        const float u0 = static_cast<float>((ch % kAtlasColumns) * kAdvance);
        const float v0 = static_cast<float>((ch / kAtlasColumns) * kCellHeight);
        const float u1 = u0 + kAdvance, v1 = v0 + kCellHeight;
        const float x1 = pen + kAdvance;
        startQuad();
        vertex(pen, top, c, u0, v0);
        vertex(x1, top, c, u1, v0);
        vertex(x1, bottom, c, u1, v1);
        vertex(pen, top, c, u0, v0);
        vertex(x1, bottom, c, u1, v1);
        vertex(pen, bottom, c, u0, v1);
        pen = x1;
    }
}

void ofGLFrameBuilder::drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode,
                                              const ofStyle& style) {
    maybeSend();
    // Alone in its batch (Batch::background) either way.
    const float w = static_cast<float>(size_.width), h = static_cast<float>(size_.height);
    if (mode == OF_GRADIENT_CIRCULAR) {
        // A fan of kSides triangles whose outer edges touch the circle through the corners from outside,
        // so every corner lies inside the fan, as close to the end colour as the fan allows.
        constexpr int kSides = 32;
        const double pi = std::acos(-1.0);
        const double inner = std::sqrt(w * w + h * h) * 0.5;
        const double outer = inner / std::cos(pi / kSides);
        const ofVec2f c(w * 0.5f, h * 0.5f);
        const float r = static_cast<float>(outer);
        batch(BatchKind::DRAW, Shading::SMOOTH, style.blendingMode, {c.x - r, c.y - r, c.x + r, c.y + r}, true);
        for (int i = 0; i < kSides; ++i) {
            const double a0 = 2.0 * pi * i / kSides, a1 = 2.0 * pi * (i + 1) / kSides;
            vertex(c.x, c.y, start);
            vertex(static_cast<float>(c.x + outer * std::cos(a0)), static_cast<float>(c.y + outer * std::sin(a0)), end);
            vertex(static_cast<float>(c.x + outer * std::cos(a1)), static_cast<float>(c.y + outer * std::sin(a1)), end);
        }
        return;
    }
    batch(BatchKind::DRAW, Shading::SMOOTH, style.blendingMode, {0, 0, w, h}, true);
    auto band = [&](float y0, const ofColor& c0, float y1, const ofColor& c1) {
        startQuad();
        vertex(0, y0, c0);
        vertex(w, y0, c0);
        vertex(w, y1, c1);
        vertex(0, y0, c0);
        vertex(w, y1, c1);
        vertex(0, y1, c1);
    };
    if (mode == OF_GRADIENT_BAR) {
        band(0, end, h * 0.5f, start);
        band(h * 0.5f, start, h, end);
    } else {
        band(0, start, h, end);
    }
}

void ofGLFrameBuilder::draw(const ofPath& path, const ofStyle& style) {
    maybeSend();
    const auto& rects = path.getRectangles();
    if (path.isFilled()) {
        for (const ofRectangle& r : rects) {
            batch(BatchKind::DRAW, style.blendingMode,
                  {std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), std::max(r.x, r.x + r.width),
                   std::max(r.y, r.y + r.height)});
            quad({r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height},
                 path.getFillColor());
        }
    }
    const float sw = path.getStrokeWidth();
    if (sw > 0.0f) {
        for (const ofRectangle& r : rects)
            outline(r.x, r.y, r.width, r.height, sw, path.getStrokeColor(), style.blendingMode);
    }
}

void ofGLFrameBuilder::draw(const ofMesh& mesh, bool fontTexture, const ofStyle& style) {
    maybeSend();
    const auto& vs = mesh.getVertices();
    const auto& cs = mesh.getColors();
    const auto& ts = mesh.getTexCoords();
    const bool textured = fontTexture && ts.size() >= vs.size();
    // Per-vertex colours only where every vertex has one and the mesh is not font text.
    const bool colored = !textured && cs.size() >= vs.size();
    const ofColor current = style.color;

    std::vector<unsigned> order;
    if (mesh.hasIndices()) {
        for (unsigned i : mesh.getIndices())
            if (i < vs.size()) order.push_back(i);
    } else {
        order.resize(vs.size());
        for (unsigned i = 0; i < order.size(); ++i) order[i] = i;
    }
    std::vector<unsigned> tris;
    switch (mesh.getMode()) {
        case OF_PRIMITIVE_TRIANGLES:
            tris.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(order.size() / 3 * 3));
            break;
        case OF_PRIMITIVE_TRIANGLE_STRIP:
            for (std::size_t i = 2; i < order.size(); ++i) {
                // Every other triangle of a strip is reversed so all keep the same winding.
                if (i % 2 == 0)
                    tris.insert(tris.end(), {order[i - 2], order[i - 1], order[i]});
                else
                    tris.insert(tris.end(), {order[i - 1], order[i - 2], order[i]});
            }
            break;
        case OF_PRIMITIVE_TRIANGLE_FAN:
            for (std::size_t i = 2; i < order.size(); ++i) tris.insert(tris.end(), {order[0], order[i - 1], order[i]});
            break;
        default: {
            // Lines and points: lines as quads of the current width, points not drawn.
            const float lw = style.lineWidth;
            auto seg = [&](unsigned a, unsigned b) {
                lineQuad(vs[a].x, vs[a].y, vs[b].x, vs[b].y, lw, colored ? cs[a] : current, style.blendingMode);
            };
            const ofPrimitiveMode m = mesh.getMode();
            if (m == OF_PRIMITIVE_LINES)
                for (std::size_t i = 1; i < order.size(); i += 2) seg(order[i - 1], order[i]);
            if (m == OF_PRIMITIVE_LINE_STRIP || m == OF_PRIMITIVE_LINE_LOOP)
                for (std::size_t i = 1; i < order.size(); ++i) seg(order[i - 1], order[i]);
            if (m == OF_PRIMITIVE_LINE_LOOP && order.size() > 2) seg(order.back(), order.front());
            return;
        }
    }
    // Triangles wholly outside the window light no pixel: a long text mesh costs nothing there.
    std::size_t kept = 0;
    const float w = static_cast<float>(size_.width), h = static_cast<float>(size_.height);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const ofVec3f &a = vs[tris[t]], &b = vs[tris[t + 1]], &c = vs[tris[t + 2]];
        // A NaN coordinate fails every test and keeps its triangle, as before.
        if ((a.x < 0.0f && b.x < 0.0f && c.x < 0.0f) || (a.x > w && b.x > w && c.x > w) ||
            (a.y < 0.0f && b.y < 0.0f && c.y < 0.0f) || (a.y > h && b.y > h && c.y > h))
            continue;
        tris[kept++] = tris[t];
        tris[kept++] = tris[t + 1];
        tris[kept++] = tris[t + 2];
    }
    tris.resize(kept);
    if (tris.empty()) return;
    Bounds bounds{vs[tris[0]].x, vs[tris[0]].y, vs[tris[0]].x, vs[tris[0]].y};
    for (unsigned i : tris) {
        bounds.x0 = std::min(bounds.x0, vs[i].x);
        bounds.y0 = std::min(bounds.y0, vs[i].y);
        bounds.x1 = std::max(bounds.x1, vs[i].x);
        bounds.y1 = std::max(bounds.y1, vs[i].y);
    }
    // Colours that vary within the mesh are interpolated, and take the shader that keeps full precision.
    const bool varied =
        colored && std::any_of(tris.begin(), tris.end(), [&](unsigned i) { return cs[i] != cs[tris[0]]; });
    batch(BatchKind::DRAW,
          textured ? Shading::GLYPHS
          : varied ? Shading::SMOOTH
                   : Shading::PLAIN,
          style.blendingMode, bounds);
    for (unsigned i : tris) {
        const ofColor& c = colored ? cs[i] : current;
        if (textured)
            vertex(vs[i].x, vs[i].y, c, ts[i].x, ts[i].y);
        else
            vertex(vs[i].x, vs[i].y, c);
    }
}
