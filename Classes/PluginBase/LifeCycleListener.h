// Objects that answer selectors, and the life-cycle listener protocol of native plug-ins.
#pragma once

#include <cstdint>

struct HostNotification;

// The operations a shell object may answer; an object answers only those it declares.
enum class ShellSelector : int
{
    didFinishLaunching,
    didBecomeActive,
    willResignActive,
    didEnterBackground,
    willEnterForeground,
    willTerminate,
    mainDisplayInited,
    onBeforeMainDisplaySurfaceRecreate,
    onAfterMainDisplaySurfaceRecreate,
    onOrientationChange,
    onFrameResolved,
    onDidBecomeActive,
    onWillResignActive,
    onDidReceiveMemoryWarning,
    onWillTerminate,
    // The main view's appearance (the main-view notifications).
    viewDidDisappear,
    viewWillDisappear,
    viewDidAppear,
    viewWillAppear,
};

// Base of the shell's plug-in objects: which selectors it answers, and a way to send one.
class ShellObject
{
public:
    virtual ~ShellObject() = default;
    bool RespondsToSelector(ShellSelector selector) const { return (m_Answers >> (int)selector) & 1u; }
    // Sends the selector with its argument (a notification, a surface, parameters or an orientation
    // boxed as a pointer to int; null for operations without argument). Only answered selectors act.
    virtual void PerformSelector(ShellSelector selector, const void* argument);

protected:
    void AnswerSelector(ShellSelector selector) { m_Answers |= 1u << (int)selector; }

private:
    uint32_t m_Answers = 0;
};

// Optional operations, each receiving the application notification.
class LifeCycleListener : public ShellObject
{
public:
    ~LifeCycleListener() override;
    virtual void didFinishLaunching(const HostNotification& notification) {}
    virtual void didBecomeActive(const HostNotification& notification) {}
    virtual void willResignActive(const HostNotification& notification) {}
    virtual void didEnterBackground(const HostNotification& notification) {}
    virtual void willEnterForeground(const HostNotification& notification) {}
    virtual void willTerminate(const HostNotification& notification) {}
    void PerformSelector(ShellSelector selector, const void* argument) override;
};

// Observes each application notification whose selector the listener answers.
void RegisterLifeCycleListener(LifeCycleListener* listener);
