// zentu-gen: reads the declaration files of a program's assemblies and writes its metadata file and
// generated C++. Usage: zentu-gen --out DIR --metadata FILE [--assemblies A,B,...]
// [--native-module NAME=Type,Type...]... [--startup-call FUNCTION]... [--shared ASSEMBLY=DIR]... DECL...
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/zentu-gen/Generator.h"

namespace
{

bool WriteIfChanged(const std::filesystem::path& path, const std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (in)
    {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == bytes)
            return true;
    }
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

int Usage()
{
    std::fprintf(stderr, "usage: zentu-gen --out DIR --metadata FILE [--assemblies A,B,...] [--native-module "
                         "NAME=Type,...]... [--startup-call FUNCTION]... [--shared ASSEMBLY=DIR]... DECL...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, metadata, expected;
    std::vector<zentu::gen::DeclarationFile> files;
    std::vector<zentu::gen::NativeModule> modules;
    std::vector<std::string> startupCalls;
    std::vector<std::pair<std::string, std::string>> shared; // assembly, folder of its shared header parts
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg == "--native-module" && i + 1 < argc)
        {
            std::string moduleArgument = argv[++i];
            size_t eq = moduleArgument.find('=');
            if (eq == std::string::npos || eq == 0)
                return Usage();
            zentu::gen::NativeModule module{moduleArgument.substr(0, eq), {}};
            std::stringstream types(moduleArgument.substr(eq + 1));
            for (std::string type; std::getline(types, type, ',');)
                if (!type.empty())
                    module.types.push_back(type);
            modules.push_back(module);
        }
        else if (arg == "--startup-call" && i + 1 < argc)
        {
            startupCalls.push_back(argv[++i]);
        }
        else if (arg == "--shared" && i + 1 < argc)
        {
            std::string sharedArgument = argv[++i];
            size_t eq = sharedArgument.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == sharedArgument.size())
                return Usage();
            shared.emplace_back(sharedArgument.substr(0, eq), sharedArgument.substr(eq + 1));
        }
        else if ((arg == "--out" || arg == "--metadata" || arg == "--assemblies") && i + 1 < argc)
        {
            (arg == "--out" ? out : arg == "--metadata" ? metadata : expected) = argv[++i];
        }
        else if (arg.rfind("--", 0) == 0)
        {
            return Usage();
        }
        else
        {
            std::ifstream in(arg, std::ios::binary);
            if (!in)
            {
                std::fprintf(stderr, "%s: error: cannot read the declaration file\n", arg.c_str());
                return 1;
            }
            std::ostringstream text;
            text << in.rdbuf();
            files.push_back({arg, text.str()});
        }
    }
    if (out.empty() || metadata.empty() || files.empty())
        return Usage();
    zentu::gen::GeneratorOutput result;
    std::string error;
    if (!zentu::gen::Generate(files, expected, result, error, modules, startupCalls))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // An assembly whose bodies were compiled once against another program's header parts must have the
    // same parts here, or those bodies would see other indexes than this program's tables.
    for (auto& [assembly, dir] : shared)
    {
        std::vector<std::string> differing = zentu::gen::PartsDifferingFromShared(result.files, assembly, dir);
        if (differing.empty())
            continue;
        std::string names;
        for (auto& name : differing)
            names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr,
                     "zentu-gen: error: the header parts of assembly '%s' differ from the shared ones in %s (%s): "
                     "its bodies, compiled once against those, cannot serve this program\n",
                     assembly.c_str(), dir.c_str(), names.c_str());
        return 1;
    }
    for (auto& f : result.files)
        if (!WriteIfChanged(std::filesystem::path(out) / f.name, f.text))
        {
            std::fprintf(stderr, "zentu-gen: error: cannot write %s\n", (std::filesystem::path(out) / f.name).c_str());
            return 1;
        }
    if (!WriteIfChanged(metadata, std::string(result.metadata.begin(), result.metadata.end())))
    {
        std::fprintf(stderr, "zentu-gen: error: cannot write %s\n", metadata.c_str());
        return 1;
    }
    return 0;
}
