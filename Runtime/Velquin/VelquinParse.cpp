// The parse driver: runs the scanner and the grammar over one shader text, and the local name table.
//
// Kept on purpose: the scanner, parser and context are per parse (no shared state); token texts are `std::string`s
// freed as soon as an action copies them; a #line number past the Int32 range saturates; indices and sizes written
// as huge numbers saturate when truncated to Int32; an unvalidated sub-program BIND with a target outside the 29
// slots binds nothing (the scanner's and grammar's actions, VelquinLexer.l and VelquinParser.y).
#include "Runtime/Velquin/VelquinParse.h"

#include "Runtime/Velquin/VelquinLexer.h"
#include "Runtime/Velquin/VelquinParseContext.h"

#include <unordered_map>

namespace Velquin
{
int ParseContext::CurrentLine() const { return lexer ? lexer->currentLine : 0; }

void ParseContext::AddError(const std::string& message)
{
    if (errors)
        errors->AddShaderError(message, CurrentLine(), false);
}

bool IsSubProgramForOtherApi(int rendererCode, const std::string& text)
{
    const char* api = nullptr;
    switch (rendererCode)
    {
    case 0:
        api = "opengl";
        break;
    case 1:
        api = "d3d9";
        break;
    case 2:
        api = "d3d11";
        break;
    case 3:
        api = "ps3";
        break;
    case 6:
        api = "xbox360";
        break;
    case 8:
        api = "gles ";
        break;
    case 9:
        api = "flash";
        break;
    case 10:
        api = "glesdesktop ";
        break;
    case 12:
        api = "psp2";
        break;
    case 13:
        api = "ps4";
        break;
    case 14:
        api = "xboxone";
        break;
    default:
        return false;
    }
    return text.find(api) == std::string::npos;
}

std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int rendererCode, ParseDiagnostics& errors,
                                          const ParseServices& services)
{
    VelquinLexer lexer(&errors);
    if (length > kMaxShaderTextLength)
    {
        // The scanner's buffers are int-sized; a text this large is refused rather than truncated.
        lexer.ReportParseError("shader text too large");
        return nullptr;
    }
    ParseContext ctx;
    ctx.shader = std::make_unique<ParserShader>();
    ctx.errors = &errors;
    ctx.lexer = &lexer;
    ctx.services = services;
    ctx.rendererCode = rendererCode;
    ctx.stateStack.push_back(std::make_unique<ParserShaderState>(MakeDefaultShaderState(services)));

    lexer.BeginScan(text ? text : "", text ? length : 0);
    int result = RunVelquinParser(&ctx);
    lexer.EndScan();
    if (result != 0)
        return nullptr; // the partial tree, the state records and pending programs go with ctx
    return std::move(ctx.shader);
}

struct LocalNameTable::Impl
{
    std::unordered_map<std::string, int> properties, tags, keywords;
    std::vector<std::string> propertyNames, tagTexts;
};

LocalNameTable::LocalNameTable() : m_Impl(std::make_unique<Impl>()) {}
LocalNameTable::~LocalNameTable() = default;

int32_t LocalNameTable::PropertyID(const char* name)
{
    auto [it, added] = m_Impl->properties.emplace(name, static_cast<int>(m_Impl->propertyNames.size()));
    if (added)
        m_Impl->propertyNames.push_back(name);
    return it->second;
}

int LocalNameTable::TagID(const char* text)
{
    auto [it, added] = m_Impl->tags.emplace(text, static_cast<int>(m_Impl->tagTexts.size()));
    if (added)
        m_Impl->tagTexts.push_back(text);
    return it->second;
}

int LocalNameTable::KeywordIndex(const char* keyword)
{
    auto it = m_Impl->keywords.find(keyword);
    if (it != m_Impl->keywords.end())
        return it->second;
    if (m_Impl->keywords.size() >= 64)
        return 64;
    int index = static_cast<int>(m_Impl->keywords.size());
    m_Impl->keywords.emplace(keyword, index);
    return index;
}

const std::string& LocalNameTable::PropertyName(int32_t id) const
{
    static const std::string kNone;
    return id >= 0 && static_cast<size_t>(id) < m_Impl->propertyNames.size() ? m_Impl->propertyNames[id] : kNone;
}

const std::string& LocalNameTable::TagText(int id) const
{
    static const std::string kNone;
    return id >= 0 && static_cast<size_t>(id) < m_Impl->tagTexts.size() ? m_Impl->tagTexts[id] : kNone;
}

ParseServices LocalNameTable::Services()
{
    ParseServices s;
    s.propertyNameID = [](void* u, const char* n) { return static_cast<LocalNameTable*>(u)->PropertyID(n); };
    s.tagID = [](void* u, const char* t) { return static_cast<LocalNameTable*>(u)->TagID(t); };
    s.keywordIndex = [](void* u, const char* k) { return static_cast<LocalNameTable*>(u)->KeywordIndex(k); };
    s.user = this;
    return s;
}
} // namespace Velquin
