// TextAsset (ClassID 49): a text or a block of bytes that scripts read; the base of the script asset.
#pragma once

#include <string>
#include <type_traits>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Serialize/TypeTree.h"

// A byte string as the asset files store it: Int32 count, the bytes, zero padding to a multiple of 4. In
// the type tree the "Array" node carries the align-after flag and the string node the any-child flag.
template <class TransferFunction>
void TransferAlignedByteString(TransferFunction& transfer, std::string& data, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginNode(name, "string", &data, 1);
        transfer.BeginArrayNode("Array", "Array", nullptr, 0);
        transfer.BeginNode("data", "char", nullptr, 0);
        transfer.GetCurrentNode()->m_ByteSize = 1;
        transfer.EndNode();
        transfer.EndArrayNode();
        transfer.Align(); // marks the "Array" node, and the string node as having an aligned child
        transfer.EndNode();
    }
    else
    {
        transfer.Transfer(data, name, 1);
        transfer.Align();
    }
}

class TextAsset : public NamedObject
{
public:
    static constexpr int kClassID = 49;
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        NamedObject::Transfer(transfer);
        TransferAlignedByteString(transfer, m_Script, "m_Script");
        TransferAlignedByteString(transfer, m_PathName, "m_PathName");
    }
    static void RegisterClass();

    // Replaces the stored bytes (NUL bytes included); always succeeds.
    virtual bool SetScriptText(const std::string& bytes, bool flag);
    bool SetScriptTextDefault(const std::string& bytes) { return SetScriptText(bytes, false); }
    // The class name scripts are found by: empty for a plain text asset.
    virtual const std::string& GetScriptClassName() const;

    // What scripts read: the text up to the first NUL byte, and all the bytes.
    std::string GetText() const;
    const std::string& GetScriptBytes() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& pathName) { m_PathName = pathName; }

protected:
    std::string m_PathName;
    std::string m_Script;
};

void RegisterClass_TextAsset();
