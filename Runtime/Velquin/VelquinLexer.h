// The Velquin scanner: turns shader text into the parser's tokens, handling the #line, #warning and
// #error directives and counting lines for diagnostics. One scanner object per parse; no shared state.
#pragma once

#include <cstddef>

union VELQUINSTYPE;

namespace Velquin
{
class ParseDiagnostics;

class VelquinLexer
{
public:
    explicit VelquinLexer(ParseDiagnostics* errors);
    ~VelquinLexer();
    VelquinLexer(const VelquinLexer&) = delete;
    VelquinLexer& operator=(const VelquinLexer&) = delete;

    // Scans a private copy of length bytes of text; line 1, main mode.
    void BeginScan(const char* text, size_t length);
    // The next token kind (0 at the end of input or after a scanner error); its value goes to *value.
    // Token texts are new std::string objects owned by the caller.
    int NextToken(VELQUINSTYPE* value);
    void EndScan();

    // Adds "Parse error: <message>" at the current line.
    void ReportParseError(const char* message);

    int currentLine = 1;
    // Counts one line break; the counter stays at its largest value once there (a #line directive can
    // set it that high).
    void CountLine()
    {
        if (currentLine < 2147483647)
            ++currentLine;
    }
    ParseDiagnostics* errors; // may be null (diagnostics dropped)

    // Used by the scanner's rules.
    int ReadChar();
    void ReadLineDirective();
    bool ReadDirectiveMessage(bool warning);
    bool SkipBlockComment();
    void* scanner = nullptr; // the generated scanner's state
    bool ended = false;      // once the token stream ended, it stays ended
};
} // namespace Velquin
