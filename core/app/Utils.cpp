#include "core/app/Utils.h"

#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <qrencode.h>

#include <memory>

namespace {
constexpr int qrScale = 5;
constexpr int qrMargin = 1;
} // namespace

bool Utils::isValidTel(const QString &tel)
{
    // The comma in the class is how the number check has always read: "1,123456789" passes too.
    static const QRegularExpression pattern(QStringLiteral("^1[3,4,5,8][0-9]{9}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(tel).hasMatch();
}

QImage Utils::createQRCodeFromString(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return {};

    const int modules = code->width + 2 * qrMargin;
    QImage base(modules, modules, QImage::Format_RGB32);
    base.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each byte says whether the module is dark.
            if (code->data[y * code->width + x] & 1)
                base.setPixel(x + qrMargin, y + qrMargin, qRgb(0, 0, 0));
        }
    }
    // Scaled without smoothing: nearest neighbour keeps the module edges hard.
    return base.scaled(modules * qrScale, modules * qrScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
