// A 4x4 matrix made as the desktop's GL and GLU (Mesa's) make it: see Mat4.h.
#include "Mat4.h"

#include <cmath>
#include <cstring>

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// GLU's vector helpers for gluLookAt, in single precision.
void normalise(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of becoming NaN.
    if (length == 0) return;
    for (int i = 0; i < 3; i++)
        v[i] /= length;
}

// out must be neither a nor b: its first elements are written while the inputs are still being
// read.
void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

Mat4::Mat4(const float* columns) {
    std::memcpy(m, columns, sizeof m);
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 product;
    multiply(m, b.m, product.m);
    return product;
}

Mat4& Mat4::multiplyBy(const float* columns) {
    // The result is built aside so that m stays whole while it is being read; columns may even
    // point at m itself.
    float product[16];
    multiply(m, columns, product);
    std::memcpy(m, product, sizeof m);
    return *this;
}

// Multiplies a translation in from the right, which changes only the last column. The move is thus
// measured in the matrix's current coordinates: after a scale by 2 from the identity, translate(3,
// 0, 0) puts 6 into m[12].
Mat4& Mat4::translate(float x, float y, float z) {
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
    return *this;
}

// Scales the first three columns and leaves the fourth, so a translation made earlier keeps its
// length.
Mat4& Mat4::scale(float x, float y, float z) {
    for (int i = 0; i < 4; i++) {
        m[i] *= x;
        m[4 + i] *= y;
        m[8 + i] *= z;
    }
    return *this;
}

// Rotations about an axis of the coordinates are made exactly as about that
// axis, as Mesa makes them; others about the normalised axis.
Mat4& Mat4::rotate(float angle, float x, float y, float z) {
    // The angle is in degrees. It is converted in double but narrowed to float before the sine and
    // cosine are taken, so 90 degrees gives a cosine of about -4.4e-8, not zero.
    const float s = std::sin(static_cast<float>(angle * M_PI / 180.0));
    const float c = std::cos(static_cast<float>(angle * M_PI / 180.0));
    float r[16];
    std::memcpy(r, kIdentity, sizeof r);
    // Lets the entries be written as (row, column) although storage goes by columns: at(0, 1) is
    // r[4].
    auto at = [&r](int row, int column) -> float& { return r[column * 4 + row]; };
    // Along a single axis only the component's sign counts, not its length: (0, 0, 5) turns as (0,
    // 0, 1) does, and a negative component reverses the sine. The untouched entries remain exactly
    // 0 and 1.
    if (x == 0 && y == 0 && z != 0) {
        at(0, 0) = c, at(1, 1) = c;
        at(0, 1) = z < 0 ? s : -s;
        at(1, 0) = z < 0 ? -s : s;
    } else if (x == 0 && z == 0 && y != 0) {
        at(0, 0) = c, at(2, 2) = c;
        at(0, 2) = y < 0 ? -s : s;
        at(2, 0) = y < 0 ? s : -s;
    } else if (y == 0 && z == 0 && x != 0) {
        at(1, 1) = c, at(2, 2) = c;
        at(1, 2) = x < 0 ? s : -s;
        at(2, 1) = x < 0 ? -s : s;
    } else {
        const float length = std::sqrt(x * x + y * y + z * z);
        // An axis this short gives no usable direction, so the matrix is left as it was.
        if (length <= 1.0e-4f) return *this;
        x /= length, y /= length, z /= length;
        const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, yz = y * z, zx = z * x;
        const float xs = x * s, ys = y * s, zs = z * s, one = 1.0f - c;
        // Each entry combines the axis's products, weighted by 1 - c, with the cosine on the
        // diagonal and the sine off it. For 120 degrees about (1, 1, 1), c is -0.5 and one is 1.5,
        // so at(0, 0) comes to about 0 and at(1, 0) to about 1: the x axis turns onto y.
        at(0, 0) = (one * xx) + c;
        at(0, 1) = (one * xy) - zs;
        at(0, 2) = (one * zx) + ys;
        at(1, 0) = (one * xy) + zs;
        at(1, 1) = (one * yy) + c;
        at(1, 2) = (one * yz) - xs;
        at(2, 0) = (one * zx) - ys;
        at(2, 1) = (one * yz) + xs;
        at(2, 2) = (one * zz) + c;
    }
    return multiplyBy(r);
}

// Maps the box to -1..1 on each axis, with nearZ and farZ as distances along negative z. For left
// 0 and right 800, o[0] is 0.0025 and o[12] is -1, so x = 800 lands on 1. The two bounds of each
// pair must differ, since their difference is a divisor.
Mat4& Mat4::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    float o[16] = {};
    o[0] = 2.0f / (right - left);
    o[12] = -(right + left) / (right - left);
    o[5] = 2.0f / (top - bottom);
    o[13] = -(top + bottom) / (top - bottom);
    o[10] = -2.0f / (farZ - nearZ);
    o[14] = -(farZ + nearZ) / (farZ - nearZ);
    o[15] = 1;
    return multiplyBy(o);
}

// GLU's: made in double precision, multiplied in as GL's floats; the
// identity where GLU makes none.
Mat4 Mat4::perspectiveMatrix(double fovy, double aspect, double nearZ, double farZ) {
    Mat4 p;
    // fovy is the full vertical angle in degrees; the cotangent needs half of it. With fovy 90 and
    // aspect 2 it is 1, making d[0] 0.5 and d[5] 1.
    const double radians = fovy / 2 * M_PI / 180;
    const double deltaZ = farZ - nearZ;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || aspect == 0) return p;
    const double cotangent = std::cos(radians) / sine;
    double d[16] = {};
    d[0] = cotangent / aspect;
    d[5] = cotangent;
    d[10] = -(farZ + nearZ) / deltaZ;
    // Puts -z into w, so that the later division by w shrinks what is far away. With d[10] and
    // d[14], a point at z = -nearZ then gets depth -1 and one at -farZ gets 1.
    d[11] = -1;
    d[14] = -2 * nearZ * farZ / deltaZ;
    for (int i = 0; i < 16; i++)
        p.m[i] = static_cast<float>(d[i]);
    return p;
}

Mat4& Mat4::perspective(double fovy, double aspect, double nearZ, double farZ) {
    return multiplyBy(perspectiveMatrix(fovy, aspect, nearZ, farZ).m);
}

// GLU's: the eye's frame in single precision.
Mat4 Mat4::eyeFrame(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                    double centreZ, double upX, double upY, double upZ) {
    // Subtracted in double before narrowing, so a small distance between large coordinates is not
    // lost.
    float forward[3] = {static_cast<float>(centreX - eyeX), static_cast<float>(centreY - eyeY),
                        static_cast<float>(centreZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    normalise(forward);
    float side[3];
    cross(forward, up, side);
    normalise(side);
    // The given up need not be perpendicular to the view; this replaces it with one that is. It
    // needs no normalising, as side and forward are perpendicular unit vectors. An up along the
    // view direction leaves side without a direction to take.
    cross(side, forward, up);
    Mat4 frame;
    // The vectors become the rows of the frame, which turns world directions into the eye's.
    // forward is negated because the eye looks along negative z.
    for (int i = 0; i < 3; i++) {
        frame.m[4 * i + 0] = side[i];
        frame.m[4 * i + 1] = up[i];
        frame.m[4 * i + 2] = -forward[i];
    }
    return frame;
}

// The eye's frame, then the eye moved to the origin.
Mat4& Mat4::lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                   double centreZ, double upX, double upY, double upZ) {
    // The frame goes in first so that the translation, multiplied in after it, acts on points
    // before it: the eye reaches the origin, then the world is turned around it.
    multiplyBy(eyeFrame(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ).m);
    return translate(static_cast<float>(-eyeX), static_cast<float>(-eyeY),
                     static_cast<float>(-eyeZ));
}

bool Mat4::isIdentity() const {
    // Compares bits, not values: a matrix holding -0.0 where the identity has 0 does not count as
    // one.
    return std::memcmp(m, kIdentity, sizeof m) == 0;
}

// The inverse by cofactors.
bool Mat4::invert(const double* m, double* out) {
    // Gathers the cofactors already transposed. All of m is read before out is written, so both
    // may be the same array.
    double c[16];
    c[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    c[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    c[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    c[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    c[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    c[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    c[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    c[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    c[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    c[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    c[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    c[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    c[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    c[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    c[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    c[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Reuses four of the cofactors just made. For a uniform scale by 2 the determinant is 8 and
    // c[0] is 4, so out[0] becomes 0.5.
    const double determinant = m[0] * c[0] + m[1] * c[4] + m[2] * c[8] + m[3] * c[12];
    // On failure out keeps what it held. Only an exact zero or a non-finite determinant is
    // refused; a tiny one still divides.
    if (determinant == 0 || !std::isfinite(determinant)) return false;
    for (int i = 0; i < 16; i++)
        out[i] = c[i] / determinant;
    return true;
}
