// Writes a resolved program's C++: one header per assembly and the registration, invoker, attribute,
// method and layout sources.
#pragma once

#include <string>
#include <vector>

namespace zentu::gen {

class Program;

struct GeneratedFile {
    std::string name; // file name within the output folder
    std::string text;
};

std::vector<GeneratedFile> WriteCode(const Program& program);

} // namespace zentu::gen
