// The engine core makes and releases the screen manager through the functions the player installs:
// the screen manager's class lives in the player, above the engine core.
#pragma once

class ScreenManager;

struct ScreenManagerFactory
{
    // Makes the global screen manager and answers it.
    ScreenManager* (*create)() = nullptr;
    // Destroys the global screen manager.
    void (*release)() = nullptr;
};

// Installed before the engine core starts; an empty factory leaves the core without a screen manager.
void SetScreenManagerFactory(const ScreenManagerFactory& factory);

// Engine start-up: makes the screen manager and hands it to the modules' note.
void CreateScreenManager();
// Engine clean-up: releases it.
void DeleteScreenManager();
