#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

// The grey strip of equal tabs over a screen's pages: the current tab's title in the
// theme colour, the others grey. It reports taps; the screen says which tab is current.
class TabStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 36;

    explicit TabStrip(const QStringList &titles, QWidget *parent = nullptr);

    const QList<QPushButton *> &buttons() const { return m_buttons; }
    int currentIndex() const { return m_currentIndex; }
    // Marks the tab at `index` as current; an index past the tabs is ignored.
    void setCurrentIndex(int index);

signals:
    void tabTapped(int index);

private:
    QList<QPushButton *> m_buttons;
    int m_currentIndex = 0;
};
