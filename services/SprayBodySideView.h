#pragma once

#include "services/SprayServiceSelectedBlock.h"
#include "services/sprayPartTable.h"

#include <QList>
#include <QWidget>

class ImageButton;
class ImageView;
class QAbstractButton;

// A picker page that shows the car from one side with a button over each body part
// seen from there: red when chosen, black when not. The page keeps the choice in its
// buttons; each tap is reported through serviceSelected.
class SprayBodySideView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pageHeight = 200;

    VMSprayPartPage page() const { return m_page; }
    // The part buttons in the order the page tells them apart.
    QList<ImageButton *> buttons() const { return m_buttons; }
    ImageButton *button(VMSprayPartCode code) const;

    SprayServiceSelectedBlock serviceSelected() const { return m_serviceSelected; }
    void setServiceSelected(const SprayServiceSelectedBlock &block) { m_serviceSelected = block; }

    // A tap on a part button: flips it, shows it and reports it.
    void servicePressed(QAbstractButton *sender);
    // Shows `code`'s button as not chosen again, as when the owner refuses a tap.
    void deselect(VMSprayPartCode code);

    // The image of a part in its state: "a1_red", "a1_black".
    static QString partImageName(VMSprayPartCode code, bool chosen);

protected:
    SprayBodySideView(VMSprayPartPage page, const QString &drawing, QWidget *parent);

private:
    void paint(ImageButton *button, VMSprayPartCode code);

    VMSprayPartPage m_page;
    ImageView *m_drawing = nullptr;
    QList<ImageButton *> m_buttons;
    QList<VMSprayPartCode> m_codes;
    SprayServiceSelectedBlock m_serviceSelected;
};
