// The frame builder's polygons (ofEndShape): the even-odd fill by the stencil buffer for any outline,
// and the fast paths for outlines whose x only grows. Main thread only, but for columnHeights, columnSpans
// and runSpanJob, which a worker runs on a job of its own.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "ofGLFrameBuilder.h"
#include "ofGLFrameWorkers.h"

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

// A column's span at its centre cx: between the curve's height there and the closing edge from (cx0, cy0)
// to (cx1, cy1). lo and hi as std::min and std::max would give them.
struct ColumnSpan {
    double lo, hi;
};
ColumnSpan columnSpan(double cx, double curve, double cx0, double cy0, double cx1, double cy1) {
    const double base = cy0 + (cy1 - cy0) * ((cx - cx0) / (cx1 - cx0));
    return {base < curve ? base : curve, curve < base ? base : curve};
}

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define VEXLO_SCAN_AVX 1
// snap(f[i] * s) for the floats f[0, count), four at a time, for a CPU with AVX (asked at run time): the
// same products, the same rounding (toward zero, then the fraction's half away from zero) and the same
// scaling by a power of two. Returns the first float it left to the loop after it.
__attribute__((target("avx"))) std::size_t snapAvx(const float* f, std::size_t count, double s, double* out) {
    const __m256d scale = _mm256_set1_pd(s), sub = _mm256_set1_pd(kSubpixels), inv = _mm256_set1_pd(1 / kSubpixels);
    const __m256d half = _mm256_set1_pd(0.5), minusHalf = _mm256_set1_pd(-0.5), one = _mm256_set1_pd(1.0);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d t = _mm256_mul_pd(_mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(f + i)), scale), sub);
        const __m256d toZero = _mm256_round_pd(t, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d fraction = _mm256_sub_pd(t, toZero);
        const __m256d up = _mm256_and_pd(_mm256_cmp_pd(fraction, half, _CMP_GE_OQ), one);
        const __m256d down = _mm256_and_pd(_mm256_cmp_pd(fraction, minusHalf, _CMP_LE_OQ), one);
        // A whole value (every one from 2^52 on) has no fraction, and an infinite one a fraction that is
        // NaN: both stay as they are, as in roundHalfAway; so does NaN.
        const __m256d rounded = _mm256_add_pd(toZero, _mm256_sub_pd(up, down));
        _mm256_storeu_pd(out + i, _mm256_mul_pd(rounded, inv));
    }
    _mm256_zeroupper();
    return i;
}
// scanOutline's loop four vertices at a time, for a CPU with AVX (asked at run time), from vertex 1 on:
// the same comparisons, the lanes folded into finite, ordered and the extremes. Returns the first vertex
// it left to the loops after it.
__attribute__((target("avx"))) std::size_t scanAvx(const float* f, std::size_t n, int& finite, int& ordered,
                                                   float& yMin, float& yMax) {
    std::size_t k = 1;
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 inf = _mm256_set1_ps(HUGE_VALF);
    __m256 good = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    __m256 back = _mm256_setzero_ps();
    __m256 lo = _mm256_set1_ps(yMin), hi = lo;
    for (; k + 4 <= n; k += 4) {
        const __m256 q = _mm256_loadu_ps(f + 2 * k);        // vertices k to k + 3
        const __m256 r = _mm256_loadu_ps(f + 2 * (k - 1));  // vertices k - 1 to k + 2
        good = _mm256_and_ps(good, _mm256_cmp_ps(_mm256_and_ps(q, absMask), inf, _CMP_LT_OQ));
        back = _mm256_or_ps(back, _mm256_cmp_ps(q, r, _CMP_LT_OQ));
        lo = _mm256_min_ps(q, lo);
        hi = _mm256_max_ps(q, hi);
    }
    finite &= _mm256_movemask_ps(good) == 0xff;
    ordered &= (_mm256_movemask_ps(back) & 0x55) == 0;  // the x lanes
    alignas(32) float l[8], h[8];
    _mm256_store_ps(l, lo);
    _mm256_store_ps(h, hi);
    _mm256_zeroupper();
    for (const int i : {1, 3, 5, 7}) {  // the y lanes
        yMin = l[i] < yMin ? l[i] : yMin;
        yMax = yMax < h[i] ? h[i] : yMax;
    }
    return k;
}
#endif

}  // namespace

// One walk over the outline: whether every vertex is finite, whether x never decreases, and the extremes
// of y. Without branches, four vertices at a time where the CPU has AVX, then two at a time where SSE2 is
// there; the extremes follow std::min and std::max lane by lane (so of a 0 and a -0 either may come out),
// and matter only when every vertex is finite.
ofGLFrameBuilder::OutlineScan ofGLFrameBuilder::scanOutline(const std::vector<ofVec2f>& v) {
    const std::size_t n = v.size();
    const ofVec2f* p = v.data();
    int finite = static_cast<int>(std::isfinite(p[0].x)) & static_cast<int>(std::isfinite(p[0].y)), ordered = 1;
    float yMin = p[0].y, yMax = p[0].y;
    std::size_t k = 1;
#if defined(__SSE2__)
    static_assert(sizeof(ofVec2f) == 2 * sizeof(float), "vertices are packed pairs of floats");
    if (n >= 3) {
        const float* f = &p[0].x;
#if defined(VEXLO_SCAN_AVX)
        if (n >= 5 && __builtin_cpu_supports("avx")) k = scanAvx(f, n, finite, ordered, yMin, yMax);
#endif
        const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
        const __m128 inf = _mm_set1_ps(HUGE_VALF);
        __m128 good = _mm_castsi128_ps(_mm_set1_epi32(-1));  // every lane finite so far
        __m128 back = _mm_setzero_ps();                      // x lanes: some x below the one before
        __m128 lo = _mm_set1_ps(yMin), hi = lo;
        for (; k + 2 <= n; k += 2) {
            const __m128 q = _mm_loadu_ps(f + 2 * k);        // x_k, y_k, x_k+1, y_k+1
            const __m128 r = _mm_loadu_ps(f + 2 * (k - 1));  // x_k-1, y_k-1, x_k, y_k
            good = _mm_and_ps(good, _mm_cmplt_ps(_mm_and_ps(q, absMask), inf));
            back = _mm_or_ps(back, _mm_cmplt_ps(q, r));
            lo = _mm_min_ps(q, lo);  // q < lo ? q : lo, as std::min(lo, q)
            hi = _mm_max_ps(q, hi);  // q > hi ? q : hi, as std::max(hi, q)
        }
        finite &= _mm_movemask_ps(good) == 0xf;
        ordered &= (_mm_movemask_ps(back) & 0x5) == 0;  // the x lanes
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, lo);
        _mm_store_ps(h, hi);
        for (const int i : {1, 3}) {  // the y lanes
            yMin = l[i] < yMin ? l[i] : yMin;
            yMax = yMax < h[i] ? h[i] : yMax;
        }
    }
#endif
    for (; k < n; ++k) {
        const float x = p[k].x, y = p[k].y;
        finite &= static_cast<int>(std::isfinite(x)) & static_cast<int>(std::isfinite(y));
        ordered &= !(x < p[k - 1].x);
        yMin = y < yMin ? y : yMin;  // as std::min
        yMax = yMax < y ? y : yMax;  // as std::max
    }
    OutlineScan r;
    r.finite = finite != 0;
    r.monotone = ordered != 0 && p[n - 1].x > p[0].x;
    r.yMin = yMin;
    r.yMax = yMax;
    return r;
}

void ofGLFrameBuilder::drawPolygon(const std::vector<ofVec2f>& outline, const ofStyle& style) {
    if (outline.size() < 3) return;
    OutlineScan scan = scanOutline(outline);
    // A NaN or infinite vertex (a value off every scale) has no place on screen: the outline is filled
    // through its other vertices, so one bad value neither blanks a curve nor leaves stencil bits behind.
    std::vector<ofVec2f> kept;
    if (!scan.finite) {
        const auto finite = [](const ofVec2f& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
        std::copy_if(outline.begin(), outline.end(), std::back_inserter(kept), finite);
        if (kept.size() < 3) return;
        scan = scanOutline(kept);
    }
    const std::vector<ofVec2f>& v = kept.empty() ? outline : kept;
    // An outline of one height encloses nothing (a row of height 0): no path lights a pixel of it.
    if (!(scan.yMax > scan.yMin)) return;
    maybeSend();
    PolygonPath path = polygonPath_;
    if (path != PolygonPath::STENCIL && !scan.monotone) path = PolygonPath::STENCIL;
    if (path == PolygonPath::AUTO) {
        // The strip costs two triangles per vertex; the height texture a fixed quad and one texel per
        // column, which pays from a few dozen vertices on (bench/renderer).
        path = v.size() >= kHeightsFromVertices ? PolygonPath::HEIGHTS : PolygonPath::STRIP;
    }
    switch (path) {
        case PolygonPath::STRIP: fillStrip(v, style); break;
        case PolygonPath::COLUMNS: fillColumns(v, false, scan, style); break;
        case PolygonPath::HEIGHTS:
            // Past what one texture holds, the column quads give the same pixels.
            fillColumns(v,
                        heightRows_ < kMaxHeightRows &&
                            static_cast<double>(heightRows_ + 1) * size_.fbWidth <= maxMaskTexels_ - kMaskAtlasTexels,
                        scan, style);
            break;
        default: fillStencil(v, style); break;
    }
}

void ofGLFrameBuilder::takePolygon(std::vector<ofVec2f>& outline, const ofStyle& style) {
    takeable_ = &outline;
    drawPolygon(outline, style);
    takeable_ = nullptr;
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
// A long curve's spans are worked out by the workers; its quad gets their extremes in finishSpans.
void ofGLFrameBuilder::fillColumns(const std::vector<ofVec2f>& v, bool heightTexture, const OutlineScan& scan,
                                   const ofStyle& style) {
    const double s = pixelScale_;
    const std::size_t n = v.size();
    // A vertex as the rasterizer puts it, in framebuffer pixels. Snapping keeps order, so the extremes
    // of the snapped heights are the snapped extremes.
    const double ysMin = snap(scan.yMin * s), ysMax = snap(scan.yMax * s);
    const double cx0 = snap(v[0].x * s), cx1 = snap(v[n - 1].x * s);
    if (!(cx1 > cx0)) return;
    // Columns whose centre lies in [first vertex, last vertex), within the framebuffer.
    const double fbw = size_.fbWidth;
    const long j0 = static_cast<long>(std::min(fbw, std::max(0.0, std::ceil(cx0 - 0.5))));
    const long j1 = static_cast<long>(std::min(fbw, std::max(0.0, std::ceil(cx1 - 0.5))));
    if (j1 <= j0) return;
    const bool deferred = heightTexture && n >= kSpanJobFromVertices;
    const std::size_t rowSize = static_cast<std::size_t>(size_.fbWidth) * 2;
    // The workers write into mask_: it must not move while they do.
    if (heightTexture && mask_.size() + rowSize > mask_.capacity()) finishSpans();
    if (deferred && jobCount_ == jobs_.size()) jobs_.push_back(std::make_unique<SpanJob>());
    SpanJob& job = deferred ? *jobs_[jobCount_] : columns_;
    job.scale = s;
    job.j0 = j0;
    job.j1 = j1;
    job.fbHeight = size_.fbHeight;
    job.cx0 = cx0;
    job.cy0 = snap(v[0].y * s);
    job.cx1 = cx1;
    job.cy1 = snap(v[n - 1].y * s);
    const ofColor c = style.color;
    const float inv = static_cast<float>(1.0 / s);
    batch(BatchKind::DRAW, heightTexture ? Shading::HEIGHTS : Shading::PLAIN, style.blendingMode,
          {static_cast<float>(j0) * inv, static_cast<float>(std::floor(ysMin)) * inv, static_cast<float>(j1) * inv,
           static_cast<float>(std::ceil(ysMax)) * inv});
    if (!heightTexture) {
        columnHeights(v, job);
        for (long j = j0; j < j1; ++j) {
            const double cx = static_cast<double>(j) + 0.5;
            const ColumnSpan span =
                columnSpan(cx, job.heights[static_cast<std::size_t>(j - j0)], cx0, job.cy0, cx1, job.cy1);
            const float top = static_cast<float>(snapUp(span.lo)) * inv;
            const float bottom = static_cast<float>(snapUp(span.hi)) * inv;
            if (!(bottom > top)) continue;
            const float left = static_cast<float>(j) * inv, right = static_cast<float>(j + 1) * inv;
            quad({left, top}, {right, top}, {right, bottom}, {left, bottom}, c);
        }
        return;
    }
    mask_.resize(mask_.size() + rowSize);  // [0, 0), no row; value-initialised, so by memset rather than a loop
    job.row = mask_.data() + (mask_.size() - rowSize);
    const float left = static_cast<float>(j0) * inv, right = static_cast<float>(j1) * inv;
    const float r = static_cast<float>(heightRows_++) + 0.5f;
    startQuad();
    job.batch = static_cast<std::size_t>(current_ - batches_.data());
    job.vertex = current_->vertices.size();
    // u < 0: the fragment's own column of row r. The top and bottom are the spans' extremes.
    for (const ofVec2f& p : {ofVec2f(left, 0), ofVec2f(right, 0), ofVec2f(right, 0), ofVec2f(left, 0),
                             ofVec2f(right, 0), ofVec2f(left, 0)})
        vertex(p.x, p.y, c, -1.0f, r);
    if (!deferred) {
        columnHeights(v, job);
        columnSpans(job);
        finishSpan(job);
        return;
    }
    if (&v == takeable_)
        job.outline.swap(*takeable_);  // v is not read again
    else
        job.outline = v;
    ++jobCount_;
    if (!workers_) workers_ = std::make_unique<ofGLFrameWorkers>(kSpanThreads, &ofGLFrameBuilder::runSpanJob);
    workers_->submit(&job);
}

// Column j takes the segment [i, i + 1] whose i is the last below n - 1 with snap(x_i) <= j + 0.5 (or 0):
// as x grows, the columns whose centre vertex k passes take the segment [k - 1, k], and those the walk
// has not passed before the last vertex take [n - 2, n - 1]. Every vertex is snapped first, in one pass
// that the CPU can do four at a time; the walk then only compares.
void ofGLFrameBuilder::columnHeights(const std::vector<ofVec2f>& v, SpanJob& job) {
    const std::size_t n = v.size();
    const double s = job.scale;
    const long j0 = job.j0, j1 = job.j1;
    job.heights.resize(static_cast<std::size_t>(j1 - j0));
    double* heights = job.heights.data() - j0;
    static_assert(sizeof(ofVec2f) == 2 * sizeof(float), "vertices are x, y, x, y ... in memory");
    const float* f = &v[0].x;
    job.snapped.resize(2 * n);
    double* p = job.snapped.data();  // x and y of vertex k at 2k and 2k + 1
    std::size_t i = 0;
#if defined(VEXLO_SCAN_AVX)
    if (__builtin_cpu_supports("avx")) i = snapAvx(f, 2 * n, s, p);
#endif
    for (; i < 2 * n; ++i) p[i] = snap(f[i] * s);
    long j = j0;
    double cx = static_cast<double>(j) + 0.5;
    for (std::size_t k = 1; k + 1 < n && j < j1; ++k) {
        const double x1 = p[2 * k];
        if (x1 <= cx) continue;
        const double x0 = p[2 * k - 2], y0 = p[2 * k - 1], y1 = p[2 * k + 1];
        const double dx = x1 - x0;
        do {
            heights[j] = dx > 0 ? y0 + (y1 - y0) * ((cx - x0) / dx) : y1;
            cx = static_cast<double>(++j) + 0.5;
        } while (!(x1 <= cx) && j < j1);
    }
    if (j < j1) {
        const double xa = p[2 * (n - 2)], ya = p[2 * (n - 2) + 1];
        const double dx = job.cx1 - xa;
        for (; j < j1; ++j, cx = static_cast<double>(j) + 0.5)
            heights[j] = dx > 0 ? ya + (job.cy1 - ya) * ((cx - xa) / dx) : job.cy1;
    }
}

// Each column's span between the curve and the closing edge, into the row as the framebuffer rows whose
// centre lies strictly inside it, and the spans' extremes. The span's ends are taken as floats, as the
// fragments once compared them with their centres.
void ofGLFrameBuilder::columnSpans(SpanJob& job) {
    const double cx0 = job.cx0, cy0 = job.cy0, cx1 = job.cx1, cy1 = job.cy1;
    const double* heights = job.heights.data() - job.j0;
    MaskValue* row = job.row;
    // Rows outside the framebuffer are never drawn: clamping there keeps every row that is (GL's
    // framebuffers are at most 16,384 rows on llvmpipe, within the 16 bits).
    const double rows = std::min(job.fbHeight, static_cast<int>(INT16_MAX));
    const auto clamped = [rows](double r) { return static_cast<MaskValue>(r < 0 ? 0 : r < rows ? r : rows); };
    double yMin = cy0, yMax = cy0;
    for (long j = job.j0; j < job.j1; ++j) {
        const double cx = static_cast<double>(j) + 0.5;
        const ColumnSpan span = columnSpan(cx, heights[j], cx0, cy0, cx1, cy1);
        // r + 0.5 > lo from r = floor(lo - 0.5) + 1 on; r + 0.5 < hi up to r = ceil(hi - 0.5), not included.
        row[2 * j] = clamped(std::floor(static_cast<double>(static_cast<float>(span.lo)) - 0.5) + 1);
        row[2 * j + 1] = clamped(std::ceil(static_cast<double>(static_cast<float>(span.hi)) - 0.5));
        yMin = span.lo < yMin ? span.lo : yMin;
        yMax = yMax < span.hi ? span.hi : yMax;
    }
    job.yMin = yMin;
    job.yMax = yMax;
}

void ofGLFrameBuilder::runSpanJob(void* job) {
    SpanJob& j = *static_cast<SpanJob*>(job);
    columnHeights(j.outline, j);
    columnSpans(j);
}

void ofGLFrameBuilder::finishSpan(const SpanJob& job) {
    const float inv = static_cast<float>(1.0 / job.scale);
    const float top = static_cast<float>(std::floor(job.yMin)) * inv;
    const float bottom = static_cast<float>(std::ceil(job.yMax)) * inv;
    Vertex* q = batches_[job.batch].vertices.data() + job.vertex;
    q[0].y = q[1].y = q[3].y = top;  // the quad's corners as fillColumns made them
    q[2].y = q[4].y = q[5].y = bottom;
}

void ofGLFrameBuilder::finishSpans() {
    if (jobCount_ == 0) return;
    workers_->wait();
    for (std::size_t i = 0; i < jobCount_; ++i) finishSpan(*jobs_[i]);
    jobCount_ = 0;
}
