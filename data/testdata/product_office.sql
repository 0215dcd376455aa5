-- Title: Irodaszerek és irodai szolgáltatások
INSERT INTO t_product (active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1)
  VALUES (1, 'Másolópapír A4, 500 lap', 'Fehér, 80 g/m²', '4802', 'IR-001', '5990000000017', 9, 15, 1890, 10, 1, 1);
INSERT INTO t_product (active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1)
  VALUES (1, 'Golyóstoll, kék', 'Cserélhető betéttel', '9608', 'IR-002', '5990000000024', 9, 15, 250, 50, 1, 1);
INSERT INTO t_product (active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1)
  VALUES (1, 'Iratrendező, 75 mm', 'Karton, gerincfelirattal', '4820', 'IR-003', '5990000000031', 9, 15, 790, 20, 1, 1);
INSERT INTO t_product (active, name, description, vtsz, productnr, barcode, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1)
  VALUES (1, 'Tűzőgép', 'Fém, 20 lapig', '8472', 'IR-004', '5990000000048', 9, 15, 3450, 5, 1, 1);
INSERT INTO t_service (active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price, cost, t_currency_1)
  VALUES (1, 'Irodai takarítás', 'Heti egy alkalom', '7470', '', 3, 15, 4500, 3000, 1);
INSERT INTO t_service (active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price, cost, t_currency_1)
  VALUES (1, 'Házhozszállítás', 'Budapesten belül', '6024', '', 25, 15, 180, 120, 1);
INSERT INTO t_suite (active, name, description, szj, barcode, t_measure_1, t_vatrate_1, price, cost, t_currency_1)
  VALUES (1, 'Irodai alapcsomag', 'Papír, tollak és iratrendezők', '', '', 13, 15, 5990, 4200, 1);
INSERT INTO t_suiteitem (t_product_1, t_suite_2, quantity)
  SELECT p.t_product_id, s.t_suite_id, 2 FROM t_product p, t_suite s WHERE p.productnr = 'IR-001' AND s.name = 'Irodai alapcsomag';
INSERT INTO t_suiteitem (t_product_1, t_suite_2, quantity)
  SELECT p.t_product_id, s.t_suite_id, 10 FROM t_product p, t_suite s WHERE p.productnr = 'IR-002' AND s.name = 'Irodai alapcsomag';
INSERT INTO t_suiteitem (t_product_1, t_suite_2, quantity)
  SELECT p.t_product_id, s.t_suite_id, 3 FROM t_product p, t_suite s WHERE p.productnr = 'IR-003' AND s.name = 'Irodai alapcsomag';
