/*
 * Holds two SQL scripts that turn an empty SQLite file into a working invoicing database. The
 * first creates the tables, triggers and views; the second fills the look-up tables and settings,
 * so it can only run after the first. Once run, the triggers keep working inside the database:
 * they number invoices, remove or unlink dependent rows and keep the settled amount of an invoice
 * up to date. The scripts depend on each other through fixed values: the triggers test status ids
 * and the triggers and views read t_settings rows by name, and both kinds of row come from the
 * second script.
 */
#include "TobrelDatabaseSchema.h"

namespace Korvane {

// Meant for an empty database: _comment, the triggers and the views are created without IF NOT
// EXISTS, so a second run fails on its first statement. SQLite refuses a column with an unknown
// collation, so the connection must already have "hu" registered when this runs. Trigger bodies
// contain semicolons, so the text can't be cut at each semicolon; the engine has to find where a
// statement ends. SQLite has no lpad of its own, and it compiles a trigger together with the
// statement that fires it, so a connection without lpad can't insert into t_invoice at all,
// whatever the status.
const char* const baseSchemaScript = R"sql(CREATE TABLE _comment( _comment_id integer primary key autoincrement, name text, commenttext text );
CREATE TABLE IF NOT EXISTS _session( id INTEGER primary key autoincrement, sql TEXT, runlevel INTEGER, fatal INTEGER );
CREATE TABLE IF NOT EXISTS _todo( t_todo_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, feature TEXT, priority INTEGER );
CREATE TABLE IF NOT EXISTS t_currency( t_currency_id INTEGER PRIMARY KEY AUTOINCREMENT, name text, rate double );
CREATE TABLE IF NOT EXISTS t_inventory( t_inventory_id INTEGER PRIMARY KEY AUTOINCREMENT, t_product_1 INTEGER, count DOUBLE, price DOUBLE, refresh DATE );
CREATE TABLE IF NOT EXISTS t_invoice( t_invoice_id INTEGER PRIMARY KEY AUTOINCREMENT, year INTEGER, serialnumber INTEGER, reference TEXT, t_invoicestatus_1 INTEGER,
  fromname TEXT, fromzip TEXT, fromcity TEXT, fromplacename TEXT, t_placetype_1 INTEGER, fromhousenumber TEXT, frombuilding TEXT, fromstairway TEXT, fromfloor TEXT, fromdoor TEXT, fromtax TEXT, fromaccount TEXT, t_partner_1 INTEGER,
  toname TEXT, tozip TEXT, tocity TEXT, toplacename TEXT, t_placetype_2 INTEGER, tohousenumber TEXT, tobuilding TEXT, tostairway TEXT, tofloor TEXT, todoor TEXT, totax TEXT, toaccount TEXT, t_partner_2 INTEGER,
  created DATE, deadline DATE, compilance DATE, invoicecomment TEXT, t_payment_1 INTEGER, t_currency_1 INTEGER, sumnetto DOUBLE, sum DOUBLE, t_roundtype_1 INTEGER, settlement DOUBLE, t_invoice_1 INTEGER, novat INTEGER );
CREATE TABLE IF NOT EXISTS t_invoice2invoice( t_invoice2invoice_id INTEGER PRIMARY KEY AUTOINCREMENT, t_invoice_1 integer, t_invoice_2 integer, t_relationtype_1 integer );
CREATE TABLE IF NOT EXISTS t_invoiceitem( t_invoiceitem_id INTEGER PRIMARY KEY AUTOINCREMENT, t_invoice_1 INTEGER, t_service_1 INTEGER, t_product_1 INTEGER, productname TEXT, vtsz_szj TEXT, quantity DOUBLE, measurement TEXT, itemprice DOUBLE, value DOUBLE,
  vatrate TEXT, vatvalue DOUBLE, grossvalue DOUBLE, t_suite_1 INTEGER, t_measurement_1 INTEGER, t_vatrate_1 INTEGER, itemcomment TEXT, t_invoiceitem_1, groupname text );
CREATE TABLE IF NOT EXISTS t_invoicestatus( t_invoicestatus_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT );
CREATE TABLE IF NOT EXISTS t_measure( t_measure_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT collate hu, isproduct INTEGER DEFAULT 0, isservice INTEGER DEFAULT 0, issuite INTEGER DEFAULT 0 );
CREATE TABLE IF NOT EXISTS t_partner( t_partner_id INTEGER PRIMARY KEY AUTOINCREMENT, active INTEGER DEFAULT 1, vendor INTEGER, contractor INTEGER, buyer INTEGER, companyregno TEXT, name TEXT collate hu,
  zip TEXT, city TEXT, placename TEXT, housenumber TEXT, t_placetype_1 INTEGER, building TEXT, stairway TEXT, floor TEXT, door TEXT,
  lname TEXT, lzip TEXT, lcity TEXT, lplacename TEXT, lhousenumber TEXT, lbuilding TEXT, t_placetype_2 INTEGER, lstairway TEXT, lfloor TEXT, ldoor TEXT,
  phone TEXT, email TEXT, contact TEXT, taxnr TEXT, bankaccount TEXT, comment TEXT, t_payment_1 INTEGER, novat INTEGER default 0 );
CREATE TABLE IF NOT EXISTS t_payment( t_payment_id INTEGER PRIMARY KEY AUTOINCREMENT, name text, delay integer );
CREATE TABLE IF NOT EXISTS t_placetype( t_placetype_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT );
CREATE TABLE IF NOT EXISTS 't_product'( t_product_id INTEGER PRIMARY KEY AUTOINCREMENT, active INTEGER, name TEXT collate hu, description TEXT, vtsz TEXT, productnr TEXT, barcode TEXT,
  t_measure_1 INTEGER, t_vatrate_1 INTEGER, price DOUBLE, minstock INTEGER, inventory INTEGER DEFAULT 1 );
CREATE TABLE IF NOT EXISTS t_relationtype( t_relationtype_id INTEGER PRIMARY KEY AUTOINCREMENT, name text );
CREATE TABLE IF NOT EXISTS t_round( t_round_id INTEGER PRIMARY KEY AUTOINCREMENT, t_currency_1 INTEGER, t_payment_1 INTEGER, t_roundtype_1 INTEGER );
CREATE TABLE IF NOT EXISTS 't_roundtype'( t_roundtype_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT );
CREATE TABLE IF NOT EXISTS t_service( t_service_id INTEGER PRIMARY KEY AUTOINCREMENT, active INTEGER, name TEXT collate hu, description TEXT, szj TEXT, barcode TEXT, t_measure_1 INTEGER, t_vatrate_1 INTEGER, price DOUBLE, cost DOUBLE );
CREATE TABLE IF NOT EXISTS t_settings( t_settings_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, value TEXT );
CREATE TABLE IF NOT EXISTS t_settlement( t_settlement_id INTEGER primary key not null, date DATE, amount DOUBLE, accountnr TEXT, accountname TEXT, notice TEXT, t_invoice_1 INTEGER );
CREATE TABLE IF NOT EXISTS t_suite( t_suite_id INTEGER PRIMARY KEY AUTOINCREMENT, active INTEGER, name TEXT collate hu, description TEXT, szj TEXT, barcode TEXT, t_measure_1 INTEGER, t_vatrate_1 INTEGER, price DOUBLE, cost DOUBLE );
CREATE TABLE IF NOT EXISTS t_suiteitem( t_suiteitem_id INTEGER primary key not null, t_product_1 INTEGER, t_service_1 INTEGER, t_suite_1 INTEGER, quantity DOUBLE, t_suite_2 INTEGER );
CREATE TABLE IF NOT EXISTS t_vatrate( t_vatrate_id INTEGER PRIMARY KEY AUTOINCREMENT, name text, value double );
CREATE TRIGGER TR_INV_REF_INS AFTER INSERT ON T_INVOICE
WHEN new.t_invoicestatus_1 IN (151, 152, 153)
BEGIN
  UPDATE t_invoice SET serialnumber = max(1, coalesce((SELECT o.serialnumber + 1 FROM t_invoice o
      WHERE o.year = new.year AND o.serialnumber IS NOT NULL AND o.t_invoice_id <> new.t_invoice_id
        AND o.reference LIKE (SELECT replace(value, '.:N:.', '%') FROM t_settings WHERE name = 'ReferenceFormat' ORDER BY t_settings_id DESC LIMIT 1)
      ORDER BY o.serialnumber DESC LIMIT 1), 1))
    WHERE t_invoice_id = new.t_invoice_id;
  UPDATE t_invoice SET reference = (SELECT replace(value, '.:N:.', lpad(serialnumber, 6, '0')) FROM t_settings WHERE name = 'ReferenceFormat' ORDER BY t_settings_id DESC LIMIT 1)
    WHERE t_invoice_id = new.t_invoice_id;
END;
CREATE TRIGGER TR_INV_REF_UPD AFTER UPDATE OF t_invoicestatus_1 ON T_INVOICE
WHEN (new.t_invoicestatus_1 IN (151, 152, 153) AND (old.t_invoicestatus_1 IS NULL OR old.t_invoicestatus_1 NOT IN (151, 152, 153)))
  OR (new.t_invoicestatus_1 = 154 AND new.reference IS NULL)
BEGIN
  UPDATE t_invoice SET serialnumber = max(1, coalesce((SELECT o.serialnumber + 1 FROM t_invoice o
      WHERE o.year = new.year AND o.serialnumber IS NOT NULL AND o.t_invoice_id <> new.t_invoice_id
        AND o.reference LIKE (SELECT replace(value, '.:N:.', '%') FROM t_settings WHERE name = 'ReferenceFormat' ORDER BY t_settings_id DESC LIMIT 1)
      ORDER BY o.serialnumber DESC LIMIT 1), 1))
    WHERE t_invoice_id = new.t_invoice_id;
  UPDATE t_invoice SET reference = (SELECT replace(value, '.:N:.', lpad(serialnumber, 6, '0')) FROM t_settings WHERE name = 'ReferenceFormat' ORDER BY t_settings_id DESC LIMIT 1)
    WHERE t_invoice_id = new.t_invoice_id;
END;
CREATE TRIGGER TR_INV_DELETE AFTER DELETE ON T_INVOICE
BEGIN
  DELETE FROM t_invoiceitem WHERE t_invoice_1 = old.t_invoice_id;
END;
CREATE TRIGGER TR_INV_STAT_UPD AFTER UPDATE OF t_invoicestatus_1 ON T_INVOICE
WHEN new.t_invoicestatus_1 = 452
BEGIN
  UPDATE t_invoice SET t_invoicestatus_1 = t_invoicestatus_1 + 1000
    WHERE t_invoicestatus_1 IN (101, 102, 103) AND t_invoice_id IN (SELECT t_invoice_1 FROM t_invoiceitem
      WHERE t_invoiceitem_1 IN (SELECT t_invoiceitem_id FROM t_invoiceitem WHERE t_invoice_1 = new.t_invoice_id));
  DELETE FROM t_invoiceitem
    WHERE t_invoice_1 IN (SELECT t_invoice_id FROM t_invoice WHERE t_invoicestatus_1 IN (1101, 1102, 1103))
      AND t_invoiceitem_1 IN (SELECT t_invoiceitem_id FROM t_invoiceitem WHERE t_invoice_1 = new.t_invoice_id);
  UPDATE t_invoice SET t_invoicestatus_1 = t_invoicestatus_1 - 1000 WHERE t_invoicestatus_1 IN (1101, 1102, 1103);
END;
CREATE TRIGGER TR_PROD_DELETE AFTER DELETE ON T_PRODUCT
BEGIN
  UPDATE t_invoiceitem SET t_product_1 = NULL WHERE t_product_1 = old.t_product_id;
END;
CREATE TRIGGER TR_SERV_DELETE AFTER DELETE ON T_SERVICE
BEGIN
  UPDATE t_invoiceitem SET t_service_1 = NULL WHERE t_service_1 = old.t_service_id;
END;
CREATE TRIGGER TR_SUITE_DELETE AFTER DELETE ON T_SUITE
BEGIN
  UPDATE t_invoiceitem SET t_suite_1 = NULL WHERE t_suite_1 = old.t_suite_id;
END;
CREATE TRIGGER TR_SETTLEMENT_INS AFTER INSERT ON T_SETTLEMENT
BEGIN
  UPDATE t_invoice SET settlement = (SELECT sum(amount) FROM t_settlement WHERE t_invoice_1 = new.t_invoice_1) WHERE t_invoice_id = new.t_invoice_1;
END;
CREATE TRIGGER TR_SETTLEMENT_UPD AFTER UPDATE ON T_SETTLEMENT
BEGIN
  UPDATE t_invoice SET settlement = (SELECT sum(amount) FROM t_settlement WHERE t_invoice_1 = t_invoice.t_invoice_id)
    WHERE t_invoice_id IN (new.t_invoice_1, old.t_invoice_1);
END;
CREATE TRIGGER TR_SETTLEMENT_DEL AFTER DELETE ON T_SETTLEMENT
BEGIN
  UPDATE t_invoice SET settlement = (SELECT sum(amount) FROM t_settlement WHERE t_invoice_1 = old.t_invoice_1) WHERE t_invoice_id = old.t_invoice_1;
END;
CREATE VIEW v_currency AS SELECT c.*, (SELECT count(*) FROM t_settings s WHERE s.value = c.name) _cnt FROM t_currency c;
CREATE VIEW v_currencypairs AS SELECT t_currency_id, name FROM t_currency;
CREATE VIEW v_inventory AS SELECT p.t_product_id, p.name productname,
    '[' || p.minstock || '] ' || coalesce(i.count, 'nincs adat') || ' ' || m.name inventory,
    p.price || ' ' || coalesce((SELECT value FROM t_settings WHERE name = 'InvoiceCurrency'), '-') price,
    coalesce(i.price || ' ' || (SELECT value FROM t_settings WHERE name = 'InvoiceCurrency'), 'nincs adat') lastprice,
    v.name vatrate, coalesce(i.refresh, 'nincs adat') lastcollect, p.barcode, p.vtsz, p.description, p.active _active
  FROM t_product p LEFT JOIN t_inventory i ON i.t_product_1 = p.t_product_id
    LEFT JOIN t_measure m ON p.t_measure_1 = m.t_measure_id LEFT JOIN t_vatrate v ON p.t_vatrate_1 = v.t_vatrate_id
  ORDER BY productname;
CREATE VIEW v_measure AS SELECT t_measure_id, name,
    (SELECT count(*) FROM t_product WHERE t_measure_1 = m.t_measure_id) + (SELECT count(*) FROM t_service WHERE t_measure_1 = m.t_measure_id)
    + (SELECT count(*) FROM t_suite WHERE t_measure_1 = m.t_measure_id) _cnt
  FROM t_measure m ORDER BY name COLLATE hu;
CREATE VIEW v_measurepairs AS SELECT t_measure_id, name FROM t_measure;
CREATE VIEW v_payment AS SELECT p.*, (SELECT count(*) FROM t_partner WHERE t_payment_1 = p.t_payment_id) _cnt FROM t_payment p;
CREATE VIEW v_paymentpairs AS SELECT t_payment_id, name FROM t_payment;
CREATE VIEW v_placetype AS SELECT pt.*,
    (SELECT count(*) FROM t_partner WHERE t_placetype_1 = pt.t_placetype_id OR t_placetype_2 = pt.t_placetype_id) _cnt
  FROM t_placetype pt;
CREATE VIEW v_placetypepairs AS SELECT t_placetype_id, name FROM t_placetype ORDER BY name COLLATE hu;
CREATE VIEW v_suiteitems AS SELECT si.*, coalesce(p.name, s.name, su.name) name
  FROM t_suiteitem si LEFT JOIN t_product p ON si.t_product_1 = p.t_product_id
    LEFT JOIN t_service s ON si.t_service_1 = s.t_service_id LEFT JOIN t_suite su ON si.t_suite_1 = su.t_suite_id;
CREATE VIEW v_vatrate AS SELECT t_vatrate_id, name, value,
    (SELECT count(*) FROM t_product WHERE t_vatrate_1 = v.t_vatrate_id) + (SELECT count(*) FROM t_service WHERE t_vatrate_1 = v.t_vatrate_id)
    + (SELECT count(*) FROM t_suite WHERE t_vatrate_1 = v.t_vatrate_id) _cnt
  FROM t_vatrate v ORDER BY value;
CREATE VIEW v_vatratepairs AS SELECT t_vatrate_id, name FROM t_vatrate;
CREATE VIEW v_vatratevalues AS SELECT t_vatrate_id, name, value FROM t_vatrate;
)sql";

// Ids are written out because other rows and the triggers refer to them: a changed status id would
// need the same change in the triggers, and t_round points to currencies, payments and round types
// by id. HUF (1) has two rounding rows, one for cash (3) with rounding to 5 and one without a
// payment, to whole numbers. A second run fails on the primary keys. No trigger fires on these
// tables, so the inserts don't depend on each other's order. AUTOINCREMENT continues above the
// highest id, so the next currency gets 8 and the gap at 5 stays.
const char* const initialDataScript = R"sql(INSERT INTO _session (id, sql, runlevel, fatal) VALUES ('1', 'select icu_load_collation(''hu_HU'', ''hu'')', '1', '1');
INSERT INTO t_currency (t_currency_id, name, rate) VALUES ('1', 'HUF', '1.0');
INSERT INTO t_currency (t_currency_id, name, rate) VALUES ('2', 'EUR', '293.0');
INSERT INTO t_currency (t_currency_id, name, rate) VALUES ('3', 'USD', '224.0');
INSERT INTO t_currency (t_currency_id, name, rate) VALUES ('4', 'CZK', '10.0');
INSERT INTO t_currency (t_currency_id, name, rate) VALUES ('6', 'GBP', '333.0');
INSERT INTO t_currency (t_currency_id, name, rate) VALUES ('7', 'JPY', '2.26');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('100', 'Kimenő számlák');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('101', 'Szerkesztés alatt');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('102', 'Sztornó (előzetes)');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('103', 'Helyesbítő (előzetes)');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('151', 'Rögzített');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('152', 'Rögzített sztornó');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('153', 'Rögzített helyesbítő');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('200', 'Bejövő számlák');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('201', 'Bejövő számla szerkesztés alatt');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('251', 'Rögzített bejövő számla');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('300', 'Ajánlatok');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('301', 'Ajánlat szerkesztés alatt');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('351', 'Rögzített ajánlat');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('400', 'Szállító iratok');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('401', 'Szállítólevél szerkesztés alatt');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('451', 'Rögzített szállítólevél');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('452', 'Visszavont szállítólevél');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('1101', 'Visszavonandó szállítólevélből tételt tartalmazó (előzetes) kimenő');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('1102', 'Visszavonandó szállítólevélből tételt tartalmazó (előzetes) sztornó');
INSERT INTO t_invoicestatus (t_invoicestatus_id, name) VALUES ('1103', 'Visszavonandó szállítólevélből tételt tartalmazó (előzetes) helyesbítő');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('2', 'nap', '0', '1', '0');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('3', 'óra', '0', '1', '0');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('7', 'hét', '0', '1', '0');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('9', 'db', '1', '0', '1');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('12', 'liter', '1', '0', '0');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('13', 'doboz', '1', '0', '1');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('19', 'pár', '1', '0', '0');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('25', 'km', '0', '1', '1');
INSERT INTO t_measure (t_measure_id, name, isproduct, isservice, issuite) VALUES ('26', 'kg', '1', '0', '0');
INSERT INTO t_payment (t_payment_id, name, delay) VALUES ('2', 'Átutalás', '8');
INSERT INTO t_payment (t_payment_id, name, delay) VALUES ('3', 'Készpénz', '0');
INSERT INTO t_payment (t_payment_id, name, delay) VALUES ('4', 'Csekk', '5');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('1', 'utca');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('2', 'tér');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('3', 'út');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('4', 'köz');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('5', 'rakpart');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('6', 'sor');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('7', 'dűlő');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('8', 'kanyar');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('9', 'lejtő');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('10', 'sétány');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('11', 'hegy');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('12', 'major');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('13', 'HRSZ');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('14', 'liget');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('15', 'körút');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('16', 'körtér');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('17', 'sarok');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('18', 'völgy');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('19', 'zug');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('20', 'katlan');
INSERT INTO t_placetype (t_placetype_id, name) VALUES ('21', 'Pf.');
INSERT INTO t_relationtype (t_relationtype_id, name) VALUES ('1000', 'Szállítólevél->Számla');
INSERT INTO t_round (t_round_id, t_currency_1, t_payment_1, t_roundtype_1) VALUES ('1', '1', NULL, '1');
INSERT INTO t_round (t_round_id, t_currency_1, t_payment_1, t_roundtype_1) VALUES ('2', '1', '3', '2');
INSERT INTO t_round (t_round_id, t_currency_1, t_payment_1, t_roundtype_1) VALUES ('3', '2', NULL, '4');
INSERT INTO t_round (t_round_id, t_currency_1, t_payment_1, t_roundtype_1) VALUES ('6', '4', NULL, '4');
INSERT INTO t_roundtype (t_roundtype_id, name) VALUES ('1', 'egész számra');
INSERT INTO t_roundtype (t_roundtype_id, name) VALUES ('2', '5-ös kerekítés');
INSERT INTO t_roundtype (t_roundtype_id, name) VALUES ('3', 'egy tizedesjegy');
INSERT INTO t_roundtype (t_roundtype_id, name) VALUES ('4', 'két tizedesjegy');
INSERT INTO t_settings (t_settings_id, name, value) VALUES ('1', 'ReferenceFormat', '2015/.:N:.');
INSERT INTO t_settings (t_settings_id, name, value) VALUES ('2', 'InvoiceCurrency', 'HUF');
INSERT INTO t_settings (t_settings_id, name, value) VALUES ('4', 'DBVersion', '20090804');
INSERT INTO t_settings (t_settings_id, name, value) VALUES ('5', 'LIVEMODE', '0');
INSERT INTO t_vatrate (t_vatrate_id, name, value) VALUES ('8', '25%', '25.0');
INSERT INTO t_vatrate (t_vatrate_id, name, value) VALUES ('9', '0%', '0.0');
INSERT INTO t_vatrate (t_vatrate_id, name, value) VALUES ('10', '20%', '20.0');
INSERT INTO t_vatrate (t_vatrate_id, name, value) VALUES ('14', 'Mentes', '0.0');
INSERT INTO t_vatrate (t_vatrate_id, name, value) VALUES ('15', '27%', '27.0');
)sql";

}
