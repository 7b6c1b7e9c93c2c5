#pragma once

#include "platform/widgets/Screen.h"

#include <QList>
#include <QPointer>

class NavigationBar;

// A stack of screens under one navigation bar. Pushing shows a screen on top;
// popping removes and deletes it.
class NavigationController : public Screen
{
    Q_OBJECT
public:
    explicit NavigationController(Screen *rootViewController = nullptr, QWidget *parent = nullptr);
    ~NavigationController() override;

    void pushViewController(Screen *screen, bool animated);
    Screen *popViewControllerAnimated(bool animated);
    // Pops every screen above `screen`; returns nothing when it is not on the stack.
    QList<Screen *> popToViewController(Screen *screen, bool animated);
    QList<Screen *> popToRootViewControllerAnimated(bool animated);

    QList<Screen *> viewControllers() const;
    void setViewControllers(const QList<Screen *> &screens, bool animated);
    Screen *topViewController() const;
    // The top screen, or what it presents.
    Screen *visibleViewController() const;

    NavigationBar *navigationBar() const { return m_bar; }
    bool isTransitioning() const { return m_transitioning; }

signals:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void adopt(Screen *screen);
    void layoutScreens();
    void refreshBar();
    QRect contentRect() const;
    void discard(const QList<Screen *> &screens);

    NavigationBar *m_bar = nullptr;
    QWidget *m_content = nullptr;
    QList<QPointer<Screen>> m_stack;
    bool m_transitioning = false;
};
