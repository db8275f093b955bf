// The state of one parse, shared by the scanner's driver and the grammar's actions.
#pragma once

#include "Runtime/Velquin/ParsedShader.h"
#include "Runtime/Velquin/VelquinParse.h"

#include <array>
#include <deque>
#include <memory>

namespace Velquin
{
class VelquinLexer;

struct ParseContext
{
    std::unique_ptr<ParserShader> shader;
    ParseDiagnostics* errors = nullptr;
    VelquinLexer* lexer = nullptr;
    ParseServices services;
    int rendererCode = -1;
    std::deque<std::unique_ptr<ParserShaderState>> stateStack;
    std::array<std::unique_ptr<ParserProgram>, kParserProgramSlotCount> pendingPrograms;
    bool skipSubProgram = false;

    ParserShaderState& Top() { return *stateStack.back(); }
    void Push() { stateStack.push_back(std::make_unique<ParserShaderState>(Top())); }
    void Pop() { stateStack.pop_back(); }
    // The record below the top one (Material, Fog and Stencil blocks copy their fields into it).
    ParserShaderState& BelowTop() { return *stateStack[stateStack.size() - 2]; }

    int32_t PropertyID(const std::string& name) const
    {
        return services.propertyNameID ? services.propertyNameID(services.user, name.c_str()) : -1;
    }
    int TagID(const std::string& text) const
    {
        return services.tagID ? services.tagID(services.user, text.c_str()) : -1;
    }
    int KeywordIndex(const std::string& keyword) const
    {
        return services.keywordIndex ? services.keywordIndex(services.user, keyword.c_str()) : 64;
    }
    int CurrentLine() const;
    void AddError(const std::string& message);
};

// Runs the grammar over the lexer's token stream: 0 success, 1 syntax error, 2 stack exhausted.
int RunVelquinParser(ParseContext* ctx);
} // namespace Velquin
