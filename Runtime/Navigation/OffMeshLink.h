// OffMeshLink (ClassID 191, a Behaviour): connects two points of the navmesh that agents cannot walk
// between (a jump, a gap, a door), given by two transforms. A link baked into the tiles keeps its polygon
// reference and only forwards its settings; any other link, and a baked one that follows its transforms,
// is added to the runtime navmesh as a runtime off-mesh link and added again when marked dirty or when its
// ends move away. The navigation manager drives the upkeep. Main thread only.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Navigation/NavMeshTypes.h"
#include "Runtime/Serialize/PPtr.h"

class Transform;
class dtNavMesh;

class OffMeshLink : public Behaviour
{
public:
    static constexpr int kClassID = 191;
    OffMeshLink(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~OffMeshLink() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override {}
    void ResetFromContext() override {}
    void AwakeAfterLoad(int awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void Register();
    void UpdatePositions();
    void ClearRuntimeLink(bool removeFromManager);
    void ForgetRuntimeLink() { m_RuntimeReference = 0; }
    void MarkDirty()
    {
        m_RuntimeReference = 0;
        m_Dirty = true;
    }
    bool EndPointsMoved() const;
    PolyRef GetRuntimeReference() const { return m_RuntimeReference; }
    void SetManagerPosition(int position) { m_ManagerPosition = position; }
    bool IsDirty() const { return m_Dirty; }

    void SetEnds(Transform* start, Transform* end);
    static void RegisterClass();

    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_NavMeshLayer = 0;
    bool m_AutoUpdatePositions = false;
    uint32_t m_DtPolyRef = 0;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;

private:
    void CreateRuntimeLink();
    Transform* Resolve(const PPtr<Transform>& reference) const;

    bool m_Dirty = false;
    PolyRef m_RuntimeReference = 0;
    int m_ManagerPosition = -1;
};

void RegisterClass_OffMeshLink();
