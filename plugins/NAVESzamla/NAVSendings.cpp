/*
 * Keeps the sendings of invoices in t_navsync, from their first record to the service's verdict.
 * record() writes a status-1 row, unsubmitted() offers it for posting, markAttempted() notes the
 * post, and storeSubmission() turns the reply into a status and a transaction id.
 * openTransactions() then yields the ids still being processed, and storeProcessing() applies the
 * verdict to the rows carrying that id. A resend adds a row and points the old one at it through
 * t_navsync_1, so a null there marks the latest of a chain.
 */
#include "NAVSendings.h"
#include "NAVAnswers.h"
#include "NAVInvoiceModel.h"

#include "DBTransaction.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <cstdlib>
#include <memory>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

namespace {

// Only ABORTED replaces the stored answer with that of the status query; for the others the
// earlier answer stays in the row.
const ProcessingStatus PROCESSING_STATUSES[] = {
    {"DONE", STATUS_DONE, false},
    {"ABORTED", STATUS_ABORTED, true},
    {"RECEIVED", STATUS_RECEIVED, false},
    {"PROCESSING", STATUS_PROCESSING, false},
};

// A 200 answer that cannot be read is kept only this far.
const int UNREADABLE_ANSWER_CHARACTERS = 1000;

// A null cell and a text that does not start with a number both give 0.
int number(const char* value) { return value ? std::atoi(value) : 0; }

// Fills one Sending per row from the cells it names.
class SendingLoader : public DataBaseValueLoader {
public:
  explicit SendingLoader(std::vector<Sending>& into) : into(into) {}
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    // Cells arrive one by one, and column 0 opens a new row. The later cells of that row then go
    // to the last element, so column 0 has to come first.
    if (column == 0) into.push_back(Sending());
    Sending& row = into.back();
    const FX::FXString field(name ? name : "");
    const FX::FXString text(value ? value : "");
    if (field == "t_navsync_id") row.id = number(value);
    else if (field == "t_invoice_1") row.invoiceId = number(value);
    else if (field == "t_navsyncstatus_1") row.status = number(value);
    else if (field == "reference") row.reference = text;
    else if (field == "invoicexml") row.invoiceXml = text;
    else if (field == "responsexml") row.responseXml = text;
    else if (field == "operation") row.operation = text;
    return 1;
  }

private:
  std::vector<Sending>& into;
};

class TextLoader : public DataBaseValueLoader {
public:
  explicit TextLoader(std::vector<FX::FXString>& into) : into(into) {}
  int processValue(int column, const char* name, const char* value) override {
    DataBaseValueLoader::processValue(column, name, value);
    // A null cell still adds an empty text, as the reader of the flat list relies on a fixed
    // number of cells per row.
    into.push_back(value ? value : "");
    return 1;
  }

private:
  std::vector<FX::FXString>& into;
};

// Nothing empty is submitted: a sending without its XML would be refused for ever.
#define NOT_EMPTY "coalesce(invoicexml, '')<>''"

// The names must match those SendingLoader compares with; a cell under another name is dropped
// silently.
const char* const SENDING_COLUMNS =
    "select t_navsync_id, t_invoice_1, t_navsyncstatus_1, reference, invoicexml, responsexml, operation from t_navsync ";

}

const ProcessingStatus* processingStatus(const FX::FXString& navValue) {
  for (const ProcessingStatus& entry : PROCESSING_STATUSES)
    if (navValue == entry.navValue) return &entry;
  return nullptr;
}

// An HTTP status of 0 stands for no answer at all. For example, 200 with an id gives sent, while
// 200 without an id and 500 both give error.
int submissionStatus(int httpStatus, const FX::FXString& transactionId) {
  if (httpStatus == 0) return STATUS_SENDING;
  return httpStatus == 200 && !transactionId.empty() ? STATUS_SENT : STATUS_ERROR;
}

FX::FXString firstCharacters(const FX::FXString& text, int count) {
  FX::FXint at = 0;
  // inc() steps over a whole UTF-8 character, so the cut never splits one: with count 1, a text
  // starting with a two-byte letter is cut after byte 2.
  for (int i = 0; i < count && at < text.length(); i++) at = text.inc(at);
  return text.left(at);
}

// The coalesce turns "no row" into 0, so an empty result can be told apart as a failure.
int Sendings::latestOf(const FX::FXString& reference) const {
  Statement query(db, "select coalesce(max(t_navsync_id), 0) from t_navsync where reference=%reference");
  query.setString("reference", reference);
  LastValueLoader value;
  if (query.execute(&value, true) != 0 || value.result.empty()) return -1;
  return std::atoi(value.result.text());
}

// The insert and the link from the old row share one transaction, and every early return leaves it
// uncommitted. Otherwise a chain could end up with two latest rows, or with the old one pointing
// at a row that was not stored.
int Sendings::record(const FX::FXString& xml, const FX::FXString& operation, const FX::FXString& reference,
                     int invoiceId, int previousId, long now) const {
  std::unique_ptr<DBTransaction> unit(db->tx("navsync_record"));
  if (!unit->isStarted()) return -1;
  const int id = db->getNextSeqValue("t_navsync");
  if (id < 0) return -1;
  InsertStatement insert(db, "t_navsync");
  insert.setInt("t_navsync_id", id);
  insert.setString("reference", reference);
  insert.setString("invoicexml", xml);
  insert.setString("operation", operation);
  insert.setTimeStamp("date", now);
  insert.setInt("t_invoice_1", invoiceId);
  insert.setInt("pos", 1);
  insert.setInt("t_navsyncstatus_1", STATUS_SENDING);
  insert.setInt("attempted", 0);
  if (insert.execute(nullptr, true) != 0) return -1;
  // With previousId 7 and a new id 12, row 7 gets t_navsync_1=12 and drops out of the queries that
  // ask for a null there.
  if (previousId > 0) {
    UpdateStatement supersede(db, "t_navsync", "t_navsync_id=%sendId");
    supersede.setInt("sendId", previousId);
    supersede.setInt("t_navsync_1", id);
    if (supersede.execute(nullptr, true) != 0) return -1;
  }
  return unit->commit() ? id : -1;
}

bool Sendings::markAttempted(int sendingId) const {
  UpdateStatement update(db, "t_navsync", "t_navsync_id=%id");
  update.setInt("id", sendingId);
  update.setInt("attempted", 1);
  return update.execute(nullptr, true) == 0;
}

// A row whose attempted is NULL does not match attempted=0, so a sending of unknown history is not
// taken for unposted.
bool Sendings::stillUnposted(int sendingId) const {
  Statement query(db, "select count(1) from t_navsync where t_navsync_id=%id and t_navsync_1 is null and "
                      "t_navsyncstatus_1=1 and attempted=0");
  query.setInt("id", sendingId);
  bool failed = false;
  return query.queryInt(0, &failed) == 1 && !failed;
}

bool Sendings::storeSubmission(int sendingId, int httpStatus, const FX::FXString& transactionId,
                               const FX::FXString& answer) const {
  const int status = submissionStatus(httpStatus, transactionId);
  UpdateStatement update(db, "t_navsync", "t_navsync_id=%id");
  update.setInt("id", sendingId);
  // Without an answer the stored status is left alone rather than written as 1.
  if (status != STATUS_SENDING) update.setInt("t_navsyncstatus_1", status);
  update.setString("transactionid", transactionId);
  // A 200 answer without a readable id is kept as far as it helps the reader.
  const bool unreadable = httpStatus == 200 && status == STATUS_ERROR;
  update.setString("responsexml", unreadable ? firstCharacters(answer, UNREADABLE_ANSWER_CHARACTERS) : answer);
  // Clears the mark of markAttempted() once the reply settles the matter; until then
  // unansweredAttempt() goes on counting the row.
  update.setInt("attempted", leavesSubmissionOpen(httpStatus, transactionId, answer) ? 1 : 0);
  return update.execute(nullptr, true) == 0;
}

// Superseded rows count too, since an earlier post of the same reference may have been taken. NULL
// in attempted is read as 1, so an unknown history counts as open.
int Sendings::unansweredAttempt(const FX::FXString& reference) const {
  Statement query(db, "select count(1) from t_navsync where reference=%reference and t_navsyncstatus_1 in (1,3) and "
                      "coalesce(attempted, 1)=1");
  query.setString("reference", reference);
  bool failed = false;
  const int count = query.queryInt(0, &failed);
  if (failed) return -1;
  return count > 0 ? 1 : 0;
}

bool Sendings::settleAttempts(const FX::FXString& reference, int exceptId) const {
  UpdateStatement update(db, "t_navsync", "reference=%reference and coalesce(attempted, 1)=1 and t_navsync_id<>%id");
  update.setString("reference", reference);
  update.setInt("id", exceptId);
  update.setInt("attempted", 0);
  return update.execute(nullptr, true) == 0;
}

namespace {

// The part shared by storeFound() and adoptTransaction(), which differ only in the rows they
// match. An empty transactionId means the service named none, which makes the sending done at once
// instead of leaving it to be polled.
void found(UpdateStatement& update, const FX::FXString& transactionId, const FX::FXString& answer) {
  update.setInt("t_navsyncstatus_1", transactionId.empty() ? STATUS_DONE : STATUS_SENT);
  update.setString("transactionid", transactionId);
  update.setString("responsexml", answer);
  update.setInt("attempted", 0);
}

}

bool Sendings::storeFound(int sendingId, const FX::FXString& transactionId, const FX::FXString& answer) const {
  UpdateStatement update(db, "t_navsync", "t_navsync_id=%id");
  update.setInt("id", sendingId);
  found(update, transactionId, answer);
  return update.execute(nullptr, true) == 0;
}

bool Sendings::adoptTransaction(const FX::FXString& refusedId, const FX::FXString& transactionId,
                                const FX::FXString& answer) const {
  // The old id is bound as %refused, apart from the transactionid column that found() sets, so one
  // statement can match the old id and write the new one.
  UpdateStatement update(db, "t_navsync", "transactionid=%refused");
  update.setString("refused", refusedId);
  found(update, transactionId, answer);
  return update.execute(nullptr, true) == 0;
}

// Leaves status and attempted as they are. A stored answer keeps the row out of unsubmitted(),
// while dueForResend() does not look at it.
bool Sendings::storeAnswer(int sendingId, const FX::FXString& answer) const {
  UpdateStatement update(db, "t_navsync", "t_navsync_id=%id");
  update.setInt("id", sendingId);
  update.setString("responsexml", answer);
  return update.execute(nullptr, true) == 0;
}

// The condition must contain %date exactly when before is not 0, as the value is bound only then.
// Rows are gathered apart and appended on success, so a failure leaves the caller's list as it
// was.
bool Sendings::select(const FX::FXString& sql, long before, std::vector<Sending>& into) const {
  Statement query(db, SENDING_COLUMNS + sql);
  if (before) query.setTimeStamp("date", before);
  std::vector<Sending> rows;
  SendingLoader loader(rows);
  if (query.execute(&loader, true) != 0) return false;
  into.insert(into.end(), rows.begin(), rows.end());
  return true;
}

bool Sendings::unsubmitted(std::vector<Sending>& into) const {
  return select("where t_navsync_1 is null and t_navsyncstatus_1=1 and attempted=0 and responsexml is null and " NOT_EMPTY
                " order by t_navsync_id",
                0, into);
}

// Unlike unsubmitted(), this ignores attempted, so rows that were already posted are included.
bool Sendings::dueForResend(long before, std::vector<Sending>& into) const {
  return select("where t_navsync_1 is null and t_navsyncstatus_1 in (1,3) and date<%date and " NOT_EMPTY
                " order by t_navsync_id",
                before, into);
}

bool Sendings::openTransactions(std::vector<std::pair<FX::FXString, FX::FXString>>& into) const {
  std::vector<FX::FXString> cells;
  TextLoader loader(cells);
  if (db->execute(&loader,
                  "select distinct coalesce(transactionid, ''), coalesce(reference, '') from t_navsync where "
                  "t_navsyncstatus_1 in (2,6,7) and t_navsync_1 is null and coalesce(transactionid, '')<>''",
                  true) != 0)
    return false;
  // The list holds two cells per row: T1, R1, T2, R2 become the pairs (T1, R1) and (T2, R2). A
  // lone last cell would be skipped.
  for (size_t i = 0; i + 1 < cells.size(); i += 2) into.emplace_back(cells[i], cells[i + 1]);
  return true;
}

bool Sendings::storeProcessing(const FX::FXString& transactionId, const FX::FXString& navValue,
                               const FX::FXString& answer) const {
  const ProcessingStatus* verdict = processingStatus(navValue);
  // An unknown or empty value leaves the rows untouched, so the transaction stays among the open
  // ones and can be asked about again.
  if (!verdict) return true;
  UpdateStatement update(db, "t_navsync", "transactionid=%id");
  update.setString("id", transactionId);
  update.setInt("t_navsyncstatus_1", verdict->status);
  if (verdict->keepsAnswer) update.setString("responsexml", answer);
  return update.execute(nullptr, true) == 0;
}

// The start 0 lies before the first character, so a length of 20 yields the 19 characters up to
// the seconds. The inner join drops rows whose status has no entry in t_navsyncstatus.
bool Sendings::list(DataBaseValueLoader* loader) const {
  return db->execute(loader,
                     "select t_navsync_id, reference, transactionid, replace(substr(date,0,20), '-', '.'), "
                     "t_navsyncstatus_1 as _status, value from t_navsync join t_navsyncstatus on "
                     "t_navsyncstatus_id=t_navsyncstatus_1 where t_navsync_1 is null order by t_navsync_id desc",
                     true) == 0;
}

bool Sendings::load(int sendingId, Sending& into) const {
  std::vector<Sending> rows;
  // A failed query and a missing row both leave the caller's sending unchanged.
  if (!select(FX::FXStringFormat("where t_navsync_id=%d", sendingId), 0, rows) || rows.empty()) return false;
  into = rows.front();
  return true;
}

}
}
}
}
