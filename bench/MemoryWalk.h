#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class NavigationController;
class Screen;
class VMCarListViewController;
class Window;

// The scripted walk of bench_memory_walk, through the real screens of a window against the
// stand-in server, as a user's taps would go. Each part starts and ends on the home screen
// and returns once every screen it opened is gone; false (with failure()) when one did not
// come as expected.
class MemoryWalk
{
public:
    struct Options
    {
        int cars = 10;          // car details visited per car-market part
        QString photoPath;      // the album's photo every pick chooses
        int sellFormPhotos = 6; // slots of the sell form filled
    };

    MemoryWalk(Window *window, Options options);

    // The car list, then car after car (from `firstRow`), each with its photo browser.
    bool carMarket(int firstRow = 0);
    // Every order list of the profile's menu, each tab shown with its rows, then its history.
    bool orderLists();
    // The coin page with its earning and spending records.
    bool coinPage();
    // The sell form, a photo picked from the album into each slot and uploaded.
    bool sellForm();
    // Body repair: a series, two parts, a damage photo picked for each and uploaded.
    bool bodyRepair();

    QString failure() const { return m_failure; }

private:
    bool fail(const QString &what);
    bool waitFor(const std::function<bool()> &condition);
    Screen *home() const;
    // Back to the home screen, every screen above it deleted.
    bool backHome();
    // Taps 从相册选择 in the sheet `presenter` shows and picks the walk's photo in the album.
    bool pickFromAlbum(Screen *presenter);
    bool visitCar(VMCarListViewController *list, int row);

    Window *m_window;
    NavigationController *m_nav;
    Options m_options;
    QString m_failure;
};
