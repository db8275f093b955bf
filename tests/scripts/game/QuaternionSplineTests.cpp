// The quaternion spline operations against a second method worked in double precision (slerp as q1 times
// a power of q1's inverse times q2, logarithms and exponentials from the axis and angle), known
// fixed points, and the easing curve against its pieces written out here.
#include <cmath>

#include "GameScriptFixture.h"

namespace
{

using Quat = VornaEngine_Quaternion_t;

struct QuatD
{
    double x, y, z, w;
};
QuatD D(Quat q) { return QuatD{q.x, q.y, q.z, q.w}; }
QuatD Mul(QuatD a, QuatD b)
{
    return QuatD{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                 a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
QuatD Conj(QuatD q) { return QuatD{-q.x, -q.y, -q.z, q.w}; }
// The rotation by `degrees` about a unit axis.
Quat Turn(double degrees, double ax, double ay, double az)
{
    const double half = degrees * M_PI / 360.0;
    const double s = std::sin(half);
    return Quat{float(ax * s), float(ay * s), float(az * s), float(std::cos(half))};
}
// q1 (q1^-1 q2)^t for unit quaternions: the power through the axis and angle of the difference.
QuatD PowerSlerp(Quat q1, Quat q2, double t)
{
    const QuatD d = Mul(Conj(D(q1)), D(q2));
    const double angle = std::acos(std::max(-1.0, std::min(1.0, d.w)));
    const double s = std::sin(angle);
    if (s < 1e-9) // too close for the angle: the arc is the chord
        return QuatD{q1.x + t * (double(q2.x) - q1.x), q1.y + t * (double(q2.y) - q1.y),
                     q1.z + t * (double(q2.z) - q1.z), q1.w + t * (double(q2.w) - q1.w)};
    const double k = std::sin(t * angle) / s;
    return Mul(D(q1), QuatD{d.x * k, d.y * k, d.z * k, std::cos(t * angle)});
}

Quat Slerp(Quat a, Quat b, float t)
{
    return Call_Game_QuaternionSpline_Slerp_VornaEngine_Quaternion_VornaEngine_Quaternion_Single(a, b, t);
}
Quat Log(Quat q) { return Call_Game_QuaternionSpline_Log_VornaEngine_Quaternion(q); }
Quat Exp(Quat q) { return Call_Game_QuaternionSpline_Exp_VornaEngine_Quaternion(q); }
Quat Squad(float t, Quat q1, Quat q2, Quat a, Quat b)
{
    return Call_Game_QuaternionSpline_Squad_Single_VornaEngine_Quaternion_VornaEngine_Quaternion_VornaEngine_Quaternion_VornaEngine_Quaternion(
        t, q1, q2, a, b);
}
Quat Tangent(Quat previous, Quat current, Quat next)
{
    return Call_Game_QuaternionSpline_SquadTangent_VornaEngine_Quaternion_VornaEngine_Quaternion_VornaEngine_Quaternion(
        previous, current, next);
}
float Ease(float t, float k1, float k2)
{
    return Call_Game_QuaternionSpline_SineRampEase_Single_Single_Single(t, k1, k2);
}

void ExpectQuat(Quat actual, QuatD expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}

class QuaternionSplineTest : public GameScriptTest
{
};

TEST_F(QuaternionSplineTest, SlerpFollowsTheArcBetweenUnitQuaternions)
{
    struct Pair
    {
        const char* name;
        Quat q1, q2;
    };
    const Pair pairs[] = {
        {"quarter turn about z", Turn(0, 0, 0, 1), Turn(90, 0, 0, 1)},
        {"two axes", Turn(30, 1, 0, 0), Turn(100, 0, 0.6, 0.8)},
        // A dot product below zero: no flip toward the short way, so the long arc is taken.
        {"long way round", Turn(10, 0, 1, 0), Turn(300, 0, 1, 0)},
        {"nearly equal", Turn(40, 0, 0, 1), Turn(40.001, 0, 0, 1)},
    };
    for (const Pair& pair : pairs)
        for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
            ExpectQuat(Slerp(pair.q1, pair.q2, t), PowerSlerp(pair.q1, pair.q2, t), 2e-6,
                       std::string(pair.name) + " at t=" + std::to_string(t));
}

TEST_F(QuaternionSplineTest, SlerpOfEqualAndOfOppositeQuaternions)
{
    const Quat q = Turn(70, 0.6, 0, 0.8);
    for (float t : {0.0f, 0.3f, 1.0f})
        ExpectQuat(Slerp(q, q, t), D(q), 1e-6, "equal quaternions stay put");

    const Quat identity{0, 0, 0, 1};
    const Quat negated{0, 0, 0, -1};
    ExpectQuat(Slerp(identity, negated, 0.5f), QuatD{0, 0, -0.70710677, 0.70710677}, 1e-7, "opposite at t=0.5");
    ExpectQuat(Slerp(identity, negated, 0.0f), D(identity), 1e-7, "opposite at t=0");
    // The opposite branch turns toward (-y, x, -w, z) of q1: a quarter of the way at t = 1, not q2.
    const Quat q1 = Turn(50, 1, 0, 0);
    const Quat opposite{-q1.x, -q1.y, -q1.z, -q1.w};
    ExpectQuat(Slerp(q1, opposite, 1.0f), QuatD{-q1.y, q1.x, -q1.w, q1.z}, 1e-6, "opposite at t=1");
}

TEST_F(QuaternionSplineTest, LogAndExpAreTheAxisTimesTheHalfAngle)
{
    ExpectQuat(Log(Quat{0, 0, 0, 1}), QuatD{0, 0, 0, 0}, 0, "log of the identity");
    ExpectQuat(Exp(Quat{0, 0, 0, 0}), QuatD{0, 0, 0, 1}, 0, "exp of zero");
    struct Row
    {
        double degrees, ax, ay, az;
    };
    for (const Row& row : {Row{90, 0, 0, 1}, Row{30, 1, 0, 0}, Row{170, 0, 0.6, -0.8}})
    {
        const double half = row.degrees * M_PI / 360.0;
        const Quat q = Turn(row.degrees, row.ax, row.ay, row.az);
        const std::string what = std::to_string(row.degrees) + " degrees";
        ExpectQuat(Log(q), QuatD{row.ax * half, row.ay * half, row.az * half, 0}, 2e-6, "log of " + what);
        ExpectQuat(Exp(Log(q)), D(q), 2e-6, "exp of the log of " + what);
    }
    // Exp ignores w.
    ExpectQuat(Exp(Quat{0, 0, 0.5f, 9.0f}), QuatD{0, 0, std::sin(0.5), std::cos(0.5)}, 1e-6, "w ignored");
}

TEST_F(QuaternionSplineTest, MagnitudeAndConjugate)
{
    EXPECT_FLOAT_EQ(Call_Game_QuaternionSpline_Magnitude_VornaEngine_Quaternion(Quat{1, 2, 2, 4}), 5.0f);
    const Quat q = Turn(123, 0, 0.8, 0.6);
    const Quat c = Call_Game_QuaternionSpline_Conjugate_VornaEngine_Quaternion(q);
    ExpectQuat(c, QuatD{-q.x, -q.y, -q.z, q.w}, 0, "conjugate");
    const QuatD product = Mul(D(q), D(c));
    EXPECT_NEAR(product.w, 1.0, 1e-6) << "the inverse of a unit quaternion";
    EXPECT_NEAR(std::fabs(product.x) + std::fabs(product.y) + std::fabs(product.z), 0.0, 1e-6);
}

TEST_F(QuaternionSplineTest, SquadEndsOnItsKeysAndWithItsKeysAsControlsIsSlerp)
{
    const Quat q1 = Turn(20, 0, 0, 1);
    const Quat q2 = Turn(110, 0, 1, 0);
    const Quat a = Turn(45, 1, 0, 0);
    const Quat b = Turn(80, 0.6, 0.8, 0);
    ExpectQuat(Squad(0.0f, q1, q2, a, b), D(q1), 1e-6, "t=0");
    ExpectQuat(Squad(1.0f, q1, q2, a, b), D(q2), 1e-6, "t=1");
    for (float t : {0.2f, 0.5f, 0.7f})
        ExpectQuat(Squad(t, q1, q2, q1, q2), PowerSlerp(q1, q2, t), 2e-6, "keys as controls at " + std::to_string(t));
}

TEST_F(QuaternionSplineTest, SquadTangentOfKeysAboutOneAxis)
{
    // Evenly spaced keys: the two logarithms cancel and the control point is the key itself.
    ExpectQuat(Tangent(Turn(0, 0, 0, 1), Turn(30, 0, 0, 1), Turn(60, 0, 0, 1)), D(Turn(30, 0, 0, 1)), 1e-6, "even");
    // Keys at 0, 30 and 90 degrees: logarithms of -15 and +30 half-degrees, so the control turns back by
    // a quarter of their sum doubled: 30 - 7.5 = 22.5 degrees.
    ExpectQuat(Tangent(Turn(0, 0, 0, 1), Turn(30, 0, 0, 1), Turn(90, 0, 0, 1)), D(Turn(22.5, 0, 0, 1)), 1e-6, "uneven");
}

TEST_F(QuaternionSplineTest, SineRampEaseHasItsThreePieces)
{
    EXPECT_NEAR(Ease(0.5f, 0.25f, 0.75f), 0.5f, 1e-6);
    EXPECT_NEAR(Ease(0.25f, 0.25f, 0.75f), 0.19449227f, 1e-6);
    EXPECT_NEAR(Ease(0.75f, 0.25f, 0.75f), 0.8055077f, 1e-6);
    EXPECT_NEAR(Ease(0.0f, 0.25f, 0.75f), 0.0f, 1e-7);
    EXPECT_NEAR(Ease(1.0f, 0.25f, 0.75f), 1.0f, 1e-6);

    // The pieces written out: a quarter sine rising to speed 1 at k1, speed 1 to k2, a quarter sine
    // falling from speed 1; the whole scaled to end at 1.
    for (const auto& [k1, k2] : {std::pair{0.25, 0.75}, std::pair{0.1, 0.6}, std::pair{0.4, 0.5}})
    {
        const double rampIn = 2.0 * k1 / M_PI;
        const double rampOut = 2.0 * (1.0 - k2) / M_PI;
        const double total = rampIn + (k2 - k1) + rampOut;
        for (double t = 0.0; t <= 1.0; t += 0.05)
        {
            double travelled;
            if (t < k1)
                travelled = rampIn * (1.0 - std::cos(t / k1 * M_PI / 2.0));
            else if (t < k2)
                travelled = rampIn + (t - k1);
            else
                travelled = rampIn + (k2 - k1) + rampOut * std::sin((t - k2) / (1.0 - k2) * M_PI / 2.0);
            EXPECT_NEAR(Ease(float(t), float(k1), float(k2)), travelled / total, 2e-6) << k1 << " " << k2 << " t=" << t;
        }
    }
}

} // namespace
