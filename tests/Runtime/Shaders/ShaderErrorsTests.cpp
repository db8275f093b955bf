// The diagnostics list: errors before warnings, then line, then text; equal entries collapse.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Shaders/ShaderErrors.h"

TEST(ShaderErrors, DuplicatesCollapseAndOrderIsErrorsLineText)
{
    Velquin::ShaderErrors errors;
    errors.AddShaderError("Parse error: syntax error", 12, false);
    errors.AddShaderError("Parse error: syntax error", 12, false);
    errors.AddShaderError("Parse error: syntax error", 13, false);
    errors.AddShaderError("early warning", 3, true);
    errors.AddShaderError("late error", 40, false);
    errors.AddShaderError("No subshaders can run on this graphics card", -1, false);
    errors.AddShaderError("b", 13, false);
    std::vector<std::string> order;
    for (const auto& e : errors.GetErrors())
        order.push_back(e.message + "@" + std::to_string(e.line));
    const std::vector<std::string> expected = {"No subshaders can run on this graphics card@-1",
                                               "Parse error: syntax error@12",
                                               "Parse error: syntax error@13",
                                               "b@13",
                                               "late error@40",
                                               "early warning@3"};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(errors.HasErrors());
}

TEST(ShaderErrors, WarningsAloneAreNoErrorsAndClearKeepsKeptEntries)
{
    Velquin::ShaderErrors errors;
    EXPECT_FALSE(errors.HasErrors());
    errors.AddShaderError("#warning text", 2, true);
    EXPECT_FALSE(errors.HasErrors());
    errors.AddShaderError("kept error", 5, false, true);
    errors.AddShaderError("plain error", 6, false);
    // The fourth argument marks an entry as kept, so Clear drops the warning and the plain error
    // and leaves one entry of three.
    errors.Clear();
    ASSERT_EQ(errors.GetErrors().size(), 1u);
    EXPECT_EQ(errors.GetErrors().begin()->message, "kept error");

    Velquin::ShaderErrors copy;
    copy.AddShaderError("replaced", 1, false);
    // Assignment replaces the old contents and does not merge: one entry remains, not two.
    copy = errors;
    EXPECT_EQ(copy.GetErrors().size(), 1u);
}
