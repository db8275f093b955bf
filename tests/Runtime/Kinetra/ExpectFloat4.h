// A four-lane comparison within a tolerance, naming what is compared, for the runtime's tests.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Math.h"

inline void ExpectFloat4Near(const kinetra::math::float4& a, const kinetra::math::float4& b, float tolerance,
                             const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
    EXPECT_NEAR(a.w, b.w, tolerance) << what;
}
