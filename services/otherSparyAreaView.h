#pragma once

#include "services/SprayServiceSelectedBlock.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;

// The picker page of the areas that are not body panels: the two mirrors, the door
// handles (counted up to four) and a colour change of the whole car. Each area's
// count label holds its state; its buttons keep no state of their own.
class otherSparyAreaView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maximumDoorKnobs = 4;

    explicit otherSparyAreaView(QWidget *parent = nullptr);

    QPushButton *leftMirrorButton() const { return m_leftMirrorButton; }
    QPushButton *rightMirrorButton() const { return m_rightMirrorButton; }
    QPushButton *doorKnobButton() const { return m_doorKnobButton; }
    QPushButton *wholeCarButton() const { return m_wholeCarButton; }
    QLabel *leftMirrorCountLabel() const { return m_leftMirrorCountLabel; }
    QLabel *rightMirrorCountLabel() const { return m_rightMirrorCountLabel; }
    QLabel *doorKnobCountLabel() const { return m_doorKnobCountLabel; }
    QLabel *wholeCarCountLabel() const { return m_wholeCarCountLabel; }
    QLabel *countLabel(VMSprayPartCode code) const;

    SprayServiceSelectedBlock serviceSelected() const { return m_serviceSelected; }
    void setServiceSelected(const SprayServiceSelectedBlock &block) { m_serviceSelected = block; }

    // A tap on an area: counts its label on and reports it.
    void servicePressed(QAbstractButton *sender);
    // Steps an area's count back by one, as when the owner refuses a tap; "0" goes back to
    // the highest count.
    void stepBack(VMSprayPartCode code);

private:
    QPushButton *addArea(const QString &title, int column, int row, QLabel **countLabel);

    QPushButton *m_leftMirrorButton = nullptr;
    QPushButton *m_rightMirrorButton = nullptr;
    QPushButton *m_doorKnobButton = nullptr;
    QPushButton *m_wholeCarButton = nullptr;
    QLabel *m_leftMirrorCountLabel = nullptr;
    QLabel *m_rightMirrorCountLabel = nullptr;
    QLabel *m_doorKnobCountLabel = nullptr;
    QLabel *m_wholeCarCountLabel = nullptr;
    SprayServiceSelectedBlock m_serviceSelected;
};
