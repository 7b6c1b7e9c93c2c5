/*
 * Lays out one full-size web view at construction and, on load, gives it the text stored by
 * setDisplayAdString as HTML.
 */
#include "core/app/VMWebAdViewController.h"

#include "platform/widgets/WebView.h"

#include <QVBoxLayout>

VMWebAdViewController::VMWebAdViewController(QWidget *parent)
    : Screen(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_webView = new WebView(this);
    m_webView->setObjectName(QStringLiteral("webView"));
    layout->addWidget(m_webView);
}

void VMWebAdViewController::viewDidLoad()
{
    // Text set after the screen has loaded is not shown unless displayAd is called.
    displayAd(m_adString);
}

void VMWebAdViewController::displayAd(const QString &adString)
{
    m_webView->loadHTMLString(adString);
}
