// The comma-decimal locale of the number, date and preference tests.
#include "tests/support/CommaDecimalLocale.h"

#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

// Switches the process's C locale on construction and puts the saved one back on destruction, but
// only if the comma was confirmed and m_Active set.
CommaDecimalLocale::CommaDecimalLocale()
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied before the switch, because a later setlocale call may overwrite the returned string.
    m_Previous = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_ALL, kName) == nullptr)
    {
        ADD_FAILURE() << "the locale " << kName << " is not installed; tools/setup.sh generates it";
        return;
    }
    const char* point = std::localeconv()->decimal_point;
    if (point == nullptr || std::strcmp(point, ",") != 0)
    {
        ADD_FAILURE() << "the locale " << kName << " does not have ',' as its decimal point";
        // Restored here because m_Active stays false, so the destructor will not do it.
        std::setlocale(LC_ALL, m_Previous.c_str());
        return;
    }
    m_Active = true;
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    if (m_Active)
        std::setlocale(LC_ALL, m_Previous.c_str());
}
