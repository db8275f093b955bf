// The view controllers that host the main view: the autorotating one, whose orientations come from the
// engine, and four fixed to one orientation each. Main thread only.
#pragma once

#include "Platform/Host/View.h"

class VornaView;

class VornaViewControllerBase : public HostViewController
{
public:
    void assignVornaView(VornaView* view) { _vornaView = view; }
    VornaView* vornaView() const { return _vornaView; }

    bool prefersStatusBarHidden() const;
    int preferredStatusBarStyle() const;
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

protected:
    // Not owned.
    VornaView* _vornaView = nullptr;
};

// Orientations from the engine: with request 5 the autorotation bits it allows, else the requested one.
class VornaDefaultViewController : public VornaViewControllerBase
{
public:
    int SupportedInterfaceOrientations() override;
    bool ShouldAutorotate() override { return true; }
    // The legacy question of systems before 6.0.
    bool shouldAutorotateToInterfaceOrientation(int interfaceOrientation);
};

// Fixed to the orientations of one mask.
class VornaFixedOrientationViewController : public VornaViewControllerBase
{
public:
    explicit VornaFixedOrientationViewController(int mask) : m_Mask(mask) {}
    int SupportedInterfaceOrientations() override { return m_Mask; }

private:
    int m_Mask;
};

class VornaPortraitOnlyViewController : public VornaFixedOrientationViewController
{
public:
    VornaPortraitOnlyViewController() : VornaFixedOrientationViewController(2) {}
};
class VornaPortraitUpsideDownOnlyViewController : public VornaFixedOrientationViewController
{
public:
    VornaPortraitUpsideDownOnlyViewController() : VornaFixedOrientationViewController(4) {}
};
class VornaLandscapeLeftOnlyViewController : public VornaFixedOrientationViewController
{
public:
    VornaLandscapeLeftOnlyViewController() : VornaFixedOrientationViewController(8) {}
};
class VornaLandscapeRightOnlyViewController : public VornaFixedOrientationViewController
{
public:
    VornaLandscapeRightOnlyViewController() : VornaFixedOrientationViewController(16) {}
};

// The status bar of Info "UIStatusBarHidden" (YES when absent) and "UIStatusBarStyle" (1 for the two
// black styles, else 0), read once each.
bool ShellStatusBarHidden();
int ShellStatusBarStyle();
// Tests only: read them again.
void ShellResetStatusBarCacheForTesting();

// UIView animations (enabled unless switched off around a rotation).
void ShellSetViewAnimationsEnabled(bool enabled);
bool ShellViewAnimationsEnabled();
