#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"
#include "usercentre/ProfileMenuEntry.h"

#include <QImage>
#include <QList>
#include <QPointer>

class ImageView;
class ImagePickerController;
class PickedPhoto;
class QLabel;
class QPushButton;
class Switch;

// The logged-in user's own area: avatar and number over a menu of his order lists,
// with his order counts, the recommendation to share, the rating link, the push switch,
// the version and the sign-out button. The bar's "虚拟币" opens his coin page.
class userProfileViewController : public Screen,
                                  private TableViewDataSource,
                                  private TableViewDelegate,
                                  public RequestHelperOwner<userProfileViewController>
{
    Q_OBJECT
public:
    static constexpr double menuRowHeight = 58;
    // The menu rows that open the user's order lists come first (ProfileMenuEntry::menu()).
    static constexpr int orderListRowCount = 5;
    enum MenuRow { ShareRow = 5, RatingRow = 6, PushRow = 7, VersionRow = 8 };

    explicit userProfileViewController(QWidget *parent = nullptr);
    ~userProfileViewController() override;

    static QString versionText();
    // The store's review page of the app.
    static QUrl ratingUrl();
    // Where the avatar picked last is kept on the device.
    static QString avatarFilePath();

    QLabel *userNo() const { return m_userNo; }
    ImageView *userImage() const { return m_userImage; }
    TableView *tableView() const { return m_tableView; }
    QPushButton *signOutButton() const { return m_signOutButton; }
    // The counters of menu rows 0 to 4.
    QList<QLabel *> countLabels() const { return m_countLabels; }
    QLabel *myCodeLabel() const { return m_myCodeLabel; }
    Switch *pushSwitch() const { return m_pushSwitch; }
    QLabel *verLabel() const { return m_verLabel; }
    QString memo() const { return m_memo; }
    QString shareTitle() const { return m_shareTitle; }
    QString downUrl() const { return m_downUrl; }
    QImage shareImage() const { return m_shareImage; }

    void getUserEventsCount();
    void getShareDetails();
    void loadUserImage();
    void uploadUserImage();
    void showShareBoard();
    void signOut();
    void openCoinPage();
    // The user picked `image` as his avatar: shown, kept and uploaded once made ready off the main thread.
    void didPickAvatar(const PickedPhoto &image);
    // The sharing service ended a share with `responseCode`.
    void shareCallBack(int responseCode);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    QWidget *footerView();
    void buildMenu();
    void presentPicker(int sourceType);
    void uploadAvatar(const QByteArray &jpeg);

    QLabel *m_userNo = nullptr;
    ImageView *m_userImage = nullptr;
    TableView *m_tableView = nullptr;
    QPushButton *m_signOutButton = nullptr;
    QList<QWidget *> m_menuCells;
    const QList<ProfileMenuEntry> m_menu = ProfileMenuEntry::menu();
    QList<QLabel *> m_countLabels;
    QLabel *m_myCodeLabel = nullptr;
    Switch *m_pushSwitch = nullptr;
    QLabel *m_verLabel = nullptr;
    QString m_memo;
    QString m_shareTitle;
    QString m_downUrl;
    QImage m_shareImage;
    BusyGuard m_countsBusy;
    QPointer<QObject> m_avatarPreparation;
    // Set once the user picks an avatar: the stored one, still on its way, no longer replaces it.
    bool m_avatarPicked = false;
    TableUnhook<TableView> m_tableUnhook{m_tableView};
};
