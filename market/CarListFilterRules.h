#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// The advanced filter's rule dictionary: city, brand and body colour ids (texts), the
// age, mileage and price ranges and the car type (numbers). It starts unlimited; the
// pickers store ids, the segment rows store ranges.
class CarListFilterRules
{
public:
    enum class SegmentRow { Age, Mileage, Price, CarType };

    CarListFilterRules();

    const QJsonObject &filterRules() const { return m_filterRules; }

    // Stores a text or a number under `key`; a value of any other kind is ignored.
    void updateFilterRules(const QString &key, const QJsonValue &value);
    // Writes the bounds (or the car type) of a row's segment; an unknown segment changes nothing.
    void segValueChange(SegmentRow row, int segment);
    static QStringList segmentTitles(SegmentRow row);

private:
    QJsonObject m_filterRules;
};
