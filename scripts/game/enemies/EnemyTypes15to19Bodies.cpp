// Five family-A types on the pattern of EnemyFamilyA.h. Two decide bands first: EnemyType15 (the second
// attack below 4, the first below 10, the blocked wait; silent attacks, the lunge of 10 that a stun stops,
// the death effect at +-60) and EnemyType19 (the near attack below 3, the first below 6, the second below 11;
// three attack parameters, the death effect at -+80). Three decide the chase first: EnemyType16 (chase from 8,
// the first attack over 4, the second below 4, a lunge of 6, the death effect at +-30), EnemyType17 (chase
// from 12, the second attack over 6, the first at 6 and below, a lunge of 8 by its facing, the death effect
// at -+100) and EnemyType18 (chase strictly between 6 and the sight range, its own two attack parameters, the
// attack tag and the row's tag A on body part 0, no death effect).
#include "EnemyFamilyA.h"
#include "EnemySupport.h"

using namespace game;
using namespace enemy_family_a;
using namespace enemy_support;
using zentu::vm::ZentuMethod;

namespace
{
// The tail of EnemyType15 and EnemyType19: the hero faced after the recovery unless a stun runs.
constexpr FaTail kFaceAfterUnlessStunned{false, -1.0f, true, true};

// The same table is handed to this type's animation, trigger, death and death effect methods, so
// one changed entry reaches all four. Each list is followed by its length as a separate number: a
// third attack needs both a longer list and a 3, as in kType19.
constexpr FamilyAType kType15 = {kTwoParameters, 2, kTwoCoroutines, 2, nullptr, nullptr, 60.0f};
constexpr FamilyAType kType16 = {kTwoParameters, 2, kTwoCoroutines, 2, nullptr, nullptr, 30.0f};
// The last value is negative here and in kType19 but positive for types 15 and 16, so with the
// same mirror state the death effect is set off to the opposite side.
constexpr FamilyAType kType17 = {kTwoParameters, 2, kTwoCoroutines, 2, nullptr, nullptr, -100.0f};
// The list sits at namespace scope because kType18 keeps only a pointer to it, and a constexpr
// pointer needs an array with static storage.
constexpr const char* kType18Parameters[] = {roles::kEnemyType18FirstParameter, roles::kEnemyType18SecondParameter};
// The death effect offset is left out, so that member takes its default. EnemyType18 accordingly
// has no PlaceDeathEffect method in this group, unlike its four neighbours.
constexpr FamilyAType kType18 = {kType18Parameters, 2, kTwoCoroutines, 2, nullptr, nullptr};
constexpr FamilyAType kType19 = {kThreeParameters, 3, kThreeCoroutines, 3, nullptr, nullptr, -80.0f};

// The chase-first bands: from 8 (16) or 12 (17) up to the sight range; strictly between 6 and it (18).
bool Type16Chases(Game::EnemyBase* self, float d) { return d >= 8.0f && d <= self->sightRange; }
// The lower limit is inclusive and Type17Pick stops just short of it, so the two meet without a
// gap: with a sight range of 20, 12.0 chases and 11.9 attacks. Move both limits together.
bool Type17Chases(Game::EnemyBase* self, float d) { return d >= 12.0f && d <= self->sightRange; }
// Both ends are strict. With a sight range of 15, neither 6.0 nor 15.0 counts as a chase, while
// 6.1 and 14.9 do.
bool Type18Chases(Game::EnemyBase* self, float d) { return d > 6.0f && d < self->sightRange; }
// The attack bands, tested in this order; d in none of them starts nothing.
const char* Type16Pick(Game::EnemyBase*, float d)
{
    // Both comparisons with 4 are strict, so 5.0 gives the first attack, 3.0 the second, and
    // exactly 4.0 falls through to nullptr. The sight range plays no part here; it is tested in
    // Type16Chases alone.
    return d > 4.0f && d < 8.0f ? roles::kFirstAttackCoroutine : d < 4.0f ? roles::kSecondAttackCoroutine : nullptr;
}
// The far band gives the second attack and the near band the first, the reverse of types 16 and
// 18. The near band includes its limit: 6.0 gives the first attack, 6.1 the second.
const char* Type17Pick(Game::EnemyBase*, float d)
{
    return d > 6.0f && d < 12.0f ? roles::kSecondAttackCoroutine : d <= 6.0f ? roles::kFirstAttackCoroutine : nullptr;
}
// The limit at 2 belongs to the near band, so 2.0 gives the second attack and 2.1 the first. At
// exactly 6.0 this returns nullptr and Type18Chases is false as well.
const char* Type18Pick(Game::EnemyBase*, float d)
{
    return d > 2.0f && d < 6.0f ? roles::kFirstAttackCoroutine : d <= 2.0f ? roles::kSecondAttackCoroutine : nullptr;
}
} // namespace

// ---- EnemyType15 ----

void Game_EnemyType15_Start(Game::EnemyType15* self, const ZentuMethod*)
{
    // The anchor is looked up only when the shared start-up reports success. The search begins at
    // bodyObject, as in EnemyType19, while types 16 to 18 begin at selfObject, so the child name
    // and the object to search have to be changed as a pair.
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyType15AnchorChild);
}

void Game_EnemyType15_Update(Game::EnemyType15* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    // The limits are tested from near to far and each is exclusive: 3.9 names the second attack,
    // 4.0 the first, and 10.0 passes nullptr. The name goes through FaOrWait before the decision
    // sees it, which is where the blocked wait can take the place of an attack.
    FaDecideBandsFirst(self,
                       FaOrWait(self, d < 4.0f    ? roles::kSecondAttackCoroutine
                                      : d < 10.0f ? roles::kFirstAttackCoroutine
                                                  : nullptr),
                       FaFacing::UnlessAttacking);
}

void Game_EnemyType15_PlayAnim_String(Game::EnemyType15* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType15);
}
void Game_EnemyType15_FaceHero(Game::EnemyType15* self, const ZentuMethod*) { FaFaceHeroUnlessStunned(self); }

// Types 15 and 19 have this wait iterator, and they are also the two whose Update goes through
// FaOrWait. The chase-first types use neither.
bool Game_EnemyType15_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType15_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType15_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType15_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    // The two types that decide bands first chase with Always; the three that decide the chase
    // first pass UnlessAttacking. The shape belongs with the style of decision in Update.
    return FaChaseMoveNext(it, ChaseShape::Always);
}

// Both attacks are silent.
bool Game_EnemyType15_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType15_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    // A step is an action followed by the seconds to wait after it. The table is static because
    // the iterator is resumed over several calls, and the lambda captures nothing, taking the
    // enemy as its argument instead. The nullptr means that no tag is supplied for this attack.
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self) { FaAttackBegin(self, nullptr, roles::kFirstAttackParameter); }, 2.66f}};
    // The tail is passed explicitly so that the enemy turns to the hero after the recovery. Types
    // 16 and 18 omit this argument and get the default tail.
    return FaStepAttack(it, kSteps, kFaceAfterUnlessStunned);
}
bool Game_EnemyType15_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType15_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self) { FaAttackBegin(self, nullptr, roles::kSecondAttackParameter); }, 1.5f}};
    return FaStepAttack(it, kSteps, kFaceAfterUnlessStunned);
}

bool Game_EnemyType15_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType15_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType15);
}

// Ten toward the hero's side in 1.2 s, the hero faced; nothing while dead or stunned.
void Game_EnemyType15_Lunge(Game::EnemyType15* self, const ZentuMethod*)
{
    // The stun is tested here, before the offset is worked out, so a stunned enemy does not reach
    // FaLunge at all. EnemyType16 has no such test and lunges while stunned.
    if (!self->isStunned)
        FaLunge(self, true, FaTowardHero(self, 10.0f), 1.2f);
}

void Game_EnemyType15_PlaceDeathEffect(Game::EnemyType15* self, const ZentuMethod*)
{
    FaPlaceTypeDeathEffect(self, kType15);
}
void Game_EnemyType15_Die(Game::EnemyType15* self, const ZentuMethod*) { FaEnterDeath(self, kType15); }

// ---- EnemyType16 ----

void Game_EnemyType16_Start(Game::EnemyType16* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kDamageAnchorChild);
}

void Game_EnemyType16_Update(Game::EnemyType16* self, const ZentuMethod*)
{
    // The chase test, the attack choice and the facing are passed as functions. With a sight range
    // of 12, a distance of 9 satisfies the chase test, 5 picks the first attack and 3 the second.
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, Type16Chases, Type16Pick, FaFaceHero);
}

void Game_EnemyType16_PlayAnim_String(Game::EnemyType16* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType16);
}

bool Game_EnemyType16_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType16_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// The attack sound, 1.8 s, the sound again and the hero faced, 0.5 s.
bool Game_EnemyType16_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType16_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    // The waits add up to 1.8 + 0.5 = 2.3 s before the tail begins. A change to either wait also
    // shifts the second sound or the end of the attack against the animation.
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, nullptr, roles::kFirstAttackParameter);
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
         },
         1.8f},
        {[](Enemy* self)
         {
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
             // The hero may have changed sides during the 1.8 s wait, so the enemy turns again for
             // the second sound.
             FaFaceHero(self);
         },
         0.5f},
    };
    return FaStepAttack(it, kSteps);
}
// The attack sound, 0.7 s, the hero faced, 0.8 s.
bool Game_EnemyType16_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType16_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    // The second row names FaFaceHero directly, since it already takes the enemy as its one
    // argument and needs no lambda around it. The waits total 0.7 + 0.8 = 1.5 s before the tail.
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, nullptr, roles::kSecondAttackParameter);
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
         },
         0.7f},
        {FaFaceHero, 0.8f},
    };
    return FaStepAttack(it, kSteps);
}

bool Game_EnemyType16_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType16_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType16);
}

// Six toward the hero's side in 0.82 s, stunned or not.
void Game_EnemyType16_Lunge(Game::EnemyType16* self, const ZentuMethod*)
{
    // The offset is computed once, at the call. A hero who crosses to the other side during the
    // 0.82 s does not change the direction of a lunge already begun.
    FaLunge(self, false, FaTowardHero(self, 6.0f), 0.82f);
}
void Game_EnemyType16_PlaceDeathEffect(Game::EnemyType16* self, const ZentuMethod*)
{
    FaPlaceTypeDeathEffect(self, kType16);
}
void Game_EnemyType16_Die(Game::EnemyType16* self, const ZentuMethod*) { FaEnterDeath(self, kType16); }

// ---- EnemyType17 ----

void Game_EnemyType17_Start(Game::EnemyType17* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kEnemyType17AnchorChild);
}

void Game_EnemyType17_Update(Game::EnemyType17* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, Type17Chases, Type17Pick, FaFaceHero);
}

void Game_EnemyType17_PlayAnim_String(Game::EnemyType17* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType17);
}

bool Game_EnemyType17_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType17_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

bool Game_EnemyType17_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType17_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.85f}};
    // The number in the sound entry is that sound's own time, and the last argument is the time of
    // the attack: the sound is set for 0.85 s and the attack for 1.15 s. Keep the first below the
    // second when retiming.
    return FaTimedAttack(it, nullptr, roles::kFirstAttackParameter, kSounds, 1.15f);
}
bool Game_EnemyType17_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType17_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 1.0f}};
    return FaTimedAttack(it, nullptr, roles::kSecondAttackParameter, kSounds, 1.7f);
}

bool Game_EnemyType17_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType17_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType17);
}

// Eight the way the enemy faces (right while the mirror flips) in 0.5 s.
void Game_EnemyType17_Lunge(Game::EnemyType17* self, const ZentuMethod*)
{
    // Death is tested here, but a stun is not. The direction comes from the mirror flag and not
    // from the hero's position, so an enemy with its back to the hero lunges away: unflipped gives
    // -8 even when the hero stands to the right.
    if (!self->isDead)
        FaLunge(self, false, FaFlipped(self) ? 8.0f : -8.0f, 0.5f);
}
void Game_EnemyType17_PlaceDeathEffect(Game::EnemyType17* self, const ZentuMethod*)
{
    FaPlaceTypeDeathEffect(self, kType17);
}
void Game_EnemyType17_Die(Game::EnemyType17* self, const ZentuMethod*) { FaEnterDeath(self, kType17); }

// ---- EnemyType18 ----

void Game_EnemyType18_Start(Game::EnemyType18* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kEnemyType18AnchorChild);
}

void Game_EnemyType18_Update(Game::EnemyType18* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, Type18Chases, Type18Pick, FaFaceHero);
}

void Game_EnemyType18_PlayAnim_String(Game::EnemyType18* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType18);
}

bool Game_EnemyType18_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType18_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// The attack tag; the attack sound, 0.7 s, the follow-up sound and the hero faced, 0.9 s.
bool Game_EnemyType18_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType18_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    // The waits total 0.7 + 0.9 = 1.6 s before the default tail.
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             // The tag is handed over as the attack begins, together with this type's own
             // parameter from kType18Parameters. The shared first parameter would not match the
             // list that kType18 gives to the other methods.
             FaAttackBegin(self, Text(roles::kAttackTag), roles::kEnemyType18FirstParameter);
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
         },
         0.7f},
        {[](Enemy* self)
         {
             FaAttackSound(roles::kEnemyFollowUpSound, 0.0f);
             FaFaceHero(self);
         },
         0.9f},
    };
    return FaStepAttack(it, kSteps);
}
// The row's tag A unless it is the no-tag value (then body part 0 keeps the tag it has); the attack sound, 1.35 s.
bool Game_EnemyType18_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType18_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Game::EnemyType18* self = it->m_This;
    ManagedString* tag = nullptr;
    // State 0 is the first entry into the iterator. The tag is chosen there once; on later resumes
    // it stays nullptr, and neither the body parts nor attackTagA is read again.
    if (it->m_State == 0)
    {
        // The result is discarded, so the call is made for its check alone. It runs before the tag
        // is compared, and therefore also covers the case where the row holds the no-tag value and
        // no tag will be set.
        zentu::gen::NotNull(At<GameObject*>(self->bodyParts, 0));
        // The no-tag value is turned into nullptr instead of being passed on, as it would
        // otherwise be written to the body part as if it were a real tag.
        if (!SameText(self->attackTagA, Text(roles::kNoTagValue)))
            tag = self->attackTagA;
    }
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.0f}};
    return FaTimedAttack(it, tag, roles::kEnemyType18SecondParameter, kSounds, 1.35f);
}

bool Game_EnemyType18_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType18_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType18);
}

void Game_EnemyType18_Die(Game::EnemyType18* self, const ZentuMethod*) { FaEnterDeath(self, kType18); }

// ---- EnemyType19 ----

void Game_EnemyType19_Start(Game::EnemyType19* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemySharedBodyAnchorChild);
}

void Game_EnemyType19_Update(Game::EnemyType19* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    // Each test relies on the ones before it having failed, so the order from near to far matters:
    // with the test for 11 first, a distance of 2 would give the second attack. As it stands, 2.9
    // gives the near attack, 3.0 the first, 6.0 the second, and 11.0 nullptr.
    const char* named = d < 3.0f    ? roles::kNearAttackCoroutine
                        : d < 6.0f  ? roles::kFirstAttackCoroutine
                        : d < 11.0f ? roles::kSecondAttackCoroutine
                                    : nullptr;
    FaDecideBandsFirst(self, FaOrWait(self, named), FaFacing::UnlessAttacking);
}

void Game_EnemyType19_PlayAnim_String(Game::EnemyType19* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType19);
}
void Game_EnemyType19_FaceHero(Game::EnemyType19* self, const ZentuMethod*) { FaFaceHeroUnlessStunned(self); }

bool Game_EnemyType19_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType19_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType19_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType19_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

bool Game_EnemyType19_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType19_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    // Two different sounds share the time 1.66, so they are heard together as one blow. Retiming
    // the blow means changing both entries.
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 1.66f},
                                             {roles::kEnemySecondAttackSound, 1.66f}};
    return FaTimedAttack(it, nullptr, roles::kFirstAttackParameter, kSounds, 2.3f, kFaceAfterUnlessStunned);
}
bool Game_EnemyType19_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType19_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    // The same sound is listed twice, at 0.5 s and 1.0 s, for two blows within the single attack
    // time of 1.55 s.
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.5f}, {roles::kEnemyAttackSound, 1.0f}};
    return FaTimedAttack(it, nullptr, roles::kSecondAttackParameter, kSounds, 1.55f, kFaceAfterUnlessStunned);
}
bool Game_EnemyType19_U3CNearAttackU3Ec_Iterator_MoveNext(Game_EnemyType19_U3CNearAttackU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 1.0f}};
    // The near attack uses the third parameter, which is why kType19 carries the lists of three
    // where the other types have two. Like both other attacks of this type, it ends with the tail
    // that faces the hero unless a stun runs.
    return FaTimedAttack(it, nullptr, roles::kThirdAttackParameter, kSounds, 1.5f, kFaceAfterUnlessStunned);
}

bool Game_EnemyType19_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType19_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType19);
}

void Game_EnemyType19_PlaceDeathEffect(Game::EnemyType19* self, const ZentuMethod*)
{
    FaPlaceTypeDeathEffect(self, kType19);
}
void Game_EnemyType19_Die(Game::EnemyType19* self, const ZentuMethod*) { FaEnterDeath(self, kType19); }
