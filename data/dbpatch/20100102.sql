-- The later columns of the payment modes. A plug-in that declares the table
-- may have added them already; this script then stops at its first line and
-- the next script moves the version on.
ALTER TABLE t_payment ADD COLUMN updated TIMESTAMP;
ALTER TABLE t_payment ADD COLUMN user TEXT;
ALTER TABLE t_payment ADD COLUMN nav TEXT;

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20100102');
