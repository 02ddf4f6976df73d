// The fast synthesis for processors with AVX-512 (foundation, double words and vector
// lengths): the same arithmetic eight lanes wide.
#if defined(__clang__) // knows no prefer-vector-width target and would drop the whole attribute
#define SONAVIS_FAST_TARGET __attribute__((target("avx2,fma,avx512f,avx512dq,avx512vl")))
#else
#define SONAVIS_FAST_TARGET __attribute__((target("avx2,fma,avx512f,avx512dq,avx512vl,prefer-vector-width=512")))
#endif
#define SONAVIS_FAST_NS avx512
#include "audio/synthesis/CurveSampling.inc"
#include "audio/synthesis/FastSynthesis.inc"
#include "audio/synthesis/MovingSynthesis.inc"
