// Audio tweens: the launchers of volume and pitch tweens and of one-shot sounds, their target generation
// (the source from the table or the object's own, the start and end volume and pitch, the one-shot's clip
// and its length as the tween's time), the volume and pitch apply step, and the damped audio update.
#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

using AudioSource = VornaEngine::AudioSource;
using AudioClip = VornaEngine::AudioClip;

float TweenAudioVolumeOf(AudioSource* source) { return source->volume(); }
float PitchOf(AudioSource* source) { return source->pitch(); }
void TweenAudioSetVolume(AudioSource* source, float volume) { source->set_volume(volume); }
void SetPitch(AudioSource* source, float pitch) { source->set_pitch(pitch); }

// The source under TweenKey.Source when the table has the key (another kind raises InvalidCastException);
// otherwise the object's own audio source, or null when it has none.
AudioSource* SourceFrom(Table* args, AudioSource* own)
{
    if (Has(args, TWEEN_TEXT(TweenKey_Source)))
        return Cast<AudioSource>(Get(args, TWEEN_TEXT(TweenKey_Source)));
    return Alive(own) ? own : nullptr;
}

// (volume, pitch) of the source with the table's TweenKey.Volume and TweenKey.Pitch in place of those present.
V2 VolumeAndPitch(Table* args, V2 current)
{
    return V2{FloatOr(args, TWEEN_TEXT(TweenKey_Volume), current.x),
              FloatOr(args, TWEEN_TEXT(TweenKey_Pitch), current.y)};
}

// A table of key and value pairs for the list forms.
Table* PairArgs(std::initializer_list<ManagedObject*> items)
{
    ManagedArray* list = NewArray(zentu::gen::kType_System_Object, static_cast<int32_t>(items.size()));
    int32_t i = 0;
    for (ManagedObject* item : items)
        At<ManagedObject*>(list, i++) = item;
    return Game::TweenDriver::MakeTweenArgs(list);
}

// Audio-from: the source takes the table's volume and pitch at once, and the table the source's earlier ones,
// which the tween runs back to. False when there is no source (logged).
bool PrepareAudioFrom(GameObject* target, Table* args)
{
    AudioSource* source = SourceFrom(args, target->audio());
    if (source == nullptr && !Has(args, TWEEN_TEXT(TweenKey_Source)))
    {
        LogError(TWEEN_TEXT(TweenMessage_AudioSourceMissing));
        return false;
    }
    const float volume = TweenAudioVolumeOf(source);
    const float pitch = PitchOf(source);
    if (Has(args, TWEEN_TEXT(TweenKey_Volume)))
        TweenAudioSetVolume(source, GetFloat(args, TWEEN_TEXT(TweenKey_Volume)));
    if (Has(args, TWEEN_TEXT(TweenKey_Pitch)))
        SetPitch(source, GetFloat(args, TWEEN_TEXT(TweenKey_Pitch)));
    Put(args, TWEEN_TEXT(TweenKey_Volume), BoxFloat(volume));
    Put(args, TWEEN_TEXT(TweenKey_Pitch), BoxFloat(pitch));
    return true;
}

void LaunchAudio(GameObject* target, Table* given, bool from)
{
    if (given == nullptr || !Alive(target))
        return;
    Table* args = Game::TweenDriver::NormalizeArgs(given);
    if (from && !PrepareAudioFrom(target, args))
        return;
    Put(args, TWEEN_TEXT(TweenKey_Type), Obj(TWEEN_TEXT(TweenType_Audio)));
    Put(args, TWEEN_TEXT(TweenKey_Method), Obj(TWEEN_TEXT(TweenMethod_To)));
    if (!Has(args, TWEEN_TEXT(TweenKey_Ease)))
        Put(args, TWEEN_TEXT(TweenKey_Ease), Box<int32_t>(zentu::gen::kType_Game_EaseKind, 21));
    Game::TweenDriver::LaunchTween(target, args);
}

Table* AudioListArgs(float volume, float pitch, float time)
{
    return PairArgs({Obj(TWEEN_TEXT(TweenKey_Volume)), BoxFloat(volume), Obj(TWEEN_TEXT(TweenKey_Pitch)),
                     BoxFloat(pitch), Obj(TWEEN_TEXT(TweenKey_Time)), BoxFloat(time)});
}

} // namespace

// ---- Launchers.

void Game_TweenDriver_AudioTo_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                  const ZentuMethod*)
{
    LaunchAudio(target_, args_, false);
}

void Game_TweenDriver_AudioTo_VornaEngine_GameObject_Single_Single_Single(GameObject* target_, float volume_,
                                                                          float pitch_, float time_, const ZentuMethod*)
{
    Call_Game_TweenDriver_AudioTo_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, AudioListArgs(volume_, pitch_, time_));
}

void Game_TweenDriver_AudioFrom_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                    const ZentuMethod*)
{
    LaunchAudio(target_, args_, true);
}

void Game_TweenDriver_AudioFrom_VornaEngine_GameObject_Single_Single_Single(GameObject* target_, float volume_,
                                                                            float pitch_, float time_,
                                                                            const ZentuMethod*)
{
    Call_Game_TweenDriver_AudioFrom_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, AudioListArgs(volume_, pitch_, time_));
}

// The one-shot writes its type only: the method stays what the caller gave, if anything.
void Game_TweenDriver_PlayOneShot_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                      const ZentuMethod*)
{
    if (args_ == nullptr || !Alive(target_))
        return;
    Table* args = Game::TweenDriver::NormalizeArgs(args_);
    Put(args, TWEEN_TEXT(TweenKey_Type), Obj(TWEEN_TEXT(TweenType_OneShot)));
    Game::TweenDriver::LaunchTween(target_, args);
}

void Game_TweenDriver_PlayOneShot_VornaEngine_GameObject_VornaEngine_AudioClip_Single(GameObject* target_,
                                                                                      AudioClip* clip_, float delay_,
                                                                                      const ZentuMethod*)
{
    Call_Game_TweenDriver_PlayOneShot_VornaEngine_GameObject_System_Collections_Hashtable(
        target_,
        PairArgs({Obj(TWEEN_TEXT(TweenKey_Clip)), Obj(clip_), Obj(TWEEN_TEXT(TweenKey_Delay)), BoxFloat(delay_)}));
}

// ---- Target generation and the apply step.

// Without a source the tween is disposed of and its begin fails, so it never runs.
void Game_TweenDriver_BuildAudioValues(Driver* self, const ZentuMethod*)
{
    AudioSource* source = SourceFrom(self->args, self->audio());
    if (!Alive(source))
    {
        LogError(TWEEN_TEXT(TweenMessage_AudioTweenNoSource));
        self->DisposeTween();
        zentu::vm::ZentuExceptionRaiseNullReference();
    }
    self->audioSource = source;
    self->vector2Values = NewArray(zentu::gen::kType_VornaEngine_Vector2, 3);
    const V2 start{TweenAudioVolumeOf(source), PitchOf(source)};
    At<V2>(self->vector2Values, 0) = start;
    At<V2>(self->vector2Values, 1) = VolumeAndPitch(self->args, start);
}

// The one-shot's source (the table's, the object's own, or a new one that does not play on awake) takes the
// clip, pitch and volume; the tween lasts the clip's length at that pitch. Without a clip the length read
// raises NullReferenceException.
void Game_TweenDriver_BuildOneShotValues(Driver* self, const ZentuMethod*)
{
    Table* args = self->args;
    AudioSource* source = SourceFrom(args, self->audio());
    if (source == nullptr && !Has(args, TWEEN_TEXT(TweenKey_Source)))
    {
        source = AddComponent<AudioSource>(self->gameObject());
        source->set_playOnAwake(false);
    }
    self->audioSource = source;
    zentu::gen::NotNull(source)->set_clip(Cast<AudioClip>(Get(args, TWEEN_TEXT(TweenKey_Clip))));
    if (Has(args, TWEEN_TEXT(TweenKey_Pitch)))
        SetPitch(source, GetFloat(args, TWEEN_TEXT(TweenKey_Pitch)));
    if (Has(args, TWEEN_TEXT(TweenKey_Volume)))
        TweenAudioSetVolume(source, GetFloat(args, TWEEN_TEXT(TweenKey_Volume)));
    AudioClip* clip = source->clip();
    self->duration = clip->length() / PitchOf(source);
}

void Game_TweenDriver_ApplyAudio(Driver* self, const ZentuMethod*)
{
    V2* v = Elements<V2>(zentu::gen::NotNull(self->vector2Values));
    v[2] = V2{self->EaseValue(v[0].x, v[1].x), self->EaseValue(v[0].y, v[1].y)};
    TweenAudioSetVolume(self->audioSource, v[2].x);
    SetPitch(self->audioSource, v[2].y);
    if (self->progress == 1.0f)
    {
        TweenAudioSetVolume(self->audioSource, v[1].x);
        SetPitch(self->audioSource, v[1].y);
    }
}

// ---- The damped update: one critically damped step (angle form, fresh zero velocity) of volume and pitch.

void Game_TweenDriver_DampAudio_VornaEngine_GameObject_System_Collections_Hashtable(GameObject* target_, Table* args_,
                                                                                    const ZentuMethod*)
{
    Game::TweenDriver::NormalizeArgs(args_);
    auto* defaults = Statics_Game_TweenDefaults();
    const float s = Has(args_, TWEEN_TEXT(TweenKey_Time))
                        ? GetFloat(args_, TWEEN_TEXT(TweenKey_Time)) * defaults->updateTimeFactor
                        : defaults->updateTime;
    AudioSource* source = SourceFrom(args_, target_->audio());
    if (source == nullptr && !Has(args_, TWEEN_TEXT(TweenKey_Source)))
    {
        LogError(TWEEN_TEXT(TweenMessage_DampAudioSourceMissing));
        return;
    }
    const V2 current{TweenAudioVolumeOf(source), PitchOf(source)};
    const V2 end = VolumeAndPitch(args_, current);
    float velocity = 0.0f;
    const float volume =
        Call_VornaEngine_Mathf_SmoothDampAngle_Single_Single_SingleRef_Single(current.x, end.x, &velocity, s);
    velocity = 0.0f;
    const float pitch =
        Call_VornaEngine_Mathf_SmoothDampAngle_Single_Single_SingleRef_Single(current.y, end.y, &velocity, s);
    TweenAudioSetVolume(source, volume);
    SetPitch(source, pitch);
}

void Game_TweenDriver_DampAudio_VornaEngine_GameObject_Single_Single_Single(GameObject* target_, float volume_,
                                                                            float pitch_, float time_,
                                                                            const ZentuMethod*)
{
    Call_Game_TweenDriver_DampAudio_VornaEngine_GameObject_System_Collections_Hashtable(
        target_, AudioListArgs(volume_, pitch_, time_));
}
