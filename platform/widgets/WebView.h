#pragma once

#include <QSet>
#include <QTextBrowser>
#include <QUrl>

// A web view for HTML texts and local pages. It runs no scripts and goes nowhere else:
// a page's style sheets come only from files beside it, and its pictures from files
// beside it or, over http and https, through the image downloader.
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
    // Shows the picture at `url` once the downloader has it.
    void downloadImage(const QUrl &url);

    bool m_loaded = false;
    // Asked for already, so that laying the page out again never asks twice.
    QSet<QUrl> m_requestedImages;
};
