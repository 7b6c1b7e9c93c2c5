/*
 * Keeps the field borderless on a transparent base and its side views pinned to its edges. Each
 * set and each resize places them again, centred vertically, and moves the text margins in by
 * their widths, so typed text never runs under them.
 */
#include "platform/widgets/TextField.h"

#include <QFocusEvent>

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    QPalette look = palette();
    look.setColor(QPalette::Base, Qt::transparent);
    setPalette(look);
}

void TextField::setLeftView(QWidget *view)
{
    // A replaced view is deleted later; setting the same view again keeps it.
    if (m_leftView && m_leftView != view)
        m_leftView->deleteLater();
    m_leftView = view;
    if (view)
        view->setParent(this);
    placeSideViews();
}

void TextField::setRightView(QWidget *view)
{
    if (m_rightView && m_rightView != view)
        m_rightView->deleteLater();
    m_rightView = view;
    if (view)
        view->setParent(this);
    placeSideViews();
}

void TextField::placeSideViews()
{
    // Margins follow each view's width at this moment, so a view should be sized before it is set.
    const int left = m_leftView ? m_leftView->width() : 0;
    const int right = m_rightView ? m_rightView->width() : 0;
    if (m_leftView) {
        m_leftView->move(0, (height() - m_leftView->height()) / 2);
        m_leftView->show();
    }
    if (m_rightView) {
        // In a field 200 wide, a right view 30 wide goes to x 170.
        m_rightView->move(width() - right, (height() - m_rightView->height()) / 2);
        m_rightView->show();
    }
    setTextMargins(left, 0, right, 0);
}

void TextField::focusInEvent(QFocusEvent *event)
{
    // Only a real start of editing clears, not the window getting focus back.
    if (m_clearsOnBeginEditing && event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason)
        clear();
    QLineEdit::focusInEvent(event);
}

void TextField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeSideViews();
}
