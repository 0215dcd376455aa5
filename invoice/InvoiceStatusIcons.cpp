/*
 * Answers a document status code with an icon that the application object already holds. The
 * pointer is read from the application at each call, so nothing is created or copied here.
 */
#include "InvoiceStatusIcons.h"

#include "Invoice.h"
#include "Tobrel.h"

namespace Korvane {

// The application is kept as a plain pointer and used without a check, so it must not be null and
// must outlive this object.
InvoiceStatusIcons::InvoiceStatusIcons(Tobrel* app) : app(app) {}

FX::FXIcon* InvoiceStatusIcons::getIconForStatus(unsigned int status) const {
  switch (status) {
    // A LIST_ code shares the case of the documents it groups, so both show the same icon.
    case Invoice::OPEN_INVOICE: case Invoice::LIST_OPEN_INVOICES: return app->icon_outgoingopened;
    case Invoice::OPEN_STORNO: return app->icon_outgoingopenedstorno;
    case Invoice::OPEN_CORRECTION: return app->icon_outgoingopenedmodify;
    case Invoice::OPEN_ADVANCE: case Invoice::OPEN_ADVANCE_REQUEST: return app->icon_advanceopened;
    case Invoice::INVOICE: case Invoice::LIST_INVOICES: return app->icon_outgoing;
    case Invoice::STORNO: return app->icon_outgoingstorno;
    case Invoice::CORRECTION: return app->icon_outgoingmodify;
    case Invoice::ADVANCE: case Invoice::ADVANCE_REQUEST: case Invoice::LIST_ADVANCE_REQUESTS:
      return app->icon_advance;
    // Open orders and order confirmations share the icon of open incoming invoices, whereas an
    // open incoming delivery has its own.
    case Invoice::OPEN_INCOMING: case Invoice::OPEN_ORDER: case Invoice::OPEN_ORDER_CONFIRMATION:
      return app->icon_incomingopened;
    case Invoice::OPEN_INCOMING_DELIVERY: return app->icon_incomingtransferopened;
    case Invoice::INCOMING: case Invoice::ORDER: case Invoice::ORDER_CONFIRMATION: case Invoice::LIST_INCOMING:
    case Invoice::LIST_ORDERS: case Invoice::LIST_CONFIRMATIONS:
      return app->icon_incoming;
    case Invoice::INCOMING_DELIVERY: case Invoice::LIST_INCOMING_DELIVERIES: return app->icon_incomingtransfer;
    case Invoice::OFFERS: case Invoice::OFFER: case Invoice::PROFORMA: case Invoice::LIST_OFFERING: case Invoice::LIST_OFFERS:
      return app->icon_outgoingoffer;
    case Invoice::OPEN_OFFER: case Invoice::OPEN_PROFORMA: case Invoice::LIST_OPEN_OFFERS: return app->icon_outgoingopenedoffer;
    case Invoice::OPEN_DELIVERY: return app->icon_transferopened;
    case Invoice::DELIVERY: case Invoice::LIST_DELIVERIES: return app->icon_transfer;
    case Invoice::REVOKED_DELIVERY: return app->icon_transferstorno;
    case Invoice::OPEN_OWN_USE: return app->icon_ownuseopened;
    case Invoice::OWN_USE: case Invoice::LIST_OWN_USE: return app->icon_ownuse;
    case Invoice::PRODUCT_ISSUE: return app->icon_outgoingproduct;
    // A code without a case gives null, and callers have to be ready for that.
    default: return nullptr;
  }
}

}
