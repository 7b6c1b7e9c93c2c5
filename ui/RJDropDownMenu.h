#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class ImageView;
class QLabel;

// The thin bar of titles on top of a list. A title acts at once when tapped, or
// drops a grid of choices under the bar; a chosen choice becomes the title's text.
// The bar's superview hosts the grid (at y 32) and a dimming view under it.
class RJDropDownMenu : public QWidget
{
    Q_OBJECT
public:
    using TextCallback = std::function<void(const QString &)>;

    // No title's grid is open.
    static constexpr unsigned NoTitleIndex = 100;

    // The car list's bar: "默认排序" with the five sort orders, then "全部品牌" and "高级筛选" acting at once.
    explicit RJDropDownMenu(QWidget *parent = nullptr);
    // A bar from a structure ("titles" and, per title, its choices) and a value mapper
    // ("titleMapper": title -> value reported when that title acts at once).
    RJDropDownMenu(const QVariantMap &structDictionary, const QVariantMap &valueMapper, QWidget *parent = nullptr);
    ~RJDropDownMenu() override;

    QVariantMap dataDic() const { return m_dataDic; }
    QVariantMap mapperDic() const { return m_mapperDic; }
    QList<QLabel *> titleLablesArray() const { return m_titleLablesArray; }
    QList<ImageView *> titleImagesArray() const { return m_titleImagesArray; }
    // The grid of the open title; null while closed.
    QScrollArea *menuDropDownView() const { return m_menuDropDownView; }
    QWidget *backgroundView() const { return m_backgroundView; }
    unsigned currentSelectedTitleIndex() const { return m_currentSelectedTitleIndex; }
    bool menuDropViewShowed() const { return m_menuDropViewShowed; }

    // Run with the title (or its mapped value) when a title without choices is tapped.
    void setSelctedNoSubMenuTitle(TextCallback callback) { m_selctedNoSubMenuTitle = std::move(callback); }
    // Run with the choice's text when a choice of the grid is tapped.
    void setDidChangeSelectedSubMenus(TextCallback callback) { m_didChangeSelectedSubMenus = std::move(callback); }

    // Every label whose configured title is `title` shows `text`.
    void setTitleTextFrom(const QString &title, const QString &text);
    void disMissSubMenu();
    void undoConfigration();
    // A tap on the bar at `position` (bar coordinates).
    void TitleTapped(const QPointF &position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(int arrowGap);
    QStringList titles() const;
    QStringList choicesOf(const QString &title) const;
    void placeTitle(int index);
    void openGrid();
    void fillGrid();
    void didSelectItem(int item);
    QWidget *makeBackgroundView(QWidget *superview);
    void animateGrid(const QRect &gridFrame, double dimming, std::function<void()> done);

    QVariantMap m_dataDic;
    QVariantMap m_mapperDic;
    QList<QLabel *> m_titleLablesArray;
    QList<ImageView *> m_titleImagesArray;
    QList<int> m_titleLefts;
    int m_arrowGap = 10;
    QPointer<QScrollArea> m_menuDropDownView;
    QPointer<QWidget> m_backgroundView;
    unsigned m_currentSelectedTitleIndex = NoTitleIndex;
    bool m_menuDropViewShowed = false;
    bool m_closing = false;
    QPointer<QAbstractAnimation> m_animation;
    TextCallback m_selctedNoSubMenuTitle;
    TextCallback m_didChangeSelectedSubMenus;
};
