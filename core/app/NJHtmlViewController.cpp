/*
 * Builds a full-size web view at construction; once the screen loads, it sets the title, puts a
 * close action on the left of the bar and loads the chosen resource page.
 */
#include "core/app/NJHtmlViewController.h"

#include "platform/base/Paths.h"
#include "platform/widgets/WebView.h"

#include <QAction>
#include <QVBoxLayout>

NJHtmlViewController::NJHtmlViewController(QWidget *parent)
    : Screen(parent)
{
    loadView();
}

void NJHtmlViewController::loadView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_webView = new WebView(this);
    m_webView->setObjectName(QStringLiteral("webView"));
    layout->addWidget(m_webView);
}

void NJHtmlViewController::viewDidLoad()
{
    setTitle(QStringLiteral("帮助"));
    auto *close = new QAction(QStringLiteral("关闭"), this);
    connect(close, &QAction::triggered, this, &NJHtmlViewController::closeVc);
    setLeftBarItems({close});
    // The page name is read only here, so setHtml must be called before the screen loads.
    m_webView->loadFileURL(Paths::resourcePath(m_html));
}

void NJHtmlViewController::closeVc()
{
    dismissViewControllerAnimated(true);
}
