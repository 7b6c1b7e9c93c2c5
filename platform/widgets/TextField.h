#pragma once

#include <QLineEdit>
#include <QPointer>

// A one-line text field as the phone has it: borderless on a clear background,
// with optional views beside the text on the left and the right, shown at all times.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    QWidget *leftView() const { return m_leftView; }
    // The field takes the view; the text keeps clear of it.
    void setLeftView(QWidget *view);
    QWidget *rightView() const { return m_rightView; }
    void setRightView(QWidget *view);
    bool clearsOnBeginEditing() const { return m_clearsOnBeginEditing; }
    void setClearsOnBeginEditing(bool clears) { m_clearsOnBeginEditing = clears; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSideViews();
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    bool m_clearsOnBeginEditing = false;
};
