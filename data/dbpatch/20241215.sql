-- The documents of one catalogue item or one partner are found without
-- reading every line or every document.
CREATE INDEX IF NOT EXISTS idx_t_invoiceitem_product1 ON t_invoiceitem (t_product_1);
CREATE INDEX IF NOT EXISTS idx_t_invoiceitem_service1 ON t_invoiceitem (t_service_1);
CREATE INDEX IF NOT EXISTS idx_t_invoiceitem_suite1 ON t_invoiceitem (t_suite_1);
CREATE INDEX IF NOT EXISTS idx_t_invoice_partner1 ON t_invoice (t_partner_1);

DELETE FROM t_settings WHERE name = 'DBVersion';
INSERT INTO t_settings (name, value) VALUES ('DBVersion', '20241215');
