-- Title: Számítástechnikai termékek és szolgáltatások
INSERT INTO t_product (active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1)
  VALUES (1, 'Hordozható számítógép 15"', '16 GB memória, 512 GB SSD', '8471', 'SZ-001', '5990000000109', 9, 15, 289000, 2, 1, 1);
INSERT INTO t_product (active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1)
  VALUES (1, 'Monitor 24"', 'IPS, 1920×1080', '8528', 'SZ-002', '5990000000116', 9, 15, 54900, 2, 1, 1);
INSERT INTO t_product (active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1)
  VALUES (1, 'Vezeték nélküli egér', 'USB vevővel', '8471', 'SZ-003', '5990000000123', 9, 15, 4990, 10, 1, 1);
INSERT INTO t_product (active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1)
  VALUES (1, 'Hálózati kábel, 5 m', 'Cat6', '8544', 'SZ-004', '5990000000130', 9, 15, 1290, 20, 1, 1);
INSERT INTO t_service (active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price, cost, t_currency_1)
  VALUES (1, 'Rendszergazdai munka', 'Helyszíni vagy távoli', '7250', '', 3, 15, 12000, 7000, 1);
INSERT INTO t_service (active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price, cost, t_currency_1)
  VALUES (1, 'Szoftvertelepítés', 'Operációs rendszer és irodai programok', '7220', '', 3, 15, 9500, NULL, 1);
INSERT INTO t_suite (active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price, cost, t_currency_1)
  VALUES (1, 'Munkaállomás beüzemeléssel', 'Számítógép, monitor, egér és telepítés', '', '', 9, 15, 359000, 300000, 1);
INSERT INTO t_suiteitem (t_product_1, t_suite_2, quantity)
  SELECT p.t_product_id, s.t_suite_id, 1 FROM t_product p, t_suite s WHERE p.productnr IN ('SZ-001', 'SZ-002', 'SZ-003') AND s.name = 'Munkaállomás beüzemeléssel';
INSERT INTO t_suiteitem (t_service_1, t_suite_2, quantity)
  SELECT v.t_service_id, s.t_suite_id, 2 FROM t_service v, t_suite s WHERE v.name = 'Szoftvertelepítés' AND s.name = 'Munkaállomás beüzemeléssel';
