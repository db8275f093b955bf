// Render-plugin delegates and the life-cycle listener registration.
#include "Classes/PluginBase/RenderPluginDelegate.h"

#include "Platform/Host/Application.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/Host/NotificationCenter.h"

// Turns a selector sent to a plug-in object into a call of the matching virtual method. Dispatch
// climbs the class chain: the array delegate handles four selectors itself and passes the rest to
// the render delegate, which passes what it does not know to the listener, where an unknown
// selector does nothing. Application notifications come in through observers that a listener
// registers with the notification center, one for each selector it answers. Answers therefore have
// to be declared before registration, which for render delegates happens in mainDisplayInited.
void ShellObject::PerformSelector(ShellSelector selector, const void* argument) {}

// The observers hold this object as a bare pointer, so they must go with it; a notification posted
// later would otherwise call into a destroyed listener.
LifeCycleListener::~LifeCycleListener() { HostNotificationCenter::Default().RemoveObserver(this); }

void LifeCycleListener::PerformSelector(ShellSelector selector, const void* argument)
{
    if (!RespondsToSelector(selector))
        return;
    // The cast is unchecked: whoever sends one of these selectors must pass a HostNotification,
    // never null.
    const HostNotification& notification = *static_cast<const HostNotification*>(argument);
    switch (selector)
    {
    case ShellSelector::didFinishLaunching:
        didFinishLaunching(notification);
        break;
    case ShellSelector::didBecomeActive:
        didBecomeActive(notification);
        break;
    case ShellSelector::willResignActive:
        willResignActive(notification);
        break;
    case ShellSelector::didEnterBackground:
        didEnterBackground(notification);
        break;
    case ShellSelector::willEnterForeground:
        willEnterForeground(notification);
        break;
    case ShellSelector::willTerminate:
        willTerminate(notification);
        break;
    default:
        break;
    }
}

// Answers are read once, here. A selector answered after this call gets no observer.
void RegisterLifeCycleListener(LifeCycleListener* listener)
{
    struct Row
    {
        ShellSelector selector;
        const char* name;
    };
    static const Row kRows[] = {
        {ShellSelector::didFinishLaunching, kHostApplicationDidFinishLaunchingNotification},
        {ShellSelector::didBecomeActive, kHostApplicationDidBecomeActiveNotification},
        {ShellSelector::willResignActive, kHostApplicationWillResignActiveNotification},
        {ShellSelector::didEnterBackground, kHostApplicationDidEnterBackgroundNotification},
        {ShellSelector::willEnterForeground, kHostApplicationWillEnterForegroundNotification},
        {ShellSelector::willTerminate, kHostApplicationWillTerminateNotification},
    };
    for (const Row& row : kRows)
    {
        if (!listener->RespondsToSelector(row.selector))
            continue;
        const ShellSelector selector = row.selector;
        // The observer calls the virtual PerformSelector, so a derived class's override sees the
        // notification before the listener's switch does.
        HostNotificationCenter::Default().AddObserver(listener, row.name,
                                                      [listener, selector](const HostNotification& notification)
                                                      { listener->PerformSelector(selector, &notification); });
    }
}

RenderPluginDelegate::RenderPluginDelegate() { AnswerSelector(ShellSelector::mainDisplayInited); }

void RenderPluginDelegate::mainDisplayInited(VornaDisplaySurfaceBase* surface)
{
    mainDisplaySurface = surface;
    // The base registers only now, so a derived constructor still has time to answer life-cycle
    // selectors.
    RegisterLifeCycleListener(this);
}

void RenderPluginDelegate::PerformSelector(ShellSelector selector, const void* argument)
{
    if (!RespondsToSelector(selector))
        return;
    switch (selector)
    {
    case ShellSelector::mainDisplayInited:
        // Arguments travel as const void*, while this method takes a mutable surface. The const is
        // cast away, so the sender must pass an object that may be modified.
        mainDisplayInited(static_cast<VornaDisplaySurfaceBase*>(const_cast<void*>(argument)));
        break;
    case ShellSelector::onBeforeMainDisplaySurfaceRecreate:
        onBeforeMainDisplaySurfaceRecreate(static_cast<RenderingSurfaceParams*>(const_cast<void*>(argument)));
        break;
    case ShellSelector::onAfterMainDisplaySurfaceRecreate:
        onAfterMainDisplaySurfaceRecreate();
        break;
    case ShellSelector::onOrientationChange:
        // The orientation arrives as the address of an int and is copied out here, so the sender's
        // variable need only live until the call returns.
        onOrientationChange(*static_cast<const int*>(argument));
        break;
    case ShellSelector::onFrameResolved:
        onFrameResolved();
        break;
    default:
        LifeCycleListener::PerformSelector(selector, argument);
        break;
    }
}

// With mainDisplayInited from the base constructor, the array answers nine selectors. None is
// among the six application notifications, so registering a plain array adds no observer; its
// elements register for themselves.
RenderPluginArrayDelegate::RenderPluginArrayDelegate()
{
    for (ShellSelector selector :
         {ShellSelector::onBeforeMainDisplaySurfaceRecreate, ShellSelector::onAfterMainDisplaySurfaceRecreate,
          ShellSelector::onOrientationChange, ShellSelector::onFrameResolved, ShellSelector::onDidBecomeActive,
          ShellSelector::onWillResignActive, ShellSelector::onDidReceiveMemoryWarning, ShellSelector::onWillTerminate})
        AnswerSelector(selector);
}

void RenderPluginArrayDelegate::callSelectorOnArray(ShellSelector selector) { callSelectorOnArray(selector, nullptr); }

void RenderPluginArrayDelegate::callSelectorOnArray(ShellSelector selector, const void* argument)
{
    // An element must not add to or remove from delegateArray while it is being called, as that
    // would invalidate this loop's iterators.
    for (const std::shared_ptr<ShellObject>& element : delegateArray)
    {
        // Checked before the element is asked for its answers, so a wrong element trips even on a
        // selector it ignores. A null element trips too; a nested array delegate passes.
        HOST_ASSERT(dynamic_cast<RenderPluginDelegate*>(element.get()) != nullptr, "RenderPluginDelegate",
                    "only render delegates can be added to RenderPluginArrayDelegate");
        if (element->RespondsToSelector(selector))
            element->PerformSelector(selector, argument);
    }
}

void RenderPluginArrayDelegate::mainDisplayInited(VornaDisplaySurfaceBase* surface)
{
    // The array's own surface is set before the elements hear of it. An element added after this
    // call is not told by it.
    RenderPluginDelegate::mainDisplayInited(surface);
    callSelectorOnArray(ShellSelector::mainDisplayInited, surface);
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    callSelectorOnArray(ShellSelector::onBeforeMainDisplaySurfaceRecreate, params);
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    callSelectorOnArray(ShellSelector::onAfterMainDisplaySurfaceRecreate);
}

void RenderPluginArrayDelegate::onOrientationChange(int orientation)
{
    callSelectorOnArray(ShellSelector::onOrientationChange, &orientation);
}

void RenderPluginArrayDelegate::onFrameResolved() { callSelectorOnArray(ShellSelector::onFrameResolved); }
void RenderPluginArrayDelegate::onDidBecomeActive() { callSelectorOnArray(ShellSelector::onDidBecomeActive); }
void RenderPluginArrayDelegate::onWillResignActive() { callSelectorOnArray(ShellSelector::onWillResignActive); }
void RenderPluginArrayDelegate::onDidReceiveMemoryWarning()
{
    callSelectorOnArray(ShellSelector::onDidReceiveMemoryWarning);
}
void RenderPluginArrayDelegate::onWillTerminate() { callSelectorOnArray(ShellSelector::onWillTerminate); }

// These four selectors have virtual methods only from this class on, so they are resolved here
// before the base switch sees the rest.
void RenderPluginArrayDelegate::PerformSelector(ShellSelector selector, const void* argument)
{
    if (!RespondsToSelector(selector))
        return;
    switch (selector)
    {
    case ShellSelector::onDidBecomeActive:
        onDidBecomeActive();
        break;
    case ShellSelector::onWillResignActive:
        onWillResignActive();
        break;
    case ShellSelector::onDidReceiveMemoryWarning:
        onDidReceiveMemoryWarning();
        break;
    case ShellSelector::onWillTerminate:
        onWillTerminate();
        break;
    default:
        RenderPluginDelegate::PerformSelector(selector, argument);
        break;
    }
}
