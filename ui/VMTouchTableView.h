#pragma once

#include "platform/widgets/TableView.h"

#include <functional>

// A table that reports the end of every touch on it, after its own handling:
// forms use it to close the keyboard on a tap anywhere on them.
class VMTouchTableView : public TableView
{
    Q_OBJECT
public:
    explicit VMTouchTableView(Style style = Style::Plain, QWidget *parent = nullptr);

    std::function<void()> touchesEndedBlock() const { return m_touchesEndedBlock; }
    void setTouchesEndedBlock(std::function<void()> block) { m_touchesEndedBlock = std::move(block); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void touchesEnded();
    std::function<void()> m_touchesEndedBlock;
};
