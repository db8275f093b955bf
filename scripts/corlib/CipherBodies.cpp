// System.Security.Cryptography: SymmetricAlgorithm with DES and AES (Rijndael with a 128-bit block), and
// SymmetricTransform, one direction of a cipher in CBC or ECB with None, PKCS7, Zeros, ANSIX923 or
// ISO10126 padding, over the native block ciphers.
#include <vector>

#include "mscorlib.Cryptography.gen.h"
#include "libzentu/icalls/mscorlib/System.Security.Cryptography/CryptoPrimitives.h"
#include "scripts/corlib/CryptoSupport.h"

using namespace zentu::corlib;
using zentu::icalls::mscorlib::System::Security::Cryptography::BlockCipher;
using zentu::icalls::mscorlib::System::Security::Cryptography::CipherKind;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Algorithm = System_Security_Cryptography_SymmetricAlgorithm_t;
using Transform = System_Security_Cryptography_SymmetricTransform_t;

namespace
{

constexpr int32_t kCbc = 1;
constexpr int32_t kEcb = 2;
constexpr int32_t kPaddingNone = 1;
constexpr int32_t kPkcs7 = 2;
constexpr int32_t kZeros = 3;
constexpr int32_t kAnsiX923 = 4;
constexpr int32_t kIso10126 = 5;

const char kBadKeySize[] = "Specified key is not a valid size for this algorithm.";
const char kWeakKey[] = "Specified key is a known weak key for 'DES' and cannot be used.";
const char kBadIv[] = "Specified initialization vector (IV) does not match the block size for this algorithm.";

CipherKind KindOf(int32_t cipher) { return cipher == 0 ? CipherKind::Des : CipherKind::Aes; }

// CryptographicException for a key the cipher cannot take: a length it has not, or a weak DES key.
void CheckKey(int32_t cipher, ManagedArray* key)
{
    if (!BlockCipher::IsValidKeyLength(KindOf(cipher), key->length))
        RaiseCrypto(kBadKeySize);
    if (KindOf(cipher) == CipherKind::Des && BlockCipher::IsWeakDesKey(Bytes(key)))
        RaiseCrypto(kWeakKey);
}

int32_t BlockBytes(int32_t cipher) { return static_cast<int32_t>(BlockCipher::BlockSize(KindOf(cipher))); }

} // namespace

// SymmetricAlgorithm

void System_Security_Cryptography_SymmetricAlgorithm_ctor_Int32_Int32(Algorithm* self, int32_t cipher_,
                                                                      int32_t keySize_, const ZentuMethod*)
{
    self->cipher = cipher_;
    self->KeySizeValue = keySize_;
    self->BlockSizeValue = BlockBytes(cipher_) * 8;
    self->ModeValue = kCbc;
    self->PaddingValue = kPkcs7;
}

int32_t System_Security_Cryptography_SymmetricAlgorithm_get_BlockSize(Algorithm* self, const ZentuMethod*)
{
    return self->BlockSizeValue;
}

void System_Security_Cryptography_SymmetricAlgorithm_set_BlockSize_Int32(Algorithm* self, int32_t value_,
                                                                         const ZentuMethod*)
{
    // Only the block the cipher has: 64 bits for DES, 128 for AES.
    if (value_ != BlockBytes(self->cipher) * 8)
        RaiseCrypto("Specified block size is not valid for this algorithm.");
    self->BlockSizeValue = value_;
}

int32_t System_Security_Cryptography_SymmetricAlgorithm_get_KeySize(Algorithm* self, const ZentuMethod*)
{
    return self->KeySizeValue;
}

bool System_Security_Cryptography_SymmetricAlgorithm_ValidKeySize_Int32(Algorithm* self, int32_t bitLength_,
                                                                        const ZentuMethod*)
{
    return bitLength_ > 0 && bitLength_ % 8 == 0 &&
           BlockCipher::IsValidKeyLength(KindOf(self->cipher), static_cast<size_t>(bitLength_ / 8));
}

void System_Security_Cryptography_SymmetricAlgorithm_set_KeySize_Int32(Algorithm* self, int32_t value_,
                                                                       const ZentuMethod*)
{
    if (!CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_ValidKeySize_Int32(self, value_))
        RaiseCrypto(kBadKeySize);
    self->KeySizeValue = value_;
    Wipe(self->KeyValue);
    self->KeyValue = nullptr;
}

ManagedArray* System_Security_Cryptography_SymmetricAlgorithm_get_Key(Algorithm* self, const ZentuMethod*)
{
    if (self->KeyValue == nullptr)
        CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_GenerateKey(self);
    return CloneBytes(self->KeyValue);
}

void System_Security_Cryptography_SymmetricAlgorithm_set_Key_ByteArray(Algorithm* self, ManagedArray* value_,
                                                                       const ZentuMethod*)
{
    if (value_ == nullptr)
        corlib::RaiseArgumentNull("value");
    CheckKey(self->cipher, value_);
    Wipe(self->KeyValue);
    self->KeyValue = CloneBytes(value_);
    self->KeySizeValue = static_cast<int32_t>(value_->length * 8);
}

ManagedArray* System_Security_Cryptography_SymmetricAlgorithm_get_IV(Algorithm* self, const ZentuMethod*)
{
    if (self->IVValue == nullptr)
        CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_GenerateIV(self);
    return CloneBytes(self->IVValue);
}

void System_Security_Cryptography_SymmetricAlgorithm_set_IV_ByteArray(Algorithm* self, ManagedArray* value_,
                                                                      const ZentuMethod*)
{
    if (value_ == nullptr)
        corlib::RaiseArgumentNull("value");
    if (static_cast<int32_t>(value_->length) != self->BlockSizeValue / 8)
        RaiseCrypto(kBadIv);
    self->IVValue = CloneBytes(value_);
}

int32_t System_Security_Cryptography_SymmetricAlgorithm_get_Mode(Algorithm* self, const ZentuMethod*)
{
    return self->ModeValue;
}

void System_Security_Cryptography_SymmetricAlgorithm_set_Mode_System_Security_Cryptography_CipherMode(
    Algorithm* self, int32_t value_, const ZentuMethod*)
{
    if (value_ != kCbc && value_ != kEcb)
        RaiseCrypto("Specified cipher mode is not valid for this algorithm.");
    self->ModeValue = value_;
}

int32_t System_Security_Cryptography_SymmetricAlgorithm_get_Padding(Algorithm* self, const ZentuMethod*)
{
    return self->PaddingValue;
}

void System_Security_Cryptography_SymmetricAlgorithm_set_Padding_System_Security_Cryptography_PaddingMode(
    Algorithm* self, int32_t value_, const ZentuMethod*)
{
    if (value_ < kPaddingNone || value_ > kIso10126)
        RaiseCrypto("Specified padding mode is not valid for this algorithm.");
    self->PaddingValue = value_;
}

void System_Security_Cryptography_SymmetricAlgorithm_GenerateKey(Algorithm* self, const ZentuMethod*)
{
    ManagedArray* key = NewRandomBytes(self->KeySizeValue / 8);
    while (KindOf(self->cipher) == CipherKind::Des && BlockCipher::IsWeakDesKey(Bytes(key)))
        key = NewRandomBytes(self->KeySizeValue / 8);
    Wipe(self->KeyValue);
    self->KeyValue = key;
}

void System_Security_Cryptography_SymmetricAlgorithm_GenerateIV(Algorithm* self, const ZentuMethod*)
{
    self->IVValue = NewRandomBytes(self->BlockSizeValue / 8);
}

ManagedObject* System_Security_Cryptography_SymmetricAlgorithm_CreateEncryptor_ByteArray_ByteArray(
    Algorithm* self, ManagedArray* rgbKey_, ManagedArray* rgbIV_, const ZentuMethod*)
{
    return reinterpret_cast<ManagedObject*>(
        New_System_Security_Cryptography_SymmetricTransform_System_Security_Cryptography_SymmetricAlgorithm_Boolean_ByteArray_ByteArray(
            self, true, rgbKey_, rgbIV_));
}

ManagedObject* System_Security_Cryptography_SymmetricAlgorithm_CreateDecryptor_ByteArray_ByteArray(
    Algorithm* self, ManagedArray* rgbKey_, ManagedArray* rgbIV_, const ZentuMethod*)
{
    return reinterpret_cast<ManagedObject*>(
        New_System_Security_Cryptography_SymmetricTransform_System_Security_Cryptography_SymmetricAlgorithm_Boolean_ByteArray_ByteArray(
            self, false, rgbKey_, rgbIV_));
}

ManagedObject* System_Security_Cryptography_SymmetricAlgorithm_CreateEncryptor(Algorithm* self, const ZentuMethod*)
{
    ManagedArray* key = CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_Key(self);
    ManagedArray* iv = CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_IV(self);
    return CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_CreateEncryptor_ByteArray_ByteArray(self, key,
                                                                                                           iv);
}

ManagedObject* System_Security_Cryptography_SymmetricAlgorithm_CreateDecryptor(Algorithm* self, const ZentuMethod*)
{
    ManagedArray* key = CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_Key(self);
    ManagedArray* iv = CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_get_IV(self);
    return CallVirtual_System_Security_Cryptography_SymmetricAlgorithm_CreateDecryptor_ByteArray_ByteArray(self, key,
                                                                                                           iv);
}

void System_Security_Cryptography_SymmetricAlgorithm_Clear(Algorithm* self, const ZentuMethod*)
{
    Wipe(self->KeyValue);
    Wipe(self->IVValue);
    self->KeyValue = nullptr;
    self->IVValue = nullptr;
}

void System_Security_Cryptography_SymmetricAlgorithm_Dispose(Algorithm* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_SymmetricAlgorithm_Clear(self);
}

// The algorithms: DES with an 8-byte key, Rijndael and Aes with a 32-byte key by default.

void System_Security_Cryptography_DES_ctor(System_Security_Cryptography_DES_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_SymmetricAlgorithm_ctor_Int32_Int32(self, 0, 64);
}
System_Security_Cryptography_DES_t* System_Security_Cryptography_DES_Create(const ZentuMethod*)
{
    return New_System_Security_Cryptography_DESCryptoServiceProvider();
}
bool System_Security_Cryptography_DES_IsWeakKey_ByteArray(ManagedArray* rgbKey_, const ZentuMethod*)
{
    if (rgbKey_ == nullptr)
        corlib::RaiseArgumentNull("rgbKey");
    if (rgbKey_->length != 8)
        RaiseCrypto(kBadKeySize);
    return BlockCipher::IsWeakDesKey(Bytes(rgbKey_));
}
void System_Security_Cryptography_DESCryptoServiceProvider_ctor(
    System_Security_Cryptography_DESCryptoServiceProvider_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_DES_ctor(self);
}

void System_Security_Cryptography_Rijndael_ctor(System_Security_Cryptography_Rijndael_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_SymmetricAlgorithm_ctor_Int32_Int32(self, 1, 256);
}
System_Security_Cryptography_Rijndael_t* System_Security_Cryptography_Rijndael_Create(const ZentuMethod*)
{
    return New_System_Security_Cryptography_RijndaelManaged();
}
void System_Security_Cryptography_RijndaelManaged_ctor(System_Security_Cryptography_RijndaelManaged_t* self,
                                                       const ZentuMethod*)
{
    Call_System_Security_Cryptography_Rijndael_ctor(self);
}

void System_Security_Cryptography_Aes_ctor(System_Security_Cryptography_Aes_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_SymmetricAlgorithm_ctor_Int32_Int32(self, 1, 256);
}
System_Security_Cryptography_Aes_t* System_Security_Cryptography_Aes_Create(const ZentuMethod*)
{
    return New_System_Security_Cryptography_AesManaged();
}
void System_Security_Cryptography_AesManaged_ctor(System_Security_Cryptography_AesManaged_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_Aes_ctor(self);
}

// SymmetricTransform

namespace
{

void CheckOpen(Transform* self)
{
    if (self->disposed)
        RaiseDisposed("SymmetricTransform");
}

// Padding that decrypting takes off again, so the last block must wait for the final call.
bool RemovesPadding(Transform* self)
{
    return !self->encrypt && self->padding != kPaddingNone && self->padding != kZeros;
}

// Runs whole blocks of `src` through the cipher into `dst` (separate buffers), chaining in CBC.
void Crypt(Transform* self, uint8_t* dst, const uint8_t* src, size_t length)
{
    BlockCipher cipher;
    cipher.SetKey(KindOf(self->cipher), self->encrypt, Bytes(self->key), self->key->length);
    if (self->mode == kEcb)
    {
        cipher.Apply(dst, src, length);
        return;
    }
    const size_t block = static_cast<size_t>(self->blockBytes);
    uint8_t* chain = Bytes(self->chain);
    uint8_t work[32];
    for (size_t at = 0; at < length; at += block)
    {
        if (self->encrypt)
        {
            for (size_t i = 0; i < block; ++i)
                work[i] = src[at + i] ^ chain[i];
            cipher.Apply(dst + at, work, block);
            std::memcpy(chain, dst + at, block);
        }
        else
        {
            cipher.Apply(work, src + at, block);
            for (size_t i = 0; i < block; ++i)
                dst[at + i] = work[i] ^ chain[i];
            std::memcpy(chain, src + at, block);
        }
    }
    std::memset(work, 0, sizeof(work));
}

// Back to the start of a message: the IV as the chain, nothing held.
void Reset(Transform* self)
{
    std::memcpy(Bytes(self->chain), Bytes(self->iv), static_cast<size_t>(self->blockBytes));
    Wipe(self->held);
    self->holding = false;
}

// The held block (when there is one) followed by the input bytes.
std::vector<uint8_t> Pending(Transform* self, ManagedArray* input, int32_t offset, int32_t count)
{
    std::vector<uint8_t> data;
    data.reserve(static_cast<size_t>(count) + static_cast<size_t>(self->blockBytes));
    if (self->holding)
        data.insert(data.end(), Bytes(self->held), Bytes(self->held) + self->blockBytes);
    data.insert(data.end(), Bytes(input) + offset, Bytes(input) + offset + count);
    return data;
}

void WipeBytes(std::vector<uint8_t>& bytes) { std::fill(bytes.begin(), bytes.end(), 0); }

} // namespace

void System_Security_Cryptography_SymmetricTransform_ctor_System_Security_Cryptography_SymmetricAlgorithm_Boolean_ByteArray_ByteArray(
    Transform* self, Algorithm* algorithm_, bool encrypt_, ManagedArray* key_, ManagedArray* iv_, const ZentuMethod*)
{
    zentu::gen::NotNull(algorithm_);
    if (key_ == nullptr)
        corlib::RaiseArgumentNull("rgbKey");
    CheckKey(algorithm_->cipher, key_);
    self->cipher = algorithm_->cipher;
    self->encrypt = encrypt_;
    self->mode = algorithm_->ModeValue;
    self->padding = algorithm_->PaddingValue;
    self->blockBytes = BlockBytes(self->cipher);
    if (iv_ == nullptr)
        iv_ = self->mode == kEcb ? NewByteArray(self->blockBytes) : NewRandomBytes(self->blockBytes);
    else if (static_cast<int32_t>(iv_->length) != self->blockBytes)
        RaiseCrypto(kBadIv);
    self->key = CloneBytes(key_);
    self->iv = CloneBytes(iv_);
    self->chain = CloneBytes(iv_);
    self->held = NewByteArray(self->blockBytes);
    self->holding = false;
}

int32_t System_Security_Cryptography_SymmetricTransform_get_InputBlockSize(Transform* self, const ZentuMethod*)
{
    return self->blockBytes;
}
int32_t System_Security_Cryptography_SymmetricTransform_get_OutputBlockSize(Transform* self, const ZentuMethod*)
{
    return self->blockBytes;
}
bool System_Security_Cryptography_SymmetricTransform_get_CanTransformMultipleBlocks(Transform*, const ZentuMethod*)
{
    return true;
}
bool System_Security_Cryptography_SymmetricTransform_get_CanReuseTransform(Transform*, const ZentuMethod*)
{
    return true;
}

int32_t System_Security_Cryptography_SymmetricTransform_TransformBlock_ByteArray_Int32_Int32_ByteArray_Int32(
    Transform* self, ManagedArray* inputBuffer_, int32_t inputOffset_, int32_t inputCount_, ManagedArray* outputBuffer_,
    int32_t outputOffset_, const ZentuMethod*)
{
    CheckTransformRange(inputBuffer_, "inputBuffer", inputOffset_, "inputOffset", inputCount_, "inputCount");
    if (outputBuffer_ == nullptr)
        corlib::RaiseArgumentNull("outputBuffer");
    if (outputOffset_ < 0)
        corlib::RaiseOutOfRange("outputOffset", "Non-negative number required.");
    CheckOpen(self);
    if (inputCount_ % self->blockBytes != 0)
        RaiseCrypto("The input data is not a complete block.");
    if (inputCount_ == 0)
        return 0;
    // A decryptor that removes padding gives out the block it held and keeps the new last one.
    bool hold = RemovesPadding(self);
    int32_t written = hold ? inputCount_ + (self->holding ? 0 : -self->blockBytes) : inputCount_;
    if (static_cast<uint64_t>(outputOffset_) + static_cast<uint64_t>(written) > outputBuffer_->length)
        corlib::RaiseArgument("outputBuffer", "The output buffer is too small for the transformed blocks.");
    std::vector<uint8_t> data = Pending(self, inputBuffer_, inputOffset_, inputCount_);
    if (hold)
    {
        std::memcpy(Bytes(self->held), data.data() + data.size() - self->blockBytes,
                    static_cast<size_t>(self->blockBytes));
        self->holding = true;
    }
    Crypt(self, Bytes(outputBuffer_) + outputOffset_, data.data(), static_cast<size_t>(written));
    WipeBytes(data);
    return written;
}

ManagedArray* System_Security_Cryptography_SymmetricTransform_TransformFinalBlock_ByteArray_Int32_Int32(
    Transform* self, ManagedArray* inputBuffer_, int32_t inputOffset_, int32_t inputCount_, const ZentuMethod*)
{
    CheckTransformRange(inputBuffer_, "inputBuffer", inputOffset_, "inputOffset", inputCount_, "inputCount");
    CheckOpen(self);
    const size_t block = static_cast<size_t>(self->blockBytes);
    std::vector<uint8_t> data = Pending(self, inputBuffer_, inputOffset_, inputCount_);
    if (self->encrypt)
    {
        size_t rest = data.size() % block;
        size_t pad = 0;
        if (self->padding == kPaddingNone)
        {
            if (rest != 0)
            {
                Reset(self);
                RaiseCrypto("Length of the data to encrypt is invalid.");
            }
        }
        else if (self->padding == kZeros)
            pad = rest == 0 ? 0 : block - rest;
        else
            pad = block - rest;
        size_t plain = data.size();
        data.resize(plain + pad, 0);
        if (self->padding == kIso10126 && pad > 1)
        {
            ManagedArray* noise = NewRandomBytes(static_cast<int32_t>(pad - 1));
            std::memcpy(data.data() + plain, Bytes(noise), pad - 1);
        }
        if (self->padding == kPkcs7)
            std::fill(data.begin() + static_cast<ptrdiff_t>(plain), data.end(), static_cast<uint8_t>(pad));
        else if (pad > 0 && self->padding != kZeros)
            data.back() = static_cast<uint8_t>(pad);
        ManagedArray* result = NewByteArray(static_cast<int32_t>(data.size()));
        Crypt(self, Bytes(result), data.data(), data.size());
        WipeBytes(data);
        Reset(self);
        return result;
    }

    if (data.size() % block != 0)
    {
        Reset(self);
        RaiseCrypto("Length of the data to decrypt is invalid.");
    }
    std::vector<uint8_t> plain(data.size());
    Crypt(self, plain.data(), data.data(), data.size());
    Reset(self);
    size_t keep = plain.size();
    if (RemovesPadding(self) && !plain.empty())
    {
        size_t pad = plain.back();
        bool valid = pad >= 1 && pad <= block;
        for (size_t i = 1; valid && i < pad; ++i)
        {
            uint8_t b = plain[plain.size() - 1 - i];
            if ((self->padding == kPkcs7 && b != pad) || (self->padding == kAnsiX923 && b != 0))
                valid = false;
        }
        if (!valid)
        {
            WipeBytes(plain);
            RaiseCrypto("Padding is invalid and cannot be removed.");
        }
        keep -= pad;
    }
    ManagedArray* result = NewByteArrayOf(plain.data(), keep);
    WipeBytes(plain);
    return result;
}

void System_Security_Cryptography_SymmetricTransform_Dispose(Transform* self, const ZentuMethod*)
{
    Wipe(self->key);
    Wipe(self->chain);
    Wipe(self->held);
    self->disposed = true;
}
