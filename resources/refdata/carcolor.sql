-- carcolor.db: body and interior colours. bused 1 rows are listed; 0 rows are kept
-- for cars that still name them but are no longer offered as a choice.
BEGIN;
CREATE TABLE body_color (
    color_id INTEGER PRIMARY KEY,
    color_name TEXT NOT NULL,
    color_hex TEXT NOT NULL,
    bused INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE interior_color (
    color_id INTEGER PRIMARY KEY,
    color_name TEXT NOT NULL,
    color_hex TEXT NOT NULL,
    bused INTEGER NOT NULL DEFAULT 1
);
INSERT INTO body_color (color_id, color_name, color_hex, bused) VALUES
    (1, '白色', '#FFFFFF', 1),
    (2, '黑色', '#000000', 1),
    (3, '银色', '#C0C0C0', 1),
    (4, '灰色', '#808080', 1),
    (5, '深灰色', '#4A4A4A', 1),
    (6, '红色', '#C8102E', 1),
    (7, '蓝色', '#1F4E9C', 1),
    (8, '深蓝色', '#1B2A4A', 1),
    (9, '棕色', '#7B4A2D', 1),
    (10, '香槟色', '#E8D6B0', 1),
    (11, '金色', '#C9A650', 1),
    (12, '黄色', '#F2C200', 1),
    (13, '橙色', '#F07C1E', 1),
    (14, '绿色', '#2E7D32', 1),
    (15, '紫色', '#6A3D9A', 1),
    (16, '粉色', '#F4A7B9', 1),
    (17, '珍珠白', '#F8F6F0', 0);
INSERT INTO interior_color (color_id, color_name, color_hex, bused) VALUES
    (51, '黑色', '#1A1A1A', 1),
    (52, '米色', '#E8DCC4', 1),
    (53, '棕色', '#6B4226', 1),
    (54, '灰色', '#8C8C8C', 1),
    (55, '红色', '#9E1B1B', 1),
    (56, '白色', '#F5F5F5', 1),
    (57, '蓝色', '#2C3E66', 1),
    (58, '驼色', '#B5835A', 0);
COMMIT;
