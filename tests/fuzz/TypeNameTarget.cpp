// Type names given as text to the type-name parser (as reflection and serialized script references give
// them), with and without trailing text and as assembly names.
#include <string>

#include "libzentu/vm/TypeNameParser.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzTypeName(const uint8_t* data, size_t size)
{
    using namespace zentu::vm;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The verdict names the readings that accept the text: as a whole type name, as a type name followed
    // by other text, as an assembly name; refused when none does.
    std::string readBack;
    for (bool acceptTrailing : {false, true})
    {
        ZentuTypeNameParseInfo info;
        ZentuTypeNameParser parser;
        ZentuTypeNameParserInit(&parser, &info, text, acceptTrailing);
        if (ZentuTypeNameParse(&parser, true))
            readBack += acceptTrailing ? " type-with-trailing" : " type";
    }
    ZentuTypeNameParseInfo assembly;
    ZentuTypeNameParser parser;
    ZentuTypeNameParserInit(&parser, &assembly, text, true);
    if (ZentuTypeNameParseAssemblyName(&parser))
        readBack += " assembly";
    return readBack.empty() ? kFuzzRefused : FuzzAccepted(readBack.substr(1));
}
