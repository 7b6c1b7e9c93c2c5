#pragma once

#include <QWidget>

class FrameConstraint;
class ImageView;
class QLabel;
class QPushButton;

// A labelled check box: a 20 × 20 picture, a text beside it and an invisible button
// over the whole view that flips `checked`. The view sets no picture of its own; its
// user puts them in checkImgView(). The label turns to the navigation bar's colour at
// the first tap and stays so, whichever way the state goes.
class checkBoxView : public QWidget
{
    Q_OBJECT
public:
    explicit checkBoxView(QWidget *parent = nullptr);

    bool checked() const { return m_checked; }
    // Only stores the state: the look stays as it is.
    void setChecked(bool checked) { m_checked = checked; }
    QString text() const { return m_text; }
    void setText(const QString &text);

    ImageView *checkImgView();
    QLabel *textLabel();
    QPushButton *btn();

    void changeCheckState();

private:
    bool m_checked = false;
    QString m_text;
    ImageView *m_checkImgView = nullptr;
    QLabel *m_textLabel = nullptr;
    QPushButton *m_btn = nullptr;
    FrameConstraint *m_labelPlace = nullptr;
};
