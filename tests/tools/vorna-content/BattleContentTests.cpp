// The declaration's includes and templates, and the battle's content: colliders, rigid bodies, tags, layers
// and the layer matrix, clip events and keyed curves, polygon pictures, and the sample data's prefabs built
// from templates, read back from the files.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Managers/TagManager.h"
#include "Runtime/Managers/TagRegistry.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestTempFolder.h"
#include "tests/tools/vorna-content/BuiltContentFixture.h"
#include "tools/vorna-content/ContentDeclaration.h"

namespace
{
// Flattens the pairs in the order the container yields them, so that one string comparison checks
// keys, values and their order together, for example "gameObject=10;parent=2;". An object without
// values gives an empty string.
std::string Values(const DeclaredObject& object)
{
    std::string text;
    for (const auto& [key, value] : object.values)
        text += key + "=" + value + ";";
    return text;
}

// Follows arguments through two levels of templates. "use Pair 10 Left Right" gives id 10, so its
// first line becomes Part 10 Left 2 (10-8) and its second Part 12 "Right Arm" 2. Each Part makes
// two objects, ids 10 and 11, then 12 and 13, which with the plain Transform 2 makes five.
TEST(ContentTemplateTest, AUseReadsTheBodyWithItsArgumentsAndOffsets)
{
    ContentDeclaration declaration;
    std::string error;
    // The quotes around "{right} Arm" matter: they keep the words together as one argument after
    // the substitution. Without them Part would be handed four arguments for its three parameters.
    ASSERT_TRUE(ParseContentDeclaration("template Part id name parent\n"
                                        "  object {id} GameObject {name}\n"
                                        "  object {id+1} Transform\n"
                                        "    gameObject {id}\n"
                                        "    parent {parent}\n"
                                        "end\n"
                                        "template Pair id left right\n"
                                        "  use Part {id} {left} {id-8}\n"
                                        "  use Part {id+2} \"{right} Arm\" {id-8}\n"
                                        "end\n"
                                        "file a\n"
                                        "  object 2 Transform\n"
                                        "use Pair 10 Left Right\n",
                                        declaration, error))
        << error;
    ASSERT_EQ(declaration.files.size(), 1u);
    const std::vector<DeclaredObject>& objects = declaration.files[0].objects;
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[1].localID, 10);
    EXPECT_EQ(objects[1].name, "Left");
    EXPECT_EQ(objects[2].localID, 11);
    // The values are substituted as well as the headers: gameObject takes the use's own id, 10,
    // and parent takes the 2 that Pair worked out from {id-8}.
    EXPECT_EQ(Values(objects[2]), "gameObject=10;parent=2;");
    EXPECT_EQ(objects[3].localID, 12);
    EXPECT_EQ(objects[3].name, "Right Arm");
    EXPECT_EQ(Values(objects[4]), "gameObject=12;parent=2;");
    // Objects of an expansion are placed at the using line, inside the template named.
    EXPECT_EQ(objects[4].where, "line 13 (template Part)");
    EXPECT_EQ(objects[0].where, "line 12");
}

// Each text must fail with exactly the message beside it, so a change to the wording or to the
// line counted breaks a row here.
TEST(ContentTemplateTest, RefusesBadTemplatesAndUsesNamingTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"use Missing 1\n", "line 1: no template Missing"},
        {"template T a\nfile x\n", "line 1: the template T has no end"},
        {"template T a\nend\ntemplate T b\nend\n", "line 3: the template T is declared twice"},
        {"template T a\nobject {a} X\nend\ntemplate T a\nobject {a} Y\nend\n", "line 4: the template T is declared twice"},
        {"template T a b\nend\nuse T 1\n", "line 3: the template T takes 2 arguments, not 1"},
        {"template T a\nobject {b} X\nend\nfile f\nuse T 1\n", "line 5: the template T has no parameter b"},
        {"template T a\nobject {a+1} X\nend\nfile f\nuse T one\n",
         "line 5: the argument a of T must be a whole number, not 'one'"},
        {"template T a\nobject {a+x} X\nend\nfile f\nuse T 1\n", "line 5: the template T has a bad offset in {a+x}"},
        {"template T a\nobject {a X\nend\nfile f\nuse T 1\n", "line 5: the template T has a '{' without '}'"},
        {"template T a\nobject {a} X\nend\nfile f\nuse T 1\nuse T 1\n",
         "line 6 (template T): the local id 1 is used twice in the file"},
        {"template T a\nuse T {a}\nend\nfile f\nuse T 1\n",
         "line 5 (template T): includes and templates nest deeper than 16"},
        {"use T \"open\n", "line 1: use needs a template name"},
        {"include part.txt\n", "line 1: this declaration has no folder to include part.txt from"},
    };
    for (const auto& [text, message] : cases)
    {
        // A fresh declaration for each text keeps the files and templates left by one refused
        // parse from reaching the next, where T is declared again with another body.
        ContentDeclaration declaration;
        std::string error;
        EXPECT_FALSE(ParseContentDeclaration(text, declaration, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// Gives each test its own temporary folder with small declaration files in it, and a Parse that
// resolves includes against that folder. The folder is made before the test body and removed after
// it.
class ContentIncludeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = MakeTestTempFolder("vorna-include");
        // With an empty name the paths below would begin at the root of the file system. A fatal
        // failure here ends the set-up, and GoogleTest then skips the test body.
        ASSERT_FALSE(m_Folder.empty());
        // The folder has to exist before the writes, because an ofstream creates a file but not
        // the directories above it.
        std::filesystem::create_directories(m_Folder + "/battle");
        Write("battle/part.txt", "  object 5 GameObject Included\n  object 6\n");
        Write("battle/ok.txt", "template Named id\n  object {id} GameObject From Include\nend\n"
                               "  object 7 GameObject Included\n");
        Write("outside.txt", "  object 9 GameObject Outside\n");
    }
    void TearDown() override
    {
        std::error_code error;
        // The overload with an error code reports a failed removal through it instead of throwing
        // out of the tear-down.
        std::filesystem::remove_all(m_Folder, error);
    }
    void Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file, so a parse that follows reads the whole text.
        std::ofstream(m_Folder + "/" + name) << text;
    }
    bool Parse(const std::string& text, ContentDeclaration& declaration, std::string& error)
    {
        // This must be set before the parse, since includes are looked up in it. A declaration
        // without it refuses every include with the "has no folder" message tested above.
        declaration.sourceFolder = m_Folder;
        return ParseContentDeclaration(text, declaration, error);
    }
    std::string m_Folder;
};

// Checks both things an include brings in: its loose objects become part of the file open at that
// point, and its templates can be used by later lines of the including text.
TEST_F(ContentIncludeTest, AnIncludedFilesLinesJoinTheFileBeingDeclared)
{
    ContentDeclaration declaration;
    std::string error;
    ASSERT_TRUE(Parse("file a\n  object 1 GameObject Main\ninclude battle/ok.txt\nuse Named 8\n", declaration, error))
        << error;
    ASSERT_EQ(declaration.files.size(), 1u);
    const std::vector<DeclaredObject>& objects = declaration.files[0].objects;
    // The order follows the text: object 1 from the main text, object 7 from the included file,
    // then object 8 from the use of Named.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1].localID, 7);
    // The position is given as the path written in the include and the line within that file, not
    // the line of the include, which would be 3.
    EXPECT_EQ(objects[1].where, "battle/ok.txt line 4");
    // The included file's template is known to the lines after the include.
    EXPECT_EQ(objects[2].localID, 8);
    // The name has two words without quotes: on an object line the name runs on to the end of the
    // line, unlike a template's arguments, which are split at spaces.
    EXPECT_EQ(objects[2].name, "From Include");
}

// A file included into two declared files (one scene in two levels) declares its template again, the same
// one: each file gets the included objects under its own local ids.
TEST_F(ContentIncludeTest, AFileIncludedTwiceDeclaresItsTemplatesOnce)
{
    ContentDeclaration declaration;
    std::string error;
    ASSERT_TRUE(Parse("file a\ninclude battle/ok.txt\nuse Named 8\nfile b\ninclude battle/ok.txt\nuse Named 9\n",
                      declaration, error))
        << error;
    ASSERT_EQ(declaration.files.size(), 2u);
    // Pairs a file's index with the id given to Named in it: 8 in the first, 9 in the second.
    // Object 7 appears in both without a clash, because local ids need to be unique only within
    // one declared file.
    for (const auto& [file, used] : {std::pair{0, 8}, std::pair{1, 9}})
    {
        const std::vector<DeclaredObject>& objects = declaration.files[file].objects;
        ASSERT_EQ(objects.size(), 2u) << file;
        EXPECT_EQ(objects[0].localID, 7) << file;
        EXPECT_EQ(objects[1].localID, used) << file;
        EXPECT_EQ(objects[1].name, "From Include") << file;
    }
}

// Separates two kinds of refusal: a bad include is reported at the line that asks for it, while a
// bad line in a file that was read is reported under that file's own name and line.
TEST_F(ContentIncludeTest, RefusesIncludesOutsideTheFolderAndNamesTheIncludedLine)
{
    // The rule looks at the path as written. battle/./part.txt would lead to an existing file
    // below the folder and is still refused, and an absolute path gets the same message rather
    // than "cannot read".
    const std::pair<const char*, const char*> cases[] = {
        {"file a\ninclude ../outside.txt\n", "line 2: an include names a file below the declaration's folder, not ../outside.txt"},
        {"file a\ninclude /etc/passwd\n", "line 2: an include names a file below the declaration's folder, not /etc/passwd"},
        {"file a\ninclude battle/./part.txt\n",
         "line 2: an include names a file below the declaration's folder, not battle/./part.txt"},
        {"file a\ninclude battle/none.txt\n", "line 2: cannot read the included file battle/none.txt"},
        {"file a\ninclude battle/part.txt\n", "battle/part.txt line 2: an object needs a class name"},
    };
    for (const auto& [text, message] : cases)
    {
        ContentDeclaration declaration;
        std::string error;
        EXPECT_FALSE(Parse(text, declaration, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
    // An object's build error names the included file's line.
    InitializeContentEnvironment();
    Write("battle/wrong.txt", "\n  object 3 SphereCollider\n    radius -1\n");
    ContentDeclaration declaration;
    std::string error;
    // The parse accepts a radius of -1, since it only gathers keys and values as text. The value
    // is refused later, when BuildContent applies it to the collider.
    ASSERT_TRUE(Parse("file a\ninclude battle/wrong.txt\n", declaration, error)) << error;
    EXPECT_FALSE(BuildContent(declaration, m_Folder + "/out", error));
    EXPECT_EQ(error, "battle/wrong.txt line 2: cannot set radius to '-1' on SphereCollider");
    CleanupContentEnvironment();
}

using BattleContentTest = BuiltContentTest;

// Two user layers and tags; a hitbox layer that meets only the enemy layer, and the hero and enemy layers
// that pass through each other.
const char* const kPhysicsDeclaration =
    "file a\n"
    " object 1 TagManager\n  tag Enemy\n  tag Boss\n  layer 9 Hero\n  layer 10 Enemy\n  layer 11 HeroHit\n"
    " object 2 PhysicsManager\n  gravity 0 -20 0\n  collideOnly HeroHit Enemy\n  ignoreCollision Hero 10\n"
    "  raycastsHitTriggers 0\n"
    " object 3 GameObject Target\n  tag Boss\n  layer Enemy\n"
    " object 4 Transform\n  gameObject 3\n"
    " object 5 SphereCollider\n  gameObject 3\n  radius 0.75\n  center 0 0.5 0\n  trigger 1\n"
    " object 6 CapsuleCollider\n  gameObject 3\n  radius 0.4\n  height 2.5\n  direction 2\n  center 1 2 3\n"
    " object 7 Rigidbody\n  gameObject 3\n  mass 2.5\n  drag 0.5\n  angularDrag 0.25\n  kinematic 1\n"
    "  gravity 0\n  constraints 112\n  interpolate 1\n  collisionDetection 1\n"
    " object 8 BoxCollider\n  gameObject 3\n  size 1 2 3\n  trigger 1\n"
    " object 9 Mesh Block\n  shape cube\n"
    " object 10 MeshCollider\n  gameObject 3\n  mesh 9\n  convex 1\n  smoothSphereCollisions 1\n";

// Builds one file and loads its objects back by local id, comparing them with the declaration. The
// tag manager has to be loaded first, because the name lookups depend on what its read registers.
TEST_F(BattleContentTest, CollidersBodiesTagsLayersAndTheLayerMatrixReadBack)
{
    std::string error;
    ASSERT_TRUE(Build(kPhysicsDeclaration, error)) << error;
    // The registry is emptied so that what follows comes from the file: the tag manager's read registers
    // its tags (user tags numbered from 20000 in their order) and layer names.
    RegisterDefaultTagsAndLayers();
    // Confirms the starting point: if Enemy were still known here, the lookups after the load
    // would prove nothing about the file.
    ASSERT_EQ(StringToTag("Enemy"), -1);
    // The load is wanted for its side effect on the registry; the pointer itself is only checked
    // for null.
    ASSERT_NE(Load<TagManager>("a", 1), nullptr);
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag("Boss"), 20001);
    EXPECT_EQ(TagToString(20001), "Boss");
    // A built-in tag keeps its number after the load, so the user's tags are added to the defaults
    // and do not replace them.
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(NameToLayer("Hero"), 9);
    EXPECT_EQ(NameToLayer("HeroHit"), 11);
    EXPECT_EQ(LayerToName(10), "Enemy");

    GameObject* target = Load<GameObject>("a", 3);
    ASSERT_NE(target, nullptr);
    // The object names its tag and layer by word, and what is stored are the numbers: Boss is the
    // second user tag, 20001, and Enemy is layer 10.
    EXPECT_EQ(target->GetTag(), 20001);
    EXPECT_EQ(target->GetLayer(), 10u);

    // The matrix by hand: HeroHit (11) keeps only its bit for Enemy (10); every other row loses HeroHit's
    // bit but Enemy's, which then loses Hero's (9); Hero loses Enemy's and HeroHit's.
    PhysicsManager* manager = Load<PhysicsManager>("a", 2);
    ASSERT_NE(manager, nullptr);
    const std::vector<uint32_t>& matrix = manager->GetLayerCollisionMatrix();
    // One 32-bit mask for each of the 32 layers; bit n of a row says whether that layer meets
    // layer n.
    ASSERT_EQ(matrix.size(), 32u);
    // In bits: 1<<10 is 0x400. Clearing bit 9 from all ones leaves 0xFFFFFDFF, clearing bits 10
    // and 11 leaves 0xFFFFF3FF, and clearing bit 11 alone leaves 0xFFFFF7FF. Each rule changes
    // both layers' rows, so the matrix stays symmetric.
    EXPECT_EQ(matrix[11], 0x00000400u);
    EXPECT_EQ(matrix[10], 0xFFFFFDFFu);
    EXPECT_EQ(matrix[9], 0xFFFFF3FFu);
    EXPECT_EQ(matrix[0], 0xFFFFF7FFu);
    EXPECT_EQ(matrix[31], 0xFFFFF7FFu);
    EXPECT_EQ(manager->GetGravity(), Vector3f(0.0f, -20.0f, 0.0f));
    EXPECT_FALSE(manager->GetRaycastsHitTriggers());

    SphereCollider* sphere = Load<SphereCollider>("a", 5);
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.75f);
    EXPECT_EQ(sphere->GetCenter(), Vector3f(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(sphere->GetIsTrigger());
    CapsuleCollider* capsule = Load<CapsuleCollider>("a", 6);
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->GetRadius(), 0.4f);
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 2.5f);
    EXPECT_EQ(capsule->GetDirection(), 2);
    EXPECT_EQ(capsule->GetCenter(), Vector3f(1.0f, 2.0f, 3.0f));
    // The capsule's declaration has no trigger line, so this checks the default beside the two
    // colliders that set it.
    EXPECT_FALSE(capsule->GetIsTrigger());
    BoxCollider* box = Load<BoxCollider>("a", 8);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetIsTrigger());
    EXPECT_EQ(box->GetSize(), Vector3f(1.0f, 2.0f, 3.0f));
    MeshCollider* meshCollider = Load<MeshCollider>("a", 10);
    ASSERT_NE(meshCollider, nullptr);
    // Comparing instance ids shows that the local id 9 in the declaration became a reference to
    // that very mesh, not to a copy with the same shape.
    EXPECT_EQ(meshCollider->GetSharedMesh().GetInstanceID(), Load<Mesh>("a", 9)->GetInstanceID());
    EXPECT_TRUE(meshCollider->GetConvex());
    EXPECT_TRUE(meshCollider->GetSmoothSphereCollisions());
    Rigidbody* body = Load<Rigidbody>("a", 7);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetMass(), 2.5f);
    EXPECT_TRUE(body->GetIsKinematic());
    // The key gravity differs by class: on a Rigidbody it is an on/off flag, on the PhysicsManager
    // a vector.
    EXPECT_FALSE(body->GetUseGravity());
    EXPECT_EQ(body->GetConstraints(), 112);
    EXPECT_EQ(body->GetInterpolation(), 1);
    EXPECT_EQ(body->GetCollisionDetectionMode(), 1);
    // The pointers are compared, so the body's owner must be the same loaded object as the one
    // fetched by its local id above.
    EXPECT_EQ(body->GetGameObjectPtr(), target);
}

// A build declares its tags over the built-in ones only, and leaves the caller's registry as it found it.
TEST_F(BattleContentTest, ABuildLeavesTheCallersTagsAndLayersAsTheyWere)
{
    RegisterDefaultTagsAndLayers();
    // The caller's entries take the very places the build below uses: 20000 is the number its
    // first user tag gets, and layer 20 is the one it names Other. A build that left its own
    // entries behind would overwrite or add to these, and the checks would show it.
    RegisterTag(20000, "Caller");
    RegisterLayer(20, "CallerLayer");
    std::string error;
    // "Caller" is no tag of the build's own: the game object cannot take it.
    EXPECT_FALSE(Build("file a\n object 1 GameObject G\n  tag Caller\n", error));
    ASSERT_TRUE(Build("file a\n object 1 TagManager\n  tag Enemy\n  layer 20 Other\n", error)) << error;
    // These checks come after a refused build and a successful one, so they cover the restoring of
    // the registry on both ways out.
    EXPECT_EQ(StringToTag("Caller"), 20000);
    EXPECT_EQ(StringToTag("Enemy"), -1);
    EXPECT_EQ(LayerToName(20), "CallerLayer");
    EXPECT_EQ(NameToLayer("Other"), -1);
    // The registry is shared by the whole process, so the caller's entries are cleared before
    // other tests run.
    RegisterDefaultTagsAndLayers();
}

// Runs values through Build that parse well but that the object being built cannot hold, and
// checks that the message quotes the value as written, with its key and class.
TEST_F(BattleContentTest, RefusesPhysicsTagAndLayerValuesItCannotStore)
{
    const std::string head = "file a\n object 1 TagManager\n  tag Enemy\n  layer 9 Hero\n";
    // Several rows sit next to an accepted value: layer 32 is one past the last of 32, and layer 7
    // cannot be named where 9 can. A tag that is built in or already declared is refused, as is a
    // layer name in use. References are checked by type: a Rigidbody can serve neither as a
    // gameObject nor as a mesh. Hero is unknown in the collideOnly row because that text declares
    // no layers.
    const std::pair<std::string, std::string> cases[] = {
        {head + " object 2 GameObject G\n  tag Nobody\n", "line 5: cannot set tag to 'Nobody' on GameObject"},
        {head + " object 2 GameObject G\n  layer Nowhere\n", "line 5: cannot set layer to 'Nowhere' on GameObject"},
        {head + " object 2 GameObject G\n  layer 32\n", "line 5: cannot set layer to '32' on GameObject"},
        {"file a\n object 1 TagManager\n  tag Player\n", "line 2: cannot set tag to 'Player' on TagManager"},
        {"file a\n object 1 TagManager\n  tag A\n  tag A\n", "line 2: cannot set tag to 'A' on TagManager"},
        {"file a\n object 1 TagManager\n  layer 7 Low\n", "line 2: cannot set layer to '7 Low' on TagManager"},
        {"file a\n object 1 TagManager\n  layer 9 Default\n", "line 2: cannot set layer to '9 Default' on TagManager"},
        {"file a\n object 1 PhysicsManager\n  ignoreCollision Default\n",
         "line 2: cannot set ignoreCollision to 'Default' on PhysicsManager"},
        {"file a\n object 1 PhysicsManager\n  collideOnly Hero Default\n",
         "line 2: cannot set collideOnly to 'Hero Default' on PhysicsManager"},
        {"file a\n object 1 SphereCollider\n  radius -1\n", "line 2: cannot set radius to '-1' on SphereCollider"},
        {"file a\n object 1 CapsuleCollider\n  direction 3\n", "line 2: cannot set direction to '3' on CapsuleCollider"},
        {"file a\n object 1 BoxCollider\n  trigger 2\n", "line 2: cannot set trigger to '2' on BoxCollider"},
        {"file a\n object 1 Rigidbody\n  mass 0\n", "line 2: cannot set mass to '0' on Rigidbody"},
        {"file a\n object 1 Rigidbody\n  constraints 3\n", "line 2: cannot set constraints to '3' on Rigidbody"},
        {"file a\n object 1 Rigidbody\n  gameObject 1\n", "line 2: cannot set gameObject to '1' on Rigidbody"},
        {"file a\n object 1 Rigidbody\n object 2 MeshCollider\n  mesh 1\n", "line 3: cannot set mesh to '1' on MeshCollider"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// Keys sampled onto frames and events sorted by time, read back from the clip.
TEST_F(BattleContentTest, ClipEventsAndKeyedCurvesReadBack)
{
    std::string error;
    // After the path Arm, the keys are groups of four numbers, a time and then x, y, z: (0, 0, 0)
    // at 0, (2, 4, 0) at 0.5 and (2, 4, -1) at 1. The events are declared out of time order on
    // purpose, and two of them share the time 0.25.
    ASSERT_TRUE(Build("file a\n object 1 AnimationClip Swing\n  length 1\n  sampleRate 4\n  loop 0\n"
                      "  positionKeys Arm 0 0 0 0 0.5 2 4 0 1 2 4 -1\n"
                      "  event 0.75 OnAnimationEvent int 7\n  event 0.25 Say string hello there\n"
                      "  event 0.25 Hit float 1.5\n  event 1 End\n",
                      error))
        << error;
    AnimationClip* clip = Load<AnimationClip>("a", 1);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->m_Events.size(), 4u);
    // Say and Hit have the same time and keep the order they were declared in, so the sort must be
    // stable. The event declared first, at 0.75, ends up third.
    EXPECT_FLOAT_EQ(clip->m_Events[0].time, 0.25f);
    EXPECT_EQ(clip->m_Events[0].functionName, "Say");
    // A string parameter takes the rest of the line, spaces included.
    EXPECT_EQ(clip->m_Events[0].data, "hello there");
    EXPECT_EQ(clip->m_Events[1].functionName, "Hit");
    EXPECT_FLOAT_EQ(clip->m_Events[1].floatParameter, 1.5f);
    EXPECT_EQ(clip->m_Events[2].functionName, "OnAnimationEvent");
    EXPECT_EQ(clip->m_Events[2].intParameter, 7);
    EXPECT_FLOAT_EQ(clip->m_Events[3].time, 1.0f);
    EXPECT_EQ(clip->m_Events[3].functionName, "End");
    // Five frames at 0, 0.25 ... 1: halfway to (2, 4, 0) at 0.25, there at 0.5, then z to -1 by 1.
    const kinetra::animation::ClipMuscleConstant* muscle = clip->GetMuscleClip();
    ASSERT_NE(muscle, nullptr);
    const kinetra::animation::DenseClip& dense = muscle->m_Clip->m_DenseClip;
    // One position track gives three curves, for x, y and z. The frame count is length times
    // sample rate plus one for the closing frame: 1 * 4 + 1 = 5.
    ASSERT_EQ(dense.m_CurveCount, 3u);
    ASSERT_EQ(dense.m_FrameCount, 5);
    const float expected[5][3] = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {2, 4, -0.5f}, {2, 4, -1}};
    for (int f = 0; f < 5; ++f)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(dense.m_SampleArray.Get()[f * 3 + c], expected[f][c]) << f << " " << c;

    // An event exactly at the end was accepted above, but one at 2 in a clip of length 1 is not,
    // and that error names the clip instead of a line. An int parameter must be whole, and a part
    // that has scaleKeys cannot be given a constant scale too.
    const std::pair<const char*, const char*> cases[] = {
        {"file a\n object 1 AnimationClip C\n  length 1\n  sampleRate 4\n  event 2 Late\n",
         "the animation clip 'C': its event Late lies after its end"},
        {"file a\n object 1 AnimationClip C\n  event -1 Early\n", "line 2: cannot set event to '-1 Early' on AnimationClip"},
        {"file a\n object 1 AnimationClip C\n  event 0 F int 1.5\n",
         "line 2: cannot set event to '0 F int 1.5' on AnimationClip"},
        {"file a\n object 1 AnimationClip C\n  rotationKeys A 0 0 0 0 0 1 1 1\n",
         "line 2: cannot set rotationKeys to 'A 0 0 0 0 0 1 1 1' on AnimationClip"},
        {"file a\n object 1 AnimationClip C\n  scaleKeys A 0 1 1 1\n  scale A 1 1 1\n",
         "line 2: cannot set scale to 'A 1 1 1' on AnimationClip"},
    };
    for (const auto& [text, message] : cases)
    {
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// A right triangle over the lower left half of an 8 x 8 picture: red inside, clear beyond the diagonal.
TEST_F(BattleContentTest, PolygonPicturesFillTheirOutline)
{
    std::string error;
    // The last six numbers are the corners (0, 0), (8, 0) and (0, 8), in pixels, so the slanted
    // edge runs along x + y = 8.
    ASSERT_TRUE(Build("file a\n object 1 Texture2D P\n  shape polygon 8 8 0 0 1 0 0 1 1 0 0 1 0 0 8 0 0 8\n", error))
        << error;
    Texture2D* picture = Load<Texture2D>("a", 1);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetDataWidth(), 8);
    const uint8_t* pixels = picture->GetRawImageData();
    // Four bytes a pixel and 8 pixels a row: (0, 6) starts at byte 192, and index 3 is its alpha.
    // Judged by pixel centres, (0, 6) adds up to 7 and is inside the edge, while (7, 1) adds up to
    // 9 and is outside.
    auto at = [&](int x, int y) { return pixels + (y * 8 + x) * 4; };
    EXPECT_EQ(at(1, 1)[0], 255);
    EXPECT_EQ(at(1, 1)[3], 255);
    EXPECT_EQ(at(0, 6)[3], 255);
    EXPECT_EQ(at(6, 6)[3], 0);
    EXPECT_EQ(at(7, 1)[3], 0);
    // The same picture with its last number left out: five numbers cannot be paired into corners,
    // so the build is refused.
    EXPECT_FALSE(Build("file a\n object 1 Texture2D P\n  shape polygon 8 8 0 0 1 0 0 1 1 0 0 1 0 0 8 0\n", error));
}

// The sample data's hero, declared from the templates: the hierarchy, the parts' places and
// sprites, the bodies, colliders, tags and layers of content/battle, and their resource paths.
TEST_F(BattleContentTest, TheSampleDataPrefabsBuiltFromTemplatesReadBack)
{
    // The lookups below use bare file names such as "resources.assets", which are found relative
    // to this folder, so it has to be set first.
    SetCurrentDirectory(VORNA_TEST_DATA_FOLDER);
    // Goes from file and local id to an instance id, and then through a PPtr to the object. The
    // callers cast the result with dynamic_cast, so an object of another type becomes null and is
    // caught by their assertions.
    auto load = [](int32_t localID) {
        const int id = GetPersistentManager()->GetInstanceIDFromPathAndFileID("resources.assets", localID);
        return PPtr<Object>(id).Get();
    };
    ASSERT_NE(PPtr<Object>(GetPersistentManager()->GetInstanceIDFromPathAndFileID("mainData", 12)).Get(), nullptr);
    // The enemy prefabs carry their behaviours, so they load only with the scripts (their make-up is checked
    // by tests/scripts/game/BattleDataTests.cpp).
    // The hero: a biped whose hitbox child (its own trigger box on a kinematic body) sits on "HeroHit".
    auto* hero = dynamic_cast<GameObject*>(load(3200));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetTag(), StringToTag("Player"));
    EXPECT_EQ(hero->GetLayer(), 12u);
    // The static_cast relies on the lookup having matched this class id; a null result stays null
    // and stops at the assertion.
    CapsuleCollider* capsule = static_cast<CapsuleCollider*>(hero->QueryComponentByClassID(CapsuleCollider::kClassID));
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->GetDirection(), 1);
    auto* hitbox = dynamic_cast<GameObject*>(load(3250));
    ASSERT_NE(hitbox, nullptr);
    EXPECT_STREQ(hitbox->GetName(), "Hitbox");
    EXPECT_EQ(hitbox->GetLayer(), 11u);
    // The parent is reached through the Transforms, since the hierarchy is kept there and not on
    // the game objects.
    EXPECT_STREQ(hitbox->GetTransform().GetParent()->GetGameObjectPtr()->GetName(), "Body");
    BoxCollider* box = static_cast<BoxCollider*>(hitbox->QueryComponentByClassID(BoxCollider::kClassID));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetIsTrigger());
    EXPECT_EQ(box->GetSize(), Vector3f(0.9f, 1.2f, 0.6f));
    // Under its body the children its health and skills find: the hidden status effect with one hidden
    // child per status, the freeze anchor and the buff mount.
    Transform* heroBody = hitbox->GetTransform().GetParent();
    // Searches direct children only and returns the first with that name, or null. A deeper object
    // needs one call per level, as with StatusA, which is looked up under StatusEffect and not
    // under the body.
    auto childNamed = [](Transform* parent, const char* name) -> Transform* {
        for (int i = 0; i < parent->GetChildrenCount(); ++i)
            if (std::string(parent->GetChild(i)->GetGameObjectPtr()->GetName()) == name)
                return parent->GetChild(i);
        return nullptr;
    };
    Transform* status = childNamed(heroBody, "StatusEffect");
    ASSERT_NE(status, nullptr);
    // Reads the object's own flag. The children below are checked for theirs as well, because each
    // must stay hidden once StatusEffect itself is switched on.
    EXPECT_FALSE(status->GetGameObjectPtr()->IsSelfActive());
    for (const char* name : {"StatusA", "StatusB"})
    {
        Transform* effect = childNamed(status, name);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_FALSE(effect->GetGameObjectPtr()->IsSelfActive()) << name;
        EXPECT_NE(effect->GetGameObjectPtr()->QueryComponentByClassID(SpriteRenderer::kClassID), nullptr) << name;
    }
    ASSERT_NE(childNamed(heroBody, "FreezeAnchor"), nullptr);
    ASSERT_NE(childNamed(heroBody, "BuffMount"), nullptr);
    // The position is local, so it is an offset from the hero's Body and not a place in the scene.
    EXPECT_EQ(childNamed(heroBody, "BuffMount")->GetLocalPosition(), Vector3f(0.0f, 2.5f, -0.2f));
    // The versus mode's hero carries its body's scripts and the menu's preview its dressing parts' blink
    // behaviour, so both load only with the scripts (the versus hero's make-up is checked by
    // tests/scripts/game/BattleDataTests.cpp, the preview is dressed by the hub menu's session in the player).

    // The resource paths the stage director loads them by.
    auto* resources = dynamic_cast<ResourceManager*>(
        PPtr<Object>(GetPersistentManager()->GetInstanceIDFromPathAndFileID("mainData", 15)).Get());
    ASSERT_NE(resources, nullptr);
    // Only the keys are checked here, which works for the prefabs that cannot be loaded without
    // their scripts. They are lower-case paths without a file extension, and a count of exactly 1
    // fails when a path is missing.
    for (const char* path : {"characters/hero", "enemies/slime", "enemies/brute", "enemies/boss", "enemies/bat",
                             "characters/versushero", "characters/previewhero", "battle/gatemarker",
                             "ui/battle_hud", "ui/battle_controls", "effects/damagepopup", "effects/spark", "sounds/jump",
                             "sounds/death"})
        EXPECT_EQ(resources->m_Container.count(path), 1u) << path;
}
} // namespace
