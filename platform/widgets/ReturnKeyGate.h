#pragma once

#include <QObject>

class QLineEdit;

// A field whose return key works only while it holds text, as a phone keyboard greys
// out its return key for an empty field: Return and Enter on the empty field do nothing.
class ReturnKeyGate : public QObject
{
    Q_OBJECT
public:
    // Lives as long as the field.
    static void install(QLineEdit *field);
    // Whether the field's return key would act now.
    static bool returnKeyEnabled(const QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ReturnKeyGate(QLineEdit *field);
    QLineEdit *m_field;
};
