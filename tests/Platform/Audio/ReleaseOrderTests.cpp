// Releasing the kit's objects in any order: a system, a sound playing on a channel of a group, a unit in that
// group's chain, a reader unit playing as a channel, a sub-group and a 3D reverb, each of the 720 orders.
// Objects that outlive their system still answer (as on a closed system), and nothing touches freed memory
// (the address-sanitizer build checks that).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Platform/Audio/fmod.h"
#include "tests/Platform/Audio/KitTestSupport.h"

namespace
{
enum Kind
{
    kSystem,
    kSound,
    kGroup,
    kUnit,
    kReader,
    kReverb,
    kKinds
};
const char* const kNames[kKinds] = {"system", "sound", "group", "unit", "reader", "reverb"};

FMOD_RESULT Silence(FMOD_DSP_STATE*, float*, float* out, unsigned int length, int, int channels)
{
    std::fill(out, out + length * unsigned(channels), 0.0f);
    return FMOD_OK;
}

struct Objects
{
    FMOD::System* system = nullptr;
    FMOD::Sound* sound = nullptr;
    FMOD::ChannelGroup* group = nullptr;
    FMOD::ChannelGroup* child = nullptr; // under group; released with the system's turn
    FMOD::DSP* unit = nullptr;
    FMOD::DSP* reader = nullptr;
    FMOD::Reverb* reverb = nullptr;
    bool systemGone = false;
};

void Build(Objects& o)
{
    ASSERT_EQ(FMOD::System_Create(&o.system), FMOD_OK);
    ASSERT_EQ(o.system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
    ASSERT_EQ(o.system->init(4, 0, nullptr), FMOD_OK);
    o.sound = RawFloatSound(o.system, std::vector<float>(4800, 0.25f));
    ASSERT_NE(o.sound, nullptr);
    ASSERT_EQ(o.system->createChannelGroup("group", &o.group), FMOD_OK);
    ASSERT_EQ(o.system->createChannelGroup("child", &o.child), FMOD_OK);
    ASSERT_EQ(o.group->addGroup(o.child), FMOD_OK);
    ASSERT_EQ(o.system->createDSPByType(FMOD_DSP_TYPE_LOWPASS, &o.unit), FMOD_OK);
    ASSERT_EQ(o.group->addDSP(o.unit, nullptr), FMOD_OK);
    FMOD_DSP_DESCRIPTION description{};
    description.read = &Silence;
    ASSERT_EQ(o.system->createDSP(&description, &o.reader), FMOD_OK);
    ASSERT_EQ(o.system->createReverb(&o.reverb), FMOD_OK);
    const FMOD_VECTOR at{0, 0, 0};
    ASSERT_EQ(o.reverb->set3DAttributes(&at, 1.0f, 10.0f), FMOD_OK);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(o.system->playSound(-1, o.sound, true, &channel), FMOD_OK);
    ASSERT_EQ(channel->setChannelGroup(o.child), FMOD_OK);
    ASSERT_EQ(channel->setPaused(false), FMOD_OK);
    FMOD::Channel* generator = nullptr;
    ASSERT_EQ(o.system->playDSP(-1, o.reader, false, &generator), FMOD_OK);
    std::vector<float> out(2 * 256);
    ASSERT_EQ(o.system->mixNullOutput(out.data(), 256), FMOD_OK);
}

// Uses every object still alive: mixes while the system lives; the others answer their calls.
void Touch(Objects& o, const std::array<bool, kKinds>& gone, const std::string& when)
{
    if (!gone[kSystem])
    {
        std::vector<float> out(2 * 64);
        EXPECT_EQ(o.system->mixNullOutput(out.data(), 64), FMOD_OK) << when;
    }
    if (!gone[kSound])
    {
        unsigned length = 0;
        EXPECT_EQ(o.sound->getLength(&length, FMOD_TIMEUNIT_PCM), FMOD_OK) << when;
        EXPECT_EQ(length, 4800u) << when;
        EXPECT_EQ(o.sound->setMode(FMOD_LOOP_NORMAL), FMOD_OK) << when;
    }
    if (!gone[kGroup])
    {
        EXPECT_EQ(o.group->setVolume(0.5f), FMOD_OK) << when;
        FMOD::DSP* head = nullptr;
        EXPECT_EQ(o.group->getDSPHead(&head), FMOD_OK) << when;
    }
    if (!gone[kUnit])
    {
        EXPECT_EQ(o.unit->setBypass(false), FMOD_OK) << when;
        EXPECT_EQ(o.unit->setParameter(0, 1000.0f), FMOD_OK) << when;
        float in[2] = {0.5f, 0.5f}, out[2];
        o.unit->process(in, out, 1, 2);
    }
    if (!gone[kReader]) {
        EXPECT_EQ(o.reader->setActive(true), FMOD_OK) << when;
    }
    if (!gone[kReverb])
    {
        FMOD_REVERB_PROPERTIES properties{};
        EXPECT_EQ(o.reverb->getProperties(&properties), FMOD_OK) << when;
        EXPECT_EQ(o.reverb->setActive(false), FMOD_OK) << when;
    }
}

void Release(Objects& o, Kind kind)
{
    switch (kind)
    {
    case kSystem:
        EXPECT_EQ(o.system->release(), FMOD_OK);
        break;
    case kSound:
        EXPECT_EQ(o.sound->release(), FMOD_OK);
        break;
    case kGroup:
        EXPECT_EQ(o.group->release(), FMOD_OK);
        EXPECT_EQ(o.child->release(), FMOD_OK);
        break;
    case kUnit:
        EXPECT_EQ(o.unit->release(), FMOD_OK);
        break;
    case kReader:
        EXPECT_EQ(o.reader->release(), FMOD_OK);
        break;
    case kReverb:
        EXPECT_EQ(o.reverb->release(), FMOD_OK);
        break;
    case kKinds:
        break;
    }
}

TEST(ReleaseOrder, EveryOrderOfReleasingIsSafe)
{
    std::array<int, kKinds> order{};
    for (int i = 0; i < kKinds; ++i)
        order[i] = i;
    int orders = 0;
    do
    {
        std::string name;
        for (int k : order)
            name += std::string(kNames[k]) + " ";
        Objects o;
        Build(o);
        if (HasFatalFailure())
            return;
        std::array<bool, kKinds> gone{};
        for (int k : order)
        {
            Release(o, static_cast<Kind>(k));
            gone[k] = true;
            Touch(o, gone, name + "after " + kNames[k]);
        }
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 720);
}

// A group released after the system keeps its children's parent links consistent: releasing the child
// and then the parent, or the parent and then the child, both leave nothing behind.
TEST(ReleaseOrder, GroupsOutlivingTheirSystemReleaseInEitherOrder)
{
    for (bool childFirst : {false, true})
    {
        Objects o;
        Build(o);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(o.system->release(), FMOD_OK);
        FMOD::ChannelGroup* parent = nullptr;
        EXPECT_EQ(o.child->getParentGroup(&parent), FMOD_OK);
        EXPECT_EQ(parent, nullptr) << "a closed system's groups play nowhere";
        EXPECT_EQ(childFirst ? o.child->release() : o.group->release(), FMOD_OK);
        EXPECT_EQ(childFirst ? o.group->release() : o.child->release(), FMOD_OK);
        EXPECT_EQ(o.unit->release(), FMOD_OK);
        EXPECT_EQ(o.reader->release(), FMOD_OK);
        EXPECT_EQ(o.sound->release(), FMOD_OK);
        EXPECT_EQ(o.reverb->release(), FMOD_OK);
    }
}
} // namespace
