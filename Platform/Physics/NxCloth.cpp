// Cloth over Bullet's soft bodies. Bullet integrates the particles, solves the links, anchors to two-way
// attached bodies and contacts with convex shapes; this layer decides the rest: particle masses from the
// density, rest lengths kept from the cooked mesh (Bullet would take the current lengths again whenever a
// link is added), pins that follow attached shapes, planes, tearing with its parent indices, attachment
// tearing, the limits of a constrained cloth, sleeping, and the receive buffers.
//
// Rules kept: each cloth is a soft body of its own (not in a soft-rigid world, so the rigid world keeps its speed),
// stepped after the rigid step; masses are density x a third of each face's area, rest lengths the cooked mesh's;
// the link order is reversed every step, so a symmetric sheet hangs symmetrically; static, kinematic and one-way
// bodies collide through proxies of friction 1; triangle meshes and height fields are not met; self-collision is
// kept, not simulated. Tearing splits the most stretched link's particle first and never passes the receive buffers'
// size (nor 65535). A cloth below its sleep speed for its wake counter sleeps.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletSoftBody/btSoftBody.h>

#include "Platform/Physics/NxBullet.h"

namespace
{
// First value of a cooked cloth stream; createClothMesh refuses a stream that starts with anything
// else.
constexpr NxU32 kClothMeshTag = 0x4F4C4356; // "VCLO"
// Particle numbers then run from 0 to 65534 at most, so they fit the 16-bit index buffers a caller
// may ask for, torn particles included.
constexpr NxU32 kMaxClothPoints = 65535;
constexpr NxU32 kMaxClothTriangles = 1u << 20;
// Gas pressure behind a pressure of 1, in newtons per square metre at the rest volume.
constexpr float kAmbientPressure = 1000.0f;
// Sleep speed of a cloth whose descriptor leaves it to the kit and whose SDK has no sleep velocity.
constexpr float kDefaultSleepSpeed = 0.15f;

// The finite test makes NaN fail as well as values outside the closed range 0 to 1.
bool In01(float v) { return Finite(v) && v >= 0 && v <= 1; }

// Returns nothing so that callers can write "return Report(...), false": the comma operator
// reports first, then yields the failure value. Without an output stream the message is dropped
// and the failure still goes back to the caller.
void Report(NxUserOutputStream* output, const char* message)
{
    if (output != nullptr)
        output->reportError(NXE_INVALID_PARAMETER, message, "", 0);
}

// Reads corner k (0 to 2) of one triangle. The bytes are copied rather than read through a cast
// pointer, because the caller's stride may leave an index misaligned. With 16-bit indices corner 2
// lies at byte 4, with 32-bit ones at byte 8.
NxU32 ReadIndex(const uint8_t* triangle, int k, bool sixteenBit)
{
    if (sixteenBit)
    {
        uint16_t small;
        std::memcpy(&small, triangle + k * 2, 2);
        return small;
    }
    NxU32 index;
    std::memcpy(&index, triangle + k * 4, 4);
    return index;
}

// World transform of the shape's Bullet geometry, not just of the shape: a swept capsule of height
// 2 comes out one unit up its own axis. Pins store their local point in this frame, so attaching
// and following must both go through here.
btTransform ShapeWorld(const NxShape& shape) { return ToBt(shape.getGlobalPose()) * NxGeometryOffset(shape.desc()); }
} // namespace

// ---- Cooking ----

bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream)
{
    // Everything is checked and copied before the first store, so a refused mesh leaves the stream
    // untouched. The stream then holds four header values, three floats per point and three
    // indices per triangle: 4 points and 2 triangles make 4 + 12 + 6 = 22 values. createClothMesh
    // reads them in the same order, so the two must change together.
    const bool sixteenBit = (desc.flags & NX_MF_16_BIT_INDICES) != 0;
    const NxU32 indexSize = sixteenBit ? 2 : 4;
    if (desc.numVertices == 0 || desc.points == nullptr || desc.pointStrideBytes < sizeof(NxVec3))
        return Report(NxCookingOutput(), "Cooking: a cloth mesh needs points"), false;
    if (desc.numTriangles == 0 || desc.triangles == nullptr || desc.triangleStrideBytes < 3 * indexSize)
        return Report(NxCookingOutput(), "Cooking: a cloth mesh needs triangles"), false;
    if (desc.numVertices > kMaxClothPoints || desc.numTriangles > kMaxClothTriangles)
        return Report(NxCookingOutput(), "Cooking: the cloth mesh is too large"), false;
    std::vector<NxVec3> points(desc.numVertices);
    const auto* pointBytes = static_cast<const uint8_t*>(desc.points);
    for (NxU32 i = 0; i < desc.numVertices; ++i)
    {
        // The stride may be larger than a vector, for points interleaved with other data, hence
        // the copy from a byte offset. The offset is computed in size_t so that a large stride
        // cannot overflow 32 bits.
        std::memcpy(&points[i], pointBytes + size_t(i) * desc.pointStrideBytes, sizeof(NxVec3));
        if (!Finite(points[i]))
            return Report(NxCookingOutput(), "Cooking: a point of the cloth mesh is not finite"), false;
    }
    std::vector<NxU32> triangles(size_t(desc.numTriangles) * 3);
    const auto* bytes = static_cast<const uint8_t*>(desc.triangles);
    for (NxU32 t = 0; t < desc.numTriangles; ++t)
        for (int k = 0; k < 3; ++k)
        {
            const NxU32 index = ReadIndex(bytes + size_t(t) * desc.triangleStrideBytes, k, sixteenBit);
            // Later code indexes per-particle arrays with these numbers without checking again.
            // Triangles that repeat a point are let through here; the NxCloth constructor skips
            // them.
            if (index >= desc.numVertices)
                return Report(NxCookingOutput(), "Cooking: a cloth triangle index is outside the points"), false;
            triangles[t * 3 + k] = index;
        }
    stream.storeDword(kClothMeshTag).storeDword(desc.numVertices).storeDword(desc.numTriangles);
    stream.storeDword((desc.flags & NX_CLOTH_MESH_TEARABLE) != 0 ? 1 : 0);
    for (const NxVec3& p : points)
        stream.storeFloat(p.x).storeFloat(p.y).storeFloat(p.z);
    for (NxU32 index : triangles)
        stream.storeDword(index);
    return true;
}

NxClothMesh* NxPhysicsSDK::createClothMesh(const NxStream& stream)
{
    // Reads back what NxCookClothMesh stored, with the same limits checked again because the
    // stream may come from anywhere. On a failure the half-filled mesh is freed by its unique_ptr
    // and the SDK's list stays as it was.
    if (stream.readDword() != kClothMeshTag)
        return Report(m_Output, "The stream holds no cooked cloth mesh"), nullptr;
    const NxU32 pointCount = stream.readDword();
    const NxU32 triangleCount = stream.readDword();
    const NxU32 tearable = stream.readDword();
    // The counts are bounded before the resizes below, so a damaged stream cannot ask for enormous
    // arrays. The tearable value must be exactly 0 or 1.
    if (pointCount == 0 || triangleCount == 0 || pointCount > kMaxClothPoints || triangleCount > kMaxClothTriangles ||
        tearable > 1)
        return Report(m_Output, "The cooked cloth mesh has invalid counts"), nullptr;
    auto mesh = std::make_unique<NxClothMesh>();
    mesh->m_Tearable = tearable == 1;
    mesh->m_Points.resize(pointCount);
    for (NxVec3& p : mesh->m_Points)
    {
        p.x = stream.readFloat();
        p.y = stream.readFloat();
        p.z = stream.readFloat();
        if (!Finite(p))
            return Report(m_Output, "The cooked cloth mesh has a point that is not finite"), nullptr;
    }
    mesh->m_Triangles.resize(size_t(triangleCount) * 3);
    for (NxU32& index : mesh->m_Triangles)
    {
        index = stream.readDword();
        if (index >= pointCount)
            return Report(m_Output, "The cooked cloth mesh has an index outside its points"), nullptr;
    }
    // The SDK owns the mesh; the pointer handed out stays good until releaseClothMesh, as the list
    // holds the meshes by pointer and may grow without moving them.
    m_ClothMeshes.push_back(std::move(mesh));
    return m_ClothMeshes.back().get();
}

// Frees the mesh, or does nothing if this SDK does not hold it. Cloths keep a plain pointer to
// their mesh, which tear and setFlags read, so the cloths made from it have to go first.
void NxPhysicsSDK::releaseClothMesh(NxClothMesh& mesh)
{
    std::erase_if(m_ClothMeshes, [&](const std::unique_ptr<NxClothMesh>& m) { return m.get() == &mesh; });
}

// ---- The descriptor ----

bool NxClothDesc::isValid() const
{
    // The null test comes first because the checks below read the mesh. A tearable cloth needs a
    // mesh cooked as tearable.
    if (clothMesh == nullptr || ((flags & NX_CLF_TEARABLE) != 0 && !clothMesh->isTearable()))
        return false;
    if (!Finite(thickness) || thickness < 0 || !Finite(selfCollisionThickness) || selfCollisionThickness < 0)
        return false;
    if (!Finite(density) || density <= 0 || !In01(bendingStiffness) || !Finite(stretchingStiffness) ||
        stretchingStiffness <= 0 || stretchingStiffness > 1 || !In01(dampingCoefficient) || !In01(friction))
        return false;
    // Both tear factors are ratios of current to rest length, so they must exceed 1: at 1 a link
    // at its rest length would already be at the limit.
    if (!Finite(pressure) || pressure < 0 || !Finite(tearFactor) || tearFactor <= 1 ||
        !Finite(attachmentTearFactor) || attachmentTearFactor <= 1 || !Finite(collisionResponseCoefficient) ||
        collisionResponseCoefficient < 0 || !In01(attachmentResponseCoefficient))
        return false;
    // A negative sleep velocity is valid and means that SleepSpeed takes the SDK's value. The
    // collision group indexes a table of 32 groups, so 31 is the highest.
    if (solverIterations < 1 || !Finite(externalAcceleration) || !Finite(windAcceleration) ||
        !Finite(wakeUpCounter) || wakeUpCounter < 0 || !Finite(sleepLinearVelocity) || collisionGroup >= 32)
        return false;
    if (!Finite(globalPose.t))
        return false;
    // A null buffer is not wanted and its sizes are ignored. A buffer that is given must hold at
    // least the untorn mesh, since the constructor fills it at once; room beyond that is what
    // tearing may use.
    const NxMeshData& m = meshData;
    const NxU32 points = NxU32(clothMesh->getPoints().size());
    const NxU32 indices = NxU32(clothMesh->getTriangles().size());
    if (m.verticesPosBegin != nullptr && (m.maxVertices < points || m.verticesPosByteStride < sizeof(NxVec3)))
        return false;
    if (m.verticesNormalBegin != nullptr && (m.maxVertices < points || m.verticesNormalByteStride < sizeof(NxVec3)))
        return false;
    const NxU32 indexSize = (m.flags & NX_MDF_16_BIT_INDICES) != 0 ? 2 : 4;
    if (m.indicesBegin != nullptr && (m.maxIndices < indices || m.indicesByteStride < indexSize))
        return false;
    if (m.parentIndicesBegin != nullptr && (m.maxParentIndices < points || m.parentIndicesByteStride < indexSize))
        return false;
    return true;
}

// ---- The cloth's state ----

struct NxCloth::Impl
{
    // The setters write here, and applyConfig hands most of the values to Bullet at the start of
    // the next step.
    NxClothDesc desc; // the live parameters and flags
    // The soft body keeps a pointer to this, so it is declared before the body and therefore
    // destroyed after it.
    btSoftBodyWorldInfo info;
    std::unique_ptr<btSoftBody> body;
    // Both materials belong to the body. Links are told apart by comparing their material with
    // these pointers, so the two must stay distinct objects.
    btSoftBody::Material* stretch = nullptr;
    btSoftBody::Material* bend = nullptr;
    NxU32 capacity = 0;                // particles the receive buffers hold; tearing stops there
    std::vector<btVector3> rest;       // per particle: its rest position (a torn one takes its parent's)
    std::vector<NxU32> parents;        // per particle: the one it was torn from, or itself
    std::vector<float> inverseMass;    // per particle, as simulated when not pinned
    // Runs parallel to the body's faces: entry 3f + k is corner k of face f. split changes both
    // together, and links are rebuilt from this list.
    std::vector<int> triangles;        // three particle indices per face, as Bullet's faces hold them
    // Volume enclosed by the faces at creation, which scales the pressure; zero for a flat sheet,
    // which then feels none.
    float restVolume = 0;
    bool sleeping = false;
    // Seconds of slow movement left before the cloth sleeps.
    float wakeCounter = 0.4f;

    // Ties one particle to one shape. A particle has at most one attachment, since attachToShape
    // passes over those already held; StepCloth relies on this when it matches anchors by
    // particle.
    struct Attachment
    {
        // Stays right while the cloth lives, as particles are added by tearing but never removed
        // or renumbered.
        int node;
        // Not owned. NxClothsDetachActor has to drop the attachment before the shape's actor goes.
        const NxShape* shape;
        btVector3 local;  // in the shape's frame (a pin) or the body's (an anchor)
        bool anchor;      // two-way on a dynamic body: Bullet's anchor; otherwise a pin that follows the shape
        bool tearable;
    };
    std::vector<Attachment> attachments;

    // Entry i belongs to particle i. The arrays are as long as the particle count was when they
    // were set, so particles torn off later have no entry and move freely.
    std::vector<btVector3> constrainPositions, constrainNormals;
    std::vector<NxClothConstrainCoefficients> coefficients;
    // Proxies of the dynamic bodies met without two-way collision: a contact with one of them moves the
    // particle only.
    std::vector<std::unique_ptr<btCollisionObject>> oneWay;

    btSoftBody::Node& node(int i) { return body->m_nodes[i]; }
    int count() const { return body->m_nodes.size(); }
    // True for a particle that follows a shape; one held by Bullet's anchor does not count, as it
    // keeps its mass and is solved.
    bool pinned(int i) const
    {
        return std::any_of(attachments.begin(), attachments.end(),
                           [&](const Attachment& a) { return a.node == i && !a.anchor; });
    }

    void rebuildLinks();
    void applyMasses();
    void applyConfig(const NxScene& scene);
    void collide(NxScene& scene);
    void constrain();
    void tearAttachments();
    bool split(int a, int b);
    void tear();
    void write();
};

// Links from the faces' edges (and, with bending, across every edge two faces share), each with the rest
// length of the cooked mesh.
void NxCloth::Impl::rebuildLinks()
{
    // The links are made anew from the faces, so this also serves after a tear, when faces that
    // shared an edge may no longer do so. The rest lengths come from the rest positions, so
    // rebuilding a stretched cloth does not make its stretch permanent.
    body->m_links.resize(0);
    std::vector<std::pair<uint64_t, int>> edges; // (edge key, opposite particle)
    edges.reserve(triangles.size());
    for (size_t f = 0; f + 2 < triangles.size(); f += 3)
        for (int k = 0; k < 3; ++k)
        {
            const int a = triangles[f + k], b = triangles[f + (k + 1) % 3];
            // The smaller particle goes in the high half, so both directions of an edge give one
            // key: 7 to 3 and 3 to 7 both become 3 in the high half and 7 in the low.
            const uint64_t key = (uint64_t(std::min(a, b)) << 32) | uint32_t(std::max(a, b));
            edges.emplace_back(key, triangles[f + (k + 2) % 3]);
        }
    // Sorting brings the faces of one edge next to each other, and makes the link order depend on
    // the particle numbers alone.
    std::sort(edges.begin(), edges.end());
    auto link = [&](int a, int b, btSoftBody::Material* material)
    {
        body->appendLink(&node(a), &node(b), material, false);
        btSoftBody::Link& l = body->m_links[body->m_links.size() - 1];
        // appendLink measured the current distance; this replaces it with the rest length, and
        // m_c1 must be its square because the solver compares squared lengths.
        l.m_rl = (rest[a] - rest[b]).length();
        l.m_c1 = l.m_rl * l.m_rl;
        l.m_bbending = material == bend ? 1 : 0;
    };
    const bool bending = (desc.flags & NX_CLF_BENDING) != 0 && desc.bendingStiffness > 0;
    for (size_t i = 0; i < edges.size();)
    {
        size_t j = i;
        while (j < edges.size() && edges[j].first == edges[i].first)
            ++j;
        link(int(edges[i].first >> 32), int(edges[i].first & 0xFFFFFFFFu), stretch);
        // Faces (0, 1, 2) and (2, 1, 3) share the edge 1-2, with 0 and 3 opposite, so the bend
        // link joins 0 and 3. A border edge has one face and gets none, nor does an edge of three
        // or more faces. Two faces over the same three particles would link a particle to itself,
        // which the last test prevents.
        if (bending && j - i == 2 && edges[i].second != edges[i + 1].second)
            link(edges[i].second, edges[i + 1].second, bend);
        i = j;
    }
    body->m_bUpdateRtCst = false; // Bullet would take the current lengths as rest lengths
    body->updateLinkConstants();
    body->updateArea();
}

// Pinned particles are immovable; the others take their mass.
void NxCloth::Impl::applyMasses()
{
    // All masses are restored before the pins are set to zero, so a particle whose pin has just
    // gone gets its weight back. Call this after any change to the attachments.
    for (int i = 0; i < count(); ++i)
        node(i).m_im = inverseMass[i];
    for (const Attachment& a : attachments)
        if (!a.anchor)
            node(a.node).m_im = 0;
    // Each link caches a constant made from the inverse masses of its two ends, which is stale as
    // soon as one of them changes.
    body->updateLinkConstants();
}

void NxCloth::Impl::applyConfig(const NxScene& scene)
{
    // Runs at each step before predictMotion, which reads the gravity set at the end. Setters that
    // only store a value in the descriptor rely on this to take effect.
    btSoftBody::Config& cfg = body->m_cfg;
    cfg.piterations = int(std::min<NxU32>(desc.solverIterations, 100));
    cfg.kDP = (desc.flags & NX_CLF_DAMPING) != 0 ? desc.dampingCoefficient : 0;
    cfg.kDF = desc.friction;
    // Bullet divides this by the current volume, so the push weakens as the cloth swells. With a
    // pressure of 2 and a rest volume of 0.5 the value is 1000, which gives 2000 newtons per
    // square metre at rest and half of that at twice the volume.
    cfg.kPR = (desc.flags & NX_CLF_PRESSURE) != 0 ? desc.pressure * restVolume * kAmbientPressure : 0;
    cfg.kCHR = 1;
    cfg.kKHR = 1;
    cfg.kAHR = 1;
    cfg.kLF = 0;
    cfg.kDG = 0;
    cfg.collisions = btSoftBody::fCollision::SDF_RS;
    stretch->m_kLST = desc.stretchingStiffness;
    // The floor keeps the stiffness above zero, because Bullet divides by it when it computes the
    // link constants.
    bend->m_kLST = std::max(desc.bendingStiffness, 1e-4f);
    body->getCollisionShape()->setMargin(std::max(desc.thickness, 1e-4f));
    btVector3 gravity = ToBt(desc.externalAcceleration);
    // The external acceleration acts whether or not the gravity flag is set.
    if ((desc.flags & NX_CLF_GRAVITY) != 0)
        gravity += ToBt(scene.getGravity());
    info.m_gravity = gravity;
}

// Contacts with the solid shapes of the scene that the cloth's group meets: convex shapes through Bullet's
// soft-rigid contacts (two-way on dynamic bodies only with the two-way flag), planes by the layer.
void NxCloth::Impl::collide(NxScene& scene)
{
    // Must follow predictMotion, which updates the bounds to the predicted positions and clears
    // the contacts of the last step. The box is widened by the margin so that shapes within
    // contact distance are not passed over.
    btVector3 lo = body->m_bounds[0], hi = body->m_bounds[1];
    const btScalar margin = body->getCollisionShape()->getMargin();
    lo -= btVector3(margin, margin, margin);
    hi += btVector3(margin, margin, margin);
    const bool twoWay = (desc.flags & NX_CLF_COLLISION_TWOWAY) != 0;
    // Counts the proxies used in this step; those left from earlier steps are filled again before
    // new ones are made.
    size_t proxies = 0;
    for (NxU32 i = 0; i < scene.getNbActors(); ++i)
    {
        NxActor& actor = *scene.getActors()[i];
        btRigidBody* rigid = actor.impl().body.get();
        for (NxU32 s = 0; s < actor.getNbShapes(); ++s)
        {
            const NxShape& shape = *actor.getShapes()[s];
            // Triggers, shapes with collision off and wheels never touch cloth; the rest is
            // decided by the scene's group table.
            if (shape.getFlag(NX_TRIGGER_ENABLE) || shape.getFlag(NX_SF_DISABLE_COLLISION) ||
                shape.getType() == NX_SHAPE_WHEEL || !scene.getGroupCollisionFlag(desc.collisionGroup, shape.getGroup()))
                continue;
            const btCollisionShape* geometry = const_cast<NxShape&>(shape).impl().shape.get();
            if (geometry == nullptr)
                continue;
            const btTransform world = ShapeWorld(shape);
            if (shape.getType() == NX_SHAPE_PLANE)
                continue; // after the solver (constrain)
            if (!geometry->isConvex())
                continue;
            btVector3 smin, smax;
            geometry->getAabb(world, smin, smax);
            if (smin.x() > hi.x() || smin.y() > hi.y() || smin.z() > hi.z() || smax.x() < lo.x() ||
                smax.y() < lo.y() || smax.z() < lo.z())
                continue;
            // Static shapes and those met one way are proxies at the body's pose with a friction of 1, so the
            // contact's friction is the cloth's own.
            const btCollisionObject* object = rigid;
            if (!actor.isDynamic() || !twoWay || actor.readBodyFlag(NX_BF_KINEMATIC))
            {
                // The contacts keep a pointer to the proxy until solveConstraints has run, so a
                // proxy must outlive this loop. Holding them by pointer also keeps their addresses
                // fixed when the list grows.
                if (proxies == oneWay.size())
                    oneWay.push_back(std::make_unique<btCollisionObject>());
                btCollisionObject& proxy = *oneWay[proxies++];
                proxy.setWorldTransform(rigid->getWorldTransform());
                proxy.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                proxy.setFriction(1);
                object = &proxy;
            }
            btCollisionObjectWrapper wrapper(nullptr, geometry, object, world, -1, -1);
            // The wrapper pairs the shape's own geometry and world transform with the chosen
            // object, so each shape of a compound body is met by itself. The handler adds the
            // contacts to the body, and solveConstraints resolves them.
            body->defaultCollisionHandler(&wrapper);
        }
    }
}

// The layer's own limits after the solver: planes, the constrained cloth's distances and spheres, pins.
void NxCloth::Impl::constrain()
{
    const size_t n = size_t(count());
    // The bounds on i let particles without a position or a coefficient go free. Within one
    // particle the distance limit comes after the sphere, so it wins where the two disagree.
    if (!constrainPositions.empty())
        for (size_t i = 0; i < n && i < constrainPositions.size() && i < coefficients.size(); ++i)
        {
            btSoftBody::Node& p = node(int(i));
            const NxClothConstrainCoefficients& c = coefficients[i];
            const btVector3 normal = i < constrainNormals.size() ? constrainNormals[i] : btVector3(0, 0, 0);
            const btVector3 anchor = constrainPositions[i];
            if (c.collisionSphereDistance > 0 && c.collisionSphereRadius > 0)
            {
                // The sphere lies behind the constrain position, against the normal, and a
                // particle inside it is moved out to its surface along the line from the centre.
                // At the centre itself there is no direction to take, so the particle goes to the
                // constrain position.
                const btVector3 centre = anchor - normal * c.collisionSphereDistance;
                const btVector3 d = p.m_x - centre;
                const btScalar len = d.length();
                if (len < c.collisionSphereRadius)
                    p.m_x = len > 1e-6f ? centre + d * (c.collisionSphereRadius / len) : anchor;
            }
            // A limit of zero or less holds the particle at its constrain position. The bias
            // shifts the allowed ball along the normal: with a limit of 0.2 and a bias of 1 the
            // centre moves 0.2 out, so the particle may range from 0 to 0.4 on that side. Without
            // normals the bias has no effect.
            const float limit = std::max(c.maxDistance, 0.0f);
            const btVector3 centre = anchor + normal * (limit * c.maxDistanceBias);
            const btVector3 d = p.m_x - centre;
            const btScalar len = d.length();
            if (len > limit)
                p.m_x = len > 1e-6f ? centre + d * (limit / len) : centre;
        }
    // Pins come last, so neither the solver nor a limit above can leave one away from its shape.
    for (const Attachment& a : attachments)
        if (!a.anchor)
        {
            btSoftBody::Node& p = node(a.node);
            p.m_x = ShapeWorld(*a.shape) * a.local;
        }
}

void NxCloth::Impl::tearAttachments()
{
    if (std::none_of(attachments.begin(), attachments.end(), [](const Attachment& a) { return a.tearable; }))
        return;
    // Per particle, the largest stretch among its links. Bend links are left out: they span two
    // faces and change length when the cloth merely folds.
    std::vector<float> stretchOf(size_t(count()), 0.0f);
    for (int i = 0; i < body->m_links.size(); ++i)
    {
        const btSoftBody::Link& l = body->m_links[i];
        if (l.m_material != stretch || l.m_rl <= 0)
            continue;
        // A link with a rest length of 0.1 that is now 0.25 long gives 2.5, credited to both of
        // its ends.
        const float ratio = float((l.m_n[0]->m_x - l.m_n[1]->m_x).length() / l.m_rl);
        for (int k = 0; k < 2; ++k)
        {
            const size_t index = size_t(l.m_n[k] - &body->m_nodes[0]);
            stretchOf[index] = std::max(stretchOf[index], ratio);
        }
    }
    bool released = false;
    for (size_t i = 0; i < attachments.size();)
    {
        const Attachment& a = attachments[i];
        // The particle's own links decide, not its distance from the shape, because constrain has
        // just put a pin exactly on its shape.
        if (a.tearable && stretchOf[size_t(a.node)] > desc.attachmentTearFactor)
        {
            if (a.anchor)
                body->removeAnchor(a.node);
            // The index stays put after an erase, since the next attachment has moved into this
            // place.
            attachments.erase(attachments.begin() + ptrdiff_t(i));
            released = true;
        }
        else
            ++i;
    }
    // A freed pin still has an inverse mass of zero; this makes it movable again.
    if (released)
        applyMasses();
}

// Splits particle a: the faces around it on b's side of the plane through a across the link take a new
// particle, torn from a, with half of a's mass. False when that plane does not divide a's faces.
bool NxCloth::Impl::split(int a, int b)
{
    // Attached particles stay whole, as an attachment names one particle and could not hold both
    // halves. The caller must have checked for room in the capacity, because the append below has
    // to stay within the reserved nodes.
    if (pinned(a) || node(a).m_battach)
        return false;
    const btVector3 xa = node(a).m_x;
    const btVector3 dir = node(b).m_x - xa;
    std::vector<size_t> around, moving;
    for (size_t f = 0; f + 2 < triangles.size(); f += 3)
        for (int k = 0; k < 3; ++k)
            if (triangles[f + k] == a)
            {
                around.push_back(f + size_t(k));
                // The face's centre decides its side of the plane, so a face is never cut, only
                // handed over whole.
                const btVector3 centre =
                    (node(triangles[f]).m_x + node(triangles[f + 1]).m_x + node(triangles[f + 2]).m_x) / 3;
                if ((centre - xa).dot(dir) > 0)
                    moving.push_back(f + size_t(k));
            }
    // With all faces on one side the new particle would take all of them or none, leaving a
    // particle without a face and no tear.
    if (moving.empty() || moving.size() == around.size())
        return false;
    const int k = count();
    // Doubling the inverse mass halves the mass, and both halves use it: a particle of 0.2 becomes
    // two of 0.1, so the cloth's weight is unchanged. appendNode takes a mass, hence the
    // reciprocal.
    inverseMass[size_t(a)] *= 2;
    node(a).m_im = inverseMass[size_t(a)];
    const btVector3 velocity = node(a).m_v;
    body->appendNode(xa, 1 / inverseMass[size_t(a)]);
    node(k).m_v = velocity;
    // The previous position is copied too, so the two halves start with the same motion.
    node(k).m_q = node(a).m_q;
    // These three lists grow by one with the body's nodes; all are indexed by particle number, and
    // the new one is k.
    inverseMass.push_back(inverseMass[size_t(a)]);
    rest.push_back(rest[size_t(a)]);
    // The parent is the particle split just now, which may itself be torn from another, so finding
    // the cooked point can take several steps. A parent's number is lower than its child's, so the
    // walk ends.
    parents.push_back(NxU32(a));
    for (size_t corner : moving)
    {
        triangles[corner] = k;
        // A corner is 3f + k, so corner 7 is corner 1 of face 2. The list and Bullet's face must
        // both change, or the links and the normals would follow different meshes.
        body->m_faces[int(corner / 3)].m_n[corner % 3] = &node(k);
    }
    return true;
}

// Links stretched beyond the tear factor split one of their particles, the most stretched first, while the
// receive buffers have room.
void NxCloth::Impl::tear()
{
    if ((desc.flags & NX_CLF_TEARABLE) == 0 || desc.clothMesh == nullptr || !desc.clothMesh->isTearable())
        return;
    struct Candidate
    {
        float ratio;
        int a, b;
    };
    std::vector<Candidate> candidates;
    for (int i = 0; i < body->m_links.size(); ++i)
    {
        const btSoftBody::Link& l = body->m_links[i];
        if (l.m_material != stretch || l.m_rl <= 0)
            continue;
        const float ratio = float((l.m_n[0]->m_x - l.m_n[1]->m_x).length() / l.m_rl);
        // Candidates hold particle numbers, not links, because the links are replaced after the
        // splits. The ends are found by pointer distance, which works as the nodes lie in one
        // array.
        if (ratio > desc.tearFactor)
            candidates.push_back({ratio, int(l.m_n[0] - &body->m_nodes[0]), int(l.m_n[1] - &body->m_nodes[0])});
    }
    if (candidates.empty())
        return;
    // Room may run out, so the most stretched links go first. The stable sort keeps links of equal
    // stretch in their current order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.ratio > y.ratio; });
    bool torn = false;
    for (const Candidate& c : candidates)
    {
        if (NxU32(count()) >= capacity)
            break;
        // The other end is tried only if the first cannot split, so a link makes one new particle
        // at most. Having torn last in the expression matters: put first, it would skip every
        // split after the first success.
        torn = split(c.a, c.b) || split(c.b, c.a) || torn;
    }
    if (torn)
    {
        // The links still join the old particles until this runs; it has to follow the last split,
        // and once for all of them is enough.
        rebuildLinks();
        body->updateNormals();
    }
}

void NxCloth::Impl::write()
{
    const NxMeshData& m = desc.meshData;
    // Particles are numbered without gaps and torn ones come last, so the first entries keep
    // matching the cooked points.
    const NxU32 n = std::min<NxU32>(NxU32(count()), capacity);
    for (NxU32 i = 0; i < n; ++i)
    {
        const btSoftBody::Node& p = node(int(i));
        if (m.verticesPosBegin != nullptr)
        {
            const NxVec3 v = ToNx(p.m_x);
            std::memcpy(static_cast<uint8_t*>(m.verticesPosBegin) + size_t(i) * m.verticesPosByteStride, &v, sizeof v);
        }
        if (m.verticesNormalBegin != nullptr)
        {
            const NxVec3 v = ToNx(p.m_n);
            std::memcpy(static_cast<uint8_t*>(m.verticesNormalBegin) + size_t(i) * m.verticesNormalByteStride, &v,
                        sizeof v);
        }
    }
    if (m.numVerticesPtr != nullptr)
        *m.numVerticesPtr = n;
    const bool sixteenBit = (m.flags & NX_MDF_16_BIT_INDICES) != 0;
    // Writes one index in the width the buffer was described with. Narrowing loses nothing, as
    // particle numbers stay below 65535.
    auto store = [&](void* begin, NxU32 stride, NxU32 i, NxU32 value)
    {
        uint8_t* at = static_cast<uint8_t*>(begin) + size_t(i) * stride;
        if (sixteenBit)
        {
            const uint16_t small = uint16_t(value);
            std::memcpy(at, &small, 2);
        }
        else
            std::memcpy(at, &value, 4);
    };
    if (m.indicesBegin != nullptr)
    {
        // Tearing changes which particles the faces use but not how many faces there are, so this
        // count is the same at each write. It can be lower than the mesh's, since degenerate
        // triangles were dropped.
        const NxU32 indices = std::min<NxU32>(NxU32(triangles.size()), m.maxIndices);
        for (NxU32 i = 0; i < indices; ++i)
            store(m.indicesBegin, m.indicesByteStride, i, NxU32(triangles[i]));
        if (m.numIndicesPtr != nullptr)
            *m.numIndicesPtr = indices;
    }
    if (m.parentIndicesBegin != nullptr)
    {
        const NxU32 count = std::min<NxU32>(n, m.maxParentIndices);
        // An untorn particle writes its own number, which tells the reader that it has no parent.
        for (NxU32 i = 0; i < count; ++i)
            store(m.parentIndicesBegin, m.parentIndicesByteStride, i, parents[i]);
        if (m.numParentIndicesPtr != nullptr)
            *m.numParentIndicesPtr = count;
    }
}

NxCloth::NxCloth(NxScene& scene, const NxClothDesc& desc) : m_Scene(&scene), m_Impl(std::make_unique<Impl>())
{
    // Expects a descriptor that passed isValid; the mesh is used without a test. The order below
    // matters: nodes, then faces and areas, then masses, links and volume, each built from the
    // ones before.
    Impl& s = *m_Impl;
    s.desc = desc;
    userData = desc.userData;
    s.info.air_density = 0;
    s.info.water_density = 0;
    s.info.m_broadphase = nullptr;
    s.info.m_dispatcher = nullptr;
    s.info.m_sparsesdf.Initialize();
    s.body = std::make_unique<btSoftBody>(&s.info, 0, nullptr, nullptr);
    const NxClothMesh& mesh = *desc.clothMesh;
    const NxU32 points = NxU32(mesh.getPoints().size());
    // Tearing grows the particles up to what every receive buffer given holds, and never beyond 16-bit indices.
    NxU32 capacity = kMaxClothPoints;
    if (desc.meshData.verticesPosBegin != nullptr || desc.meshData.verticesNormalBegin != nullptr)
        capacity = std::min(capacity, desc.meshData.maxVertices);
    if (desc.meshData.parentIndicesBegin != nullptr)
        capacity = std::min(capacity, desc.meshData.maxParentIndices);
    // The reserve below takes this many nodes at once, up to 65535 when no buffer sets a lower
    // bound.
    s.capacity = std::max(capacity, points);
    s.body->m_nodes.reserve(int(s.capacity)); // particles never move: links, faces and anchors point at them
    const btTransform pose = ToBt(desc.globalPose);
    for (NxU32 i = 0; i < points; ++i)
    {
        const btVector3 x = pose * ToBt(mesh.getPoints()[i]);
        s.body->appendNode(x, 1);
        // Rest positions are kept in world space with the pose applied; just their distances from
        // each other are used.
        s.rest.push_back(x);
        s.parents.push_back(i);
    }
    // Bullet gives a new soft body one default material, which serves for stretching; bending gets
    // a second so that its stiffness can differ.
    s.stretch = s.body->m_materials[0];
    s.bend = s.body->appendMaterial();
    std::vector<float> area(points, 0.0f);
    const std::vector<NxU32>& tris = mesh.getTriangles();
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
    {
        const NxU32 a = tris[t], b = tris[t + 1], c = tris[t + 2];
        // A triangle that repeats a particle has no area and would make a link from a particle to
        // itself.
        if (a == b || b == c || a == c)
            continue;
        s.body->appendFace(int(a), int(b), int(c), s.stretch);
        s.triangles.insert(s.triangles.end(), {int(a), int(b), int(c)});
        // The cross product's length is twice the area, so a sixth of it is a third of the face. A
        // right triangle with legs of 1 has an area of 0.5 and gives each corner 0.1667.
        const float third = float((s.rest[b] - s.rest[a]).cross(s.rest[c] - s.rest[a]).length()) / 6.0f;
        area[a] += third;
        area[b] += third;
        area[c] += third;
    }
    // Masses from the density over each particle's share of its faces; a particle of no face weighs as a
    // square of the cloth's thickness.
    const float lone = std::max(desc.thickness * desc.thickness, 1e-4f);
    for (NxU32 i = 0; i < points; ++i)
        s.inverseMass.push_back(1.0f / (desc.density * (area[i] > 0 ? area[i] : lone)));
    s.applyConfig(scene);
    s.rebuildLinks();
    s.applyMasses();
    s.body->updateNormals();
    s.body->updateBounds();
    s.restVolume = std::fabs(float(s.body->getVolume()));
    // Second call on purpose: the first set the stiffnesses the link constants need, but the
    // pressure could not be worked out until the faces had given the rest volume.
    s.applyConfig(scene);
    s.wakeCounter = desc.wakeUpCounter;
    // The receive buffers are filled before the first step, so the cloth can be drawn as soon as
    // it exists.
    s.write();
}

// Frees the distance cells that collisions cached in the world info; the body and the info go
// afterwards with the Impl.
NxCloth::~NxCloth() { m_Impl->info.m_sparsesdf.Reset(); }

// ---- One step ----

namespace
{
float SleepSpeed(const NxScene& scene, const NxClothDesc& desc)
{
    // Takes the descriptor's speed if it is not negative, else the SDK's, which is stored squared:
    // 0.0225 gives 0.15. A negative SDK value falls back to the default. A result of 0 keeps the
    // cloth awake, since no speed is below it.
    if (desc.sleepLinearVelocity >= 0)
        return desc.sleepLinearVelocity;
    const float squared = scene.getPhysicsSDK().getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED);
    return squared > 0 ? std::sqrt(squared) : squared == 0 ? 0.0f : kDefaultSleepSpeed;
}

void StepCloth(NxScene& scene, NxCloth& cloth, float dt)
{
    NxCloth::Impl& s = cloth.impl();
    // A static or sleeping cloth is skipped whole: its pins, particles and receive buffers stay as
    // they are.
    if ((s.desc.flags & NX_CLF_STATIC) != 0 || s.sleeping || s.count() == 0)
        return;
    s.applyConfig(scene);
    // Anchors take their actors' bodies as they are now; pins move with their shapes over the step.
    for (int i = 0; i < s.body->m_anchors.size(); ++i)
    {
        btSoftBody::Anchor& anchor = s.body->m_anchors[i];
        for (const NxCloth::Impl::Attachment& a : s.attachments)
            if (a.anchor && &s.node(a.node) == anchor.m_node)
                anchor.m_body = a.shape->getActor().impl().body.get();
    }
    for (NxCloth::Impl::Attachment& a : s.attachments)
    {
        if (a.anchor)
            continue;
        btSoftBody::Node& p = s.node(a.node);
        // A pin has no mass for gravity or links to act on, so this speed alone carries it: 0.02
        // away with a step of 0.01 gives 2, and predictMotion lands it on the target. Its
        // neighbours are thus pulled by a moving particle rather than by a jump.
        p.m_v = (ShapeWorld(*a.shape) * a.local - p.m_x) / dt;
    }
    s.body->predictMotion(dt);
    // The links are solved one after the other, which leans the result towards the last ones solved; every
    // step takes them in the opposite order to the one before, so a symmetric sheet hangs symmetrically.
    for (int i = 0, j = s.body->m_links.size() - 1; i < j; ++i, --j)
        s.body->m_links.swap(i, j);
    if ((s.desc.flags & NX_CLF_DISABLE_COLLISION) == 0)
    {
        s.info.m_sparsesdf.Reset(); // shapes are resized and replaced between steps
        s.collide(scene);
    }
    s.body->solveConstraints();
    // Planes wait until the solver is done because they set positions directly, and the links
    // would otherwise pull particles back through.
    if ((s.desc.flags & NX_CLF_DISABLE_COLLISION) == 0)
    {
        const btScalar margin = s.body->getCollisionShape()->getMargin();
        for (NxU32 i = 0; i < scene.getNbActors(); ++i)
        {
            NxActor& actor = *scene.getActors()[i];
            for (NxU32 k = 0; k < actor.getNbShapes(); ++k)
            {
                const NxShape& shape = *actor.getShapes()[k];
                if (shape.getType() != NX_SHAPE_PLANE || shape.getFlag(NX_SF_DISABLE_COLLISION) ||
                    shape.getFlag(NX_TRIGGER_ENABLE) ||
                    !scene.getGroupCollisionFlag(s.desc.collisionGroup, shape.getGroup()))
                    continue;
                const auto& plane = static_cast<const NxPlaneShapeDesc&>(shape.desc());
                const btVector3 normal = ToBt(plane.normal).normalized();
                for (int n = 0; n < s.count(); ++n)
                {
                    btSoftBody::Node& p = s.node(n);
                    // How far the particle is below the plane raised by the margin. With d 0,
                    // margin 0.01 and a particle at -0.02 the depth is 0.03, which lifts it to
                    // 0.01. Pins have an inverse mass of zero and are left to their shapes.
                    const btScalar depth = plane.d + margin - normal.dot(p.m_x);
                    if (depth > 0 && p.m_im > 0)
                    {
                        // Out of the plane, the slide along it cut by the friction.
                        p.m_x += normal * depth;
                        // Movement over this step with the part along the normal removed. A
                        // friction of 1 takes the whole slide back; 0.25 turns a slide of 0.04
                        // into 0.03. The velocity is then recomputed, as the solver's no longer
                        // fits the corrected position.
                        btVector3 slide = p.m_x - p.m_q;
                        slide -= normal * normal.dot(slide);
                        p.m_x -= slide * btScalar(s.desc.friction);
                        p.m_v = (p.m_x - p.m_q) / dt;
                    }
                }
            }
        }
    }
    s.constrain();
    s.body->integrateMotion();
    // Both look at the final positions of the step. Attachments go first, so a particle whose pin
    // tears off may already split in this step.
    s.tearAttachments();
    s.tear();
    s.body->updateNormals();
    s.body->updateBounds();
    float fastest = 0;
    for (int n = 0; n < s.count(); ++n)
        fastest = std::max(fastest, float(s.node(n).m_v.length()));
    // One fast particle keeps the whole cloth awake. With a counter of 0.4 and steps of 0.02,
    // about 20 slow steps in a row put it to sleep; a fast one in between restores the counter.
    if (fastest < SleepSpeed(scene, s.desc))
    {
        s.wakeCounter -= dt;
        if (s.wakeCounter <= 0)
            s.sleeping = true;
    }
    else
        s.wakeCounter = std::max(s.wakeCounter, s.desc.wakeUpCounter);
    s.write();
}
} // namespace

void NxClothsStep(NxScene& scene, float timeStep)
{
    // Written as a negation so that NaN is refused along with zero and negative steps; StepCloth
    // divides by the step.
    if (!(timeStep > 0))
        return;
    for (NxCloth* cloth : scene.impl().cloths)
        StepCloth(scene, *cloth, timeStep);
}

void NxClothsDetachActor(NxScene& scene, NxActor& actor)
{
    // Has to run while the actor's shapes still exist, since the test reads each attachment's
    // shape to find its actor.
    for (NxCloth* cloth : scene.impl().cloths)
    {
        NxCloth::Impl& s = cloth->impl();
        const size_t before = s.attachments.size();
        std::erase_if(s.attachments,
                      [&](const NxCloth::Impl::Attachment& a)
                      {
                          if (&a.shape->getActor() != &actor)
                              return false;
                          // Bullet keeps its own list of anchors with pointers to the rigid body,
                          // so the anchor must go together with the attachment.
                          if (a.anchor)
                              s.body->removeAnchor(a.node);
                          return true;
                      });
        // Particles that were pinned get their mass back; cloths that had nothing on this actor
        // are left alone.
        if (s.attachments.size() != before)
            s.applyMasses();
    }
}

// ---- The scene's cloths ----

NxCloth* NxScene::createCloth(const NxClothDesc& desc)
{
    if (!desc.isValid())
    {
        Report(m_SDK->getOutputStream(), "NxScene::createCloth: the cloth descriptor is invalid");
        return nullptr;
    }
    // The scene owns the cloth through this plain pointer until releaseCloth deletes it.
    auto* cloth = new NxCloth(*this, desc);
    m_Impl->cloths.push_back(cloth);
    return cloth;
}

void NxScene::releaseCloth(NxCloth& cloth)
{
    auto it = std::find(m_Impl->cloths.begin(), m_Impl->cloths.end(), &cloth);
    // A cloth that is not in this scene's list is ignored, not deleted.
    if (it == m_Impl->cloths.end())
        return;
    m_Impl->cloths.erase(it);
    delete &cloth;
}

NxU32 NxScene::getNbCloths() const { return NxU32(m_Impl->cloths.size()); }
// The array is the scene's own list, so the pointer goes stale when a cloth is created or
// released.
NxCloth* const* NxScene::getCloths() const { return m_Impl->cloths.data(); }

// ---- Parameters ----

NxClothMesh* NxCloth::getClothMesh() const { return m_Impl->desc.clothMesh; }
NxU32 NxCloth::getNumberOfParticles() const { return NxU32(m_Impl->count()); }

void NxCloth::setBendingStiffness(float value)
{
    if (!In01(value))
        return;
    // Bend links exist for a stiffness above 0, so the link set changes when the value crosses
    // zero: from 0 to 0.3 adds them, from 0.3 to 0 removes them, from 0.3 to 0.5 keeps the set.
    const bool had = m_Impl->desc.bendingStiffness > 0;
    m_Impl->desc.bendingStiffness = value;
    if (had != (value > 0))
        m_Impl->rebuildLinks();
}
float NxCloth::getBendingStiffness() const { return m_Impl->desc.bendingStiffness; }
void NxCloth::setStretchingStiffness(float value)
{
    // Zero is refused, unlike for bending, because the link constants divide by this value.
    if (!Finite(value) || value <= 0 || value > 1)
        return;
    m_Impl->desc.stretchingStiffness = value;
    m_Impl->stretch->m_kLST = value;
    // The links cache the stiffness in their constants, so storing it in the material alone would
    // change nothing.
    m_Impl->body->updateLinkConstants();
}
float NxCloth::getStretchingStiffness() const { return m_Impl->desc.stretchingStiffness; }
void NxCloth::setDampingCoefficient(float value)
{
    // Here and in the setters below, a value out of range is ignored and the old one stays.
    if (In01(value))
        m_Impl->desc.dampingCoefficient = value;
}
float NxCloth::getDampingCoefficient() const { return m_Impl->desc.dampingCoefficient; }
void NxCloth::setThickness(float value)
{
    if (Finite(value) && value >= 0)
        m_Impl->desc.thickness = value;
}
float NxCloth::getThickness() const { return m_Impl->desc.thickness; }
void NxCloth::setSelfCollisionThickness(float value)
{
    if (Finite(value) && value >= 0)
        m_Impl->desc.selfCollisionThickness = value;
}
float NxCloth::getSelfCollisionThickness() const { return m_Impl->desc.selfCollisionThickness; }
void NxCloth::setFriction(float value)
{
    if (In01(value))
        m_Impl->desc.friction = value;
}
float NxCloth::getFriction() const { return m_Impl->desc.friction; }
void NxCloth::setPressure(float value)
{
    if (Finite(value) && value >= 0)
        m_Impl->desc.pressure = value;
}
float NxCloth::getPressure() const { return m_Impl->desc.pressure; }
void NxCloth::setCollisionResponseCoefficient(float value)
{
    if (Finite(value) && value >= 0)
        m_Impl->desc.collisionResponseCoefficient = value;
}
float NxCloth::getCollisionResponseCoefficient() const { return m_Impl->desc.collisionResponseCoefficient; }
void NxCloth::setTearFactor(float value)
{
    if (Finite(value) && value > 1)
        m_Impl->desc.tearFactor = value;
}
float NxCloth::getTearFactor() const { return m_Impl->desc.tearFactor; }
void NxCloth::setAttachmentTearFactor(float value)
{
    if (Finite(value) && value > 1)
        m_Impl->desc.attachmentTearFactor = value;
}
float NxCloth::getAttachmentTearFactor() const { return m_Impl->desc.attachmentTearFactor; }
void NxCloth::setAttachmentResponseCoefficient(float value)
{
    if (In01(value))
        m_Impl->desc.attachmentResponseCoefficient = value;
}
float NxCloth::getAttachmentResponseCoefficient() const { return m_Impl->desc.attachmentResponseCoefficient; }
float NxCloth::getDensity() const { return m_Impl->desc.density; }
void NxCloth::setExternalAcceleration(const NxVec3& acceleration)
{
    if (Finite(acceleration))
        m_Impl->desc.externalAcceleration = acceleration;
}
NxVec3 NxCloth::getExternalAcceleration() const { return m_Impl->desc.externalAcceleration; }
NxU32 NxCloth::getFlags() const { return m_Impl->desc.flags; }

// Tearing cannot be switched on for a mesh cooked without it; bending changes the links.
void NxCloth::setFlags(NxU32 flags)
{
    // Just the tear flag is dropped; the other flags of the call still apply.
    if ((flags & NX_CLF_TEARABLE) != 0 && !m_Impl->desc.clothMesh->isTearable())
        flags &= ~NxU32(NX_CLF_TEARABLE);
    // The exclusive or leaves the flags that differ, so the links are rebuilt when bending is
    // switched and not on each call.
    const NxU32 changed = m_Impl->desc.flags ^ flags;
    m_Impl->desc.flags = flags;
    if ((changed & NX_CLF_BENDING) != 0)
        m_Impl->rebuildLinks();
}

void NxCloth::wakeUp(float wakeCounterValue)
{
    m_Impl->sleeping = false;
    // A negative time counts as 0, which lets the cloth sleep again after its next slow step; a
    // value that is not finite gives 0.4.
    m_Impl->wakeCounter = Finite(wakeCounterValue) ? std::max(wakeCounterValue, 0.0f) : 0.4f;
}
void NxCloth::putToSleep()
{
    m_Impl->sleeping = true;
    m_Impl->wakeCounter = 0;
    // Cleared so that the cloth does not carry on with its old movement when it is woken.
    for (int i = 0; i < m_Impl->count(); ++i)
        m_Impl->node(i).m_v.setZero();
}
bool NxCloth::isSleeping() const { return m_Impl->sleeping; }

void NxCloth::attachToShape(const NxShape* shape, NxU32 attachmentFlags)
{
    // A shape of another scene is refused, because the detaching of a dying actor walks the cloths
    // of its own scene.
    if (shape == nullptr || &shape->getActor().getScene() != m_Scene)
        return;
    Impl& s = *m_Impl;
    NxShape& live = const_cast<NxShape&>(*shape);
    const btCollisionShape* geometry = live.impl().shape.get();
    if (geometry == nullptr)
        return;
    const btTransform world = ShapeWorld(*shape);
    NxActor& actor = shape->getActor();
    // A two-way attachment needs a body that can be pushed; static and kinematic actors get pins
    // even when two-way is asked for.
    const bool anchor = (attachmentFlags & NX_CLOTH_ATTACHMENT_TWOWAY) != 0 && actor.isDynamic() &&
                        !actor.readBodyFlag(NX_BF_KINEMATIC);
    // Particles this close to the surface count as touching, besides those inside.
    const btScalar reach = std::max(s.desc.thickness, 1e-4f);
    for (int i = 0; i < s.count(); ++i)
    {
        const btVector3 x = s.node(i).m_x;
        // Stays false for shapes that are neither planes nor convex, so triangle meshes and height
        // fields attach nothing.
        bool inside = false;
        if (shape->getType() == NX_SHAPE_PLANE)
        {
            const auto& plane = static_cast<const NxPlaneShapeDesc&>(shape->desc());
            inside = ToBt(plane.normal).normalized().dot(x) - plane.d <= reach;
        }
        else if (geometry->isConvex())
        {
            btGjkEpaSolver2::sResults result;
            inside = btGjkEpaSolver2::SignedDistance(x, 0, static_cast<const btConvexShape*>(geometry), world, result) <=
                     reach;
        }
        // A particle that is already attached keeps its first attachment, which makes a repeated
        // call for the same shape harmless.
        if (!inside || std::any_of(s.attachments.begin(), s.attachments.end(),
                                   [&](const Impl::Attachment& a) { return a.node == i; }))
            continue;
        Impl::Attachment a{i, shape, world.inverse() * x, anchor,
                           (attachmentFlags & NX_CLOTH_ATTACHMENT_TEARABLE) != 0};
        if (anchor)
        {
            btRigidBody* rigid = actor.impl().body.get();
            // Bullet wants the anchor point relative to the rigid body, whose origin is the centre
            // of mass, and not in the geometry's frame that a pin uses.
            a.local = rigid->getWorldTransform().inverse() * x;
            s.body->appendAnchor(i, rigid, a.local, false, 1);
        }
        s.attachments.push_back(a);
    }
    // Gives the new pins their zero inverse mass.
    s.applyMasses();
}

NxU32 NxCloth::getNbAttachedParticles() const { return NxU32(m_Impl->attachments.size()); }

void NxCloth::setPositions(const void* positions, NxU32 byteStride)
{
    if (positions == nullptr || byteStride < sizeof(NxVec3))
        return;
    // Reads one position per current particle, so after tearing the caller's array must hold
    // getNumberOfParticles entries, not just the mesh's points.
    for (int i = 0; i < m_Impl->count(); ++i)
    {
        NxVec3 v;
        std::memcpy(&v, static_cast<const uint8_t*>(positions) + size_t(i) * byteStride, sizeof v);
        // A position that is not finite leaves its particle where it was.
        if (!Finite(v))
            continue;
        btSoftBody::Node& p = m_Impl->node(i);
        // The previous position is set as well and the speed cleared, so the jump is not taken for
        // movement.
        p.m_x = p.m_q = ToBt(v);
        p.m_v.setZero();
    }
    m_Impl->body->updateBounds();
    // Written at once, so the buffers show the new positions even if the cloth is asleep or
    // static.
    m_Impl->write();
}

void NxCloth::getPositions(void* positions, NxU32 byteStride) const
{
    if (positions == nullptr || byteStride < sizeof(NxVec3))
        return;
    for (int i = 0; i < m_Impl->count(); ++i)
    {
        const NxVec3 v = ToNx(m_Impl->node(i).m_x);
        std::memcpy(static_cast<uint8_t*>(positions) + size_t(i) * byteStride, &v, sizeof v);
    }
}

namespace
{
void ReadVectors(std::vector<btVector3>& out, const void* data, NxU32 stride, int count)
{
    // Null data or a stride that is too small leaves the list empty, which is how a caller
    // switches the constraint off.
    out.clear();
    if (data == nullptr || stride < sizeof(NxVec3))
        return;
    out.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        NxVec3 v;
        std::memcpy(&v, static_cast<const uint8_t*>(data) + size_t(i) * stride, sizeof v);
        // A bad vector becomes zero instead of being skipped, so that the entries after it keep
        // their particle numbers.
        out[size_t(i)] = Finite(v) ? ToBt(v) : btVector3(0, 0, 0);
    }
}
} // namespace

void NxCloth::setConstrainPositions(const void* positions, NxU32 byteStride)
{
    // Without positions constrain applies no limit at all, whatever normals and coefficients are
    // set.
    ReadVectors(m_Impl->constrainPositions, positions, byteStride, m_Impl->count());
}

void NxCloth::setConstrainNormals(const void* normals, NxU32 byteStride)
{
    ReadVectors(m_Impl->constrainNormals, normals, byteStride, m_Impl->count());
}

void NxCloth::setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, NxU32 byteStride)
{
    Impl& s = *m_Impl;
    // The old coefficients go even if the new ones are refused; with none, no particle is limited.
    s.coefficients.clear();
    if (coefficients == nullptr || byteStride < sizeof(NxClothConstrainCoefficients))
        return;
    s.coefficients.resize(size_t(s.count()));
    for (int i = 0; i < s.count(); ++i)
    {
        NxClothConstrainCoefficients c;
        std::memcpy(&c, reinterpret_cast<const uint8_t*>(coefficients) + size_t(i) * byteStride, sizeof c);
        // One value that is not finite resets all four of that particle to their defaults, so a
        // limit is never built from a mix.
        if (!Finite(c.maxDistance) || !Finite(c.maxDistanceBias) || !Finite(c.collisionSphereRadius) ||
            !Finite(c.collisionSphereDistance))
            c = NxClothConstrainCoefficients{};
        s.coefficients[size_t(i)] = c;
    }
}
