// The platform's assertion handler: reports the source unit, line and text, then stops the process.
#pragma once

[[noreturn]] void HostAssertionFailure(const char* unit, int line, const char* message);

#define HOST_ASSERT(condition, unit, message)                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            HostAssertionFailure(unit, __LINE__, message);                                                             \
    } while (0)

// The system log (stderr here): the formatted text with a newline added when it has none.
void HostLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
