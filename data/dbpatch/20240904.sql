-- Stock look-ups of a product and the members of a suite stay short however
-- large the catalogue grows.
CREATE INDEX IF NOT EXISTS idx_t_suiteitem_suite2 ON t_suiteitem (t_suite_2);
CREATE INDEX IF NOT EXISTS idx_t_inventory_product1 ON t_inventory (t_product_1);

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20240904');
