#pragma once

#include "ui/RJPopViewContainerTheme.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class QAbstractAnimation;
class QGraphicsOpacityEffect;
class RJPopViewContainerDelegate;

// Shows a view of the caller's above everything on the app's window, over a backdrop
// that closes it when tapped: a sheet up from the bottom edge, or a card dropping into
// the centre. Make one per showing, set its theme, present it and forget it: the window
// holds it while it shows, and it deletes itself, the content view with it, once
// dismissed. A container that is never presented belongs to whoever made it.
class RJPopViewContainer : public QWidget
{
    Q_OBJECT
public:
    // 0.3 s, none while animations are off.
    static constexpr int animationMilliseconds = 300;

    explicit RJPopViewContainer(QWidget *parent = nullptr);
    ~RJPopViewContainer() override;

    RJPopViewContainerTheme &theme() { return m_theme; }
    RJPopViewContainerDelegate *delegate() const { return m_delegate; }
    // Not owned; a delegate that goes first clears it.
    void setDelegate(RJPopViewContainerDelegate *delegate) { m_delegate = delegate; }

    // Made on first read from the theme as it is then.
    QWidget *backgroundView();
    QWidget *contentBoardView();
    // The window shown on: the app's key window, or null.
    QWidget *currentWindow();
    // From the end of presenting to the end of dismissing.
    bool isShowing() const { return m_isShowing; }

    // Shows `contentView` at its present size (its position is ignored); the container takes it.
    void presentPopViewContainerAnimated(bool animated, QWidget *contentView);
    void dismissPopViewContainerAnimated(bool animated);

    // Where the board rests or is heading, in window coordinates, unrounded.
    QRectF contentBoardFrame() const { return m_boardFrame; }
    // The board's corner radius: the theme's for cards, else 0.
    double contentBoardCornerRadius() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class BoardPlace { Start, Shown, Back, Leaving };

    // The board's frame for `place` in a window of `window`; `current` where it stays put.
    QRectF boardFrame(BoardPlace place, const QSizeF &window, const QRectF &current) const;
    void setBoardPlace(BoardPlace place);
    // Runs the backdrop's fade and the board's move to m_boardFrame, then `done`.
    void animate(bool animated, double backdropOpacity, std::function<void()> done);
    void applyCornerRadius();
    void finishDismissing();

    RJPopViewContainerTheme m_theme = RJPopViewContainerTheme::defaultTheme();
    RJPopViewContainerDelegate *m_delegate = nullptr;
    QWidget *m_backgroundView = nullptr;
    QGraphicsOpacityEffect *m_backdropOpacity = nullptr;
    QWidget *m_contentBoardView = nullptr;
    QPointer<QWidget> m_currentWindow;
    QPointer<QAbstractAnimation> m_animation;
    QRectF m_boardFrame;
    BoardPlace m_boardPlace = BoardPlace::Start;
    double m_contentHeight = 0;
    bool m_isShowing = false;
    bool m_presented = false;
    bool m_dismissing = false;
};
