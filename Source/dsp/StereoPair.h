#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    #include <emmintrin.h>
    #define VANTREL_STEREO_PAIR_SSE2 1
#elif defined(__aarch64__) || defined(_M_ARM64)
    #include <arm_neon.h>
    #define VANTREL_STEREO_PAIR_NEON 1
#endif

namespace vantrel
{
// The left and right samples of one instant in one register, so that the two channels of a
// recursive filter run with one instruction where they share their coefficients. Each lane sees
// exactly the operations, in exactly the order, that a scalar loop over one channel would do, so
// the results are the same to the bit. (JUCE's SIMDRegister takes as many lanes as the compiler's
// target offers, which is not a channel pair.)
struct StereoPair
{
#if VANTREL_STEREO_PAIR_SSE2
    __m128d v;

    static StereoPair of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    static StereoPair both (double value) noexcept { return { _mm_set1_pd (value) }; }
    static StereoPair zero() noexcept { return { _mm_setzero_pd() }; }

    double left() const noexcept { return _mm_cvtsd_f64 (v); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }

    friend StereoPair operator+ (StereoPair a, StereoPair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend StereoPair operator- (StereoPair a, StereoPair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend StereoPair operator* (StereoPair a, StereoPair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }

#elif VANTREL_STEREO_PAIR_NEON
    float64x2_t v;

    static StereoPair of (double left, double right) noexcept { return { vcombine_f64 (vdup_n_f64 (left), vdup_n_f64 (right)) }; }
    static StereoPair both (double value) noexcept { return { vdupq_n_f64 (value) }; }
    static StereoPair zero() noexcept { return both (0.0); }

    double left() const noexcept { return vgetq_lane_f64 (v, 0); }
    double right() const noexcept { return vgetq_lane_f64 (v, 1); }

    friend StereoPair operator+ (StereoPair a, StereoPair b) noexcept { return { vaddq_f64 (a.v, b.v) }; }
    friend StereoPair operator- (StereoPair a, StereoPair b) noexcept { return { vsubq_f64 (a.v, b.v) }; }
    friend StereoPair operator* (StereoPair a, StereoPair b) noexcept { return { vmulq_f64 (a.v, b.v) }; }

#else
    double l, r;

    static StereoPair of (double left, double right) noexcept { return { left, right }; }
    static StereoPair both (double value) noexcept { return { value, value }; }
    static StereoPair zero() noexcept { return { 0.0, 0.0 }; }

    double left() const noexcept { return l; }
    double right() const noexcept { return r; }

    friend StereoPair operator+ (StereoPair a, StereoPair b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend StereoPair operator- (StereoPair a, StereoPair b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend StereoPair operator* (StereoPair a, StereoPair b) noexcept { return { a.l * b.l, a.r * b.r }; }

#endif
};
} // namespace vantrel
