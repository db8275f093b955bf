// Writes the character and number-formatting tables of the class library's internal calls as a C++
// source file: general categories, numeric values and simple case mappings of the UTF-16 code units
// read from the Unicode Character Database's UnicodeData.txt, and the double-to-decimal multipliers.
// Usage: GenerateCharTables <UnicodeData.txt> <output.cpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr int kCodeUnits = 0x10000;
constexpr int kCategoryBytes = 71680;
constexpr int kNumericUnits = 0x3290;
constexpr int kNumericValues = 58;
constexpr uint8_t kNotAssigned = 29;

uint8_t CategoryNumber(const std::string& code)
{
    static const char* const kCodes[] = {"Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl",
                                         "No", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co", "Pc", "Pd",
                                         "Ps", "Pe", "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Cn"};
    for (uint8_t i = 0; i < 30; ++i)
        if (code == kCodes[i])
            return i;
    return kNotAssigned;
}

// A decimal number in the C locale's form whatever the process locale; a bad one stops the tool.
double ParseDecimal(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a number: " + text);
    return value;
}

// A value of "n" or "n/d".
double ParseNumeric(const std::string& text)
{
    size_t slash = text.find('/');
    if (slash == std::string::npos)
        return ParseDecimal(text);
    return ParseDecimal(text.substr(0, slash)) / ParseDecimal(text.substr(slash + 1));
}

// Unsigned big integer, 32-bit limbs, least significant first.
struct Big
{
    std::vector<uint32_t> limbs{1};

    void MulSmall(uint32_t f)
    {
        uint64_t carry = 0;
        for (uint32_t& l : limbs)
        {
            uint64_t v = uint64_t(l) * f + carry;
            l = uint32_t(v);
            carry = v >> 32;
        }
        if (carry)
            limbs.push_back(uint32_t(carry));
    }
    uint32_t DivSmall(uint32_t d)
    {
        uint64_t rem = 0;
        for (size_t i = limbs.size(); i-- > 0;)
        {
            uint64_t v = (rem << 32) | limbs[i];
            limbs[i] = uint32_t(v / d);
            rem = v % d;
        }
        Trim();
        return uint32_t(rem);
    }
    void ShiftRight(int bits)
    {
        for (; bits > 0; --bits)
        {
            uint32_t carry = 0;
            for (size_t i = limbs.size(); i-- > 0;)
            {
                uint32_t next = limbs[i] & 1;
                limbs[i] = (limbs[i] >> 1) | (carry << 31);
                carry = next;
            }
        }
        Trim();
    }
    void Trim()
    {
        while (limbs.size() > 1 && limbs.back() == 0)
            limbs.pop_back();
    }
    bool IsZero() const { return limbs.size() == 1 && limbs[0] == 0; }
    int Digits() const
    {
        Big copy = *this;
        int n = 0;
        do
        {
            copy.DivSmall(10);
            ++n;
        } while (!copy.IsZero());
        return n;
    }
    uint64_t Low64() const { return limbs[0] | (limbs.size() > 1 ? uint64_t(limbs[1]) << 32 : 0); }
};

// 2^(e - 1011) written as m * 10^t with m of 19 decimal digits, m truncated.
void Multiplier(int e, uint64_t& m, int32_t& t)
{
    int k = e - 1011;
    Big v;
    if (k >= 0)
    {
        for (int i = 0; i < k; ++i)
            v.MulSmall(2);
        t = v.Digits() - 19;
        for (int i = 0; i < -t; ++i)
            v.MulSmall(10);
        for (int i = 0; i < t; ++i)
            v.DivSmall(10);
    }
    else
    {
        Big p;
        for (int i = 0; i < -k; ++i)
            p.MulSmall(2);
        int d = p.Digits(); // 2^-k lies in [10^-d, 10^(1-d)); never a power of ten here
        t = -d - 18;
        for (int i = 0; i < d + 18; ++i)
            v.MulSmall(10);
        v.ShiftRight(-k);
    }
    m = v.Low64();
}

template <typename T>
void WriteArray(std::ostream& out, const char* type, const char* name, const std::vector<T>& values)
{
    out << "extern const " << type << " " << name << "[" << values.size() << "];\n";
    out << "const " << type << " " << name << "[" << values.size() << "] = {";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i % 16 == 0 ? "\n" : " ") << values[i] << ",";
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: GenerateCharTables <UnicodeData.txt> <output.cpp>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<unsigned> category(kCategoryBytes, kNotAssigned);
    std::vector<double> numeric(kCodeUnits, -1.0);
    std::vector<unsigned> lower(kCodeUnits), upper(kCodeUnits);
    for (int c = 0; c < kCodeUnits; ++c)
        lower[c] = upper[c] = unsigned(c);

    std::string line;
    long rangeStart = -1;
    while (std::getline(in, line))
    {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, ';'))
            f.push_back(part);
        if (f.size() < 14)
            f.resize(15);
        long code = std::stol(f[0], nullptr, 16);
        if (code >= kCodeUnits)
            continue;
        uint8_t cat = CategoryNumber(f[2]);
        if (f[1].find(", First>") != std::string::npos)
        {
            rangeStart = code;
            continue;
        }
        long from = (f[1].find(", Last>") != std::string::npos && rangeStart >= 0) ? rangeStart : code;
        rangeStart = -1;
        for (long c = from; c <= code; ++c)
            category[c] = cat;
        if (!f[8].empty())
            numeric[code] = ParseNumeric(f[8]);
        if (!f[12].empty())
        {
            long u = std::stol(f[12], nullptr, 16);
            if (u < kCodeUnits)
                upper[code] = unsigned(u);
        }
        if (!f[13].empty())
        {
            long l = std::stol(f[13], nullptr, 16);
            if (l < kCodeUnits)
                lower[code] = unsigned(l);
        }
    }

    // Numeric values: 0-9 first, then the other values below U+3290 in the order of the first code unit
    // that carries them, as many as the table holds; the last entry is -1, the index of code units without
    // a value (and of the few whose value found no slot).
    std::vector<double> values;
    for (int i = 0; i < 10; ++i)
        values.push_back(i);
    for (int c = 0; c < kNumericUnits && values.size() < kNumericValues - 1; ++c)
        if (numeric[c] != -1.0 && std::find(values.begin(), values.end(), numeric[c]) == values.end())
            values.push_back(numeric[c]);
    values.push_back(-1.0);
    std::vector<unsigned> numericIndex(kNumericUnits, kNumericValues - 1);
    for (int c = 0; c < kNumericUnits; ++c)
        if (numeric[c] != -1.0)
            numericIndex[c] = unsigned(std::find(values.begin(), values.end() - 1, numeric[c]) - values.begin());

    std::vector<std::string> valueTexts;
    for (double v : values)
    {
        char buf[64];
        valueTexts.emplace_back(buf, std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, 17).ptr);
    }

    std::vector<uint64_t> multipliers(2048);
    std::vector<int32_t> exponents(2048);
    for (int e = 0; e < 2048; ++e)
        Multiplier(e, multipliers[e], exponents[e]);
    std::vector<std::string> multiplierTexts;
    for (uint64_t m : multipliers)
        multiplierTexts.push_back(std::to_string(m) + "u");

    std::ofstream out(argv[2]);
    out << "// Generated by GenerateCharTables from UnicodeData.txt; do not edit.\n"
        << "#include <cstdint>\n\nnamespace zentu::icalls::tables\n{\n";
    WriteArray(out, "uint8_t", "kCategoryData", category);
    WriteArray(out, "uint8_t", "kNumericIndex", numericIndex);
    WriteArray(out, "double", "kNumericValues", valueTexts);
    WriteArray(out, "char16_t", "kToLowerLow", std::vector<unsigned>(lower.begin(), lower.begin() + 0x24D0));
    WriteArray(out, "char16_t", "kToLowerHigh", std::vector<unsigned>(lower.begin() + 0xFF21, lower.end()));
    WriteArray(out, "char16_t", "kToUpperLow", std::vector<unsigned>(upper.begin(), upper.begin() + 0x24EA));
    WriteArray(out, "char16_t", "kToUpperHigh", std::vector<unsigned>(upper.begin() + 0xFF41, upper.end()));
    WriteArray(out, "uint64_t", "kMantissaMultipliers", multiplierTexts);
    WriteArray(out, "int32_t", "kTenExponents", exponents);
    out << "} // namespace zentu::icalls::tables\n";
    return out ? 0 : 1;
}
