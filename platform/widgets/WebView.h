#pragma once

#include <QTextBrowser>
#include <QUrl>

// A web view for HTML texts and local pages. It runs no scripts and loads nothing
// from the network: a page's pictures and style sheets come only from files beside it.
class WebView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr);

    // Shows `html`; relative addresses resolve against `baseURL`, when it is a local folder.
    void loadHTMLString(const QString &html, const QUrl &baseURL = {});
    // Shows the local page at `path`; a missing page fails.
    void loadFileURL(const QString &path);
    bool isLoaded() const { return m_loaded; }

    QVariant loadResource(int type, const QUrl &name) override;

signals:
    void didFinishLoad();
    void didFailLoad(const QString &error);

private:
    bool m_loaded = false;
};
