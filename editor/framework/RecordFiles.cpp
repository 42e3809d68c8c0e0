/*
 * Loads a record from the newest file that FindNewestVersionFile finds for a base path and stem;
 * the result is 0 when it finds none, else whatever the record's own Load returns.
 */
#include "editor/framework/RecordFiles.h"

#include "foundation/Paths.h"
#include "foundation/ReportLog.h"

int LoadNewest(cRecord& record, const char* basePath, const char* stem) {
  char path[kPathSize];
  if (!FindNewestVersionFile(path, basePath, stem)) return 0;
  return record.Load(path);
}

int LoadNewest(cRecord& record, const std::string& basePath, const char* stem) {
  return LoadNewest(record, basePath.c_str(), stem);
}
