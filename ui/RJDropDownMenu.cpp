/*
 * Implements the bar of titles. build lays out one label and arrow per title in equal shares of
 * the screen width. A release on the bar picks the section under it; a title with choices opens a
 * scroll-area grid and a half-black dimming view in the parent widget, moved together by
 * animateGrid. Taps on the grid and the dimming view come back through eventFilter. A chosen cell
 * renames its title, and disMissSubMenu slides the grid away, deletes it and resets the open
 * index.
 */
#include "ui/RJDropDownMenu.h"

#include "platform/widgets/Animations.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

constexpr int ArrowSize = 16;
constexpr int GridTop = 32;
constexpr int GridHeight = 80;
constexpr int ItemHeight = 40;
constexpr int AnimationMs = 300;

const QString TitlesKey = u"titles"_s;
const QString TitleMapperKey = u"titleMapper"_s;

// Default structure for the parameterless constructor. Only the sort title has choices; the two
// titles with empty lists act at once when tapped.
QVariantMap builtInStructure()
{
    const QString sort = u"默认排序"_s;
    return {
        {TitlesKey, QStringList{sort, u"全部品牌"_s, u"高级筛选"_s}},
        {sort, QStringList{sort, u"价格最低"_s, u"价格最高"_s, u"车龄最短"_s, u"里程最少"_s}},
        {u"全部品牌"_s, QStringList{}},
        {u"高级筛选"_s, QStringList{}},
    };
}

} // namespace

RJDropDownMenu::RJDropDownMenu(QWidget *parent)
    : QWidget(parent)
    , m_dataDic(builtInStructure())
{
    // The built-in bar keeps its arrow 4 points after the text, while a configured bar uses 10.
    build(4);
}

RJDropDownMenu::RJDropDownMenu(const QVariantMap &structDictionary, const QVariantMap &valueMapper, QWidget *parent)
    : QWidget(parent)
    , m_dataDic(structDictionary)
    , m_mapperDic(valueMapper)
{
    build(10);
}

// The grid and the dimming view live in the superview; they go with the bar.
RJDropDownMenu::~RJDropDownMenu()
{
    // Both views are children of the superview, not of the bar. Through QPointer the delete does
    // nothing once the superview has already destroyed them.
    delete m_menuDropDownView.data();
    delete m_backgroundView.data();
}

QStringList RJDropDownMenu::titles() const
{
    return m_dataDic.value(TitlesKey).toStringList();
}

QStringList RJDropDownMenu::choicesOf(const QString &title) const
{
    return m_dataDic.value(title).toStringList();
}

void RJDropDownMenu::build(int arrowGap)
{
    m_arrowGap = arrowGap;
    ViewStyle::setBackgroundColor(this, UIColor::navigationbarColor());
    const QPixmap arrow = Images::imageNamed(u"home_down"_s);
    const QStringList texts = titles();
    // Each title gets an equal share of the screen width. The guard keeps an empty title list from
    // dividing by zero, and the loop then runs no times.
    const double sectionWidth = texts.isEmpty() ? 0.0 : double(Window::Width) / double(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        auto *label = new QLabel(texts.at(i), this);
        label->setFont(ViewStyle::systemFont(15));
        ViewStyle::setTextColor(label, Qt::white);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_titleLablesArray.append(label);

        auto *image = new ImageView(arrow, this);
        image->setContentMode(ImageView::ContentMode::ScaleToFill);
        image->setFixedSize(ArrowSize, ArrowSize);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_titleImagesArray.append(image);

        // Centred on the text as first given; later texts grow to the right.
        const int textWidth = label->sizeHint().width();
        // The left edge centres the text, a 10-point space and the arrow in the section. For
        // example, with a 375-wide screen and three titles each section is 125 wide, so a 60-point
        // text at index 1 starts at int(125 + (125 - 86) / 2) = 144.
        m_titleLefts.append(int(i * sectionWidth + (sectionWidth - (textWidth + 10 + ArrowSize)) / 2.0));
        placeTitle(i);
    }
}

void RJDropDownMenu::placeTitle(int index)
{
    QLabel *label = m_titleLablesArray.at(index);
    const QSize size = label->sizeHint();
    label->setGeometry(m_titleLefts.at(index), (height() - size.height()) / 2, size.width(), size.height());
    // QRect::right() is inclusive, hence the + 1 before m_arrowGap. The arrow is centred
    // vertically in the bar.
    m_titleImagesArray.at(index)->move(label->geometry().right() + 1 + m_arrowGap, (height() - ArrowSize) / 2);
}

void RJDropDownMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < m_titleLablesArray.size(); ++i)
        placeTitle(i);
}

// Labels are matched by their configured title, not their current text. A label already renamed by
// a choice is still found.
void RJDropDownMenu::setTitleTextFrom(const QString &title, const QString &text)
{
    const QStringList configured = titles();
    for (int i = 0; i < configured.size() && i < m_titleLablesArray.size(); ++i) {
        if (configured.at(i) == title) {
            m_titleLablesArray.at(i)->setText(text);
            placeTitle(i);
        }
    }
}

void RJDropDownMenu::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes the matching release come to this bar.
    event->accept();
}

void RJDropDownMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        TitleTapped(event->position());
}

void RJDropDownMenu::TitleTapped(const QPointF &position)
{
    const QStringList configured = titles();
    if (configured.isEmpty() || width() <= 0 || position.x() < 0)
        return;
    // The section comes from the bar's current width. For example, x 200 on a 375-wide bar with
    // three titles gives 200 / 125 = 1.6, which is index 1. A negative x has already returned
    // before this unsigned conversion.
    const auto index = unsigned(position.x() / (double(width()) / double(configured.size())));
    if (index >= unsigned(configured.size()))
        return;
    const QString title = configured.at(int(index));
    if (!choicesOf(title).isEmpty()) {
        if (index == m_currentSelectedTitleIndex) {
            // A second tap while the grid is still opening is ignored.
            if (m_menuDropViewShowed)
                disMissSubMenu();
            return;
        }
        m_currentSelectedTitleIndex = index;
        // A grid already there (shown or still opening) takes the new title's choices.
        if (m_menuDropDownView)
            fillGrid();
        else
            openGrid();
        return;
    }
    // The reported value is the title's entry in the mapper's titleMapper map when one exists,
    // otherwise the title itself.
    const QVariant mapped = m_mapperDic.value(TitleMapperKey).toMap().value(title);
    const QString reported = mapped.isValid() ? mapped.toString() : title;
    // The callback may destroy the bar, so self is checked before any member is touched after it.
    QPointer<RJDropDownMenu> self(this);
    if (m_selctedNoSubMenuTitle)
        m_selctedNoSubMenuTitle(reported);
    if (self && m_menuDropViewShowed)
        disMissSubMenu();
}

QWidget *RJDropDownMenu::makeBackgroundView(QWidget *superview)
{
    // The dimming view is made once and reused for later openings. If the bar now has another
    // superview, the view is moved there. It starts fully transparent and animateGrid fades it in.
    if (!m_backgroundView) {
        auto *view = new QWidget(superview);
        ViewStyle::setBackgroundColor(view, QColor(0, 0, 0, 128));
        auto *alpha = new QGraphicsOpacityEffect(view);
        alpha->setOpacity(0.0);
        view->setGraphicsEffect(alpha);
        view->installEventFilter(this);
        m_backgroundView = view;
    } else if (m_backgroundView->parentWidget() != superview) {
        m_backgroundView->setParent(superview);
    }
    m_backgroundView->setGeometry(0, 0, Window::Width, Window::Height);
    return m_backgroundView;
}

void RJDropDownMenu::openGrid()
{
    // With no parent widget there is nowhere to host the grid, so nothing opens.
    QWidget *superview = parentWidget();
    if (!superview)
        return;
    auto *grid = new QScrollArea(superview);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setWidgetResizable(false);
    ViewStyle::setBackgroundColor(grid->viewport(), UIColor::backgroundColor());
    // The grid starts zero high at the top of the superview and grows to y GridTop, GridHeight
    // high.
    grid->setGeometry(0, 0, Window::Width, 0);
    m_menuDropDownView = grid;
    fillGrid();

    QWidget *dimming = makeBackgroundView(superview);
    dimming->show();
    grid->show();
    // Stacking order is dimming view, then grid, then the bar on top, so the bar's titles stay
    // tappable while the grid is open.
    dimming->raise();
    grid->raise();
    raise();

    animateGrid(QRect(0, GridTop, Window::Width, GridHeight), 1.0, [this] { m_menuDropViewShowed = true; });
}

void RJDropDownMenu::fillGrid()
{
    // With NoTitleIndex, value() gives an empty title, so there are no choices and the method
    // returns early.
    const QStringList choices = choicesOf(titles().value(int(m_currentSelectedTitleIndex)));
    if (!m_menuDropDownView || choices.isEmpty())
        return;
    // The title's current text is the choice last picked, so that cell is drawn in the theme
    // colour.
    const QString current = m_titleLablesArray.value(int(m_currentSelectedTitleIndex))->text();
    // A row holds at most four cells. The five sort choices give a row of four and a row of one,
    // each cell a quarter of the screen wide.
    const int perRow = choices.size() > 4 ? 4 : int(choices.size());
    const double itemWidth = double(Window::Width) / perRow;
    auto *content = new QWidget;
    ViewStyle::setBackgroundColor(content, UIColor::backgroundColor());
    content->installEventFilter(this);
    for (int i = 0; i < choices.size(); ++i) {
        const int column = i % perRow;
        const int left = qRound(column * itemWidth);
        const int right = qRound((column + 1) * itemWidth);
        auto *cell = new QLabel(choices.at(i), content);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(ViewStyle::systemFont(15));
        ViewStyle::setBackgroundColor(cell, UIColor::backgroundColor());
        ViewStyle::setTextColor(cell, choices.at(i) == current ? UIColor::themeColor() : UIColor::textColor());
        // Cells ignore the mouse, so the content widget's filter gets the release and hit-tests
        // the cells itself.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->setGeometry(left, (i / perRow) * ItemHeight, right - left, ItemHeight);
    }
    const int rows = int((choices.size() + perRow - 1) / perRow);
    content->resize(Window::Width, rows * ItemHeight);
    // setWidget destroys the previous content widget, so refilling for another title replaces it.
    m_menuDropDownView->setWidget(content);
}

void RJDropDownMenu::didSelectItem(int item)
{
    const QStringList choices = choicesOf(titles().value(int(m_currentSelectedTitleIndex)));
    if (item < 0 || item >= choices.size())
        return;
    const QString choice = choices.at(item);
    const int index = int(m_currentSelectedTitleIndex);
    m_titleLablesArray.at(index)->setText(choice);
    placeTitle(index);
    // The callback runs after closing has started, while the grid is still animating away.
    disMissSubMenu();
    if (m_didChangeSelectedSubMenus)
        m_didChangeSelectedSubMenus(choice);
}

void RJDropDownMenu::disMissSubMenu()
{
    if (m_closing)
        return;
    m_closing = true;
    // The grid shrinks to zero height at the top while the dimming fades out. Only when this
    // completion runs is the grid deleted and the open index reset.
    animateGrid(QRect(0, 0, Window::Width, 0), 0.0, [this] {
        m_closing = false;
        if (m_menuDropDownView) {
            m_menuDropDownView->hide();
            m_menuDropDownView->deleteLater();
        }
        m_menuDropDownView = nullptr;
        if (m_backgroundView)
            m_backgroundView->hide();
        undoConfigration();
    });
}

void RJDropDownMenu::undoConfigration()
{
    m_currentSelectedTitleIndex = NoTitleIndex;
    m_menuDropViewShowed = false;
}

void RJDropDownMenu::animateGrid(const QRect &gridFrame, double dimming, std::function<void()> done)
{
    // A new movement replaces one still running; the replaced one's completion never runs.
    if (m_animation)
        m_animation->stop();
    // The dimming effect is looked up on each call. With no dimming view, only the grid moves.
    auto *alpha =
        m_backgroundView ? qobject_cast<QGraphicsOpacityEffect *>(m_backgroundView->graphicsEffect()) : nullptr;
    // A zero duration applies the end state and runs done synchronously.
    const int ms = Animations::duration(true, AnimationMs);
    if (ms == 0) {
        if (m_menuDropDownView)
            m_menuDropDownView->setGeometry(gridFrame);
        if (alpha)
            alpha->setOpacity(dimming);
        done();
        return;
    }
    auto *group = new QParallelAnimationGroup(this);
    if (m_menuDropDownView) {
        auto *slide = new QPropertyAnimation(m_menuDropDownView, "geometry", group);
        slide->setDuration(ms);
        slide->setEndValue(gridFrame);
        group->addAnimation(slide);
    }
    if (alpha) {
        auto *fade = new QPropertyAnimation(alpha, "opacity", group);
        fade->setDuration(ms);
        fade->setEndValue(dimming);
        group->addAnimation(fade);
    }
    // The bar is the connection's context, so done does not run once the bar is destroyed.
    connect(group, &QAbstractAnimation::finished, this, std::move(done));
    m_animation = group;
    // DeleteWhenStopped frees the group when it ends or is stopped. The QPointer in m_animation
    // then reads null.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

bool RJDropDownMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Only taps matter here; other events also arrive while the grid is being torn down.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const bool onBackground = watched == m_backgroundView;
    const bool onGrid = m_menuDropDownView && watched == m_menuDropDownView->widget();
    if (!onBackground && !onGrid)
        return QWidget::eventFilter(watched, event);
    // Presses are swallowed so that the release arrives at the same watched widget.
    if (press)
        return true;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (onBackground) {
        disMissSubMenu();
        return true;
    }
    auto *content = static_cast<QWidget *>(watched);
    // Cells are checked in child order. The first whose rectangle holds the release point gives
    // the choice index.
    const QList<QLabel *> cells = content->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < cells.size(); ++i) {
        if (cells.at(i)->geometry().contains(mouse->position().toPoint())) {
            didSelectItem(i);
            break;
        }
    }
    return true;
}
