#!/usr/bin/env python3
"""Writes standin/data/catalog.json from the app's reference data, so that the stand-in
names a published car's model and city (the sell form sends the valuation service's ids)
and knows the business's series that the body-repair prices are asked for.

    python3 standin/tools/make_catalog.py resources/refdata standin/data/catalog.json
"""
import json
import re
import sys
from pathlib import Path

ROW = re.compile(r"INSERT INTO (\w+) \(([^)]*)\) VALUES \((.*)\);$")
VALUE = re.compile(r"'((?:[^']|'')*)'|(-?\d+)|NULL")


def rows(path):
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        match = ROW.match(line.strip())
        if not match:
            continue
        columns = [c.strip() for c in match.group(2).split(",")]
        values = [text.replace("''", "'") if number == "" and text is not None else
                  (int(number) if number else None)
                  for text, number in VALUE.findall(match.group(3))]
        yield match.group(1), dict(zip(columns, values))


def main(refdata, output):
    tables = {}
    for name in ("car_catalog.sql", "regions.sql"):
        for table, row in rows(Path(refdata) / name):
            tables.setdefault(table, []).append(row)

    brands = {b["brand_id"]: b["brand_name"] for b in tables["eva_brand"]}
    series = {s["series_id"]: s for s in tables["eva_series"]}
    models = {}
    for model in tables["eva_model"]:
        owner = series[model["series_id"]]
        models[str(model["model_id"])] = {"brand": brands[owner["brand_id"]], "series": owner["series_name"],
                                          "model": model["model_name"]}
    catalog = {
        "valuationModels": models,
        "valuationCities": {str(c["city_id"]): c["city_name"] for c in tables["eva_city"]},
        "series": {str(s["series_id"]): {"brandId": s["brand_id"], "name": s["series_name"]}
                   for s in tables["nor_series"]},
    }
    Path(output).write_text(json.dumps(catalog, ensure_ascii=False, indent=0, sort_keys=True) + "\n",
                            encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
