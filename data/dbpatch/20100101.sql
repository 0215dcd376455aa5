-- Countries, bank accounts and advance balances; EU VAT numbers, countries,
-- currencies and change stamps on the records; the document statuses that
-- came after the first version.
CREATE TABLE t_country( t_country_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT collate hu, countrycode TEXT, active INTEGER DEFAULT 1, iseu INTEGER DEFAULT 0, user TEXT );
CREATE TABLE t_bankaccount( t_bankaccount_id INTEGER PRIMARY KEY AUTOINCREMENT, t_partner_1 INTEGER, bankaccount TEXT, info TEXT, t_currency_1 INTEGER, memo TEXT );
CREATE TABLE t_advance( t_advance_id INTEGER PRIMARY KEY AUTOINCREMENT, t_invoice_1 INTEGER, value DOUBLE );

ALTER TABLE t_invoice ADD COLUMN fromeutax TEXT;
ALTER TABLE t_invoice ADD COLUMN toeutax TEXT;
ALTER TABLE t_invoice ADD COLUMN t_country_1 INTEGER;
ALTER TABLE t_invoice ADD COLUMN t_country_2 INTEGER;
ALTER TABLE t_invoice ADD COLUMN currencyrate DOUBLE;
ALTER TABLE t_invoice ADD COLUMN language TEXT;

ALTER TABLE t_invoiceitem ADD COLUMN pricetype INTEGER;
ALTER TABLE t_invoiceitem ADD COLUMN novat INTEGER;

ALTER TABLE t_partner ADD COLUMN t_country_1 INTEGER;
ALTER TABLE t_partner ADD COLUMN t_country_2 INTEGER;
ALTER TABLE t_partner ADD COLUMN eutaxnr TEXT;
ALTER TABLE t_partner ADD COLUMN entrepreneur INTEGER;
ALTER TABLE t_partner ADD COLUMN language TEXT;
ALTER TABLE t_partner ADD COLUMN updated TIMESTAMP;
ALTER TABLE t_partner ADD COLUMN user TEXT;

ALTER TABLE t_product ADD COLUMN t_currency_1 INTEGER;
ALTER TABLE t_product ADD COLUMN updated TIMESTAMP;
ALTER TABLE t_product ADD COLUMN user TEXT;

ALTER TABLE t_service ADD COLUMN t_currency_1 INTEGER;
ALTER TABLE t_service ADD COLUMN vat46 INTEGER;
ALTER TABLE t_service ADD COLUMN user TEXT;

ALTER TABLE t_suite ADD COLUMN t_currency_1 INTEGER;
ALTER TABLE t_suite ADD COLUMN user TEXT;

ALTER TABLE t_inventory ADD COLUMN t_invoiceitem_1 INTEGER;

ALTER TABLE t_measure ADD COLUMN user TEXT;
ALTER TABLE t_placetype ADD COLUMN user TEXT;
ALTER TABLE t_round ADD COLUMN user TEXT;
ALTER TABLE t_vatrate ADD COLUMN user TEXT;

INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (104, 'Előlegszámla szerkesztés alatt');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (154, 'Előlegszámla');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (202, 'Bejövő szállítólevél szerkesztés alatt');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (252, 'Rögzített bejövő szállítólevél');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (302, 'Pro forma szerkesztés alatt');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (303, 'Előlegbekérő szerkesztés alatt');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (352, 'Rögzített pro forma');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (353, 'Rögzített előlegbekérő');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (501, 'Megrendelés szerkesztés alatt');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (502, 'Visszaigazolás szerkesztés alatt');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (551, 'Rögzített megrendelés');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (552, 'Visszaigazolt megrendelés');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (601, 'Beszerzés saját célra szerkesztés alatt');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (651, 'Rögzített beszerzés saját célra');
INSERT OR IGNORE INTO t_invoicestatus (t_invoicestatus_id, name) VALUES (801, 'Termék kiadása');

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20100101');
