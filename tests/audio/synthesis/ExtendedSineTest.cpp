// The double-double sine the fast synthesis uses to find the plain formula's sine of a
// large extended argument: within 2^-61 of the extended sine everywhere it answers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "audio/synthesis/ExtendedSine.h"

using namespace sonavis;

namespace {

long double Distance(long double x) {
    long double sine = 0;
    EXPECT_TRUE(SineOfExtended(x, sine)) << static_cast<double>(x);
    return fabsl(sine - sinl(x));
}

TEST(ExtendedSine, AgreesWithTheExtendedSineOverTheWholeRange) {
    std::mt19937_64 random(20261215);
    long double worst = 0;
    for (int i = 0; i < 1000000; ++i) {
        // Every size of argument, with all 64 bits of the extended mantissa in use.
        const int exponent = static_cast<int>(random() % 60) - 30;
        const long double x = ldexpl(static_cast<long double>(random()) / 0x1p64L, exponent) * (i % 2 ? 1 : -1);
        worst = std::max(worst, Distance(x));
    }
    EXPECT_LE(worst, 0x1p-61L);
}

TEST(ExtendedSine, AgreesNearTheMultiplesOfPiOverSixteenAndAtTheEdges) {
    const long double pi = 3.141592653589793238462643383279502884L;
    long double worst = 0;
    for (long double k : {0.0L, 1.0L, 7.0L, 8.0L, 16.0L, 31.0L, 12345.0L, 1e6L, 170891318.0L}) {
        for (long double offset : {-1e-9L, -1e-19L, 0.0L, 1e-19L, 1e-9L, 0.0981747L, -0.0981747L}) {
            worst = std::max(worst, Distance(k * pi / 16 + offset));
        }
    }
    worst = std::max(worst, Distance(0x1p29L - 1));
    EXPECT_LE(worst, 0x1p-61L);
}

TEST(ExtendedSine, DeclinesArgumentsItCannotReduce) {
    long double sine = 7;
    for (long double x : {0x1p29L, -0x1p29L, 1e300L, static_cast<long double>(INFINITY), static_cast<long double>(NAN)})
        EXPECT_FALSE(SineOfExtended(x, sine)) << static_cast<double>(x);
    EXPECT_EQ(sine, 7);
}

} // namespace
