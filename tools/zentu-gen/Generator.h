// The generator as a library call: declaration texts in, generated files and metadata bytes out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zentu-gen/CodeWriter.h"

namespace zentu::gen
{

struct DeclarationFile
{
    std::string path; // as given; errors name it
    std::string text;
};

struct GeneratorOutput
{
    std::vector<GeneratedFile> files;
    std::vector<uint8_t> metadata;
    uint64_t buildHash = 0;
    std::vector<std::string> assemblies;
};

// The build hash: FNV-1a (64-bit) over the generator's format version and every file's text.
uint64_t ComputeBuildHash(const std::vector<DeclarationFile>& files);

// expectedAssemblies: comma-separated names the caller expects, in order; empty to accept any.
// Returns false with "file:line: error: ..." (or a plain message) in error.
// nativeModules: the tables of natives to write; a type no internal call belongs to is an error.
// startupCalls: native functions the start-up callback calls (WriteCode); each must be a plain identifier.
bool Generate(const std::vector<DeclarationFile>& files, const std::string& expectedAssemblies, GeneratorOutput& output,
              std::string& error, const std::vector<NativeModule>& nativeModules = {},
              const std::vector<std::string>& startupCalls = {});

// The generated files of `assembly` ("<assembly>.gen.h" and its parts) whose text differs from the file of
// that name in `sharedDir`, or that `sharedDir` lacks: bodies compiled once against the header parts in
// `sharedDir` serve this program only when none does. Names in the order of `files`.
std::vector<std::string> PartsDifferingFromShared(const std::vector<GeneratedFile>& files, const std::string& assembly,
                                                  const std::string& sharedDir);

} // namespace zentu::gen
