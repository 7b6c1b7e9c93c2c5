#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/Screen.h"

#include <QJsonArray>

#include <chrono>

struct HomeRoute;

class Carousel;
class QPushButton;
class QTimer;

// The home screen, first on the navigation stack: the advertisement carousel, the
// served-city and profile buttons, the help page and the More entry. Most features are
// reached through the advertisements, so advertisements that failed to arrive are asked
// for again: by themselves while the home is shown (waiting longer after each failure),
// each time it is shown again, and on a tap on the empty carousel.
class ViewController : public Screen, public RequestHelperOwner<ViewController>
{
    Q_OBJECT
public:
    explicit ViewController(QWidget *parent = nullptr);

    Carousel *adView() const { return m_adView; }
    QPushButton *moreButton() const { return m_moreButton; }
    QPushButton *serviceButton() const { return m_serviceButton; }
    QJsonArray adArray() const { return m_adArray; }

    void initLeftBarButtonItem();
    void initRightBarButtonItem();
    void locationAlarm();
    void pushUserProfilePage();
    void onServiceButtonClick();
    void onMoreBtoonClick();
    void loadAd();
    // Whether the advertisement list has arrived.
    bool adsLoaded() const { return m_adsLoaded; }
    // The waits before asking again after a failure: `first` after the first one, twice
    // the last wait after each further one, never more than `longest`. For every home made later.
    static void setAdRetryDelays(std::chrono::milliseconds first, std::chrono::milliseconds longest);
    // A tap on advertisement `index` of the carousel.
    void didSelectAdvertisement(int index);
    // Opens what `route` leads to; a route whose screen is not registered opens nothing.
    void openRoute(const HomeRoute &route);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setupScene();
    void openScene(const QString &identifier);
    void requestAds(bool askedByUser);
    void adsFailed(bool askedByUser);

    Carousel *m_adView = nullptr;
    QPushButton *m_moreButton = nullptr;
    QPushButton *m_serviceButton = nullptr;
    QJsonArray m_adArray;
    QTimer *m_adRetry = nullptr;
    std::chrono::milliseconds m_adRetryDelay{0};
    bool m_adsLoaded = false;
    bool m_adsPending = false;
    bool m_adFailureShown = false;
};
