// Ray (origin, direction) and plane (normal, distance) shared with scripts.
#pragma once

#include "Runtime/Math/Vector3.h"

struct Ray
{
    Vector3f origin;
    Vector3f direction;

    Ray() {}
    Ray(const Vector3f& o, const Vector3f& d) : origin(o), direction(d) {}
    Vector3f GetPoint(float distance) const { return origin + direction * distance; }
};
static_assert(sizeof(Ray) == 24, "Ray is two Vector3f");

// Points p on the plane satisfy Dot(normal, p) + distance == 0.
struct Plane
{
    Vector3f normal;
    float distance = 0.0f;

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};
static_assert(sizeof(Plane) == 16, "Plane is a Vector3f and a float");
