/*
 * Lets the user enter the bounds and the file, then runs the export and reports how it ended. The
 * constructor ties each input to a string in data through a data target, so the typed values are
 * in place when the dialog closes. execute then passes data to exportAuditData and shows either
 * the path of the file or the reasons for the failure.
 */
#include "NAVReportWindow.h"

#include "FXDateInput.h"
#include "FXFileField.h"
#include "FXPrompt.h"
#include "FXScreenFit.h"
#include "FXWaitCursor.h"
#include "NAVReportTexts.h"
#include "Tobrel.h"

#include <algorithm>
#include <ctime>

namespace Korvane {
namespace Plugin {
namespace NAVReport {

FXIMPLEMENT(Window, FX::FXDialogBox, nullptr, 0)

namespace {

const FX::FXuint FIELD = FX::FRAME_SUNKEN | FX::FRAME_THICK;

// The refused values an error box names, so that it stays on the screen.
const size_t NAMED_FAULTS = 20;

// The expanded name must fit into 64 bytes with its terminator; the preset format gives 23
// characters. The name is then made absolute against the current directory.
FX::FXString timeStamped(const char* format) {
  char name[64];
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  strftime(name, sizeof name, format, &local);
  return FX::FXPath::absolute(name);
}

}

Window::Window(Tobrel* app)
    : FX::FXDialogBox(app, translate("Adóhatósági ellenőrzés adatszolgáltatás"), FX::DECOR_TITLE | FX::DECOR_BORDER, 0,
                      0, 400, 0, 10, 10, 10, 10, 4, 4),
      app(app) {
  data.file = timeStamped("nav-%Y%m%d-%H%M%S.xml");
  // Children are packed in order: the buttons take the bottom edge, the separator goes above them,
  // and the frame fills what is left.
  FX::FXHorizontalFrame* buttons =
      new FX::FXHorizontalFrame(this, FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 0,
                                0, 0, 0);
  new FX::FXButton(buttons, translate("&Mégsem"), nullptr, this, ID_CANCEL,
                   FX::BUTTON_NORMAL | FX::LAYOUT_RIGHT);
  new FX::FXButton(buttons, translate("&OK"), nullptr, this, ID_ACCEPT,
                   FX::BUTTON_NORMAL | FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT | FX::LAYOUT_RIGHT);
  new FX::FXHorizontalSeparator(this, FX::SEPARATOR_GROOVE | FX::LAYOUT_SIDE_BOTTOM | FX::LAYOUT_FILL_X);

  FX::FXVerticalFrame* frame = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // The matrix fills its two columns row by row, so each label must be followed directly by its
  // control; a pair of bounds shares one cell through a frame.
  FX::FXMatrix* grid = new FX::FXMatrix(frame, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 6, 4);
  // FOX widgets do not own their target, so the window keeps each one in targets. A target refers
  // to the string itself, which therefore has to stay in data as long as the target is used.
  auto bind = [this](FX::FXString& text) {
    FX::FXDataTarget* target = new FX::FXDataTarget(text);
    targets.append(target);
    return target;
  };
  new FX::FXLabel(grid, translate("Sorszám:"), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  FX::FXHorizontalFrame* numbers = new FX::FXHorizontalFrame(grid, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  minInvoice = new FX::FXTextField(numbers, 16, bind(data.minInvoice), FX::FXDataTarget::ID_VALUE, FIELD);
  maxInvoice = new FX::FXTextField(numbers, 16, bind(data.maxInvoice), FX::FXDataTarget::ID_VALUE, FIELD);
  new FX::FXLabel(grid, translate("Dátum:"), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  FX::FXHorizontalFrame* dates = new FX::FXHorizontalFrame(grid, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  minDate = new FXExt::FXDateInput(dates, nullptr, bind(data.minDate), FX::FXDataTarget::ID_VALUE, FIELD);
  maxDate = new FXExt::FXDateInput(dates, nullptr, bind(data.maxDate), FX::FXDataTarget::ID_VALUE, FIELD);
  new FX::FXLabel(grid, translate("Fájl:"), nullptr, FX::JUSTIFY_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_Y);
  file = new FXExt::FXFileField(grid, translate("XML Fájlok (*.xml)\nMinden fájl (*.*)"), bind(data.file),
                                FX::FXDataTarget::ID_VALUE, FX::LAYOUT_FILL_X, FXExt::FXFileField::SAVE);
  // The data target fills the field only once GUI updates run; setting the text here makes it
  // available at once.
  file->getTextField()->setText(data.file);
}

FX::FXuint Window::execute(FX::FXuint placement) {
  // As wide as the preset path asks, so that it shows whole where the screen allows.
  file->getTextField()->setNumColumns(data.file.count());
  // The widgets are created before the default size is asked for, since it depends on their fonts.
  create();
  // The width only grows: a default of 520 widens the 400 of the constructor, one of 320 leaves
  // it.
  resize(FXMAX(getWidth(), getDefaultWidth()), getDefaultHeight());
  FXExt::fitOnScreen(this);
  // Cancel returns 0, the same value as a failed export.
  if (!FX::FXDialogBox::execute(placement)) return 0;
  ExportResult result;
  {
    // The block ends the wait cursor before a message box opens.
    FXExt::FXWaitCursor waiting(app);
    result = exportAuditData(app->getDB(), data);
  }
  const char* caption = translate("NAV XML export");
  if (result.done) {
    FXExt::FXPrompt::information(app, FX::MBOX_OK, caption,
                                 translate("Az exportálás sikeresen lefutott.\nAz exportált file neve: %s"),
                                 result.path.text());
    return 1;
  }
  FX::FXString reason = result.error;
  // With 23 faults, 20 are listed and the closing line counts the other 3; with exactly 20 there
  // is no such line.
  const size_t named = std::min(result.missing.size(), NAMED_FAULTS);
  for (size_t i = 0; i < named; i++) reason += "\n" + result.missing[i];
  if (named < result.missing.size())
    reason += FX::FXStringFormat(translate("\n…és további %d hibás adat."), int(result.missing.size() - named));
  // The reason is passed as an argument, not as the format, so a percent sign inside a reported
  // value is shown as it is.
  FXExt::FXPrompt::error(app, FX::MBOX_OK, caption, "%s", reason.text());
  return 0;
}

}
}
}
