// The fast synthesis for processors with AVX2 and FMA.
#define SONAVIS_FAST_TARGET __attribute__((target("avx2,fma")))
#define SONAVIS_FAST_NS avx2
#include "audio/synthesis/CurveSampling.inc"
#include "audio/synthesis/FastSynthesis.inc"
#include "audio/synthesis/MovingSynthesis.inc"
