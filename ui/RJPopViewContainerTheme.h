#pragma once

#include <QColor>

enum RJPopViewContainerPopupStyle : unsigned {
    RJPopViewContainerPopupStyleSheet = 0, // full width, in from the bottom edge
    RJPopViewContainerPopupStyleCard = 1,  // the window's width less 20, placed by the presentation style
    RJPopViewContainerPopupStylePlain = 2, // a white backdrop; the board keeps its own place
};

enum RJPopViewContainerPresentationStyle : int {
    RJPopViewContainerPresentationStyleCentre = 1, // a card drops from above into the centre
    RJPopViewContainerPresentationStyleNone = 2,   // a card keeps its own place
};

enum RJPopViewContainerMaskType : int {
    RJPopViewContainerMaskTypeClear = 0,
    RJPopViewContainerMaskTypeBlack = 2, // black at alpha 0.5
};

// How a pop-up container looks and moves. Callers change it before presenting.
// The styles are plain numbers: a value without a name of its own acts as the table
// in RJPopViewContainer says.
struct RJPopViewContainerTheme
{
    QColor backgroundColor = Qt::white; // kept for callers; the board is always white
    double cornerRadius = 6;            // for cards only
    unsigned popupStyle = RJPopViewContainerPopupStyleSheet;
    int presentationStyle = RJPopViewContainerPresentationStyleNone;
    bool dismissesOppositeDirection = false;
    int maskType = RJPopViewContainerMaskTypeBlack;
    bool shouldDismissOnBackgroundTouch = true;

    static RJPopViewContainerTheme defaultTheme() { return {}; }
};
