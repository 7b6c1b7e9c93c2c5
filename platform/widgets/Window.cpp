/*
 * Keeps one app-wide key window with a single root screen that fills it. The first window made
 * becomes key until makeKeyAndVisible names another one. The root screen is reparented to the
 * window, sized to it and resized with it.
 */
#include "platform/widgets/Window.h"

#include "platform/widgets/Screen.h"

namespace {
QPointer<Window> &keyWindowRef()
{
    static QPointer<Window> window;
    return window;
}
} // namespace

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(Width, Height);
    setWindowTitle(QStringLiteral("Velmora"));
    if (!keyWindowRef())
        keyWindowRef() = this;
}

void Window::setRootViewController(Screen *root)
{
    if (m_root == root)
        return;
    if (m_root)
        m_root->deleteLater();
    m_root = root;
    if (!root)
        return;
    root->setParent(this);
    root->setGeometry(rect());
    root->loadViewIfNeeded();
    root->show();
}

void Window::makeKeyAndVisible()
{
    keyWindowRef() = this;
    const bool wasVisible = isVisible();
    // The appearance calls bracket show() only when the window was hidden, so showing it again
    // sends no second appearance.
    if (m_root && !wasVisible)
        m_root->beginAppearance(true, false);
    show();
    if (m_root && !wasVisible)
        m_root->endAppearance(true, false);
}

Window *Window::keyWindow()
{
    return keyWindowRef();
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_root)
        m_root->setGeometry(rect());
}
