// Engine start-up in two steps and the engine's shut-down, called by the player start-up and clean-up.
// Main thread only.
#pragma once

// Core start-up: classes, message tables, manager class ids, scene cache, screen manager, text system.
bool InitializeEngineNoGraphics();
// Graphics-dependent start-up, once per process; later calls return true at once.
bool InitializeEngineGraphics();
// The preload thread must have been stopped first.
void CleanupEngine();
// Destroys every object: scene objects first, then assets, then the managers with the player settings last.
void CleanupAllObjects();

// Whether InitializeEngineGraphics has run (observation for tests).
bool IsEngineGraphicsInitialized();
