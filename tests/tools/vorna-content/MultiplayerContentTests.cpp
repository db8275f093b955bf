// The builder's network views written and read back: the object they sit on, the component they observe,
// their synchronisation mode and scene view id; and the lines it refuses.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Transform/Transform.h"
#include "tests/tools/vorna-content/BuiltContentFixture.h"

namespace
{
using MultiplayerContentTest = BuiltContentTest;
} // namespace

// The view refers to objects 1 and 2 by number, and the test follows both references after
// loading.
TEST_F(MultiplayerContentTest, NetworkViewsReadBackWithTheirObservedComponentModeAndSceneID)
{
    std::string error;
    ASSERT_TRUE(Build("file scene\n"
                      " object 1 GameObject Cube\n"
                      " object 2 Transform\n  gameObject 1\n"
                      " object 3 NetworkView\n  gameObject 1\n  observed 2\n  stateSynchronization 2\n"
                      "  sceneViewID 16383\n",
                      error))
        << error;
    NetworkView* view = Load<NetworkView>("scene", 3);
    ASSERT_NE(view, nullptr);
    // This compares pointers, so the view's reference and a separate Load of object 1 must reach
    // the same object in memory.
    EXPECT_EQ(view->GetGameObjectPtr(), Load<GameObject>("scene", 1));
    EXPECT_EQ(view->GetObserved(), Load<Transform>("scene", 2));
    // The declaration gives the mode as the number 2, which has to arrive as kUnreliable.
    EXPECT_EQ(view->GetStateSynchronization(), NetworkView::kUnreliable);
    EXPECT_TRUE(view->GetViewID().IsSceneID());
    // 16383 is the highest scene view id tested as accepted; the next test has 16384 refused. The
    // comparison sits inside EXPECT_TRUE, which would not print the ids, so the actual one is
    // streamed.
    EXPECT_TRUE(view->GetViewID() == NetworkViewID::SceneID(16383)) << view->GetViewID().ToString();
}

TEST_F(MultiplayerContentTest, RefusesBadNetworkViewValues)
{
    const std::pair<std::string, std::string> cases[] = {
        {"file a\nobject 1 NetworkView\nstateSynchronization 3\n",
         "line 2: cannot set stateSynchronization to '3' on NetworkView"},
        {"file a\nobject 1 NetworkView\nstateSynchronization 1.5\n",
         "line 2: cannot set stateSynchronization to '1.5' on NetworkView"},
        {"file a\nobject 1 NetworkView\nsceneViewID 0\n", "line 2: cannot set sceneViewID to '0' on NetworkView"},
        {"file a\nobject 1 NetworkView\nsceneViewID 16384\n",
         "line 2: cannot set sceneViewID to '16384' on NetworkView"},
        {"file a\nobject 1 NetworkView\nobserved 2\nobject 2 GameObject G\n",
         "line 2: cannot set observed to '2' on NetworkView"},
        {"file a\nobject 1 NetworkView\ngameObject 7\n", "line 2: cannot set gameObject to '7' on NetworkView"},
    };
    for (const auto& [text, message] : cases)
    {
        // Starts empty for each case, so the message compared below comes from this build alone.
        std::string error;
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}
