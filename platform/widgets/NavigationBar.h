#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidgetAction;
class Screen;

// How every navigation bar looks; set once at launch, read by each bar as it shows.
struct NavigationBarAppearance
{
    QColor titleColor = QColor(0, 0, 0);
    QColor tintColor = QColor(0, 122, 255);
    QColor barTintColor = QColor(247, 247, 247);
    bool translucent = true;
    bool shadowImageEmpty = false;
    bool backgroundImageEmpty = false;
};

// The bar above a navigation stack: the top screen's title, its bar items and a back button.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 64;

    explicit NavigationBar(QWidget *parent = nullptr);

    static NavigationBarAppearance &appearance();
    void applyAppearance();
    NavigationBarAppearance currentAppearance() const { return m_look; }

    // Shows `screen`'s title and items; `canGoBack` adds the back button when the screen has no left items.
    // An item that is a QWidgetAction shows its own view in place of a button.
    void showItemsOf(Screen *screen, bool canGoBack);
    QString title() const;
    QToolButton *backButton() const { return m_back; }
    QList<QToolButton *> itemButtons() const;

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void clearItems();
    NavigationBarAppearance m_look;
    QLabel *m_title = nullptr;
    QToolButton *m_back = nullptr;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QHBoxLayout *m_leftLayout = nullptr;
    QHBoxLayout *m_rightLayout = nullptr;
    QList<QPair<QPointer<QWidgetAction>, QPointer<QWidget>>> m_customViews;
};
