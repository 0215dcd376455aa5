/*
 * Maps an editor command to one row of a fixed table and applies that row to a copy of the source
 * document. forCommand finds the row; derive copies the source under the row's status and then
 * strips what the row's bits name.
 */
#include "FollowUps.h"

#include "Invoice.h"
#include "InvoiceDataWindow.h"
#include "Partner.h"

namespace Korvane {
namespace FollowUps {

namespace {

const unsigned ALL_DATES = CREATED | FULFILMENT | DEADLINE;

const FollowUp followUps[] = {
  {InvoiceDataWindow::ID_NEW_INVOICE, 101, ALL_DATES, DELIVERY_LINES | ADVANCE_LINES, false},
  {InvoiceDataWindow::ID_NEW_OFFER, 301, ALL_DATES, 0, false},
  {InvoiceDataWindow::ID_NEW_CORRECTION, 103, CREATED | DEADLINE, 0, false},
  {InvoiceDataWindow::ID_NEW_STORNO, 102, CREATED | DEADLINE, 0, false},
  {InvoiceDataWindow::ID_NEW_INCOMING, 201, ALL_DATES, DELIVERY_LINES, false},
  {InvoiceDataWindow::ID_NEW_DELIVERY, 401, ALL_DATES, 0, false},
  {InvoiceDataWindow::ID_NEW_INCOMING_DELIVERY, 202, ALL_DATES, 0, false},
  {InvoiceDataWindow::ID_NEW_ORDER, 501, ALL_DATES, 0, true},
  {InvoiceDataWindow::ID_NEW_ORDER_CONFIRMATION, 502, ALL_DATES, 0, false},
  {InvoiceDataWindow::ID_NEW_PROFORMA, 302, ALL_DATES, 0, false},
};

}

const FollowUp* forCommand(FX::FXSelector command) {
  for (const FollowUp& followUp : followUps)
    if (followUp.command == command) return &followUp;
  return nullptr;
}

Invoice* derive(const Invoice& source, const FollowUp& followUp) {
  Invoice* copy = new Invoice(source, Invoice::STATUS_TYPE(followUp.status));
  // Each bit is tested on its own: the rows for 102 and 103 carry only CREATED | DEADLINE, so
  // those copies keep the source's fulfilment date.
  if (followUp.clearedFields & CREATED) copy->created = "";
  if (followUp.clearedFields & FULFILMENT) copy->compilance = "";
  if (followUp.clearedFields & DEADLINE) copy->deadline = "";
  if (followUp.removedLines & DELIVERY_LINES) copy->clearInvoiceItems(InvoiceItem::SOURCE_DELIVERY);
  if (followUp.removedLines & ADVANCE_LINES) copy->clearInvoiceItems(InvoiceItem::SOURCE_ADVANCE);
  // Tests the source's status because the copy already has the new one. The copy owns its
  // partners, so each is deleted before a blank one takes its place.
  if (followUp.emptyPartnersOfProForma && source.status == Invoice::PROFORMA) {
    delete copy->seller;
    copy->seller = new Partner(-1);
    delete copy->buyer;
    copy->buyer = new Partner(-1);
  }
  return copy;
}

}
}
