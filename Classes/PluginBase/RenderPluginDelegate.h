// The hook through which native rendering plug-ins learn of the main display's surface, its
// recreation, orientation changes and frame resolution; the array delegate fans calls out.
#pragma once

#include <memory>
#include <vector>

#include "Classes/PluginBase/LifeCycleListener.h"

struct VornaDisplaySurfaceBase;
struct RenderingSurfaceParams;

class RenderPluginDelegate : public LifeCycleListener
{
public:
    RenderPluginDelegate();
    // Required: stores the surface and registers for the life-cycle notifications it answers.
    virtual void mainDisplayInited(VornaDisplaySurfaceBase* surface);
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onOrientationChange(int orientation) {}
    virtual void onFrameResolved() {}
    void PerformSelector(ShellSelector selector, const void* argument) override;

    VornaDisplaySurfaceBase* mainDisplaySurface = nullptr;
};

class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    RenderPluginArrayDelegate();
    // Elements that are not render delegates trip an assertion when a call reaches them.
    std::vector<std::shared_ptr<ShellObject>> delegateArray;

    void callSelectorOnArray(ShellSelector selector);
    void callSelectorOnArray(ShellSelector selector, const void* argument);

    void mainDisplayInited(VornaDisplaySurfaceBase* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onOrientationChange(int orientation) override;
    void onFrameResolved() override;
    virtual void onDidBecomeActive();
    virtual void onWillResignActive();
    virtual void onDidReceiveMemoryWarning();
    virtual void onWillTerminate();
    void PerformSelector(ShellSelector selector, const void* argument) override;
};
