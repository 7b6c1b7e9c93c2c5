#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class ImageView;
class QLabel;

// Nine configuration highlights of a car on a 3 × 3 board, each lit ("1") or not
// ("0"). Read-only on the car detail; an input on the sell forms, where a tap on
// the board flips the highlight under it.
class carConfigretionSpotCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SpotCount = 9;

    explicit carConfigretionSpotCell(QWidget *parent = nullptr);

    // Always nine flags, "0" or "1", in board order.
    QStringList spotConfigArray() const { return m_spotConfigArray; }
    // Takes the flags the list holds, in order: "0" unlit, anything else lit. Flags
    // past the ninth are ignored; highlights the list does not reach keep their state.
    void setSpotConfigArray(const QStringList &flags);

    // The flags as the server's nine-character text, and back.
    QString configureIds() const { return m_spotConfigArray.join(QString()); }
    void setConfigureIds(const QString &configureIds);

    bool displayOnly() const { return m_displayOnly; }
    void setDisplayOnly(bool displayOnly);

    QWidget *contentBoardView() const { return m_contentBoardView; }
    QList<ImageView *> imgArray() const { return m_imgArray; }
    QList<QLabel *> labelArray() const { return m_labelArray; }

    // A tap at `position` in the board's coordinates flips the highlight there.
    void selectSpot(const QPointF &position);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintSpot(int index);
    void layoutBoard();

    QWidget *m_contentView = nullptr;
    QWidget *m_contentBoardView = nullptr;
    QList<ImageView *> m_imgArray;
    QList<QLabel *> m_labelArray;
    QStringList m_spotConfigArray;
    bool m_displayOnly = false;
};
