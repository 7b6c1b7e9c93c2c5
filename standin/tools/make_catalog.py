#!/usr/bin/env python3
"""Writes the stand-in's model catalogue (standin/data/catalog.json) from the app's reference data.

Run by hand after the car catalogue changes; the generated file is committed:
    python3 standin/tools/make_catalog.py
Every model of resources/refdata/car_catalog.txt gets the business's ids (as convert_cars.py numbers
them), a guide price (the one data/cars.json gives the model, else the series' entry price below, each
further trim about 12% dearer) and its
series level, on which the deposit of a purchase order rests (level x 1000 yuan) and the body-repair
prices of the series; and the valuation service's cities with their names. The levels of the
series that data/cars.json already lists are kept; others follow the guide price.
"""
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "resources" / "refdata"))
from convert_cars import parse  # noqa: E402

# Entry guide price of each series, in 10,000 yuan, in catalogue order (series ids 1..224).
ENTRY_PRICES = [
    20.0, 32.0, 42.8, 27.8, 39.8, 88.0, 69.8,  # 奥迪
    33.0, 38.0, 165.0, 235.0,  # 阿尔法·罗密欧, 阿斯顿·马丁
    29.4, 43.9, 29.0, 39.9, 66.0, 93.0,  # 宝马
    32.6, 43.9, 42.8, 93.0, 71.5,  # 奔驰
    16.98, 8.18, 9.99, 22.98, 12.99, 18.59, 12.79,  # 本田
    10.19, 17.59, 22.59, 21.99, 23.29,  # 别克
    9.98, 18.98, 20.98, 15.98, 11.98, 11.68,  # 比亚迪
    13.77, 17.97, 14.97,  # 标致
    92.8, 57.8, 103.8, 135.8,  # 保时捷
    7.38, 8.98, 10.19, 14.99,  # 宝骏, 奔腾
    218.0, 242.0,  # 宾利
    7.89, 7.79, 9.99, 12.09, 11.79, 12.58,  # 长安, 长城
    13.59, 18.99, 9.88, 12.98, 17.49, 9.99, 18.69, 19.99, 7.49, 9.09, 66.8,  # 大众
    7.99, 11.99, 6.99, 9.99,  # 东风风神, 东南
    11.98, 20.28, 17.58, 17.18, 11.38, 26.88, 18.88,  # 丰田
    11.18, 15.98, 23.98, 31.98, 10.38, 37.98,  # 福特
    238.0, 225.0, 498.0,  # 法拉利
    12.18, 18.98, 18.68,  # 广汽传祺
    9.89, 11.29, 21.99, 7.99,  # 哈弗
    15.98, 30.98, 18.98,  # 红旗
    19.98, 16.98, 33.99,  # Jeep
    6.99, 11.37, 10.28, 13.72, 8.87,  # 吉利汽车
    28.98, 39.98, 29.98,  # 捷豹
    8.99, 12.09,  # 捷途
    26.97, 41.97, 27.97, 35.97, 39.97,  # 凯迪拉克
    30.9, 42.9, 30.8, 88.6,  # 雷克萨斯
    32.98, 36.98, 181.8, 92.8, 78.8,  # 路虎
    24.98, 29.18, 38.98, 53.98,  # 林肯
    14.68, 11.68, 18.68, 26.59,  # 领克
    31.98, 33.98, 43.98,  # 理想汽车
    313.0, 265.0,  # 兰博基尼
    11.29, 17.98, 13.39, 13.99, 17.98,  # 马自达
    6.79, 9.38, 7.98, 8.88,  # 名爵
    21.98, 26.98, 31.18,  # MINI
    69.8, 82.8, 103.8,  # 玛莎拉蒂
    7.99, 12.99, 20.18,  # 哪吒汽车
    36.98, 22.98,  # 讴歌
    11.98, 7.98,  # 欧拉
    9.98, 15.98, 13.98, 17.99,  # 起亚
    5.99, 10.49, 9.99, 11.99,  # 奇瑞
    7.98, 9.38,  # 启辰
    10.9, 17.98, 18.49, 15.09, 23.98,  # 日产
    6.79, 10.98, 9.68,  # 荣威
    12.09, 18.99, 19.99, 14.69,  # 斯柯达
    16.98, 13.98,  # 三菱
    23.98, 22.98, 19.58,  # 斯巴鲁
    19.49,  # smart
    22.8, 32.8,  # 萨博
    23.19, 26.39, 68.49, 74.89,  # 特斯拉
    27.39, 40.69, 36.69, 63.89,  # 沃尔沃
    2.98, 5.78, 8.98,  # 五菱汽车
    36.8, 49.8, 29.8, 42.8,  # 蔚来
    9.98, 15.98, 15.98, 17.98,  # 现代
    10.49, 16.59, 13.79, 9.39,  # 雪佛兰
    13.97, 17.97, 9.97,  # 雪铁龙
    20.99, 15.69, 26.39,  # 小鹏
    28.98, 33.98, 48.98,  # 英菲尼迪
]
TRIM_STEP = 0.12


def level_of(price):
    # Entry price bands; the business ranks its series from 1 (everyday cars) to 5 (supercars).
    for level, ceiling in enumerate((16, 30, 45, 150), start=1):
        if price < ceiling:
            return level
    return 5


def main():
    brands = parse((ROOT / "resources/refdata/car_catalog.txt").read_text(encoding="utf-8").splitlines())
    known_levels = {}
    known_prices = {}
    for car in json.loads((ROOT / "standin/data/cars.json").read_text(encoding="utf-8")):
        known_levels[car["norSeriesId"]] = car["series_level_id"]
        if car["fixedPrice"]:
            known_prices.setdefault(car["norModelId"], float(car["fixedPrice"]))
    models = []
    series_id = model_id = 0
    for brand_id, brand in enumerate(brands, start=1):
        for group in brand["groups"]:
            for series in group["series"]:
                series_id += 1
                entry = ENTRY_PRICES[series_id - 1]
                level = known_levels.get(str(series_id), level_of(entry))
                for trim, name in enumerate(series["models"]):
                    model_id += 1
                    models.append({
                        "modelId": str(model_id), "seriesId": str(series_id), "brandId": str(brand_id),
                        "brandName": brand["name"], "seriesName": series["name"], "modelName": name,
                        "guidePrice": known_prices.get(str(model_id), round(entry * (1 + TRIM_STEP * trim), 2)),
                        "level": level,
                    })
    if series_id != len(ENTRY_PRICES):
        raise SystemExit(f"{series_id} series in the catalogue, {len(ENTRY_PRICES)} entry prices")
    regions = (ROOT / "resources/refdata/regions.sql").read_text(encoding="utf-8")
    cities = {int(z): name for z, name in
              re.findall(r"INSERT INTO eva_city \(city_id, city_name, prov_id\) VALUES \((\d+), '([^']*)',", regions)}
    zones = sorted(cities)
    # One model a line, so that a change to the catalogue reads well in a diff.
    lines = [json.dumps(model, ensure_ascii=False) for model in models]
    # The city names, for the stand-in's answers about a car published in one of them.
    names = json.dumps({str(z): cities[z] for z in zones}, ensure_ascii=False)
    text = ('{\n"valuationZones": ' + json.dumps(zones) + ',\n"valuationCities": ' + names + ',\n"models": [\n'
            + ",\n".join(lines) + "\n]\n}\n")
    (ROOT / "standin/data/catalog.json").write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
