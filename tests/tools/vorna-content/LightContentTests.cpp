// A light declared in content, read back from the built file: its shadows with their own resolution level or
// the quality level's, and their bias; the shadow values the builder refuses.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/Camera/Light.h"
#include "tests/tools/vorna-content/BuiltContentFixture.h"

namespace light_content_tests
{
using LightContentTest = BuiltContentTest;

// Sun declares its shadow keys explicitly while Lamp gives only its shadow type, so one build
// covers both stored values and the values a light keeps when a key is absent.
TEST_F(LightContentTest, ShadowsReadBackWithTheirResolutionLevel)
{
    std::string error;
    ASSERT_TRUE(Build("file a\n"
                      " object 1 GameObject Sun\n object 2 Transform\n  gameObject 1\n"
                      " object 3 Light\n  gameObject 1\n  type 1\n  shadows 2\n  shadowStrength 0.6\n  shadowResolution 0\n"
                      "  shadowBias 0.3\n"
                      " object 4 GameObject Lamp\n object 5 Transform\n  gameObject 4\n"
                      " object 6 Light\n  gameObject 4\n  type 2\n  shadows 1\n",
                      error))
        << error;
    // Load takes the file name from the "file" line and the number from the "object" line, so 3
    // and 6 must match the declaration above.
    Light* sun = Load<Light>("a", 3);
    Light* lamp = Load<Light>("a", 6);
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(sun->GetShadows().m_Type, 2);
    EXPECT_FLOAT_EQ(sun->GetShadows().m_Strength, 0.6f);
    // Zero is a real level here and must stay distinct from the -1 that Lamp reads back without
    // the key.
    EXPECT_EQ(sun->GetShadows().m_Resolution, 0);
    EXPECT_FLOAT_EQ(sun->GetShadows().m_Bias, 0.3f);
    // Without the key a light follows the quality level's resolution.
    EXPECT_EQ(lamp->GetShadows().m_Type, 1);
    EXPECT_EQ(lamp->GetShadows().m_Resolution, -1);
    EXPECT_FLOAT_EQ(lamp->GetShadows().m_Bias, 0.05f);
}

TEST_F(LightContentTest, RefusesShadowValuesALightCannotHold)
{
    const std::pair<std::string, std::string> cases[] = {
        {"file a\n object 1 Light\n  shadowResolution 4\n", "line 2: cannot set shadowResolution to '4' on Light"},
        {"file a\n object 1 Light\n  shadowResolution 0.5\n", "line 2: cannot set shadowResolution to '0.5' on Light"},
        {"file a\n object 1 Light\n  shadowResolution -2\n", "line 2: cannot set shadowResolution to '-2' on Light"},
        {"file a\n object 1 Light\n  shadows 3\n", "line 2: cannot set shadows to '3' on Light"},
        {"file a\n object 1 Light\n  shadowStrength 1.5\n", "line 2: cannot set shadowStrength to '1.5' on Light"},
        {"file a\n object 1 Light\n  shadowBias -0.1\n", "line 2: cannot set shadowBias to '-0.1' on Light"},
        {"file a\n object 1 Light\n  shadowBias 11\n", "line 2: cannot set shadowBias to '11' on Light"},
    };
    for (const auto& [text, message] : cases)
    {
        // A fresh string for each case keeps an earlier message from satisfying a later
        // comparison.
        std::string error;
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}
} // namespace light_content_tests
