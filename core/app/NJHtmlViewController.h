#pragma once

#include "platform/widgets/Screen.h"

class WebView;

// Shows a page shipped among the app's resources, presented with a close button.
class NJHtmlViewController : public Screen
{
    Q_OBJECT
public:
    explicit NJHtmlViewController(QWidget *parent = nullptr);

    QString html() const { return m_html; }
    // The page's file name among the resources, set before the screen shows.
    void setHtml(const QString &html) { m_html = html; }
    WebView *webView() const { return m_webView; }

    void closeVc();

protected:
    void viewDidLoad() override;

private:
    void loadView();
    WebView *m_webView = nullptr;
    QString m_html;
};
