// Writes a resolved program's C++: one header per assembly (an umbrella over its parts) and the
// registration, invoker, attribute, method and layout sources.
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

// startupCalls: functions of the program's native side (plain `void f()`, global namespace) that the start-up
// callback calls after the tables and the natives are registered, before any managed code runs.
std::vector<GeneratedFile> WriteCode(const Program& program, const std::vector<NativeModule>& nativeModules = {},
                                     const std::vector<std::string>& startupCalls = {});

// A generated file's text with the parts of its own assembly's header put in place of their include lines
// (for "A.gen.h": A.Types.gen.h and each A.<file>.gen.h; an earlier assembly's header stays an include).
// Empty when no file has that name.
std::string AssemblyHeaderText(const std::vector<GeneratedFile>& files, const std::string& name);

} // namespace zentu::gen
