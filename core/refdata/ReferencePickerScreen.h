#pragma once

#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

#include <functional>

class QPixmap;

// A list screen of the reference pickers: a plain table filling the screen, and the
// answer that follows the final tap after a short delay, during which the screen
// takes no further taps.
class ReferencePickerScreen : public Screen, protected TableViewDataSource, protected TableViewDelegate
{
    Q_OBJECT
public:
    explicit ReferencePickerScreen(QWidget *parent = nullptr);
    ~ReferencePickerScreen() override;

    TableView *tableView() const { return m_tableView; }
    // From an answering tap until its answer has run.
    bool isAnswering() const { return m_answering; }

    // The wait between the final tap and the answer (100 ms); tests may shorten it.
    static int answerDelay();
    static void setAnswerDelay(int milliseconds);

protected:
    // A tap on a row while no answer is pending.
    virtual void rowTapped(const IndexPath &indexPath) = 0;
    // Once, just after the table's first frame: work its first look can do without.
    virtual void firstFrameShown() {}
    // Runs `answer` after answerDelay(), tied to this screen.
    void answerLater(std::function<void()> answer);
    // A standard row showing `text`, with `image` at its left when there is one; a
    // cell of the table's, reused as rows scroll.
    QWidget *makeCell(const QString &text, const QPixmap &image);
    QWidget *makeCell(const QString &text);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) final;

    TableView *m_tableView = nullptr;
    bool m_answering = false;
    TableUnhook<TableView> m_tableUnhook{m_tableView};
};
