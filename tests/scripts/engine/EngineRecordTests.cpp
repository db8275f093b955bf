// The value records the engine looks up by name: every class it reads is found in the player's program,
// and the legacy particle's, the transition's and the human bone's members reach their own fields.
#include <cstring>

#include "EngineScriptFixture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "libzentu/vm/Api.h"
#include "tests/support/LogCapture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_record_tests
{

namespace
{

using zentu::vm::ManagedString;

ManagedString* S(const char* text) { return zentu::vm::ZentuApiStringNewLen(text, uint32_t(std::strlen(text))); }

TEST_F(EngineScriptTest, EveryClassTheEngineReadsIsInTheProgram)
{
    CommonScriptingClasses classes;
    LogCapture log;
    LookupCommonScriptingClasses(classes);
    EXPECT_EQ(log.Count("Unable to find type"), 0);
    EXPECT_EQ(log.Count("couldn't be found"), 0);
    const ScriptingClassRecord found[] = {classes.particle, classes.cacheIndex, classes.animatorTransitionInfo,
                                          classes.skeletonBone, classes.humanBone};
    const char* const names[] = {"Particle", "CacheIndex", "AnimatorTransitionInfo", "SkeletonBone", "HumanBone"};
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_NE(found[i], nullptr) << names[i];
        EXPECT_STREQ(zentu::vm::ZentuApiClassGetName(found[i]), names[i]);
    }
}

// The record holds two vectors, five floats and a colour, in that order (fifteen floats); the properties,
// in their order, are the first vector, the second, the fourth float, the fifth, the first, the second,
// the third and the colour.
TEST_F(EngineScriptTest, ParticlePropertiesEachWriteTheirOwnFields)
{
    static_assert(sizeof(VornaEngine_Particle_t) == 15 * sizeof(float));
    VornaEngine_Particle_t particle;
    std::memset(&particle, 0, sizeof particle);
    Call_VornaEngine_Particle_set_position_VornaEngine_Vector3(&particle, V3{1, 2, 3});
    Call_VornaEngine_Particle_set_velocity_VornaEngine_Vector3(&particle, V3{4, 5, 6});
    Call_VornaEngine_Particle_set_energy_Single(&particle, 10);
    Call_VornaEngine_Particle_set_startEnergy_Single(&particle, 11);
    Call_VornaEngine_Particle_set_size_Single(&particle, 7);
    Call_VornaEngine_Particle_set_rotation_Single(&particle, 8);
    Call_VornaEngine_Particle_set_angularVelocity_Single(&particle, 9);
    Call_VornaEngine_Particle_set_color_VornaEngine_Color(&particle, VornaEngine_Color_t{12, 13, 14, 15});
    float raw[15];
    std::memcpy(raw, &particle, sizeof raw);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(raw[i], float(i + 1)) << "float " << i;

    // The first and second float's writers leave the fourth and fifth alone, and each reader answers its own.
    Call_VornaEngine_Particle_set_size_Single(&particle, -1);
    Call_VornaEngine_Particle_set_rotation_Single(&particle, -2);
    EXPECT_EQ(Call_VornaEngine_Particle_get_energy(&particle), 10.0f);
    EXPECT_EQ(Call_VornaEngine_Particle_get_startEnergy(&particle), 11.0f);
    EXPECT_EQ(Call_VornaEngine_Particle_get_size(&particle), -1.0f);
    EXPECT_EQ(Call_VornaEngine_Particle_get_rotation(&particle), -2.0f);
    EXPECT_EQ(Call_VornaEngine_Particle_get_angularVelocity(&particle), 9.0f);
    EXPECT_EQ(Call_VornaEngine_Particle_get_velocity(&particle).y, 5.0f);
    EXPECT_EQ(Call_VornaEngine_Particle_get_color(&particle).a, 15.0f);
}

TEST_F(EngineScriptTest, TransitionNameTestsCompareTheirOwnHash)
{
    const int32_t walk = Call_VornaEngine_Animator_StringToHash_String(S("Base.Walk -> Base.Run"));
    const int32_t user = Call_VornaEngine_Animator_StringToHash_String(S("Sprint"));
    ASSERT_NE(walk, user);
    VornaEngine_AnimatorTransitionInfo_t info{};
    info.m_Name = walk;
    info.m_UserName = user;
    info.m_NormalizedTime = 0.25f;
    struct Case
    {
        const char* name;
        bool isName, isUserName;
    };
    const Case cases[] = {{"Base.Walk -> Base.Run", true, false}, {"Sprint", false, true}, {"Walk", false, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Call_VornaEngine_AnimatorTransitionInfo_IsName_String(&info, S(c.name)), c.isName) << c.name;
        EXPECT_EQ(Call_VornaEngine_AnimatorTransitionInfo_IsUserName_String(&info, S(c.name)), c.isUserName) << c.name;
    }
    EXPECT_EQ(Call_VornaEngine_AnimatorTransitionInfo_get_nameHash(&info), walk);
    EXPECT_EQ(Call_VornaEngine_AnimatorTransitionInfo_get_userNameHash(&info), user);
    EXPECT_EQ(Call_VornaEngine_AnimatorTransitionInfo_get_normalizedTime(&info), 0.25f);
}

// Two names, then the limit: three vectors, a float and an int.
TEST_F(EngineScriptTest, HumanBoneNamesAreItsFirstTwoFields)
{
    static_assert(sizeof(VornaEngine_HumanLimit_t) == 44);
    VornaEngine_HumanBone_t bone{};
    Call_VornaEngine_HumanBone_set_boneName_String(&bone, S("rig:Hips"));
    Call_VornaEngine_HumanBone_set_humanName_String(&bone, S("Hips"));
    EXPECT_EQ(Text(Call_VornaEngine_HumanBone_get_boneName(&bone)), "rig:Hips");
    EXPECT_EQ(Text(Call_VornaEngine_HumanBone_get_humanName(&bone)), "Hips");
    ManagedString* fields[2];
    std::memcpy(fields, &bone, sizeof fields);
    EXPECT_EQ(Text(fields[0]), "rig:Hips");
    EXPECT_EQ(Text(fields[1]), "Hips");
}

} // namespace
} // namespace engine_record_tests
