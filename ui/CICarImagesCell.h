#pragma once

#include <QStringList>
#include <QWidget>

class Carousel;
class TableView;

// The car's photos as a self-turning carousel of thumbnails; a tap on one opens
// the full-screen photo browser on the full-size photos at that index.
class CICarImagesCell : public QWidget
{
    Q_OBJECT
public:
    // Both lists hold URLs, one entry per photo, in the same order.
    CICarImagesCell(const QStringList &thumbImages, const QStringList &hdImages, QWidget *parent = nullptr);

    // A new cell every time; nothing is reused from the table.
    static CICarImagesCell *cellWithTableView(TableView *tableView, const QStringList &thumbImages,
                                              const QStringList &hdImages);

    double cellHeight() const { return m_cellHeight; }
    void setCellHeight(double cellHeight) { m_cellHeight = cellHeight; }

    Carousel *carousel() const { return m_carousel; }
    QStringList hdImages() const { return m_hdImages; }

private:
    void openPhotoBrowser(int index);

    Carousel *m_carousel = nullptr;
    QStringList m_hdImages;
    double m_cellHeight = 0.0;
};
