#pragma once

class RJPopViewContainer;

// Optional listener of a pop-up container; override what you need.
class RJPopViewContainerDelegate
{
public:
    virtual ~RJPopViewContainerDelegate() = default;
    virtual void popViewContainerWillPresent(RJPopViewContainer *) {}
    virtual void popViewContainerDidPresent(RJPopViewContainer *) {}
    virtual void popViewContainerWillDismiss(RJPopViewContainer *) {}
    virtual void popViewContainerDidDismiss(RJPopViewContainer *) {}
};
