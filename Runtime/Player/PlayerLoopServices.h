// The per-frame steps the player loop calls in subsystems that are not part of this build yet (scene
// rendering, particles, skinning, the GUI, text cache, shader cache, web streams, procedural materials,
// the native script-message queue, Game Center, audio module operations). PlayerLoopServicesStandIn.cpp
// answers for them until those subsystems exist. Main thread only.
#pragma once

void SubstanceWakeWorkerIfIdle();
void UpdateWebStreams();
void RendererSceneBeginFrame();
void RendererSceneEndFrame();
// Releases temporary render textures unused for more than the given number of frames.
void RenderBufferManagerGarbageCollect(int framesUnused);
// Drops cached text entries unused for more than 5 frames.
void TextCacheTrimUnused();
void GUIManagerProcessInput();
// Whether the GUI's handling left the current mouse event with a type other than 0.
bool GUIManagerEventConsumed();
void GUIManagerRepaint();
void GUIManagerEndFrame();
// The script call SendMouseEvents.DoSendMouseEvents (mouse used by the GUI, skip ray cast).
void ScriptingDoSendMouseEvents(int mouseUsed, int skipRayCast);
void ParticleSystemUpdateAll();
void ParticleSystemFinishUpdateAll();
void ParticleEmitterUpdateAll();
void UpdateRendererSceneMembership();
void SkinnedMeshRendererUpdateAll();
// Delivers the script messages queued by native code.
void DeliverQueuedScriptMessages();
void RenderOffscreenCameras();
void RenderCameras();
void ShaderCacheEndFrameRelease();
void PumpGameCenterCallbacks();
// Audio module operations (0 pause all, 1 fixed update, 2 update, 3 stop video textures, 4 update video
// textures, 5 suspend video textures); nothing without an audio module.
void AudioPauseAll(bool paused);
void AudioFixedUpdate();
void AudioUpdate();
void AudioStopVideoTextures();
void AudioUpdateVideoTextures();
void AudioSuspendVideoTextures();
