#pragma once

#include "platform/widgets/TextField.h"

// A text field whose text and placeholder keep 10 points from either edge.
class VMTextField : public TextField
{
    Q_OBJECT
public:
    // `frame` is the field's place in its parent; the side margins are as high as it.
    explicit VMTextField(const QRect &frame, QWidget *parent = nullptr);
};
