/*
 * Answers questions about services and their units from t_service and t_measure, with -1 standing
 * for no answer. detectId keeps its answers per thread, while the other two lookups query the
 * database at each call.
 */
#include "Service.h"

#include "WatchedAnswers.h"
#include "Statement.h"

#include <tuple>

namespace Korvane {

Service::Service(int id) : CatalogueEntity(id, "t_service") {}

// An SQL count gives a row even when nothing matches, so an unused name yields 0, not -1.
int Service::countServiceByName(TobrelDatabase* db, const FX::FXString& name) {
  Statement statement(db, "select count( t_service_id ) from t_service where lower( name )=lower( %service );");
  statement.setString("service", name);
  return statement.queryInt(-1);
}

int Service::detectId(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& szj, int measureId,
                      bool* failed) {
  thread_local WatchedAnswers<std::tuple<FX::FXString, FX::FXString, int>, int> ids({"t_service"});
  return ids.of(db, std::forward_as_tuple(name, szj, measureId), failed, [&](bool* lookupFailed) {
    // A missing code needs its own condition, because in SQL a comparison with null by = is never
    // true.
    Statement statement(db, szj.empty() ? "select t_service_id from t_service where lower( name )=lower( %name ) and "
                                          "szj is null and t_measure_1=%mea;"
                                        : "select t_service_id from t_service where lower( name )=lower( %name ) and "
                                          "szj=%vtsz and t_measure_1=%mea;");
    statement.setString("name", name);
    // Only the second query text has this parameter, so it is bound under the same condition.
    if (!szj.empty()) statement.setString("vtsz", szj);
    statement.setInt("mea", measureId);
    return statement.queryInt(-1, lookupFailed);
  });
}

int Service::getMeasureIsService(TobrelDatabase* db, int measureId) {
  // A unit whose flag is null counts as 0, which leaves -1 for a unit without a row.
  Statement statement(db, "select ifnull( isservice, 0 ) > 0 from t_measure where t_measure_id=%measureid;");
  statement.setInt("measureid", measureId);
  return statement.queryInt(-1);
}

}
