/*
 * Shows nine car highlights on a 3 × 3 board, each an icon over a caption, and lets a tap flip
 * one. The state lives in m_spotConfigArray as "0" or "1" strings, kept index for index beside
 * m_imgArray and m_labelArray in board order; paintSpot turns one flag into its icon and caption
 * colour, so every change of a flag is followed by it. Taps are caught by an event filter on the
 * view under the board, mapped into board coordinates and turned into a board index by selectSpot.
 * layoutBoard splits the board into thirds and runs again on every resize.
 */
#include "ui/carConfigretionSpotCell.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>
#include <QMouseEvent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One highlight: the object names given to its icon and caption, and the caption shown.
struct Spot
{
    QString imageOutlet;
    QString labelOutlet;
    QString caption;
};

// Board order: index = column + 3 × row.
const QList<Spot> &spots()
{
    // Built once, on first use; a highlight's place here is its board index, the number in its
    // image names and its place in the flags.
    static const QList<Spot> list = {
        {u"oneKeyImgView"_s, u"oneKeyLabel"_s, u"一键启动"_s},
        {u"absImgView"_s, u"absLabel"_s, u"ABS防抱死"_s},
        {u"carSteayImgView"_s, u"carSteadyLabel"_s, u"车身稳定"_s},
        {u"radarImgView"_s, u"radarLabel"_s, u"倒车雷达"_s},
        {u"fixedSpeedImgView"_s, u"fixedSpeedLabel"_s, u"定速巡航"_s},
        {u"warmMirrorImgView"_s, u"warmMirrorLabel"_s, u"后视镜加热"_s},
        {u"lightImgView"_s, u"lightLabel"_s, u"氙气大灯"_s},
        {u"psiImgView"_s, u"psiLabel"_s, u"胎压监测"_s},
        {u"windowImgView"_s, u"windowLabel"_s, u"电动车窗"_s},
    };
    return list;
}

// The cell is as wide as the window; the board is inset by the margins, and each highlight's icon,
// gap and caption make a 60-high block (36 + 6 + 18).
constexpr int CellWidth = Window::Width;
constexpr int CellHeight = 300;
constexpr int BoardMarginX = 8;
constexpr int BoardMarginY = 10;
constexpr int IconSize = 36;
constexpr int CaptionHeight = 18;
constexpr int CaptionGap = 6;

// Flags are kept as strings so that configureIds() can join them straight into the server's text.
const QString Unlit = u"0"_s;
const QString Lit = u"1"_s;

} // namespace

carConfigretionSpotCell::carConfigretionSpotCell(QWidget *parent)
    : QWidget(parent)
{
    // The table takes taps on the cell itself as row taps, so the board's taps
    // are caught one level down, on a view that covers the whole cell.
    m_contentView = new QWidget(this);
    m_contentView->installEventFilter(this);
    m_contentBoardView = new QWidget(m_contentView);
    m_contentBoardView->setObjectName(u"contentBoardView"_s);
    // Icon, caption and flag are appended together, so all three lists share an index; each starts
    // unlit.
    for (int i = 0; i < SpotCount; ++i) {
        auto *image = new ImageView(m_contentBoardView);
        image->setObjectName(spots().at(i).imageOutlet);
        image->setContentMode(ImageView::ContentMode::AspectFit);
        // Icon and caption pass the mouse on, so a press over them reaches the board and then the
        // filtered view rather than stopping on them.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_imgArray.append(image);
        auto *label = new QLabel(spots().at(i).caption, m_contentBoardView);
        label->setObjectName(spots().at(i).labelOutlet);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(ViewStyle::systemFont(13));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_labelArray.append(label);
        m_spotConfigArray.append(Unlit);
        paintSpot(i);
    }
    // The board is laid out here directly rather than left to the first resize event.
    resize(CellWidth, CellHeight);
    layoutBoard();
}

QSize carConfigretionSpotCell::sizeHint() const
{
    return {CellWidth, CellHeight};
}

void carConfigretionSpotCell::setSpotConfigArray(const QStringList &flags)
{
    // Stops at the shorter of the board and the list: four flags update highlights 0 to 3 only.
    for (int i = 0; i < SpotCount && i < flags.size(); ++i) {
        // Anything other than "0" is stored as "1", so a flag "2" lights its highlight.
        m_spotConfigArray[i] = flags.at(i) == Unlit ? Unlit : Lit;
        paintSpot(i);
    }
}

void carConfigretionSpotCell::setConfigureIds(const QString &configureIds)
{
    QStringList flags;
    // One flag per character: "101" lights highlights 0 and 2, unlights 1 and leaves the rest as
    // they were.
    for (const QChar c : configureIds)
        flags.append(QString(c));
    setSpotConfigArray(flags);
}

void carConfigretionSpotCell::setDisplayOnly(bool displayOnly)
{
    m_displayOnly = displayOnly;
    // A display-only cell lets the mouse through to what lies beneath, and the filter also checks
    // m_displayOnly.
    setAttribute(Qt::WA_TransparentForMouseEvents, displayOnly);
}

void carConfigretionSpotCell::selectSpot(const QPointF &position)
{
    // Example: a board 359 × 280 has columns about 119.67 wide and rows about 93.33 high.
    const double columnWidth = m_contentBoardView->width() / 3.0;
    const double rowHeight = m_contentBoardView->height() / 3.0;
    // Before layout the board may have no size; nothing is selected rather than dividing by zero.
    if (columnWidth <= 0 || rowHeight <= 0)
        return;
    // Negative positions count as column or row 0. On the board above, (250, 100) gives column 2,
    // row 1.
    const double column = std::floor(qMax(0.0, position.x()) / columnWidth);
    const double row = std::floor(qMax(0.0, position.y()) / rowHeight);
    // Right of the board or below it there is no highlight; compared before any
    // conversion, so that no distance is too far to be told apart.
    if (!(column <= 2 && row <= 2))
        return;
    // Column 2, row 1 gives index 2 + 3 × 1 = 5.
    const int index = int(column) + 3 * int(row);
    m_spotConfigArray[index] = m_spotConfigArray.at(index) == Unlit ? Lit : Unlit;
    paintSpot(index);
}

void carConfigretionSpotCell::paintSpot(int index)
{
    const bool lit = m_spotConfigArray.at(index) != Unlit;
    // The image name joins index and state: highlight 4 lit shows "spot4-1.png".
    m_imgArray.at(index)->setImage(Images::imageNamed(u"spot%1-%2.png"_s.arg(index).arg(lit ? 1 : 0)));
    // A lit caption takes the confirm button's colour, an unlit one the plain text colour.
    ViewStyle::setTextColor(m_labelArray.at(index), lit ? UIColor::confirmButtonColor() : UIColor::textColor());
}

void carConfigretionSpotCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBoard();
}

void carConfigretionSpotCell::layoutBoard()
{
    // The filtered view covers the whole cell; the board sits 8 in from the sides and 10 from top
    // and bottom, so a cell 300 high has a board 280 high.
    m_contentView->setGeometry(rect());
    m_contentBoardView->setGeometry(BoardMarginX, BoardMarginY, qMax(0, width() - 2 * BoardMarginX),
                                    qMax(0, height() - 2 * BoardMarginY));
    const double columnWidth = m_contentBoardView->width() / 3.0;
    const double rowHeight = m_contentBoardView->height() / 3.0;
    const int block = IconSize + CaptionGap + CaptionHeight;
    for (int i = 0; i < SpotCount; ++i) {
        // Both edges of a column are rounded and the width is their difference, so the columns
        // meet without gaps: with columns 119.67 wide, column 1 runs from 120 to 239, 119 wide.
        const int left = qRound((i % 3) * columnWidth);
        const int width = qRound((i % 3 + 1) * columnWidth) - left;
        // The 60-high block is centred in its row: in a row 93.33 high, row 0's block starts at
        // round(16.67) = 17.
        const int top = qRound((i / 3) * rowHeight + (rowHeight - block) / 2.0);
        m_imgArray.at(i)->setGeometry(left + (width - IconSize) / 2, top, IconSize, IconSize);
        m_labelArray.at(i)->setGeometry(left, top + IconSize + CaptionGap, width, CaptionHeight);
    }
}

bool carConfigretionSpotCell::eventFilter(QObject *watched, QEvent *event)
{
    // Only the view under the board is handled here; other watched objects go the normal way.
    if (watched != m_contentView)
        return QWidget::eventFilter(watched, event);
    // The press is swallowed so it goes no further up; the tap acts on release.
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPointF position = static_cast<QMouseEvent *>(event)->position();
        // A release dragged off the view does nothing; a release on it is mapped into board
        // coordinates for selectSpot.
        if (!m_displayOnly && m_contentView->rect().contains(position.toPoint()))
            selectSpot(m_contentBoardView->mapFrom(m_contentView, position));
        // The release is swallowed whether or not it flipped anything.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
