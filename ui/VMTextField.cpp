/*
 * Places the field at its frame, then gives it an empty widget 10 wide and as high as the frame as
 * both its left and its right view.
 */
#include "ui/VMTextField.h"

VMTextField::VMTextField(const QRect &frame, QWidget *parent)
    : TextField(parent)
{
    setGeometry(frame);
    for (const bool left : {true, false}) {
        auto *margin = new QWidget;
        margin->resize(10, frame.height());
        if (left)
            setLeftView(margin);
        else
            setRightView(margin);
    }
}
