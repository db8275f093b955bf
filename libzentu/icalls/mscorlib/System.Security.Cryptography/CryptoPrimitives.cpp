/*
 * Runs digests, HMACs, random bytes and single-direction block ciphers by passing the work to
 * nettle and the OS random source. Digest calls keep nothing between them: each copies the
 * caller's state bytes into an aligned buffer, runs one nettle step and copies the result back, so
 * the order is Init, Update as often as needed, then Final, with the same kind throughout. The
 * cipher instead holds its key schedule in the object, and SetKey must succeed before Apply does
 * any work.
 */
#include "libzentu/icalls/mscorlib/System.Security.Cryptography/CryptoPrimitives.h"

#include <cstring>

#include <nettle/aes.h>
#include <nettle/des.h>
#include <nettle/hmac.h>
#include <nettle/nettle-meta.h>

#include "libzentu/os/Random.h"

namespace zentu::icalls::mscorlib::System::Security::Cryptography
{

namespace
{

// Whatever is neither Md5 nor Sha1 ends up as SHA-256, so a raw integer has to pass IsKnown before
// it is cast to DigestKind.
const nettle_hash& HashOf(DigestKind kind)
{
    switch (kind)
    {
    case DigestKind::Md5:
        return nettle_md5;
    case DigestKind::Sha1:
        return nettle_sha1;
    case DigestKind::Sha256:
        break;
    }
    return nettle_sha256;
}

// The widest context of the digests above, aligned for any of them; the state bytes are copied through
// it because the managed byte array that keeps them promises no alignment.
struct AlignedContexts
{
    // Room for three contexts, the most that one call needs (HMAC), at up to 256 bytes each.
    alignas(16) unsigned char bytes[3 * 256];
};
// A digest added to HashOf belongs in this check too, or its contexts could overrun the buffer.
static_assert(sizeof(sha256_ctx) <= 256 && sizeof(sha1_ctx) <= 256 && sizeof(md5_ctx) <= 256);

// Runs `step` on the aligned copy of `count` contexts held in `state`, then stores them back.
template <typename F>
void WithContexts(DigestKind kind, uint8_t* state, size_t count, F step)
{
    const nettle_hash& hash = HashOf(kind);
    AlignedContexts contexts;
    // Contexts are packed at a stride of context_size. That is the sizeof of a C struct and so a
    // multiple of its alignment, which keeps the second and third contexts aligned as well.
    std::memcpy(contexts.bytes, state, count * hash.context_size);
    step(hash, contexts.bytes);
    std::memcpy(state, contexts.bytes, count * hash.context_size);
    std::memset(contexts.bytes, 0, sizeof(contexts.bytes));
}

} // namespace

// The bounds mirror the DigestKind values 0 to 2 and must grow with them.
bool Digests::IsKnown(int32_t kind) { return kind >= 0 && kind <= 2; }
size_t Digests::DigestSize(DigestKind kind) { return HashOf(kind).digest_size; }
size_t Digests::BlockSize(DigestKind kind) { return HashOf(kind).block_size; }
size_t Digests::StateSize(DigestKind kind) { return HashOf(kind).context_size; }
// Three contexts, matching the offsets 0, context_size and 2 * context_size used by the HMAC
// calls.
size_t Digests::HmacStateSize(DigestKind kind) { return 3 * HashOf(kind).context_size; }

void Digests::Init(DigestKind kind, uint8_t* state)
{
    WithContexts(kind, state, 1, [](const nettle_hash& hash, unsigned char* ctx) { hash.init(ctx); });
}

void Digests::Update(DigestKind kind, uint8_t* state, const uint8_t* data, size_t length)
{
    WithContexts(kind, state, 1, [&](const nettle_hash& hash, unsigned char* ctx) { hash.update(ctx, length, data); });
}

void Digests::Final(DigestKind kind, uint8_t* state, uint8_t* digest)
{
    WithContexts(kind, state, 1,
                 [&](const nettle_hash& hash, unsigned char* ctx) { hash.digest(ctx, hash.digest_size, digest); });
}

// The HMAC state: the outer context, the inner one, then the running one.
void Digests::HmacInit(DigestKind kind, uint8_t* state, const uint8_t* key, size_t keyLength)
{
    WithContexts(kind, state, 3,
                 [&](const nettle_hash& hash, unsigned char* ctx)
                 { hmac_set_key(ctx, ctx + hash.context_size, ctx + 2 * hash.context_size, &hash, keyLength, key); });
}

void Digests::HmacUpdate(DigestKind kind, uint8_t* state, const uint8_t* data, size_t length)
{
    // Only the third context takes in data; the outer and inner ones stay as the key left them,
    // which lets HmacFinal start over without the key.
    WithContexts(kind, state, 3,
                 [&](const nettle_hash& hash, unsigned char* ctx)
                 { hmac_update(ctx + 2 * hash.context_size, &hash, length, data); });
}

void Digests::HmacFinal(DigestKind kind, uint8_t* state, uint8_t* digest)
{
    // nettle finishes the running hash, passes its result through the outer context and then
    // copies the inner context over the running one.
    WithContexts(
        kind, state, 3,
        [&](const nettle_hash& hash, unsigned char* ctx)
        { hmac_digest(ctx, ctx + hash.context_size, ctx + 2 * hash.context_size, &hash, hash.digest_size, digest); });
}

// On false the buffer's contents must not be used. The source is opened before the provider is
// fetched, and a null provider fails without a fill being tried.
bool RandomBytes(uint8_t* buffer, size_t length)
{
    os::ZentuOsRandomOpen();
    void* provider = os::ZentuOsRandomGetProvider();
    return provider != nullptr && os::ZentuOsRandomFill(provider, length, buffer);
}

size_t BlockCipher::BlockSize(CipherKind kind) { return kind == CipherKind::Des ? DES_BLOCK_SIZE : AES_BLOCK_SIZE; }

bool BlockCipher::IsValidKeyLength(CipherKind kind, size_t length)
{
    if (kind == CipherKind::Des)
        return length == DES_KEY_SIZE;
    return length == AES128_KEY_SIZE || length == AES192_KEY_SIZE || length == AES256_KEY_SIZE;
}

// Reads eight bytes unconditionally, so the key length must be checked beforehand.
bool BlockCipher::IsWeakDesKey(const uint8_t* key)
{
    // The weak keys, then the semi-weak pairs, with their parity bits set as usually written.
    static constexpr uint64_t kWeak[] = {
        0x0101010101010101, 0xFEFEFEFEFEFEFEFE, 0xE0E0E0E0F1F1F1F1, 0x1F1F1F1F0E0E0E0E,
        0x011F011F010E010E, 0x1F011F010E010E01, 0x01E001E001F101F1, 0xE001E001F101F101,
        0x01FE01FE01FE01FE, 0xFE01FE01FE01FE01, 0x1FE01FE00EF10EF1, 0xE01FE01FF10EF10E,
        0x1FFE1FFE0EFE0EFE, 0xFE1FFE1FFE0EFE0E, 0xE0FEE0FEF1FEF1FE, 0xFEE0FEE0FEF1FEF1,
    };
    uint64_t value = 0;
    // Packs the key with its first byte highest, to match the table's notation, and clears each
    // byte's lowest bit, the parity bit. The table entries are masked likewise: 1E1E1E1E0F0F0F0F
    // becomes 1E1E1E1E0E0E0E0E and so matches 1F1F1F1F0E0E0E0E.
    for (size_t i = 0; i < DES_KEY_SIZE; ++i)
        value = (value << 8) | (key[i] & 0xFE);
    for (uint64_t weak : kWeak)
        if ((weak & 0xFEFEFEFEFEFEFEFE) == value)
            return true;
    return false;
}

bool BlockCipher::SetKey(CipherKind kind, bool encrypt, const uint8_t* key, size_t length)
{
    // Cleared first, so that a refused key leaves Apply doing nothing instead of working on with
    // the previous key.
    keyLength_ = 0;
    if (!IsValidKeyLength(kind, length))
        return false;
    kind_ = kind;
    // For DES one schedule serves both directions and this flag alone picks the function in Apply.
    // AES schedules differ by direction, so the flag must stay the one the schedule was made with.
    encrypt_ = encrypt;
    keyLength_ = length;
    if (kind == CipherKind::Des)
    {
        // The answer only reports a weak key; the schedule is made either way.
        des_set_key(reinterpret_cast<des_ctx*>(context_), key);
        return true;
    }
    static_assert(sizeof(aes256_ctx) <= sizeof(context_) && sizeof(des_ctx) <= sizeof(context_));
    switch (length)
    {
    case AES128_KEY_SIZE:
        (encrypt ? aes128_set_encrypt_key : aes128_set_decrypt_key)(reinterpret_cast<aes128_ctx*>(context_), key);
        break;
    case AES192_KEY_SIZE:
        (encrypt ? aes192_set_encrypt_key : aes192_set_decrypt_key)(reinterpret_cast<aes192_ctx*>(context_), key);
        break;
    // Only 32 bytes can get here, as IsValidKeyLength has turned away the other lengths.
    default:
        (encrypt ? aes256_set_encrypt_key : aes256_set_decrypt_key)(reinterpret_cast<aes256_ctx*>(context_), key);
        break;
    }
    return true;
}

void BlockCipher::Apply(uint8_t* dst, const uint8_t* src, size_t length) const
{
    // Without a key, or with no data, dst is left untouched and the caller gets no sign of it.
    if (keyLength_ == 0 || length == 0)
        return;
    if (kind_ == CipherKind::Des)
    {
        auto* ctx = reinterpret_cast<const des_ctx*>(context_);
        (encrypt_ ? des_encrypt : des_decrypt)(ctx, length, dst, src);
        return;
    }
    // The key length tells which context type SetKey built in context_, so these cases must pair
    // up with the ones there.
    switch (keyLength_)
    {
    case AES128_KEY_SIZE:
        (encrypt_ ? aes128_encrypt : aes128_decrypt)(reinterpret_cast<const aes128_ctx*>(context_), length, dst, src);
        break;
    case AES192_KEY_SIZE:
        (encrypt_ ? aes192_encrypt : aes192_decrypt)(reinterpret_cast<const aes192_ctx*>(context_), length, dst, src);
        break;
    default:
        (encrypt_ ? aes256_encrypt : aes256_decrypt)(reinterpret_cast<const aes256_ctx*>(context_), length, dst, src);
        break;
    }
}

} // namespace zentu::icalls::mscorlib::System::Security::Cryptography
