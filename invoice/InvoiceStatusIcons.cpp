#include "InvoiceStatusIcons.h"
#include "Tobrel.h"

namespace Korvane {

InvoiceStatusIcons::InvoiceStatusIcons(Tobrel* app) : app(app) {}

FX::FXIcon* InvoiceStatusIcons::getIconForStatus(unsigned int status) const {
  switch (status) {
    case 101: case 701: return app->icon_outgoingopened;
    case 102: return app->icon_outgoingopenedstorno;
    case 103: return app->icon_outgoingopenedmodify;
    case 104: case 303: return app->icon_advanceopened;
    case 151: case 750: return app->icon_outgoing;
    case 152: return app->icon_outgoingstorno;
    case 153: return app->icon_outgoingmodify;
    case 154: case 353: case 733: return app->icon_advance;
    case 201: case 501: case 502: return app->icon_incomingopened;
    case 202: return app->icon_incomingtransferopened;
    case 251: case 551: case 552: case 720: case 760: case 761: return app->icon_incoming;
    case 252: case 721: return app->icon_incomingtransfer;
    case 300: case 351: case 352: case 730: case 732: return app->icon_outgoingoffer;
    case 301: case 302: case 731: return app->icon_outgoingopenedoffer;
    case 401: return app->icon_transferopened;
    case 451: case 740: return app->icon_transfer;
    case 452: return app->icon_transferstorno;
    case 601: return app->icon_ownuseopened;
    case 651: case 770: return app->icon_ownuse;
    case 801: return app->icon_outgoingproduct;
    default: return nullptr;
  }
}

}
