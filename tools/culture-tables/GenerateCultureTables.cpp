// Writes the culture tables of the globalization internal calls as a C++ source file: 167 cultures (the
// neutral and specific cultures of the class library, sorted by culture id), their name index and one
// date-time and one number format record each, with every text stored once in a pool of NUL-terminated
// UTF-8 texts addressed by 16-bit offsets. The data comes from the platform's locale sources (the glibc
// i18n locale files: LC_NUMERIC, LC_MONETARY, LC_TIME, LC_ADDRESS, LC_IDENTIFICATION), then the
// override file's entries replace single fields (English language names, code pages and the forms the
// class library's callers know for a few cultures).
// Usage: GenerateCultureTables <locales folder> <overrides file> <output.cpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

[[noreturn]] void Fail(const std::string& message)
{
    std::cerr << "GenerateCultureTables: " << message << "\n";
    std::exit(1);
}

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The items of a value: quoted texts (with <Uxxxx> symbols and escaped characters decoded) or bare words,
// separated by ';'.
std::vector<std::string> ParseItems(const std::string& value, char escape)
{
    std::vector<std::string> items;
    std::string current;
    bool quoted = false, any = false;
    for (size_t i = 0; i < value.size(); ++i)
    {
        char c = value[i];
        if (quoted)
        {
            if (c == '"')
                quoted = false;
            else if (c == escape && i + 1 < value.size())
                current += value[++i];
            else if (c == '<' && i + 2 < value.size() && value[i + 1] == 'U')
            {
                size_t close = value.find('>', i);
                if (close == std::string::npos)
                    Fail("unterminated symbol in " + value);
                AppendUtf8(current, static_cast<uint32_t>(std::stoul(value.substr(i + 2, close - i - 2), nullptr, 16)));
                i = close;
            }
            else
                current += c;
            continue;
        }
        if (c == '"')
        {
            quoted = any = true;
        }
        else if (c == ';')
        {
            items.push_back(current);
            current.clear();
            any = false;
        }
        else if (c != ' ' && c != '\t')
        {
            current += c;
            any = true;
        }
    }
    if (any || !items.empty())
        items.push_back(current);
    return items;
}

using Category = std::map<std::string, std::vector<std::string>>;

struct LocaleFile
{
    std::map<std::string, Category> categories;
    std::map<std::string, std::string> copies; // category -> copied locale
};

class LocaleSource
{
public:
    explicit LocaleSource(std::string folder) : m_Folder(std::move(folder)) {}

    bool Exists(const std::string& name) const { return std::ifstream(m_Folder + "/" + name).good(); }

    // A category of a locale with its copies resolved; keys of the file itself win over the copied ones.
    Category Get(const std::string& locale, const std::string& category, int depth = 0)
    {
        if (depth > 16)
            Fail("copy chain too long at " + locale);
        const LocaleFile& file = Load(locale);
        Category result;
        auto copy = file.copies.find(category);
        if (copy != file.copies.end() && Exists(copy->second))
            result = Get(copy->second, category, depth + 1);
        auto own = file.categories.find(category);
        if (own != file.categories.end())
            for (const auto& [key, value] : own->second)
                result[key] = value;
        return result;
    }

private:
    const LocaleFile& Load(const std::string& name)
    {
        auto found = m_Files.find(name);
        if (found != m_Files.end())
            return found->second;
        std::ifstream in(m_Folder + "/" + name);
        if (!in)
            Fail("cannot read locale " + name);
        LocaleFile file;
        char comment = '#', escape = '\\';
        std::string line, logical, category;
        std::vector<std::string> lines;
        while (std::getline(in, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            size_t first = line.find_first_not_of(" \t");
            if (logical.empty() && (first == std::string::npos || line[first] == comment))
                continue;
            size_t last = line.find_last_not_of(" \t");
            if (last != std::string::npos && line[last] == escape && !(last > 0 && line[last - 1] == escape))
            {
                logical += line.substr(0, last);
                continue;
            }
            logical += line;
            lines.push_back(logical);
            logical.clear();
            if (lines.back().rfind("comment_char", 0) == 0)
                comment = ParseWord(lines.back());
            else if (lines.back().rfind("escape_char", 0) == 0)
                escape = ParseWord(lines.back());
            else
            {
                std::string text = lines.back();
                size_t start = text.find_first_not_of(" \t");
                size_t keyEnd = text.find_first_of(" \t", start);
                std::string key = text.substr(start, keyEnd == std::string::npos ? std::string::npos : keyEnd - start);
                std::string rest = keyEnd == std::string::npos ? "" : text.substr(keyEnd);
                if (key.rfind("LC_", 0) == 0 && category.empty())
                    category = key;
                else if (key == "END")
                    category.clear();
                else if (!category.empty())
                {
                    std::vector<std::string> items = ParseItems(rest, escape);
                    if (key == "copy" && !items.empty())
                        file.copies[category] = items[0];
                    else
                        file.categories[category][key] = items;
                }
            }
        }
        return m_Files.emplace(name, std::move(file)).first->second;
    }

    static char ParseWord(const std::string& line)
    {
        size_t space = line.find_first_of(" \t");
        size_t word = space == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", space);
        return word == std::string::npos ? '#' : line[word];
    }

    std::string m_Folder;
    std::map<std::string, LocaleFile> m_Files;
};

std::string First(const Category& c, const std::string& key, const std::string& fallback = "")
{
    auto it = c.find(key);
    return it == c.end() || it->second.empty() ? fallback : it->second[0];
}

int Number(const Category& c, const std::string& key, int fallback)
{
    std::string v = First(c, key);
    if (v.empty())
        return fallback;
    try
    {
        return std::stoi(v);
    }
    catch (...)
    {
        return fallback;
    }
}

// The pattern letters of the class library's date formats, which literal text must quote.
bool IsPatternLetter(char c) { return std::string("dMyhHmsfFtzKg").find(c) != std::string::npos; }

// A strftime form in the class library's date pattern letters.
std::string ConvertTimeFormat(const std::string& form, const Category& time, int depth = 0)
{
    std::string out, literal;
    auto flush = [&]()
    {
        if (literal.empty())
            return;
        bool needsQuotes = false;
        for (char c : literal)
            if (IsPatternLetter(c) || c == '\'' || c == '"' || c == '\\' || c == '%')
                needsQuotes = true;
        if (needsQuotes)
        {
            std::string quoted;
            for (char c : literal)
                quoted += c == '\'' ? std::string("\\'") : std::string(1, c);
            out += "'" + quoted + "'";
        }
        else
            out += literal;
        literal.clear();
    };
    for (size_t i = 0; i < form.size(); ++i)
    {
        if (form[i] != '%' || i + 1 >= form.size())
        {
            literal += form[i];
            continue;
        }
        char c = form[++i];
        bool noPad = false;
        while ((c == '-' || c == '_' || c == '0' || c == '^' || c == '#' || c == 'E' || c == 'O') && i + 1 < form.size())
        {
            noPad = noPad || c == '-';
            c = form[++i];
        }
        std::string piece;
        switch (c)
        {
        case 'a': piece = "ddd"; break;
        case 'A': piece = "dddd"; break;
        case 'b':
        case 'h': piece = "MMM"; break;
        case 'B': piece = "MMMM"; break;
        case 'd': piece = noPad ? "d" : "dd"; break;
        case 'e': piece = "d"; break;
        case 'm': piece = noPad ? "M" : "MM"; break;
        case 'y': piece = "yy"; break;
        case 'Y':
        case 'G': piece = "yyyy"; break;
        case 'H': piece = noPad ? "H" : "HH"; break;
        case 'k': piece = "H"; break;
        case 'I': piece = noPad ? "h" : "hh"; break;
        case 'l': piece = "h"; break;
        case 'M': piece = "mm"; break;
        case 'S': piece = "ss"; break;
        case 'p':
        case 'P': piece = "tt"; break;
        case 'T': piece = "HH:mm:ss"; break;
        case 'R': piece = "HH:mm"; break;
        case 'D': piece = "MM/dd/yy"; break;
        case 'F': piece = "yyyy-MM-dd"; break;
        case 'n':
        case 't': literal += ' '; continue;
        case '%': literal += '%'; continue;
        case 'r':
        case 'x':
        case 'X':
            if (depth < 4)
            {
                std::string inner = First(time, c == 'r' ? "t_fmt_ampm" : c == 'x' ? "d_fmt" : "t_fmt");
                piece = ConvertTimeFormat(inner.empty() ? "%I:%M:%S %p" : inner, time, depth + 1);
            }
            break;
        default: // %Z, %z, %C, %j, %u and alike have no counterpart: dropped
            break;
        }
        flush();
        out += piece;
    }
    flush();
    // Spaces left where a dropped field stood.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(0, 1);
    for (size_t p; (p = out.find("  ")) != std::string::npos;)
        out.erase(p, 1);
    return out;
}

// The separator after the first field of a date or time form, when it is punctuation.
std::string Separator(const std::string& form, const std::string& fallback)
{
    size_t p = form.find('%');
    if (p == std::string::npos)
        return fallback;
    p += 2;
    while (p < form.size() && form[p - 1] == '-')
        ++p;
    if (p < form.size() && std::string("./-:").find(form[p]) != std::string::npos)
        return std::string(1, form[p]);
    return fallback;
}

// The order of day, month and year in a date form: "DMY", "MDY" or "YMD".
std::string DateOrder(const std::string& pattern)
{
    size_t d = pattern.find('d'), m = pattern.find('M'), y = pattern.find('y');
    if (d == std::string::npos || m == std::string::npos || y == std::string::npos)
        return "MDY";
    if (y < m && m < d)
        return "YMD";
    if (m < d)
        return "MDY";
    return "DMY";
}

// A time pattern without its seconds: the "ss", the ASCII separator before it and a unit word written
// after it ("ss초").
std::string WithoutSeconds(std::string pattern)
{
    size_t s = pattern.find("ss");
    if (s == std::string::npos)
        return pattern;
    size_t from = s;
    if (s > 0)
    {
        unsigned char before = static_cast<unsigned char>(pattern[s - 1]);
        if (before < 0x80 && !std::isalnum(before) && before != '\'')
            from = s - 1;
    }
    size_t to = s + 2;
    while (to < pattern.size() && static_cast<unsigned char>(pattern[to]) >= 0x80)
        ++to;
    pattern.erase(from, to - from);
    return pattern;
}

std::vector<int> GroupSizes(const Category& c, const std::string& key)
{
    auto it = c.find(key);
    std::vector<int> sizes;
    if (it != c.end())
        for (const std::string& item : it->second)
        {
            int v = item.empty() ? -1 : std::atoi(item.c_str());
            if (v <= 0)
                break;
            sizes.push_back(v);
        }
    while (sizes.size() > 1 && sizes[sizes.size() - 1] == sizes[sizes.size() - 2])
        sizes.pop_back();
    if (sizes.empty())
        sizes.push_back(3);
    if (sizes.size() > 4)
        sizes.resize(4);
    return sizes;
}

// Currency patterns from the placement of symbol and sign: positive 0 "$n", 1 "n$", 2 "$ n", 3 "n $";
// negative in the sixteen forms "($n)", "-$n", "$-n", "$n-", "(n$)", "-n$", "n-$", "n$-", "-n $", "-$ n",
// "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)".
int PositiveCurrencyPattern(bool precedes, bool space) { return precedes ? (space ? 2 : 0) : (space ? 3 : 1); }
int NegativeCurrencyPattern(bool precedes, bool space, int signPosition)
{
    static const int kPatterns[5][4] = {
        // precedes no space, follows no space, precedes space, follows space
        {0, 4, 14, 15}, {1, 5, 9, 8}, {3, 7, 11, 10}, {1, 6, 9, 13}, {2, 7, 12, 10}};
    int row = signPosition >= 0 && signPosition <= 4 ? signPosition : 1;
    int column = (precedes ? 0 : 1) + (space ? 2 : 0);
    return kPatterns[row][column];
}

struct Culture
{
    std::string name;
    int id = 0, parent = 0x7F, specific = 0;
    bool neutral = false;
    std::string locale; // the locale file read
    std::map<std::string, std::string> texts;
    std::map<std::string, int> numbers;
    std::map<std::string, std::vector<std::string>> lists;
    std::map<std::string, std::vector<int>> groups;
};

// The cultures in table order, and the language numbers (the low ten bits of the ids) of the neutral ones.
const char* const kCultureNames[] = {
    "ar",     "bg",     "ca",     "zh-CHS", "cs",     "da",    "de",    "el",    "en",    "es",    "fi",    "fr",
    "he",     "hu",     "is",     "it",     "ja",     "ko",    "nl",    "no",    "pl",    "pt",    "ro",    "ru",
    "hr",     "sk",     "sq",     "sv",     "th",     "tr",    "id",    "uk",    "be",    "sl",    "et",    "lv",
    "lt",     "fa",     "vi",     "hy",     "eu",     "mk",    "af",    "ka",    "fo",    "hi",    "sw",    "gu",
    "ta",     "te",     "kn",     "mr",     "gl",     "kok",   "ar-SA", "bg-BG", "ca-ES", "zh-TW", "cs-CZ", "da-DK",
    "de-DE",  "el-GR",  "en-US",  "fi-FI",  "fr-FR",  "he-IL", "hu-HU", "is-IS", "it-IT", "ja-JP", "ko-KR", "nl-NL",
    "nb-NO",  "pl-PL",  "pt-BR",  "ro-RO",  "ru-RU",  "hr-HR", "sk-SK", "sq-AL", "sv-SE", "th-TH", "tr-TR", "id-ID",
    "uk-UA",  "be-BY",  "sl-SI",  "et-EE",  "lv-LV",  "lt-LT", "fa-IR", "vi-VN", "hy-AM", "eu-ES", "mk-MK", "af-ZA",
    "ka-GE",  "fo-FO",  "hi-IN",  "sw-KE",  "gu-IN",  "ta-IN", "te-IN", "kn-IN", "mr-IN", "gl-ES", "kok-IN", "ar-IQ",
    "zh-CN",  "de-CH",  "en-GB",  "es-MX",  "fr-BE",  "it-CH", "nl-BE", "nn-NO", "pt-PT", "sv-FI", "ar-EG", "zh-HK",
    "de-AT",  "en-AU",  "es-ES",  "fr-CA",  "ar-LY",  "zh-SG", "de-LU", "en-CA", "es-GT", "fr-CH", "ar-DZ", "zh-MO",
    "en-NZ",  "es-CR",  "fr-LU",  "ar-MA",  "en-IE",  "es-PA", "ar-TN", "en-ZA", "es-DO", "ar-OM", "es-VE", "ar-YE",
    "es-CO",  "ar-SY",  "es-PE",  "ar-JO",  "en-TT",  "es-AR", "ar-LB", "en-ZW", "es-EC", "ar-KW", "en-PH", "es-CL",
    "ar-AE",  "es-UY",  "ar-BH",  "es-PY",  "ar-QA",  "es-BO", "es-SV", "es-HN", "es-NI", "es-PR", "zh-CHT"};

const std::map<std::string, int> kLanguages = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E},
    {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"no", 0x14}, {"nb", 0x14},
    {"nn", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B},
    {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"id", 0x21}, {"uk", 0x22}, {"be", 0x23},
    {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29}, {"vi", 0x2A}, {"hy", 0x2B},
    {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36}, {"ka", 0x37}, {"fo", 0x38}, {"hi", 0x39}, {"sw", 0x41},
    {"gu", 0x47}, {"ta", 0x49}, {"te", 0x4A}, {"kn", 0x4B}, {"mr", 0x4E}, {"gl", 0x56}, {"kok", 0x57}};

std::string LanguageOf(const std::string& name) { return name.substr(0, name.find('-')); }

// Ids: a neutral culture's is its language number (zh-CHS 0x0004, zh-CHT 0x7C04); a specific culture's
// adds its region's sub-language number, counted up through the table's blocks of rising languages.
void AssignIds(std::vector<Culture>& cultures)
{
    int sublanguage = 1, previous = 0x7FFF;
    bool inSpecific = false;
    for (Culture& c : cultures)
    {
        std::string language = LanguageOf(c.name);
        auto lang = kLanguages.find(language);
        if (lang == kLanguages.end())
            Fail("no language number for " + c.name);
        c.neutral = c.name.find('-') == std::string::npos || c.name == "zh-CHS" || c.name == "zh-CHT";
        if (c.neutral)
        {
            c.id = c.name == "zh-CHT" ? 0x7C04 : lang->second;
            continue;
        }
        if (inSpecific && lang->second <= previous)
            ++sublanguage;
        inSpecific = true;
        previous = lang->second;
        c.id = (sublanguage << 10) | lang->second;
    }
}

const Culture* FindId(const std::vector<Culture>& cultures, int id)
{
    for (const Culture& c : cultures)
        if (c.id == id)
            return &c;
    return nullptr;
}

void AssignRelations(std::vector<Culture>& cultures)
{
    for (Culture& c : cultures)
    {
        std::string language = LanguageOf(c.name);
        if (c.neutral)
        {
            c.parent = 0x7F;
            c.specific = c.name.rfind("zh-", 0) == 0 ? 0 : language == "es" ? 0x0C0A : 0x0400 | c.id;
            continue;
        }
        c.specific = c.id;
        if (language == "zh")
            c.parent = (c.name == "zh-CN" || c.name == "zh-SG") ? 0x0004 : 0x7C04;
        else
            c.parent = kLanguages.at(language);
    }
}

// The locale file a culture reads: its own ("de_DE"), a neutral culture its specific one's, the Chinese
// neutral cultures those of China and Taiwan; "file" overrides name another for a culture without one.
std::string LocaleFileOf(const std::vector<Culture>& cultures, const Culture& c,
                         const std::map<std::string, std::string>& fileOverrides)
{
    auto over = fileOverrides.find(c.name);
    if (over != fileOverrides.end())
        return over->second;
    if (c.name == "zh-CHS")
        return "zh_CN";
    if (c.name == "zh-CHT")
        return "zh_TW";
    const Culture* source = c.neutral ? FindId(cultures, c.specific) : &c;
    if (source == nullptr)
        Fail("no specific culture for " + c.name);
    std::string file = source->name;
    file[file.find('-')] = '_';
    return file;
}

void ReadLocale(LocaleSource& source, Culture& c)
{
    Category numeric = source.Get(c.locale, "LC_NUMERIC");
    Category monetary = source.Get(c.locale, "LC_MONETARY");
    Category time = source.Get(c.locale, "LC_TIME");
    Category address = source.Get(c.locale, "LC_ADDRESS");
    Category identification = source.Get(c.locale, "LC_IDENTIFICATION");
    auto& t = c.texts;
    auto& n = c.numbers;

    // Names.
    t["iso639_1"] = First(address, "lang_ab", LanguageOf(c.name));
    t["iso639_2"] = First(address, "lang_term", First(address, "lang_lib"));
    std::string region = c.neutral ? "" : c.name.substr(c.name.find('-') + 1);
    t["territory"] = region;
    t["country"] = First(identification, "territory");
    t["nativeLanguage"] = First(address, "lang_name");
    t["nativeCountry"] = First(address, "country_name");

    // Numbers.
    std::string decimal = First(numeric, "decimal_point", ".");
    std::string group = First(numeric, "thousands_sep");
    if (group.empty() || group == decimal)
        group = decimal == "." ? "," : ".";
    std::string monDecimal = First(monetary, "mon_decimal_point", decimal);
    std::string monGroup = First(monetary, "mon_thousands_sep");
    if (monGroup.empty() || monGroup == monDecimal)
        monGroup = group == monDecimal ? (monDecimal == "." ? "," : ".") : group;
    t["numberDecimalSeparator"] = t["percentDecimalSeparator"] = decimal;
    t["numberGroupSeparator"] = t["percentGroupSeparator"] = group;
    t["currencyDecimalSeparator"] = monDecimal.empty() ? decimal : monDecimal;
    t["currencyGroupSeparator"] = monGroup;
    t["currencySymbol"] = c.neutral ? "" : First(monetary, "currency_symbol");
    t["percentSymbol"] = "%";
    t["nanSymbol"] = "NaN";
    t["perMilleSymbol"] = "\xe2\x80\xb0";
    t["negativeInfinitySymbol"] = "-Infinity";
    t["positiveInfinitySymbol"] = "Infinity";
    t["negativeSign"] = First(monetary, "negative_sign", "-");
    if (t["negativeSign"].empty())
        t["negativeSign"] = "-";
    t["positiveSign"] = First(monetary, "positive_sign", "+");
    if (t["positiveSign"].empty())
        t["positiveSign"] = "+";
    bool pPrecedes = Number(monetary, "p_cs_precedes", 1) == 1;
    bool pSpace = Number(monetary, "p_sep_by_space", 0) != 0;
    bool nPrecedes = Number(monetary, "n_cs_precedes", pPrecedes ? 1 : 0) == 1;
    bool nSpace = Number(monetary, "n_sep_by_space", pSpace ? 1 : 0) != 0;
    n["currencyPositivePattern"] = PositiveCurrencyPattern(pPrecedes, pSpace);
    n["currencyNegativePattern"] = NegativeCurrencyPattern(nPrecedes, nSpace, Number(monetary, "n_sign_posn", 1));
    n["percentNegativePattern"] = 0;
    n["percentPositivePattern"] = 0;
    n["numberNegativePattern"] = 1;
    int digits = Number(monetary, "frac_digits", 2);
    n["currencyDecimalDigits"] = digits < 0 || digits > 9 ? 2 : digits;
    n["numberDecimalDigits"] = 2;
    n["percentDecimalDigits"] = 2;
    c.groups["currencyGroupSizes"] = GroupSizes(monetary, "mon_grouping");
    c.groups["numberGroupSizes"] = GroupSizes(numeric, "grouping");
    c.groups["percentGroupSizes"] = c.groups["numberGroupSizes"];

    // Dates.
    std::string dateForm = First(time, "d_fmt", "%m/%d/%y");
    std::string timeForm = First(time, "t_fmt", "%H:%M:%S");
    std::string shortDate = ConvertTimeFormat(dateForm, time);
    // A date form that spells the day or month out is a long one: the short date then uses numbers.
    if (shortDate.find("MMM") != std::string::npos || shortDate.find("ddd") != std::string::npos)
        shortDate = "dd/MM/yyyy";
    std::string longTime = ConvertTimeFormat(timeForm, time);
    std::string order = DateOrder(shortDate);
    t["shortDatePattern"] = shortDate;
    t["longDatePattern"] = order == "YMD" ? "yyyy MMMM d, dddd" : order == "MDY" ? "dddd, MMMM d, yyyy" : "dddd, d MMMM yyyy";
    t["yearMonthPattern"] = order == "YMD" ? "yyyy MMMM" : "MMMM yyyy";
    t["monthDayPattern"] = order == "DMY" ? "d MMMM" : "MMMM d";
    t["longTimePattern"] = longTime;
    t["shortTimePattern"] = WithoutSeconds(longTime);
    auto ampm = time.find("am_pm");
    t["amDesignator"] = ampm != time.end() && ampm->second.size() == 2 ? ampm->second[0] : "";
    t["pmDesignator"] = ampm != time.end() && ampm->second.size() == 2 ? ampm->second[1] : "";
    t["dateSeparator"] = Separator(dateForm, "/");
    t["timeSeparator"] = Separator(timeForm, ":");
    auto names = [&](const char* key, size_t count, bool thirteenth)
    {
        auto it = time.find(key);
        std::vector<std::string> list = it != time.end() ? it->second : std::vector<std::string>();
        if (list.size() != count)
            Fail(std::string("locale ") + c.locale + " has no " + key);
        for (std::string& entry : list) // glibc pads some names for alignment
        {
            entry.erase(0, entry.find_first_not_of(' '));
            entry.erase(entry.find_last_not_of(' ') + 1);
        }
        if (thirteenth)
            list.push_back("");
        return list;
    };
    c.lists["dayNames"] = names("day", 7, false);
    c.lists["abbreviatedDayNames"] = names("abday", 7, false);
    c.lists["monthNames"] = names("mon", 12, true);
    c.lists["abbreviatedMonthNames"] = names("abmon", 12, true);
    // The week: glibc counts first_weekday from the first day of its "week" line (a Sunday by
    // convention); its minimum days of a first week give the week rule (1 first day, 7 full week, 4 four
    // days).
    auto week = time.find("week");
    int minimumDays = week != time.end() && week->second.size() >= 3 ? std::atoi(week->second[2].c_str()) : 1;
    n["calendarWeekRule"] = minimumDays >= 7 ? 1 : minimumDays >= 4 ? 2 : 0;
    n["firstDayOfWeek"] = (Number(time, "first_weekday", 1) - 1) % 7;
}

// The override file: "<culture> <field> <value>" lines, '#' comments; a text value is quoted (with <Uxxxx>
// symbols), a number bare.
void ApplyOverrides(const std::string& path, std::vector<Culture>& cultures, std::map<std::string, std::string>* files)
{
    std::ifstream in(path);
    if (!in)
        Fail("cannot read " + path);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        ++lineNumber;
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream words(line);
        std::string culture, field;
        words >> culture >> field;
        std::string rest;
        std::getline(words, rest);
        std::vector<std::string> items = ParseItems(rest, '\\');
        if (items.empty())
            Fail(path + ":" + std::to_string(lineNumber) + ": no value");
        if (files != nullptr)
        {
            if (field == "file")
                (*files)[culture] = items[0];
            continue;
        }
        if (field == "file")
            continue;
        Culture* target = nullptr;
        for (Culture& c : cultures)
            if (c.name == culture)
                target = &c;
        if (target == nullptr)
            Fail(path + ":" + std::to_string(lineNumber) + ": unknown culture " + culture);
        bool quoted = rest.find('"') != std::string::npos;
        if (field == "textInfo" || field.find("GroupSizes") != std::string::npos)
        {
            std::vector<int> values;
            for (const std::string& item : items)
                values.push_back(item.size() == 1 && !std::isdigit(static_cast<unsigned char>(item[0]))
                                     ? static_cast<unsigned char>(item[0])
                                     : std::atoi(item.c_str()));
            target->groups[field] = values;
        }
        else if (items.size() > 1)
            target->lists[field] = items;
        else if (quoted)
            target->texts[field] = items[0];
        else
            target->numbers[field] = std::atoi(items[0].c_str());
    }
}

class Pool
{
public:
    Pool() { m_Data.push_back('\0'); }
    uint16_t Add(const std::string& text)
    {
        if (text.empty())
            return 0;
        auto it = m_Offsets.find(text);
        if (it != m_Offsets.end())
            return it->second;
        size_t offset = m_Data.size();
        if (offset + text.size() + 1 > 0xFFFF)
            Fail("the text pool outgrows 16-bit offsets");
        m_Data += text;
        m_Data.push_back('\0');
        m_Offsets.emplace(text, static_cast<uint16_t>(offset));
        return static_cast<uint16_t>(offset);
    }
    const std::string& Data() const { return m_Data; }

private:
    std::string m_Data;
    std::map<std::string, uint16_t> m_Offsets;
};

std::string Get(const Culture& c, const std::string& key)
{
    auto it = c.texts.find(key);
    return it == c.texts.end() ? "" : it->second;
}
int GetNumber(const Culture& c, const std::string& key, int fallback = 0)
{
    auto it = c.numbers.find(key);
    return it == c.numbers.end() ? fallback : it->second;
}

void WriteTexts(std::ostream& out, Pool& pool, const std::vector<std::string>& texts, size_t capacity)
{
    out << "{";
    for (size_t i = 0; i < capacity; ++i)
        out << (i ? ", " : "") << (i < texts.size() ? pool.Add(texts[i]) : 0);
    out << "}";
}

void WriteInts(std::ostream& out, const std::vector<int>& values, size_t capacity, int fill)
{
    out << "{";
    for (size_t i = 0; i < capacity; ++i)
        out << (i ? ", " : "") << (i < values.size() ? values[i] : fill);
    out << "}";
}

std::vector<std::string> ListOr(const Culture& c, const std::string& key, const std::string& single)
{
    auto it = c.lists.find(key);
    if (it != c.lists.end())
        return it->second;
    return {Get(c, single)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: GenerateCultureTables <locales folder> <overrides file> <output.cpp>\n";
        return 2;
    }
    LocaleSource source(argv[1]);
    std::vector<Culture> cultures;
    for (const char* name : kCultureNames)
    {
        Culture c;
        c.name = name;
        cultures.push_back(c);
    }
    AssignIds(cultures);
    AssignRelations(cultures);
    for (size_t i = 1; i < cultures.size(); ++i)
        if (cultures[i - 1].id >= cultures[i].id)
            Fail("culture ids out of order at " + cultures[i].name);

    std::map<std::string, std::string> files;
    ApplyOverrides(argv[2], cultures, &files);
    for (Culture& c : cultures)
    {
        c.locale = LocaleFileOf(cultures, c, files);
        if (!source.Exists(c.locale))
            Fail("no locale file " + c.locale + " for " + c.name);
        ReadLocale(source, c);
    }
    ApplyOverrides(argv[2], cultures, nullptr);

    // Names from the parts: "Language (Country)" in English and in the culture's own language.
    for (Culture& c : cultures)
    {
        std::string english = Get(c, "english");
        if (english.empty())
        {
            const Culture* neutral = FindId(cultures, c.parent);
            english = neutral != nullptr ? Get(*neutral, "english") : "";
        }
        if (english.empty())
            Fail("no English name for " + c.name);
        std::string full = english;
        if (!c.neutral)
            full += " (" + Get(c, "country") + ")";
        else if (!Get(c, "englishRegion").empty())
            full += " (" + Get(c, "englishRegion") + ")";
        c.lists["englishNames"] = {full, c.neutral ? english : full, c.neutral ? english : full};
        if (Get(c, "nativeName").empty())
        {
            std::string native = Get(c, "nativeLanguage");
            if (!c.neutral && !Get(c, "nativeCountry").empty())
                native += " (" + Get(c, "nativeCountry") + ")";
            c.texts["nativeName"] = native;
        }
        if (Get(c, "windowsCode").empty())
        {
            std::string code = Get(c, "iso639_2");
            for (char& ch : code)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            c.texts["windowsCode"] = code;
        }
        if (Get(c, "fullDateTimePattern").empty())
            c.texts["fullDateTimePattern"] = Get(c, "longDatePattern") + " " + Get(c, "longTimePattern");
        if (c.groups.find("textInfo") == c.groups.end())
            c.groups["textInfo"] = {1252, 37, 10000, 437, Get(c, "numberDecimalSeparator") == "," ? ';' : ','};
    }

    Pool pool;
    std::ostringstream body;
    body << "const CultureRecord kCultureRecords[] = {\n";
    for (size_t i = 0; i < cultures.size(); ++i)
    {
        const Culture& c = cultures[i];
        char ids[64];
        std::snprintf(ids, sizeof ids, "0x%04X, 0x%04X, 0x%04X", c.id, c.parent, c.specific);
        body << "    {" << ids << ", " << pool.Add(c.name) << ", ";
        WriteTexts(body, pool, c.lists.at("englishNames"), 3);
        body << ", " << pool.Add(Get(c, "nativeName")) << ", " << pool.Add(Get(c, "windowsCode")) << ", "
             << pool.Add(Get(c, "iso639_2")) << ", " << pool.Add(Get(c, "iso639_1")) << ", "
             << pool.Add(Get(c, "territory")) << ", ";
        auto calendar = c.groups.find("calendarData");
        WriteInts(body, calendar != c.groups.end() ? calendar->second : std::vector<int>(), 5, 0);
        body << ", " << i << ", " << i << ", ";
        WriteInts(body, c.groups.at("textInfo"), 5, 0);
        body << "}, // " << c.name << "\n";
    }
    body << "};\n\n";

    body << "const DateTimeFormatRecord kDateTimeFormatRecords[] = {\n";
    for (const Culture& c : cultures)
    {
        body << "    {";
        for (const char* key : {"fullDateTimePattern", "longDatePattern", "shortDatePattern", "longTimePattern",
                                "shortTimePattern", "yearMonthPattern", "monthDayPattern", "amDesignator",
                                "pmDesignator"})
            body << pool.Add(Get(c, key)) << ", ";
        WriteTexts(body, pool, c.lists.at("dayNames"), 7);
        body << ", ";
        WriteTexts(body, pool, c.lists.at("abbreviatedDayNames"), 7);
        body << ", ";
        WriteTexts(body, pool, c.lists.at("monthNames"), 13);
        body << ", ";
        WriteTexts(body, pool, c.lists.at("abbreviatedMonthNames"), 13);
        body << ", " << GetNumber(c, "firstDayOfWeek") << ", " << GetNumber(c, "calendarWeekRule") << ", "
             << pool.Add(Get(c, "dateSeparator")) << ", " << pool.Add(Get(c, "timeSeparator")) << ", ";
        WriteTexts(body, pool, ListOr(c, "shortDatePatterns", "shortDatePattern"), 14);
        body << ", ";
        WriteTexts(body, pool, ListOr(c, "longDatePatterns", "longDatePattern"), 8);
        body << ", ";
        WriteTexts(body, pool, ListOr(c, "shortTimePatterns", "shortTimePattern"), 11);
        body << ", ";
        WriteTexts(body, pool, ListOr(c, "longTimePatterns", "longTimePattern"), 10);
        body << "}, // " << c.name << "\n";
    }
    body << "};\n\n";

    body << "const NumberFormatRecord kNumberFormatRecords[] = {\n";
    for (const Culture& c : cultures)
    {
        body << "    {";
        for (const char* key : {"currencyDecimalSeparator", "currencyGroupSeparator", "numberDecimalSeparator",
                                "numberGroupSeparator", "percentDecimalSeparator", "percentGroupSeparator",
                                "currencySymbol", "percentSymbol", "nanSymbol", "perMilleSymbol",
                                "negativeInfinitySymbol", "positiveInfinitySymbol", "negativeSign", "positiveSign"})
            body << pool.Add(Get(c, key)) << ", ";
        for (const char* key : {"currencyNegativePattern", "currencyPositivePattern", "percentNegativePattern",
                                "percentPositivePattern", "numberNegativePattern", "currencyDecimalDigits",
                                "numberDecimalDigits", "percentDecimalDigits"})
            body << GetNumber(c, key) << ", ";
        WriteInts(body, c.groups.at("currencyGroupSizes"), 5, -1);
        body << ", ";
        WriteInts(body, c.groups.at("numberGroupSizes"), 5, -1);
        body << ", ";
        WriteInts(body, c.groups.at("percentGroupSizes"), 5, -1);
        body << "}, // " << c.name << "\n";
    }
    body << "};\n\n";

    // The name index: lower-case names in byte order.
    std::vector<std::pair<std::string, size_t>> index;
    for (size_t i = 0; i < cultures.size(); ++i)
    {
        std::string lower = cultures[i].name;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        index.emplace_back(lower, i);
    }
    std::sort(index.begin(), index.end());
    body << "const CultureNameEntry kCultureNameIndex[] = {\n";
    for (const auto& [name, record] : index)
        body << "    {" << pool.Add(name) << ", " << record << "}, // " << name << "\n";
    body << "};\n\n";

    std::ofstream out(argv[3], std::ios::binary);
    if (!out)
        Fail(std::string("cannot write ") + argv[3]);
    out << "// Generated by GenerateCultureTables from the platform's locale data; do not edit.\n"
        << "#include \"libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h\"\n\n"
        << "namespace zentu::icalls\n{\n\n";
    out << "const char kCultureTextPool[] =\n    \"";
    const std::string& data = pool.Data();
    size_t column = 0;
    for (size_t i = 0; i < data.size(); ++i)
    {
        unsigned char ch = static_cast<unsigned char>(data[i]);
        char buffer[8];
        if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\' && ch != '?')
            out << ch;
        else
        {
            std::snprintf(buffer, sizeof buffer, "\\%03o", ch);
            out << buffer;
        }
        if (++column >= 100 || ch == 0)
        {
            if (ch == 0 && column < 60 && i + 1 < data.size())
                continue;
            out << "\"\n    \"";
            column = 0;
        }
    }
    out << "\";\n";
    out << "const int32_t kCultureTextPoolSize = " << data.size() << ";\n";
    out << "const int32_t kCultureRecordCount = " << cultures.size() << ";\n\n";
    out << body.str();
    out << "} // namespace zentu::icalls\n";
    return 0;
}
