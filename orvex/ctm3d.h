// The current transformation of an object: a 3x3 matrix plus a translation
// row, points transformed as row vectors, operations composing "first the
// existing transformation, then the new one".
#pragma once

#include "hdr3d.h"

#include <array>

namespace orvex {

/// Twelve reals: rows for input x, y and z (indices 0..8, row-major), then the
/// translation row (9..11). Starts as the identity.
struct matrix3d {
    std::array<double, 12> m{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

    friend bool operator==(const matrix3d&, const matrix3d&) = default;
};

void setIdentity(matrix3d& matrix);
void copyMatrix(matrix3d& matrix, const matrix3d& source);
void translate(matrix3d& matrix, double dx, double dy, double dz);
/// An axis value beyond z leaves the matrix unchanged (so do the other axis operations).
void translateAxis(matrix3d& matrix, axis3d axis, double distance);
void scaleAxes(matrix3d& matrix, double fx, double fy, double fz);
void scaleAxis(matrix3d& matrix, axis3d axis, double factor);
/// Post-multiplies by a rotation of angleDegrees about the axis; a positive
/// angle turns y towards z, z towards x, x towards y.
void rotateAxis(matrix3d& matrix, axis3d axis, double angleDegrees);
point3d transformPoint(const matrix3d& matrix, const point3d& point);
/// target := target followed by after.
void appendMatrix(const matrix3d& after, matrix3d& target);
/// result := first followed by after.
void combineMatrix(const matrix3d& first, const matrix3d& after, matrix3d& result);

}  // namespace orvex
