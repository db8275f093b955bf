// SubstanceArchive (ClassID 184): the asset carrying one procedural package (the bytes the linker reads),
// the linked data that cloned materials share per prototype name, and the linker's per-pass state. Its class
// callbacks create the procedural system at start-up and destroy it at shut-down.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"

class SubstanceArchive : public NamedObject
{
public:
    static constexpr int kClassID = 184;

    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int) override {}
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    const uint8_t* GetPackageData() const { return m_PackageData.empty() ? nullptr : m_PackageData.data(); }
    size_t GetPackageSize() const { return m_PackageData.size(); }
    void SetPackageData(std::vector<uint8_t> bytes) { m_PackageData = std::move(bytes); }

    bool HasLinkedData(const std::string& prototypeName) const { return m_LinkedData.count(prototypeName) != 0; }
    // Null when the name has no block.
    uint8_t* GetLinkedData(const std::string& prototypeName) const;
    bool SaveLinkedData(const std::string& prototypeName, const uint8_t* bytes, size_t size);

    // Linker pass state (worker, under the system's link mutex).
    bool IsPushed() const { return m_Pushed; }
    bool WasNamePushed(const std::string& name) const { return m_PushedNames.count(name) != 0; }
    void MarkPushed(const std::string& name)
    {
        m_Pushed = true;
        m_PushedNames.insert(name);
    }
    void ClearPushed()
    {
        m_Pushed = false;
        m_PushedNames.clear();
    }

private:
    std::vector<uint8_t> m_PackageData;
    bool m_Pushed = false;
    std::set<std::string> m_PushedNames;
    std::map<std::string, uint8_t*> m_LinkedData; // blocks under "Substance", 32-byte aligned
};

void RegisterClass_SubstanceArchive();
