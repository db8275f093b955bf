// Assertion handler and system log of the host.
#include "Platform/Host/HostAssert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/NumberText/NumberText.h"

// Both functions write to stderr and flush at once; the assertion handler first flushes stdout, so
// earlier output is not lost in abort().
void HostAssertionFailure(const char* unit, int line, const char* message)
{
    fflush(stdout);
    fprintf(stderr, "*** Assertion failure in %s:%d\n%s\n", unit, line, message);
    fflush(stderr);
    abort();
}

void HostLog(const char* format, ...)
{
    char buffer[4096];
    va_list args;
    va_start(args, format);
    CLocaleVsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    const size_t length = strlen(buffer);
    fputs(buffer, stderr);
    // Testing the length first keeps an empty text from indexing before the buffer; it still
    // prints a bare newline.
    if (length == 0 || buffer[length - 1] != '\n')
        fputc('\n', stderr);
    fflush(stderr);
}
