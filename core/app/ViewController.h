#pragma once

#include "platform/widgets/Screen.h"

#include <QJsonArray>

struct HomeRoute;

class Carousel;
class QPushButton;
class RJBaseHttpRequestHelper;

// The home screen, first on the navigation stack: the advertisement carousel, the
// served-city and profile buttons, the help page and the More entry.
class ViewController : public Screen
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
    // A tap on advertisement `index` of the carousel.
    void didSelectAdvertisement(int index);
    // Opens what `route` leads to; a route whose screen is not registered opens nothing.
    void openRoute(const HomeRoute &route);

protected:
    void viewDidLoad() override;

private:
    void setupScene();
    void openScene(const QString &identifier);
    RJBaseHttpRequestHelper *helper();

    Carousel *m_adView = nullptr;
    QPushButton *m_moreButton = nullptr;
    QPushButton *m_serviceButton = nullptr;
    RJBaseHttpRequestHelper *m_helper = nullptr;
    QJsonArray m_adArray;
};
