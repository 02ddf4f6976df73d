#pragma once
// The sine of an extended-precision argument below 2^29 in magnitude, to within
// 2^-62, from double-double arithmetic: several times faster than the extended sine,
// whose reduction of a large argument dominates its cost.
//
// The argument is reduced by k x pi / 16 (pi / 16 split in three parts, the first of
// 21 bits so that k times it is exact for |k| < 2^32), leaving b with |b| <= pi / 32
// to within 2^-65; then sin(m pi / 16 + b) = S + S (cos b - 1) + C sin b, with S and C
// the sine and cosine of m pi / 16 from a table of double-double values, and the parts
// of the series below 2^-12 in double precision. The terms' errors sum to under 2^-62.
#include <cmath>
#include <cstdint>

namespace sonavis {

namespace extended_sine {

// pi / 16 = kPart1 + kPart2 + kPart3 to within 2^-133.
inline constexpr double kPart1 = 0x1.921fbp-3;
inline constexpr double kPart2 = 0x1.5110b4611a626p-25;
inline constexpr double kPart3 = 0x1.98a2e03707345p-80;
inline constexpr double kSixteenOverPi = 0x1.45f306dc9c883p+2;

// sin(j pi / 16), j = 0..8, as unevaluated sums of two doubles.
inline constexpr double kTable[9][2] = {
    {0.0, 0.0},
    {0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57},
    {0x1.87de2a6aea963p-2, -0x1.72cedd3d5a610p-57},
    {0x1.1c73b39ae68c8p-1, 0x1.b25dd267f6600p-55},
    {0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55},
    {0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60},
    {0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56},
    {0x1.f6297cff75cb0p-1, 0x1.562172a361fd3p-56},
    {1.0, 0.0},
};

struct Pair {
    double hi, lo;
};
inline Pair TwoSum(double a, double b) {
    const double s = a + b;
    const double v = s - a;
    return Pair{s, (a - (s - v)) + (b - v)};
}
inline Pair TwoProduct(double a, double b) {
    const double p = a * b;
    return Pair{p, std::fma(a, b, -p)};
}

} // namespace extended_sine

// Gives false, touching nothing, where |x| >= 2^29 or x is not finite.
inline bool SineOfExtended(long double x, long double& sine) {
    using namespace extended_sine;
    if (!(fabsl(x) < 0x1p29L)) return false;
    const double hi = static_cast<double>(x);
    const double lo = static_cast<double>(x - hi); // exact
    const double k = std::nearbyint(hi * kSixteenOverPi);
    const double a = hi - k * kPart1; // exact: the product is, and the two lie close
    const Pair p2 = TwoProduct(k, kPart2);
    const double p3 = k * kPart3;
    const long double b = ((static_cast<long double>(a) - p2.hi) + lo) - p2.lo - p3;
    const double bh = static_cast<double>(b);
    const double bl = static_cast<double>(b - bh); // exact
    // sin b = bh + sinLow; cos b - 1 = cosHi + cosLow.
    const double b2 = bh * bh;
    // The series to b^11 and b^12: what is left lies below 2^-74.
    const double sinLow =
        bl +
        bh * b2 * (-1.0 / 6 + b2 * (1.0 / 120 + b2 * (-1.0 / 5040 + b2 * (1.0 / 362880 + b2 * (-1.0 / 39916800)))));
    const double cosHi = -b2 / 2;
    const double cosLow =
        -(std::fma(bh, bh, -b2) + 2 * bh * bl) / 2 +
        b2 * b2 * (1.0 / 24 + b2 * (-1.0 / 720 + b2 * (1.0 / 40320 + b2 * (-1.0 / 3628800 + b2 * (1.0 / 479001600)))));
    // sin(k pi / 16 + b) = sin(x + q pi / 2), x = m pi / 16 + b: sin x, cos x, -sin x, -cos x.
    const auto n = static_cast<int64_t>(k) & 31;
    const int q = static_cast<int>(n >> 3), m = static_cast<int>(n & 7);
    const double* s = kTable[m];
    const double* c = kTable[8 - m];
    // X + X (cos b - 1) + Y sin b: X = S, Y = C for the sine of x; X = C, Y = -S for its cosine.
    const bool cosine = q & 1;
    const double xHi = cosine ? c[0] : s[0], xLo = cosine ? c[1] : s[1];
    const double yHi = cosine ? -s[0] : c[0], yLo = cosine ? -s[1] : c[1];
    const Pair t1 = TwoProduct(xHi, cosHi);
    const Pair t2 = TwoProduct(yHi, bh);
    const Pair t12 = TwoSum(t1.hi, t2.hi);
    const Pair head = TwoSum(xHi, t12.hi);
    const double tail = head.lo + t12.lo + t1.lo + t2.lo + xLo + xHi * cosLow + xLo * cosHi + yHi * sinLow + yLo * bh;
    const long double value = static_cast<long double>(head.hi) + tail;
    sine = q >= 2 ? -value : value;
    return true;
}

} // namespace sonavis
