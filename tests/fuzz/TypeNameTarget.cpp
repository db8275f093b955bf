// Type names given as text to the type-name parser (as reflection and serialized script references give
// them), with and without trailing text and as assembly names.
#include <string>

#include "libzentu/vm/TypeNameParser.h"
#include "tests/fuzz/FuzzTargets.h"

int FuzzTypeName(const uint8_t* data, size_t size)
{
    using namespace zentu::vm;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool acceptTrailing : {false, true})
    {
        ZentuTypeNameParseInfo info;
        ZentuTypeNameParser parser;
        ZentuTypeNameParserInit(&parser, &info, text, acceptTrailing);
        (void)ZentuTypeNameParse(&parser, true);
    }
    ZentuTypeNameParseInfo assembly;
    ZentuTypeNameParser parser;
    ZentuTypeNameParserInit(&parser, &assembly, text, true);
    (void)ZentuTypeNameParseAssemblyName(&parser);
    return 0;
}
