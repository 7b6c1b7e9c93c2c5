#pragma once

#include <QWidget>

class QLabel;

// One tab of a CLPickerView: its title and, for a count other than 0, a round badge
// 6 points right of the title. A tap (a release inside it) is reported by clicked().
class CLPickerViewCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cellHeight = 32;
    static constexpr int badgeGap = 6;
    static constexpr int badgeWidth = 32;
    static constexpr int badgeHeight = 16;

    CLPickerViewCell(const QString &text, qint64 eventCount, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    qint64 eventCount() const { return m_eventCount; }
    void setEventCount(qint64 eventCount);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    QLabel *textLabel() const { return m_textLabel; }
    QLabel *countLabel() const { return m_countLabel; }

    // The title's natural width, and the badge with its gap when there is a count.
    QSize intrinsicContentSize() const;
    QSize sizeHint() const override { return intrinsicContentSize(); }

signals:
    void clicked(CLPickerViewCell *cell);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutCell();

    QString m_text;
    qint64 m_eventCount = 0;
    bool m_isSelected = false;
    QLabel *m_textLabel = nullptr;
    QLabel *m_countLabel = nullptr;
};
