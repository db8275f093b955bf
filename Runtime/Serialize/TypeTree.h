// Type trees: the serialized layout of one class as a tree of named, typed fields, built at run time by
// running the class's transfer routine with a TypeTreeTransfer; and the registry of renamed fields.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <type_traits>

#include "Runtime/Serialize/SerializeTraits.h"

class Object;

class TypeTree
{
public:
    TypeTree() = default;
    TypeTree(const TypeTree& other) { *this = other; }
    // Copies names, byte size, index, is-array, version and meta flags of every node and rebuilds the
    // children, re-parented to the copies.
    TypeTree& operator=(const TypeTree& other);

    // Field names joined by "."; each must equal a child's name exactly. Null when one is not found.
    static const TypeTree* FindChildByPath(const TypeTree& node, const std::string& path);
    // Byte size, name, type, version, the 0x4000 bit and the children pair by pair.
    static bool IsEqual(const TypeTree& a, const TypeTree& b);

    std::list<TypeTree> m_Children; // owned; a list keeps the nodes' addresses stable
    TypeTree* m_Father = nullptr;
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize = -1;
    int32_t m_Index = -1;
    int32_t m_IsArray = 0;
    int32_t m_Version = 1;
    int32_t m_MetaFlag = 0;
    int32_t m_ByteOffset = -1;
    void* m_DirectPtr = nullptr;
};

class TypeTreeTransfer
{
public:
    TypeTreeTransfer(TypeTree& root, uint32_t options, void* objectBase, int32_t objectSize);

    bool IsReading() const { return false; }
    bool IsWriting() const { return false; }
    bool IsRemapping() const { return false; }
    uint32_t GetFlags() const { return m_Options; }

    template <class T>
    void Transfer(T& data, const char* name, int metaFlags = 0);

    void BeginNode(const char* name, const std::string& type, const void* data, int metaFlags);
    void EndNode();
    void BeginArrayNode(const char* name, const std::string& type, const void* sizeAddress, int metaFlags);
    void EndArrayNode();
    void SetVersion(int version);
    void Align();

    void TransferTypeless(uint32_t* size, const char* name, int metaFlags = 0);
    void TransferTypelessData(uint32_t, const void*) { m_TypelessDataPending = false; }
    void SetNextArrayResourceImage(int) {}
    void TransferPPtr(int32_t& instanceID);

    TypeTree* GetCurrentNode() const { return m_Current; }

private:
    void SetCurrentByteSize(int32_t size) { m_Current->m_ByteSize = size; }

    uint32_t m_Options;
    [[maybe_unused]] void* m_Reserved = nullptr;
    TypeTree& m_Root;
    TypeTree* m_Current = nullptr;
    const uint8_t* m_ObjectBase;
    int32_t m_ObjectSize;
    int32_t m_Index = 0;
    bool m_TypelessDataPending = false;
    int m_OutsideObject = 0; // above 0 while describing values that are not the object's own
};

// Builds the tree of a live object through its type-tree transfer.
void GenerateTypeTree(Object& object, TypeTree& root, uint32_t options = 0);

// Keeps the former names of renamed fields, keyed by (class name, current name). The texts are the
// callers' constants. Start-up creates the table; clean-up frees it.
void InitializeFieldRenameRegistry();
void CleanupFieldRenameRegistry();
void RegisterFieldRename(const char* className, const char* oldName, const char* newName);
// Registers the engine's renames.
void RegisterEngineFieldRenames();
// Number of former names kept for (class name, current name); 0 when none.
size_t GetFieldRenameCount(const char* className, const char* newName);
bool IsFormerFieldName(const char* className, const char* newName, const char* oldName);
size_t GetFieldRenameEntryCount();

// ---- Template members ----

template <class T>
void TypeTreeTransfer::Transfer(T& data, const char* name, int metaFlags)
{
    if constexpr (IsPlainSerializable<T>::value)
    {
        BeginNode(name, SerializeTypeName<T>::Get(), &data, metaFlags);
        SetCurrentByteSize(static_cast<int32_t>(sizeof(T)));
        EndNode();
    }
    else if constexpr (std::is_same_v<T, std::string>)
    {
        BeginNode(name, "string", &data, metaFlags);
        BeginArrayNode("Array", "Array", nullptr, 0);
        BeginNode("data", "char", nullptr, 0);
        SetCurrentByteSize(1);
        EndNode();
        EndArrayNode();
        EndNode();
    }
    else if constexpr (IsSerializeVector<T>::value)
    {
        using Element = typename T::value_type;
        BeginNode(name, "vector", &data, metaFlags);
        BeginArrayNode("Array", "Array", nullptr, 0);
        // The element's layout comes from a default value; vectors of objects are described the same way.
        // The element's nodes lie outside the object: no offsets, no direct pointers.
        Element element{};
        ++m_OutsideObject;
        Transfer(element, "data");
        --m_OutsideObject;
        EndArrayNode();
        EndNode();
    }
    else
    {
        BeginNode(name, SerializeTypeName<T>::Get(), &data, metaFlags);
        data.Transfer(*this);
        EndNode();
    }
    if (metaFlags & kAlignBytesFlag)
        Align();
}
