/*
 * Gives a line edit a child filter object that swallows Return and Enter while the field is empty.
 * returnKeyEnabled() uses that child being present to tell a gated field from a plain one.
 */
#include "platform/widgets/ReturnKeyGate.h"

#include <QKeyEvent>
#include <QLineEdit>

ReturnKeyGate::ReturnKeyGate(QLineEdit *field)
    : QObject(field)
    , m_field(field)
{
    field->installEventFilter(this);
}

void ReturnKeyGate::install(QLineEdit *field)
{
    // Only direct children are checked, so a second install adds no second gate.
    if (!field->findChild<ReturnKeyGate *>(QString(), Qt::FindDirectChildrenOnly))
        new ReturnKeyGate(field);
}

bool ReturnKeyGate::returnKeyEnabled(const QLineEdit *field)
{
    return !field->text().isEmpty() || !field->findChild<ReturnKeyGate *>(QString(), Qt::FindDirectChildrenOnly);
}

bool ReturnKeyGate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_field->text().isEmpty()) {
            event->accept();
            // A ShortcutOverride is only accepted, so no shortcut takes the key, while the
            // KeyPress itself is consumed.
            return event->type() == QEvent::KeyPress;
        }
    }
    return QObject::eventFilter(watched, event);
}
