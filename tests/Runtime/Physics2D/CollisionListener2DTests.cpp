// Contact messages after each fixed step: one delivery per side, enter before stay before exit, the
// trigger's parameter, contacts kept across a collider rebuild and dropped silently on disabling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace
{
class CollisionListener2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTimeManager().SetFixedDeltaTime(0.02f);
        GetPhysics2DSettings()->m_Gravity = Vector2f(0.0f, -10.0f);
        GetPhysics2DSettings()->ApplyGravity();
        ContactMessages2D().clear();
        // A 10 x 1 static floor whose top is at y = 0, and a circle of radius 0.5 resting 0.5 above it.
        floorObject = NewGameObject(Vector3f(0, -0.5f, 0));
        floor = AddCollider<BoxCollider2D>(*floorObject);
        floor->m_Size = Vector2f(10.0f, 1.0f);
        floor->Recreate(false, nullptr);
        ball = NewGameObject(Vector3f(0, 1.0f, 0));
        body = AddCollider<Rigidbody2D>(*ball);
        circle = AddCollider<CircleCollider2D>(*ball);
    }
    void TearDown() override
    {
        DestroyGameObjectHierarchy(*ball);
        DestroyGameObjectHierarchy(*floorObject);
        GetPhysics2DSettings()->m_Gravity = Vector2f(0.0f, -9.81f);
        GetPhysics2DSettings()->ApplyGravity();
        GetPhysics2DSettings()->m_ChangeStopsCallbacks = false;
        ContactMessages2D().clear();
        EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u);
    }
    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            GetPhysics2DManager()->FixedUpdate();
    }
    // The messages one GameObject received, by name.
    std::vector<std::string> Received(GameObject* go) const
    {
        std::vector<std::string> names;
        for (const ContactMessage2D& m : ContactMessages2D())
            if (m.receiver == go)
                names.push_back(m.message);
        return names;
    }
    static int Count(const std::vector<std::string>& names, const char* name)
    {
        int n = 0;
        for (const std::string& s : names)
            n += s == name ? 1 : 0;
        return n;
    }
    GameObject* floorObject = nullptr;
    GameObject* ball = nullptr;
    BoxCollider2D* floor = nullptr;
    Rigidbody2D* body = nullptr;
    CircleCollider2D* circle = nullptr;
};

// The ball falls 0.5 (about 16 steps) and rests: one enter per GameObject, then a stay per step; its
// rigid body and collider share the GameObject, so it gets one delivery per step, not two.
TEST_F(CollisionListener2DTest, RestingContactEntersOnceThenStaysEveryStep)
{
    Steps(14);
    EXPECT_TRUE(ContactMessages2D().empty());
    Steps(26);
    const std::vector<std::string> ballMessages = Received(ball);
    const std::vector<std::string> floorMessages = Received(floorObject);
    ASSERT_FALSE(ballMessages.empty());
    EXPECT_EQ(ballMessages.front(), "OnCollisionEnter2D");
    EXPECT_EQ(Count(ballMessages, "OnCollisionEnter2D"), 1);
    EXPECT_EQ(Count(ballMessages, "OnCollisionExit2D"), 0);
    EXPECT_EQ(ballMessages, floorMessages);
    // One message per receiver per step from the enter on.
    EXPECT_EQ(ContactMessages2D().size(), 2 * ballMessages.size());
    for (const ContactMessage2D& m : ContactMessages2D())
        EXPECT_EQ(m.other, m.receiver == ball ? static_cast<const Collider2D*>(floor) : circle);
    // The ball rests on the floor's top: the contact point is at y = 0 within the skin.
    const ContactMessage2D& last = ContactMessages2D().back();
    ASSERT_EQ(last.record.pointCount, 1);
    EXPECT_NEAR(last.record.points[0].y, 0.0f, 0.02f);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.5f, 0.02f);

    // Lifted away by script: the pair ends with one exit to each side at the next report.
    ContactMessages2D().clear();
    ball->GetTransform().SetPosition(Vector3f(0, 5, 0));
    Steps(1);
    EXPECT_EQ(Received(ball), std::vector<std::string>{"OnCollisionExit2D"});
    EXPECT_EQ(Received(floorObject), std::vector<std::string>{"OnCollisionExit2D"});
    Steps(1);
    EXPECT_EQ(ContactMessages2D().size(), 2u);
}

// The six contact messages switched off for the recorder's class (Transform) and back on.
void SetContactRecorderEnabled2D(bool on)
{
    for (const MessageIdentifier* message :
         {&kEnterContact2D, &kStayContact2D, &kExitContact2D, &kTriggerEnter2D, &kTriggerStay2D, &kTriggerExit2D})
        GetNativeMessageTable().SetMessageCallbackEnabled(Transform::kClassID, message->messageID, on);
}

struct ContactRecorderOff2D
{
    ContactRecorderOff2D() { SetContactRecorderEnabled2D(false); }
    ~ContactRecorderOff2D() { SetContactRecorderEnabled2D(true); }
};

// Steps nobody listens to send nothing but keep the records going: the landing is reported unheard, so
// the first heard step gives a stay (no enter) with the resting contact's geometry, though the ball is
// asleep by then and its contact no longer pre-solved; a pair that ends unheard is gone without an exit.
TEST_F(CollisionListener2DTest, UnheardStepsKeepTheRecordsAndTheNextHeardStepIsFresh)
{
    {
        ContactRecorderOff2D off;
        for (const MessageIdentifier* message : {&kEnterContact2D, &kStayContact2D, &kExitContact2D})
            ASSERT_FALSE(GetNativeMessageTable().HasAnyMessageCallback(message->messageID));
        Steps(80);
        EXPECT_TRUE(ContactMessages2D().empty());
        EXPECT_TRUE(body->IsSleeping()); // so the heard step does not pre-solve the contact
        const ContactRecord2D* record = GetCollisionListener2D().FindRecord(*circle, *floor);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->state, kContactContinuing);
        EXPECT_EQ(record->reported, 1);
        EXPECT_EQ(record->touchCount, 1);
    }
    Steps(1);
    ASSERT_EQ(Received(ball), std::vector<std::string>{"OnCollisionStay2D"});
    EXPECT_EQ(Received(floorObject), std::vector<std::string>{"OnCollisionStay2D"});
    // The ball of radius 0.5 rests on the floor's top at y = 0: one point there, a vertical normal, and
    // the two bodies at rest relative to each other.
    const ContactRecord2D& heard = ContactMessages2D().front().record;
    ASSERT_EQ(heard.pointCount, 1);
    EXPECT_NEAR(heard.points[0].y, 0.0f, 0.02f);
    EXPECT_NEAR(heard.points[0].x, 0.0f, 0.02f);
    EXPECT_NEAR(std::fabs(heard.normal.y), 1.0f, 1e-5f);
    EXPECT_NEAR(heard.relativeVelocity.y, 0.0f, 0.05f);

    ContactMessages2D().clear();
    {
        ContactRecorderOff2D off;
        ball->GetTransform().SetPosition(Vector3f(0, 5, 0));
        Steps(1);
        EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u);
    }
    Steps(1);
    EXPECT_TRUE(ContactMessages2D().empty());
}

TEST_F(CollisionListener2DTest, TriggerPassesTheOtherColliderAndReportsTheExit)
{
    floor->m_IsTrigger = 1;
    floor->Recreate(false, nullptr);
    Steps(30);
    std::vector<std::string> ballMessages = Received(ball);
    ASSERT_FALSE(ballMessages.empty());
    EXPECT_EQ(ballMessages.front(), "OnTriggerEnter2D");
    EXPECT_EQ(Count(ballMessages, "OnTriggerEnter2D"), 1);
    EXPECT_EQ(Count(ballMessages, "OnCollisionEnter2D"), 0);
    for (const ContactMessage2D& m : ContactMessages2D())
        EXPECT_EQ(m.other, m.receiver == ball ? static_cast<const Collider2D*>(floor) : circle);
    // The ball falls through the 1-high trigger and out below it.
    Steps(30);
    EXPECT_EQ(Count(Received(ball), "OnTriggerExit2D"), 1);
    EXPECT_EQ(Received(ball).back(), "OnTriggerExit2D");
    EXPECT_EQ(Received(floorObject).back(), "OnTriggerExit2D");
}

// Moving the floor rebuilds its fixtures with contacts kept: still touching, no new enter and no exit.
TEST_F(CollisionListener2DTest, RebuiltColliderKeepsItsContacts)
{
    Steps(40);
    ASSERT_EQ(Count(Received(ball), "OnCollisionEnter2D"), 1);
    ContactMessages2D().clear();
    floorObject->GetTransform().SetPosition(Vector3f(0.5f, -0.5f, 0));
    Steps(2);
    EXPECT_EQ(Received(ball), (std::vector<std::string>{"OnCollisionStay2D", "OnCollisionStay2D"}));
}

TEST_F(CollisionListener2DTest, DisablingAColliderDropsItsRecordsWithoutAnExit)
{
    Steps(40);
    ASSERT_EQ(Count(Received(ball), "OnCollisionEnter2D"), 1);
    ContactMessages2D().clear();
    floor->SetEnabled(false);
    Steps(3);
    EXPECT_TRUE(ContactMessages2D().empty());
    EXPECT_EQ(GetCollisionListener2D().GetRecordCount(), 0u);
}
} // namespace
