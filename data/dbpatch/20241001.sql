-- An advance invoice issued without a number of its own takes the next
-- number of the yearly sequence of the invoices, stornos and corrections.
DROP TRIGGER IF EXISTS TR_INV_REF_UPD;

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

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20241001');
