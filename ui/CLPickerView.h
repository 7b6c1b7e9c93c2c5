#pragma once

#include <QList>
#include <QScrollArea>
#include <QStringList>

#include <functional>

class CLPickerViewCell;

// A strip of text tabs on a coloured band, each with an optional count badge and an
// optional mark under the selected one; it reports the tab the user taps. Tabs either
// sit centred in equal areas of the screen's width, or are packed from a left margin
// with gaps, the band then scrolling sideways when they are wider than the screen.
class CLPickerView : public QScrollArea
{
    Q_OBJECT
public:
    explicit CLPickerView(const QStringList &cellTexts, QWidget *parent = nullptr);

    bool showSelectMark() const { return m_showSelectMark; }
    void setShowSelectMark(bool show);
    bool inMiddleOfEachArea() const { return m_inMiddleOfEachArea; }
    void setInMiddleOfEachArea(bool middle);
    bool doubleClikToFirstCell() const { return m_doubleClikToFirstCell; }
    void setDoubleClikToFirstCell(bool toFirst);
    double minSepSpace() const { return m_minSepSpace; }
    void setMinSepSpace(double space);
    double edgeMargin() const { return m_edgeMargin; }
    // Takes effect at the next layout.
    void setEdgeMargin(double margin) { m_edgeMargin = margin; }
    void setDidSelectCellIndex(std::function<void(unsigned index)> callback)
    {
        m_didSelectCellIndex = std::move(callback);
    }

    CLPickerViewCell *currentSelectedCell() const { return m_currentSelectedCell; }
    void setCurrentSelectedCell(CLPickerViewCell *cell);
    const QList<CLPickerViewCell *> &cellsArray() const { return m_cellsArray; }
    QWidget *selectedMarkView() const { return m_selectedMarkView; }
    QWidget *subViewContentView() const { return m_subViewContentView; }

    // Every tab titled `text` shows `count` in its badge.
    void setRelatedEventCountOfCellText(const QString &text, unsigned count);
    // Selects a tab without moving the mark or reporting it; an index past the tabs is ignored.
    void selectCellInIndex(unsigned index);
    void updateConstraintsForEachCell();
    void onClick(CLPickerViewCell *cell);

private:
    void placeMark(bool animated);

    bool m_showSelectMark = false;
    bool m_inMiddleOfEachArea = true;
    bool m_doubleClikToFirstCell = false;
    double m_minSepSpace = 20;
    double m_edgeMargin = 10;
    std::function<void(unsigned)> m_didSelectCellIndex;
    CLPickerViewCell *m_currentSelectedCell = nullptr;
    QList<CLPickerViewCell *> m_cellsArray;
    QWidget *m_selectedMarkView = nullptr;
    QWidget *m_subViewContentView = nullptr;
};
