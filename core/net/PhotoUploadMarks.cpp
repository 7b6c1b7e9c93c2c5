/*
 * Builds a retry button over the bottom strip of a photo and wires it to one upload. The button
 * shows only while the upload's state is Failed, and a click calls the upload's retry. A photo the
 * upload finds unreadable brings a text-only HUD with unreadableMessage().
 */
#include "core/net/PhotoUploadMarks.h"

#include "core/net/PhotoUpload.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/VMControlsFactory.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace PhotoUploadMarks {

QPushButton *attach(PhotoUpload *upload, const QRect &photoFrame, QWidget *parent)
{
    auto *retry = new QPushButton(u"重新上传"_s, parent);
    retry->setFocusPolicy(Qt::NoFocus);
    retry->setFont(ViewStyle::systemFont(11));
    ViewStyle::setFlatLook(retry, {QColor(0, 0, 0, 150), Qt::white});
    // The strip sits flush with the frame's bottom edge: a frame at (10, 20) sized 80×80 puts the
    // button at x 10, y 20+80−18 = 82, 80 wide and 18 high.
    retry->setGeometry(photoFrame.left(), photoFrame.top() + photoFrame.height() - retryHeight, photoFrame.width(),
                       retryHeight);
    retry->hide();
    QObject::connect(upload, &PhotoUpload::stateChanged, retry, [retry](PhotoUpload::State state) {
        retry->setVisible(state == PhotoUpload::State::Failed);
        if (state == PhotoUpload::State::Failed)
            retry->raise();
    });
    QObject::connect(retry, &QPushButton::clicked, upload, &PhotoUpload::retry);
    // The button is the connection's context, so the HUD stops appearing once the button is
    // destroyed.
    QObject::connect(upload, &PhotoUpload::unreadable, retry,
                     [] { VMControlsFactory::textOnlyHUD(unreadableMessage()); });
    return retry;
}

QString unreadableMessage()
{
    return u"无法打开这张图片，请换一张"_s;
}

} // namespace PhotoUploadMarks
