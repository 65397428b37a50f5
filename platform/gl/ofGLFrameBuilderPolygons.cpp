// The frame builder's polygons (ofEndShape): the even-odd fill by the stencil buffer for any outline,
// and the fast paths for outlines whose x only grows. Main thread only.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "ofGLFrameBuilder.h"

namespace {

// Where the rasterizer puts a coordinate: llvmpipe and most GPUs snap vertices to 1/256 of a pixel.
constexpr double kSubpixels = 256.0;
// std::round (half away from zero) without the library call or a branch on the fraction, exact for every
// double: it runs twice for every vertex of every long curve, whose fractions are random.
double roundHalfAway(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return x;               // from 2^52 on every double is whole; or NaN
    const double t = static_cast<double>(static_cast<long long>(x));  // toward zero
    const double f = x - t;                                           // exact
    return t + static_cast<double>(static_cast<int>(f >= 0.5) - static_cast<int>(f <= -0.5));  // no branch
}
double snap(double fbCoord) { return roundHalfAway(fbCoord * kSubpixels) / kSubpixels; }
// The smallest subpixel position at or after the coordinate.
double snapUp(double fbCoord) { return std::ceil(fbCoord * kSubpixels - 1e-9) / kSubpixels; }

}  // namespace

bool ofGLFrameBuilder::isXMonotone(const std::vector<ofVec2f>& v) {
    for (std::size_t i = 1; i < v.size(); ++i)
        if (v[i].x < v[i - 1].x) return false;
    return v.back().x > v.front().x;
}

void ofGLFrameBuilder::drawPolygon(const std::vector<ofVec2f>& outline, const ofStyle& style) {
    if (outline.size() < 3) return;
    // One walk over the outline: whether every vertex is finite, whether x never decreases, and the
    // extremes of y, so that a long curve is read once before it is filled.
    // Without branches, so that the compiler can take several vertices at a time.
    bool allFinite = std::isfinite(outline[0].x) && std::isfinite(outline[0].y), monotone = true;
    float yMin = outline[0].y, yMax = outline[0].y;
    for (std::size_t i = 1; i < outline.size(); ++i) {
        const ofVec2f& p = outline[i];
        allFinite &= std::isfinite(p.x);
        allFinite &= std::isfinite(p.y);
        monotone &= !(p.x < outline[i - 1].x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    // A NaN or infinite vertex (a value off every scale) has no place on screen: the outline is filled
    // through its other vertices, so one bad value neither blanks a curve nor leaves stencil bits behind.
    std::vector<ofVec2f> kept;
    if (!allFinite) {
        const auto finite = [](const ofVec2f& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
        std::copy_if(outline.begin(), outline.end(), std::back_inserter(kept), finite);
        if (kept.size() < 3) return;
        monotone = isXMonotone(kept);
        yMin = yMax = kept[0].y;
        for (const ofVec2f& p : kept) {
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
    } else {
        monotone = monotone && outline.back().x > outline.front().x;
    }
    const std::vector<ofVec2f>& v = allFinite ? outline : kept;
    // An outline of one height encloses nothing (a row of height 0): no path lights a pixel of it.
    if (!(yMax > yMin)) return;
    maybeSend();
    PolygonPath path = polygonPath_;
    if (path != PolygonPath::STENCIL && !monotone) path = PolygonPath::STENCIL;
    if (path == PolygonPath::AUTO) {
        // The strip costs two triangles per vertex; the height texture a fixed quad and one texel per
        // column, which pays from a few dozen vertices on (bench/renderer).
        path = v.size() >= kHeightsFromVertices ? PolygonPath::HEIGHTS : PolygonPath::STRIP;
    }
    switch (path) {
        case PolygonPath::STRIP: fillStrip(v, style); break;
        case PolygonPath::COLUMNS: fillColumns(v, false, yMin, yMax, style); break;
        case PolygonPath::HEIGHTS:
            // Past what one texture holds, the column quads give the same pixels.
            fillColumns(v,
                        heightRows_ < kMaxHeightRows &&
                            static_cast<double>(heightRows_ + 1) * size_.fbWidth <= maxMaskTexels_ - kMaskAtlasTexels,
                        yMin, yMax, style);
            break;
        default: fillStencil(v, style); break;
    }
}

// Even-odd by parity: every fan triangle inverts the stencil bit of the pixels it covers, so a pixel ends
// up set when it lies inside an odd number of triangles, which is when it lies inside the outline. The
// cover pass then paints the set pixels of the bounding box and clears the bit again.
void ofGLFrameBuilder::fillStencil(const std::vector<ofVec2f>& v, const ofStyle& style) {
    float x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
    for (const ofVec2f& p : v) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const ofColor c = style.color;
    batch(BatchKind::STENCIL_FAN, style.blendingMode, {x0, y0, x1, y1});
    for (std::size_t i = 2; i < v.size(); ++i) triangle(v[0], v[i - 1], v[i], c);
    batch(BatchKind::STENCIL_COVER, style.blendingMode, {x0, y0, x1, y1});
    quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, c);
}

// For an outline whose x never decreases, closed by the edge from its last vertex back to its first, the
// inside at any x lies between the curve and that closing edge. Each curve segment gives one trapezoid
// down (or up) to the closing edge, split into two triangles where the curve crosses it.
void ofGLFrameBuilder::fillStrip(const std::vector<ofVec2f>& v, const ofStyle& style) {
    const ofVec2f a0 = v.front(), a1 = v.back();
    const float span = a1.x - a0.x;
    auto chord = [&](float x) { return a0.y + (a1.y - a0.y) * ((x - a0.x) / span); };
    const ofColor c = style.color;
    Bounds bounds{a0.x, std::min(a0.y, a1.y), a1.x, std::max(a0.y, a1.y)};
    for (const ofVec2f& p : v) {
        bounds.y0 = std::min(bounds.y0, p.y);
        bounds.y1 = std::max(bounds.y1, p.y);
    }
    batch(BatchKind::DRAW, style.blendingMode, bounds);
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
}

// The pixels an x-monotone outline covers are decided only by its height at each pixel column's centre:
// the column's pixel centres between the curve and the closing edge are inside. So one quad per column,
// from the curve's height to the closing edge's, lights the same pixels as the whole outline, at a cost
// set by the columns rather than the vertices; or, with heightTexture, one quad over the outline's
// bounding box whose fragments test themselves against the column spans in a texture row. Heights are
// taken from the vertices as the rasterizer snaps them, so a pixel centre falls on the same side of a
// span's ends as of the outline, except for centres within a subpixel of it.
void ofGLFrameBuilder::fillColumns(const std::vector<ofVec2f>& v, bool heightTexture, float rawMin, float rawMax,
                                   const ofStyle& style) {
    const double s = pixelScale_;
    const std::size_t n = v.size();
    // A vertex as the rasterizer puts it, in framebuffer pixels. Only the vertices of the segments under
    // column centres are needed, so they are snapped as the walk reaches them. Snapping keeps order, so
    // the extremes of the snapped heights are the snapped extremes.
    const auto sx = [&](std::size_t k) { return snap(v[k].x * s); };
    const auto sy = [&](std::size_t k) { return snap(v[k].y * s); };
    const double ysMin = snap(rawMin * s), ysMax = snap(rawMax * s);
    const double cx0 = sx(0), cy0 = sy(0), cx1 = sx(n - 1), cy1 = sy(n - 1);
    if (!(cx1 > cx0)) return;
    // Columns whose centre lies in [first vertex, last vertex), within the framebuffer.
    const double fbw = size_.fbWidth;
    const long j0 = static_cast<long>(std::min(fbw, std::max(0.0, std::ceil(cx0 - 0.5))));
    const long j1 = static_cast<long>(std::min(fbw, std::max(0.0, std::ceil(cx1 - 0.5))));
    if (j1 <= j0) return;
    const ofColor c = style.color;
    const float inv = static_cast<float>(1.0 / s);
    float* row = nullptr;
    double yMin = cy0, yMax = cy0;
    if (heightTexture) {
        const std::size_t rowSize = static_cast<std::size_t>(size_.fbWidth) * 2;
        mask_.resize(mask_.size() + rowSize, 0.0f);
        row = mask_.data() + (mask_.size() - rowSize);
    }
    batch(BatchKind::DRAW, heightTexture ? Shading::HEIGHTS : Shading::PLAIN, style.blendingMode,
          {static_cast<float>(j0) * inv, static_cast<float>(std::floor(ysMin)) * inv, static_cast<float>(j1) * inv,
           static_cast<float>(std::ceil(ysMax)) * inv});
    // The walk's segment [i, i + 1], snapped.
    std::size_t i = 0;
    double x0 = cx0, y0 = cy0, x1 = sx(1), y1 = sy(1);
    for (long j = j0; j < j1; ++j) {
        const double cx = static_cast<double>(j) + 0.5;
        // snap(x) <= cx, that is round(x * 256) <= cx * 256, holds exactly when x * 256 < cx * 256 + 0.5.
        const double limit = cx * kSubpixels + 0.5;
        if (i + 2 < n && v[i + 1].x * s * kSubpixels < limit) {
            const std::size_t from = i;
            do ++i;
            while (i + 2 < n && v[i + 1].x * s * kSubpixels < limit);
            x0 = i == from + 1 ? x1 : sx(i);
            y0 = i == from + 1 ? y1 : sy(i);
            x1 = sx(i + 1);
            y1 = sy(i + 1);
        }
        const double dx = x1 - x0;
        const double curve = dx > 0 ? y0 + (y1 - y0) * ((cx - x0) / dx) : y1;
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
        const float top = static_cast<float>(std::floor(yMin)) * inv,
                    bottom = static_cast<float>(std::ceil(yMax)) * inv;
        const float r = static_cast<float>(heightRows_++) + 0.5f;
        for (const ofVec2f& p : {ofVec2f(left, top), ofVec2f(right, top), ofVec2f(right, bottom), ofVec2f(left, top),
                                 ofVec2f(right, bottom), ofVec2f(left, bottom)})
            vertex(p.x, p.y, c, -1.0f, r);  // u < 0: the fragment's own column of row r
    }
}
