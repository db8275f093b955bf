// Tables of path-name cases.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/PathNames.h"

namespace
{
// Checks path helpers that work on text alone, mostly as tables of input and expected result.
// Two-argument helpers use one row type and one-argument helpers another, while tests that need a
// flag or a list declare their own. Each loop streams the input into the failure message, which
// tells the rows of a table apart.
struct BinaryCase
{
    const char* a;
    const char* b;
    const char* expected;
};

struct UnaryCase
{
    const char* path;
    const char* expected;
};

TEST(PathNames, JoinPath)
{
    // One slash ends up at the seam, and at most one is dropped: "a/" with "//b" keeps two of its
    // three slashes and gives "a//b". An empty side adds no separator, so "a" with "" stays "a".
    const BinaryCase cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"},     {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"", "b", "b"},
        {"a", "", "a"},      {"a/", "//b", "a//b"}, {"", "", ""},       {"/", "/", "/"},    {"x/y", "z/w", "x/y/z/w"},
    };
    for (const BinaryCase& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST(PathNames, AppendPathNameExtension)
{
    // The dot is added only when there is an extension to add; an empty path still gets one,
    // giving ".x".
    const BinaryCase cases[] = {
        {"data/file", "resS", "data/file.resS"},
        {"data/file", "", "data/file"},
        {"", "x", ".x"},
        {"a.b", "c", "a.b.c"},
    };
    for (const BinaryCase& c : cases)
        EXPECT_EQ(AppendPathNameExtension(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST(PathNames, ExtensionsAndComponents)
{
    // The extension is what follows the last dot, provided no slash comes after that dot:
    // "dir.d/file" has none, while ".hidden" is all extension.
    const UnaryCase extensions[] = {
        {"x/archive.tar.gz", "gz"}, {"dir.d/file", ""}, {"file.", ""}, {"file", ""}, {".hidden", "hidden"}, {"", ""},
    };
    for (const UnaryCase& c : extensions)
        EXPECT_EQ(GetPathNameExtension(c.path), c.expected) << c.path;

    const UnaryCase stripped[] = {
        {"a/b.c", "a/b"}, {"a.b/c", "a.b/c"}, {".hidden", ""}, {"file.", "file"}, {"x.tar.gz", "x.tar"}, {"", ""},
    };
    for (const UnaryCase& c : stripped)
        EXPECT_EQ(StripPathExtension(c.path), c.expected) << c.path;

    // The cut is made at the last slash. A trailing slash therefore counts as an empty last
    // component, so "a/b/" loses only the slash and gives "a/b".
    const UnaryCase parents[] = {{"a/b/c", "a/b"}, {"/x", ""}, {"x", ""}, {"a/b/", "a/b"}, {"", ""}};
    for (const UnaryCase& c : parents)
        EXPECT_EQ(DeleteLastPathNameComponent(c.path), c.expected) << c.path;

    const UnaryCase lasts[] = {{"a/b/c", "c"}, {"a/b/", ""}, {"abc", "abc"}, {"/x", "x"}, {"", ""}};
    for (const UnaryCase& c : lasts)
        EXPECT_EQ(LastPathComponent(c.path), c.expected) << c.path;
}

TEST(PathNames, Split)
{
    struct SplitCase
    {
        const char* text;
        char separator;
        std::vector<std::string> parts;
    };
    // Empty parts are dropped wherever they arise, at the start, between two separators or at the
    // end, so "//" yields no parts at all.
    const SplitCase cases[] = {
        {"a//b/", '/', {"a", "b"}},
        {"abc", '/', {"abc"}},
        {"", '/', {}},
        {"//", '/', {}},
        {"/lead", '/', {"lead"}},
        {"k=v\nx=y\n", '\n', {"k=v", "x=y"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(Split(c.text, std::strlen(c.text), c.separator), c.parts) << c.text;

    // Only `length` bytes are read.
    const char text[] = {'a', '/', 'b', '/', 'c'};
    EXPECT_EQ(Split(text, 3, '/'), (std::vector<std::string>{"a", "b"}));
}

TEST(PathNames, ConvertBackslashesToSlashesInPlace)
{
    // The replacement is one for one: the doubled backslash becomes two slashes and is not merged.
    std::string path = "a\\b\\\\c/d";
    ConvertBackslashesToSlashes(path);
    EXPECT_EQ(path, "a/b//c/d");
}

TEST(PathNames, StripPathRootPrefix)
{
    // After "//", two components are removed: "//server/share/path" leaves "/path". Behind "//?/",
    // a drive such as "C:" goes alone and "UNC" takes server and share with it. A colon also ends
    // a root inside an ordinary path, so "a/b:c" gives "c".
    const UnaryCase cases[] = {
        {"//?/UNC/server/share/path", "/path"},
        {"//?/C:/dir/file", "/dir/file"},
        {"//?/volume/dir/file", "/file"},
        {"//./device/x", "/x"},
        {"//server/share/path", "/path"},
        {"\\\\server\\share\\path", "/path"},
        {"C:\\dir\\file", "/dir/file"},
        {"a/b:c", "c"},
        {"plain/path", "plain/path"},
        {"//", ""},
        {"//?/", ""},
        {"//server", "server"},
        {"", ""},
    };
    for (const UnaryCase& c : cases)
        EXPECT_EQ(StripPathRootPrefix(c.path), c.expected) << c.path;
}

TEST(PathNames, NormalizePath)
{
    struct NormalizeCase
    {
        const char* path;
        bool relative;
        const char* expected;
    };
    // The flag decides what becomes of a leading slash and of a ".." with nothing left to remove.
    // In "/a/../../b" the first ".." cancels "a"; the second is kept as "/../b" when the flag is
    // false and dropped, giving "b", when it is true. A trailing slash survives after a component,
    // but "/" alone becomes empty in both modes.
    const NormalizeCase cases[] = {
        {"/a/./b/../c/", true, "a/c/"},
        {"/a/./b/../c/", false, "/a/c/"},
        {"/a/../../b", false, "/../b"},
        {"/a/../../b", true, "b"},
        {"../x", true, "x"},
        {"../x", false, "../x"},
        {"a\\b\\c", true, "a/b/c"},
        {"/", true, ""},
        {"/", false, ""},
        {"a//b", true, "a/b"},
        {"a//b", false, "a/b"},
        {"a///b", false, "a/b"},
        {"", false, ""},
        {"./.", true, ""},
        {"C:\\dir\\..\\file", false, "/file"},
    };
    for (const NormalizeCase& c : cases)
        EXPECT_EQ(NormalizePath(c.path, c.relative), c.expected) << c.path << (c.relative ? " relative" : "");
}

TEST(PathNames, PathIsInFolder)
{
    struct FolderCase
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    // The match ignores case and must end at a component boundary, so "TexturesOld/x" is outside
    // "Textures". A folder counts as inside itself, and an empty folder contains every path in the
    // table.
    const FolderCase cases[] = {
        {"Textures/Sky", "textures", true},
        {"TexturesOld/x", "Textures", false},
        {"Textures", "Textures", true},
        {"x", "", true},
        {"Tex", "Textures", false},
        {"a/b/c", "A/B/", true},
        {"a/bc", "a/b", false},
        {"", "", true},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(PathIsInFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}
} // namespace
