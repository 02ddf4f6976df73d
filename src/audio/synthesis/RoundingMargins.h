#pragma once
// How close to a rounding boundary a fast double-precision sample may lie before the
// plain extended formula must decide it. Shared by every fast road to the samples.
//
// The plain formula computes its sine's argument t x 2 pi / (SR / x) with three
// extended roundings (2^-64 of the value each at most) and pi itself rounded (the
// extended pi lies 0.29 x 2^-64 of pi from the true one), so it may differ from the
// true 2 pi x t / SR by at most 3.3 x 2^-64 of the argument. A fast road may hold x
// more exactly than the plain formula does, where x is an extended quotient or sum
// (F = Freq / 100, carrier + F, noise + F): up to two such roundings add 2 x 2^-64,
// 5.3 x 2^-64 in all. Its sine, products and roundings add a few parts in 2^64 of
// full scale. A fast value has its phase exact to about 2^-53 of a cycle and its sine
// to a few units in 2^-53. So where the fast value lies further than
//     A x (argument x 2^-61 + 2^-44)
// from the nearest half (each error bound with room to spare), both round alike.
namespace sonavis::margins {

inline constexpr double kArgumentError = 1.0 / 2305843009213693952.0; // 2^-61
// Where the fast road holds x exactly as the plain formula does (the sweep's F, the
// sweep itself), only the 3.3 x 2^-64 of the argument remain to cover.
inline constexpr double kExactArgumentError = 1.0 / 4611686018427387904.0; // 2^-62
inline constexpr double kFixedError = 1.0 / 17592186044416.0;              // 2^-44
inline constexpr double kTwoPi = 6.283185307179586476925286766559;

} // namespace sonavis::margins
