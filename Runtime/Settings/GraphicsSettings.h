// GraphicsSettings (ClassID 30, manager slot 6): the shaders every build must include.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/SharedTransfers.h"

// Keeps a list of shader references as a global manager's only stored data of its own, and passes
// it through a single Transfer template whatever the transfer type.
class GraphicsSettings : public GlobalGameManager
{
public:
    static constexpr int kClassID = 30;
    using ShaderReference = NamedReference<kPPtrShaderType>;

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    // The list keeps its contents.
    void Reset() override {}
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The base class's part goes first, so its place ahead of the list is part of the stored
        // order.
        GlobalGameManager::Transfer(transfer);
        transfer.SetVersion(2);
        TransferArrayAs(transfer, m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders", "vector", 0, 8);
    }

    static void RegisterClass();

    // Empty on construction; filled by Transfer and left alone by Reset.
    std::vector<ShaderReference> m_AlwaysIncludedShaders;
};

void RegisterClass_GraphicsSettings();
GraphicsSettings* GetGraphicsSettings();
