// Natives of the class library's hashes and block ciphers, over nettle: digests and HMAC with a state
// that the managed side keeps as bytes between calls, and DES and AES blocks in ECB (the managed side
// chains blocks and pads).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::icalls::mscorlib::System::Security::Cryptography
{

enum class DigestKind : int32_t
{
    Md5 = 0,
    Sha1 = 1,
    Sha256 = 2,
};

struct Digests
{
    // False for a kind that is none of the above.
    static bool IsKnown(int32_t kind);
    // Digest length in bytes, and the block length the HMAC key is measured against.
    static size_t DigestSize(DigestKind kind);
    static size_t BlockSize(DigestKind kind);
    // The length of the state bytes of a plain digest, and of an HMAC (its inner, outer and running
    // contexts).
    static size_t StateSize(DigestKind kind);
    static size_t HmacStateSize(DigestKind kind);

    // `state` holds StateSize (or HmacStateSize) bytes at any alignment; the calls copy it through an
    // aligned context. A key longer than the block is hashed first, as HMAC prescribes.
    static void Init(DigestKind kind, uint8_t* state);
    static void Update(DigestKind kind, uint8_t* state, const uint8_t* data, size_t length);
    // Writes DigestSize bytes and leaves the state initialised again.
    static void Final(DigestKind kind, uint8_t* state, uint8_t* digest);
    static void HmacInit(DigestKind kind, uint8_t* state, const uint8_t* key, size_t keyLength);
    static void HmacUpdate(DigestKind kind, uint8_t* state, const uint8_t* data, size_t length);
    // Writes DigestSize bytes and leaves the state keyed and ready for the next message.
    static void HmacFinal(DigestKind kind, uint8_t* state, uint8_t* digest);
};

// Fills `length` bytes from the OS layer's random source; false when it could not.
bool RandomBytes(uint8_t* buffer, size_t length);

enum class CipherKind : int32_t
{
    Des = 0,
    Aes = 1,
};

// One keyed block cipher, in one direction; it lives on the caller's stack.
class BlockCipher
{
public:
    // Block length in bytes: 8 for DES, 16 for AES.
    static size_t BlockSize(CipherKind kind);
    // True when the key length fits the cipher: 8 bytes for DES, 16, 24 or 32 for AES.
    static bool IsValidKeyLength(CipherKind kind, size_t length);
    // True for the four weak and twelve semi-weak DES keys (parity bits ignored).
    static bool IsWeakDesKey(const uint8_t* key);

    // False (and the cipher unusable) when the key length does not fit.
    bool SetKey(CipherKind kind, bool encrypt, const uint8_t* key, size_t length);
    // Enciphers or deciphers `length` bytes, a whole number of blocks; `dst` may equal `src`.
    void Apply(uint8_t* dst, const uint8_t* src, size_t length) const;

private:
    alignas(16) unsigned char context_[512];
    CipherKind kind_ = CipherKind::Des;
    bool encrypt_ = true;
    size_t keyLength_ = 0;
};

} // namespace zentu::icalls::mscorlib::System::Security::Cryptography
