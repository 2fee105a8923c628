#pragma once

// The chain's vectorised passes (the compressor's level detection and gain, the drive's curve) are
// compiled twice on x86-64 Linux, for SSE2 and for AVX2, and the loader picks the one the machine
// runs. Both do the same operations in the same order, and neither fuses a multiply with an add,
// so they give the same results to the bit; AVX2 does four samples at a time instead of two.
//
// Not under ThreadSanitizer: the loader runs the clones' resolvers before the sanitizer's runtime
// is set up, and the instrumented resolvers crash the program at start.
#if defined(__has_feature)
    #if __has_feature(thread_sanitizer)
        #define VANTREL_THREAD_SANITIZER 1
    #endif
#endif
#if defined(__SANITIZE_THREAD__)
    #define VANTREL_THREAD_SANITIZER 1
#endif

#if (defined(__x86_64__) || defined(_M_X64)) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))                  \
    && ! defined(VANTREL_THREAD_SANITIZER)
    #define VANTREL_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
    #define VANTREL_VECTOR_CLONES
#endif

#if defined(__GNUC__) || defined(__clang__)
    #define VANTREL_ALWAYS_INLINE __attribute__ ((always_inline)) inline
#else
    #define VANTREL_ALWAYS_INLINE inline
#endif
