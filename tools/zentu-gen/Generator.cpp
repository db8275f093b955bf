// Runs the generator's steps: parse every file, resolve the program, write metadata and code.
#include "tools/zentu-gen/Generator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/zentu-gen/Declarations.h"
#include "tools/zentu-gen/MetadataWriter.h"
#include "tools/zentu-gen/Program.h"

namespace zentu::gen
{

// Raised whenever the layout of what is written changes, so old files are refused as stale.
static const char kFormatVersion[] = "zentu-gen format 5";

uint64_t ComputeBuildHash(const std::vector<DeclarationFile>& files)
{
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&](const std::string& s)
    {
        for (unsigned char c : s)
        {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        hash ^= 0xff;
        hash *= 1099511628211ull;
    };
    mix(kFormatVersion);
    for (auto& f : files)
        mix(f.text);
    return hash;
}

bool Generate(const std::vector<DeclarationFile>& files, const std::string& expectedAssemblies, GeneratorOutput& output,
              std::string& error, const std::vector<NativeModule>& nativeModules,
              const std::vector<std::string>& startupCalls)
{
    try
    {
        std::vector<std::unique_ptr<AssemblyDecl>> assemblies;
        for (auto& f : files)
            ParseDeclarations(f.path, f.text, assemblies);
        std::string names;
        for (auto& a : assemblies)
        {
            names += (names.empty() ? "" : ",") + a->name;
            output.assemblies.push_back(a->name);
        }
        if (!expectedAssemblies.empty() && names != expectedAssemblies)
        {
            error = "zentu-gen: error: the declarations give the assemblies '" + names + "' but the build expects '" +
                    expectedAssemblies + "'";
            return false;
        }
        output.buildHash = ComputeBuildHash(files);
        Program program(std::move(assemblies), output.buildHash);
        output.metadata = WriteMetadata(program);
        for (const NativeModule& module : nativeModules)
            for (const std::string& type : module.types)
            {
                bool found = false;
                for (const MethodRec& m : program.methods)
                    found |= m.body == MethodRec::InternalCallWrapper && program.typeDefs[m.typeDef].fullName == type;
                if (!found)
                {
                    error = "zentu-gen: error: native module '" + module.name + "' names '" + type +
                            "', which declares no internal call";
                    return false;
                }
            }
        for (const std::string& call : startupCalls)
        {
            bool identifier = !call.empty() && !(call[0] >= '0' && call[0] <= '9');
            for (char c : call)
                identifier &= (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            if (!identifier)
            {
                error = "zentu-gen: error: the start-up call '" + call + "' is not a C++ function name";
                return false;
            }
        }
        output.files = WriteCode(program, nativeModules, startupCalls);
        return true;
    }
    catch (const DeclError& e)
    {
        error = e.what();
        return false;
    }
}

std::vector<std::string> PartsDifferingFromShared(const std::vector<GeneratedFile>& files, const std::string& assembly,
                                                  const std::string& sharedDir)
{
    std::vector<std::string> differing;
    const std::string prefix = assembly + ".";
    bool any = false;
    for (const GeneratedFile& f : files)
    {
        if (f.name.rfind(prefix, 0) != 0)
            continue;
        any = true;
        std::ifstream in(std::filesystem::path(sharedDir) / f.name, std::ios::binary);
        std::ostringstream text;
        if (in)
            text << in.rdbuf();
        if (!in || text.str() != f.text)
            differing.push_back(f.name);
    }
    if (!any)
        differing.push_back(assembly + ".gen.h"); // the program has no such assembly
    return differing;
}

} // namespace zentu::gen
