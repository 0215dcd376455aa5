-- Look-ups that follow a document's partner, base document, lines and
-- settlements, and the last numbered document, stay short however many
-- documents the books hold.
CREATE INDEX IF NOT EXISTS idx_t_invoice_partner2_deadline ON t_invoice (t_partner_2, deadline);
CREATE INDEX IF NOT EXISTS idx_t_invoice_status_reference ON t_invoice (t_invoicestatus_1, reference);
CREATE INDEX IF NOT EXISTS idx_t_invoice_base ON t_invoice (t_invoice_1);
CREATE INDEX IF NOT EXISTS idx_t_invoiceitem_invoice ON t_invoiceitem (t_invoice_1);
CREATE INDEX IF NOT EXISTS idx_t_invoiceitem_source ON t_invoiceitem (t_invoiceitem_1);
CREATE INDEX IF NOT EXISTS idx_t_settlement_invoice ON t_settlement (t_invoice_1);

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20240903');
