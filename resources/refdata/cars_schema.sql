-- Tables of cars.db. Two data sets side by side: nor_ holds the business's own ids,
-- eva_ the ids of the used-car valuation service. Ids are integers; region codes are
-- administrative codes kept as text.
CREATE TABLE nor_brand (
    brand_id INTEGER PRIMARY KEY,
    brand_name TEXT NOT NULL,
    brand_icon TEXT,
    brand_initial TEXT,
    bused INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE eva_brand (
    brand_id INTEGER PRIMARY KEY,
    brand_name TEXT NOT NULL,
    brand_icon TEXT,
    brand_initial TEXT,
    bused INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE nor_series_group (
    series_group_id INTEGER PRIMARY KEY,
    series_group_name TEXT NOT NULL
);
CREATE TABLE eva_series_group (
    series_group_id INTEGER PRIMARY KEY,
    series_group_name TEXT NOT NULL
);
CREATE TABLE nor_series (
    series_id INTEGER PRIMARY KEY,
    brand_id INTEGER NOT NULL REFERENCES nor_brand (brand_id),
    series_group_id INTEGER NOT NULL REFERENCES nor_series_group (series_group_id),
    series_name TEXT NOT NULL
);
CREATE TABLE eva_series (
    series_id INTEGER PRIMARY KEY,
    brand_id INTEGER NOT NULL REFERENCES eva_brand (brand_id),
    series_group_id INTEGER NOT NULL REFERENCES eva_series_group (series_group_id),
    series_name TEXT NOT NULL
);
CREATE INDEX nor_series_by_brand ON nor_series (brand_id);
CREATE INDEX nor_series_by_group ON nor_series (series_group_id);
CREATE INDEX eva_series_by_brand ON eva_series (brand_id);
CREATE INDEX eva_series_by_group ON eva_series (series_group_id);
CREATE TABLE nor_model (
    model_id INTEGER PRIMARY KEY,
    series_id INTEGER NOT NULL REFERENCES nor_series (series_id),
    model_name TEXT NOT NULL
);
CREATE TABLE eva_model (
    model_id INTEGER PRIMARY KEY,
    series_id INTEGER NOT NULL REFERENCES eva_series (series_id),
    model_name TEXT NOT NULL
);
CREATE INDEX nor_model_by_series ON nor_model (series_id);
CREATE INDEX eva_model_by_series ON eva_model (series_id);

-- Provinces (level 1), cities (2) and districts (3) in one table. id is the city id the
-- business server sends with a car; code is the administrative code the screens send
-- after a choice; parentId holds the parent row's code. pinyin is the name's reading, the
-- key of the letter sections ("CHANG SHA SHI"), worked out when the data was converted.
CREATE TABLE nor_city (
    id INTEGER PRIMARY KEY,
    code TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    level INTEGER NOT NULL,
    parentId TEXT,
    pinyin TEXT
);
CREATE INDEX nor_city_by_parent ON nor_city (level, parentId);
CREATE TABLE eva_prov (
    prov_id INTEGER PRIMARY KEY,
    prov_name TEXT NOT NULL,
    pinyin TEXT
);
CREATE TABLE eva_city (
    city_id INTEGER PRIMARY KEY,
    city_name TEXT NOT NULL,
    prov_id INTEGER NOT NULL REFERENCES eva_prov (prov_id),
    pinyin TEXT
);
CREATE INDEX eva_city_by_prov ON eva_city (prov_id);
