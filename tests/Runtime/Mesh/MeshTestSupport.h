// What the mesh tests share: a component that uses meshes and counts the messages it is told, and small
// helpers to make meshes.
#pragma once

#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Mesh/Mesh.h"
#include "tests/support/GameObjectTestSupport.h"

// A component that uses a mesh and counts what it is told.
class MeshUser : public FakeClass<200, Component>
{
public:
    using FakeClass::FakeClass;
    BackRefNode node{this};
    int deletions = 0;
    int changes = 0;
    int boundsChanges = 0;
};

inline void RegisterMeshUserHandlers()
{
    RegisterMessageHandler(
        MeshUser::kClassID, kDidDeleteMesh,
        [](void* receiver, int, MessageData&) { ++static_cast<MeshUser*>(receiver)->deletions; }, 0);
    RegisterMessageHandler(
        MeshUser::kClassID, kDidModifyMesh,
        [](void* receiver, int, MessageData&) { ++static_cast<MeshUser*>(receiver)->changes; }, 0);
    RegisterMessageHandler(
        MeshUser::kClassID, kDidModifyBounds,
        [](void* receiver, int, MessageData&) { ++static_cast<MeshUser*>(receiver)->boundsChanges; }, 0);
}

// A component that counts the visibility messages its game object's renderer sends and can ask for
// "OnWillRenderObject".
class VisibilityListener : public FakeClass<201, Component>
{
public:
    using FakeClass::FakeClass;
    int32_t GetWantedNotifications() const override { return wantsWillRenderObject ? kWantsWillRenderObject : 0; }
    bool wantsWillRenderObject = false;
    int becameVisible = 0;
    int becameInvisible = 0;
    int willRenderObject = 0;
};

inline void RegisterVisibilityListenerHandlers()
{
    RegisterMessageHandler(
        VisibilityListener::kClassID, kBecameVisible,
        [](void* receiver, int, MessageData&) { ++static_cast<VisibilityListener*>(receiver)->becameVisible; }, 0);
    RegisterMessageHandler(
        VisibilityListener::kClassID, kBecameInvisible,
        [](void* receiver, int, MessageData&) { ++static_cast<VisibilityListener*>(receiver)->becameInvisible; }, 0);
    RegisterMessageHandler(
        VisibilityListener::kClassID, kOnWillRenderObject,
        [](void* receiver, int, MessageData&) { ++static_cast<VisibilityListener*>(receiver)->willRenderObject; }, 0);
}

template <class T>
T* NewTestObject(int classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

// A mesh of vertexCount positions (i, 0, i % 2).
inline Mesh* NewTestMesh(int vertexCount)
{
    auto* mesh = NewTestObject<Mesh>(Mesh::kClassID);
    std::vector<Vector3f> positions;
    for (int i = 0; i < vertexCount; ++i)
        positions.emplace_back(float(i), 0.0f, float(i % 2));
    mesh->SetVertices(positions);
    return mesh;
}

inline std::vector<uint32_t> AllTriangles(const Mesh& mesh)
{
    std::vector<uint32_t> out;
    mesh.GetAllTriangles(out);
    return out;
}
