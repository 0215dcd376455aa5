-- The reduced VAT rates in force: 5% and 18% are offered where the database
-- has no rate of that value yet. Existing rates keep their rows and ids.
INSERT INTO t_vatrate (name, value) SELECT '5%', 5.0 WHERE NOT EXISTS (SELECT 1 FROM t_vatrate WHERE value = 5.0);
INSERT INTO t_vatrate (name, value) SELECT '18%', 18.0 WHERE NOT EXISTS (SELECT 1 FROM t_vatrate WHERE value = 18.0);

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20261217');
