// CustomPropertyBlock: appending, replacing and finding per-draw property values.
#include "Runtime/Shaders/CustomPropertyBlock.h"

#include <cstring>

#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

namespace
{
// Keeps per-draw property values as a list of entries, each giving a name, a shape and an offset
// into one flat float array. Setters look the name up, append an entry when it is missing and
// otherwise overwrite the values in place if the shape agrees. A block either owns its arrays or
// is a read-only view of recorded memory, and the readers work on both. ToDeviceBlock passes the
// numeric entries on to the device's property block.
const char kShapeMismatch[] = "The material property is different from already stored property.";

bool LinearColorSpace() { return GetActiveColorSpace() == 1; }
} // namespace

namespace shaders
{
// Stores the pointers without copying, so the recorded memory must outlive the view. A null array
// gets a count of 0, which keeps the loops and range checks from touching it.
CustomPropertyBlock::CustomPropertyBlock(const CustomPropertyEntry* entries, size_t entryCount, const float* values,
                                         size_t valueCount)
    : m_ViewEntries(entries), m_ViewEntryCount(entries != nullptr ? entryCount : 0), m_ViewValues(values),
      m_ViewValueCount(values != nullptr ? valueCount : 0)
{
}

void CustomPropertyBlock::AddProperty(int32_t name, const float* data, int rows, int columns, int count)
{
    // A view of recorded memory is read-only; shapes that do not fit the entry's bytes are refused.
    if (IsView() || rows < 1 || rows > 255 || columns < 1 || columns > 255 || count < 1)
        return;
    CustomPropertyEntry entry;
    entry.name = name;
    entry.rows = uint8_t(rows);
    entry.columns = uint8_t(columns);
    entry.count = count;
    // The offset is the array size before the values go in. After one 4-vector, a 4 x 4 matrix
    // array of count 2 gets offset 4 and 32 floats, and the next entry starts at 36.
    entry.offset = int32_t(m_Values.size());
    m_Entries.push_back(entry);
    const size_t floats = size_t(rows) * size_t(columns) * size_t(count);
    // Growing the array can move it, so pointers returned by Find do not survive an add, and data
    // must not point into this block.
    m_Values.insert(m_Values.end(), data, data + floats);
}

void CustomPropertyBlock::AddColor(int32_t name, const float color[4])
{
    // Works on a copy and converts only the first three channels; alpha stays as given. In linear
    // space 0.5 is stored as about 0.214.
    float v[4] = {color[0], color[1], color[2], color[3]};
    if (LinearColorSpace())
        for (int c = 0; c < 3; ++c)
            v[c] = GammaToLinearSpace(v[c]);
    AddVector(name, v);
}

// A texture entry is 1 x 1 with the dimension set; it holds the whole id in kTextureSlots value slots.
void CustomPropertyBlock::AddTexture(int32_t name, int dimension, TextureID id)
{
    if (IsView())
        return;
    CustomPropertyEntry entry;
    entry.name = name;
    entry.rows = 1;
    entry.columns = 1;
    entry.texDimension = uint8_t(dimension);
    entry.count = 1;
    entry.offset = int32_t(m_Values.size());
    m_Entries.push_back(entry);
    float slots[kTextureSlots] = {};
    // Copies the ID's bytes instead of converting it to a number, since a float cannot hold every
    // large integer exactly. Any slot bytes left over stay zero.
    std::memcpy(slots, &id.m_ID, sizeof(id.m_ID));
    m_Values.insert(m_Values.end(), slots, slots + kTextureSlots);
}

const CustomPropertyEntry* CustomPropertyBlock::FindEntry(int32_t name) const
{
    const CustomPropertyEntry* entries = Entries();
    for (size_t i = 0; i < EntryCount(); ++i)
        if (entries[i].name == name)
            return &entries[i];
    return nullptr;
}

float* CustomPropertyBlock::MutableValues(const CustomPropertyEntry& entry)
{
    // Null for a view, which makes the setters leave recorded values unchanged without logging.
    return IsView() ? nullptr : m_Values.data() + entry.offset;
}

void CustomPropertyBlock::SetTexture(int32_t name, int dimension, TextureID id)
{
    const CustomPropertyEntry* found = FindEntry(name);
    if (found == nullptr)
    {
        AddTexture(name, dimension, id);
        return;
    }
    // Only an entry added as a texture has the slots for a whole id.
    if (found->rows != 1 || found->columns != 1 || found->count != 1 || found->texDimension == 0)
    {
        LogMessage(kShapeMismatch, 0, "", 0, 1);
        return;
    }
    float* values = MutableValues(*found);
    if (values == nullptr)
        return;
    std::memcpy(values, &id.m_ID, sizeof(id.m_ID));
    // FindEntry returns a const pointer, so its distance from the start of m_Entries gives the
    // index of the writable entry. This holds because views have already returned and nothing was
    // appended since the search.
    m_Entries[size_t(found - m_Entries.data())].texDimension = uint8_t(dimension);
}

void CustomPropertyBlock::SetVector(int32_t name, const float value[4])
{
    const CustomPropertyEntry* found = FindEntry(name);
    if (found == nullptr)
    {
        AddVector(name, value);
        return;
    }
    // An array of 4-vectors is refused as well, because its count is not 1. A texture entry fails
    // on its single column.
    if (found->rows != 1 || found->columns != 4 || found->count != 1)
    {
        LogMessage(kShapeMismatch, 0, "", 0, 1);
        return;
    }
    if (float* values = MutableValues(*found))
        std::memcpy(values, value, 4 * sizeof(float));
}

void CustomPropertyBlock::SetComponent(int32_t name, int columns, int component, float value)
{
    if (columns < 1 || columns > 4 || component < 0 || component >= columns)
        return;
    const CustomPropertyEntry* found = FindEntry(name);
    if (found == nullptr)
    {
        // Components not yet set start at 0, and only the first columns values are stored: columns
        // 3, component 1 and value 0.5 give 0, 0.5, 0. Later calls fill in the same entry.
        float values[4] = {0, 0, 0, 0};
        values[component] = value;
        AddProperty(name, values, 1, columns, 1);
        return;
    }
    if (found->rows != 1 || found->columns != columns || found->count != 1)
    {
        LogMessage(kShapeMismatch, 0, "", 0, 1);
        return;
    }
    if (float* values = MutableValues(*found))
        values[component] = value;
}

void CustomPropertyBlock::SetColorComponent(int32_t name, int columns, int component, float value)
{
    SetComponent(name, columns, component, LinearColorSpace() ? GammaToLinearSpace(value) : value);
}

const float* CustomPropertyBlock::Find(int32_t name, int rows, int columns) const
{
    const CustomPropertyEntry* entries = Entries();
    for (size_t i = 0; i < EntryCount(); ++i)
    {
        const CustomPropertyEntry& entry = entries[i];
        // The shape is part of the match, so an entry with the same name but another shape is
        // passed over and the search goes on.
        if (entry.name != name || entry.rows != rows || entry.columns != columns)
            continue;
        // A recorded block is checked against its value count before it is read.
        const size_t floats = size_t(rows) * size_t(columns) * size_t(entry.count < 0 ? 0 : entry.count);
        // The sign is tested first because a negative offset would become a huge size_t. With
        // offset 4, two 4-vectors and 10 values, 4 + 8 exceeds 10 and the result is null.
        if (entry.offset < 0 || size_t(entry.offset) + floats > ValueCount())
            return nullptr;
        return Values() + entry.offset;
    }
    return nullptr;
}

bool CustomPropertyBlock::GetColor(int32_t name, float out[4]) const
{
    const float* values = GetVector(name);
    if (values == nullptr)
        return false;
    std::memcpy(out, values, 4 * sizeof(float));
    // Undoes the conversion made by AddColor, again leaving alpha alone, so a stored 0.214 reads
    // back as about 0.5.
    if (LinearColorSpace())
        for (int c = 0; c < 3; ++c)
            out[c] = LinearToGammaSpace(out[c]);
    return true;
}

bool CustomPropertyBlock::GetTexture(int32_t name, TextureID& id, int& dimension) const
{
    const CustomPropertyEntry* entries = Entries();
    for (size_t i = 0; i < EntryCount(); ++i)
    {
        const CustomPropertyEntry& entry = entries[i];
        // The dimension is what marks a texture, so numeric entries of the same name are skipped.
        // On failure id and dimension keep the caller's values.
        if (entry.name != name || entry.texDimension == 0)
            continue;
        if (entry.offset < 0 || size_t(entry.offset) + kTextureSlots > ValueCount())
            return false;
        std::memcpy(&id.m_ID, Values() + entry.offset, sizeof(id.m_ID));
        dimension = entry.texDimension;
        return true;
    }
    return false;
}

void CustomPropertyBlock::Clear()
{
    // Empties the owned arrays and forgets the view's pointers; the recorded memory itself is not
    // freed.
    m_Entries.clear();
    m_Values.clear();
    m_ViewEntries = nullptr;
    m_ViewValues = nullptr;
    m_ViewEntryCount = m_ViewValueCount = 0;
}

void CustomPropertyBlock::ToDeviceBlock(MaterialPropertyBlock& out) const
{
    std::vector<MaterialPropertyBlock::Property> properties;
    const CustomPropertyEntry* entries = Entries();
    for (size_t i = 0; i < EntryCount(); ++i)
    {
        const CustomPropertyEntry& entry = entries[i];
        // Texture entries are left out because their slots hold the bytes of an ID, not numbers.
        if (entry.texDimension != 0 || entry.count < 1)
            continue;
        const int32_t floats = int32_t(entry.rows) * int32_t(entry.columns) * entry.count;
        // The type is 2 for a 4 x 4 matrix, 0 for a single value and 1 for other shapes. Three 1 x
        // 4 vectors give type 1 and 12 floats.
        const int32_t type = entry.rows == 4 && entry.columns == 4 ? 2 : (entry.rows * entry.columns == 1 ? 0 : 1);
        properties.push_back(MaterialPropertyBlock::Property{entry.name, type, floats, entry.offset});
    }
    // The whole value array is passed, texture slots included, because the entries' offsets count
    // from its start.
    out.BuildFromArrays(properties.data(), properties.size(), Values(), ValueCount());
}
} // namespace shaders
