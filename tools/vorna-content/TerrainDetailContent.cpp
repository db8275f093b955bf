// The terrain data's details and the wind zones: detail patches, texture and mesh prototypes, their colours,
// counts painted over rectangles of the terrain, the waving grass values; a wind zone's settings.
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/WindZone/WindZone.h"
#include "tools/vorna-content/SceneContent.h"

namespace
{
// "<reference> n1 ... nk": the reference (local id and optional file) and the k numbers after it.
bool SplitReference(const std::string& value, size_t count, std::string& reference, std::vector<float>& numbers)
{
    // The cut is made from the end because the reference may itself hold a space (id and file).
    // With "12 a.png 0 1 2 3 4" and a count of 5, five steps back leave the cut after "a.png", so
    // the reference is "12 a.png" and the rest holds the numbers.
    size_t cut = value.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Each step looks before the space found last. At cut 0 the search stays at 0, since cut -
        // 1 would wrap round to the largest size_t and search the whole string again. Every space
        // counts as one step, so the numbers stand one space apart.
        cut = value.find_last_of(' ', cut == 0 ? 0 : cut - 1);
        if (cut == std::string::npos)
            return false;
    }
    reference = value.substr(0, cut);
    // The reference is empty when the value starts with the space the cut ends on; it is refused
    // here, before any lookup.
    return !reference.empty() && ParseSceneNumbers(value.substr(cut + 1), count, numbers);
}

// Reads four numbers from `first` on: minimum and maximum width, then minimum and maximum height.
// Equal limits pass, so 1 1 0.5 2 is valid and 2 1 0.5 2 is not. The vector must already hold
// first + 4 numbers, so callers parse first.
bool ValidSizes(const std::vector<float>& n, size_t first)
{
    return n[first] > 0 && n[first + 1] >= n[first] && n[first + 2] > 0 && n[first + 3] >= n[first + 2];
}

void SetSizes(DetailPrototype& prototype, const std::vector<float>& n, size_t first)
{
    prototype.minWidth = n[first];
    prototype.maxWidth = n[first + 1];
    prototype.minHeight = n[first + 2];
    prototype.maxHeight = n[first + 3];
}

// "detailTexture <texture> [file] <mode 0/2> <min width> <max width> <min height> <max height>".
SceneValueResult AddTexturePrototype(DetailDatabase& details, const std::string& value, const FindDeclaredObject& find)
{
    std::string reference;
    std::vector<float> n;
    // The tests rely on their order: n is indexed only once the split has succeeded. Mode 1 is
    // refused because AddMeshPrototype uses it for mesh prototypes. The sizes start at index 1,
    // after the mode.
    if (!SplitReference(value, 5, reference, n) || (n[0] != 0 && n[0] != 2) || !ValidSizes(n, 1))
        return kSceneValueRefused;
    // The lookup comes before anything is added, so a refused line leaves the prototype list as it
    // was.
    Object* texture = find(reference);
    if (texture == nullptr || !texture->IsDerivedFrom(Texture2D::kClassID))
        return kSceneValueRefused;
    DetailPrototype prototype;
    prototype.prototypeTexture.instanceID = texture->GetInstanceID();
    prototype.renderMode = int32_t(n[0]);
    prototype.usePrototypeMesh = 0;
    SetSizes(prototype, n, 1);
    // The place in this list is the number by which detailColors and detailRect name the
    // prototype, so the order of declaration matters and those keys must come after it.
    details.prototypes.push_back(prototype);
    return kSceneValueSet;
}

// "detailMesh <game object> [file] <min width> <max width> <min height> <max height>": vertex-lit.
SceneValueResult AddMeshPrototype(DetailDatabase& details, const std::string& value, const FindDeclaredObject& find)
{
    std::string reference;
    std::vector<float> n;
    if (!SplitReference(value, 4, reference, n) || !ValidSizes(n, 0))
        return kSceneValueRefused;
    Object* object = find(reference);
    if (object == nullptr || !object->IsDerivedFrom(GameObject::kClassID))
        return kSceneValueRefused;
    DetailPrototype prototype;
    prototype.prototype.instanceID = object->GetInstanceID();
    // The mode is not read from the value for a mesh; it goes together with usePrototypeMesh.
    prototype.renderMode = 1;
    prototype.usePrototypeMesh = 1;
    SetSizes(prototype, n, 0);
    details.prototypes.push_back(prototype);
    return kSceneValueSet;
}

// "detailColors <prototype> <healthy r g b a> <dry r g b a>".
SceneValueResult SetColors(DetailDatabase& details, const std::string& value)
{
    std::vector<float> n;
    // The index must be a whole number of an existing prototype: with two prototypes, 0 and 1 pass
    // while 0.5 and 2 are refused. The sign is tested before the conversion to size_t, which has
    // no defined result for negative values such as -1.
    if (!ParseSceneNumbers(value, 9, n) || n[0] < 0 || float(int(n[0])) != n[0] ||
        size_t(n[0]) >= details.prototypes.size())
        return kSceneValueRefused;
    DetailPrototype& prototype = details.prototypes[size_t(n[0])];
    prototype.healthyColor = TerrainFloatColor{n[1], n[2], n[3], n[4]};
    prototype.dryColor = TerrainFloatColor{n[5], n[6], n[7], n[8]};
    return kSceneValueSet;
}

// "detailPatches <patches a side> <cells a patch side>": empty patches.
SceneValueResult SetPatches(DetailDatabase& details, const std::string& value)
{
    std::vector<float> n;
    // The limits are tested before the casts to int, so the casts stay in range. At most this
    // gives 64 x 64 patches of 64 x 64 cells, or 4096 cells a side.
    if (!ParseSceneNumbers(value, 2, n) || n[0] < 1 || n[0] > 64 || n[1] < 1 || n[1] > 64 ||
        float(int(n[0])) != n[0] || float(int(n[1])) != n[1])
        return kSceneValueRefused;
    details.patchCount = int32_t(n[0]);
    details.patchSamples = int32_t(n[1]);
    // The patches are square in number and all replaced, so counts painted earlier are lost:
    // detailPatches has to come before the detailRect lines. The prototypes are kept.
    details.patches.assign(size_t(details.patchCount) * size_t(details.patchCount), DetailPatch());
    return kSceneValueSet;
}

// "detailRect <prototype> <u0> <v0> <u1> <v1> <count>": every cell whose centre lies in the rectangle
// (normalised terrain coordinates, u along x, v along z) holds `count` objects of the prototype.
SceneValueResult PaintRect(DetailDatabase& details, const std::string& value)
{
    std::vector<float> n;
    // A patch count of 0 is refused, as there are no cells to paint yet. The object count is
    // stored in one byte, hence the limit of 255. The negated comparisons also refuse a NaN, which
    // a plain > would let through.
    if (!ParseSceneNumbers(value, 6, n) || n[0] < 0 || float(int(n[0])) != n[0] ||
        size_t(n[0]) >= details.prototypes.size() || details.patchCount == 0 || n[5] < 0 || n[5] > 255 ||
        float(int(n[5])) != n[5] || !(n[1] <= n[3]) || !(n[2] <= n[4]))
        return kSceneValueRefused;
    const int PC = details.patchCount, S = details.patchSamples;
    const uint8_t layer = uint8_t(n[0]);
    const size_t perLayer = size_t(S) * size_t(S);
    for (int py = 0; py < PC; ++py)
        for (int px = 0; px < PC; ++px)
        {
            // Patches are stored row by row, with px running fastest.
            DetailPatch& patch = details.patches[size_t(px) + size_t(py) * size_t(PC)];
            for (int y = 0; y < S; ++y)
                for (int x = 0; x < S; ++x)
                {
                    // The half moves from the cell's corner to its centre. With 2 patches of 4
                    // cells, cell 0 of patch 1 is the fifth of 8, at (4 + 0.5) / 8 = 0.5625.
                    const float u = (float(px * S + x) + 0.5f) / float(PC * S);
                    const float v = (float(py * S + y) + 0.5f) / float(PC * S);
                    // The edges count as inside. On those 8 cells, u from 0.5 to 1 takes cells 4
                    // to 7, as the centre of cell 3 is at 0.4375. A rectangle that covers no
                    // centre paints nothing and still counts as set.
                    if (u < n[1] || u > n[3] || v < n[2] || v > n[4])
                        continue;
                    // A patch lists only the prototypes painted in it, so k is the layer's slot
                    // within this patch and can differ from the prototype's number.
                    size_t k = 0;
                    while (k < patch.layerIndices.size() && patch.layerIndices[k] != layer)
                        ++k;
                    if (k == patch.layerIndices.size())
                    {
                        // The layer is added at the first cell hit, so patches outside the
                        // rectangle do not gain it. Its block goes at the end, filled with zeros,
                        // which leaves the blocks of the earlier layers in place. Both vectors
                        // must grow together.
                        patch.layerIndices.push_back(layer);
                        patch.numberOfObjects.resize(patch.layerIndices.size() * perLayer, 0);
                    }
                    // One block of S x S counts per layer, rows of y within it: with S = 4, k = 1,
                    // y = 2 and x = 3 the index is 16 + 8 + 3 = 27. The count is replaced, not
                    // added to, so the later of two overlapping rectangles wins.
                    patch.numberOfObjects[k * perLayer + size_t(y) * size_t(S) + size_t(x)] = uint8_t(n[5]);
                }
        }
    return kSceneValueSet;
}

// "wavingGrass <strength> <amount> <speed> <tint r g b a>".
SceneValueResult SetWavingGrass(DetailDatabase& details, const std::string& value)
{
    std::vector<float> n;
    // Only the three grass values must not be negative; the tint is taken without a range check.
    if (!ParseSceneNumbers(value, 7, n) || n[0] < 0 || n[1] < 0 || n[2] < 0)
        return kSceneValueRefused;
    details.wavingGrassStrength = n[0];
    details.wavingGrassAmount = n[1];
    details.wavingGrassSpeed = n[2];
    details.wavingGrassTint = TerrainFloatColor{n[3], n[4], n[5], n[6]};
    return kSceneValueSet;
}

// Most keys differ only in the float they set, so they are turned into a field pointer and share
// one parse and store at the end. "gameObject" and "mode" return before that.
SceneValueResult SetWindZoneValue(WindZone& zone, const std::string& key, const std::string& value,
                                  const FindDeclaredObject& find)
{
    if (key == "gameObject")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
            return kSceneValueRefused;
        static_cast<GameObject*>(target)->AddComponentEntry(&zone);
        return kSceneValueSet;
    }
    float* field = key == "mode"                 ? nullptr
                   : key == "radius"             ? &zone.m_Radius
                   : key == "windMain"           ? &zone.m_WindMain
                   : key == "windTurbulence"     ? &zone.m_WindTurbulence
                   : key == "windPulseMagnitude" ? &zone.m_WindPulseMagnitude
                   : key == "windPulseFrequency" ? &zone.m_WindPulseFrequency
                                                 : nullptr;
    std::vector<float> n;
    if (key == "mode")
    {
        if (!ParseSceneNumbers(value, 1, n) || (n[0] != 0 && n[0] != 1))
            return kSceneValueRefused;
        zone.m_Mode = int32_t(n[0]);
        return kSceneValueSet;
    }
    // An unknown key is reported as not handled before its value is parsed, so it is not mistaken
    // for a bad value.
    if (field == nullptr)
        return kSceneValueNotHandled;
    // Only the radius must not be negative; the other wind values may be.
    if (!ParseSceneNumbers(value, 1, n) || (key == "radius" && n[0] < 0))
        return kSceneValueRefused;
    *field = n[0];
    return kSceneValueSet;
}
} // namespace

SceneValueResult SetTerrainDetailSceneValue(Object& object, const std::string& key, const std::string& value,
                                            const FindDeclaredObject& find)
{
    // The class must match exactly here, unlike the IsDerivedFrom tests on referenced objects.
    if (object.GetClassID() == WindZone::kClassID)
        return SetWindZoneValue(static_cast<WindZone&>(object), key, value, find);
    if (object.GetClassID() != TerrainData::kClassID)
        return kSceneValueNotHandled;
    // A reference, so the setters below change the terrain's own database.
    DetailDatabase& details = static_cast<TerrainData&>(object).GetDetailDatabase();
    if (key == "detailPatches")
        return SetPatches(details, value);
    if (key == "detailTexture")
        return AddTexturePrototype(details, value, find);
    if (key == "detailMesh")
        return AddMeshPrototype(details, value, find);
    if (key == "detailColors")
        return SetColors(details, value);
    if (key == "detailRect")
        return PaintRect(details, value);
    if (key == "wavingGrass")
        return SetWavingGrass(details, value);
    return kSceneValueNotHandled;
}
