// Texture objects in texture environments and property sheets.
#include "Runtime/Textures/SheetTextures.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Binds textures to texture environments and keeps a property sheet's companion vectors in step
// with them. The two sheet functions share AssignToSheet, which finds or creates the entry, binds
// through SetTexEnvTexture and then derives the scale, offset and texel size vectors from the
// result. A texture of the wrong dimension is reported after it has been bound, and the binding
// stays.
bool DimensionMismatch(const Velquin::TexEnv& env, const Texture& texture)
{
    return env.m_WantedDimension != Velquin::kTexDimAny && env.m_WantedDimension != texture.GetDimension();
}

Velquin::TexEnv& AssignToSheet(Velquin::PropertySheet& sheet, int32_t name, Texture* texture, const float* scaleOffset)
{
    Velquin::PropertySheet::TexEnvEntry& entry = sheet.GetOrCreateTexEnv(name);
    Velquin::TexEnv& env = *entry.texEnv;
    SetTexEnvTexture(env, texture, entry.scaleOffset);
    // Null leaves the environment's present scale and offset alone, which is how SetSheetTexture
    // swaps the texture without changing its tiling.
    if (scaleOffset != nullptr)
    {
        env.SetTextureOffset(scaleOffset[2], scaleOffset[3]);
        env.SetTextureScale(scaleOffset[0], scaleOffset[1]);
    }
    if (texture != nullptr)
    {
        entry.texelSize[0] = texture->GetTexelSizeX();
        entry.texelSize[1] = texture->GetTexelSizeY();
        entry.texelSize[2] = float(texture->GetGLWidth());
        entry.texelSize[3] = float(texture->GetGLHeight());
        // SetTexEnvTexture makes the same test but has no property name; this message adds it.
        if (DimensionMismatch(env, *texture))
            ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                     Velquin::GetTextureDimensionName(texture->GetDimension()),
                                     Velquin::GetTextureDimensionName(env.m_WantedDimension),
                                     GetShaderPropertyNameText(name)));
    }
    else
        std::fill(entry.texelSize, entry.texelSize + 4, 1.0f);
    // Computed last, because SetTexEnvTexture writes the texel scale after SetTexture and the
    // caller's scale arrives later still. A scale of 2 with a texel scale of 0.5 gives 1; the
    // offset is not multiplied.
    entry.scaleOffset[0] = env.m_Scale[0] * env.m_TexelScale[0];
    entry.scaleOffset[1] = env.m_Scale[1] * env.m_TexelScale[1];
    entry.scaleOffset[2] = env.m_Offset[0];
    entry.scaleOffset[3] = env.m_Offset[1];
    return env;
}
} // namespace

void SetTexEnvTexture(Velquin::TexEnv& env, Texture* texture, float* scaleOffsetTarget)
{
    if (texture == nullptr)
    {
        env.SetTexture(TextureID(), Velquin::kTexDimNone, scaleOffsetTarget);
        return;
    }
    env.SetTexture(texture->GetTextureID(), texture->GetDimension(), scaleOffsetTarget);
    env.m_TexelScale[0] = texture->GetUVScaleX();
    env.m_TexelScale[1] = texture->GetUVScaleY();
    env.m_MipBias = texture->GetSettings().m_MipBias;
    // Registration lets the texture reach this environment when its UV scale or mip bias changes,
    // since both were copied above.
    texture->AddTexEnvUser(&env);
    if (DimensionMismatch(env, *texture))
        ErrorString(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                                 Velquin::GetTextureDimensionName(texture->GetDimension()),
                                 Velquin::GetTextureDimensionName(env.m_WantedDimension)));
}

Velquin::TexEnv& SetSheetTexture(Velquin::PropertySheet& sheet, int32_t name, Texture* texture)
{
    return AssignToSheet(sheet, name, texture, nullptr);
}

Velquin::TexEnv& SetSheetTextureWithScaleOffset(Velquin::PropertySheet& sheet, int32_t name, Texture* texture,
                                                float scaleX, float scaleY, float offsetX, float offsetY)
{
    const float scaleOffset[4] = {scaleX, scaleY, offsetX, offsetY};
    return AssignToSheet(sheet, name, texture, scaleOffset);
}
