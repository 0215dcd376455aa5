-- An issued document keeps its number: the numbering runs only when a
-- document becomes issued, not when an issued one is saved again. The index
-- keeps the look-up of the year's last number short however many documents
-- the year has.
DROP TRIGGER IF EXISTS TR_INV_REF_INS;
DROP TRIGGER IF EXISTS TR_INV_REF_UPD;
DROP TRIGGER IF EXISTS TR_SETTLEMENT_UPD;

CREATE INDEX IF NOT EXISTS idx_t_invoice_year_serialnumber ON t_invoice (year, serialnumber);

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
WHEN new.t_invoicestatus_1 IN (151, 152, 153) AND (old.t_invoicestatus_1 IS NULL OR old.t_invoicestatus_1 NOT IN (151, 152, 153))
BEGIN
  UPDATE t_invoice SET serialnumber = max(1, coalesce((SELECT o.serialnumber + 1 FROM t_invoice o
      WHERE o.year = new.year AND o.serialnumber IS NOT NULL AND o.t_invoice_id <> new.t_invoice_id
        AND o.reference LIKE (SELECT replace(value, '.:N:.', '%') FROM t_settings WHERE name = 'ReferenceFormat' ORDER BY t_settings_id DESC LIMIT 1)
      ORDER BY o.serialnumber DESC LIMIT 1), 1))
    WHERE t_invoice_id = new.t_invoice_id;
  UPDATE t_invoice SET reference = (SELECT replace(value, '.:N:.', lpad(serialnumber, 6, '0')) FROM t_settings WHERE name = 'ReferenceFormat' ORDER BY t_settings_id DESC LIMIT 1)
    WHERE t_invoice_id = new.t_invoice_id;
END;

-- A settlement moved to another document is taken off the one it left.
CREATE TRIGGER TR_SETTLEMENT_UPD AFTER UPDATE ON T_SETTLEMENT
BEGIN
  UPDATE t_invoice SET settlement = (SELECT sum(amount) FROM t_settlement WHERE t_invoice_1 = t_invoice.t_invoice_id)
    WHERE t_invoice_id IN (new.t_invoice_1, old.t_invoice_1);
END;

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20200630');
