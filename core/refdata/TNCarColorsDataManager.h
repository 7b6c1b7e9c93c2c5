#pragma once

#include <QList>

#include <memory>

class VMCarBodyColorModel;

// Listed body and interior colours from carcolor.db. Keeps no results.
class TNCarColorsDataManager
{
public:
    static TNCarColorsDataManager &sharedDataManager();

    QList<std::shared_ptr<VMCarBodyColorModel>> carBodyColorList() const;
    QList<std::shared_ptr<VMCarBodyColorModel>> carInteriorColorList() const;
};
