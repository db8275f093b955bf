// System.Security.Cryptography: digests and HMACs against their published vectors, DES and AES through
// CryptoStream against published vectors, padding, key and IV rules, and damaged cipher text.
#include "tests/scripts/corlib/BytesTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_cryptography_tests
{

using namespace zentu::test::corlib;

namespace
{

using Hash = System_Security_Cryptography_HashAlgorithm_t;
using Keyed = System_Security_Cryptography_KeyedHashAlgorithm_t;
using Algorithm = System_Security_Cryptography_SymmetricAlgorithm_t;
using Crypto = System_Security_Cryptography_CryptoStream_t;
using Memory = System_IO_MemoryStream_t;
using Stream = System_IO_Stream_t;

// The setters take plain int32_t, so these constants must keep the numeric values of the managed
// enums. Nothing in C++ would catch a mismatch.
constexpr int32_t kCbc = 1, kEcb = 2;
constexpr int32_t kNone = 1, kPkcs7 = 2, kZeros = 3, kAnsiX923 = 4, kIso10126 = 5;
constexpr int32_t kRead = 0, kWrite = 1;

// Each call makes a new hash object. These functions also fill the make column of the digest
// table.
Hash* Md5() { return System_Security_Cryptography_MD5_Create(nullptr); }
Hash* Sha1() { return System_Security_Cryptography_SHA1_Create(nullptr); }
Hash* Sha256() { return System_Security_Cryptography_SHA256_Create(nullptr); }

// Feeds the whole text as one message and returns the digest as hex. ComputeHash finishes the
// message, so the same object can be passed in again.
std::string Digest(Hash* h, const std::string& data)
{
    return Hex(Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray(h, ByteArray(data)));
}

// Hashes each message twice with one object, which would expose state left over from the first
// run.
TEST_F(CorlibTest, DigestsOfPublishedVectors)
{
    // 56 characters are 448 bits. One padding byte and the 8-byte length would make 65 bytes, one
    // more than a 64-byte block holds, so the padding spills into a second block.
    const std::string alphabet448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // Holds a maker rather than an object, so each row starts with a new hash.
    struct Case
    {
        Hash* (*make)();
        std::string data;
        const char* hex;
    };
    const Case cases[] = {
        {Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {Md5, "a", "0cc175b9c0f1b6a831c399e269772661"},
        {Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {Md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {Md5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {Md5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {Sha1, alphabet448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {Sha256, alphabet448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases)
    {
        Hash* h = c.make();
        EXPECT_EQ(Digest(h, c.data), c.hex) << c.data;
        // The object starts over for the next message, and Hash keeps the last one.
        EXPECT_EQ(Digest(h, c.data), c.hex) << c.data;
        EXPECT_EQ(Hex(Call_System_Security_Cryptography_HashAlgorithm_get_Hash(h)), c.hex);
        // HashSize counts bits and a hex digit stands for 4 of them: 32 digits give 128 for MD5,
        // and 64 give 256 for SHA-256.
        EXPECT_EQ(CallVirtual_System_Security_Cryptography_HashAlgorithm_get_HashSize(h),
                  static_cast<int32_t>(std::string(c.hex).size() * 4));
    }
}

// The same digests reached by other routes: block by block, from a stream, and from part of an
// array.
TEST_F(CorlibTest, DigestsInPiecesAndFromStreams)
{
    // The 448-bit message of SHA-256 fed in three pieces through the transform.
    Hash* h = Sha256();
    // Before the final block there is no digest to give, so reading Hash raises instead of
    // returning null or a partial value.
    EXPECT_EQ(zentu::test::Raised([&] { Call_System_Security_Cryptography_HashAlgorithm_get_Hash(h); }),
              "CryptographicUnexpectedOperationException: Hash must be finalized before the hash value is retrieved.");
    ManagedArray* message = ByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    // The output array for the first piece, as large as the whole message so that the copied bytes
    // fit.
    ManagedArray* copy = ByteArray(std::string(56, '\0'));
    EXPECT_EQ(Call_System_Security_Cryptography_HashAlgorithm_TransformBlock_ByteArray_Int32_Int32_ByteArray_Int32(
                  h, message, 0, 5, copy, 0),
              5);
    // A null output array is accepted: the bytes are hashed and not copied anywhere.
    Call_System_Security_Cryptography_HashAlgorithm_TransformBlock_ByteArray_Int32_Int32_ByteArray_Int32(
        h, message, 5, 40, nullptr, 0);
    // The pieces are 5 + 40 + 11 = 56 bytes, the whole message. This call finishes the digest, so
    // it must come last, and it returns a copy of its own 11 input bytes.
    ManagedArray* tail =
        Call_System_Security_Cryptography_HashAlgorithm_TransformFinalBlock_ByteArray_Int32_Int32(h, message, 45, 11);
    EXPECT_EQ(BytesOf(tail), "mnomnopnopq") << "the final piece comes back";
    // A hash changes nothing that passes through it, so the first 5 bytes arrive in the output
    // array as they were.
    EXPECT_EQ(BytesOf(copy).substr(0, 5), "abcdb");
    EXPECT_EQ(Hex(Call_System_Security_Cryptography_HashAlgorithm_get_Hash(h)),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");

    // A million 'a' read from a stream in pieces.
    Stream* million =
        reinterpret_cast<Stream*>(New_System_IO_MemoryStream_ByteArray(ByteArray(std::string(1000000, 'a'))));
    // A million bytes fill exactly 15625 blocks of 64, so the padding takes up a block of its own.
    EXPECT_EQ(Hex(Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_System_IO_Stream(Sha256(), million)),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

    // The range overload, its checks, and a disposed object.
    ManagedArray* abc = ByteArray("xabcx");
    // Offset 1 and count 3 select "abc" out of "xabcx", so the digest is the one for "abc" in the
    // table above.
    EXPECT_EQ(Hex(Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray_Int32_Int32(Md5(), abc, 1, 3)),
              "900150983cd24fb0d6963f7d28e17f72");
    // Offset 3 and count 3 are each within the 5 bytes, but together they reach 6, so the check
    // must look at the sum.
    EXPECT_EQ(
        CaughtClass(
            [&]
            { Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray_Int32_Int32(Md5(), abc, 3, 3); }),
        "ArgumentException");
    EXPECT_EQ(
        CaughtClass([&] { Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray(Md5(), nullptr); }),
        "ArgumentNullException");
    // A disposed object refuses further work instead of quietly starting over.
    Hash* gone = Md5();
    Call_System_Security_Cryptography_HashAlgorithm_Dispose(gone);
    EXPECT_EQ(CaughtClass([&] { Digest(gone, "abc"); }), "ObjectDisposedException");
}

Keyed* Hmac256(const std::string& key) { return New_System_Security_Cryptography_HMACSHA256_ByteArray(ByteArray(key)); }

TEST_F(CorlibTest, HmacOfPublishedVectors)
{
    // The key is a column of its own, because an HMAC takes it at construction and the data later.
    struct Case
    {
        Keyed* (*make)(ManagedArray*);
        std::string key;
        std::string data;
        const char* hex;
    };
    // The return type is written out so that each lambda converts to the function pointer type of
    // the make column.
    auto sha256 = [](ManagedArray* k) -> Keyed* { return New_System_Security_Cryptography_HMACSHA256_ByteArray(k); };
    auto sha1 = [](ManagedArray* k) -> Keyed* { return New_System_Security_Cryptography_HMACSHA1_ByteArray(k); };
    auto md5 = [](ManagedArray* k) -> Keyed* { return New_System_Security_Cryptography_HMACMD5_ByteArray(k); };
    const Case cases[] = {
        // RFC 4231 cases 1, 2 and 6 (a key longer than the block is hashed first).
        {sha256, std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {sha256, "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {sha256, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        // RFC 2202 case 2.
        {sha1, "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {md5, "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    };
    for (const Case& c : cases)
    {
        Keyed* h = c.make(ByteArray(c.key));
        EXPECT_EQ(Digest(h, c.data), c.hex) << c.data;
        // Running the second message without setting the key again shows that finishing a message
        // resets the hash but not the key.
        EXPECT_EQ(Digest(h, c.data), c.hex) << "the key stays for the next message";
    }
}

// Follows one object through its states: the key may be replaced between messages but not while a
// message is open.
TEST_F(CorlibTest, HmacKeyRules)
{
    // Starts with another key on purpose: the "Jefe" result below can come out only if the setter
    // really replaced it.
    Keyed* h = Hmac256(std::string(20, '\x0b'));
    ManagedArray* data = ByteArray("what do ya want for nothing?");
    // Between messages the key may change, and the next message is signed under it.
    CallVirtual_System_Security_Cryptography_KeyedHashAlgorithm_set_Key_ByteArray(h, ByteArray("Jefe"));
    // The same digest as RFC 4231 case 2 in the table above, reached here through the key setter.
    EXPECT_EQ(Hex(Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray(h, data)),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(BytesOf(CallVirtual_System_Security_Cryptography_KeyedHashAlgorithm_get_Key(h)), "Jefe");
    // Not once a message has begun.
    Call_System_Security_Cryptography_HashAlgorithm_TransformBlock_ByteArray_Int32_Int32_ByteArray_Int32(h, data, 0, 4,
                                                                                                         nullptr, 0);
    // The TransformBlock call above opened a message and no final block has closed it. Changing
    // the key now would mix two keys in one signature, so it raises.
    EXPECT_EQ(
        zentu::test::Raised(
            [&] { CallVirtual_System_Security_Cryptography_KeyedHashAlgorithm_set_Key_ByteArray(h, ByteArray("x")); }),
        "CryptographicException: Hash key cannot be changed after the first write to the stream.");
    // Uses a new object, so the refusal is about the null key and not about the open message in h.
    EXPECT_EQ(
        CaughtClass(
            [&]
            { CallVirtual_System_Security_Cryptography_KeyedHashAlgorithm_set_Key_ByteArray(Hmac256("k"), nullptr); }),
        "ArgumentNullException");
    EXPECT_EQ(CaughtClass([&] { New_System_Security_Cryptography_HMACSHA256_ByteArray(nullptr); }),
              "ArgumentNullException");
    // An empty key is a key.
    EXPECT_EQ(Digest(Hmac256(""), ""), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
    // Without a key: 64 random bytes, different each time.
    ManagedArray* k1 = CallVirtual_System_Security_Cryptography_KeyedHashAlgorithm_get_Key(
        New_System_Security_Cryptography_HMACSHA256());
    ManagedArray* k2 = CallVirtual_System_Security_Cryptography_KeyedHashAlgorithm_get_Key(
        New_System_Security_Cryptography_HMACSHA256());
    // 64 bytes is the block size of SHA-256, so a key of this length is used as it is, without
    // being hashed or padded.
    EXPECT_EQ(k1->length, 64u);
    EXPECT_NE(BytesOf(k1), BytesOf(k2));
}

TEST_F(CorlibTest, HmacSignatureAsBase64OfAsciiText)
{
    // The web-service signature: Base64 of HMAC-SHA256 over the ASCII bytes of key and message.
    auto sign = [](const char* message, const char* key)
    {
        // Key and message go through the same encoding. A different encoding on either side would
        // change the bytes and with them the signature.
        System_Text_Encoding_t* ascii = Call_System_Text_Encoding_get_ASCII();
        Keyed* h = New_System_Security_Cryptography_HMACSHA256_ByteArray(
            CallVirtual_System_Text_Encoding_GetBytes_String(ascii, S(key)));
        ManagedArray* mac = Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray(
            h, CallVirtual_System_Text_Encoding_GetBytes_String(ascii, S(message)));
        return Text(Call_System_Convert_ToBase64String_ByteArray(mac));
    };
    // The same 32 bytes as the hex digest 5bdcc146... above, written in Base64: 44 characters,
    // ending in one '='.
    EXPECT_EQ(sign("what do ya want for nothing?", "Jefe"), "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    // A character above 127 signs as '?'.
    EXPECT_EQ(sign("what do ya want for nothing\xc3\xa9", "Jefe"), sign("what do ya want for nothing?", "Jefe"));
}

// Returns a new algorithm with the library's default mode and padding. The tests that set nothing
// else depend on those defaults.
Algorithm* Des() { return System_Security_Cryptography_DES_Create(nullptr); }
Algorithm* Aes() { return System_Security_Cryptography_Rijndael_Create(nullptr); }

// Builds an algorithm from hex text. The transforms are created from it later, so everything has
// to be set before Encryptor or Decryptor is called.
Algorithm* Configured(Algorithm* (*make)(), const std::string& keyHex, const std::string& ivHex, int32_t mode,
                      int32_t padding)
{
    Algorithm* a = make();
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Mode_System_Security_Cryptography_CipherMode(a,
                                                                                                                 mode);
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Padding_System_Security_Cryptography_PaddingMode(
        a, padding);
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(a, HexArray(keyHex));
    // An empty text means that no IV is set. ECB does not use one, and setting an array shorter
    // than a block would raise.
    if (!ivHex.empty())
        CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_IV_ByteArray(a, HexArray(ivHex));
    return a;
}

// Writes the bytes through a write-mode CryptoStream, `piece` bytes per Write, and closes it.
std::string WriteThrough(ManagedObject* transform, const std::string& bytes, size_t piece = 0)
{
    Memory* sink = New_System_IO_MemoryStream();
    Crypto* crypto =
        New_System_Security_Cryptography_CryptoStream_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
            reinterpret_cast<Stream*>(sink), transform, kWrite);
    ManagedArray* data = ByteArray(bytes);
    // Zero stands for a single write of everything. The step has to end up above zero, or the loop
    // below would not advance. For empty input the loop does not run at all, and the output comes
    // from Close.
    if (piece == 0)
        piece = bytes.size() == 0 ? 1 : bytes.size();
    // The last write takes what is left: 8 bytes in pieces of 3 are written as 3, 3 and 2.
    for (size_t at = 0; at < bytes.size(); at += piece)
        CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(
            crypto, data, static_cast<int32_t>(at), static_cast<int32_t>(std::min(piece, bytes.size() - at)));
    // Closing writes the final block with its padding and also closes the sink, so it must come
    // before the bytes are collected. Bad padding raises here.
    CallVirtual_System_IO_Stream_Close(crypto);
    // ToArray still works on a closed MemoryStream, which is why the bytes can be fetched after
    // Close.
    return BytesOf(System_IO_MemoryStream_ToArray(sink, nullptr));
}

// Reads a read-mode CryptoStream over the bytes to its end, `piece` bytes per Read.
std::string ReadThrough(ManagedObject* transform, const std::string& bytes, int32_t piece = 1000)
{
    Stream* source = reinterpret_cast<Stream*>(New_System_IO_MemoryStream_ByteArray(ByteArray(bytes)));
    Crypto* crypto =
        New_System_Security_Cryptography_CryptoStream_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
            source, transform, kRead);
    ManagedArray* buffer = ByteArray(std::string(static_cast<size_t>(piece), '\0'));
    std::string out;
    int32_t n;
    // A read may return fewer bytes than asked for, so only the first n bytes of the buffer count;
    // the rest is left from an earlier read. Zero marks the end of the stream. Damaged input
    // raises from inside this loop.
    while ((n = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(crypto, buffer, 0, piece)) > 0)
        out += BytesOf(buffer).substr(0, static_cast<size_t>(n));
    CallVirtual_System_IO_Stream_Close(crypto);
    return out;
}

// The transform takes the algorithm's current key, IV, mode and padding. Each call asks for a new
// one, so a test can start every message afresh from a single algorithm.
ManagedObject* Encryptor(Algorithm* a)
{
    return CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_CreateEncryptor(a);
}
ManagedObject* Decryptor(Algorithm* a)
{
    return CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_CreateDecryptor(a);
}

// Sends each vector through both stream modes and both directions, with piece sizes that do not
// line up with the blocks.
TEST_F(CorlibTest, CiphersOfPublishedVectorsThroughCryptoStream)
{
    // The plain and cipher texts are hex. An empty iv leaves the IV unset, as the ECB rows do.
    struct Case
    {
        Algorithm* (*make)();
        const char* key;
        const char* iv;
        int32_t mode;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        // AES, the three key sizes of FIPS 197 appendix C.
        {Aes, "000102030405060708090a0b0c0d0e0f", "", kEcb, "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {Aes, "000102030405060708090a0b0c0d0e0f1011121314151617", "", kEcb, "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {Aes, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "", kEcb,
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
        // AES-128 in CBC, two blocks of the NIST mode examples.
        {Aes, "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f", kCbc,
         "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        // DES: the classic worked example, and "Now is t".
        {Des, "133457799bbcdff1", "", kEcb, "0123456789abcdef", "85e813540f0ab405"},
        {Des, "0123456789abcdef", "", kEcb, "4e6f772069732074", "3fa40e8a984d4815"},
    };
    for (const Case& c : cases)
    {
        // Padding is switched off because the vectors are whole blocks; with PKCS7 the output
        // would be a block longer than the published text.
        Algorithm* a = Configured(c.make, c.key, c.iv, c.mode, kNone);
        std::string plain = Unhex(c.plain);
        EXPECT_EQ(Hex(ByteArray(WriteThrough(Encryptor(a), plain))), c.cipher) << c.key;
        // Three bytes never line up with a block of 16, so the stream has to gather bytes over
        // several writes and carry the remainder to the next.
        EXPECT_EQ(Hex(ByteArray(WriteThrough(Encryptor(a), plain, 3))), c.cipher) << "in 3-byte writes";
        // Reading 5 bytes at a time leaves part of an enciphered block over, which the stream must
        // keep for the next read.
        EXPECT_EQ(Hex(ByteArray(ReadThrough(Encryptor(a), plain, 5))), c.cipher) << "in 5-byte reads";
        EXPECT_EQ(Hex(ByteArray(ReadThrough(Decryptor(a), Unhex(c.cipher)))), c.plain) << c.key;
        // Deciphers in 7-byte writes, so block ends fall in the middle of a write in this
        // direction too.
        EXPECT_EQ(Hex(ByteArray(WriteThrough(Decryptor(a), Unhex(c.cipher), 7))), c.plain) << c.key;
    }
}

// Relies on the defaults: they are checked first, and the cipher texts below then depend on them.
TEST_F(CorlibTest, CiphersPadWithPkcs7ByDefault)
{
    // DES-CBC, key and IV the same 8 bytes: the library's defaults (CBC, PKCS7).
    Algorithm* des = Des();
    EXPECT_EQ(CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_Mode(des), kCbc);
    EXPECT_EQ(CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_Padding(des), kPkcs7);
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(des, ByteArray("12345678"));
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_IV_ByteArray(des, ByteArray("12345678"));
    // An empty input is one block of padding, and deciphers to nothing.
    EXPECT_EQ(Hex(ByteArray(WriteThrough(Encryptor(des), ""))), "4431cc0267954866");
    // The whole block was padding, so nothing is left once it is removed.
    EXPECT_EQ(ReadThrough(Decryptor(des), Unhex("4431cc0267954866")), "");

    // A second key for the text used below. The test of damaged cipher text sets up the same key
    // and IV in hex.
    Algorithm* other = Des();
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(other, ByteArray("keykey12"));
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_IV_ByteArray(other, ByteArray("keykey12"));
    // "hello cipher world" has 18 bytes, and 6 bytes of padding bring it to 24, three DES blocks.
    const std::string cipher = Unhex("60bec272d0be8824b89ffcd607a0341824015ce9e00492c3");
    // One byte per write, and below one byte per read, is the finest division a caller can make.
    // The result must not depend on it.
    EXPECT_EQ(WriteThrough(Encryptor(other), "hello cipher world", 1), cipher);
    EXPECT_EQ(ReadThrough(Decryptor(other), cipher, 1), "hello cipher world");
    EXPECT_EQ(WriteThrough(Decryptor(other), cipher, 1), "hello cipher world");

    // Every plaintext length gains 1 to 8 bytes, and comes back whole.
    for (size_t length : {0u, 1u, 7u, 8u, 9u, 16u, 4095u, 4096u, 4097u, 10000u})
    {
        std::string plain(length, 'p');
        // The multiples of 7, cut to a byte, make neighbouring blocks differ, so a lost, repeated
        // or swapped block would show.
        for (size_t i = 0; i < length; ++i)
            plain[i] = static_cast<char>(i * 7);
        std::string enciphered = WriteThrough(Encryptor(other), plain, 1000);
        // A length of 7 gives (0 + 1) * 8 = 8, but 8 gives (1 + 1) * 8 = 16: a full last block is
        // followed by a block of padding, otherwise its end could be mistaken for padding.
        EXPECT_EQ(enciphered.size(), (length / 8 + 1) * 8) << length;
        // Read 333 bytes at a time, which does not divide by 8, so reads keep ending inside a
        // block.
        EXPECT_EQ(ReadThrough(Decryptor(other), enciphered, 333), plain) << length;
    }
}

// Enciphers one byte under each padding, then deciphers twice: once without removing anything, to
// see the padding itself, and once with the same padding, to see what is removed.
TEST_F(CorlibTest, CipherPaddingModes)
{
    // AES-128-ECB of "a": the padded block seen through a decryptor that removes nothing.
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    struct Case
    {
        int32_t padding;
        const char* tail; // the 15 bytes after 'a', as hex; empty: random but for the last byte
        size_t back;      // length after deciphering with the same padding
    };
    // One byte of data leaves 15 to fill, so the count byte is 0x0f. Zero padding records no count
    // and cannot be told from data, so all 16 bytes come back.
    const Case cases[] = {
        {kPkcs7, "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f", 1},
        {kAnsiX923, "00000000000000000000000000000f", 1},
        {kZeros, "000000000000000000000000000000", 16},
        {kIso10126, "", 1},
    };
    // Has the same key but no padding mode, so its decryptor hands back the padded block
    // untouched.
    Algorithm* raw = Configured(Aes, key, "", kEcb, kNone);
    for (const Case& c : cases)
    {
        Algorithm* a = Configured(Aes, key, "", kEcb, c.padding);
        std::string cipher = WriteThrough(Encryptor(a), "a");
        // Stops here if the size is wrong, since the lines below index into the deciphered block.
        ASSERT_EQ(cipher.size(), 16u);
        std::string block = ReadThrough(Decryptor(raw), cipher);
        ASSERT_EQ(block.size(), 16u);
        EXPECT_EQ(block[0], 'a');
        // The tail is empty for the one padding that fills with random bytes, which cannot be
        // compared with a fixed text. Its last byte is still checked below.
        if (*c.tail)
        {
            EXPECT_EQ(Hex(ByteArray(block.substr(1))), c.tail) << c.padding;
        }
        // The final byte holds the number of padding bytes, 15, in every mode of the table but the
        // zero one.
        EXPECT_EQ(block[15], c.padding == kZeros ? '\0' : '\x0f') << c.padding;
        // The result is 1 byte where the padding could be counted and removed, and the whole 16
        // where it could not.
        EXPECT_EQ(ReadThrough(Decryptor(a), cipher).size(), c.back) << c.padding;
    }
    // ECB without random filling gives the same output each time, so the PKCS7 row can be pinned
    // to a fixed cipher text as well.
    EXPECT_EQ(Hex(ByteArray(WriteThrough(Encryptor(Configured(Aes, key, "", kEcb, kPkcs7)), "a"))),
              "fe123486508b0eb503a8468388ef5812");
    // No padding: only whole blocks.
    EXPECT_EQ(zentu::test::Raised([&] { WriteThrough(Encryptor(raw), "a"); }),
              "CryptographicException: Length of the data to encrypt is invalid.");
}

// Most of these rules are enforced in the setters, so a bad value raises where it is assigned and
// not later in the middle of a stream.
TEST_F(CorlibTest, CipherKeyAndIvRules)
{
    auto raised = [](auto f) { return zentu::test::Raised(f); };
    const std::string badKey = "CryptographicException: Specified key is not a valid size for this algorithm.";
    // DES takes exactly 8 bytes, and this key has 7.
    EXPECT_EQ(raised(
                  [] {
                      CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(
                          Des(), ByteArray("1234567"));
                  }),
              badKey);
    // 20 bytes are 160 bits, which lies between the AES sizes of 128 and 192. A check of the
    // smallest and largest size alone would let it through.
    EXPECT_EQ(raised(
                  []
                  {
                      CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(
                          Aes(), ByteArray(std::string(20, 'k')));
                  }),
              badKey);
    // The same rule and message apply when the size is set as a number of bits without a key.
    EXPECT_EQ(raised([] { CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_KeySize_Int32(Aes(), 100); }),
              badKey);
    // This key has the right length, so it is refused for its value alone.
    EXPECT_EQ(raised(
                  []
                  {
                      CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(
                          Des(), HexArray("0101010101010101"));
                  }),
              "CryptographicException: Specified key is a known weak key for 'DES' and cannot be used.");
    EXPECT_TRUE(System_Security_Cryptography_DES_IsWeakKey_ByteArray(HexArray("fe01fe01fe01fe01"), nullptr));
    EXPECT_TRUE(System_Security_Cryptography_DES_IsWeakKey_ByteArray(HexArray("0000000000000000"), nullptr))
        << "parity bits are ignored";
    // An ordinary key, the one from the worked DES example, must not be reported as weak.
    EXPECT_FALSE(System_Security_Cryptography_DES_IsWeakKey_ByteArray(HexArray("133457799bbcdff1"), nullptr));
    // The IV must be as long as a block, not as long as a key: 8 bytes would suit DES, but an AES
    // block has 16.
    EXPECT_EQ(raised(
                  [] {
                      CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_IV_ByteArray(
                          Aes(), ByteArray("12345678"));
                  }),
              "CryptographicException: Specified initialization vector (IV) does not match the block size for this "
              "algorithm.");
    // The maker is named after Rijndael, but the block size stays at that of AES, and 256 is
    // refused.
    EXPECT_EQ(
        raised([] { CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_BlockSize_Int32(Aes(), 256); }),
        "CryptographicException: Specified block size is not valid for this algorithm.");
    // The mode is refused as soon as it is set, before any transform is made from it.
    EXPECT_EQ(
        raised(
            []
            {
                CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Mode_System_Security_Cryptography_CipherMode(
                    Aes(), 4);
            }),
        "CryptographicException: Specified cipher mode is not valid for this algorithm.");
    // A null key is reported as a null argument and not as a key of the wrong size.
    EXPECT_EQ(
        CaughtClass([]
                    { CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(Aes(), nullptr); }),
        "ArgumentNullException");

    // The key size follows the key; a 32-byte key after KeySize 256 is AES-256.
    Algorithm* a = Aes();
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_KeySize_Int32(a, 256);
    // 16 bytes are 128 bits, so assigning this key replaces the 256 set just before. Code that
    // wants AES-256 has to supply 32 bytes.
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(a, ByteArray(std::string(16, 'k')));
    EXPECT_EQ(CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_KeySize(a), 128);
    // A key and IV read before being set are made at random, of the right lengths.
    Algorithm* fresh = Aes();
    // Nothing was set, so the key has the default size of 256 bits, which is 32 bytes.
    EXPECT_EQ(CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_Key(fresh)->length, 32u);
    // The IV follows the block size and not the key size, so it has 16 bytes beside a 32-byte key.
    EXPECT_EQ(CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_IV(fresh)->length, 16u);
    EXPECT_EQ(CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_Key(Des())->length, 8u);
    // The explicit-key overloads check the key too.
    EXPECT_EQ(raised(
                  []
                  {
                      // The IV has the right length, so the error can come only from the 3-byte
                      // key.
                      CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_CreateDecryptor_ByteArray_ByteArray(
                          Des(), ByteArray("123"), ByteArray("12345678"));
                  }),
              badKey);
}

// Covers the two kinds of damage a reader can notice: a length that is not whole blocks, and
// padding that makes no sense after deciphering.
TEST_F(CorlibTest, DamagedCipherTextRaises)
{
    // The hex spells "keykey12", the key and IV under which the cipher text below was checked in
    // the padding test.
    Algorithm* des = Configured(Des, "6b6d092a6f08ddbb", "6b6d092a6f08ddbb", kCbc, kPkcs7);
    const std::string cipher = Unhex("60bec272d0be8824b89ffcd607a0341824015ce9e00492c3");
    // Cut short of a block.
    EXPECT_EQ(zentu::test::Raised([&] { ReadThrough(Decryptor(des), cipher.substr(0, 20)); }),
              "CryptographicException: Length of the data to decrypt is invalid.");
    // Under another key (not only in the parity bits, which DES ignores) the padding does not check out.
    Algorithm* wrong = Configured(Des, "4b65796b65793132", "6b6d092a6f08ddbb", kCbc, kPkcs7);
    EXPECT_EQ(zentu::test::Raised([&] { ReadThrough(Decryptor(wrong), cipher); }),
              "CryptographicException: Padding is invalid and cannot be removed.");

    // Write mode: the error comes from Close, after the inner stream was closed.
    Memory* sink = New_System_IO_MemoryStream();
    Crypto* crypto =
        New_System_Security_Cryptography_CryptoStream_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
            reinterpret_cast<Stream*>(sink), Decryptor(wrong), kWrite);
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(crypto, ByteArray(cipher), 0,
                                                             static_cast<int32_t>(cipher.size()));
    // Deciphering under the wrong key cannot be noticed while blocks arrive; the padding is
    // examined only at the final block, which Close triggers.
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_IO_Stream_Close(crypto); }), "CryptographicException");
    // A closed MemoryStream reports that it cannot be read, so false shows that the sink was
    // closed although Close raised.
    EXPECT_FALSE(CallVirtual_System_IO_Stream_get_CanRead(sink));
    // The transform starts over after a failure: the same decryptor reads good text afterwards.
    ManagedObject* decryptor = Decryptor(des);
    // 12 bytes are one and a half DES blocks, so this attempt fails with half a block left inside
    // the decryptor.
    EXPECT_EQ(CaughtClass([&] { ReadThrough(decryptor, cipher.substr(0, 12)); }), "CryptographicException");
    // The leftover bytes and the chaining value must both be gone, or this text, which starts
    // again from the IV, would come out wrong.
    EXPECT_EQ(ReadThrough(decryptor, cipher), "hello cipher world");
}

// Covers the behaviour of the stream itself: what each mode permits, when bytes reach the sink,
// and how the final block is written exactly once.
TEST_F(CorlibTest, CryptoStreamModesAndFinalBlock)
{
    // A Base64 payload under AES-256-CBC with a zero IV, deciphered through a write-mode stream into memory.
    Algorithm* aes = Aes();
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_KeySize_Int32(aes, 256);
    // 32 characters give the 32 bytes that match the key size of 256 set above.
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(
        aes, ByteArray("0123456789abcdef0123456789abcdef"));
    CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_set_IV_ByteArray(aes, ByteArray(std::string(16, '\0')));
    // The 44 Base64 characters decode to 32 bytes, two AES blocks. The text inside has exactly 16
    // bytes, so the second block is all padding.
    ManagedArray* payload =
        Call_System_Convert_FromBase64String_String(S("dJdQH59lhNkWtGETCyuF7UWC6/rUSE+vrKUWkbX+zeE="));
    std::string plain = WriteThrough(Decryptor(aes), BytesOf(payload));
    // The plain bytes are decoded as UTF-8, so the last two of them, c3 a9, become one character.
    EXPECT_EQ(Text(CallVirtual_System_Text_Encoding_GetString_ByteArray(Call_System_Text_Encoding_get_UTF8(),
                                                                        ByteArray(plain))),
              "reward:ABC123 \xc3\xa9");

    Memory* sink = New_System_IO_MemoryStream();
    Crypto* crypto =
        New_System_Security_Cryptography_CryptoStream_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
            reinterpret_cast<Stream*>(sink), Encryptor(aes), kWrite);
    // The capabilities follow the mode the stream was made with: a write-mode stream cannot be
    // read, although the sink below it could be, and a CryptoStream does not seek.
    EXPECT_TRUE(CallVirtual_System_IO_Stream_get_CanWrite(crypto));
    EXPECT_FALSE(CallVirtual_System_IO_Stream_get_CanRead(crypto));
    EXPECT_FALSE(CallVirtual_System_IO_Stream_get_CanSeek(crypto));
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_IO_Stream_get_Length(crypto); }), "NotSupportedException");
    ManagedArray* buffer = ByteArray("0123456789");
    // The buffer and range are valid, so the refusal is about the mode.
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(crypto, buffer, 0, 1); }),
              "NotSupportedException");
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(crypto, buffer, 0, 10);
    // Only 10 of the 16 bytes of a block have arrived, and nothing can be enciphered before the
    // block is full.
    EXPECT_EQ(System_IO_MemoryStream_ToArray(sink, nullptr)->length, 0u) << "an incomplete block waits";
    Call_System_Security_Cryptography_CryptoStream_FlushFinalBlock(crypto);
    EXPECT_TRUE(Call_System_Security_Cryptography_CryptoStream_get_HasFlushedFinalBlock(crypto));
    // The flush adds 6 bytes of padding to the 10 waiting bytes and writes the one complete block.
    EXPECT_EQ(System_IO_MemoryStream_ToArray(sink, nullptr)->length, 16u);
    // A second final block would append another block of padding and spoil the cipher text, so it
    // raises.
    EXPECT_EQ(zentu::test::Raised([&] { Call_System_Security_Cryptography_CryptoStream_FlushFinalBlock(crypto); }),
              "NotSupportedException: FlushFinalBlock() method was called twice on a CryptoStream. It can only be "
              "called once.");
    // The negative offset is reported as such even after the final block, so the arguments are
    // still checked at that point.
    EXPECT_EQ(CaughtClass([&] { CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(crypto, buffer, -1, 2); }),
              "ArgumentOutOfRangeException");
    CallVirtual_System_IO_Stream_Close(crypto);
    // Close normally writes the final block itself. It must notice that this is already done, or
    // the length would grow to 32.
    EXPECT_EQ(System_IO_MemoryStream_ToArray(sink, nullptr)->length, 16u) << "Close after the final block adds nothing";

    // A hash as the transform: the bytes pass through and the digest is taken at the end.
    Hash* md5 = Md5();
    // Reading to the end makes the stream finish the transform, and that completes the digest.
    // Without it, reading Hash below would raise.
    EXPECT_EQ(ReadThrough(reinterpret_cast<ManagedObject*>(md5), "abc"), "abc");
    EXPECT_EQ(Hex(Call_System_Security_Cryptography_HashAlgorithm_get_Hash(md5)), "900150983cd24fb0d6963f7d28e17f72");

    EXPECT_EQ(
        CaughtClass(
            [&]
            {
                // The null stream is refused in the constructor, not at the first write.
                New_System_Security_Cryptography_CryptoStream_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
                    nullptr, Encryptor(aes), kWrite);
            }),
        "ArgumentNullException");
}

} // namespace

} // namespace corlib_cryptography_tests
