// Registration of the serialization tests' classes.
#include "SerializeTestClasses.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"

// Provides the shared awake log and registers the test classes around each test. SetUp empties the
// log, resets the id counter and has the registry builder run the registration, which walks a
// table and registers each base before the classes derived from it. TearDown destroys the
// remaining objects before it takes the registries down.
std::vector<std::pair<int, int>>& AwakeLog()
{
    static std::vector<std::pair<int, int>> log;
    return log;
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(TestAsset)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(TestTransform)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(TestReferenceHolder)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(TestScript)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(TestIntBlock)

namespace
{
// A null factory marks a row that has no way to produce objects, and RegisterByID hands that on as
// the last argument of RegisterClass.
struct ClassInfo
{
    int id;
    int base;
    const char* name;
    int size;
    ObjectFactory factory;
};
// Rows may stand in any order, since RegisterByID fetches a base by its id. Each base must be a
// row here or EditorExtension.
const ClassInfo kClasses[] = {
    {1, 18, "GameObject", sizeof(TestGameObject), ProduceObject<TestGameObject>},
    {2, 18, "Component", sizeof(TestComponentBase), nullptr},
    {4, 2, "Transform", sizeof(TestTransform), ProduceObject<TestTransform>},
    {8, 2, "Behaviour", 40, nullptr},
    {114, 8, "MonoBehaviour", sizeof(TestScript), ProduceObject<TestScript>},
    {9, 18, "GameManager", 40, nullptr},
    {6, 9, "GlobalGameManager", 40, nullptr},
    {5, 6, "TimeManager", sizeof(TestTimeManager), ProduceObject<TestTimeManager>},
    {21, 18, "Material", sizeof(TestReferenceHolder), ProduceObject<TestReferenceHolder>},
    {28, 18, "Texture2D", sizeof(TestAsset), ProduceObject<TestAsset>},
    {49, 18, "TextAsset", sizeof(TestIntBlock), ProduceObject<TestIntBlock>},
    {54, 2, "Rigidbody", sizeof(TestRigidbody), ProduceObject<TestRigidbody>},
    {56, 2, "Collider", sizeof(TestCollider), ProduceObject<TestCollider>},
};

void RegisterByID(int id)
{
    // Several rows share a base, so the same id arrives repeatedly. The check keeps each class
    // registered once.
    if (GetClassRecord(id) != nullptr)
        return;
    // The chain of bases ends here. TimeManager, for example, registers EditorExtension, then 9, 6
    // and finally 5.
    if (id == EditorExtension::kClassID)
        return EditorExtension::RegisterClass();
    for (const ClassInfo& info : kClasses)
        if (info.id == id)
        {
            RegisterByID(info.base);
            RegisterClass(info.id, info.base, info.name, info.size, info.factory, info.factory == nullptr);
        }
}

void RegisterAllTestClasses()
{
    for (const ClassInfo& info : kClasses)
        RegisterByID(info.id);
}
}

void SerializeFixture::SetUp()
{
    // The log is a static that outlives a test, so entries of the previous one would otherwise be
    // counted.
    AwakeLog().clear();
    ResetRuntimeInstanceIDCounterForTests();
    ClassRegistryBuilder().Records(28, RegisterAllTestClasses).InitializeClassesOnly();
}

// The objects a test made go first: the registries' teardown frees no object.
void SerializeFixture::TearDown()
{
    DestroyAllObjects();
    ClassRegistryBuilder::Teardown();
}
