// The heightmap's physics height field and the terrain colliders standing on it.
//
// Rules kept: a heightmap whose data goes first takes the shapes of the colliders on it, and a rebuild after load
// releases them before the samples change, so no kit shape reads a released or reloaded height field.
#include <algorithm>
#include <vector>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainCollider.h"

Heightmap::~Heightmap()
{
    const std::vector<TerrainCollider*> colliders = m_Colliders;
    for (TerrainCollider* collider : colliders)
        collider->Cleanup();
    m_Colliders.clear();
    ReleasePhysicsHeightField();
}

int Heightmap::HeightFieldMaterialIndex() const
{
    Object* object = PPtrBase::Dereference(m_DefaultPhysicMaterial.instanceID);
    if (object == nullptr || !object->IsDerivedFrom(PhysicMaterial::kClassID))
        return 0;
    return static_cast<PhysicMaterial*>(object)->GetMaterialIndex();
}

NxHeightField* Heightmap::PhysicsHeightField()
{
    if (m_PhysicsHeightField == nullptr)
        RebuildPhysicsHeightField();
    return m_PhysicsHeightField;
}

void Heightmap::RebuildPhysicsHeightField()
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    if (!IsUsable())
    {
        ReleasePhysicsHeightField();
        return;
    }
    // Every sample carries the low 7 bits of the material on both triangles of its cell.
    const auto material = static_cast<uint8_t>(HeightFieldMaterialIndex() & 0x7F);
    std::vector<NxHeightFieldSample> samples(m_Heights.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i].height = m_Heights[i];
        samples[i].materialIndex0 = material;
        samples[i].materialIndex1 = material;
        samples[i].tessFlag = 1;
    }
    NxHeightFieldDesc desc;
    desc.nbRows = static_cast<NxU32>(m_Width);
    desc.nbColumns = static_cast<NxU32>(m_Height);
    desc.samples = samples.data();
    desc.convexEdgeThreshold = 4;
    if (m_PhysicsHeightField != nullptr)
        m_PhysicsHeightField->loadFromDesc(desc);
    else
        m_PhysicsHeightField = sdk->createHeightField(desc);
}

void Heightmap::RebuildPhysicsHeightFieldAndColliders()
{
    // The shapes read the field's samples: they go before the field changes and come back on it.
    const std::vector<TerrainCollider*> colliders = m_Colliders;
    for (TerrainCollider* collider : colliders)
        collider->Cleanup();
    RebuildPhysicsHeightField();
    for (TerrainCollider* collider : colliders)
        collider->CreateIgnoringRigidbody(nullptr);
}

void Heightmap::ReleasePhysicsHeightField()
{
    if (m_PhysicsHeightField == nullptr)
        return;
    // After the physics shut-down the SDK has released its height fields with itself.
    if (NxPhysicsSDK* sdk = GetPhysicsSDK())
        sdk->releaseHeightField(*m_PhysicsHeightField);
    m_PhysicsHeightField = nullptr;
}

void Heightmap::LinkCollider(TerrainCollider* collider)
{
    if (!m_Colliders.empty() && m_Colliders.back() == collider)
        return;
    UnlinkCollider(collider);
    m_Colliders.push_back(collider);
}

void Heightmap::UnlinkCollider(TerrainCollider* collider) { std::erase(m_Colliders, collider); }
