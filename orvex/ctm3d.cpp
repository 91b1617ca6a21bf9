// Operations on the current transformation matrix.
#include "ctm3d.h"

#include <cmath>

namespace orvex {
namespace {

constexpr int kRows = 4;  // three rows of the matrix, then the translation row

// The unsigned cast lets any byte value above 2 fail the test, so the callers return without
// touching the matrix.
bool validAxis(axis3d axis) { return static_cast<unsigned>(axis) <= 2; }
int column(axis3d axis) { return static_cast<int>(axis); }

}  // namespace

void setIdentity(matrix3d& matrix) { matrix = matrix3d{}; }

void copyMatrix(matrix3d& matrix, const matrix3d& source) { matrix = source; }

// Only the translation row changes, so the move comes after the existing rows have scaled and
// turned the point: identity, then scaleAxes(2,1,1), then translate(5,0,0) maps x=1 to 1*2+5=7.
void translate(matrix3d& matrix, double dx, double dy, double dz)
{
    matrix.m[9] += dx;
    matrix.m[10] += dy;
    matrix.m[11] += dz;
}

void translateAxis(matrix3d& matrix, axis3d axis, double distance)
{
    if (validAxis(axis)) matrix.m[9 + column(axis)] += distance;
}

// All four rows are scaled, the translation row too, so an earlier move is scaled as well: a move
// of 5 along x becomes 10 after scaling x by 2.
void scaleAxes(matrix3d& matrix, double fx, double fy, double fz)
{
    for (int row = 0; row < kRows; ++row) {
        matrix.m[row * 3 + 0] *= fx;
        matrix.m[row * 3 + 1] *= fy;
        matrix.m[row * 3 + 2] *= fz;
    }
}

void scaleAxis(matrix3d& matrix, axis3d axis, double factor)
{
    if (!validAxis(axis)) return;
    for (int row = 0; row < kRows; ++row) matrix.m[row * 3 + column(axis)] *= factor;
}

// Mixing columns u and v of every row, translation row included, post-multiplies by the rotation;
// about z by 90 degrees, c is about 0 and s is 1, so row 0 goes from (1,0,0) to (0,1,0) and x
// turns to y.
void rotateAxis(matrix3d& matrix, axis3d axis, double angleDegrees)
{
    if (!validAxis(axis)) return;
    const double radians = (angleDegrees / 180.0) * kPi;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The two other axes in cyclic order: x -> (y, z), y -> (z, x), z -> (x, y).
    const int u = (column(axis) + 1) % 3;
    const int v = (column(axis) + 2) % 3;
    for (int row = 0; row < kRows; ++row) {
        const double a = matrix.m[row * 3 + u];
        const double b = matrix.m[row * 3 + v];
        matrix.m[row * 3 + u] = c * a - s * b;
        matrix.m[row * 3 + v] = s * a + c * b;
    }
}

// The point is a row vector times the 3x3 rows plus the translation row: x' = x*m0 + y*m3 + z*m6 +
// m9, and likewise for columns 1 and 2.
point3d transformPoint(const matrix3d& matrix, const point3d& point)
{
    const auto& m = matrix.m;
    return {((point.x * m[0] + point.y * m[3]) + point.z * m[6]) + m[9],
            ((point.x * m[1] + point.y * m[4]) + point.z * m[7]) + m[10],
            ((point.x * m[2] + point.y * m[5]) + point.z * m[8]) + m[11]};
}

// Each matrix acts as a 4x4 whose last column is (0,0,0,1): every row of first is multiplied by
// after's 3x3, and the translation row also gains after's translation, so first's move is carried
// through after's turn and scale.
void combineMatrix(const matrix3d& first, const matrix3d& after, matrix3d& result)
{
    matrix3d product;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < 3; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k) sum += first.m[row * 3 + k] * after.m[k * 3 + col];
            if (row == 3) sum += after.m[9 + col];
            product.m[row * 3 + col] = sum;
        }
    }
    result = product;  // result may alias either input
}

// Passing target as both first and result depends on combineMatrix building into a separate
// product before it writes.
void appendMatrix(const matrix3d& after, matrix3d& target) { combineMatrix(target, after, target); }

}  // namespace orvex
