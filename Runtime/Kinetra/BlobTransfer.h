// How the fields of a constant blob go through the engine's transfers: offset pointers (pointee fields
// inline), counted arrays, fixed-capacity static vectors, xform and float4 values, and the table of strings.
// A blob structure has `template <class B> void Transfer(B& blob)` made of these calls in field order and a
// static TypeName(). Reads are checked: counts that are negative or reach past the stream, static vectors
// over capacity and failed allocations stop the read and mark it failed; the owner then discards the blob.
//
// Blobs: a tree of plain structures in one allocator, joined by `OffsetPtr`s holding the distance from the field to
// the pointee; blob structures are never copied. Pointees get default structures when null, so a null never reaches
// the stream; arrays are read into new allocations; a type tree is described from default temporaries. Alignments: 4
// for 4-byte values, nodes and hands, 8 for `Skeleton` and value records, 16 for anything holding `float4`/`xform`.
// Reads are checked (the stream is not trusted): a count negative as signed 32 bits or larger than the bytes left, a
// static vector over its capacity, a stream ending inside the blob, or a failed allocation stop the read and mark it
// failed; a failed array is left empty (count 0, null). An array from the resource image takes its elements from the
// image (4-byte types); an array of structures cannot come from an image and fails the read.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <type_traits>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/Math.h"
#include "Runtime/Kinetra/OffsetPtr.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace kinetra
{

// An asset's table of strings: id (name hash) to name, ascending by id, one name per id.
using TableOfStrings = std::map<uint32_t, std::string>;

template <class T>
struct IsBlobPlain : std::bool_constant<std::is_arithmetic_v<T>>
{
};

template <class T>
struct IsOffsetPtr : std::false_type
{
};
template <class T>
struct IsOffsetPtr<OffsetPtr<T>> : std::true_type
{
};

template <class TransferFunction>
class BlobTransfer
{
public:
    static constexpr bool kReading = std::is_same_v<TransferFunction, BinaryReadTransfer>;
    static constexpr bool kWriting = std::is_same_v<TransferFunction, BinaryWriteTransfer>;
    static constexpr bool kTypeTree = std::is_same_v<TransferFunction, TypeTreeTransfer>;
    static_assert(kReading || kWriting || kTypeTree, "blobs go through the binary and type-tree transfers");

    // The allocator is the blob's (the owner's chained allocator); the type-tree transfer allocates nothing.
    BlobTransfer(TransferFunction& transfer, memory::Allocator* allocator)
        : m_Transfer(transfer), m_Allocator(allocator)
    {
    }

    bool IsReading() const { return kReading; }
    bool IsWriting() const { return kWriting; }
    TransferFunction& GetTransfer() { return m_Transfer; }
    memory::Allocator* GetAllocator() const { return m_Allocator; }

    // The first failure of a read; every later field is left alone.
    bool HasFailed() const { return !m_Error.empty(); }
    const std::string& GetError() const { return m_Error; }
    void Fail(const std::string& why)
    {
        if (m_Error.empty())
            m_Error = why;
    }
    // A read that ran past the end of its stream read zeros: that is a failure too.
    bool CheckStream()
    {
        if constexpr (kReading)
            if (m_Transfer.GetCursor().IsOutOfBounds())
                Fail("the data ends inside the blob");
        return !HasFailed();
    }

    void SetVersion(int version) { m_Transfer.SetVersion(version); }
    void Align()
    {
        if (!HasFailed())
            m_Transfer.Align();
    }

    // Any field: plain values, float4, xform, an offset pointer, or a blob structure.
    template <class T>
    void Transfer(T& value, const char* name)
    {
        if (HasFailed())
            return;
        if constexpr (IsBlobPlain<T>::value)
            Plain(value, name);
        else if constexpr (std::is_same_v<T, math::float4>)
        {
            Open(name, "float4");
            Plain(value.x, "x");
            Plain(value.y, "y");
            Plain(value.z, "z");
            Plain(value.w, "w");
            Close();
        }
        else if constexpr (std::is_same_v<T, math::xform>)
        {
            Open(name, "xform");
            Transfer(value.t, "t");
            Transfer(value.q, "q");
            Transfer(value.s, "s");
            Close();
        }
        else if constexpr (IsOffsetPtr<T>::value)
            // An array of records allocated one by one: each element is a pointer, its record inline.
            TransferPointer(value, name);
        else
        {
            Open(name, T::TypeName());
            value.Transfer(*this);
            Close();
        }
    }

    // An offset pointer: nothing of the pointer is serialized, the pointee's fields follow inline. A null
    // pointer gets a default pointee first (binary transfers), so a null never reaches the stream.
    template <class T>
    void TransferPointer(OffsetPtr<T>& pointer, const char* name)
    {
        if (HasFailed())
            return;
        if constexpr (kTypeTree)
        {
            m_Transfer.BeginNode(name, "OffsetPtr", nullptr, 0);
            T temporary;
            Transfer(temporary, "data");
            m_Transfer.EndNode();
        }
        else
        {
            if (pointer.IsNull())
                pointer.Set(New<T>());
            T* pointee = pointer.Resolve();
            if (pointee == nullptr)
            {
                if constexpr (kReading)
                {
                    Fail("an allocation failed");
                    return;
                }
                else
                {
                    // The stream still gets a complete default structure.
                    T temporary;
                    Transfer(temporary, "data");
                    return;
                }
            }
            Transfer(*pointee, "data");
        }
    }

    // A counted array: the 32-bit count, then the elements. A read allocates the array anew.
    template <class T>
    void TransferArray(uint32_t& count, OffsetPtr<T>& data, const char* name)
    {
        if (HasFailed())
            return;
        if constexpr (kTypeTree)
            DescribeArray<T>(name, "vector");
        else if constexpr (kWriting)
        {
            T* elements = data.Resolve();
            uint32_t written = elements == nullptr ? 0 : count;
            m_Transfer.GetCursor().Write(written);
            for (uint32_t i = 0; i < written; ++i)
                Transfer(elements[i], "data");
        }
        else
            ReadArray(count, data);
    }

    // A fixed-capacity array held in place (4-byte values, or blob structures read one by one); written
    // with count N, read with count <= N into the front of the array.
    template <class T, size_t N>
    void TransferStaticVector(T (&elements)[N], const char* name)
    {
        static_assert((sizeof(T) == 4 && IsBlobPlain<T>::value) || !IsBlobPlain<T>::value,
                      "static vectors hold 4-byte values or structures");
        if (HasFailed())
            return;
        if constexpr (kTypeTree)
            DescribeArray<T>(name, "staticvector");
        else if constexpr (kWriting)
        {
            uint32_t count = N;
            m_Transfer.GetCursor().Write(count);
            for (T& element : elements)
                Transfer(element, "data");
        }
        else
        {
            uint32_t count = 0;
            m_Transfer.GetCursor().Read(count);
            if (!CheckStream())
                return;
            // Elements past the capacity cannot be placed; a stream that has them is refused.
            if (count > N)
            {
                Fail(std::string("'") + name + "' holds " + std::to_string(count) + " entries, more than its " +
                     std::to_string(N));
                return;
            }
            if constexpr (IsBlobPlain<T>::value)
            {
                if (count != 0)
                    m_Transfer.ReadDirect(elements, uint64_t(count) * sizeof(T));
            }
            else
                for (uint32_t i = 0; i < count && !HasFailed(); ++i)
                    Transfer(elements[i], "data");
        }
    }

private:
    template <class T>
    T* New()
    {
        return m_Allocator == nullptr ? nullptr : memory::New<T>(*m_Allocator);
    }

    template <class T>
    void Plain(T& value, const char* name)
    {
        if constexpr (kTypeTree)
        {
            m_Transfer.BeginNode(name, SerializeTypeName<T>::Get(), nullptr, 0);
            m_Transfer.GetCurrentNode()->m_ByteSize = static_cast<int32_t>(sizeof(T));
            m_Transfer.EndNode();
        }
        else
            m_Transfer.Transfer(value, name);
    }

    void Open(const char* name, const char* type)
    {
        if constexpr (kTypeTree)
            m_Transfer.BeginNode(name, type, nullptr, 0);
    }
    void Close()
    {
        if constexpr (kTypeTree)
            m_Transfer.EndNode();
    }

    // (name, type) -> ("Array", "Array") with its size -> ("data", T), described from a default T.
    template <class T>
    void DescribeArray(const char* name, const char* type)
    {
        m_Transfer.BeginNode(name, type, nullptr, 0);
        m_Transfer.BeginArrayNode("Array", "Array", nullptr, 0);
        T temporary{};
        Transfer(temporary, "data");
        m_Transfer.EndArrayNode();
        m_Transfer.EndNode();
    }

    template <class T>
    void ReadArray(uint32_t& count, OffsetPtr<T>& data)
    {
        CacheReadCursor& cursor = m_Transfer.GetCursor();
        uint32_t stored = 0;
        cursor.Read(stored);
        if (!CheckStream())
            return;
        // Whatever goes wrong below leaves an empty array, never a count without elements.
        count = 0;
        data.Set(nullptr);
        if (cursor.GetNextArrayResourceImage() != nullptr)
        {
            // The elements lie in the file's resource image: the stream holds the count and an offset.
            uint32_t offset = 0;
            cursor.Read(offset);
            if constexpr (IsBlobPlain<T>::value)
            {
                const uint8_t* bytes = cursor.GetResourceImageData(offset, uint64_t(stored) * sizeof(T));
                cursor.ClearNextArrayResourceImage();
                if (bytes == nullptr)
                {
                    Fail("an array's resource image could not be read");
                    return;
                }
                if (stored == 0)
                    return;
                T* elements = NewArray<T>(stored);
                if (elements == nullptr)
                    return;
                std::memcpy(elements, bytes, uint64_t(stored) * sizeof(T));
                data.Set(elements);
                count = stored;
            }
            else
            {
                cursor.ClearNextArrayResourceImage();
                Fail("an array of structures cannot come from a resource image");
            }
            return;
        }
        if (stored > uint32_t(INT32_MAX))
        {
            Fail("an array has a negative count");
            return;
        }
        // Every element takes at least 4 bytes of the stream (a bool or byte value, its own size).
        constexpr uint64_t kLeast = IsBlobPlain<T>::value && sizeof(T) < 4 ? sizeof(T) : 4;
        if (uint64_t(stored) * kLeast > cursor.GetRemaining())
        {
            Fail("an array's count reaches past the end of the data");
            return;
        }
        if (stored == 0)
            return;
        T* elements = NewArray<T>(stored);
        if (elements == nullptr)
            return;
        data.Set(elements);
        count = stored;
        if constexpr (IsBlobPlain<T>::value)
            m_Transfer.ReadDirect(elements, uint64_t(stored) * sizeof(T));
        else
            for (uint32_t i = 0; i < stored && !HasFailed(); ++i)
                Transfer(elements[i], "data");
    }

    template <class T>
    T* NewArray(uint32_t n)
    {
        T* elements = m_Allocator == nullptr ? nullptr : memory::NewArray<T>(*m_Allocator, n);
        if (elements == nullptr)
            Fail("an allocation failed");
        return elements;
    }

    TransferFunction& m_Transfer;
    memory::Allocator* m_Allocator;
    std::string m_Error;
};

// Instantiates a blob structure's Transfer for the three transfers, in the file that defines it.
#define KINETRA_INSTANTIATE_BLOB_TRANSFERS(Type)                                                                       \
    template void Type::Transfer(BlobTransfer<BinaryReadTransfer>& blob);                                              \
    template void Type::Transfer(BlobTransfer<BinaryWriteTransfer>& blob);                                             \
    template void Type::Transfer(BlobTransfer<TypeTreeTransfer>& blob);

// An asset's blob root written whole: a missing root (its allocation failed) writes a default one, so the
// stream stays complete.
template <class Root>
void WriteBlobRoot(BinaryWriteTransfer& transfer, memory::Allocator& allocator, Root* root, const char* name)
{
    BlobTransfer<BinaryWriteTransfer> blob(transfer, &allocator);
    if (root != nullptr)
        blob.Transfer(*root, name);
    else
    {
        Root temporary;
        blob.Transfer(temporary, name);
    }
}

// An asset's blob root read into `root` (null: its allocation failed) and checked with check(root), which
// returns null or what is wrong. Returns "" or why the blob cannot be kept.
template <class Root, class Check>
std::string ReadBlobRoot(BinaryReadTransfer& transfer, memory::Allocator& allocator, Root* root, const char* name,
                         Check check)
{
    BlobTransfer<BinaryReadTransfer> blob(transfer, &allocator);
    if (root == nullptr)
        blob.Fail("an allocation failed");
    else
        blob.Transfer(*root, name);
    if (blob.CheckStream())
        if (const char* why = check(*root))
            blob.Fail(why);
    return blob.GetError();
}

// The table of strings: the entry count, then per entry (ascending id) the id, the string and an align to 4.
// Reading empties the table first; a repeated id keeps the entry read first. A negative count, or one that
// cannot fit in the bytes left, is refused: false, with the table left empty.
template <class TransferFunction>
bool TransferTableOfStrings(TransferFunction& transfer, TableOfStrings& table, const char* name);

} // namespace kinetra
