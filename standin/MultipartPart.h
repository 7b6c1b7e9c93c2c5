#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One part of a multipart/form-data body as it arrived, so tests can check exactly
// what the app put into it.
struct MultipartPart
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QString name;
    bool hasFileName = false;
    QString fileName;
    QByteArray contentType; // empty when the part names none
    QByteArray body;

    // The parts of `body`, given the request's Content-Type; empty when it is not multipart.
    static QList<MultipartPart> parse(const QByteArray &body, const QByteArray &contentType);
};
