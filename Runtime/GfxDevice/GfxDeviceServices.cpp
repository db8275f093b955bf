// Base services of the device: the two debug shapes drawn through immediate mode, and the set-up of
// fixed-function lights as built-in light vectors.
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"

namespace
{
// Rings of the unit dodecahedron with a face towards +z: height and radius.
const double kRingAZ = 0.794654472291766, kRingAR = 0.607061998206686;
const double kRingBZ = 0.187592474085079, kRingBR = 0.982246946376846;

// Coordinates are kept at three decimals, as the shape has always been drawn.
float Round3(double v) { return float(std::round(v * 1000.0) / 1000.0); }

struct Corner
{
    float x, y, z;
};

// Azimuth runs from +x towards +y, so ring A at 0 degrees gives (0.607, 0, 0.795).
Corner RingCorner(double radius, double height, double azimuthDegrees)
{
    const double a = azimuthDegrees * 3.14159265358979323846 / 180.0;
    return Corner{Round3(radius * std::cos(a)), Round3(radius * std::sin(a)), Round3(height)};
}
} // namespace

void GfxDevice::ImmediateShape(int32_t shape, float x, float y, float z, float size)
{
    if (shape == kShapeCube)
    {
        static const signed char kCube[24][3] = {
            {+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}, // z-
            {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1}, // z+
            {-1, +1, -1}, {-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1}, // x-
            {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1}, // x+
            {-1, -1, -1}, {+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}, // y-
            {+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1}, // y+
        };
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const signed char* c : kCube)
            ImmediateVertex(x + c[0] * size, y + c[1] * size, z + c[2] * size);
        ImmediateEnd();
        return;
    }
    if (shape == kShapeDodecahedron)
    {
        Corner A[5], B[5], C[5], D[5];
        for (int i = 0; i < 5; ++i)
        {
            // The lower rings are the upper ones mirrored through the centre, hence the negated
            // height and the 36 degree turn: B[0] at azimuth 0 has its opposite in C[2] at 36 +
            // 144 = 180.
            A[i] = RingCorner(kRingAR, kRingAZ, 72.0 * i);
            B[i] = RingCorner(kRingBR, kRingBZ, 72.0 * i);
            C[i] = RingCorner(kRingBR, -kRingBZ, 36.0 + 72.0 * i);
            D[i] = RingCorner(kRingAR, -kRingAZ, 36.0 + 72.0 * i);
        }
        // Twelve faces, corners counter-clockwise seen from outside.
        Corner faces[12][5];
        for (int i = 0; i < 5; ++i)
        {
            faces[0][i] = A[i];
            // Walks ring D backwards (0, 4, 3, 2, 1) because this face is seen from below, where
            // the ring's own order would appear clockwise.
            faces[11][i] = D[(5 - i) % 5];
        }
        for (int i = 0; i < 5; ++i)
        {
            const int n = (i + 1) % 5;
            // C[i] at 36 degrees sits between B[i] at 0 and B[n] at 72, so each side face takes
            // its fifth corner from the opposite half's ring. Slots 1 to 5 hold the upper faces
            // and 6 to 10 the lower.
            const Corner upper[5] = {A[i], B[i], C[i], B[n], A[n]};
            const Corner lower[5] = {B[n], C[i], D[i], D[n], C[n]};
            for (int k = 0; k < 5; ++k)
            {
                faces[1 + i][k] = upper[k];
                faces[6 + i][k] = lower[k];
            }
        }
        const float scale = size * 1.258408f;
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const Corner* face : faces)
        {
            // Fans each pentagon from corner 0 as (0,1,2), (0,2,3), (0,3,4), which keeps its
            // winding.
            for (int t = 1; t <= 3; ++t)
            {
                const Corner* tri[3] = {&face[0], &face[t], &face[t + 1]};
                for (const Corner* c : tri)
                    ImmediateVertex(x + c->x * scale, y + c->y * scale, z + c->z * scale);
            }
        }
        ImmediateEnd();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}

// Lights are stored in view space using the view matrix current at this call, so set that matrix
// first and call again after it changes.
void SetupVertexLight(GfxDevice& device, int32_t index, const GfxVertexLight& light)
{
    // The index is added to the light 0 parameter ids below; outside 0 to 7 it would reach other
    // parameters, so the call is ignored.
    if (index < 0 || index >= 8)
        return;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const float* v = values.GetMatrix(kShaderMatView);
    // Applies only the rotation columns of the column-major view matrix; positions add the
    // translation v[12] to v[14] themselves.
    auto rotate = [v](const float d[3], float out[3])
    {
        for (int r = 0; r < 3; ++r)
            out[r] = v[r] * d[0] + v[4 + r] * d[1] + v[8 + r] * d[2];
    };
    const float* c = light.color;
    values.SetVector(kShaderVecLight0Diffuse + index, c[0], c[1], c[2], c[3]);

    float p[3];
    // A directional light keeps its direction in position; it is negated to point towards the
    // light, and w = 0 marks it as a direction rather than a point.
    if (light.type == kLightDirectional)
    {
        rotate(light.position, p);
        values.SetVector(kShaderVecLight0Position + index, -p[0], -p[1], -p[2], 0.0f);
    }
    else
    {
        rotate(light.position, p);
        values.SetVector(kShaderVecLight0Position + index, p[0] + v[12], p[1] + v[13], p[2] + v[14], 1.0f);
    }

    const float rangeSq = light.range * light.range;
    if (light.spotAngle > 0.0f)
    {
        float s[3];
        rotate(light.spotDirection, s);
        values.SetVector(kShaderVecLight0SpotDirection + index, -s[0], -s[1], -s[2], 0.0f);
        // Converts the full cone angle to radians. For 60 degrees c2 = cos 30 = 0.866, c4 = cos 15
        // = 0.966 and y is about 10, so (cosine - c2) * y rises from 0 at the cone's edge to 1 at
        // half that angle.
        const float a = light.spotAngle / 360.0f * 2.0f * 3.14159265358979f;
        const float c2 = std::cos(a / 2.0f);
        const float c4 = std::cos(a / 4.0f);
        // For a tiny angle both cosines round to the same value, and 1 avoids dividing by zero.
        const float y = c4 == c2 ? 1.0f : 1.0f / (c4 - c2);
        values.SetVector(kShaderVecLight0Atten + index, c2, y, light.quadAtten, rangeSq);
    }
    else
    {
        // Written even without a cone, or the slot would keep an earlier spot light's values. A
        // cosine limit of -1 excludes no direction.
        values.SetVector(kShaderVecLight0SpotDirection + index, 0.0f, 0.0f, 1.0f, 0.0f);
        values.SetVector(kShaderVecLight0Atten + index, -1.0f, 1.0f, light.quadAtten, rangeSq);
    }
}
