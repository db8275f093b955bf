// Installs the shaders subsystem's property services for a whole test executable (link VornaShaders and
// include this from one source file of the executable).
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Shaders/PropertySheet.h"

class ShaderPropertiesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InitializeShaderPropertyServices(); }
};

inline ::testing::Environment* const kShaderPropertiesEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShaderPropertiesEnvironment);
