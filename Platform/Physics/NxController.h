// The kit's character controllers: an upright capsule moved by sweeps through its scene, sliding along what
// it meets, climbing steps up to its step offset and refusing slopes steeper than its limit; its own
// kinematic actor lets bodies and rays meet it. The move rules are this layer's own. Included by
// NxPhysics.h. Main thread only.
#pragma once

struct NxExtendedVec3
{
    double x = 0, y = 0, z = 0;
};

enum NxControllerFlag
{
    NXCC_COLLISION_SIDES = 1 << 0,
    NXCC_COLLISION_UP = 1 << 1,
    NXCC_COLLISION_DOWN = 1 << 2,
};

enum NxControllerAction
{
    NX_ACTION_NONE = 0,
    NX_ACTION_PUSH = 1,
};

enum NxHeightFieldAxis
{
    NX_X = 0,
    NX_Y = 1,
    NX_Z = 2,
};

enum NxCapsuleClimbingMode
{
    CLIMB_EASY = 0,
    CLIMB_CONSTRAINED = 1,
};

class NxController;

// One shape the capsule met during a move: where, its surface normal, and the move's direction and length.
struct NxControllerShapeHit
{
    NxController* controller = nullptr;
    NxShape* shape = nullptr;
    NxExtendedVec3 worldPos;
    NxVec3 worldNormal;
    NxU32 id = 0;
    NxVec3 dir;
    float length = 0;
};

struct NxControllersHit
{
    NxController* controller = nullptr;
    NxController* other = nullptr;
};

class NxUserControllerHitReport
{
public:
    virtual ~NxUserControllerHitReport() = default;
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;
};

// A capsule along the up axis: height is the length between the caps' centres; slopeLimit the cosine of the
// steepest walkable slope (0: any); skinWidth the gap kept from surfaces.
struct NxCapsuleControllerDesc
{
    // Refused: non-finite values, radius or height not above 0, skin width or step offset below 0, slope
    // limit outside 0..1, an up direction other than Y.
    bool isValid() const;
    NxExtendedVec3 position;
    NxHeightFieldAxis upDirection = NX_Y;
    float slopeLimit = 0.707f;
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    NxUserControllerHitReport* callback = nullptr;
    NxU32 interactionFlag = 0;
    void* userData = nullptr;
    float radius = 0;
    float height = 0;
    NxCapsuleClimbingMode climbingMode = CLIMB_EASY;
};

class NxControllerManager;

class NxController
{
public:
    ~NxController();
    void* userData = nullptr;

    // Moves by disp (non-finite moves do nothing): a step up when moving sideways, the sideways slide, the
    // way down (step and downward part); a landing steeper than the slope limit that would raise the capsule
    // is undone and the move redone without climbing. Only shapes whose group bit is in activeGroups block.
    // Moves shorter than minDist do nothing. collisionFlags: NxControllerFlag bits.
    void move(const NxVec3& disp, NxU32 activeGroups, float minDist, NxU32& collisionFlags, float sharpness = 1.0f,
              const void* groupsMask = nullptr);
    // The capsule's centre; the filtered and debug positions are the same here.
    const NxExtendedVec3& getPosition() const { return m_Position; }
    const NxExtendedVec3& getFilteredPosition() const { return m_Position; }
    const NxExtendedVec3& getDebugPosition() const { return m_Position; }
    // Teleports; false for a non-finite position.
    bool setPosition(const NxExtendedVec3& position);
    NxActor* getActor() const { return m_Actor; }
    // Off: the capsule passes through everything and nothing meets it.
    void setCollision(bool enabled);
    void reportSceneChanged() {}
    // Non-finite or non-positive values are ignored.
    bool setRadius(float radius);
    bool setHeight(float height);
    float getRadius() const { return m_Desc.radius; }
    float getHeight() const { return m_Desc.height; }
    void setStepOffset(float offset);
    float getStepOffset() const { return m_Desc.stepOffset; }
    NxScene& getScene() const { return *m_Scene; }

private:
    friend class NxControllerManager;
    NxController(NxControllerManager& manager, NxScene& scene, const NxCapsuleControllerDesc& desc);

    NxControllerManager* m_Manager;
    NxScene* m_Scene;
    NxCapsuleControllerDesc m_Desc;
    NxExtendedVec3 m_Position;
    NxActor* m_Actor = nullptr; // in m_Scene; released with the controller
    bool m_Collision = true;
};

class NxControllerManager
{
public:
    ~NxControllerManager();
    // Null when the descriptor is invalid.
    NxController* createController(NxScene* scene, const NxCapsuleControllerDesc& desc);
    void releaseController(NxController& controller);
    NxU32 getNbControllers() const { return static_cast<NxU32>(m_Controllers.size()); }
    // Releases every controller of the scene (before the scene goes).
    void purgeControllers(NxScene& scene);
    // The controller whose actor this is, or null.
    NxController* controllerOfActor(const NxActor* actor) const;
    NxUserAllocator* getAllocator() const { return m_Allocator; }

private:
    friend NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
    explicit NxControllerManager(NxUserAllocator* allocator) : m_Allocator(allocator) {}
    NxUserAllocator* m_Allocator;
    std::vector<NxController*> m_Controllers; // owned
};

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
void NxReleaseControllerManager(NxControllerManager* manager);
