// Cubemap (ClassID 89): a Texture2D of six square, power-of-two faces (each with its chain when it has one),
// uploaded as one cube texture. The six 2D textures it was made from are stored but not used at run time.
// Main thread.
#pragma once

#include <vector>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Textures/Texture2D.h"

class Cubemap : public Texture2D
{
public:
    static constexpr int kClassID = 89;

    Cubemap(MemoryLabel label, ObjectCreationMode mode);

    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return 4; }
    // Square power-of-two faces only ("Texture has non-power of two size", "Cubemap faces must be square");
    // always six images, whatever imageCount says.
    bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                     intptr_t nativeTexture) override;
    void UploadTexture(bool fullUpload) override;
    void RebuildMipMap() override;

    const std::vector<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

    static void RegisterClass();

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

void RegisterClass_Cubemap();
