// The common scripting classes on the fixture program, whose engine assembly holds only a few of them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"
#include "tests/support/LogCapture.h"

using namespace zentu::vm;

namespace
{

using CommonScriptingClassesTest = StartedScriptingRuntime;

// A null class gives "(null)", so a failed look-up shows as a readable mismatch and null never
// reaches the name getters.
std::string FullName(ScriptingClassRecord klass)
{
    return klass ? std::string(ZentuApiClassGetNamespace(klass)) + "." + ZentuApiClassGetName(klass) : "(null)";
}

TEST_F(CommonScriptingClassesTest, PresentEntriesAreFoundAndMissingOnesLoggedByKind)
{
    // Pins the size of the look-up table: adding or removing an entry means changing this number
    // too.
    EXPECT_EQ(CommonScriptingClassEntryCount(), 134);
    CommonScriptingClasses classes;
    // Must exist before the look-up runs, because the zero counts further down are about the lines
    // logged during it.
    LogCapture log;
    LookupCommonScriptingClasses(classes);

    EXPECT_EQ(FullName(classes.monoBehaviour), "VornaEngine.MonoBehaviour");
    EXPECT_EQ(FullName(classes.scriptableObject), "VornaEngine.ScriptableObject");
    EXPECT_EQ(FullName(classes.object), "VornaEngine.Object");
    EXPECT_EQ(FullName(classes.systemObject), "System.Object");
    EXPECT_EQ(FullName(classes.iEnumerator), "System.Collections.IEnumerator");
    // The GUI's event class, looked up twice (two entries name it).
    EXPECT_EQ(FullName(classes.event), "VornaEngine.Event");
    EXPECT_EQ(classes.eventSecond, classes.event);
    // ASSERT, not EXPECT: the next line asks for the element type of this class, which needs a
    // class to be there.
    ASSERT_NE(classes.floatSingleArray, nullptr);
    // Goes from the array class to its element type and back to a class. The comparison is by
    // pointer, so both entries must refer to the same class record.
    EXPECT_EQ(ZentuApiClassFromType(ZentuApiClassGetElementType(classes.floatSingleArray)), classes.systemSingle);
    ASSERT_FALSE(classes.iEnumerator_MoveNext.IsNull());
    EXPECT_STREQ(ZentuApiMethodGetName(classes.iEnumerator_MoveNext.method), "MoveNext");
    EXPECT_FALSE(classes.iDisposable_Dispose.IsNull());
    ASSERT_FALSE(classes.font_InvokeTextureRebuilt_Internal.IsNull());
    EXPECT_STREQ(ZentuApiMethodGetName(classes.font_InvokeTextureRebuilt_Internal.method),
                 "InvokeTextureRebuilt_Internal");

    // The two canvas calls the engine makes by name.
    ASSERT_FALSE(classes.rectTransform_SendReapplyDrivenProperties.IsNull());
    EXPECT_STREQ(ZentuApiMethodGetName(classes.rectTransform_SendReapplyDrivenProperties.method),
                 "SendReapplyDrivenProperties");
    ASSERT_FALSE(classes.canvas_SendWillRenderCanvases.IsNull());
    EXPECT_STREQ(ZentuApiMethodGetName(classes.canvas_SendWillRenderCanvases.method), "SendWillRenderCanvases");

    EXPECT_EQ(FullName(classes.camera), "VornaEngine.Camera");
    EXPECT_EQ(FullName(classes.renderTexture), "VornaEngine.RenderTexture");
    // A required entry the engine assembly declares is found without a log (the Game Center's score record).
    EXPECT_EQ(FullName(classes.gcScoreData), "VornaEngine.SocialPlatforms.GameCenter.GcScoreData");
    EXPECT_EQ(log.Count("Unable to find type [VornaEngine.dll]VornaEngine.SocialPlatforms.GameCenter.GcScoreData"), 0);
    EXPECT_EQ(log.Count("Unable to find type [VornaEngine.dll]VornaEngine.Event"), 0);
    // The engine classes looked up in the first assembly are found there (a miss would log "Mono Class ...
    // couldn't be found!").
    EXPECT_EQ(FullName(classes.serializePrivateVariables), "VornaEngine.SerializePrivateVariables");
    EXPECT_EQ(FullName(classes.hideInInspector), "VornaEngine.HideInInspector");
    EXPECT_EQ(FullName(classes.formerlySerializedAsAttribute),
              "VornaEngine.Serialization.FormerlySerializedAsAttribute");
    EXPECT_FALSE(classes.getRequiredComponents.IsNull());
    EXPECT_FALSE(classes.checkIsEditorScript.IsNull());
    // These are fragments, not full messages: a logged line that merely contains one of them fails
    // the test, whichever kind of look-up wrote it. A miss of a longer name that includes "Camera"
    // would therefore count as well.
    const char* const silent[] = {"ADBannerView",  "FireBannerWasClicked", "FormerlySerializedAsAttribute",
                                  "RaycastHit",    "MonoBehaviour",        "RenderTexture",   "Camera",
                                  "IEnumerator",   "couldn't be found",    "AttributeHelperEngine",
                                  "SerializeField", "CallLogCallback",     "StackTraceUtility", "InvokeTextureRebuilt_Internal"};
    for (const char* name : silent)
        EXPECT_EQ(log.Count(name), 0) << name;
}

// The flags combine as bits: 1 takes instance methods, 2 static ones, 4 keeps only those without
// parameters, and 8 stops at the class itself instead of going on to its bases.
TEST_F(CommonScriptingClassesTest, MethodsAreCollectedMostDerivedFirstAndFiltered)
{
    ScriptingClassRecord runner = ScriptingFindClass("", "Scripts", "Runner");
    ASSERT_NE(runner, nullptr);
    struct Case
    {
        int flags;
        std::vector<std::string> expected; // class.method/parameters
    };
    // Walker.Step/1 is listed although Runner.Step/1 has the same name and count, so a derived
    // method does not remove the base's. Adding 4 to the first row's flags cuts its seven methods
    // to the two that end in /0. With 2 | 8, Walker.Count/0 drops out because the base class is
    // not visited.
    const Case cases[] = {
        {1,
         {"Runner.Step/1", "Runner.Turn/1", "Runner.Sprint/0", "Walker.Step/0", "Walker.Step/1", "Walker.Turn/1",
          "Walker.Jump/2"}},
        {2, {"Runner.Count/1", "Walker.Count/0"}},
        {1 | 4, {"Runner.Sprint/0", "Walker.Step/0"}},
        {2 | 8, {"Runner.Count/1"}},
    };
    for (const Case& c : cases)
    {
        std::vector<ScriptingMethod> methods;
        CollectScriptMethods(runner, methods, c.flags);
        std::vector<std::string> names;
        for (const ScriptingMethod& m : methods)
        {
            // System.Object's methods come last; the constructors are left out.
            std::string name = ZentuApiMethodGetName(m.method);
            // Without this filter the expected lists would have to name what the core library's
            // root class declares, such as ToString.
            if (name == ".ctor" || ZentuApiMethodGetClass(m.method) == ScriptingFindClass("", "System", "Object"))
                continue;
            names.push_back(std::string(ZentuApiClassGetName(ZentuApiMethodGetClass(m.method))) + "." + name + "/" +
                            std::to_string(ZentuApiMethodGetParamCount(m.method)));
        }
        // Compares whole lists, so a wrong order or a method collected twice fails too.
        EXPECT_EQ(names, c.expected) << "flags " << c.flags;
    }
    EXPECT_FALSE(FindScriptingMethod("ScriptFixtures.dll", "Scripts", "Runner", "Jump").IsNull());
    // Jump takes two parameters, so a 2 read as a parameter count would match it. The null result
    // fits the last argument being flags: 2 asks for a static method, and Jump is an instance one.
    EXPECT_TRUE(FindScriptingMethodByName("", "Scripts", "Runner", "Jump", 2).IsNull());
    // 1 | 8 accepts instance methods of Runner alone; Jump is declared in Walker, so it is not
    // reached.
    EXPECT_TRUE(FindScriptingMethodInClass(runner, "Jump", 1 | 8).IsNull());
}

} // namespace
