#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPixmap;
class QPushButton;
class QWidget;
class SegmentedControl;
class TextField;

// The one place where the app's standard pieces are made: cells, fields, labels,
// buttons, the white shadowed cards every form lies on, and the transient message.
// Each call returns a new parentless object that belongs to the caller, who places it
// and shows it.
class VMControlsFactory
{
public:
    VMControlsFactory() = delete;

    // How long a transient message stays.
    static constexpr int messageMilliseconds = 2000;

    static QWidget *blankCell();
    static QWidget *cellWithTitle(const QString &title);
    static QWidget *cellWithTitle(const QString &title, double cellHeight);
    static QWidget *cellWithTitle(const QString &title, const QPixmap &backgroundImage);
    static QWidget *cellWithCenterText(const QString &text);

    static TextField *blankTextField();
    static TextField *fieldWithBlankRightViewOfPlaceHoldText(const QString &placeholder);
    // A unit of one or three characters shows after the text; any other length shows nothing.
    static TextField *fieldWithTitledRightView(const QString &unit, const QString &placeholder);

    static QLabel *detailLableOfTableViewCell();
    static SegmentedControl *segmentWithTitle(const QStringList &titles, double width);
    static QPushButton *confirmButtonWithTitle(const QString &title);

    // The card: one screen width wide, meant to be placed at x 8.
    static QWidget *backGroundViewWithHeight(double height);
    static QWidget *backGroundViewWithRowHeight(double rowHeight, unsigned rows, const QList<int> &arrowRows);
    static QWidget *saleCarPickPotoBackGroundView();

    // Shows `text` over the window for two seconds; messages are not queued. A message
    // that comes while others show is drawn clear of them, and none covers a confirm
    // button (MessagePlacement).
    static void textOnlyHUD(const QString &text);
    static void loadingHud();
};
