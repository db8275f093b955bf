// The component requirement table: declared by class name, translated through the class registry and
// widened over the class tree on the first query.
//
// Rules kept: a query before the start-up callback creates the containers instead of reading through null; the table
// is filled on the first query, once every class is registered.
#include "Runtime/GameObjects/ComponentRequirements.h"

#include <algorithm>
#include <map>
#include <set>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/InitCallbacks.h"

namespace
{
using ClassIDMap = std::map<int32_t, std::vector<int32_t>>;

// Both maps are keyed by the class that declares the need or the conflict, and each value is an
// ascending list without duplicates. The set holds exact classes only.
struct RequirementTable
{
    ClassIDMap requiredComponents;
    ClassIDMap conflictingComponents;
    std::set<int32_t> multipleAllowedClasses;
};

// Null before the first use and again after clean-up, so code that may run at those times goes
// through Table() instead of reading the pointer directly.
RequirementTable* gTable = nullptr;
bool gBuilt = false;
// The class registry's generation the table was translated under: a registry built again (with other
// classes) has other ids and derivations, so the table is built again rather than keeping names it dropped.
uint32_t gBuiltGeneration = 0;

// Registers the callbacks as a side effect of static initialisation. The variables above have
// constant initial values, so they are already valid if another static initialiser sends a query
// first.
const bool kRegistered =
    RegisterInitAndCleanupCallbacks(InitializeComponentRequirements, CleanupComponentRequirements, 0);

RequirementTable& Table()
{
    // A query before start-up creates the containers rather than reading through null.
    if (gTable == nullptr)
        InitializeComponentRequirements();
    return *gTable;
}

// Keeps the list ascending and free of duplicates: adding 5 to {2, 8} gives {2, 5, 8}, and adding
// 5 again changes nothing. CanRemoveComponent runs a binary search on these lists and would miss
// entries if the order were lost.
void InsertSorted(std::vector<int32_t>& values, int32_t value)
{
    auto at = std::lower_bound(values.begin(), values.end(), value);
    if (at == values.end() || *at != value)
        values.insert(at, value);
}

// Files the rule under the named class and under every class derived from it, so a lookup needs no
// walk up the class tree. The other class is stored by its own id and is not widened. Derived
// classes are collected at this moment, so one registered later would have no entry.
void AddRule(ClassIDMap& map, const char* className, const char* otherClassName)
{
    const int classID = GetClassIDFromName(className);
    const int otherID = GetClassIDFromName(otherClassName);
    if (classID == -1 || otherID == -1)
        return; // the class is not part of this build
    std::vector<int32_t> derived;
    FindAllDerivedClasses(classID, derived, false);
    for (int32_t each : derived)
        InsertSorted(map[each], otherID);
    InsertSorted(map[classID], otherID);
}

// Uses gTable directly, so the table must exist before any rule is added;
// BuildComponentRequirements sees to that by calling Table() first.
void AddRequiredComponentRule(const char* className, const char* requiredClassName)
{
    AddRule(gTable->requiredComponents, className, requiredClassName);
}

void AddConflictingComponentRule(const char* className, const char* conflictingClassName)
{
    AddRule(gTable->conflictingComponents, className, conflictingClassName);
}

void AddMultipleAllowed(const char* className)
{
    const int classID = GetClassIDFromName(className);
    if (classID != -1)
        gTable->multipleAllowedClasses.insert(classID);
}

void AddRequirements(std::initializer_list<std::pair<const char*, const char*>> rules)
{
    for (const auto& [name, required] : rules)
        AddRequiredComponentRule(name, required);
}

// Adds every pairing of the two lists, in one direction only. Four classes against three conflicts
// make twelve rules, and the reverse direction needs a call of its own.
void AddConflicts(std::initializer_list<const char*> classes, std::initializer_list<const char*> conflicts)
{
    for (const char* name : classes)
        for (const char* conflict : conflicts)
            AddConflictingComponentRule(name, conflict);
}

void AddMultipleAllowed(std::initializer_list<const char*> classes)
{
    for (const char* name : classes)
        AddMultipleAllowed(name);
}

const std::vector<int32_t>& Lookup(ClassIDMap& map, int classID)
{
    BuildComponentRequirements();
    // Indexing adds an empty list for a class without rules, which gives the caller a real
    // reference to hold. Later insertions into a std::map do not move existing entries, so earlier
    // references remain valid until the table is cleared or deleted.
    return map[classID];
}
}

void InitializeComponentRequirements()
{
    if (gTable == nullptr)
        gTable = new RequirementTable();
}

// Resetting gBuilt makes the next query fill a fresh table. Without it, that query would find the
// new containers empty and take them as built.
void CleanupComponentRequirements()
{
    delete gTable;
    gTable = nullptr;
    gBuilt = false;
}

void BuildComponentRequirements()
{
    (void)kRegistered;
    // Both conditions are needed: gBuilt covers the first use and the time after clean-up, the
    // generation covers a registry that was set up again in between.
    if (gBuilt && gBuiltGeneration == GetClassRegistryGeneration())
        return;
    // Set before the table is filled, so a query made during the filling would return at once
    // instead of starting a second build.
    gBuilt = true;
    gBuiltGeneration = GetClassRegistryGeneration();
    RequirementTable& table = Table();
    // Emptied in place, never replaced: Lookup already holds a reference to one of these maps when
    // it calls this function. Ids from an earlier registry would otherwise stay beside the new
    // ones.
    table.requiredComponents.clear();
    table.conflictingComponents.clear();
    table.multipleAllowedClasses.clear();

    // Rules for one class add up over several calls. TextMesh, for example, gets both Transform
    // and MeshRenderer, and the order of the calls has no effect on the result because each list
    // is kept sorted.
    AddRequirements({{"Renderer", "Transform"},
                     {"MeshFilter", "Transform"},
                     {"ParticleAnimator", "Transform"},
                     {"EllipsoidParticleEmitter", "Transform"},
                     {"WorldParticleCollider", "Transform"},
                     {"ParticleSystem", "Transform"},
                     {"ParticleSystemRenderer", "Transform"},
                     {"Camera", "Transform"},
                     {"Light", "Transform"},
                     {"SpriteRenderer", "Transform"}});
    AddConflicts({"MeshFilter"}, {"SpriteRenderer"});
    AddConflicts({"MeshRenderer"}, {"SpriteRenderer"});
    // The reverse of the two lines above. A conflict is found only under the class that is asked
    // about, so both directions are declared.
    AddConflicts({"SpriteRenderer"}, {"MeshFilter", "MeshRenderer"});
    AddRequirements({{"Rigidbody", "Transform"}});
    AddConflicts({"Rigidbody", "Collider", "Joint", "ConstantForce"}, {"Rigidbody2D", "Collider2D", "Joint2D"});
    AddRequirements({{"Rigidbody2D", "Transform"}, {"Collider2D", "Transform"}, {"Joint2D", "Transform"}});
    AddMultipleAllowed({"SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D"});
    AddRequirements({{"Joint2D", "Rigidbody2D"}});
    // Mirrors the earlier conflict call for the 3D classes; a class added to one of the two calls
    // belongs in the other as well.
    AddConflicts({"Rigidbody2D", "Collider2D", "Joint2D"}, {"Rigidbody", "Collider", "Joint", "ConstantForce"});
    AddRequirements({{"GUIElement", "Transform"},
                     {"AudioSource", "Transform"},
                     {"AudioListener", "Transform"},
                     {"AudioReverbZone", "Transform"},
                     {"AudioLowPassFilter", "AudioBehaviour"},
                     {"AudioEchoFilter", "AudioBehaviour"},
                     {"AudioDistortionFilter", "AudioBehaviour"},
                     {"AudioReverbFilter", "AudioBehaviour"},
                     {"AudioHighPassFilter", "AudioBehaviour"},
                     {"AudioChorusFilter", "AudioBehaviour"},
                     {"TextMesh", "Transform"},
                     {"TextMesh", "MeshRenderer"},
                     {"Collider", "Transform"},
                     {"Joint", "Rigidbody"},
                     {"ConstantForce", "Rigidbody"},
                     {"FlareLayer", "Camera"},
                     {"GUILayer", "Camera"},
                     {"Halo", "Transform"},
                     {"Canvas", "RectTransform"},
                     {"Cloth", "Transform"},
                     {"ClothRenderer", "InteractiveCloth"},
                     {"SkinnedCloth", "SkinnedMeshRenderer"}});
    // This set is not widened over the class tree, so each class that may repeat is listed by its
    // own name, such as the single collider kinds rather than Collider.
    AddMultipleAllowed({"HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "SpringJoint", "AudioSource",
                        "OffMeshLink", "Skybox", "MonoBehaviour", "NetworkView", "BoxCollider", "SphereCollider",
                        "CapsuleCollider", "MeshCollider", "CircleCollider2D", "BoxCollider2D", "EdgeCollider2D",
                        "PolygonCollider2D"});
}

const std::vector<int32_t>& GetRequiredComponentClasses(int classID)
{
    return Lookup(Table().requiredComponents, classID);
}

const std::vector<int32_t>& GetConflictingComponentClasses(int classID)
{
    return Lookup(Table().conflictingComponents, classID);
}

bool AllowsMultipleComponents(int classID)
{
    BuildComponentRequirements();
    // Uses count, so unlike the two list queries it adds no entry for an unknown class.
    return Table().multipleAllowedClasses.count(classID) != 0;
}

// Reads the table without creating or building it, so it returns 0 before the first use.
size_t GetComponentRequirementEntryCountForTests() { return gTable ? gTable->requiredComponents.size() : 0; }
