#pragma once

#include "platform/base/SocialShareService.h"
#include "platform/widgets/Screen.h"

class QPushButton;

// The sharing service's simulated sheet: a panel over the window with one button per
// target and a cancel button. A target shares at once (response 200); cancelling, or
// a sheet closed without an answer, ends the share cancelled.
class ShareSheet : public Screen
{
    Q_OBJECT
public:
    ShareSheet(const ShareRequest &request, SocialShareService::Completion done, QWidget *parent = nullptr);
    ~ShareSheet() override;

    // Makes the sharing service present this sheet over the key window.
    static void install();

    QList<QPushButton *> targetButtons() const { return m_targetButtons; }
    QPushButton *cancelButton() const { return m_cancelButton; }

protected:
    bool coversWholeWindow() const override { return false; }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void answer(int responseCode);
    void placePanel();

    SocialShareService::Completion m_done;
    QWidget *m_panel = nullptr;
    QList<QPushButton *> m_targetButtons;
    QPushButton *m_cancelButton = nullptr;
};
