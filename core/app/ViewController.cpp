#include "core/app/ViewController.h"

#include "ui/UIColor+Velmora.h"

ViewController::ViewController(QWidget *parent)
    : Screen(parent)
{
}

void ViewController::viewDidLoad()
{
    setTitle(QStringLiteral("首页"));
    setStyleSheet(QStringLiteral("ViewController { background: %1; }").arg(UIColor::css(UIColor::backgroundColor())));
}
