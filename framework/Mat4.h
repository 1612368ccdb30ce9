// A 4x4 matrix as OpenGL keeps one: 16 floats by columns, made by the same
// operations as the fixed-function calls (glTranslatef, glRotatef,
// glScalef, glOrtho, gluPerspective, gluLookAt) with Mesa's and GLU's
// arithmetic, so that a matrix made here is the one the desktop's GL makes
// from the same calls. The scene, the text batch and the page's GL compute
// their matrices with it instead of reading them back from GL.
//
// LIMITATIONS: single precision, as GL's matrices; the inverse is made in
// double precision.
// DEPENDENCIES: none.
#ifndef MAT4_H
#define MAT4_H

class Mat4 {
  public:
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Mat4() = default;
    explicit Mat4(const float* columns);

    // out = a × b, each element summed in Mesa's order, in the precision of
    // a's and b's elements, then given out's type.
    template <typename A, typename B, typename Out>
    static void multiply(const A* a, const B* b, Out* out) {
        for (int j = 0; j < 4; j++) {
            const B* column = b + 4 * j;
            for (int r = 0; r < 4; r++)
                out[4 * j + r] = static_cast<Out>(a[r] * column[0] + a[4 + r] * column[1] +
                                                  a[8 + r] * column[2] + a[12 + r] * column[3]);
        }
    }
    Mat4 operator*(const Mat4& b) const;

    // This matrix times the operation's, as the GL call of its name does to
    // the current matrix; each gives the matrix back.
    Mat4& multiplyBy(const float* columns);
    Mat4& translate(float x, float y, float z);
    Mat4& scale(float x, float y, float z);
    Mat4& rotate(float degrees, float x, float y, float z);
    Mat4& ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    Mat4& perspective(double fovy, double aspect, double nearZ, double farZ);
    Mat4& lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                 double centreZ, double upX, double upY, double upZ);

    // The matrices that gluPerspective multiplies in, and that gluLookAt
    // multiplies in before it moves the eye to the origin.
    static Mat4 perspectiveMatrix(double fovy, double aspect, double nearZ, double farZ);
    static Mat4 eyeFrame(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                         double centreZ, double upX, double upY, double upZ);

    bool isIdentity() const;

    // The inverse of a matrix given in double precision; false where it has
    // none (out untouched).
    static bool invert(const double* in, double* out);
};

#endif
