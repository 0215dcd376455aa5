#include "Service.h"

#include "Statement.h"

namespace Korvane {

Service::Service(int id) : CatalogueEntity(id, "t_service") {}

int Service::countServiceByName(TobrelDatabase* db, const FX::FXString& name) {
  Statement statement(db, "select count( t_service_id ) from t_service where lower( name )=lower( %service );");
  statement.setString("service", name);
  return statement.queryInt(-1);
}

int Service::detectId(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& szj, int measureId,
                      bool* failed) {
  FX::FXString sql("select t_service_id from t_service where lower( name )=lower( %name ) and ");
  sql.append(szj.empty() ? "szj is null and " : "szj=%vtsz and ");
  sql.append("t_measure_1=%mea;");
  Statement statement(db, sql);
  statement.setString("name", name);
  if (!szj.empty()) statement.setString("vtsz", szj);
  statement.setInt("mea", measureId);
  return statement.queryInt(-1, failed);
}

int Service::getMeasureIsService(TobrelDatabase* db, int measureId) {
  Statement statement(db, "select ifnull( isservice, 0 ) > 0 from t_measure where t_measure_id=%measureid;");
  statement.setInt("measureid", measureId);
  return statement.queryInt(-1);
}

}
