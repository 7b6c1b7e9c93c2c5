/*
 * Declares a top-level widget of the phone screen's fixed size, holding one root screen, with a
 * static lookup of the key window.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/base/PhoneScreen.h"
#include "platform/widgets/Screen.h"

// The phone's screen: 375 × 667 points, one root screen filling it.
class Window : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = PhoneScreen::width;
    static constexpr int Height = PhoneScreen::height;

    explicit Window(QWidget *parent = nullptr);

    Screen *rootViewController() const { return m_root; }
    void setRootViewController(Screen *root);
    void makeKeyAndVisible();
    static Window *keyWindow();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A guarded pointer: it reads null once the root screen is deleted.
    QPointer<Screen> m_root;
};
