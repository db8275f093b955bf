// vorna-content: builds the data folder from the content declaration.
//   vorna-content <declaration file> <output folder>
#include <cstdio>
#include <string>

#include "ContentBuilder.h"
#include "ContentDeclaration.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: vorna-content <declaration file> <output folder>\n");
        return 2;
    }
    std::string text;
    if (!ReadTextFile(text, argv[1]))
    {
        std::fprintf(stderr, "vorna-content: cannot read %s\n", argv[1]);
        return 1;
    }
    ContentDeclaration declaration;
    // Included files are read from the declaration's own folder.
    declaration.sourceFolder = DeleteLastPathNameComponent(argv[1]);
    std::string error;
    if (!ParseContentDeclaration(text, declaration, error))
    {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    InitializeContentEnvironment();
    const bool built = BuildContent(declaration, argv[2], error);
    CleanupContentEnvironment();
    if (!built)
    {
        std::fprintf(stderr, "vorna-content: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
