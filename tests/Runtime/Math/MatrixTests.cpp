// Matrix construction, products, inversion, projections and scale classification.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "MathTestHelpers.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Rotation.h"

namespace
{
// Rows are written as read on paper. Column 0 is (0, 1, 0), so this quarter turn about z takes the
// x axis to y. The entries are whole numbers rather than rounded sines, which lets products with
// it be compared at zero tolerance.
const float kRotZ90[4][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
// The bottom row is (0, 2, 1, 1), so this matrix is not affine, and code that takes the last row
// for (0, 0, 0, 1) gives wrong products with it. Its entries are small integers, so float products
// stay exact. Its determinant is 2 * 17 + 1 * (-16) = 18, expanding down column 0.
const float kGeneral[4][4] = {{2, 1, 0, 3}, {0, 1, 4, -1}, {1, 0, 1, 2}, {0, 2, 1, 1}};
// Zero leading elements: every column needs a row exchange before it can be eliminated.
const float kNeedsPivoting[4][4] = {{0, 2, 0, 0}, {0, 0, 0, 3}, {0, 0, 5, 0}, {4, 0, 0, 1}};

// The expected matrix is a * b in that order, with b applied to a point first.
struct ProductCase
{
    const char* name;
    Matrix4x4f a, b, expected;
};

// Each expected matrix is written out by hand instead of being computed, so an error shared by all
// the multiply routines would still show. All inputs are whole numbers, which is what makes exact
// comparison possible.
std::vector<ProductCase> ProductCases()
{
    // Translation times scale: the point is scaled first, so the last column keeps the plain
    // offset (1, 2, 3).
    const float tsRows[4][4] = {{2, 0, 0, 1}, {0, 3, 0, 2}, {0, 0, 4, 3}, {0, 0, 0, 1}};
    // Scale times translation: the offset is scaled as well, giving (2 * 1, 3 * 2, 4 * 3) = (2, 6,
    // 12).
    const float stRows[4][4] = {{2, 0, 0, 2}, {0, 3, 0, 6}, {0, 0, 4, 12}, {0, 0, 0, 1}};
    // The offset (1, 0, 0) is turned by the rotation on its left and ends up as (0, 1, 0) in the
    // last column.
    const float rtRows[4][4] = {{0, -1, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // kGeneral squared.
    const float squareRows[4][4] = {{4, 9, 7, 8}, {4, -1, 7, 6}, {3, 5, 3, 7}, {1, 4, 10, 1}};
    Matrix4x4f identity;
    identity.SetIdentity();
    return {
        {"identity times general", identity, MatrixFromRows(kGeneral), MatrixFromRows(kGeneral)},
        {"general times identity", MatrixFromRows(kGeneral), identity, MatrixFromRows(kGeneral)},
        {"translate then scale applies scale first", Translation(1, 2, 3), ScaleMatrix(2, 3, 4),
         MatrixFromRows(tsRows)},
        {"scale then translate scales the translation", ScaleMatrix(2, 3, 4), Translation(1, 2, 3),
         MatrixFromRows(stRows)},
        {"rotation then translation", MatrixFromRows(kRotZ90), Translation(1, 0, 0), MatrixFromRows(rtRows)},
        {"general squared", MatrixFromRows(kGeneral), MatrixFromRows(kGeneral), MatrixFromRows(squareRows)},
    };
}
} // namespace

// The in-place operator, the free kernel and its MathScalar counterpart must agree with the table
// to the last bit. A kernel that reorders its additions still passes, since sums of small integers
// do not round.
TEST(Matrix4x4Product, TableOfCasesThroughEveryProductPath)
{
    for (const ProductCase& c : ProductCases())
    {
        SCOPED_TRACE(c.name);
        // The operator overwrites its left operand, so it works on a copy; c.a is needed unchanged
        // by the kernels below.
        Matrix4x4f m = c.a;
        m *= c.b;
        EXPECT_TRUE(MatricesNear(m, c.expected, 0.0f));

        Matrix4x4f kernel;
        MultiplyMatrices4x4(&c.a, &c.b, &kernel);
        EXPECT_TRUE(MatricesNear(kernel, c.expected, 0.0f));
        MathScalar::MultiplyMatrices4x4(&c.a, &c.b, &kernel);
        EXPECT_TRUE(MatricesNear(kernel, c.expected, 0.0f));

        // The affine routine applies only when both bottom rows are (0, 0, 0, 1). The three cases
        // with kGeneral are left out by its 2 at (3, 1); the translation, scale and rotation cases
        // go through.
        if (c.a.Get(3, 0) == 0 && c.a.Get(3, 3) == 1 && c.b.Get(3, 0) == 0 && c.b.Get(3, 1) == 0 &&
            c.b.Get(3, 2) == 0 && c.b.Get(3, 3) == 1 && c.a.Get(3, 1) == 0 && c.a.Get(3, 2) == 0)
        {
            Matrix4x4f affine;
            MultiplyAffineMatrices(c.a, c.b, affine);
            EXPECT_TRUE(MatricesNear(affine, c.expected, 0.0f));
        }
    }
}

// When the output shares storage with an input, a routine that stores elements as it goes would
// read its own results: element (0, 0) changes from 2 to 4 and would spoil the sums that still
// need the 2.
TEST(Matrix4x4Product, SelfMultiplicationReadsBothOperandsFirst)
{
    Matrix4x4f m = MatrixFromRows(kGeneral);
    m *= m;
    Matrix4x4f expected;
    const Matrix4x4f g = MatrixFromRows(kGeneral);
    // The reference product reads from g and writes to a separate matrix, so it does not depend on
    // the aliasing under test.
    MathScalar::MultiplyMatrices4x4(&g, &g, &expected);
    EXPECT_TRUE(MatricesNear(m, expected, 0.0f));

    Matrix4x4f aliased = g;
    // Both inputs and the output are the same address here, the strictest form of aliasing for the
    // pointer version.
    MultiplyMatrices4x4(&aliased, &aliased, &aliased);
    EXPECT_TRUE(MatricesNear(aliased, expected, 0.0f));
}

// Translate and Scale must equal multiplication by the matching matrix on the right, so they act
// in the local space of the matrix, before the transform it already holds.
TEST(Matrix4x4Product, TranslateAndScaleMultiplyOnTheRight)
{
    const Matrix4x4f g = MatrixFromRows(kGeneral);
    Matrix4x4f translated = g;
    // With a non-affine start the bottom row has to be updated too. Element (0, 3) becomes 2 * 1 +
    // 1 * (-2) + 0 * 3 + 3 = 3, and element (3, 3) becomes 2 * (-2) + 1 * 3 + 1 = 0.
    translated.Translate(Vector3f(1, -2, 3));
    Matrix4x4f expected = g;
    expected *= Translation(1, -2, 3);
    EXPECT_TRUE(MatricesNear(translated, expected, 0.0f));

    Matrix4x4f scaled = g;
    // Column 0 is doubled, column 1 halved, column 2 negated and column 3 left alone. The factor
    // 0.5 is exact in binary, so zero tolerance still holds.
    scaled.Scale(Vector3f(2, 0.5f, -1));
    expected = g;
    expected *= ScaleMatrix(2, 0.5f, -1);
    EXPECT_TRUE(MatricesNear(scaled, expected, 0.0f));

    Matrix4x4f transposed = g;
    transposed.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(transposed.Get(r, c), g.Get(c, r));
}

// The three vectors are deliberately not orthonormal: the setters place the numbers as given and
// do not normalise them, and nine distinct values reveal any swapped row and column.
TEST(Matrix4x4Construction, BasesAndConversions)
{
    const Vector3f a(1, 2, 3), b(4, 5, 6), c(7, 8, 9), p(10, 11, 12);
    Matrix4x4f m;
    // The inverse form stores the vectors as rows, which is the transpose of the basis and inverts
    // it only when the vectors are orthonormal.
    m.SetOrthoNormalBasisInverse(a, b, c);
    const float inverseRows[4][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {0, 0, 0, 1}};
    EXPECT_TRUE(MatricesNear(m, MatrixFromRows(inverseRows), 0.0f));

    // The same vectors now become columns 0 to 2, with the position in column 3.
    m.SetPositionAndOrthoNormalBasis(p, a, b, c);
    const float basisRows[4][4] = {{1, 4, 7, 10}, {2, 5, 8, 11}, {3, 6, 9, 12}, {0, 0, 0, 1}};
    EXPECT_TRUE(MatricesNear(m, MatrixFromRows(basisRows), 0.0f));

    const Matrix3x3f upper(m);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(upper.Get(r, col), m.Get(r, col));
    // The position was dropped on the way to 3x3, so the matrix built from it has a zero last
    // column instead of (10, 11, 12).
    const Matrix4x4f embedded(upper);
    const float embeddedRows[4][4] = {{1, 4, 7, 0}, {2, 5, 8, 0}, {3, 6, 9, 0}, {0, 0, 0, 1}};
    EXPECT_TRUE(MatricesNear(embedded, MatrixFromRows(embeddedRows), 0.0f));

    float raw[16];
    for (int i = 0; i < 16; ++i)
        raw[i] = float(i);
    const Matrix4x4f fromFloats(raw);
    // A byte comparison fixes the storage order itself: sixteen floats are taken over in memory
    // order, column after column.
    EXPECT_EQ(0, std::memcmp(fromFloats.m_Data, raw, sizeof(raw)));
    EXPECT_EQ(fromFloats.Get(1, 3), 13.0f); // element (row 1, column 3) is index 1 + 4 * 3
}

// SetTRS is checked in two independent ways, against the product of its three factors and against
// rotating a scaled point by the quaternion. SetTR and SetInverseTR are checked against each other
// in the same loop.
TEST(Matrix4x4TRS, TableOfTranslationRotationScaleCases)
{
    struct Case
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
    };
    // The table includes a negative scale, which mirrors the shape, and a half turn, where the w
    // of the quaternion is close to zero.
    const Case cases[] = {
        {Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1)},
        {Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 0, 1), 1.5707964f), Vector3f(2, 3, 4)},
        {Vector3f(-5, 0.5f, 8), AxisAngle(Normalize(Vector3f(1, 2, -1)), 0.7f), Vector3f(1, -2, 0.25f)},
        {Vector3f(0, 0, 0), AxisAngle(Vector3f(1, 0, 0), 3.1415927f), Vector3f(3, 3, 3)},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f trs;
        trs.SetTRS(c.position, c.rotation, c.scale);

        // T * R * S built from its factors.
        Matrix4x4f r;
        MatrixFromQuaternion(c.rotation, r);
        // The factors are multiplied on from left to right, so a point meets them in reverse:
        // scaled, then rotated, then moved.
        Matrix4x4f composed = Translation(c.position.x, c.position.y, c.position.z);
        composed *= r;
        composed *= ScaleMatrix(c.scale.x, c.scale.y, c.scale.z);
        EXPECT_TRUE(MatricesNear(trs, composed, 1e-6f));

        Matrix4x4f tr, inverseTR, product;
        tr.SetTR(c.position, c.rotation);
        inverseTR.SetInverseTR(c.position, c.rotation);
        // Scale is left out, since SetInverseTR undoes just a rotation and a translation.
        MultiplyMatrices4x4(&inverseTR, &tr, &product);
        EXPECT_TRUE(product.IsIdentity(1e-5f));

        const Vector3f p(0.5f, -1.0f, 2.0f);
        EXPECT_TRUE(
            VectorsNear(trs.MultiplyPoint3(p), RotateVectorByQuat(c.rotation, Scale(p, c.scale)) + c.position, 1e-5f));
    }

    // A quarter turn about z: the x axis goes to y.
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 0, 1), 1.5707964f), Vector3f(2, 3, 4));
    // Column 0 is the turned x axis times 2, column 1 the turned y axis (-1, 0, 0) times 3, column
    // 2 the z axis times 4. The tolerance covers the angle, which as a float is not exactly half
    // of pi, so its cosine is not quite zero.
    const float expectedRows[4][4] = {{0, -3, 0, 1}, {2, 0, 0, 2}, {0, 0, 4, 3}, {0, 0, 0, 1}};
    EXPECT_TRUE(MatricesNear(trs, MatrixFromRows(expectedRows), 1e-6f));
}

// Each inverse is multiplied back onto its matrix, then computed again in place, and for affine
// matrices compared with the cheaper affine routine.
TEST(Matrix4x4Inverse, TableOfInvertibleMatrices)
{
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(3, -1, 2), AxisAngle(Normalize(Vector3f(1, 1, 0)), 0.9f), Vector3f(2, 0.5f, 1.5f));
    Matrix4x4f perspective;
    perspective.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    struct Case
    {
        const char* name;
        Matrix4x4f m;
        // Set when the bottom row is (0, 0, 0, 1), the form InvertAffine relies on. The
        // perspective matrix has -1 at (3, 2) and cannot go that way.
        bool affine;
    };
    const Case cases[] = {
        {"identity", identity, true},
        {"translation", Translation(1, 2, 3), true},
        {"scale", ScaleMatrix(2, 4, 8), true},
        {"rotation", MatrixFromRows(kRotZ90), true},
        {"trs", trs, true},
        {"general", MatrixFromRows(kGeneral), false},
        {"needs pivoting", MatrixFromRows(kNeedsPivoting), false},
        {"perspective", perspective, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f inverse, product;
        ASSERT_TRUE(Matrix4x4f::Invert(c.m, inverse));
        MultiplyMatrices4x4(&inverse, &c.m, &product);
        EXPECT_TRUE(product.IsIdentity(1e-4f));

        Matrix4x4f inPlace = c.m;
        // Input and output are one matrix, so Invert must finish reading before it stores. The
        // arithmetic is the same as above, hence the exact comparison.
        ASSERT_TRUE(Matrix4x4f::Invert(inPlace, inPlace));
        EXPECT_TRUE(MatricesNear(inPlace, inverse, 0.0f));

        if (c.affine)
        {
            Matrix4x4f affineInverse;
            ASSERT_TRUE(Matrix4x4f::InvertAffine(c.m, affineInverse));
            EXPECT_TRUE(MatricesNear(affineInverse, inverse, 1e-5f));
        }
    }

    Matrix4x4f inverse;
    ASSERT_TRUE(Matrix4x4f::Invert(identity, inverse));
    EXPECT_TRUE(MatricesNear(inverse, identity, 0.0f));
    // The reciprocals of 2, 4 and 8 are powers of two, so the result must be exact and not merely
    // close.
    ASSERT_TRUE(Matrix4x4f::Invert(ScaleMatrix(2, 4, 8), inverse));
    EXPECT_TRUE(MatricesNear(inverse, ScaleMatrix(0.5f, 0.25f, 0.125f), 0.0f));
    ASSERT_TRUE(Matrix4x4f::Invert(Translation(1, 2, 3), inverse));
    EXPECT_TRUE(MatricesNear(inverse, Translation(-1, -2, -3), 0.0f));
    // The general matrix needs row exchanges in every column: its inverse times it is the identity.
    ASSERT_TRUE(Matrix4x4f::Invert(MatrixFromRows(kGeneral), inverse));
    // Determinants multiply, so 18 times the determinant of the inverse, 1/18, has to come to 1.
    EXPECT_NEAR(MatrixFromRows(kGeneral).GetDeterminant() * inverse.GetDeterminant(), 1.0, 1e-5);
}

// A failed inversion returns false and also clears its output, so a caller that ignores the result
// gets zeros and not a stale matrix.
TEST(Matrix4x4Inverse, SingularMatricesFailWithAllZeros)
{
    Matrix4x4f zeroRow = MatrixFromRows(kGeneral);
    for (int c = 0; c < 4; ++c)
        zeroRow.Get(2, c) = 0.0f;
    Matrix4x4f dependent = MatrixFromRows(kGeneral);
    for (int r = 0; r < 4; ++r)
        dependent.Get(r, 3) = dependent.Get(r, 0) * 2.0f; // column 3 = 2 column 0
    Matrix4x4f zero;
    zero.SetZero();

    for (const Matrix4x4f& m : {zeroRow, dependent, zero})
    {
        // The output starts with other values, which proves that the zeros are written by the
        // failing call.
        Matrix4x4f out = MatrixFromRows(kGeneral);
        EXPECT_FALSE(Matrix4x4f::Invert(m, out));
        for (float f : out.m_Data)
            EXPECT_EQ(f, 0.0f);
    }

    // The 3x3 matrix takes the upper left part, whose last row is the cleared row 2. Here the
    // inversion works in place, so failure wipes the matrix itself.
    Matrix3x3f singular3(zeroRow);
    EXPECT_FALSE(singular3.Invert());
    for (float f : singular3.m_Data)
        EXPECT_EQ(f, 0.0f);
}

// The limit applies to the squared determinant, so a mirrored matrix is treated like its positive
// twin. A uniform scale s gives s to the sixth power, which puts the edge near s = 0.000068.
TEST(Matrix4x4Inverse, AffineInverseDeterminantThreshold)
{
    Matrix4x4f out;
    // det = 1e-12, det squared 1e-24: still above the 1e-25 limit.
    ASSERT_TRUE(Matrix4x4f::InvertAffine(ScaleMatrix(0.0001f, 0.0001f, 0.0001f), out));
    EXPECT_NEAR(out.Get(0, 0), 10000.0f, 0.01f);
    EXPECT_EQ(out.Get(3, 3), 1.0f);

    // det squared 1e-30.
    out.SetIdentity();
    EXPECT_FALSE(Matrix4x4f::InvertAffine(ScaleMatrix(0.00001f, 0.00001f, 0.00001f), out));
    for (float f : out.m_Data)
        EXPECT_EQ(f, 0.0f);
}

// Inversion and inverse transpose are checked with a rotation and an uneven scale, a case where
// the two results differ.
TEST(Matrix3x3, InverseAndInverseTranspose)
{
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(0, 0, 0), AxisAngle(Normalize(Vector3f(1, -1, 2)), 1.1f), Vector3f(2, 3, 0.5f));
    const Matrix3x3f m(trs);
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = inverse;
    product *= m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, 1e-5f);

    // The elements must match exactly with row and column exchanged, so both methods have to keep
    // the same arithmetic, down to the order of operations.
    Matrix3x3f inverseTranspose = m;
    ASSERT_TRUE(inverseTranspose.InvertTranspose());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(inverseTranspose.Get(r, c), inverse.Get(c, r));

    Matrix3x3f s;
    s.SetScale(Vector3f(2, 3, 4));
    EXPECT_EQ(s.Get(1, 1), 3.0f);
    EXPECT_EQ(s.Get(0, 1), 0.0f);
    Matrix3x3f rows;
    rows.SetOrthoNormalBasisInverse(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(rows.Get(1, 2), 6.0f);
    EXPECT_EQ(rows.m_Data[1], 4.0f); // column-major: index r + 3c
}

// Projections are compared element by element, then two points are sent through the perspective
// one to confirm its depth range.
TEST(Matrix4x4Projection, PerspectiveFrustumAndOrtho)
{
    struct Element
    {
        int row, column;
        float value;
    };
    struct Case
    {
        const char* name;
        Matrix4x4f m;
        std::vector<Element> elements; // every other element is 0
    };
    Matrix4x4f perspective, cotan, frustum, ortho;
    // With a 90 degree field of view the cotangent of the half angle is 1, and an aspect of 2
    // halves it for x. Depth terms are -(101 + 1) / 100 = -1.02 and -2 * 101 * 1 / 100 = -2.02.
    perspective.SetPerspective(90.0f, 2.0f, 1.0f, 101.0f);
    cotan.SetPerspectiveCotan(3.0f, 1.0f, 2.0f);
    // The off-centre window gives the terms in column 2: (3 - 1) / 4 = 0.5 for x and (2 + 0) / 2 =
    // 1 for y. Exchanging top and bottom would turn the y terms negative.
    frustum.SetFrustum(-1.0f, 3.0f, 2.0f, 0.0f, 1.0f, 3.0f); // top 2, bottom 0
    // The depth scale is -2 / (10.5 - 0.5) = -0.2 and the offset -(10.5 + 0.5) / 10 = -1.1. The
    // bottom row stays (0, 0, 0, 1), so there is no perspective divide.
    ortho.SetOrtho(-2.0f, 2.0f, -1.0f, 1.0f, 0.5f, 10.5f);
    const Case cases[] = {
        {"perspective", perspective, {{0, 0, 0.5f}, {1, 1, 1.0f}, {2, 2, -1.02f}, {2, 3, -2.02f}, {3, 2, -1.0f}}},
        {"perspective cotangent", cotan, {{0, 0, 3.0f}, {1, 1, 3.0f}, {2, 2, -3.0f}, {2, 3, -4.0f}, {3, 2, -1.0f}}},
        {"frustum",
         frustum,
         {{0, 0, 0.5f}, {0, 2, 0.5f}, {1, 1, 1.0f}, {1, 2, 1.0f}, {2, 2, -2.0f}, {2, 3, -3.0f}, {3, 2, -1.0f}}},
        {"ortho", ortho, {{0, 0, 0.5f}, {1, 1, 1.0f}, {2, 2, -0.2f}, {2, 3, -1.1f}, {3, 3, 1.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Matrix4x4f expected;
        // Starting from zero means a stray non-zero element in the projection fails the comparison
        // too.
        expected.SetZero();
        for (const Element& e : c.elements)
            expected.Get(e.row, e.column) = e.value;
        EXPECT_TRUE(MatricesNear(c.m, expected, 1e-6f));
    }

    // A point on the near plane maps to depth -1, on the far plane to +1.
    Vector3f nearPoint, farPoint;
    // The camera looks along negative z. At z = -1 the depth is 1.02 - 2.02 = -1 with w = 1; at z
    // = -101 it is 103.02 - 2.02 = 101 with w = 101, which divides to 1.
    ASSERT_TRUE(perspective.PerspectiveMultiplyPoint3(Vector3f(0, 0, -1), nearPoint));
    ASSERT_TRUE(perspective.PerspectiveMultiplyPoint3(Vector3f(0, 0, -101), farPoint));
    EXPECT_NEAR(nearPoint.z, -1.0f, 1e-5f);
    EXPECT_NEAR(farPoint.z, 1.0f, 1e-5f);
}

TEST(Matrix4x4Tests, DeterminantIdentityAndComparison)
{
    EXPECT_DOUBLE_EQ(ScaleMatrix(2, 3, 4).GetDeterminant(), 24.0);
    // Exchanging two rows of the identity flips the sign of the determinant, which catches a
    // pivoting scheme that loses track of its exchanges.
    const float swapRows[4][4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_DOUBLE_EQ(MatrixFromRows(swapRows).GetDeterminant(), -1.0);
    // Worked out by cofactor expansion.
    EXPECT_DOUBLE_EQ(MatrixFromRows(kGeneral).GetDeterminant(), 18.0);

    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_FALSE(identity.IsIdentity(0.0f)); // strict test
    EXPECT_TRUE(identity.IsIdentity(0.00001f));
    Matrix4x4f nearly = identity;
    nearly.Get(2, 1) = 0.001f;
    // The difference equals the tolerance, and the test is strictly less than, so this still
    // counts as different. A tolerance of zero therefore rejects even a perfect identity.
    EXPECT_FALSE(nearly.IsIdentity(0.001f));
    EXPECT_TRUE(nearly.IsIdentity(0.0011f));
    EXPECT_FALSE(CompareApproximately(identity, nearly, 0.001f));
    EXPECT_TRUE(CompareApproximately(identity, nearly, 0.0011f));
}

TEST(Matrix4x4Tests, ScaleTypeClassification)
{
    // Clearing one axis column gives lengths 1, 0, 1, a degenerate case that has to be reported as
    // non-uniform.
    Matrix4x4f zeroColumn = ScaleMatrix(1, 1, 1);
    zeroColumn.Get(0, 1) = zeroColumn.Get(1, 1) = zeroColumn.Get(2, 1) = 0.0f;
    Matrix4x4f rotatedUniform;
    // Neither the position nor the rotation may influence the class: the columns keep length 3
    // whichever way they point.
    rotatedUniform.SetTRS(Vector3f(5, 5, 5), AxisAngle(Vector3f(0, 1, 0), 0.4f), Vector3f(3, 3, 3));
    struct Case
    {
        const char* name;
        Matrix4x4f m;
        int type;
        float scale;
    };
    const Case cases[] = {
        {"identity", ScaleMatrix(1, 1, 1), kNoScaleTransform, 1.0f},
        {"uniform 2", ScaleMatrix(2, 2, 2), kUniformScaleTransform, 2.0f},
        {"non-uniform", ScaleMatrix(1, 2, 1), kNonUniformScaleTransform, 1.0f},
        {"zero column", zeroColumn, kNonUniformScaleTransform, 1.0f},
        {"rotated uniform 3", rotatedUniform, kUniformScaleTransform, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start value matches no case, so the function has to write the scale each time,
        // including 1 for non-uniform matrices.
        float s = -7.0f;
        EXPECT_EQ(ComputeMatrixScaleType(c.m, s, 0.00001f), c.type);
        EXPECT_NEAR(s, c.scale, 1e-5f);
    }
}

TEST(Matrix4x4Tests, TransformPointArrays)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 0, 1), 0.5f), Vector3f(2, 2, 2));
    const Vector3f in[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 2, 3)};
    Vector3f out[3];
    // Zero tolerance ties the array version to the arithmetic of MultiplyPoint3; the 3x3 version
    // below is tied to MultiplyVector3 and leaves the translation out.
    TransformPoints3x4(m, in, out, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(VectorsNear(out[i], m.MultiplyPoint3(in[i]), 0.0f));
    TransformPoints3x3(m, in, out, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(VectorsNear(out[i], m.MultiplyVector3(in[i]), 0.0f));

    // Count below 1 writes nothing.
    Vector3f untouched(9, 9, 9);
    TransformPoints3x4(m, in, &untouched, 0);
    TransformPoints3x3(m, in, &untouched, -1);
    EXPECT_EQ(untouched.x, 9.0f);

    // Strided: points 16 bytes apart in, 20 bytes apart out.
    float stridedIn[12] = {1, 0, 0, -1, 0, 1, 0, -1, 1, 2, 3, -1};
    // Five floats per point make the 20-byte output stride. The filler value makes writes outside
    // the three coordinates visible.
    float stridedOut[15];
    for (float& f : stridedOut)
        f = -5.0f;
    TransformPointsStrided3x4(m, stridedIn, 16, stridedOut, 20, 3);
    for (int i = 0; i < 3; ++i)
    {
        const Vector3f expected = m.MultiplyPoint3(in[i]);
        EXPECT_EQ(stridedOut[i * 5 + 0], expected.x);
        EXPECT_EQ(stridedOut[i * 5 + 2], expected.z);
        // The fourth float of each output slot must survive, so storing a whole four-float vector
        // per point is not allowed.
        EXPECT_EQ(stridedOut[i * 5 + 3], -5.0f);
    }
    TransformPointsStrided3x3(m, stridedIn, 16, stridedOut, 20, 3);
    // Index 10 is 2 * 5 + 0, the x of the third point, now without the translation.
    EXPECT_EQ(stridedOut[10], m.MultiplyVector3(in[2]).x);
}
