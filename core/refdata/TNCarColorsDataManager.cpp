/*
 * Reads the listed body or interior colours from carcolor.db into new records; the two lists
 * differ only in the table they read.
 */
#include "core/refdata/TNCarColorsDataManager.h"

#include "core/refdata/ReferenceDatabase.h"
#include "core/refdata/VMCarBodyColorModel.h"

namespace {
QList<std::shared_ptr<VMCarBodyColorModel>> colours(const char *statement)
{
    // Opened once on first use and shared by both lists.
    static const ReferenceDatabase db(QStringLiteral("carcolor.db"));
    QList<std::shared_ptr<VMCarBodyColorModel>> list;
    db.query(statement, {}, [&](const ReferenceDatabase::Row &row) {
        auto colour = std::make_shared<VMCarBodyColorModel>();
        // Columns are read as id, name and hex in that order; null columns become empty strings.
        colour->code = row[0].value_or(QString());
        colour->name = row[1].value_or(QString());
        colour->hex = row[2].value_or(QString());
        list.append(colour);
    });
    return list;
}
} // namespace

TNCarColorsDataManager &TNCarColorsDataManager::sharedDataManager()
{
    // A single shared instance, created on the first call.
    static TNCarColorsDataManager manager;
    return manager;
}

QList<std::shared_ptr<VMCarBodyColorModel>> TNCarColorsDataManager::carBodyColorList() const
{
    return colours("SELECT color_id, color_name, color_hex FROM body_color WHERE bused = 1");
}

QList<std::shared_ptr<VMCarBodyColorModel>> TNCarColorsDataManager::carInteriorColorList() const
{
    return colours("SELECT color_id, color_name, color_hex FROM interior_color WHERE bused = 1");
}
