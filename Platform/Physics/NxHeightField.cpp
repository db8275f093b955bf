// Height fields: the samples copied from their description, held by the SDK until released.
//
// Not acted on: one material per field (the first sample's), the samples' tessellation flags and the hole material
// are kept; no holes are cut.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Physics/NxBullet.h"

namespace
{
// A side of 4097 samples spans 4096 cells.
constexpr NxU32 kMaxHeightFieldSide = 4097;
}

bool NxHeightFieldDesc::isValid() const
{
    // Two samples a side make the smallest cell; the surface lookup reads a sample and its
    // neighbour in both directions.
    return nbRows >= 2 && nbColumns >= 2 && nbRows <= kMaxHeightFieldSide && nbColumns <= kMaxHeightFieldSide &&
           format == NX_HF_S16_TM && sampleStride >= sizeof(NxHeightFieldSample) && samples != nullptr;
}

bool NxHeightField::loadFromDesc(const NxHeightFieldDesc& desc)
{
    // Checked before any member changes, so a refused description leaves the field as it was.
    if (!desc.isValid())
        return false;
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    m_Samples.resize(static_cast<size_t>(desc.nbRows) * desc.nbColumns);
    m_HeightsByColumn.resize(m_Samples.size());
    const auto* bytes = static_cast<const unsigned char*>(desc.samples);
    for (NxU32 r = 0; r < desc.nbRows; ++r)
        for (NxU32 c = 0; c < desc.nbColumns; ++c)
        {
            const size_t index = static_cast<size_t>(r) * desc.nbColumns + c;
            NxHeightFieldSample& sample = m_Samples[index];
            // The stride may exceed the sample's size and need not suit its alignment, hence a
            // bytewise copy.
            std::memcpy(&sample, bytes + index * desc.sampleStride, sizeof(sample));
            // Transposed order: with 3 rows and 4 columns, row 2, column 1 is sample 9 but height
            // 5.
            m_HeightsByColumn[static_cast<size_t>(c) * desc.nbRows + r] = sample.height;
        }
    // Never empty here, as a valid description has at least four samples.
    const auto [lowest, highest] = std::minmax_element(m_HeightsByColumn.begin(), m_HeightsByColumn.end());
    m_MinHeight = *lowest;
    m_MaxHeight = *highest;
    return true;
}

NxHeightField* NxPhysicsSDK::createHeightField(const NxHeightFieldDesc& desc)
{
    auto field = std::make_unique<NxHeightField>();
    if (!field->loadFromDesc(desc))
        return nullptr;
    m_HeightFields.push_back(std::move(field));
    // The vector owns pointers, so its growth leaves this address valid until release.
    return m_HeightFields.back().get();
}

void NxPhysicsSDK::releaseHeightField(NxHeightField& heightField)
{
    std::erase_if(m_HeightFields, [&](const std::unique_ptr<NxHeightField>& f) { return f.get() == &heightField; });
}

// On false, y is left untouched.
bool NxHeightFieldSurfaceHeight(const NxHeightFieldShapeDesc& desc, float x, float z, float& y)
{
    const NxHeightField& field = *desc.heightField;
    const float row = x / desc.rowScale, column = z / desc.columnScale;
    const float lastRow = static_cast<float>(field.getNbRows() - 1);
    const float lastColumn = static_cast<float>(field.getNbColumns() - 1);
    // Written as a negated range test so that NaN fails too.
    if (!(row >= 0 && row <= lastRow && column >= 0 && column <= lastColumn))
        return false;
    // The last row belongs to the cell before it: with 5 rows, row 4 gives r = 3 and fr = 1,
    // keeping r + 1 in range.
    const NxU32 r = static_cast<NxU32>(std::min(std::floor(row), lastRow - 1));
    const NxU32 c = static_cast<NxU32>(std::min(std::floor(column), lastColumn - 1));
    const float fr = row - static_cast<float>(r), fc = column - static_cast<float>(c);
    const auto h = [&](NxU32 i, NxU32 j) { return static_cast<float>(field.getSample(i, j).height); };
    // Both triangles share these two corners, so they agree along the diagonal. For fr 0.75 and fc
    // 0.25 the weights are 0.25 h00, 0.5 h(r + 1, c) and 0.25 h11.
    const float h00 = h(r, c), h11 = h(r + 1, c + 1);
    // Below the diagonal (fr >= fc) the triangle of (r + 1, c), above it that of (r, c + 1).
    const float units = fr >= fc ? h00 + fr * (h(r + 1, c) - h00) + fc * (h11 - h(r + 1, c))
                                 : h00 + fc * (h(r, c + 1) - h00) + fr * (h11 - h(r, c + 1));
    y = units * desc.heightScale;
    return true;
}
