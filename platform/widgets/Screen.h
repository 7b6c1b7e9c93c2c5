#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class NavigationController;

// One screen of the app: its own view, title, bar items and lifecycle. A screen on
// a navigation stack belongs to that stack and is deleted when popped.
class Screen : public QWidget
{
    Q_OBJECT
public:
    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    // The screen's view; built (viewDidLoad) on first use.
    QWidget *view();
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // Items of the navigation bar while this screen is on top. The screen owns them.
    QList<QAction *> leftBarItems() const { return m_leftBarItems; }
    QList<QAction *> rightBarItems() const { return m_rightBarItems; }
    void setLeftBarItems(const QList<QAction *> &items);
    void setRightBarItems(const QList<QAction *> &items);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);
    bool navigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden);

    NavigationController *navigationController() const;
    void setNavigationController(NavigationController *controller);
    // Pushes `next` onto this screen's stack. Without a stack `next` is deleted; true when
    // it was pushed. A null `next` opens nothing.
    bool pushOrDiscard(Screen *next, bool animated = true);

    // Modal presentation over the whole window.
    void presentViewController(Screen *screen, bool animated, std::function<void()> completion = {});
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    Screen *presentedViewController() const { return m_presented; }
    Screen *presentingViewController() const { return m_presenting; }

    // Lifecycle, called by whoever shows the screen.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance(bool appearing, bool animated);

signals:
    void titleChanged(const QString &title);
    void barItemsChanged();

protected:
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    // Presented screens fill the window; alerts draw their own dimmed backdrop.
    virtual bool coversWholeWindow() const { return true; }

private:
    bool m_viewLoaded = false;
    QString m_title;
    QList<QAction *> m_leftBarItems;
    QList<QAction *> m_rightBarItems;
    bool m_hidesBackButton = false;
    bool m_navigationBarHidden = false;
    QPointer<Screen> m_navigationController; // the stack this screen was pushed onto
    QPointer<Screen> m_presented;
    QPointer<Screen> m_presenting;
};
