// CustomPropertyBlock: a flat, append-only list of shader property values a renderer applies over its
// materials for one object (one draw), without touching the materials. Entries are 16 bytes, as the device
// records them; their values lie back to back in one float array. Main thread, or the render thread over a
// recorded block it only views.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class MaterialPropertyBlock;

// In a namespace of its own: the renderers' simpler block of the same name (Runtime/Culling/BaseRenderer.h)
// lives in the global one, and two classes of one name there would share their members' symbols.
namespace shaders
{
struct CustomPropertyEntry
{
    int32_t name = -1;        // FastPropertyName handle
    uint8_t rows = 0;
    uint8_t columns = 0;
    uint8_t texDimension = 0; // 0 for values, else the texture dimension
    uint8_t unused = 0;
    int32_t count = 0;        // rows x columns groups
    int32_t offset = 0;       // first float in the values
};
static_assert(sizeof(CustomPropertyEntry) == 16, "custom property entries are 16 bytes");

class CustomPropertyBlock
{
public:
    CustomPropertyBlock() = default;
    // A view of recorded arrays: nothing is copied or owned, and the view cannot be added to.
    CustomPropertyBlock(const CustomPropertyEntry* entries, size_t entryCount, const float* values, size_t valueCount);

    // Appends an entry, even when the name is present already.
    void AddProperty(int32_t name, const float* data, int rows, int columns, int count);
    void AddFloat(int32_t name, float value) { AddProperty(name, &value, 1, 1, 1); }
    void AddVector(int32_t name, const float value[4]) { AddProperty(name, value, 1, 4, 1); }
    // r, g and b converted from gamma to linear when the colour space is linear; alpha as given.
    void AddColor(int32_t name, const float color[4]);
    void AddMatrix(int32_t name, const float matrix[16]) { AddProperty(name, matrix, 4, 4, 1); }
    void AddTexture(int32_t name, int dimension, TextureID id);

    // Replace the first entry of the name (added when there is none); another shape logs "The material
    // property is different from already stored property." and changes nothing.
    void SetTexture(int32_t name, int dimension, TextureID id);
    void SetVector(int32_t name, const float value[4]);
    void SetComponent(int32_t name, int columns, int component, float value);
    void SetFloat(int32_t name, float value) { SetComponent(name, 1, 0, value); }
    // The value converted from gamma to linear when the colour space is linear, whatever the component.
    void SetColorComponent(int32_t name, int columns, int component, float value);

    // The values of the first entry of that name and shape; null when none.
    const float* Find(int32_t name, int rows, int columns) const;
    const float* GetFloat(int32_t name) const { return Find(name, 1, 1); }
    const float* GetVector(int32_t name) const { return Find(name, 1, 4); }
    // In gamma space; false when absent.
    bool GetColor(int32_t name, float out[4]) const;
    // The texture id of the first texture entry of the name; false when none.
    bool GetTexture(int32_t name, TextureID& id, int& dimension) const;

    void Clear();
    bool IsEmpty() const { return EntryCount() == 0; }
    size_t EntryCount() const { return m_ViewEntries != nullptr ? m_ViewEntryCount : m_Entries.size(); }
    size_t ValueCount() const { return m_ViewValues != nullptr ? m_ViewValueCount : m_Values.size(); }
    const CustomPropertyEntry* Entries() const { return m_ViewEntries != nullptr ? m_ViewEntries : m_Entries.data(); }
    const float* Values() const { return m_ViewValues != nullptr ? m_ViewValues : m_Values.data(); }

    // The value entries as the device's per-draw overrides (textures are not values and are left out).
    void ToDeviceBlock(MaterialPropertyBlock& out) const;

private:
    // Slots a texture id takes: the whole machine-word id, in 32-bit value slots.
    static constexpr int kTextureSlots = int((sizeof(TextureID) + sizeof(float) - 1) / sizeof(float));
    const CustomPropertyEntry* FindEntry(int32_t name) const;
    float* MutableValues(const CustomPropertyEntry& entry);
    bool IsView() const { return m_ViewEntries != nullptr || m_ViewValues != nullptr; }

    std::vector<CustomPropertyEntry> m_Entries;
    std::vector<float> m_Values;
    const CustomPropertyEntry* m_ViewEntries = nullptr;
    size_t m_ViewEntryCount = 0;
    const float* m_ViewValues = nullptr;
    size_t m_ViewValueCount = 0;
};
} // namespace shaders
