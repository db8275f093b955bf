// Writes a resolved program's C++: one header per assembly and the registration, invoker, attribute,
// method and layout sources.
#pragma once

#include <string>
#include <vector>

namespace zentu::gen
{

class Program;

struct GeneratedFile
{
    std::string name; // file name within the output folder
    std::string text;
};

// A native module: the managed types whose internal calls it implements, and the name its table of
// natives is registered by (ZentuRegisterNatives_<name>, in <name>.natives.gen.cpp).
struct NativeModule
{
    std::string name;
    std::vector<std::string> types; // full managed names, "VornaEngine.Transform"
};

std::vector<GeneratedFile> WriteCode(const Program& program, const std::vector<NativeModule>& nativeModules = {});

} // namespace zentu::gen
