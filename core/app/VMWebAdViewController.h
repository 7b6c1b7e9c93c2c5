#pragma once

#include "platform/widgets/Screen.h"

class WebView;

// Shows an advertisement's HTML text.
class VMWebAdViewController : public Screen
{
    Q_OBJECT
public:
    explicit VMWebAdViewController(QWidget *parent = nullptr);

    QString adString() const { return m_adString; }
    // Set before the screen is pushed.
    void setDisplayAdString(const QString &adString) { m_adString = adString; }
    WebView *webView() const { return m_webView; }

    void displayAd(const QString &adString);

protected:
    void viewDidLoad() override;

private:
    WebView *m_webView = nullptr;
    QString m_adString;
};
