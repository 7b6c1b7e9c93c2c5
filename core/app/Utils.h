#pragma once

class QImage;
class QString;

// Stateless helpers of the login and the service orders.
class Utils
{
public:
    // A mainland mobile number: 1, then 3, 4, 5 or 8, then nine digits.
    static bool isValidTel(const QString &tel);
    // The string's UTF-8 bytes as a QR code (correction level M), black on white with a
    // one-module margin, each module 5 × 5 pixels with hard edges. Null when it does not encode.
    static QImage createQRCodeFromString(const QString &text);
};
