#include "platform/widgets/WebView.h"

#include "platform/widgets/ImageDownloader.h"
#include "platform/widgets/KineticScroller.h"
#include "platform/widgets/ScrollIndicator.h"

#include <QFileInfo>
#include <QScrollBar>

WebView::WebView(QWidget *parent)
    : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KineticScroller::attach(this);
    ScrollIndicator::attach(this);
    document()->setDocumentMargin(10);
    // Links within the page move to their anchor; the view goes nowhere else.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.hasFragment()
            && (url.isRelative() ? url.path().isEmpty() : url.adjusted(QUrl::RemoveFragment) == source()))
            scrollToAnchor(url.fragment());
    });
}

void WebView::loadHTMLString(const QString &html, const QUrl &baseURL)
{
    document()->setBaseUrl(baseURL.isLocalFile() ? baseURL : QUrl());
    m_requestedImages.clear();
    setHtml(html);
    m_loaded = true;
    emit didFinishLoad();
}

void WebView::loadFileURL(const QString &path)
{
    m_loaded = false;
    if (!QFileInfo(path).isFile()) {
        clear();
        emit didFailLoad(QStringLiteral("no such page: %1").arg(path));
        return;
    }
    document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_requestedImages.clear();
    setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), QTextDocument::HtmlResource);
    verticalScrollBar()->setValue(0);
    m_loaded = true;
    emit didFinishLoad();
}

QVariant WebView::loadResource(int type, const QUrl &name)
{
    const QUrl base = document()->baseUrl().isValid() ? document()->baseUrl() : source();
    const QUrl resolved = name.isRelative() ? base.resolved(name) : name;
    if (type == QTextDocument::ImageResource && ImageDownloader::isSupported(resolved)) {
        // Only what memory holds is shown at once; a picture from the disk cache is decoded on
        // a worker, as a downloaded one is, and added when it is ready.
        if (const QImage cached = ImageDownloader::shared().memoryImage(resolved); !cached.isNull())
            return cached;
        downloadImage(resolved);
        return {};
    }
    if (!resolved.isLocalFile())
        return {};
    return QTextBrowser::loadResource(type, resolved);
}

void WebView::downloadImage(const QUrl &url)
{
    if (m_requestedImages.contains(url))
        return;
    m_requestedImages.insert(url);
    ImageDownloader::shared().downloadImage(url, this, {}, [this, url](const QImage &image, const QString &) {
        if (image.isNull())
            return;
        document()->addResource(QTextDocument::ImageResource, url, image);
        // Lays the page out again with the picture's own size.
        document()->markContentsDirty(0, document()->characterCount());
    });
}
