// The value mapping of many values at once, for the long curves: the same operations as
// ValueScale::offset and y, two values at a time with SSE2 or four with AVX where the CPU has it (asked at
// run time; the build itself assumes no more than SSE2). IEEE operations in the same order give the same
// bits in every lane; no reciprocal, no fused multiply-add. Main thread only.
#include <cstddef>

#include "ValueScale.h"

#if defined(__SSE2__)
#include <immintrin.h>
#define VEXLO_SCALE_SSE2 1
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define VEXLO_SCALE_AVX 1
#endif
#endif

namespace {

// offset(v) = (v - in) * span / range + out0, and y = offset + y0, as ValueScale computes them.
struct Terms {
    double in, span, range, out0, y0;
};

// The lanes set in bad, whose sum is not finite, one by one by ValueScale::y: the overflow fallback, or
// the value as it maps when it or the maximum is not finite.
void redo(const ValueScale& scale, const double* v, float* ys, int bad) {
    for (int lane = 0; bad != 0; ++lane, bad >>= 1)
        if (bad & 1) ys[lane] = static_cast<float>(scale.y(v[lane]));
}

#if defined(VEXLO_SCALE_SSE2)
// Two at a time; returns how many it did (an even count).
std::size_t ysSse2(const ValueScale& scale, const Terms& t, const double* v, float* ys, std::size_t n) {
    const __m128d in = _mm_set1_pd(t.in), span = _mm_set1_pd(t.span), range = _mm_set1_pd(t.range);
    const __m128d out0 = _mm_set1_pd(t.out0), y0 = _mm_set1_pd(t.y0);
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d inf = _mm_set1_pd(HUGE_VAL);
    std::size_t k = 0;
    for (; k + 2 <= n; k += 2) {
        const __m128d r = _mm_add_pd(_mm_div_pd(_mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(v + k), in), span), range), out0);
        // Not |r| < inf: infinite or NaN.
        const int bad = _mm_movemask_pd(_mm_cmpnlt_pd(_mm_and_pd(r, absMask), inf));
        _mm_storel_pi(reinterpret_cast<__m64*>(ys + k), _mm_cvtpd_ps(_mm_add_pd(r, y0)));
        if (bad) redo(scale, v + k, ys + k, bad);
    }
    return k;
}
#endif

#if defined(VEXLO_SCALE_AVX)
// Four at a time; returns how many it did (a multiple of 4). Only AVX, so that the compiler fuses nothing.
__attribute__((target("avx"))) std::size_t ysAvx(const ValueScale& scale, const Terms& t, const double* v, float* ys,
                                                 std::size_t n) {
    const __m256d in = _mm256_set1_pd(t.in), span = _mm256_set1_pd(t.span), range = _mm256_set1_pd(t.range);
    const __m256d out0 = _mm256_set1_pd(t.out0), y0 = _mm256_set1_pd(t.y0);
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    const __m256d inf = _mm256_set1_pd(HUGE_VAL);
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256d r =
            _mm256_add_pd(_mm256_div_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(v + k), in), span), range), out0);
        const int bad = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(r, absMask), inf, _CMP_NLT_UQ));
        _mm_storeu_ps(ys + k, _mm256_cvtpd_ps(_mm256_add_pd(r, y0)));
        if (bad) redo(scale, v + k, ys + k, bad);
    }
    _mm256_zeroupper();
    return k;
}
#endif

}  // namespace

void ValueScale::ysAsFloat(const double* v, float* ys, std::size_t n) const {
    const Terms t{in_, out1_ - out0_, maximum_ - in_, out0_, y0_};
    std::size_t k = 0;
#if defined(VEXLO_SCALE_AVX)
    if (__builtin_cpu_supports("avx")) k = ysAvx(*this, t, v, ys, n);
#endif
#if defined(VEXLO_SCALE_SSE2)
    k += ysSse2(*this, t, v + k, ys + k, n - k);
#endif
    (void)t;
    for (; k < n; ++k) ys[k] = static_cast<float>(y(v[k]));
}
