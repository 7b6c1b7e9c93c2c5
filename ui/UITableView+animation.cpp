#include "ui/UITableView+animation.h"

#include "platform/base/Dispatch.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/TableView.h"

#include <QCoreApplication>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPointer>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

namespace {

constexpr int slideMilliseconds = 300;
constexpr int staggerMilliseconds = 50;

// The cells of the rows on screen, hidden ones included: a caller may have hidden rows
// for the cascade to bring in.
QList<QWidget *> cellsInView(TableView *table)
{
    const QRect shown(QPoint(0, table->verticalScrollBar()->value()), table->viewport()->size());
    QList<QWidget *> cells;
    for (QWidget *cell : table->visibleCells()) {
        if (cell->geometry().intersects(shown))
            cells.append(cell);
    }
    return cells;
}

} // namespace

void performAnimationFromIndex(TableView *table, unsigned index, std::function<void(bool)> finishBlock)
{
    table->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QPointer<TableView> weakTable(table);
    // The caller hears of the end even when the table has gone meanwhile.
    auto finish = [weakTable, finishBlock = std::move(finishBlock)] {
        if (weakTable)
            weakTable->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        if (finishBlock)
            finishBlock(true);
    };
    const QList<QWidget *> cells = cellsInView(table);
    const int tableHeight = table->height();
    const bool animated = Animations::duration(true, slideMilliseconds) > 0;
    // Not the table's: the animation must end, and report, without it.
    auto *group = new QParallelAnimationGroup(QCoreApplication::instance());
    for (qsizetype p = index; p < cells.size(); ++p) {
        QPointer<QWidget> cell = cells.at(p);
        cell->show();
        if (!animated)
            continue;
        const QPoint place = cell->pos();
        cell->move(place + QPoint(0, tableHeight));
        auto *rowGroup = new QSequentialAnimationGroup(group);
        rowGroup->addPause(int(p) * staggerMilliseconds);
        auto *slide = new QVariantAnimation(rowGroup);
        slide->setDuration(slideMilliseconds);
        slide->setStartValue(double(tableHeight));
        slide->setEndValue(0.0);
        slide->setEasingCurve(QEasingCurve::OutQuad);
        QObject::connect(slide, &QVariantAnimation::valueChanged, table, [cell, place](const QVariant &offset) {
            if (cell)
                cell->move(place + QPoint(0, qRound(offset.toDouble())));
        });
        rowGroup->addAnimation(slide);
    }
    // The end always comes through the main queue, even when nothing moved.
    QObject::connect(group, &QAbstractAnimation::finished, group,
                     [finish] { Dispatch::async(QCoreApplication::instance(), finish); });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
