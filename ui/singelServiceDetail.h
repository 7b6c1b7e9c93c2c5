#pragma once

#include <QWidget>

class FrameConstraint;
class QLabel;

// A row of a name and a value with a separator under it, which list rows stack
// inside their cells.
class singelServiceDetail : public QWidget
{
    Q_OBJECT
public:
    explicit singelServiceDetail(QWidget *parent = nullptr);

    QLabel *serviceNameLabel() const { return m_serviceNameLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    QWidget *lineView() const { return m_lineView; }
    bool showLineView() const { return m_showLineView; }
    // The line shows until this is first called; callers hide it on a group's last row.
    void setShowLineView(bool show);
    // Where the value runs: from `left` to `rightInset` before the right edge; a negative
    // `left` gives the standard right half.
    void setCountSpan(int left, int rightInset = standardCountInset);

    static constexpr int rowHeight = 30;
    static constexpr int standardCountInset = 16;

private:
    void awakeFromNib();
    QLabel *m_serviceNameLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QWidget *m_lineView = nullptr;
    FrameConstraint *m_countFrame = nullptr;
    int m_countLeft = -1;
    int m_countRightInset = standardCountInset;
    bool m_showLineView = false;
};
