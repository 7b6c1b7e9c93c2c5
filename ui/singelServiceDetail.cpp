/*
 * Builds a name-and-value row with a one-pixel separator under it. The name and the value are
 * truncating labels in a shared 13-pixel font, and the frames of the labels and the line come from
 * FrameConstraint rules that follow the row's size. The value's rule reads m_countLeft and
 * m_countRightInset, so setCountSpan stores them and applies that rule again.
 */
#include "ui/singelServiceDetail.h"

#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/TruncatingLabel.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"

#include <QApplication>
#include <QLabel>

singelServiceDetail::singelServiceDetail(QWidget *parent)
    : QWidget(parent)
{
    // Starts at the window width less 16 and one row high.
    resize(Window::Width - 16, rowHeight);
    QFont font = QApplication::font();
    font.setPixelSize(13);
    m_serviceNameLabel = new TruncatingLabel(this);
    m_serviceNameLabel->setObjectName(QStringLiteral("serviceNameLabel"));
    m_countLabel = new TruncatingLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *label : {m_serviceNameLabel, m_countLabel}) {
        label->setFont(font);
        ViewStyle::setTextColor(label, UIColor::textColor());
    }
    m_lineView = new QWidget(this);
    m_lineView->setObjectName(QStringLiteral("lineView"));
    FrameConstraint::keep(m_serviceNameLabel, [](const QSize &parent, const QSize &) {
        // The name takes the left half from 16 in; both labels stop one pixel short of the bottom,
        // where the line lies.
        return QRect(16, 0, parent.width() / 2 - 16, parent.height() - 1);
    });
    m_countFrame = FrameConstraint::keep(m_countLabel, [this](const QSize &parent, const QSize &) {
        // With the default left of -1 the value starts at mid-row: in a row 359 wide, left is 179
        // and width 359 − 16 − 179 = 164.
        const int left = m_countLeft < 0 ? parent.width() / 2 : m_countLeft;
        return QRect(left, 0, parent.width() - m_countRightInset - left, parent.height() - 1);
    });
    FrameConstraint::keep(m_lineView, [](const QSize &parent, const QSize &) {
        // The line spans the row less 16 on each side, on its bottom pixel.
        return QRect(16, parent.height() - 1, parent.width() - 32, 1);
    });
    awakeFromNib();
}

void singelServiceDetail::awakeFromNib()
{
    // The line is drawn by filling it with the "Line.png" pattern.
    Images::fillWithPattern(m_lineView, Images::imageNamed(QStringLiteral("Line.png")));
}

void singelServiceDetail::setCountSpan(int left, int rightInset)
{
    m_countLeft = left;
    m_countRightInset = rightInset;
    m_countFrame->apply();
}

void singelServiceDetail::setShowLineView(bool show)
{
    m_showLineView = show;
    m_lineView->setVisible(show);
}
