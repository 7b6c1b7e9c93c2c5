/*
 * Reads the region tables of cars.db through two process-wide managers, one per source type. Each
 * list method runs one query, builds new model objects with sourceType, code, name and stored
 * reading, and gives each child a weak link to its parent. Province and city models keep these
 * lists once read. The lookups between names and ids also run one query per call.
 */
#include "core/refdata/TNProvinceCityDataManager.h"

#include "core/refdata/ReferenceDatabase.h"
#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNDistrictModel.h"
#include "core/refdata/TNProvinceModel.h"

TNProvinceCityDataManager &TNProvinceCityDataManager::sharedDataManager()
{
    // The static local is constructed on the first call only, and C++ makes that initialisation
    // thread-safe.
    static TNProvinceCityDataManager manager(TNSourceTypeNormal);
    return manager;
}

TNProvinceCityDataManager &TNProvinceCityDataManager::sharedChe300DataManager()
{
    static TNProvinceCityDataManager manager(TNSourceTypeEvaluation);
    return manager;
}

TNProvinceCityDataManager &TNProvinceCityDataManager::forSourceType(TNSourceType sourceType)
{
    // Every value other than Normal gets the evaluation manager.
    return sourceType == TNSourceTypeNormal ? sharedDataManager() : sharedChe300DataManager();
}

QList<std::shared_ptr<TNProvinceModel>> TNProvinceCityDataManager::provinceList() const
{
    QList<std::shared_ptr<TNProvinceModel>> provinces;
    // The columns come back in the order code, name, pinyin, which row[0] to row[2] read. In
    // nor_city, level 1 marks a province.
    const char *statement = isNormal() ? "SELECT code, name, pinyin FROM nor_city WHERE level = 1"
                                       : "SELECT prov_id, prov_name, pinyin FROM eva_prov";
    ReferenceDatabase::cars().query(statement, {}, [&](const ReferenceDatabase::Row &row) {
        auto province = std::make_shared<TNProvinceModel>();
        province->sourceType = sourceType;
        // A NULL column becomes an empty string.
        province->code = row[0].value_or(QString());
        province->name = row[1].value_or(QString());
        province->setStoredReading(row[2].value_or(QString()));
        provinces.append(province);
    });
    return provinces;
}

QList<std::shared_ptr<TNCityModel>>
TNProvinceCityDataManager::cityListByProvinceModel(const std::shared_ptr<TNProvinceModel> &province) const
{
    QList<std::shared_ptr<TNCityModel>> cities;
    // A null province yields an empty list without running a query.
    if (!province)
        return cities;
    const char *statement = isNormal() ? "SELECT code, name, pinyin FROM nor_city WHERE level = 2 AND parentId = ?"
                                       : "SELECT city_id, city_name, pinyin FROM eva_city WHERE prov_id = ?";
    ReferenceDatabase::cars().query(statement, {province->code}, [&](const ReferenceDatabase::Row &row) {
        auto city = std::make_shared<TNCityModel>();
        city->sourceType = sourceType;
        city->code = row[0].value_or(QString());
        city->name = row[1].value_or(QString());
        city->setStoredReading(row[2].value_or(QString()));
        // The link is weak, so the caller must keep the province alive for parentProvinceModel()
        // to return it.
        city->setParentProvinceModel(province);
        cities.append(city);
    });
    return cities;
}

QList<std::shared_ptr<TNDistrictModel>>
TNProvinceCityDataManager::districtListByCityModel(const std::shared_ptr<TNCityModel> &city) const
{
    QList<std::shared_ptr<TNDistrictModel>> districts;
    // The evaluation set has no district table, so this returns an empty list with no query. A
    // district screen over it would show empty sections.
    if (!city || !isNormal())
        return districts;
    const char *statement = "SELECT code, name, pinyin FROM nor_city WHERE level = 3 AND parentId = ?";
    ReferenceDatabase::cars().query(statement, {city->code}, [&](const ReferenceDatabase::Row &row) {
        auto district = std::make_shared<TNDistrictModel>();
        district->sourceType = sourceType;
        district->code = row[0].value_or(QString());
        district->name = row[1].value_or(QString());
        district->setStoredReading(row[2].value_or(QString()));
        district->setParentCityModel(city);
        districts.append(district);
    });
    return districts;
}

std::optional<QString> TNProvinceCityDataManager::cityNameByCityId(const QString &cityId) const
{
    // The id comes from a server reply: it is only ever a bound value.
    std::optional<QString> name;
    const char *statement =
        isNormal() ? "SELECT name FROM nor_city WHERE id = ?" : "SELECT city_name FROM eva_city WHERE city_id = ?";
    // Each row overwrites the result, so with several matches the last row wins, and with none the
    // result is nullopt. Because the optional is assigned as it is, a last row with a NULL name
    // also gives nullopt, even if an earlier row had a name. The normal set matches on the id
    // column, not on code.
    ReferenceDatabase::cars().query(statement, {cityId}, [&](const ReferenceDatabase::Row &row) { name = row[0]; });
    return name;
}

QStringList TNProvinceCityDataManager::cityIdByCityName(const QString &cityName) const
{
    QStringList ids;
    // level = 3 limits the normal set to districts.
    const char *statement = isNormal() ? "SELECT code FROM nor_city WHERE level = 3 AND name = ?"
                                       : "SELECT city_id FROM eva_city WHERE city_name = ?";
    ReferenceDatabase::cars().query(statement, {cityName}, [&](const ReferenceDatabase::Row &row) {
        // Rows with a NULL code are skipped rather than added as empty ids.
        if (row[0])
            ids.append(*row[0]);
    });
    return ids;
}
