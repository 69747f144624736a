/*
 * Archive and file-table steps that do nothing, so callers still link.
 */
#include "core/subsystems.h"

namespace gamelib {
void ResetArchiveTable() {}
void InstallFileAccessTable(bool) {}
void InstallStreamTables() {}
void CloseUnusedArchives() {}
}  // namespace gamelib
