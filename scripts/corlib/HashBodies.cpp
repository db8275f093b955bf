// System.Security.Cryptography: HashAlgorithm with MD5, SHA-1 and SHA-256 and their HMACs over the
// native digests. The running state lives in the managed `state` bytes, so a hash can be fed in pieces;
// finishing it leaves the state ready for the next message (an HMAC keeps its key).
#include "mscorlib.Cryptography.gen.h"
#include "mscorlib.IO.gen.h"
#include "libzentu/icalls/mscorlib/System.Security.Cryptography/CryptoPrimitives.h"
#include "scripts/corlib/CryptoSupport.h"

using namespace zentu::corlib;
using zentu::icalls::mscorlib::System::Security::Cryptography::DigestKind;
using zentu::icalls::mscorlib::System::Security::Cryptography::Digests;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Hash = System_Security_Cryptography_HashAlgorithm_t;
using Keyed = System_Security_Cryptography_KeyedHashAlgorithm_t;

namespace zentu::corlib
{

// The array is allocated first and filled in place. A generator failure raises before the return,
// so a caller cannot end up with a key of unfilled bytes. The length is cast to size_t for the
// native fill, so it must not be negative.
ManagedArray* NewRandomBytes(int32_t length)
{
    ManagedArray* bytes = NewByteArray(length);
    if (!zentu::icalls::mscorlib::System::Security::Cryptography::RandomBytes(Bytes(bytes),
                                                                              static_cast<size_t>(length)))
        RaiseCrypto("The random number generator failed.");
    return bytes;
}

// Accepts a range when offset and count are not negative and offset + count does not pass the end
// of the buffer. The parameter names come from the caller so that the exception names the argument
// as the public method spells it. An empty range at the very end is valid: offset 10 and count 0
// pass for a 10-byte buffer.
void CheckTransformRange(ManagedArray* buffer, const char* bufferName, int32_t offset, const char* offsetName,
                         int32_t count, const char* countName)
{
    // This has to come first, because the checks below read buffer->length.
    if (buffer == nullptr)
        ::corlib::RaiseArgumentNull(bufferName);
    if (offset < 0)
        ::corlib::RaiseOutOfRange(offsetName, "Non-negative number required.");
    // The sign is tested before the cast, since a negative count would turn into a huge unsigned
    // number. A count larger than the whole buffer is reported against the count argument,
    // whatever the offset is.
    if (count < 0 || static_cast<uint64_t>(count) > buffer->length)
        ::corlib::RaiseArgument(countName, "Value was invalid.");
    // Both values are known to be non-negative here, and the sum is taken in 64 bits so it cannot
    // wrap. With a 10-byte buffer, offset 8 and count 4 pass the separate checks, but 8 + 4 = 12
    // exceeds 10 and raises. No single argument is at fault, so no parameter name is given.
    if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) > buffer->length)
        ::corlib::RaiseArgument(nullptr, "Offset and length were out of bounds for the array or count is greater "
                                         "than the number of elements from index to the end of the source "
                                         "collection.");
}

} // namespace zentu::corlib

namespace
{

// The cast relies on the constructor having passed the number through Digests::IsKnown before
// storing it.
DigestKind KindOf(Hash* self) { return static_cast<DigestKind>(self->algorithm); }

// Clear sets the flag this tests. Methods that feed, finish or restart the hash call it before
// touching `state`, whose bytes Clear has wiped.
void CheckOpen(Hash* self)
{
    if (self->disposed)
        RaiseDisposed("HashAlgorithm");
}

// Keys the HMAC state afresh (or starts a plain digest), forgetting anything hashed.
void Restart(Hash* self)
{
    // The keyed flag decides which family of digest calls may work on `state`. The constructor
    // sized the array for that family, so Init, Update and Final must all branch on the same flag.
    if (self->keyed)
    {
        // The cast holds because `keyed` is set to true only through the KeyedHashAlgorithm
        // constructor. KeyValue is still null when the base constructor gets here, so the state is
        // first keyed with a null key of length 0 and keyed again once set_Key has stored the real
        // one.
        ManagedArray* key = reinterpret_cast<Keyed*>(self)->KeyValue;
        Digests::HmacInit(KindOf(self), Bytes(self->state), key ? Bytes(key) : nullptr, key ? key->length : 0);
    }
    else
        Digests::Init(KindOf(self), Bytes(self->state));
    // HashValue is left alone, so the digest of the last finished message can still be read after
    // a restart.
    self->started = false;
}

// The single way into the digest for the array, stream and block methods. It does no checking of
// its own: the caller must have validated the range and called CheckOpen.
void HashBytes(Hash* self, const uint8_t* data, size_t length)
{
    // From here until Finish or Restart, set_Key refuses a new key, because bytes already mixed in
    // under the old key cannot be rekeyed. A call with length 0 counts as a start too.
    self->started = true;
    if (self->keyed)
        Digests::HmacUpdate(KindOf(self), Bytes(self->state), data, length);
    else
        Digests::Update(KindOf(self), Bytes(self->state), data, length);
}

// Finishes the hash into HashValue and answers a copy of it.
ManagedArray* Finish(Hash* self)
{
    // The final call writes the digest straight into this array, so it has to be exactly
    // DigestSize bytes, for example 32 for SHA-256.
    ManagedArray* digest = NewByteArray(static_cast<int32_t>(Digests::DigestSize(KindOf(self))));
    if (self->keyed)
        Digests::HmacFinal(KindOf(self), Bytes(self->state), Bytes(digest));
    else
        Digests::Final(KindOf(self), Bytes(self->state), Bytes(digest));
    // The message is over, so the key may be changed again before the next one.
    self->started = false;
    self->HashValue = digest;
    // HashValue keeps the original and the caller gets a separate array, so writing to the result
    // does not alter what get_Hash returns later.
    return CloneBytes(digest);
}

} // namespace

// Sets up the fields in the order they depend on each other: the algorithm number is validated,
// then stored, then used to size the state, and only then can Restart initialise it. The concrete
// hash classes reach this through their own constructors with a fixed number and keyed flag.
void System_Security_Cryptography_HashAlgorithm_ctor_Int32_Boolean(Hash* self, int32_t algorithm_, bool keyed_,
                                                                   const ZentuMethod*)
{
    // Checked before anything is stored, since KindOf casts the field without a test and the
    // digest sizes are looked up from it.
    if (!Digests::IsKnown(algorithm_))
        RaiseCrypto("Unknown hash algorithm.");
    self->algorithm = algorithm_;
    self->keyed = keyed_;
    DigestKind kind = KindOf(self);
    // DigestSize is in bytes and HashSize is in bits: SHA-256 gives 32 * 8 = 256.
    self->HashSizeValue = static_cast<int32_t>(Digests::DigestSize(kind) * 8);
    // An HMAC state has its own size. Allocating by the wrong flag would not match the HmacInit or
    // Init call that Restart makes next.
    self->state = NewByteArray(static_cast<int32_t>(keyed_ ? Digests::HmacStateSize(kind) : Digests::StateSize(kind)));
    Restart(self);
}

int32_t System_Security_Cryptography_HashAlgorithm_get_HashSize(Hash* self, const ZentuMethod*)
{
    return self->HashSizeValue;
}

ManagedArray* System_Security_Cryptography_HashAlgorithm_get_Hash(Hash* self, const ZentuMethod*)
{
    // Tested before HashValue, because Clear sets that to null as well, and a disposed object
    // should report being disposed rather than an unfinished hash.
    CheckOpen(self);
    if (self->HashValue == nullptr)
        ::corlib::Raise(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System.Security.Cryptography", "CryptographicUnexpectedOperationException",
            "Hash must be finalized before the hash value is retrieved."));
    return CloneBytes(self->HashValue);
}

// Hashes the range as the end of the current message and finishes it. There is no restart at the
// beginning, so bytes fed earlier through TransformBlock are part of the digest. Because Finish
// leaves the state ready, calls can follow one another without Initialize.
ManagedArray* System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray_Int32_Int32(
    Hash* self, ManagedArray* buffer_, int32_t offset_, int32_t count_, const ZentuMethod*)
{
    CheckTransformRange(buffer_, "buffer", offset_, "offset", count_, "count");
    CheckOpen(self);
    HashBytes(self, Bytes(buffer_) + offset_, static_cast<size_t>(count_));
    return Finish(self);
}

ManagedArray* System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray(Hash* self, ManagedArray* buffer_,
                                                                               const ZentuMethod*)
{
    // The length is read below to build the full range, so null must be caught here and not left
    // to the longer overload.
    if (buffer_ == nullptr)
        ::corlib::RaiseArgumentNull("buffer");
    return Call_System_Security_Cryptography_HashAlgorithm_ComputeHash_ByteArray_Int32_Int32(
        self, buffer_, 0, static_cast<int32_t>(buffer_->length));
}

ManagedArray* System_Security_Cryptography_HashAlgorithm_ComputeHash_System_IO_Stream(Hash* self,
                                                                                      System_IO_Stream_t* inputStream_,
                                                                                      const ZentuMethod*)
{
    CheckOpen(self);
    // One buffer serves the whole stream, so memory use does not grow with the input.
    ManagedArray* buffer = NewByteArray(4096);
    int32_t n;
    // A short read is not the end; only a result of 0 or less stops the loop, and just the n bytes
    // read are hashed. A 10000-byte stream with full reads gives 4096, 4096, 1808 and then 0. An
    // empty stream skips the loop and Finish digests no further bytes.
    while ((n = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(zentu::gen::NotNull(inputStream_), buffer, 0,
                                                                        4096)) > 0)
        HashBytes(self, Bytes(buffer), static_cast<size_t>(n));
    return Finish(self);
}

void System_Security_Cryptography_HashAlgorithm_Initialize(Hash* self, const ZentuMethod*)
{
    CheckOpen(self);
    Restart(self);
}

// A block size of one byte tells callers that input of any length may be passed, with no need to
// cut it to the digest's internal block.
int32_t System_Security_Cryptography_HashAlgorithm_get_InputBlockSize(Hash*, const ZentuMethod*) { return 1; }
int32_t System_Security_Cryptography_HashAlgorithm_get_OutputBlockSize(Hash*, const ZentuMethod*) { return 1; }
bool System_Security_Cryptography_HashAlgorithm_get_CanTransformMultipleBlocks(Hash*, const ZentuMethod*)
{
    return true;
}
// True because Finish leaves the state ready for another message.
bool System_Security_Cryptography_HashAlgorithm_get_CanReuseTransform(Hash*, const ZentuMethod*) { return true; }

// Feeds a range into the message and passes the same bytes through to the output, as a stream
// transform is expected to do. The checks all come before HashBytes, so a rejected call leaves the
// running hash as it was.
int32_t System_Security_Cryptography_HashAlgorithm_TransformBlock_ByteArray_Int32_Int32_ByteArray_Int32(
    Hash* self, ManagedArray* inputBuffer_, int32_t inputOffset_, int32_t inputCount_, ManagedArray* outputBuffer_,
    int32_t outputOffset_, const ZentuMethod*)
{
    CheckTransformRange(inputBuffer_, "inputBuffer", inputOffset_, "inputOffset", inputCount_, "inputCount");
    // The output is optional. When present it must have room for inputCount_ bytes, since that
    // many are copied; its offset is ignored when there is no output.
    if (outputBuffer_ != nullptr)
        CheckTransformRange(outputBuffer_, "outputBuffer", outputOffset_, "outputOffset", inputCount_, "inputCount");
    CheckOpen(self);
    HashBytes(self, Bytes(inputBuffer_) + inputOffset_, static_cast<size_t>(inputCount_));
    // The copy is skipped when source and destination are the same place. Ranges in one array may
    // still overlap, for example 8 bytes from offset 0 to offset 4, which is why memmove is used.
    // Hashing has already happened, so overwriting the input cannot change the digest.
    if (outputBuffer_ != nullptr && (outputBuffer_ != inputBuffer_ || outputOffset_ != inputOffset_))
        std::memmove(Bytes(outputBuffer_) + outputOffset_, Bytes(inputBuffer_) + inputOffset_,
                     static_cast<size_t>(inputCount_));
    return inputCount_;
}

// Hashes the last range, which may be empty, and ends the message. The return value is a copy of
// the input range, not the digest.
ManagedArray* System_Security_Cryptography_HashAlgorithm_TransformFinalBlock_ByteArray_Int32_Int32(
    Hash* self, ManagedArray* inputBuffer_, int32_t inputOffset_, int32_t inputCount_, const ZentuMethod*)
{
    CheckTransformRange(inputBuffer_, "inputBuffer", inputOffset_, "inputOffset", inputCount_, "inputCount");
    CheckOpen(self);
    HashBytes(self, Bytes(inputBuffer_) + inputOffset_, static_cast<size_t>(inputCount_));
    // The returned copy is dropped; the digest stays in HashValue for get_Hash.
    Finish(self);
    return NewByteArrayOf(Bytes(inputBuffer_) + inputOffset_, static_cast<size_t>(inputCount_));
}

// Wipes the arrays in place before the reference to the digest is dropped; afterwards the old
// digest array could no longer be reached from here. Copies handed out earlier are separate arrays
// and keep their contents. The object cannot be reopened, since nothing here resets `disposed`.
void System_Security_Cryptography_HashAlgorithm_Clear(Hash* self, const ZentuMethod*)
{
    Wipe(self->state);
    Wipe(self->HashValue);
    if (self->keyed)
        Wipe(reinterpret_cast<Keyed*>(self)->KeyValue);
    self->HashValue = nullptr;
    self->disposed = true;
}

void System_Security_Cryptography_HashAlgorithm_Dispose(Hash* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HashAlgorithm_Clear(self);
}

// The algorithms: 0 MD5, 1 SHA-1, 2 SHA-256.

void System_Security_Cryptography_MD5_ctor(System_Security_Cryptography_MD5_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HashAlgorithm_ctor_Int32_Boolean(self, 0, false);
}
// The base class is what callers ask for, but the object made is the provider subclass, whose
// constructor chains back through the MD5 constructor.
System_Security_Cryptography_MD5_t* System_Security_Cryptography_MD5_Create(const ZentuMethod*)
{
    return New_System_Security_Cryptography_MD5CryptoServiceProvider();
}
void System_Security_Cryptography_MD5CryptoServiceProvider_ctor(
    System_Security_Cryptography_MD5CryptoServiceProvider_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_MD5_ctor(self);
}

void System_Security_Cryptography_SHA1_ctor(System_Security_Cryptography_SHA1_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HashAlgorithm_ctor_Int32_Boolean(self, 1, false);
}
System_Security_Cryptography_SHA1_t* System_Security_Cryptography_SHA1_Create(const ZentuMethod*)
{
    return New_System_Security_Cryptography_SHA1CryptoServiceProvider();
}
void System_Security_Cryptography_SHA1CryptoServiceProvider_ctor(
    System_Security_Cryptography_SHA1CryptoServiceProvider_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_SHA1_ctor(self);
}
void System_Security_Cryptography_SHA1Managed_ctor(System_Security_Cryptography_SHA1Managed_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_SHA1_ctor(self);
}

void System_Security_Cryptography_SHA256_ctor(System_Security_Cryptography_SHA256_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HashAlgorithm_ctor_Int32_Boolean(self, 2, false);
}
// Unlike MD5 and SHA-1, the default here is the Managed class; it runs on the same native digest.
System_Security_Cryptography_SHA256_t* System_Security_Cryptography_SHA256_Create(const ZentuMethod*)
{
    return New_System_Security_Cryptography_SHA256Managed();
}
void System_Security_Cryptography_SHA256Managed_ctor(System_Security_Cryptography_SHA256Managed_t* self,
                                                     const ZentuMethod*)
{
    Call_System_Security_Cryptography_SHA256_ctor(self);
}

// The keyed hashes.

void System_Security_Cryptography_KeyedHashAlgorithm_ctor_Int32(Keyed* self, int32_t algorithm_, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HashAlgorithm_ctor_Int32_Boolean(self, algorithm_, true);
}

// Gives out a copy, so editing the returned bytes does not change the key. A new key has to go
// through set_Key, which also rekeys the state.
ManagedArray* System_Security_Cryptography_KeyedHashAlgorithm_get_Key(Keyed* self, const ZentuMethod*)
{
    return CloneBytes(self->KeyValue);
}

void System_Security_Cryptography_KeyedHashAlgorithm_set_Key_ByteArray(Keyed* self, ManagedArray* value_,
                                                                       const ZentuMethod*)
{
    if (value_ == nullptr)
        ::corlib::RaiseArgumentNull("value");
    // Holds between the first HashBytes and the Finish or Restart that ends the message.
    if (self->started)
        RaiseCrypto("Hash key cannot be changed after the first write to the stream.");
    CheckOpen(self);
    // The old key's bytes are cleared before the field is replaced, because the old array cannot
    // be reached through the object afterwards.
    Wipe(self->KeyValue);
    // The caller's array is copied, so later changes to it cannot leave KeyValue different from
    // the key the state was built with.
    self->KeyValue = CloneBytes(value_);
    // Storing the key is not enough: the HMAC state is derived from it and must be built again.
    Restart(self);
}

// The base constructor must run first, because set_Key restarts a state that it allocates. A null
// key here means that 64 random bytes are to be used, which the caller can read back through
// get_Key. The setter is called virtually, so an override in a derived class takes part.
void System_Security_Cryptography_HMAC_ctor_Int32_ByteArray(System_Security_Cryptography_HMAC_t* self,
                                                            int32_t algorithm_, ManagedArray* key_, const ZentuMethod*)
{
    Call_System_Security_Cryptography_KeyedHashAlgorithm_ctor_Int32(self, algorithm_);
    CallVirtual_System_Security_Cryptography_KeyedHashAlgorithm_set_Key_ByteArray(self,
                                                                                  key_ ? key_ : NewRandomBytes(64));
}

namespace
{

// Turns a null key from the caller into an error. Without it the null would reach the HMAC
// constructor, which takes it as a request for a random key, and the caller would get hashes under
// a key they did not choose.
ManagedArray* RequireKey(ManagedArray* key)
{
    if (key == nullptr)
        ::corlib::RaiseArgumentNull("key");
    return key;
}

} // namespace

// The null asks the HMAC constructor for a random key; the overload with a key parameter rejects
// null instead. The SHA-1 and MD5 pairs follow the same pattern.
void System_Security_Cryptography_HMACSHA256_ctor(System_Security_Cryptography_HMACSHA256_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HMAC_ctor_Int32_ByteArray(self, 2, nullptr);
}
void System_Security_Cryptography_HMACSHA256_ctor_ByteArray(System_Security_Cryptography_HMACSHA256_t* self,
                                                            ManagedArray* key_, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HMAC_ctor_Int32_ByteArray(self, 2, RequireKey(key_));
}
void System_Security_Cryptography_HMACSHA1_ctor(System_Security_Cryptography_HMACSHA1_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HMAC_ctor_Int32_ByteArray(self, 1, nullptr);
}
void System_Security_Cryptography_HMACSHA1_ctor_ByteArray(System_Security_Cryptography_HMACSHA1_t* self,
                                                          ManagedArray* key_, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HMAC_ctor_Int32_ByteArray(self, 1, RequireKey(key_));
}
void System_Security_Cryptography_HMACMD5_ctor(System_Security_Cryptography_HMACMD5_t* self, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HMAC_ctor_Int32_ByteArray(self, 0, nullptr);
}
void System_Security_Cryptography_HMACMD5_ctor_ByteArray(System_Security_Cryptography_HMACMD5_t* self,
                                                         ManagedArray* key_, const ZentuMethod*)
{
    Call_System_Security_Cryptography_HMAC_ctor_Int32_ByteArray(self, 0, RequireKey(key_));
}
