/*
 * Base of the picker screens: a white screen filled by one plain TableView whose data source and
 * delegate are the screen itself, with cells from one registered factory reused through makeCell.
 * A filter on the table's widget catches its first paint and calls firstFrameShown once, on a
 * later event-loop pass. Taps go to rowTapped unless answerLater has an answer pending; the
 * pending flag clears just before that answer runs.
 */
#include "core/refdata/ReferencePickerScreen.h"

#include "platform/base/Dispatch.h"
#include "platform/widgets/ViewStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString pickerCellKind = QStringLiteral("pickerCell");

QWidget *newPickerCell()
{
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("CELL"));
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(12);
    auto *imageView = new QLabel;
    imageView->setObjectName(QStringLiteral("imageView"));
    layout->addWidget(imageView);
    auto *textLabel = new QLabel;
    textLabel->setObjectName(QStringLiteral("textLabel"));
    textLabel->setFont(ViewStyle::systemFont(16));
    ViewStyle::setTextColor(textLabel, Qt::black);
    layout->addWidget(textLabel, 1);
    return cell;
}

// One delay shared by every picker screen, in a function-local static. answerLater reads it each
// time, so a change applies to the next answer of any screen.
int &answerDelayValue()
{
    static int milliseconds = 100;
    return milliseconds;
}
} // namespace

ReferencePickerScreen::ReferencePickerScreen(QWidget *parent)
    : Screen(parent)
{
    ViewStyle::setBackgroundColor(this, Qt::white);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerCellFactory(pickerCellKind, newPickerCell);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_tableView->widget()->installEventFilter(this);
}

ReferencePickerScreen::~ReferencePickerScreen() = default;

int ReferencePickerScreen::answerDelay()
{
    return answerDelayValue();
}

void ReferencePickerScreen::setAnswerDelay(int milliseconds)
{
    answerDelayValue() = milliseconds;
}

bool ReferencePickerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == m_tableView->widget()) {
        // Removed at once, so later paints start no timer and firstFrameShown runs a single time
        // per screen.
        watched->removeEventFilter(this);
        // Once the frame this paint belongs to has been handed on.
        QTimer::singleShot(0, this, [this] { firstFrameShown(); });
    }
    return Screen::eventFilter(watched, event);
}

void ReferencePickerScreen::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Taps during the delay are dropped, so a second tap cannot start a second answer.
    if (!m_answering)
        rowTapped(indexPath);
}

void ReferencePickerScreen::answerLater(std::function<void()> answer)
{
    m_answering = true;
    Dispatch::after(this, answerDelay(), [this, answer = std::move(answer)] {
        m_answering = false;
        // Last: the answer may pop and so delete this screen.
        answer();
    });
}

QWidget *ReferencePickerScreen::makeCell(const QString &text, const QPixmap &image)
{
    QWidget *cell = m_tableView->dequeueReusableCell(pickerCellKind);
    auto *imageView = cell->findChild<QLabel *>(QStringLiteral("imageView"));
    imageView->setPixmap(image);
    // A reused cell may still hold a previous row's image, so the pixmap and visibility are set
    // every time. The fixed size is in device-independent pixels: a 60×60 pixmap at ratio 2 gives
    // 30×30.
    imageView->setVisible(!image.isNull());
    if (!image.isNull())
        imageView->setFixedSize(image.size() / image.devicePixelRatio());
    cell->findChild<QLabel *>(QStringLiteral("textLabel"))->setText(text);
    return cell;
}

QWidget *ReferencePickerScreen::makeCell(const QString &text)
{
    return makeCell(text, QPixmap());
}
