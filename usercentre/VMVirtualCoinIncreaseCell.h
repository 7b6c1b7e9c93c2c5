#pragma once

#include "core/lists/ListRowCell.h"
#include "usercentre/VMVirtualCoinIncreaseRow.h"

#include <QPointer>
#include <QWidget>

class ImageView;
class QLabel;
class QVariantAnimation;

// One way of earning coins: its title over a line that grows to the row's share of the
// largest coins, with a bubble riding on the line's end that reads "3次 +30".
class VMVirtualCoinIncreaseCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    explicit VMVirtualCoinIncreaseCell(QWidget *parent = nullptr);

    // Shows the row and plays the line's growth from 0, as each time the row comes on screen.
    void showRow(const ListRow &row) override;
    void displayIncreaseDataWithTopValue(double topValue);

    ImageView *bgImg() const { return m_bgImg; }
    QLabel *insreaseTypeName() const { return m_typeName; }
    QWidget *layerBoard() const { return m_layerBoard; }
    QWidget *detailView() const { return m_detailView; }
    QLabel *increaseDetailLabel() const { return m_detailLabel; }
    // How much of the line is drawn now, 0 to 1.
    double strokeEnd() const { return m_strokeEnd; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setProgress(double progress);

    VMVirtualCoinIncreaseRow m_row;
    ImageView *m_bgImg = nullptr;
    QLabel *m_typeName = nullptr;
    QWidget *m_layerBoard = nullptr;
    QWidget *m_detailView = nullptr;
    QLabel *m_detailLabel = nullptr;
    double m_share = 0;
    double m_strokeEnd = 0;
    QPointer<QVariantAnimation> m_animation;
};
