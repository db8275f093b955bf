// Parsing Velquin shader text into the parsed shader model: the diagnostics of one parse, the name
// services the parser calls, and the parse entry point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velquin
{
struct ParserShader;

struct ParseDiagnostic
{
    std::string message;
    int line = 0;
    bool warning = false;
};

// The ordered diagnostics of one parse.
class ParseDiagnostics
{
public:
    void AddShaderError(const std::string& message, int line, bool warning)
    {
        m_Errors.push_back(ParseDiagnostic{message, line, warning});
    }
    const std::vector<ParseDiagnostic>& GetErrors() const { return m_Errors; }
    bool HasErrors() const
    {
        for (const ParseDiagnostic& e : m_Errors)
            if (!e.warning)
                return true;
        return false;
    }

private:
    std::vector<ParseDiagnostic> m_Errors;
};

// The name services the parser's actions call: property name ids, interned tag ids and shader keyword
// indices (64 or more means the keyword got no index). Each is called with `user`.
struct ParseServices
{
    int32_t (*propertyNameID)(void* user, const char* name) = nullptr;
    int (*tagID)(void* user, const char* text) = nullptr;
    int (*keywordIndex)(void* user, const char* keyword) = nullptr;
    void* user = nullptr;
};

// A self-contained name table for the services above: property names, tags and keywords are each
// numbered from 0 in first-seen order (at most 64 keywords). Not thread-safe; one per parse or caller.
class LocalNameTable
{
public:
    LocalNameTable();
    ~LocalNameTable();
    ParseServices Services();
    int32_t PropertyID(const char* name);
    int TagID(const char* text);
    int KeywordIndex(const char* keyword);
    const std::string& PropertyName(int32_t id) const;
    const std::string& TagText(int id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

// Texts longer than this are refused before scanning.
constexpr size_t kMaxShaderTextLength = 64u * 1024u * 1024u;

// Parses one shader text (length bytes, need not be NUL-terminated). Returns the parsed shader, or null
// after a syntax error, with every problem added to errors. rendererCode selects which SubProgram blocks
// are kept. Reentrant: all parse state lives in this call.
std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int rendererCode, ParseDiagnostics& errors,
                                          const ParseServices& services);

// Whether a SubProgram whose text is `text` is for another graphics API than the renderer's.
bool IsSubProgramForOtherApi(int rendererCode, const std::string& text);
} // namespace Velquin
