// What the preload manager's main-thread step calls of the texture and procedural-material subsystems.
#pragma once

class SubstanceSystem;

// Uploads the textures that loading threads queued for upload.
void ProcessQueuedTextureUploads();
// Null when the procedural-material system does not exist.
SubstanceSystem* GetSubstanceSystem();
// False while the system has work tagged with the current load generation.
bool IsSubstanceGenerationIdle(SubstanceSystem* system);
void WakeSubstanceSystem(SubstanceSystem* system, bool force);
