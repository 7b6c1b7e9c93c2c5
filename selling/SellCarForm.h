#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

class QDate;
class QDateTime;

// The sell form without its widgets: the request it posts, kept in one dictionary made
// with every key at its default, the values its fields write when their editing ends,
// and the validation that checks the entries in a fixed order and fills the rest.
namespace SellCarForm {

// The typed entries whose value enters the request when their editing ends.
enum class TextEntry { Vin, Mileage, Transfers, Price, Name, Phone };

// Every key at its default: the user number (empty before anyone logged in), the twelve
// photo paths and the texts empty, the fixed position, `sex` 0 and `transferTime` 1.
// `drivingRange`, `carColorName` and `configureIds` join later.
QJsonObject defaultParaDic(const QString &userNo);
// The end of an entry's editing: its text under its key; the transfers as a number.
void writeTextEntry(QJsonObject &paraDic, TextEntry entry, const QString &text);
// The choices, written at once.
void writeModel(QJsonObject &paraDic, const QString &modelCode);
void writeCity(QJsonObject &paraDic, const QString &cityCode);
void writeColour(QJsonObject &paraDic, const QString &colourCode, const QString &colourName);
void writeRegistrationDate(QJsonObject &paraDic, const QDate &date);

// What the form holds when "马上发布" is tapped. A label's text is empty until chosen.
struct Entries
{
    bool loggedIn = false;
    QString userNo;
    bool hasOnePicAtLeast = false;
    // Per photo slot, in slot order: the server's image and thumbnail paths, or empty.
    QList<std::pair<QString, QString>> photoPaths;
    QString vin;
    QString brand;
    QString registrationDate;
    QString city;
    QString mileage;
    QString transfers;
    QString colour;
    QString price;
    QString name;
    QString phone;
    QString configureIds;
    int sexIndex = 0;
    QString description;
};

struct Validation
{
    enum class Verdict { NeedsLogin, Refused, Valid };
    Verdict verdict = Verdict::Refused;
    // The one message of a refusal; empty otherwise.
    QString message;
};

// Checks the entries in order and stops at the first failure; writes the user number,
// the photo paths, the VIN, the highlights, `sex` and the description as it passes them.
Validation validate(const Entries &entries, QJsonObject &paraDic);

// The calendar day the user sees for a moment: the local one. The picker starts on
// today's local day, which just after midnight is not yet the UTC day.
QDate registrationDay(const QDateTime &moment);
// "2015年06月01日"
QString cardDateText(const QDate &date);
// "2015-06-01"
QString licenceTime(const QDate &date);

} // namespace SellCarForm
