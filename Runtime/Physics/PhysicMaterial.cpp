// The physic material asset and its kit material.
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Data stored under the name "bouncyness" is read into the field that Transfer calls "bounciness".
void RegisterPhysicMaterialRenames() { RegisterFieldRename("PhysicMaterial", "bouncyness", "bounciness"); }
} // namespace

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

// The material may already have been released by CleanupOnMainThread; the second call then finds a
// null pointer and does nothing.
PhysicMaterial::~PhysicMaterial() { ReleaseKitMaterial(); }

// Only the fields change here. The kit material keeps its old values until ApplyToKit runs.
void PhysicMaterial::Reset()
{
    NamedObject::Reset();
    dynamicFriction = 0.4f;
    staticFriction = 0.4f;
    bounciness = 0.0f;
    frictionCombine = 0;
    bounceCombine = 0;
    frictionDirection2 = Vector3f();
    dynamicFriction2 = 0.0f;
    staticFriction2 = 0.0f;
}

void PhysicMaterial::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    ApplyToKit();
}

void PhysicMaterial::ApplyToKit()
{
    // Without a scene the fields simply keep their values, and a later call creates the kit
    // material from them.
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    NxMaterialDesc desc;
    desc.dynamicFriction = dynamicFriction;
    desc.staticFriction = staticFriction;
    // The clamp affects the kit only: a bounciness of 1.5 acts as 1 while the field still holds
    // 1.5.
    desc.restitution = std::clamp(bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = dynamicFriction2;
    desc.staticFrictionV = staticFriction2;
    // The description starts without anisotropy; UpdateAnisotropy sets the real direction and flag
    // afterwards.
    desc.dirOfAnisotropy = NxVec3{1, 0, 0};
    desc.flags = 0;
    desc.frictionCombineMode = static_cast<NxCombineMode>(frictionCombine);
    desc.restitutionCombineMode = static_cast<NxCombineMode>(bounceCombine);
    // An existing kit material is changed in place, so the index that colliders have put into
    // their shapes stays valid.
    if (m_NxMaterial != nullptr)
        m_NxMaterial->loadFromDesc(desc);
    else
    {
        m_NxMaterial = scene->createMaterial(desc);
        if (m_NxMaterial != nullptr)
            m_MaterialIndex = m_NxMaterial->getMaterialIndex();
    }
    UpdateAnisotropy();
    // Index 0 holds a copy of the default material's values, so it has to be copied again whenever
    // that material changes.
    PhysicsManager* manager = GetPhysicsManager();
    if (manager != nullptr && manager->GetCachedDefaultMaterial() == this)
        CopyToDefaultMaterial();
}

void PhysicMaterial::UpdateAnisotropy()
{
    if (m_NxMaterial == nullptr)
        return;
    // A direction shorter than 0.1 counts as none and switches anisotropy off. Longer ones are
    // normalised, so (0, 0, 2) reaches the kit as (0, 0, 1). Both branches change the one flag and
    // keep the others.
    const float length = Magnitude(frictionDirection2);
    if (length < 0.1f)
    {
        m_NxMaterial->setDirOfAnisotropy(NxVec3{0, 0, 0});
        m_NxMaterial->setFlags(m_NxMaterial->getFlags() & ~static_cast<NxU32>(NX_MF_ANISOTROPIC));
    }
    else
    {
        m_NxMaterial->setDirOfAnisotropy(ToNx(frictionDirection2 / length));
        m_NxMaterial->setFlags(m_NxMaterial->getFlags() | NX_MF_ANISOTROPIC);
    }
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr || m_NxMaterial == nullptr)
        return;
    NxMaterialDesc desc;
    m_NxMaterial->saveToDesc(desc);
    scene->getMaterialFromIndex(0)->loadFromDesc(desc);
}

bool PhysicMaterial::ReleaseKitMaterial()
{
    // Once the main scene is gone its materials are gone too, so the pointer is only forgotten.
    if (m_NxMaterial != nullptr && GetMainScene() != nullptr)
        GetMainScene()->releaseMaterial(*m_NxMaterial);
    m_NxMaterial = nullptr;
    return true;
}

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(dynamicFriction, "dynamicFriction", 0x800);
    transfer.Transfer(staticFriction, "staticFriction", 0x800);
    transfer.Transfer(bounciness, "bounciness", 0x800);
    transfer.Transfer(frictionCombine, "frictionCombine");
    transfer.Transfer(bounceCombine, "bounceCombine");
    TransformSerializeDetail::Vector3Field direction{frictionDirection2};
    transfer.Transfer(direction, "frictionDirection2", 0x200000);
    transfer.Transfer(dynamicFriction2, "dynamicFriction2");
    transfer.Transfer(staticFriction2, "staticFriction2");
}

VORNA_REGISTER_CLASS(PhysicMaterial, NamedObject, kConcrete, .onRegister = &RegisterPhysicMaterialRenames)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(PhysicMaterial)
