-- The postal-box abbreviation is written with its dot, as on an address.
UPDATE t_placetype SET name = 'Pf.' WHERE t_placetype_id = 21 AND name = 'Pf';

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20240901');
