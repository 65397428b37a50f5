#include "ofGLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "ofBitmapFont.h"
#include "ofBitmapFontGlyphs.h"
#include "ofLog.h"
#include "ofMesh.h"
#include "ofPath.h"

namespace {

const char* kVertexShader = R"(#version 330 core
uniform vec2 uViewport;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
out vec4 vColor;
out vec2 vUV;
void main() {
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
    vColor = aColor;
    vUV = aUV;
}
)";

// The u coordinate says what a vertex is, so that text, shapes and column-height polygons share one draw
// call. u >= 0: a bitmap-font glyph; the atlas says where the glyph is and outside it nothing is written,
// so text looks the same whatever the blend mode. u = -2: a quad over an x-monotone polygon whose inside
// per framebuffer column is the open span (top, bottom) stored in row v of uHeights (framebuffer pixels,
// y down). u = -1: everything else, drawn as it is.
const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uFont;
uniform sampler2D uHeights;
uniform float uFramebufferHeight;
in vec4 vColor;
in vec2 vUV;
out vec4 fragColor;
void main() {
    if (vUV.x >= 0.0) {
        if (texture(uFont, vUV / vec2(128.0, 112.0)).r < 0.5) discard;
    } else if (vUV.x < -1.5) {
        vec2 span = texelFetch(uHeights, ivec2(int(gl_FragCoord.x), int(vUV.y + 0.5)), 0).rg;
        float y = uFramebufferHeight - gl_FragCoord.y;
        if (!(y > span.x && y < span.y)) discard;
    }
    fragColor = vColor;
}
)";

unsigned compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ofLogError("ofGLRenderer") << "shader does not compile: " << log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Where the rasterizer puts a coordinate: llvmpipe and most GPUs snap vertices to 1/256 of a pixel.
constexpr double kSubpixels = 256.0;
double snap(double fbCoord) { return std::round(fbCoord * kSubpixels) / kSubpixels; }
// The smallest subpixel position at or after the coordinate.
double snapUp(double fbCoord) { return std::ceil(fbCoord * kSubpixels - 1e-9) / kSubpixels; }

}  // namespace

ofGLRenderer::ofGLRenderer() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs && fs) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            program_ = program;
        } else {
            ofLogError("ofGLRenderer") << "shader does not link";
            glDeleteProgram(program);
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) return;

    viewportLoc_ = glGetUniformLocation(program_, "uViewport");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uFont"), 0);
    glUniform1i(glGetUniformLocation(program_, "uHeights"), 1);
    framebufferHeightLoc_ = glGetUniformLocation(program_, "uFramebufferHeight");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));

    const std::vector<unsigned char> atlas = ofBitmapFont::atlasPixels();
    glGenTextures(1, &fontTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ofBitmapFont::kAtlasWidth, ofBitmapFont::kAtlasHeight, 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGenTextures(1, &heightsTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, heightsTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
}

ofGLRenderer::~ofGLRenderer() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (heightsTexture_) glDeleteTextures(1, &heightsTexture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// ---- collecting geometry ----

ofGLRenderer::Batch& ofGLRenderer::batch(BatchKind kind) {
    const ofBlendMode blend = getStyle().blendingMode;
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.kind == kind && kind == BatchKind::DRAW && last.blend == blend)
            return last;
    }
    Batch b;
    b.kind = kind;
    b.blend = blend;
    b.first = vertices_.size();
    batches_.push_back(b);
    return batches_.back();
}

void ofGLRenderer::vertex(float x, float y, const ofColor& c, float u, float v) {
    vertices_.push_back(Vertex{x, y, c.r, c.g, c.b, c.a, u, v});
}

void ofGLRenderer::triangle(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofColor& color) {
    vertex(a.x, a.y, color);
    vertex(b.x, b.y, color);
    vertex(c.x, c.y, color);
}

// Corners must run around the outline, since the split follows the diagonal from a to c.
void ofGLRenderer::quad(const ofVec2f& a, const ofVec2f& b, const ofVec2f& c, const ofVec2f& d,
                        const ofColor& color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void ofGLRenderer::lineQuad(float x1, float y1, float x2, float y2, float width, const ofColor& color) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0f) || !std::isfinite(len) || !(width > 0.0f)) return;  // nothing to draw, or nowhere
    // Half the width along the line's normal on each side; the ends are cut square at the end points.
    const float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    batch(BatchKind::DRAW).count += 6;
    quad({x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}, color);
}

void ofGLRenderer::background(const ofColor& color) {
    ofBaseRenderer::background(color);
    if (!inFrame_) return;  // beginFrame clears to it
    Batch& b = batch(BatchKind::CLEAR);
    b.clearColor = color;
}

void ofGLRenderer::drawLine(float x1, float y1, float x2, float y2) {
    lineQuad(x1, y1, x2, y2, getStyle().lineWidth, getStyle().color);
}

void ofGLRenderer::drawRectangle(float x, float y, float w, float h) {
    const ofStyle& s = getStyle();
    if (s.bFill == OF_FILLED) {
        batch(BatchKind::DRAW).count += 6;
        quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, s.color);
        return;
    }
    outline(x, y, w, h, s.lineWidth, s.color);
}

// Four bands of the given width centred on the rectangle's edges, meeting at the corners without overlap,
// so a translucent outline has no darker corners.
void ofGLRenderer::outline(float x, float y, float w, float h, float width, const ofColor& color) {
    if (!(width > 0.0f)) return;
    const float x0 = std::min(x, x + w), x1 = std::max(x, x + w);
    const float y0 = std::min(y, y + h), y1 = std::max(y, y + h);
    const float d = width * 0.5f;
    Batch& b = batch(BatchKind::DRAW);
    quad({x0 - d, y0 - d}, {x1 + d, y0 - d}, {x1 + d, y0 + d}, {x0 - d, y0 + d}, color);
    quad({x0 - d, y1 - d}, {x1 + d, y1 - d}, {x1 + d, y1 + d}, {x0 - d, y1 + d}, color);
    b.count += 12;
    if (y1 - d > y0 + d) {
        quad({x0 - d, y0 + d}, {x0 + d, y0 + d}, {x0 + d, y1 - d}, {x0 - d, y1 - d}, color);
        quad({x1 - d, y0 + d}, {x1 + d, y0 + d}, {x1 + d, y1 - d}, {x1 - d, y1 - d}, color);
        b.count += 12;
    }
}

// Text goes through the mesh path with the font marked as bound for the duration. Restoring the
// earlier value keeps a caller's own binding in force.
void ofGLRenderer::drawBitmapString(const std::string& text, float x, float y) {
    const bool wasBound = fontBound_;
    fontBound_ = true;
    draw(ofBitmapFont::textMesh(text, x, y));
    fontBound_ = wasBound;
}

void ofGLRenderer::drawBackgroundGradient(const ofColor& start, const ofColor& end, ofGradientMode mode) {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    if (mode == OF_GRADIENT_CIRCULAR) {
        // A fan of kSides triangles whose outer edges touch the circle through the corners from outside,
        // so every corner lies inside the fan, as close to the end colour as the fan allows.
        constexpr int kSides = 32;
        const double pi = std::acos(-1.0);
        const double inner = std::sqrt(w * w + h * h) * 0.5;
        const double outer = inner / std::cos(pi / kSides);
        const ofVec2f c(w * 0.5f, h * 0.5f);
        Batch& b = batch(BatchKind::DRAW);
        for (int i = 0; i < kSides; ++i) {
            const double a0 = 2.0 * pi * i / kSides, a1 = 2.0 * pi * (i + 1) / kSides;
            vertex(c.x, c.y, start);
            vertex(static_cast<float>(c.x + outer * std::cos(a0)), static_cast<float>(c.y + outer * std::sin(a0)), end);
            vertex(static_cast<float>(c.x + outer * std::cos(a1)), static_cast<float>(c.y + outer * std::sin(a1)), end);
        }
        b.count += 3 * kSides;
        return;
    }
    Batch& b = batch(BatchKind::DRAW);
    auto band = [&](float y0, const ofColor& c0, float y1, const ofColor& c1) {
        vertex(0, y0, c0);
        vertex(w, y0, c0);
        vertex(w, y1, c1);
        vertex(0, y0, c0);
        vertex(w, y1, c1);
        vertex(0, y1, c1);
        b.count += 6;
    };
    if (mode == OF_GRADIENT_BAR) {
        band(0, end, h * 0.5f, start);
        band(h * 0.5f, start, h, end);
    } else {
        band(0, start, h, end);
    }
}

void ofGLRenderer::draw(const ofPath& path) {
    const auto& rects = path.getRectangles();
    if (path.isFilled()) {
        for (const ofRectangle& r : rects) {
            batch(BatchKind::DRAW).count += 6;
            quad({r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height},
                 path.getFillColor());
        }
    }
    const float sw = path.getStrokeWidth();
    if (sw > 0.0f) {
        for (const ofRectangle& r : rects) outline(r.x, r.y, r.width, r.height, sw, path.getStrokeColor());
    }
}

void ofGLRenderer::draw(const ofMesh& mesh) {
    const auto& vs = mesh.getVertices();
    const auto& cs = mesh.getColors();
    const auto& ts = mesh.getTexCoords();
    const bool textured = fontBound_ && ts.size() >= vs.size();
    // Per-vertex colours only where every vertex has one and the mesh is not font text.
    const bool colored = !textured && cs.size() >= vs.size();
    const ofColor current = getStyle().color;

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
                if (i % 2 == 0) tris.insert(tris.end(), {order[i - 2], order[i - 1], order[i]});
                else tris.insert(tris.end(), {order[i - 1], order[i - 2], order[i]});
            }
            break;
        case OF_PRIMITIVE_TRIANGLE_FAN:
            for (std::size_t i = 2; i < order.size(); ++i) tris.insert(tris.end(), {order[0], order[i - 1], order[i]});
            break;
        default: {
            // Lines and points: lines as quads of the current width, points not drawn.
            const float lw = getStyle().lineWidth;
            auto seg = [&](unsigned a, unsigned b) {
                lineQuad(vs[a].x, vs[a].y, vs[b].x, vs[b].y, lw, colored ? cs[a] : current);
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
    if (tris.empty()) return;
    Batch& b = batch(BatchKind::DRAW);
    for (unsigned i : tris) {
        const ofColor& c = colored ? cs[i] : current;
        if (textured) vertex(vs[i].x, vs[i].y, c, ts[i].x, ts[i].y);
        else vertex(vs[i].x, vs[i].y, c);
    }
    b.count += tris.size();
}

// ---- polygons ----

bool ofGLRenderer::isXMonotone(const std::vector<ofVec2f>& v) {
    for (std::size_t i = 1; i < v.size(); ++i)
        if (v[i].x < v[i - 1].x) return false;
    return v.back().x > v.front().x;
}

void ofGLRenderer::drawPolygon(const std::vector<ofVec2f>& outline) {
    // A NaN or infinite vertex (a value off every scale) has no place on screen: the outline is filled
    // through its other vertices, so one bad value neither blanks a curve nor leaves stencil bits behind.
    const auto finite = [](const ofVec2f& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    std::vector<ofVec2f> kept;
    const bool allFinite = std::all_of(outline.begin(), outline.end(), finite);
    if (!allFinite) std::copy_if(outline.begin(), outline.end(), std::back_inserter(kept), finite);
    const std::vector<ofVec2f>& v = allFinite ? outline : kept;
    if (v.size() < 3) return;
    PolygonPath path = polygonPath_;
    if (path != PolygonPath::STENCIL && !isXMonotone(v)) path = PolygonPath::STENCIL;
    if (path == PolygonPath::AUTO) {
        // The strip costs two triangles per vertex; the height texture a fixed quad and one texel per
        // column, which pays from a few dozen vertices on (bench/renderer).
        path = v.size() >= kHeightsFromVertices ? PolygonPath::HEIGHTS : PolygonPath::STRIP;
    }
    switch (path) {
        case PolygonPath::STRIP: fillStrip(v); break;
        case PolygonPath::COLUMNS: fillColumns(v, false); break;
        case PolygonPath::HEIGHTS:
            // Past what one texture holds, the column quads give the same pixels.
            fillColumns(v, heightRows_ < std::min(kMaxHeightRows, maxTextureSize_) && fbWidth_ <= maxTextureSize_);
            break;
        default: fillStencil(v); break;
    }
}

// Even-odd by parity: every fan triangle inverts the stencil bit of the pixels it covers, so a pixel ends
// up set when it lies inside an odd number of triangles, which is when it lies inside the outline. The
// cover pass then paints the set pixels of the bounding box and clears the bit again.
void ofGLRenderer::fillStencil(const std::vector<ofVec2f>& v) {
    float x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
    for (const ofVec2f& p : v) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const ofColor c = getStyle().color;
    Batch& fan = batch(BatchKind::STENCIL_FAN);
    for (std::size_t i = 2; i < v.size(); ++i) triangle(v[0], v[i - 1], v[i], c);
    fan.count += 3 * (v.size() - 2);
    Batch& cover = batch(BatchKind::STENCIL_COVER);
    quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, c);
    cover.count += 6;
}

// For an outline whose x never decreases, closed by the edge from its last vertex back to its first, the
// inside at any x lies between the curve and that closing edge. Each curve segment gives one trapezoid
// down (or up) to the closing edge, split into two triangles where the curve crosses it.
void ofGLRenderer::fillStrip(const std::vector<ofVec2f>& v) {
    const ofVec2f a0 = v.front(), a1 = v.back();
    const float span = a1.x - a0.x;
    auto chord = [&](float x) { return a0.y + (a1.y - a0.y) * ((x - a0.x) / span); };
    const ofColor c = getStyle().color;
    Batch& b = batch(BatchKind::DRAW);
    const std::size_t before = vertices_.size();
    for (std::size_t i = 1; i < v.size(); ++i) {
        const ofVec2f p = v[i - 1], q = v[i];
        if (!(q.x > p.x)) continue;  // vertical or closing edges enclose nothing
        const ofVec2f pb(p.x, chord(p.x)), qb(q.x, chord(q.x));
        const float dp = p.y - pb.y, dq = q.y - qb.y;
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) {
            const float t = dp / (dp - dq);
            const ofVec2f m(p.x + (q.x - p.x) * t, pb.y + (qb.y - pb.y) * t);
            triangle(p, m, pb, c);
            triangle(m, q, qb, c);
        } else {
            quad(p, q, qb, pb, c);
        }
    }
    b.count += vertices_.size() - before;
}

// The pixels an x-monotone outline covers are decided only by its height at each pixel column's centre:
// the column's pixel centres between the curve and the closing edge are inside. So one quad per column,
// from the curve's height to the closing edge's, lights the same pixels as the whole outline, at a cost
// set by the columns rather than the vertices; or, with heightTexture, one quad over the outline's
// bounding box whose fragments test themselves against the column spans in a texture row. Heights are
// taken from the vertices as the rasterizer snaps them, so a pixel centre falls on the same side of a
// span's ends as of the outline, except for centres within a subpixel of it.
void ofGLRenderer::fillColumns(const std::vector<ofVec2f>& v, bool heightTexture) {
    const double s = pixelScale_;
    const std::size_t n = v.size();
    std::vector<double>& xs = snappedX_;
    std::vector<double>& ys = snappedY_;
    xs.resize(n);
    ys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = snap(v[i].x * s);
        ys[i] = snap(v[i].y * s);
    }
    const double cx0 = xs[0], cy0 = ys[0], cx1 = xs[n - 1], cy1 = ys[n - 1];
    if (!(cx1 > cx0)) return;
    // Columns whose centre lies in [first vertex, last vertex), within the framebuffer.
    const double fbw = fbWidth_;
    const long j0 = static_cast<long>(std::min(fbw, std::max(0.0, std::ceil(cx0 - 0.5))));
    const long j1 = static_cast<long>(std::min(fbw, std::max(0.0, std::ceil(cx1 - 0.5))));
    if (j1 <= j0) return;
    const ofColor c = getStyle().color;
    const float inv = static_cast<float>(1.0 / s);
    float* row = nullptr;
    double yMin = ys[0], yMax = ys[0];
    if (heightTexture) {
        heights_.resize(heights_.size() + static_cast<std::size_t>(fbWidth_) * 2, 0.0f);
        row = heights_.data() + static_cast<std::size_t>(heightRows_) * fbWidth_ * 2;
    }
    Batch& b = batch(BatchKind::DRAW);
    const std::size_t before = vertices_.size();
    std::size_t i = 0;
    for (long j = j0; j < j1; ++j) {
        const double cx = static_cast<double>(j) + 0.5;
        while (i + 2 < n && xs[i + 1] <= cx) ++i;
        const double dx = xs[i + 1] - xs[i];
        const double curve = dx > 0 ? ys[i] + (ys[i + 1] - ys[i]) * ((cx - xs[i]) / dx) : ys[i + 1];
        const double base = cy0 + (cy1 - cy0) * ((cx - cx0) / (cx1 - cx0));
        const double lo = std::min(curve, base), hi = std::max(curve, base);
        if (heightTexture) {
            row[2 * j] = static_cast<float>(lo);
            row[2 * j + 1] = static_cast<float>(hi);
            yMin = std::min(yMin, lo);
            yMax = std::max(yMax, hi);
            continue;
        }
        const float top = static_cast<float>(snapUp(lo)) * inv;
        const float bottom = static_cast<float>(snapUp(hi)) * inv;
        if (!(bottom > top)) continue;
        const float left = static_cast<float>(j) * inv, right = static_cast<float>(j + 1) * inv;
        quad({left, top}, {right, top}, {right, bottom}, {left, bottom}, c);
    }
    if (heightTexture) {
        const float left = static_cast<float>(j0) * inv, right = static_cast<float>(j1) * inv;
        const float top = static_cast<float>(std::floor(yMin)) * inv, bottom = static_cast<float>(std::ceil(yMax)) * inv;
        const float r = static_cast<float>(heightRows_++);
        for (const ofVec2f& p : {ofVec2f(left, top), ofVec2f(right, top), ofVec2f(right, bottom), ofVec2f(left, top),
                                 ofVec2f(right, bottom), ofVec2f(left, bottom)})
            vertex(p.x, p.y, c, -2.0f, r);
    }
    b.count += vertices_.size() - before;
}

// ---- the frame ----

void ofGLRenderer::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    fbWidth_ = static_cast<int>(std::lround(width * pixelScale_));
    fbHeight_ = static_cast<int>(std::lround(height * pixelScale_));
    heights_.clear();
    heightRows_ = 0;
    vertices_.clear();
    batches_.clear();
    inFrame_ = true;
    Batch& b = batch(BatchKind::CLEAR);
    b.clearColor = getStyle().bgColor;
}

void ofGLRenderer::endFrame() {
    flush();
    inFrame_ = false;
}

void ofGLRenderer::applyBlend(ofBlendMode mode) {
    if (mode == OF_BLENDMODE_DISABLED) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    switch (mode) {
        case OF_BLENDMODE_ADD: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        case OF_BLENDMODE_SUBTRACT:
            glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case OF_BLENDMODE_MULTIPLY: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
        case OF_BLENDMODE_SCREEN: glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE); break;
        default: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

void ofGLRenderer::flush() {
    stats_ = FrameStats{};
    stats_.vertices = vertices_.size();
    if (!program_) return;
    glViewport(0, 0, fbWidth_, fbHeight_);
    glUseProgram(program_);
    glUniform2f(viewportLoc_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1f(framebufferHeightLoc_, static_cast<float>(fbHeight_));
    if (heightRows_ > 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, heightsTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, fbWidth_, heightRows_, 0, GL_RG, GL_FLOAT, heights_.data());
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // A fresh store every frame: the driver need not wait for the last frame's draws to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.empty() ? nullptr : vertices_.data(), GL_STREAM_DRAW);

    for (const Batch& b : batches_) {
        if (b.kind == BatchKind::CLEAR) {
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilMask(0xff);
            glClearColor(b.clearColor.r / 255.0f, b.clearColor.g / 255.0f, b.clearColor.b / 255.0f,
                         b.clearColor.a / 255.0f);
            glClearStencil(0);
            glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            continue;
        }
        if (b.count == 0) continue;
        switch (b.kind) {
            case BatchKind::STENCIL_FAN:
                glEnable(GL_STENCIL_TEST);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                glStencilMask(0x01);
                glStencilFunc(GL_ALWAYS, 0, 0x01);
                glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
                break;
            case BatchKind::STENCIL_COVER:
                glEnable(GL_STENCIL_TEST);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glStencilMask(0x01);
                glStencilFunc(GL_NOTEQUAL, 0, 0x01);
                glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
                applyBlend(b.blend);
                break;
            default:
                glDisable(GL_STENCIL_TEST);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                applyBlend(b.blend);
                break;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}
