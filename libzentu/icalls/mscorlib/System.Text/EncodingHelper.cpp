/*
 * Turns a character set name into a small group number by a linear walk over one flat table.
 * CodePageQuery wraps that lookup for managed callers, and InternalCodePage feeds it the name the
 * OS reports. The caller's code-page variable works both ways: its incoming value asks for the
 * name, its outgoing value carries the result.
 */
#include "libzentu/icalls/mscorlib/System.Text/EncodingHelper.h"

#include <cctype>
#include <cstring>
#include <string>

#include "libzentu/os/Environment.h"
#include "libzentu/vm/Object.h"

namespace zentu::icalls::mscorlib::System::Text
{
namespace
{

// Group numbers stand before the names of their group; the final 0 closes the table. The upper-case
// entry never matches a lower-cased name.
constexpr const char* kGroup = nullptr;
struct Entry
{
    int32_t group; // 0 for a name entry
    const char* name;
};
// Names must be written lower-cased with '_' for '-', the form the lookup gives its copy, and must
// follow the header row of their group.
constexpr Entry kEncodingNames[] = {
    {1, kGroup},
    {0, "ascii"},
    {0, "us_ascii"},
    {0, "us"},
    {0, "ansi_x3.4_1968"},
    {0, "ansi_x3.4_1986"},
    {0, "cp367"},
    {0, "csascii"},
    {0, "ibm367"},
    {0, "iso_ir_6"},
    {0, "iso646_us"},
    {0, "iso_646.irv:1991"},
    {2, kGroup},
    {0, "utf_7"},
    {0, "csunicode11utf7"},
    {0, "unicode_1_1_utf_7"},
    {0, "unicode_2_0_utf_7"},
    {0, "x_unicode_1_1_utf_7"},
    {0, "x_unicode_2_0_utf_7"},
    {3, kGroup},
    {0, "utf_8"},
    {0, "unicode_1_1_utf_8"},
    {0, "unicode_2_0_utf_8"},
    {0, "x_unicode_1_1_utf_8"},
    {0, "x_unicode_2_0_utf_8"},
    {4, kGroup},
    {0, "utf_16"},
    {0, "UTF_16LE"},
    {0, "ucs_2"},
    {0, "unicode"},
    {0, "iso_10646_ucs2"},
    {5, kGroup},
    {0, "unicodefffe"},
    {0, "utf_16be"},
    {6, kGroup},
    {0, "iso_8859_1"},
    {0, kGroup},
};

} // namespace

int32_t EncodingHelper::CodePageOfCharset(const char* charset)
{
    std::string copy = charset ? charset : "";
    for (char& c : copy)
    {
        if (std::isalpha(static_cast<unsigned char>(c)))
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (c == '-')
            c = '_';
    }
    int32_t codePage = -1;
    int32_t group = 0;
    for (const Entry& entry : kEncodingNames)
    {
        // A row without a name is either a group header or, with group 0, the end of the table.
        if (!entry.name)
        {
            if (entry.group == 0)
                break;
            group = entry.group;
        }
        else if (copy == entry.name)
        {
            codePage = group;
            break;
        }
    }
    // For example, "UTF-8" becomes "utf_8", matches in group 3 and yields 0x10000003. An unmatched
    // name stays -1 even if it contains "utf_8".
    if (codePage != -1 && copy.find("utf_8") != std::string::npos)
        codePage |= 0x10000000;
    return codePage;
}

vm::ManagedString* EncodingHelper::CodePageQuery(const char* charset, int32_t* codePage)
{
    // Read before the next line overwrites the variable, as the same storage carries request and
    // result.
    bool wantName = *codePage != 0;
    *codePage = CodePageOfCharset(charset);
    if (wantName && *codePage == -1 && charset)
        return vm::ZentuStringNewFromCString(charset);
    return nullptr;
}

vm::ManagedString* EncodingHelper::InternalCodePage(int32_t* codePage)
{
    return CodePageQuery(os::ZentuOsCharset(), codePage);
}

} // namespace zentu::icalls::mscorlib::System::Text
