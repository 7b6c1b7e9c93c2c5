/*
 * Presents a share request as a translucent screen with a white panel pinned near its bottom. The
 * panel holds an optional text label, one button per requested target and a cancel button. A
 * target button logs the share and answers the success code, and cancel answers cancelled. The
 * completion passed in is called at most once: by answer, or otherwise by the destructor. install
 * registers a presenter that builds the sheet over the key window's root screen.
 */
#include "platform/widgets/ShareSheet.h"

#include "platform/base/ServiceCallLog.h"
#include "platform/widgets/Window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString targetName(const QString &target)
{
    // Known target keys get display names. Any other key is shown as it stands.
    static const QHash<QString, QString> names{{u"wxsession"_s, u"微信好友"_s},
                                               {u"wxtimeline"_s, u"微信朋友圈"_s},
                                               {u"qq"_s, u"QQ"_s},
                                               {u"qzone"_s, u"QQ空间"_s}};
    return names.value(target, target);
}

} // namespace

ShareSheet::ShareSheet(const ShareRequest &request, SocialShareService::Completion done, QWidget *parent)
    : Screen(parent)
    , m_done(std::move(done))
{
    setTitle(u"分享"_s);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAutoFillBackground(false);
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"shareSheetPanel"_s);
    m_panel->setStyleSheet(u"#shareSheetPanel { background: white; border-radius: 12px; }"
                           "QLabel { padding: 0 16px; color: #666666; }"
                           "QPushButton { min-height: 40px; font-size: 16px; border-radius: 6px; margin: 0 16px;"
                           " border: 1px solid #dddddd; }"_s);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(8);
    auto *text = new QLabel(request.text, m_panel);
    text->setWordWrap(true);
    text->setVisible(!request.text.isEmpty());
    layout->addWidget(text);
    // Buttons follow the order of request.targets. A target missing from targetSettings gets
    // default-constructed settings, and its logged url comes from that default.
    for (const QString &target : request.targets) {
        auto *button = new QPushButton(targetName(target), m_panel);
        button->setObjectName(target);
        layout->addWidget(button);
        m_targetButtons.append(button);
        const ShareRequest::Target settings = request.targetSettings.value(target);
        // The settings are captured by value, so a click logs the url as it was when the sheet was
        // built.
        connect(button, &QPushButton::clicked, this, [this, target, settings] {
            ServiceCallLog::shared().record(u"share.shared target=%1 url=%2"_s.arg(target, settings.url));
            answer(SocialShareService::responseSuccess);
        });
    }
    m_cancelButton = new QPushButton(u"取消"_s, m_panel);
    layout->addWidget(m_cancelButton);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { answer(SocialShareService::responseCancelled); });
    placePanel();
}

ShareSheet::~ShareSheet()
{
    // A sheet destroyed without an answer still reports cancelled. answer empties m_done first, so
    // an answered sheet reports nothing more here.
    if (m_done)
        m_done(SocialShareService::responseCancelled);
}

void ShareSheet::install()
{
    SocialShareService::shared().installPresenter([](const ShareRequest &request, SocialShareService::Completion done) {
        Window *window = Window::keyWindow();
        Screen *root = window ? window->rootViewController() : nullptr;
        // With no key window or no root screen there is nowhere to present, so the share is
        // answered cancelled at once.
        if (!root) {
            done(SocialShareService::responseCancelled);
            return;
        }
        root->presentViewController(new ShareSheet(request, std::move(done)), true);
    });
}

void ShareSheet::answer(int responseCode)
{
    // Answer once: the sharing service reports as soon as the sheet is gone.
    const auto done = std::exchange(m_done, nullptr);
    // m_done is already empty at this point, so the destructor cannot report a second time
    // whenever it runs.
    dismissViewControllerAnimated(true);
    if (done)
        done(responseCode);
}

void ShareSheet::placePanel()
{
    // The panel is 16px narrower than the sheet but at least 100px wide, and adjustSize then fits
    // its height to the content. Example: a 375px-wide sheet gives a 359px panel placed at x = 8.
    m_panel->setFixedWidth(qMax(width() - 16, 100));
    m_panel->adjustSize();
    // Centred horizontally, with its bottom edge 8px above the sheet's bottom.
    m_panel->move((width() - m_panel->width()) / 2, height() - m_panel->height() - 8);
}

void ShareSheet::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // The panel is a plain child outside any layout, so it is re-placed on every resize.
    placePanel();
}

void ShareSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Black at alpha 100 of 255 dims the screen behind the sheet.
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}
