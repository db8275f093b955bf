// What the player asks of the immediate-mode GUI's manager: input, repaint, the end of the frame and the
// default font. The GUI manager installs the table when the engine starts (InitIMGUI, Runtime/IMGUI/GUIManager.h).
// Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct GUIServices
{
    static constexpr const char* kServiceName = "g u i services";

    void (*GUIManagerProcessInput)();
    bool (*GUIManagerEventConsumed)();
    void (*GUIManagerRepaint)();
    void (*GUIManagerEndFrame)();
    void (*LoadDefaultGUIFont)(const char* name);
};

inline void InstallGUIServices(const GUIServices* table) { ServiceTable<GUIServices>::Install(table); }
inline const GUIServices& GetGUIServices() { return ServiceTable<GUIServices>::Get(); }

// Runs user code (the scripts' OnGUI).
inline void GUIManagerProcessInput() { GetGUIServices().GUIManagerProcessInput(); }
// Whether the GUI had the mouse after the last event (the manager's mouse used).
inline bool GUIManagerEventConsumed() { return GetGUIServices().GUIManagerEventConsumed(); }
// Runs user code (the scripts' OnGUI).
inline void GUIManagerRepaint() { GetGUIServices().GUIManagerRepaint(); }
inline void GUIManagerEndFrame() { GetGUIServices().GUIManagerEndFrame(); }
inline void LoadDefaultGUIFont(const char* name) { GetGUIServices().LoadDefaultGUIFont(name); }
