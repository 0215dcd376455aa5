#ifndef KORVANE_CATALOGUEWINDOWS_H
#define KORVANE_CATALOGUEWINDOWS_H

// Every catalogue window: the lists, the lookup-table editors and the record
// editors that the main window opens.
#include "BaseDataWindows.h"
#include "CatalogueListWindows.h"
#include "PartnerDataWindow.h"
#include "ProductDataWindow.h"
#include "ServiceDataWindow.h"
#include "SuiteDataWindow.h"

#endif
