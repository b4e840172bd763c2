// Float functions that give the same bits on every machine: the trigonometry
// and the cube root that seeded runs use.
//
// The C libraries disagree in the last bit of sinf, tanf, asinf, cbrtf and
// their kin (glibc on the desktop, musl in the browser build), so a seeded run
// would drift apart between the two. These evaluate in double precision with
// range reduction and series that use only + - * / and sqrt, which IEEE 754
// rounds the same way everywhere (given no fused multiply-add), and round once
// to float at the end: the result is the float nearest the true value, or its
// neighbour in the rare case the true value lies within 1e-16 of a midpoint.
//
// exp, exp2, log, log2 and pow stay with <cmath>: both C libraries carry the
// same implementation of their float forms and agree bit for bit (measured on
// 200,000 inputs each); sqrt and fmod are exact in IEEE arithmetic.
#pragma once

namespace platform::portable {

float sin(float radians);
float cos(float radians);
float tan(float radians);
// NaN outside [-1, 1].
float asin(float x);
float acos(float x);
// Angle of the point (x, y) in (-pi, pi], with the C library's signs at zeros and infinities.
float atan2(float y, float x);
float cbrt(float x);

}  // namespace platform::portable
