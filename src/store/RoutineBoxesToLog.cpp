/*
 * A global count of live scopes: active holds while any instance is still alive, so nested scopes
 * work.
 */
#include "store/RoutineBoxesToLog.h"

namespace mdlFolderAndFile {

namespace {
int g_scopes = 0;
} // namespace

RoutineBoxesToLog::RoutineBoxesToLog()
{
    ++g_scopes;
}

RoutineBoxesToLog::~RoutineBoxesToLog()
{
    --g_scopes;
}

bool RoutineBoxesToLog::active()
{
    return g_scopes > 0;
}

} // namespace mdlFolderAndFile
