// Starts the metadata side of the runtime once on the fixture assembly, and reads the fixture's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libzentu/vm/Registration.h"

namespace zentu::gen
{
extern const zentu::vm::CodeRegistration kZentuCodeRegistration;
extern const zentu::vm::MetadataRegistration kZentuMetadataRegistration;
} // namespace zentu::gen

namespace zentu::test
{

// Registration (the start-up callbacks), the metadata read and the literal cache, as start-up runs them.
void StartFixtureRuntime();
std::vector<uint8_t> ReadFixtureMetadata();
std::string FixtureMetadataPath();

} // namespace zentu::test
