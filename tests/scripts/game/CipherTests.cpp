// FileCipher and TextCipher: round trips against ciphertexts made independently with the openssl command
// line, damaged input and wrong keys refused without touching an existing output file, and the key
// settings.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "GameScriptFixture.h"

namespace
{

using game_test::RaisedClass;
using game_test::S;
using game_test::Utf8;

// Gives two lowercase digits per byte, high half first, so byte 0xcd becomes "cd" and the result
// compares directly with the lowercase text of the vectors below.
std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // The unsigned type matters: a byte from 0x80 up could be negative as plain char, and the
    // shift would then give a negative index into the digits.
    for (unsigned char c : bytes)
    {
        text += kDigits[c >> 4];
        text += kDigits[c & 15];
    }
    return text;
}

// The inverse of Hex: "1fb5" gives the two bytes 0x1f and 0xb5. The loop bound drops a lone last
// digit, and empty text gives no bytes.
std::string Unhex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Each test works on real files in a folder of its own and names them by short names that PathOf
// completes. Both ciphers' key settings go back to the built-in keys afterwards, so a test may
// configure a key without affecting the next.
class CipherTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's files.
        m_Folder = std::filesystem::path(::testing::TempDir()) / ("vorna-cipher-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override
    {
        Call_Game_FileCipher_ConfigureKey_String(nullptr);
        Call_Game_TextCipher_ConfigureKey_String(nullptr);
        // With an error code remove_all reports a failure instead of throwing, so a failed cleanup
        // can't break off the teardown before the base fixture's part.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
        GameScriptTest::TearDown();
    }
    std::string PathOf(const char* name) const { return (m_Folder / name).string(); }
    // Replaces what the file held. The temporary stream closes at the end of the statement, so the
    // bytes are written out before the cipher opens the file.
    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    // A file that can't be opened reads as an empty string, the same as an empty file.
    std::string Read(const char* name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A null key selects the overload without a key argument, which uses the configured key; it is
    // not handed on as a null string.
    void Encrypt(const char* from, const char* to, const char* key)
    {
        if (key == nullptr)
            Call_Game_FileCipher_EncryptFile_String_String(S(PathOf(from).c_str()), S(PathOf(to).c_str()));
        else
            Call_Game_FileCipher_EncryptFile_String_String_String(S(PathOf(from).c_str()), S(PathOf(to).c_str()), S(key));
    }
    void Decrypt(const char* from, const char* to, const char* key)
    {
        if (key == nullptr)
            Call_Game_FileCipher_DecryptFile_String_String(S(PathOf(from).c_str()), S(PathOf(to).c_str()));
        else
            Call_Game_FileCipher_DecryptFile_String_String_String(S(PathOf(from).c_str()), S(PathOf(to).c_str()), S(key));
    }

    std::filesystem::path m_Folder;
};

// Made with: printf '<plain>' | openssl enc -des-cbc -K <hex of key> -iv <hex of key> -provider legacy
// -provider default | xxd -p. A null key is the game's built-in key "Brz#6142" (42727a2336313432).
struct FileVector
{
    const char* key;
    std::string plain;
    const char* cipherHex;
};
// DES works in blocks of 8 bytes and the padding adds at least one byte: 0 bytes of text give 8, 8
// give 16, 13 give 16, and the last text, 10 bytes in UTF-8, gives 16.
const FileVector kFileVectors[] = {
    {nullptr, "", "cd13d593ce5a257a"},
    {nullptr, "12345678", "1d2bfbda896fd99eb6bf92dd19de7551"},
    {nullptr, "Hello, Vorna!", "1fb5c73c2060e7249600834c4346f088"},
    {"Sk8-Key!", "Schl\xc3\xbcssel", "cedbe8f4a49ebb6c51547ec062edd8c7"},
};

TEST_F(CipherTest, FilesEncipherToTheKnownBytesAndReadBackAsText)
{
    for (const FileVector& v : kFileVectors)
    {
        Write("plain.txt", v.plain);
        Encrypt("plain.txt", "sealed.bin", v.key);
        EXPECT_EQ(Hex(Read("sealed.bin")), v.cipherHex) << v.plain;
        // An older output is replaced, not appended to.
        Write("opened.txt", "an older, longer text that must go");
        Decrypt("sealed.bin", "opened.txt", v.key);
        EXPECT_EQ(Read("opened.txt"), v.plain);
        // A file the game wrote earlier (the stored bytes alone) reads back.
        Write("stored.bin", Unhex(v.cipherHex));
        Decrypt("stored.bin", "stored.txt", v.key);
        EXPECT_EQ(Read("stored.txt"), v.plain);
    }
    // Eight bytes of plain text take two blocks: a full block of padding follows.
    EXPECT_EQ(std::string(kFileVectors[1].cipherHex).size(), 32u);
}

TEST_F(CipherTest, DamagedFilesAndBadKeysAreRefusedAndLeaveTheOutputAlone)
{
    const std::string sealed = Unhex("1fb5c73c2060e7249600834c4346f088");
    struct Case
    {
        const char* what;
        std::string input;
        const char* key;
        const char* raised;
    };
    // The padding sits at the end of the last block. Changing a byte of that cipher block garbles
    // the whole block it deciphers to, padding included.
    std::string flipped = sealed;
    flipped.back() = static_cast<char>(flipped.back() ^ 0x5a);
    // 13 bytes are no multiple of the 8-byte block. A DES key has exactly 8 bytes, so the keys of
    // 5 and 13 are refused for their length, while "Wr0ngKey" has the right length and fails on
    // the content.
    const Case cases[] = {
        {"cut short", sealed.substr(0, 13), nullptr, "CryptographicException"},
        {"last byte changed", flipped, nullptr, "CryptographicException"},
        {"other key", sealed, "Wr0ngKey", "CryptographicException"},
        {"key too short", sealed, "short", "CryptographicException"},
        {"key too long", sealed, "much too long", "CryptographicException"},
    };
    for (const Case& c : cases)
    {
        Write("damaged.bin", c.input);
        // Written anew for each case, so that a case which did overwrite it can't make the
        // following ones fail too.
        Write("keep.txt", "saved progress");
        EXPECT_EQ(RaisedClass([&] { Decrypt("damaged.bin", "keep.txt", c.key); }), c.raised) << c.what;
        EXPECT_EQ(Read("keep.txt"), "saved progress") << c.what;
    }
    // Enciphering with a key of the wrong length or from a missing file writes nothing either.
    Write("plain.txt", "abc");
    Write("keep.bin", "old");
    EXPECT_EQ(RaisedClass([&] { Encrypt("plain.txt", "keep.bin", "seven77"); }), "CryptographicException");
    EXPECT_EQ(Read("keep.bin"), "old");
    EXPECT_EQ(RaisedClass([&] { Encrypt("missing.txt", "keep.bin", nullptr); }), "FileNotFoundException");
    EXPECT_EQ(Read("keep.bin"), "old");
    EXPECT_EQ(RaisedClass([&] { Decrypt("missing.bin", "keep.bin", nullptr); }), "FileNotFoundException");
    EXPECT_EQ(Read("keep.bin"), "old");
}

TEST_F(CipherTest, DecipheringWritesTextSoOtherBytesComeBackReplaced)
{
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape.
    Write("binary.bin", std::string("A\xff" "B", 3));
    Encrypt("binary.bin", "sealed.bin", nullptr);
    Decrypt("sealed.bin", "back.txt", nullptr);
    // 0xff never occurs in valid UTF-8, so decoding turns it into U+FFFD, whose UTF-8 form is EF
    // BF BD: three bytes went in and five come back.
    EXPECT_EQ(Read("back.txt"), "A\xef\xbf\xbd" "B");
}

TEST_F(CipherTest, TheFileKeyIsASettingThatNullRestores)
{
    Write("plain.txt", "12345678");
    Call_Game_FileCipher_ConfigureKey_String(S("Sk8-Key!"));
    Encrypt("plain.txt", "a.bin", nullptr);
    // The key given in the call equals the configured one, so equal files show that the call
    // without a key took the setting.
    Encrypt("plain.txt", "b.bin", "Sk8-Key!");
    EXPECT_EQ(Read("a.bin"), Read("b.bin"));
    Call_Game_FileCipher_ConfigureKey_String(nullptr);
    Encrypt("plain.txt", "c.bin", nullptr);
    EXPECT_EQ(Hex(Read("c.bin")), "1d2bfbda896fd99eb6bf92dd19de7551");
}

// Made with: printf '<plain>' | openssl enc -aes-<bits>-cbc -K <hex of key> -iv 000..0 | base64 -w0.
// A null key is the built-in one, "Brenzil-Vorna-Payload-Key-2741!!" (32 bytes, AES-256).
struct TextVector
{
    const char* key;
    const char* base64;
    const char* plain;
};
// The key's length picks the AES variant: 16, 24 or 32 bytes for 128, 192 or 256 bits. The 16-byte
// text fills its block and so takes a second one of padding, 32 bytes in all; the empty text takes
// one block.
const TextVector kTextVectors[] = {
    {nullptr, "fO0syvstqcFgE4iDmGKCEBtZHnQJ6sBpIAtlGG8tn88=", "{\"reward\":\"gems\",\"amount\":50}"},
    {nullptr, "E59OeNp9J2cHquRWqPCW2w==", ""},
    {"0123456789abcdef", "Sp51wT1KwBi4FHXCn8ujsA==", "Gr\xc3\xbc\xc3\x9f" "e"},
    {"twenty-four-byte-key-abc", "A3VVnB5/1gfRsqRQ25d0K0ANJB48jcljNd/fc6JXctg=", "exactly sixteen!"},
};

TEST_F(CipherTest, TextsDecipherFromKnownBase64)
{
    for (const TextVector& v : kTextVectors)
    {
        zentu::vm::ManagedString* plain = v.key == nullptr
                                              ? Call_Game_TextCipher_DecryptBase64_String(S(v.base64))
                                              : Call_Game_TextCipher_DecryptBase64_String_String(S(v.base64), S(v.key));
        EXPECT_EQ(Utf8(plain), v.plain) << v.base64;
    }
    // The third vector again, this time with its key coming from the setting.
    Call_Game_TextCipher_ConfigureKey_String(S("0123456789abcdef"));
    EXPECT_EQ(Utf8(Call_Game_TextCipher_DecryptBase64_String(S("Sp51wT1KwBi4FHXCn8ujsA=="))), "Gr\xc3\xbc\xc3\x9f" "e");
}

TEST_F(CipherTest, DamagedTextsAndBadKeysAreRefused)
{
    struct Case
    {
        const char* what;
        const char* base64;
        const char* key;
        const char* raised;
    };
    // The 16 Base64 characters of the second case decode to 12 bytes, short of a 16-byte AES
    // block. "fedcba9876543210" is a valid length but the wrong key, and 10 bytes is no AES key
    // length.
    const Case cases[] = {
        {"not Base64", "fO0s*vstqcFg", nullptr, "FormatException"},
        {"not a whole block", "fO0syvstqcFgE4iD", nullptr, "CryptographicException"},
        {"other key", "Sp51wT1KwBi4FHXCn8ujsA==", "fedcba9876543210", "CryptographicException"},
        {"key of 10 bytes", "Sp51wT1KwBi4FHXCn8ujsA==", "0123456789", "CryptographicException"},
        {"no text", nullptr, nullptr, "ArgumentNullException"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedClass([&] {
                      // All cases go through the overload with a key, so a case without one passes
                      // the key text the cipher currently holds. A null text is passed on as null,
                      // which is what the last case checks.
                      Call_Game_TextCipher_DecryptBase64_String_String(c.base64 ? S(c.base64) : nullptr,
                                                                       c.key ? S(c.key) : Statics_Game_TextCipher()->KeyText);
                  }),
                  c.raised)
            << c.what;
}

} // namespace
