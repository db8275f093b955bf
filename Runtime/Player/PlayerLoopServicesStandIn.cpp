// Stand-ins for the per-frame steps of subsystems not built yet: each does nothing and reports the
// neutral answer (the GUI consumes no event).
#include "Runtime/Player/PlayerLoopServices.h"

void SubstanceWakeWorkerIfIdle() {}
void UpdateWebStreams() {}
void RendererSceneBeginFrame() {}
void RendererSceneEndFrame() {}
void RenderBufferManagerGarbageCollect(int) {}
void TextCacheTrimUnused() {}
void GUIManagerProcessInput() {}
bool GUIManagerEventConsumed() { return false; }
void GUIManagerRepaint() {}
void GUIManagerEndFrame() {}
void ScriptingDoSendMouseEvents(int, int) {}
void ParticleSystemUpdateAll() {}
void ParticleSystemFinishUpdateAll() {}
void ParticleEmitterUpdateAll() {}
void UpdateRendererSceneMembership() {}
void SkinnedMeshRendererUpdateAll() {}
void DeliverQueuedScriptMessages() {}
void RenderOffscreenCameras() {}
void RenderCameras() {}
void ShaderCacheEndFrameRelease() {}
void PumpGameCenterCallbacks() {}
void AudioPauseAll(bool) {}
void AudioFixedUpdate() {}
void AudioUpdate() {}
void AudioStopVideoTextures() {}
void AudioUpdateVideoTextures() {}
void AudioSuspendVideoTextures() {}
