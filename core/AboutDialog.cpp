/*
 * Builds the whole about box in its constructor: a title line, a tab book with three pages and an
 * OK button. The widgets are created with new and not kept, because FOX parent windows delete
 * their children. Nothing is refreshed later; the texts are those of the moment the dialog was
 * made.
 */
#include "AboutDialog.h"

#include "FXSelectableLabel.h"
#include "KorvaneVersion.h"
#include "Tobrel.h"

#include <libintl.h>
#include <sqlite3.h>

namespace Korvane {

AboutDialog::AboutDialog(FX::FXWindow* owner)
    : FX::FXDialogBox(owner, gettext("A programról"), FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_RESIZE, 0, 0, 0, 0,
                      10, 10, 10, 10, 4, 4) {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);

  FX::FXHorizontalFrame* title = new FX::FXHorizontalFrame(frame, 0, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0);
  FX::FXLabel* name = new FX::FXLabel(title, "Zentrik Korvane");
  // Without a bold font the label simply keeps the default one.
  if (app->boldFont) name->setFont(app->boldFont);
  new FX::FXLabel(title, FX::FXStringFormat(" (%s - \"%s\") %s ", VERSION, BUILD_NUMBER, BUILD_KIND));

  FX::FXTabBook* tabs = new FX::FXTabBook(frame, nullptr, 0, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
  const FX::FXuint page = FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;

  // A tab book takes its children in pairs, a tab item and then its page, so each item must be
  // created directly before its frame.
  new FX::FXTabItem(tabs, gettext("Névjegy"));
  FX::FXVerticalFrame* about = new FX::FXVerticalFrame(tabs, page, 0, 0, 0, 0, 10, 10, 10, 10);
  new FX::FXLabel(about, gettext("Számlázó és készletnyilvántartó program"), nullptr, FX::LAYOUT_FILL_X);
  new FX::FXLabel(about, gettext("Linuxra és Windowsra"), nullptr, FX::LAYOUT_FILL_X);

  new FX::FXTabItem(tabs, gettext("Kapcsolat"));
  FX::FXVerticalFrame* contact = new FX::FXVerticalFrame(tabs, page, 0, 0, 0, 0, 4, 4, 4, 4);
  FX::FXMatrix* matrix = new FX::FXMatrix(contact, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4,
                                          4, 4);
  const char* const labels[] = {gettext("Email:"), gettext("Telefon:"), gettext("Web:")};
  const char* const values[] = {MAKER_EMAIL, MAKER_PHONE, MAKER_CONTACT_PAGE};
  // Two columns fill row by row, so each label must be followed by its value; both arrays need the
  // same order.
  for (int i = 0; i < 3; i++) {
    new FX::FXLabel(matrix, labels[i], nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X);
    new FXExt::FXSelectableLabel(matrix, values[i], FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
  }

  new FX::FXTabItem(tabs, gettext("Technikai információk"));
  FX::FXVerticalFrame* technical = new FX::FXVerticalFrame(tabs, page, 0, 0, 0, 0, 10, 10, 10, 10);
  // The FOX numbers come from the headers used at compile time, whereas the SQLite version is
  // asked of the library at run time.
  new FX::FXLabel(technical, FX::FXStringFormat(gettext("Készült a FOX Toolkit (%d.%d.%d verzió) alkalmazásával."),
                                                FOX_MAJOR, FOX_MINOR, FOX_LEVEL));
  new FX::FXLabel(technical, FX::FXStringFormat(gettext("SQLite verzió: %s"), sqlite3_libversion()));
  // Date and time are those of compiling this source file, so rebuilding only other files leaves
  // them unchanged.
  new FX::FXLabel(technical, FX::FXStringFormat(gettext("Fordítás időpontja: %s %s"), __DATE__, __TIME__));

  new FX::FXHorizontalSeparator(frame, FX::SEPARATOR_GROOVE | FX::LAYOUT_FILL_X);
  FX::FXHorizontalFrame* buttons = new FX::FXHorizontalFrame(frame, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  // ID_ACCEPT is handled by FXDialogBox itself, which closes the dialog, so this class needs no
  // message map.
  new FX::FXButton(buttons, gettext("&OK"), nullptr, this, ID_ACCEPT,
                   FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::FRAME_RAISED | FX::FRAME_THICK | FX::LAYOUT_RIGHT, 0, 0,
                   0, 0, 20, 20, 2, 2);
}

}
